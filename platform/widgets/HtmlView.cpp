#include "platform/widgets/HtmlView.h"

#include "platform/HttpClient.h"
#include "platform/LaidOutFiles.h"
#include "platform/PictureBounds.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>
#include <QTextDocument>

HtmlView::HtmlView(QWidget *parent) : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlView::FollowLink);
}

void HtmlView::ShowPage(const QString &html, const QString &filePath, const QString &url)
{
    m_text = html;
    m_filePath = filePath;
    m_url = url;
    // Relative pictures of a file resolve against its own folder; nothing of a web page's is
    // fetched.
    setSearchPaths(filePath.isEmpty() ? QStringList{} : QStringList{QFileInfo(filePath).absolutePath()});
    document()->setBaseUrl(url.isEmpty() ? QUrl() : QUrl(url));
    setHtml(html);
}

void HtmlView::SetText(const QString &html)
{
    ShowPage(html, QString(), QString());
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
    ShowPage(html, QFileInfo(path).absoluteFilePath(), QString());
    return true;
}

bool HtmlView::OpenUrl(const QString &address)
{
    if (!HttpClient::IsWebAddress(address))
        return false;
    if (!m_http)
        m_http = new HttpClient(this);
    m_http->setURL(address);
    QString html;
    if (!m_http->Get(html))
        return false;
    ShowPage(html, QString(), address);
    return true;
}

QVariant HtmlView::loadResource(int type, const QUrl &name)
{
    // What is refused is answered with an empty resource, not with none: for none the document
    // would read the file (or the data: address) itself.
    const auto refused = [type]() -> QVariant {
        if (type != QTextDocument::ImageResource)
            return QByteArray("");
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    };
    const QString pageFolder = m_filePath.isEmpty() ? QString() : QFileInfo(m_filePath).absolutePath();
    const std::optional<QByteArray> content = ReadLaidOutFile(name, pageFolder);
    if (!content)
        return refused();
    if (type == QTextDocument::ImageResource) {
        const QImage picture = ReadBoundedPicture(*content);
        return picture.isNull() ? refused() : QVariant(picture);
    }
    return *content;
}

void HtmlView::FollowLink(const QUrl &link)
{
    const QUrl base = !m_url.isEmpty() ? QUrl(m_url)
                    : !m_filePath.isEmpty() ? QUrl::fromLocalFile(m_filePath) : QUrl();
    const QUrl target = base.resolved(link);
    if (HttpClient::IsWebAddress(target.toString()))
        QDesktopServices::openUrl(target);
}
