// Reading any reply the HTTP client lets through (16 MiB) must keep the process's peak memory
// under 200 MB and end in a few seconds: the real replies' shapes grown to the cap and the
// hostile ones (deep nesting open or closed, millions of empty elements, attributes, long
// names, distinct names). Each reply is read in a child process of its own, which reports its
// peak resident memory (VmHWM, the reply's own bytes and text included) and the time the read
// took.
//
// Then each kind of reply the program reads, at the most its kind may be (platform/ReplyCaps.h),
// in three hostile shapes: distinct element names, one element repeated, and the kind's real
// record repeated. Each must be read with the process's peak under 200 MB and hold the UI
// thread (decoding, parsing and reading, all done there) under 250 ms. Last, the bulletin
// check as the program makes it, against a loopback server answering with bulletins at their
// cap and with a reply of HttpClient::SizeLimit: the longest hold of the UI thread in each
// check, scroll and mail included, must stay under 250 ms.
//
// A first argument runs only the cases whose names contain it ("hourly", "bulletin check").
//
// Measure in a build without sanitizers: AddressSanitizer's shadow and quarantine would be
// counted as the reader's.

#include "alerts/AlertChecks.h"
#include "bench/LoopHolds.h"
#include "bench/ResidentMemory.h"
#include "core/WeatherState.h"
#include "data/Resources.h"
#include "platform/HttpClient.h"
#include "platform/ReplyCaps.h"
#include "platform/XmlDocument.h"
#include "platform/widgets/HtmlView.h"
#include "player/ButtonStates.h"
#include "player/PictureButton.h"
#include "tests/player/RecordingServices.h"
#include "tests/support/CannedHttpServer.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double LimitMB = 200.0;
constexpr double SecondsLimit = 5.0;
constexpr qsizetype Cap = 16 * 1024 * 1024;

struct Reply
{
    const char *name;
    std::function<QByteArray()> build;
};

// `head`, `unit` as often as it fits under the cap with `tail`, then `tail`.
QByteArray Grown(const QByteArray &head, const QByteArray &unit, const QByteArray &tail = QByteArray())
{
    QByteArray bytes = head;
    const qsizetype room = Cap - head.size() - tail.size();
    bytes.reserve(Cap);
    while (bytes.size() + unit.size() <= head.size() + room)
        bytes += unit;
    return bytes + tail;
}

// `<a>` opened `depth` times and closed again, repeated under the cap.
QByteArray ClosedNesting(int depth)
{
    QByteArray one;
    for (int i = 0; i < depth; ++i)
        one += "<a>";
    one += 'x';
    for (int i = 0; i < depth; ++i)
        one += "</a>";
    return Grown("<?xml version=\"1.0\"?><r>", one, "</r>");
}

const std::vector<Reply> &Replies()
{
    static const std::vector<Reply> replies = {
        {"forecast-like rows", [] {
             return Grown("<?xml version=\"1.0\"?><forecasts>",
                          "<loc><pc>60601</pc><Lt>1/15/2025 7:00:00 AM</Lt><Tf>23</Tf><Desc>Mostly Sunny</Desc></loc>",
                          "</forecasts>");
         }},
        {"deep open nesting", [] { return Grown("<?xml version=\"1.0\"?><messages>", "<a>"); }},
        {"deep closed nesting", [] { return ClosedNesting(Cap / 8 / 2); }},
        {"nesting at the limit", [] { return ClosedNesting(63); }},
        {"empty elements", [] { return Grown("<r>", "<a/>", "</r>"); }},
        {"elements with text", [] { return Grown("<r>", "<a>x</a>", "</r>"); }},
        {"attributes at the limit", [] {
             QByteArray one = "<a";
             for (int i = 0; i < 256; ++i)
                 one += " a" + QByteArray::number(i, 36) + "=''";
             return Grown("<r>", one + "/>", "</r>");
         }},
        {"many attributes", [] {
             QByteArray bytes = "<r ";
             bytes.reserve(Cap);
             for (int i = 0; bytes.size() < Cap - 32; ++i)
                 bytes += "a" + QByteArray::number(i, 36) + "='' ";
             return bytes + "/>";
         }},
        {"long names", [] { return Grown("<r><", "n", "/></r>"); }},
        {"distinct names", [] {
             QByteArray bytes = "<r>";
             bytes.reserve(Cap);
             for (int i = 0; bytes.size() < Cap - 32; ++i)
                 bytes += "<n" + QByteArray::number(i) + "/>";
             return bytes + "</r>";
         }},
        {"long text", [] { return Grown("<r>", "x", "</r>"); }},
        {"character references", [] { return Grown("<r>", "&#65;", "</r>"); }},
        {"comments", [] { return Grown("<r>", "<!---->", "</r>"); }},
    };
    return replies;
}

