#include "platform/widgets/HtmlView.h"

#include "platform/widgets/BuiltTables.h"

#include "platform/HttpClient.h"
#include "platform/LaidOutFiles.h"
#include "platform/PageBounds.h"
#include "platform/PictureBounds.h"
#include "platform/ReplyCaps.h"
#include "platform/widgets/PageSound.h"
#include "platform/widgets/ScrollMarquee.h"
#include "platform/widgets/ServerPictures.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStringDecoder>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextFrame>

#include <utility>

namespace {

// The margin a page's body asks for on one side ("topmargin=\"0\""), or -1 when it names none.
int BodyMargin(const QString &bodyAttributes, const QRegularExpression &attribute)
{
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
    static const QRegularExpression topMargin(QStringLiteral("\\btopmargin\\s*=\\s*[\"']?(\\d{1,4})"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression leftMargin(QStringLiteral("\\bleftmargin\\s*=\\s*[\"']?(\\d{1,4})"),
                                               QRegularExpression::CaseInsensitiveOption);
    const int top = BodyMargin(m.captured(1), topMargin);
    const int left = BodyMargin(m.captured(1), leftMargin);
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

// The text of each paragraph is shaped (its glyphs found and placed) when the page is laid out;
// kept, it is not shaped again at every painting of the page.
void KeepShapedText(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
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
    // The page shown already is not parsed and laid out again: it is shown from its top, as a
    // page given anew would be. A page with server pictures missing is read again, so that a
    // picture that failed is asked for again.
    const bool shownAlready = m_shown && m_missingServerPictures.isEmpty() && html == m_text && filePath == m_filePath
        && url == m_url;
    if (shownAlready) {
        ShowFromTop();
    } else {
        // A page whose layout would hold the program (deep nesting, too many cells) is refused
        // before it reaches the layout.
        const PageShape shape = MeasurePage(html);
        if (!shape.Finished || !WithinBounds(shape))
            return false;
        TakeSizeBeforeFirstShowing();
        // The page is read and checked in one edit, which its layout waits for: tables the
        // reader built deeper or larger than the bounds counted are never laid out, and the
        // page shown before comes back. Its body margins and kept shaped text go into the same
        // edit, so that the document is laid out once.
        // The page's own file and address are known before its pictures are asked for.
        const QString shownText = std::exchange(m_text, html);
        const QString shownFilePath = std::exchange(m_filePath, filePath);
        const QString shownUrl = std::exchange(m_url, url);
        QTextCursor edit(document());
        edit.beginEditBlock();
        m_missingServerPictures.clear();
        LoadPage(html, filePath, url);
        const bool asCounted = TablesAsCounted(MeasureBuiltTables(*document()), shape);
        if (!asCounted) {
            m_text = shownText;
            m_filePath = shownFilePath;
            m_url = shownUrl;
            LoadPage(m_text, m_filePath, m_url);
        }
        KeepShapedText(document());
        edit.endEditBlock();
        if (!asCounted)
            return false;
        m_shown = true;
    }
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
    if (m_serverPictures) {
        document()->clear(); // the server pictures given to the last page go with it
        ServerPictures::Instance().NewPage(this);
    }
    setHtml(html);
    ApplyBodyMargins(document(), html);
}

void HtmlView::TakeSizeBeforeFirstShowing()
{
    // A view that was never shown learns its size only when it is first shown: a page given
    // before would be laid out now at no width and once more then. Its resize (and its
    // viewport's, where the page is laid out) comes now instead, as showing would send it.
    for (QWidget *widget : {static_cast<QWidget *>(this), viewport()}) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        QResizeEvent resize(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resize);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

void HtmlView::ShowFromTop()
{
    QTextCursor start = textCursor();
    start.movePosition(QTextCursor::Start);
    setTextCursor(start);
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void HtmlView::AllowServerPictures()
{
    if (m_serverPictures)
        return;
    m_serverPictures = true;
    // A picture that lands is given to the documents that waited for it; the page then lacks
    // it no more. One that failed here before is still missing from this page.
    connect(&ServerPictures::Instance(), &ServerPictures::Landed, this, [this](const QUrl &address) {
        if (m_missingServerPictures.contains(address)
            && document()->resource(QTextDocument::ImageResource, address).value<QImage>().size() != QSize(1, 1))
            m_missingServerPictures.remove(address);
    });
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
    if (!m_http->Get(html, ReplyCaps::WebPage))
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
        if (const std::optional<QImage> picture = ServerPictures::Instance().Picture(name, this)) {
            // Its blank box, while it is on its way or after it failed.
            if (picture->size() == QSize(1, 1))
                m_missingServerPictures.insert(name);
            return *picture;
        }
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
