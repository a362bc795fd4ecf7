// Banner pictures from the program's own servers: fetched in the background into the temp
// folder and shown when they land; only from the hosts of the server table, only within the
// picture bounds; a picture that fails leaves its box empty and is not asked for again at once.

#include "platform/Clock.h"
#include "platform/LaidOutFiles.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ServerPictures.h"
#include "tests/support/CannedHttpServer.h"
#include "tests/support/TinyGif.h"

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

const QRgb Orange = qRgb(255, 160, 0);

QByteArray GifBytes(const QImage &image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.gif");
    if (!WriteTinyGif(path, image))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A server that answers each path from its table, and 404 for any other.
class PictureServer
{
public:
    PictureServer()
    {
        m_http.OnRequest = [this] {
            const auto reply = m_replies.value(m_http.requests().last(), {404, QByteArray("no such picture")});
            m_http.setReply(reply.first, reply.second);
        };
    }
    bool listen() { return m_http.listen(); }
    QString baseUrl() const { return m_http.baseUrl(); }
    void answer(const QString &path, int status, const QByteArray &body) { m_replies.insert(path, {status, body}); }
    // The picture at `path` drips in: its first bytes come, the rest never.
    void stall(const QString &path) { m_http.setStalled(path); }
    QStringList requests() const { return m_http.requests(); }
    void clear() { m_http.clear(); }

private:
    CannedHttpServer m_http;
    QHash<QString, QPair<int, QByteArray>> m_replies;
};

QByteArray PngBytes(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A page of pictures each shown at 4 x 4.
QString PageOf(const QStringList &pictures)
{
    QString page = QStringLiteral("<html><body>");
    for (const QString &picture : pictures)
        page += QStringLiteral("<img src='%1' width='4' height='4'>").arg(picture);
    return page + QStringLiteral(" Skyvane</body></html>");
}

QString BannerPage(const QString &picture)
{
    return QStringLiteral("<html><body bgcolor='#000000' topmargin='0' leftmargin='0'><img src='%1' width='12' "
                          "height='9'> Skyvane</body></html>")
        .arg(picture);
}

// How many of the view's pixels show the colour.
int PixelsOf(QWidget &view, QRgb colour)
{
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            count += shown.pixel(x, y) == colour;
    return count;
}

} // namespace

class TestServerPictures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_app;
    PictureServer m_trusted;
    PictureServer m_other;

    QString Trusted(const QString &path) const { return m_trusted.baseUrl() + path; }
    QStringList TempFiles() const { return QDir(m_app.filePath("temp")).entryList(QDir::Files); }

    // A view as the banners have it, shown.
    void ShowBanner(HtmlView &view, const QString &picture)
    {
        view.AllowServerPictures();
        view.resize(120, 40);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetText(BannerPage(picture));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_app.path()).mkdir("temp"));
        SetLaidOutFolder(m_app.path());
        QVERIFY(m_trusted.listen());
        QVERIFY(m_other.listen());
        const QByteArray sun = GifBytes(SolidImage(12, 9, Orange));
        QVERIFY(!sun.isEmpty());
        m_trusted.answer("/banners/sun.gif", 200, sun);
        m_trusted.answer("/banners/wide.gif", 200, GifBytes(SolidImage(5000, 1, Orange)));
        m_trusted.answer("/banners/text.gif", 200, "<html>no picture</html>");
        m_trusted.answer("/banners/error.gif", 500, "oops");
        m_other.answer("/banners/sun.gif", 200, sun);
        // The server table names the trusted server for its messages, and another host.
        SetServerPictureHosts([this] {
            return QStringList{m_trusted.baseUrl() + "/skyvane/messages/messages", "http://weather.example.com/skyvane/data/",
                               "https://secure.example.com/skyvane/files/"};
        });
    }

    void init()
    {
        ServerPictures::Instance().Reset();
        Clock::useSystemClock();
        m_trusted.clear();
        m_other.clear();
        for (const QString &name : TempFiles())
            QVERIFY(QFile::remove(m_app.filePath("temp/" + name)));
    }

    void cleanup() { Clock::useSystemClock(); }

    void trustedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("a host of the table") << "http://weather.example.com/banners/a.gif" << true;
        QTest::newRow("its name in capitals") << "http://WEATHER.Example.com/a.gif" << true;
        QTest::newRow("its default port named") << "https://secure.example.com:443/a.gif" << true;
        QTest::newRow("another port") << "http://weather.example.com:8080/a.gif" << false;
        QTest::newRow("https on the http port") << "https://weather.example.com:80/a.gif" << true;
        QTest::newRow("http where the table says https") << "http://secure.example.com/a.gif" << false;
        QTest::newRow("a name that only begins like it") << "http://weather.example.com.evil.test/a.gif" << false;
        QTest::newRow("another host") << "http://evil.test/a.gif" << false;
        QTest::newRow("ftp") << "ftp://weather.example.com/a.gif" << false;
        QTest::newRow("a local file") << "file:///etc/hostname" << false;
        QTest::newRow("a relative name") << "banners/a.gif" << false;
        QTest::newRow("data") << "data:image/gif;base64,R0lGODlhAQABAAAAACw=" << false;
        QTest::newRow("empty") << "" << false;
    }
    void trustedAddresses()
    {
        QFETCH(QString, address);
        QTEST(IsServerPictureAddress(QUrl(address)), "trusted");
    }

    void bannerShowsItsPictureWhenItLands()
    {
        HtmlView view;
        ShowBanner(view, Trusted("/banners/sun.gif"));
        // The page is there at once, the picture's box still empty.
        QVERIFY(view.toPlainText().contains("Skyvane"));
        QCOMPARE(PixelsOf(view, Orange), 0);
        QTRY_COMPARE(PixelsOf(view, Orange), 12 * 9);
        QCOMPARE(m_trusted.requests(), QStringList{"/banners/sun.gif"});
        QCOMPARE(TempFiles().size(), 1); // under temp/, where the purge finds it

        // Another banner view showing the same picture, and this one showing its page again:
        // no second fetch.
        HtmlView options;
        ShowBanner(options, Trusted("/banners/sun.gif"));
        QCOMPARE(PixelsOf(options, Orange), 12 * 9);
        view.SetText(BannerPage(Trusted("/banners/sun.gif")));
        QCOMPARE(PixelsOf(view, Orange), 12 * 9);
        QCOMPARE(m_trusted.requests().size(), 1);
    }

    // A rotation that brings the page shown back, its picture in place, neither reads nor lays
    // it out again; one whose picture is still missing is read again, to ask for it.
    void pageShownAgainIsReadAgainOnlyForAMissingPicture()
    {
        HtmlView view;
        ShowBanner(view, Trusted("/banners/sun.gif"));
        QTRY_COMPARE(PixelsOf(view, Orange), 12 * 9);
        QSignalSpy changed(view.document(), &QTextDocument::contentsChanged);
        view.SetText(BannerPage(Trusted("/banners/sun.gif")));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(PixelsOf(view, Orange), 12 * 9);

        HtmlView failing;
        ShowBanner(failing, Trusted("/banners/missing.gif"));
        QTRY_COMPARE(m_trusted.requests().size(), 2);
        QSignalSpy read(failing.document(), &QTextDocument::contentsChanged);
        failing.SetText(BannerPage(Trusted("/banners/missing.gif")));
        QVERIFY(read.count() > 0);
    }

    // Nothing is asked of a host the table does not name, nor for a view that shows no banners.
    void onlyTheServersPictures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("banner");
        QTest::newRow("another port of the same machine") << "<other>/banners/sun.gif" << true;
        QTest::newRow("the same server by another name") << "<trusted>/banners/sun.gif" << true;
        QTest::newRow("a view without banners") << "<trusted>/banners/sun.gif" << false;
    }
    void onlyTheServersPictures()
    {
        QFETCH(QString, address);
        QFETCH(bool, banner);
        address.replace("<other>", m_other.baseUrl()).replace("<trusted>", m_trusted.baseUrl());
        if (QTest::currentDataTag() == QByteArray("the same server by another name"))
            address.replace("127.0.0.1", "localhost");
        HtmlView view;
        if (banner) {
            ShowBanner(view, address);
        } else {
            view.show();
            view.SetText(BannerPage(address));
        }
        QTest::qWait(300);
        QCOMPARE(m_trusted.requests(), QStringList{});
        QCOMPARE(m_other.requests(), QStringList{});
        QCOMPARE(PixelsOf(view, Orange), 0);
        QCOMPARE(TempFiles(), QStringList{});
    }

    // A picture that cannot be had leaves its box empty and the page as it is, and is asked
    // for again only after a while.
    void failingPictureLeavesItsBoxEmpty_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("not found") << "/banners/missing.gif";
        QTest::newRow("server error") << "/banners/error.gif";
        QTest::newRow("no picture") << "/banners/text.gif";
        QTest::newRow("past the picture bounds") << "/banners/wide.gif";
    }
    void failingPictureLeavesItsBoxEmpty()
    {
        QFETCH(QString, path);
        Clock::set(QDateTime(QDate(2025, 6, 21), QTime(19, 0), Qt::UTC));
        HtmlView view;
        ShowBanner(view, Trusted(path));
        QTRY_COMPARE(m_trusted.requests(), QStringList{path});
        QTest::qWait(200);
        QCOMPARE(PixelsOf(view, Orange), 0);
        QVERIFY(view.toPlainText().contains("Skyvane"));
        const QImage box = view.document()->resource(QTextDocument::ImageResource, QUrl(Trusted(path))).value<QImage>();
        QVERIFY(box.width() <= 1);

        view.SetText(BannerPage(Trusted(path))); // the next rotation, a minute later
        Clock::advanceSeconds(60);
        QTest::qWait(200);
        QCOMPARE(m_trusted.requests().size(), 1);
        Clock::advanceSeconds(ServerPictures::RetrySeconds);
        view.SetText(BannerPage(Trusted(path)));
        QTRY_COMPARE(m_trusted.requests().size(), 2);
    }

    // The purge took the stored picture away: the next page that shows it fetches it anew.
    void purgedPictureIsFetchedAgain()
    {
        HtmlView view;
        ShowBanner(view, Trusted("/banners/sun.gif"));
        QTRY_COMPARE(PixelsOf(view, Orange), 12 * 9);
        for (const QString &name : TempFiles())
            QVERIFY(QFile::remove(m_app.filePath("temp/" + name)));
        HtmlView next;
        ShowBanner(next, Trusted("/banners/sun.gif"));
        QTRY_COMPARE(PixelsOf(next, Orange), 12 * 9);
        QCOMPARE(m_trusted.requests().size(), 2);
    }

    // The view went away, or shows another page, before its picture arrived.
    void pictureLandsAfterItsViewWent()
    {
        QSignalSpy landed(&ServerPictures::Instance(), &ServerPictures::Landed);
        {
            HtmlView view;
            ShowBanner(view, Trusted("/banners/sun.gif"));
        }
        HtmlView moved;
        ShowBanner(moved, Trusted("/banners/sun.gif"));
        moved.SetText(QStringLiteral("<html><body>no pictures here</body></html>"));
        QTRY_COMPARE(landed.size(), 1);
        QCOMPARE(PixelsOf(moved, Orange), 0);
        QCOMPARE(moved.toPlainText(), QStringLiteral("no pictures here"));
    }

    // A picture that drips in holds none of the others of its page.
    void slowPictureHoldsNoOther()
    {
        QStringList pictures{Trusted("/banners/slow.gif")};
        for (int i = 0; i < ServerPictures::MaxFetching + 2; ++i) {
            pictures << Trusted(QStringLiteral("/banners/quick%1.gif").arg(i));
            m_trusted.answer(QStringLiteral("/banners/quick%1.gif").arg(i), 200, GifBytes(SolidImage(12, 9, Orange)));
        }
        m_trusted.answer("/banners/slow.gif", 200, GifBytes(SolidImage(12, 9, Orange)));
        m_trusted.stall("/banners/slow.gif");
        QSignalSpy landed(&ServerPictures::Instance(), &ServerPictures::Landed);
        HtmlView view;
        view.AllowServerPictures();
        view.show();
        view.SetText(PageOf(pictures));
        QTRY_COMPARE(landed.size(), int(pictures.size()) - 1);
        QVERIFY(m_trusted.requests().contains("/banners/slow.gif"));
        for (const QList<QVariant> &arrival : landed)
            QVERIFY(arrival.first().toUrl() != QUrl(pictures.first()));
        for (const QString &picture : pictures.mid(1))
            QCOMPARE(view.document()->resource(QTextDocument::ImageResource, QUrl(picture)).value<QImage>().size(), QSize(12, 9));
    }

    // The pictures one page shows are decoded within its budget of pixels, those past it left
    // out, each time the page is shown.
    void pagePicturesWithinTheBudget_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("count");
        QTest::newRow("small pictures, all within") << 100 << 6;
        QTest::newRow("the pictures past the budget") << 600 << 4;
        QTest::newRow("one picture past the budget alone") << 1100 << 1;
        QTest::newRow("large pictures shown small") << 4096 << 3;
    }
    void pagePicturesWithinTheBudget()
    {
        QFETCH(int, side);
        QFETCH(int, count);
        QStringList pictures;
        const QByteArray png = PngBytes(SolidImage(side, side, Orange));
        for (int i = 0; i < count; ++i) {
            const QString path = QStringLiteral("/big/%1-%2.png").arg(side).arg(i);
            m_trusted.answer(path, 200, png);
            pictures << Trusted(path);
        }
        const qint64 pixels = qint64(side) * side;
        const int within = int(std::min<qint64>(count, ServerPictures::PagePixels / pixels));
        // How many of the page's pictures the view was given, each whole.
        const auto given = [&](HtmlView &view) {
            int shown = 0;
            for (const QString &picture : pictures) {
                const QImage image = view.document()->resource(QTextDocument::ImageResource, QUrl(picture)).value<QImage>();
                if (image.width() > 1) {
                    [&] { QCOMPARE(image.size(), QSize(side, side)); }();
                    ++shown;
                }
            }
            return shown;
        };
        QSignalSpy landed(&ServerPictures::Instance(), &ServerPictures::Landed);
        HtmlView view;
        view.AllowServerPictures();
        view.show();
        view.SetText(PageOf(pictures));
        QTRY_COMPARE_WITH_TIMEOUT(landed.size(), count, 20000);
        QCOMPARE(given(view), within);
        // Shown again, as the rotation does: the stored pictures count anew, as many given.
        view.SetText(PageOf(pictures));
        view.document()->size();
        QCOMPARE(given(view), within);
        QCOMPARE(m_trusted.requests().size(), count);
    }

    // However many pictures a page names, only so many wait for a fetch.
    void waitingPicturesAreBounded()
    {
        QString page = QStringLiteral("<html><body>");
        for (int i = 0; i < 3 * ServerPictures::MaxWaiting; ++i)
            page += QStringLiteral("<img src='%1' width='1' height='1'>").arg(Trusted(QStringLiteral("/p/%1.gif").arg(i)));
        HtmlView view;
        view.AllowServerPictures();
        view.show();
        view.SetText(page + QStringLiteral("</body></html>"));
        QTRY_COMPARE_WITH_TIMEOUT(m_trusted.requests().size(), ServerPictures::MaxWaiting, 10000);
        QTest::qWait(300);
        QCOMPARE(m_trusted.requests().size(), ServerPictures::MaxWaiting);
    }
};

QTEST_MAIN(TestServerPictures)
#include "tst_serverpictures.moc"