// Runs `work` in a child process, which writes `count` doubles back; false when it died.
bool InChild(const std::function<void(int)> &work, double *result, size_t count, int *status)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        work(pipe[1]);
        _exit(0);
    }
    ::close(pipe[1]);
    const ssize_t want = static_cast<ssize_t>(count * sizeof(double));
    const bool got = ::read(pipe[0], result, static_cast<size_t>(want)) == want;
    ::close(pipe[0]);
    ::waitpid(child, status, 0);
    return got;
}

void Send(int fd, const double *result, size_t count)
{
    const ssize_t want = static_cast<ssize_t>(count * sizeof(double));
    if (::write(fd, result, static_cast<size_t>(want)) != want)
        _exit(2);
}

// In the child: reads the reply as the program does (the reply's bytes decoded to text, then
// parsed) and writes its peak memory and time to `fd`. The peak counts the reply's bytes and
// what reading it takes, not the building of the test reply.
void ReadInChild(const Reply &reply, int fd)
{
    QElapsedTimer timer;
    const QByteArray bytes = reply.build();
    ResetPeakResident();
    timer.start();
    const QString text = QString::fromUtf8(bytes);
    XmlDocument document;
    const bool read = document.loadXML(text);
    const double result[3] = {PeakResidentMegabytes(), timer.nsecsElapsed() / 1e9, read ? 1.0 : 0.0};
    Send(fd, result, 3);
}

// ---- each kind of reply at its cap -------------------------------------------------------

constexpr double HoldLimitMs = 250.0;

struct Kind
{
    const char *name;
    qint64 cap;
    const char *root;
    const char *record; // one real record of the kind, as the server writes it
    const char *field;  // a tag the program reads from it
};

