#include "platform/widgets/HtmlView.h"

#include "platform/widgets/BuiltTables.h"

#include "platform/HttpClient.h"
#include "platform/widgets/PageSound.h"
#include "platform/widgets/ScrollMarquee.h"
#include "platform/widgets/ServerPictures.h"
#include "platform/LaidOutFiles.h"
#include "platform/PageBounds.h"
#include "platform/PictureBounds.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextFrame>

namespace {

// The margin a page's body asks for on one side ("topmargin=\"0\""), or -1 when it names none.
int BodyMargin(const QString &bodyAttributes, const QString &name)
{
    const QRegularExpression attribute(QStringLiteral("\\b") + name + QStringLiteral("\\s*=\\s*[\"']?(\\d{1,4})"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = attribute.match(bodyAttributes);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The page's body topmargin and leftmargin, which the generated pages set to 0 so that their
// tables fill the view; the document's own margin stays on the other sides.
void ApplyBodyMargins(QTextDocument *document, const QString &html)
{
    static const QRegularExpression body(QStringLiteral("<body\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = body.match(html);
    if (!m.hasMatch())
        return;
    const int top = BodyMargin(m.captured(1), QStringLiteral("topmargin"));
    const int left = BodyMargin(m.captured(1), QStringLiteral("leftmargin"));
    if (top < 0 && left < 0)
        return;
    QTextFrame *root = document->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    if (top >= 0)
        format.setTopMargin(top);
    if (left >= 0)
        format.setLeftMargin(left);
    root->setFrameFormat(format);
}

// True when the page's body says scroll="no", as pages written to fit their view do: the
// browser then shows no scroll bars and cuts off what does not fit.
bool PageWithoutScrollBars(const QString &html)
{
    static const QRegularExpression body(QStringLiteral("<body\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scrollNo(QStringLiteral("\\bscroll\\s*=\\s*[\"']?no\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = body.match(html);
    return m.hasMatch() && scrollNo.match(m.captured(1)).hasMatch();
}

} // namespace

HtmlView::HtmlView(QWidget *parent) : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Pages are written for a browser, whose text is black unless the page says otherwise;
    // the dark palette of the window that holds the view must not make it pale.
    QPalette page = palette();
    page.setColor(QPalette::Text, Qt::black);
    setPalette(page);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlView::FollowLink);
    m_marquee = new ScrollMarquee(viewport());
    m_sound = new PageSound(this);
}

bool HtmlView::ShowPage(const QString &html, const QString &filePath, const QString &url)
{
    // A page whose layout would hold the program (deep nesting, too many cells) is refused
    // before it reaches the layout.
    const PageShape shape = MeasurePage(html);
    if (!shape.Finished || !WithinBounds(shape))
        return false;
    // The page is read and checked in one edit, which its layout waits for: tables the reader
    // built deeper or larger than the bounds counted are never laid out, and the page shown
    // before comes back.
    QTextCursor edit(document());
    edit.beginEditBlock();
    LoadPage(html, filePath, url);
    if (!TablesAsCounted(MeasureBuiltTables(*document()), shape)) {
        LoadPage(m_text, m_filePath, m_url);
        edit.endEditBlock();
        return false;
    }
    edit.endEditBlock();
    m_text = html;
    m_filePath = filePath;
    m_url = url;
    ApplyScrollBars(PageWithoutScrollBars(html));
    m_marquee->ShowPage(html);
    m_sound->ShowPage(html);
    return true;
}

void HtmlView::LoadPage(const QString &html, const QString &filePath, const QString &url)
{
    // Relative pictures of a file resolve against its own folder; nothing of a web page's is
    // fetched.
    setSearchPaths(filePath.isEmpty() ? QStringList{} : QStringList{QFileInfo(filePath).absolutePath()});
    document()->setBaseUrl(url.isEmpty() ? QUrl() : QUrl(url));
    if (m_serverPictures)
        document()->clear(); // the server pictures given to the last page go with it
    setHtml(html);
    ApplyBodyMargins(document(), html);
}

bool HtmlView::SetText(const QString &html)
{
    return ShowPage(html, QString(), QString());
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
    return ShowPage(html, QFileInfo(path).absoluteFilePath(), QString());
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
    return ShowPage(html, QString(), address);
}

void HtmlView::ApplyScrollBars(bool hidden)
{
    // The view's own policies are kept aside while a page hides the bars, and come back with
    // the next page that does not.
    if (hidden && !m_barsHidden) {
        m_ownHorizontalBar = horizontalScrollBarPolicy();
        m_ownVerticalBar = verticalScrollBarPolicy();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if (!hidden && m_barsHidden) {
        setHorizontalScrollBarPolicy(m_ownHorizontalBar);
        setVerticalScrollBarPolicy(m_ownVerticalBar);
    }
    m_barsHidden = hidden;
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
    if (m_serverPictures && type == QTextDocument::ImageResource)
        if (const std::optional<QImage> picture = ServerPictures::Instance().Picture(name, this))
            return *picture;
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
