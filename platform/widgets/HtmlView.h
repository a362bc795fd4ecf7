#pragma once
// An HTML view for the pages the program builds and the web pages it shows: it takes a whole
// page as a text, opens a local file (whose relative pictures then resolve beside it) or opens
// a web address. A page's body topmargin and leftmargin (in pixels) are honoured, and its text
// is black where the page sets no colour, whatever the palette of the window holding the view.
// It runs no scripts and fetches no page resources from the network, but for the pictures a
// banner view may show from the program's own servers (ServerPictures.h). A web page is fetched
// through an HTTP client of the view's own, so it never holds up the program's other clients.
// A clicked link to an http or https address opens in the user's browser; the view itself
// never follows a link. The pictures and style sheets a page names are loaded only from the
// files the program laid out itself (platform/LaidOutFiles.h), and pictures only within the
// picture bounds (platform/PictureBounds.h). A page's scroll applet runs as a native marquee
// and its background sound plays once; nothing of either is downloaded or run. A page whose
// body says scroll="no" is shown without scroll bars, cut off where it does not fit. A page
// beyond the bounds of platform/PageBounds.h (nesting, cells, ...), within which the pages of
// the program and its servers stay, is refused before it reaches the layout: the view keeps
// the page it shows; so is one whose tables the view's reader builds deeper or larger than the
// bounds counted.

#include <QSet>
#include <QTextBrowser>
#include <QUrl>

class HttpClient;
class PageSound;
class ScrollMarquee;

class HtmlView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HtmlView(QWidget *parent = nullptr);

    // The whole page: Text() gives back exactly what SetText() was given. Returns false,
    // leaving the page shown, for a page beyond the bounds.
    QString Text() const { return m_text; }
    bool SetText(const QString &html);

    // Shows a local HTML file; returns false, leaving the page shown, when it cannot be read
    // or is beyond the bounds.
    bool OpenFile(const QString &path);
    // The file shown, empty when the page came as a text or from the web.
    QString FilePath() const { return m_filePath; }

    // Shows the page at an http or https address, fetched with a blocking GET (other events
    // run meanwhile). Returns false, leaving the page shown, for any other address, while a
    // fetch of this view is still running, when the fetch fails and for a page beyond the
    // bounds.
    bool OpenUrl(const QString &address);
    // The web address shown, empty when the page came as a text or from a file.
    QString Url() const { return m_url; }

    // Lets the view's pages show pictures from the program's own servers (ServerPictures.h),
    // as the banners need; other views show none from the web.
    void AllowServerPictures();

protected:
    // A page's pictures and style sheets: laid-out files only, nothing else.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    bool ShowPage(const QString &html, const QString &filePath, const QString &url);
    // Back to the start of the page, its selection cleared, scrolled to the top left.
    void ShowFromTop();
    // Gives a view that was never shown its size now, as its first showing would.
    void TakeSizeBeforeFirstShowing();
    // Puts the page into the document, with where its pictures resolve and its body margins.
    void LoadPage(const QString &html, const QString &filePath, const QString &url);
    // Hides the scroll bars for a page that asks for none, and gives back the view's own
    // policies for the next page that does not.
    void ApplyScrollBars(bool hidden);
    // Sends a clicked http or https link, made absolute against the page, to the browser.
    void FollowLink(const QUrl &link);

    QString m_text;
    QString m_filePath;
    QString m_url;
    HttpClient *m_http = nullptr;
    ScrollMarquee *m_marquee = nullptr;
    PageSound *m_sound = nullptr;
    bool m_shown = false;   // the document holds the page of m_text
    bool m_barsHidden = false;
    bool m_serverPictures = false;
    QSet<QUrl> m_missingServerPictures; // the page shown has their boxes empty
    Qt::ScrollBarPolicy m_ownHorizontalBar = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy m_ownVerticalBar = Qt::ScrollBarAsNeeded;
};