const std::vector<Kind> &Kinds()
{
    static const std::vector<Kind> kinds = {
        {"server table", ReplyCaps::ServerTable, "hosts",
         "<forecastserver>http://127.0.0.1:8990/skyvane/data/</forecastserver>", "forecastserver"},
        {"meta", ReplyCaps::Meta, "meta", "<location><pc>99501</pc><Obs_TS_UTC>12/18/2026 2:53:00 AM</Obs_TS_UTC></location>",
         "pc"},
        {"current", ReplyCaps::Current, "current",
         "<location><pc>99501</pc><Obs_TS_UTC>12/18/2026 2:53:00 AM</Obs_TS_UTC><station><City>Merrill Field</City>"
         "<State>AK</State></station><City>Anchorage</City><State>AK</State><Lt>12/17/2026 5:53:00 PM</Lt>"
         "<Desc>clear</Desc><Ic>snclear.gif</Ic><Tf>25</Tf><At>15</At><Df>12</Df><Rh>59</Rh><Wd>299</Wd><Ws>10</Ws>"
         "<Vi>10</Vi><Avg_H>22</Avg_H><Avg_L>6</Avg_L><Slp>29.96</Slp></location>",
         "Tf"},
        {"historical", ReplyCaps::Historical, "historical",
         "<observation><Lt>12/17/2026 5:53:00 PM</Lt><Desc>clear</Desc><Ic>snclear.gif</Ic><Tf>25</Tf><At>15</At>"
         "<Df>12</Df><Rh>59</Rh><Wd>299</Wd><Ws>10</Ws><Vi>10</Vi><Slp>29.96</Slp></observation>",
         "Tf"},
        {"hourly", ReplyCaps::Hourly, "forecast",
         "<period><Ut>12/18/2026 1:00:00 AM</Ut><Lt>12/17/2026 4:00:00 PM</Lt><Desc>clear</Desc><Ic>snclear.gif</Ic>"
         "<Tf>26</Tf><Df>14</Df><Rh>60</Rh><At>16</At><Wd>304</Wd><Ws>10</Ws><Rn>0.00</Rn><Sn>0.00</Sn></period>",
         "Tf"},
        {"extended", ReplyCaps::Extended, "forecast",
         "<period><Ut>12/21/2026 12:00:00 AM</Ut><Desc>mostly sunny</Desc><Ic>smostsun.gif</Ic><Th>19</Th><Tl>-1</Tl>"
         "<Rn>0.00</Rn><Sn>0.00</Sn><Wd>226</Wd><Ws>14</Ws></period>",
         "Th"},
        {"map point", ReplyCaps::MapPoint, "forecast",
         "<point><city_state>Chicago, IL</city_state><Ut>12/18/2026 2:00:00 AM</Ut><Lt>12/17/2026 8:00:00 PM</Lt>"
         "<Desc>partly cloudy</Desc><Ic>snpartcld.gif</Ic><Tf>44</Tf></point>",
         "Tf"},
        {"catalogue", ReplyCaps::Catalogue, "catalogue", "<menus><menu>Weather Planners</menu><menu>Forecast Maps</menu></menus>",
         "menu"},
        {"sectors", ReplyCaps::Sectors, "sectors",
         "<area><sector>200</sector><xmin>-2537688</xmin><xmax>3062312</xmax><ymin>-3217404</ymin><ymax>674292</ymax></area>",
         "sector"},
        {"messages", ReplyCaps::Messages, "messages",
         "<message><type>0</type><starttime>12/17/2026 12:00:00 AM</starttime><endtime>1/17/2027 12:00:00 AM</endtime>"
         "<interval>60</interval><messagetext>&lt;html&gt;&lt;body bgcolor='#003399'&gt;&lt;img "
         "src='http://127.0.0.1:8990/skyvane/messages/banners/sky468.gif' width='468' height='60'&gt;&lt;/body&gt;"
         "&lt;/html&gt;</messagetext><priority>1</priority></message>",
         "messagetext"},
        {"bulletins", ReplyCaps::Bulletins, "bulletins",
         "<bulletin><pc>99501</pc><Type>TOR</Type><IT>12/18/2026 2:56:02 AM</IT><ET>12/18/2026 3:56:02 AM</ET>"
         "<Text>THE NATIONAL WEATHER SERVICE OFFICE AFC HAS ISSUED A TORNADO WARNING FOR ANCHORAGE COUNTY IN ALASKA "
         "UNTIL 6:56 PM AKST. TAKE COVER NOW.     </Text></bulletin>",
         "Text"},
        {"location lookup", ReplyCaps::LocationLookup, "location_setup",
         "<location><postal_code>84101</postal_code><city>Salt Lake City</city><state>UT</state>"
         "<county>Salt Lake</county><area_code>801</area_code><gmt_offset>-7</gmt_offset></location>",
         "city"},
        {"user profile", ReplyCaps::UserProfile, "profile", "<result>ok</result>", "result"},
        {"web page", ReplyCaps::WebPage, "html", "<p>Skyvane help</p>", "p"},
    };
    return kinds;
}

