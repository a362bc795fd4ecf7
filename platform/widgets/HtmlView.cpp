#include "platform/widgets/HtmlView.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

HtmlView::HtmlView(QWidget *parent) : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void HtmlView::SetText(const QString &html)
{
    m_text = html;
    m_filePath.clear();
    setSearchPaths({});
    setHtml(html);
}

bool HtmlView::OpenFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A page names its own charset in a meta tag when it is not UTF-8.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    const QString html = decoder.isValid() ? QString(decoder(bytes)) : QString::fromUtf8(bytes);
    m_text = html;
    m_filePath = QFileInfo(path).absoluteFilePath();
    // Relative pictures of the page resolve against its own folder.
    setSearchPaths({QFileInfo(m_filePath).absolutePath()});
    setHtml(html);
    return true;
}