// The reply's head, then units from `unit(i)` while they fit within `size` with the tail.
QByteArray Filled(qint64 size, const QByteArray &head, const std::function<QByteArray(qint64)> &unit,
                  const QByteArray &tail)
{
    QByteArray bytes = head;
    bytes.reserve(size);
    for (qint64 i = 0;; ++i) {
        const QByteArray next = unit(i);
        if (bytes.size() + next.size() + tail.size() > size)
            break;
        bytes += next;
    }
    return bytes + tail;
}

struct Shape
{
    const char *name;
    std::function<QByteArray(const Kind &)> build;
};

const std::vector<Shape> &Shapes()
{
    static const std::vector<Shape> shapes = {
        {"distinct names", [](const Kind &k) {
             return Filled(k.cap, "<?xml version=\"1.0\"?><" + QByteArray(k.root) + ">",
                           [](qint64 i) { return "<n" + QByteArray::number(i) + "/>"; }, "</" + QByteArray(k.root) + ">");
         }},
        {"one element repeated", [](const Kind &k) {
             return Filled(k.cap, "<?xml version=\"1.0\"?><" + QByteArray(k.root) + ">",
                           [&](qint64) { return "<" + QByteArray(k.field) + "/>"; }, "</" + QByteArray(k.root) + ">");
         }},
        {"real records repeated", [](const Kind &k) {
             return Filled(k.cap, "<?xml version=\"1.0\"?><" + QByteArray(k.root) + ">",
                           [&](qint64) { return QByteArray(k.record); }, "</" + QByteArray(k.root) + ">");
         }},
    };
    return shapes;
}

// In the child: decodes and parses the reply and reads every element of the kind's field, as
// the program's readers do, all on this one thread; writes the peak, the hold and the count.
void ReadKindInChild(const Kind &kind, const Shape &shape, int fd)
{
    const QByteArray bytes = shape.build(kind);
    ResetPeakResident();
    QElapsedTimer timer;
    timer.start();
    const QString text = QString::fromUtf8(bytes);
    XmlDocument document;
    document.loadXML(text);
    const XmlElementList fields = document.getElementsByTagName(QString::fromLatin1(kind.field));
    qsizetype read = 0;
    for (int i = 0; i < fields.length(); ++i)
        read += fields.text(i).size();
    const double result[4] = {PeakResidentMegabytes(), timer.nsecsElapsed() / 1e6, double(fields.length()),
                              double(bytes.size())};
    Send(fd, result, 4);
}

// The cases whose names contain this text run; all when it is empty (the first argument).
QString Only;

bool Chosen(const QString &name)
{
    return Only.isEmpty() || name.contains(Only);
}

bool ReadKinds()
{
    bool met = true;
    for (const Kind &kind : Kinds()) {
        for (const Shape &shape : Shapes()) {
            if (!Chosen(QString::fromLatin1(kind.name) + QLatin1Char(' ') + QString::fromLatin1(shape.name)))
                continue;
            double result[4] = {-1, -1, 0, 0};
            int status = 0;
            const bool got = InChild([&](int fd) { ReadKindInChild(kind, shape, fd); }, result, 4, &status);
            const bool ok = got && result[0] >= 0 && result[0] < LimitMB && result[1] < HoldLimitMs;
            met = met && ok;
            if (!got)
                std::printf("%-16s %-22s the reader did not finish (status %d)  MISSES THE TARGET\n", kind.name,
                            shape.name, status);
            else
                std::printf("%-16s %-22s %8.0f bytes  peak %6.1f MB  hold %7.1f ms  %7.0f read%s\n", kind.name,
                            shape.name, result[3], result[0], result[1], result[2], ok ? "" : "  MISSES THE TARGET");
            std::fflush(stdout);
        }
    }
    std::printf("target: each kind's reply at its cap under %.0f MB and a hold under %.0f ms\n", LimitMB, HoldLimitMs);
    return met;
}

// ---- the bulletin check ------------------------------------------------------------------

// The program's services, its ticker a real HTML view and its alert buttons real picture
// buttons, so that the scroll page is read, its marquee measured and each button's picture
// loaded as in the program.
class TickerServices : public RecordingServices
{
public:
    HtmlView view;
    PictureButton tornado, thunderstorm, flood;
    TickerServices()
    {
        view.resize(1280, 35);
        view.show();
    }
    void SetTickerText(const QString &Html) override
    {
        RecordingServices::SetTickerText(Html);
        view.SetText(Html);
    }
    void TornadoButtonState(const QString &E, const QString &V, const QString &P) override
    {
        ApplyButtonState(tornado, E, V, P);
    }
    void ThunderstormButtonState(const QString &E, const QString &V, const QString &P) override
    {
        ApplyButtonState(thunderstorm, E, V, P);
    }
    void FloodButtonState(const QString &E, const QString &V, const QString &P) override
    {
        ApplyButtonState(flood, E, V, P);
    }
};

// A bulletin of the followed place with the given text, as the server writes it.
QByteArray BulletinRecord(const QByteArray &text)
{
    return "<bulletin><pc>60601</pc><Type>TOR</Type><IT>12/18/2026 2:56:02 AM</IT><ET>12/18/2026 3:56:02 AM</ET><Text>"
        + text + "</Text></bulletin>";
}

struct BulletinCase
{
    const char *name;
    std::function<QByteArray()> build;
};

const std::vector<BulletinCase> &BulletinCases()
{
    static const QByteArray head = "<?xml version=\"1.0\"?><bulletins>";
    static const QByteArray tail = "</bulletins>";
    static const std::vector<BulletinCase> cases = {
        {"one long bulletin at the cap", [] {
             const qint64 room = ReplyCaps::Bulletins - head.size() - tail.size() - BulletinRecord("").size();
             QByteArray text;
             for (qint64 i = 0; text.size() < room; ++i)
                 text += "TAKE COVER NOW IN COOK COUNTY. ";
             return head + BulletinRecord(text.left(room)) + tail;
         }},
        {"bulletins repeated to the cap", [] {
             const QByteArray one = BulletinRecord("THE NATIONAL WEATHER SERVICE OFFICE LOT HAS ISSUED A TORNADO WARNING "
                                                   "FOR COOK COUNTY IN ILLINOIS UNTIL 9:56 PM CST. TAKE COVER NOW.     ");
             return Filled(ReplyCaps::Bulletins, head, [&](qint64) { return one; }, tail);
         }},
        {"one bulletin of the size limit", [] {
             const qint64 room = HttpClient::SizeLimit - head.size() - tail.size() - BulletinRecord("").size();
             QByteArray text;
             for (qint64 i = 0; text.size() < room; ++i)
                 text += "TAKE COVER NOW IN COOK COUNTY. ";
             return head + BulletinRecord(text.left(room)) + tail;
         }},
    };
    return cases;
}

constexpr int Checks = 3;

// In the child: serves the reply from a thread of its own, makes three bulletin checks as the
// program does (the first shows, sounds and mails the scroll; the others find it unchanged)
// and writes the peak and each check's longest hold.
void CheckBulletinsInChild(const BulletinCase &bulletinCase, int fd)
{
    int argc = 1;
    char name[] = "bench_xml_memory";
    char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The mail goes to a closed port on this machine: it is composed and then fails.
    qputenv("SKYVANE_SMTP_SERVER", "127.0.0.1:9");
    QApplication app(argc, argv);
    const QByteArray reply = bulletinCase.build();

    std::atomic<int> port{0};
    QThread *serving = QThread::create([&] {
        CannedHttpServer server;
        if (!server.listen())
            _exit(3);
        server.setReply(200, reply);
        port = QUrl(server.baseUrl()).port();
        QEventLoop().exec();
    });
    serving->start();
    while (port == 0)
        QThread::msleep(1);

    QTemporaryDir appPath;
    LayOutResources(appPath.path());
    State().reset();
    State().AppPath = appPath.path();
    State().Hosts.ForecastServer = QStringLiteral("http://127.0.0.1:%1/skyvane/data/").arg(port.load());
    State().SystemOptions.setText(OptionText::Email1Value, QStringLiteral("user@example.com"));
    LocationProfile &place = State().LocationProfiles[0];
    place[Profile::ZipCode] = QStringLiteral("60601");
    place[Profile::County] = QStringLiteral("Cook");
    place[Profile::StateLong] = QStringLiteral("Illinois");
    for (const Profile::Field f : {Profile::TornadoWarning, Profile::NWSAlertMessage, Profile::NWSAlertAudio,
                                   Profile::NWSAlertEmail})
        place[f] = QStringLiteral("1");
    State().LocationIndexMax = QStringLiteral("0");
    TickerServices services;
    ProgramServices() = &services;

    ResetPeakResident();
    LoopHolds probe;
    double result[2 + Checks] = {0, 0};
    for (int check = 0; check < Checks; ++check) {
        probe.start();
        CheckNWSAlerts();
        // What the check left to the event loop (the scroll's first frames, the mail) counts too.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        result[2 + check] = probe.stop();
    }
    result[0] = PeakResidentMegabytes();
    result[1] = services.tickerText.size();
    Send(fd, result, 2 + Checks);
    _exit(0);
}

bool CheckBulletins()
{
    bool met = true;
    for (const BulletinCase &bulletinCase : BulletinCases()) {
        if (!Chosen(QStringLiteral("bulletin check ") + QString::fromLatin1(bulletinCase.name)))
            continue;
        double result[2 + Checks] = {-1, -1};
        int status = 0;
        const bool got = InChild([&](int fd) { CheckBulletinsInChild(bulletinCase, fd); }, result, 2 + Checks, &status);
        const double longest = got ? *std::max_element(result + 2, result + 2 + Checks) : -1;
        const bool ok = got && result[0] < LimitMB && longest < HoldLimitMs;
        met = met && ok;
        if (!got) {
            std::printf("bulletin check: %-32s did not finish (status %d)  MISSES THE TARGET\n", bulletinCase.name, status);
        } else {
            std::printf("bulletin check: %-32s peak %6.1f MB  holds", bulletinCase.name, result[0]);
            for (int check = 0; check < Checks; ++check)
                std::printf(" %7.1f", result[2 + check]);
            std::printf(" ms  scroll page %.0f chars%s\n", result[1], ok ? "" : "  MISSES THE TARGET");
        }
        std::fflush(stdout);
    }
    std::printf("target: each bulletin check under %.0f MB and holding the window under %.0f ms\n", LimitMB,
                HoldLimitMs);
    return met;
}

bool ReadShapes()
{
    bool met = true;
    for (const Reply &reply : Replies()) {
        if (!Chosen(QString::fromLatin1(reply.name)))
            continue;
        double result[3] = {-1, -1, 0};
        int status = 0;
        const bool got = InChild([&](int fd) { ReadInChild(reply, fd); }, result, 3, &status);
        const bool ok = got && result[0] >= 0 && result[0] < LimitMB && result[1] < SecondsLimit;
        met = met && ok;
        if (!got)
            std::printf("%-22s the reader did not finish (status %d)  MISSES THE TARGET\n", reply.name, status);
        else
            std::printf("%-22s peak %7.1f MB, %6.2f s, %s%s\n", reply.name, result[0], result[1],
                        result[2] > 0 ? "read" : "refused", ok ? "" : "  MISSES THE TARGET");
        std::fflush(stdout);
    }
    std::printf("target: every reply up to %lld bytes under %.0f MB and %.0f s\n", static_cast<long long>(Cap),
                LimitMB, SecondsLimit);
    return met;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1)
        Only = QString::fromLocal8Bit(argv[1]);
    const bool shapes = ReadShapes();
    const bool kinds = ReadKinds();
    const bool bulletins = CheckBulletins();
    return shapes && kinds && bulletins ? 0 : 1;
}
