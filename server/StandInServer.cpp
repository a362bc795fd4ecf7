/*
 * Answers the program's HTTP requests with generated replies and lets tests bend those replies.
 * The constructor installs the log hook and both sets of routes before anything is bound. A normal
 * request is logged, takes its fault from ServerState, waits out any delay, and is then wrapped in
 * a Request for its handler; the Reply that comes back goes through Send, which applies the rest
 * of the fault. Control requests skip the log and the faults, and read or change the same
 * ServerState that later requests see. bind() has to succeed before serve(); start() does both,
 * with the serving on a thread that stop() joins.
 */
#include "server/StandInServer.h"

#include "server/BannerPictures.h"
#include "server/Catalogue.h"
#include "server/ForecastReplies.h"
#include "server/MapImages.h"
#include "server/RadarImages.h"
#include "server/ServerPages.h"
#include "server/TableReplies.h"
#include "server/UpdateFile.h"

#include <httplib.h>
#include <sys/socket.h>

namespace standin {

namespace {

const char *XmlType = "text/xml; charset=utf-8";

// What a handler returns. Nothing touches httplib's response until Send, so a fault can still
// replace the status or the body of a finished reply.
struct Reply
{
    int status = 200;
    QByteArray body;
    std::string contentType = XmlType;
};

Reply Xml(QByteArray body) { return {200, std::move(body), XmlType}; }
Reply Text(int status, const QString &text) { return {status, text.toUtf8(), "text/plain; charset=utf-8"}; }
Reply NotFound() { return Text(404, QStringLiteral("not found\n")); }
Reply Gif(QByteArray body) { return {200, std::move(body), "image/gif"}; }

// What a handler needs of a request.
class Request
{
public:
    // Holds a reference to httplib's request, so it must not outlive the route callback that
    // builds it. The clock is read once by the caller, which keeps every time within one reply
    // consistent.
    Request(const httplib::Request &request, QString baseUrl, Seconds now)
        : m_request(request), m_baseUrl(std::move(baseUrl)), m_now(now)
    {
    }
    bool has(const char *name) const { return m_request.has_param(name); }
    // An absent parameter and an empty one both come back as an empty string; handlers that must
    // tell them apart ask has() first.
    QString param(const char *name) const { return QString::fromStdString(m_request.get_param_value(name)); }
    // Every value of a repeated parameter, in request order.
    QStringList values(const char *name) const
    {
        QStringList out;
        // Parameters sit in a multimap, so pc=10001&pc=90210 keeps both values; an absent name
        // gives an empty range and an empty list.
        const auto range = m_request.params.equal_range(name);
        for (auto it = range.first; it != range.second; ++it)
            out.append(QString::fromStdString(it->second));
        return out;
    }
    // Group 0 is the whole matched path, so the captures of a route pattern start at 1.
    QString match(int i) const { return QString::fromStdString(m_request.matches[i].str()); }
    const QString &baseUrl() const { return m_baseUrl; }
    Seconds now() const { return m_now; }

private:
    const httplib::Request &m_request;
    QString m_baseUrl;
    Seconds m_now;
};

// The address the client reached us at, so every address the server hands out leads back here.
QString BaseUrl(const httplib::Request &req, const std::string &host, int port)
{
    // The socket's own address is preferred, because the bind option may be a wildcard that a
    // client could not connect to.
    std::string address = req.local_addr.empty() ? host : req.local_addr;
    const int p = req.local_port > 0 ? req.local_port : port;
    if (address.find(':') != std::string::npos)
        address = "[" + address + "]";
    return QStringLiteral("http://%1:%2").arg(QString::fromStdString(address)).arg(p);
}

// XORs each byte with a value that depends on its position, so the length stays the same and the
// same body is garbled the same way every time. The key starts at 0xA5 and grows by 31, wrapping
// at 256: a "?" (0x3F) at index 1 meets 0xC4 and becomes 0xFB.
QByteArray Garble(const QByteArray &body)
{
    QByteArray out = body;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(uchar(out[i]) ^ uchar(0xA5 + 31 * i));
    if (!out.isEmpty())
        out[0] = '\x01'; // never the "<" of XML or the "G" of a GIF
    return out;
}

// The status fault comes first and replaces the whole reply, content type included; the body fault
// then works on whatever is left. With status=503 and body=truncated the client is promised the 10
// bytes of "Error 503\n" and gets the first 5.
void Send(httplib::Response &res, Reply reply, const std::optional<Fault> &fault)
{
    if (fault && fault->status != 0) {
        reply = Text(fault->status, QStringLiteral("Error %1\n").arg(fault->status));
    }
    const Fault::Body body = fault ? fault->body : Fault::Body::Normal;
    res.status = reply.status;
    switch (body) {
    case Fault::Body::Normal:
        res.set_content(reply.body.toStdString(), reply.contentType.c_str());
        break;
    case Fault::Body::Empty:
        res.set_content(std::string(), reply.contentType.c_str());
        break;
    case Fault::Body::Garbled:
        res.set_content(Garble(reply.body).toStdString(), reply.contentType.c_str());
        break;
    case Fault::Body::Truncated: {
        // Content-Length announces the whole body, half of it is sent, then the connection
        // is closed.
        auto data = std::make_shared<std::string>(reply.body.toStdString());
        // An empty body has no half to hold back, so a length of 64 is announced instead; that way
        // the client is still left waiting for bytes that never come.
        const size_t declared = data->empty() ? 64 : data->size();
        const size_t sent = data->size() / 2;
        res.set_header("Connection", "close");
        res.set_content_provider(declared, reply.contentType.c_str(),
                                 [data, sent](size_t offset, size_t, httplib::DataSink &sink) {
                                     // The first call has offset 0 and writes the first half. The
                                     // next call has offset equal to sent and returns false, which
                                     // makes httplib abandon the response short of the declared
                                     // length.
                                     if (offset < sent) {
                                         sink.write(data->data() + offset, sent - offset);
                                         return true;
                                     }
                                     return false;
                                 });
        break;
    }
    }
}

// An empty string fails the conversion too, so a missing parameter and an unreadable one both come
// out as nullopt.
std::optional<double> Number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The order of the tests sets the precedence: coordinates beat d, d beats fcsttype, and hourly is
// what remains. An empty d= counts as no d at all.
Reply Forecast(const Request &r)
{
    // One coordinate is enough to choose the point reply, so lat without long is answered with 400
    // rather than falling through to the zip replies.
    if (r.has("lat") || r.has("long")) {
        const auto lat = Number(r.param("lat"));
        const auto lon = Number(r.param("long"));
        if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180)
            return Text(400, QStringLiteral("lat and long must be degrees\n"));
        const auto hour = r.has("st") ? ParseWireDate(r.param("st")) : std::nullopt;
        return Xml(PointReply(*lat, *lon, hour, r.now()));
    }
    const QStringList zips = r.values("pc");
    const QString d = r.param("d");
    if (d == QLatin1String("meta"))
        return Xml(MetaReply(zips, r.now()));
    if (d == QLatin1String("current"))
        return Xml(CurrentReply(zips, r.now()));
    if (d == QLatin1String("currenthistorical"))
        return Xml(HistoricalReply(zips, r.now()));
    if (!d.isEmpty())
        return Text(400, QStringLiteral("unknown d=%1\n").arg(d));
    if (r.param("fcsttype") == QLatin1String("extended"))
        return Xml(ExtendedReply(zips, r.now()));
    // Each bound is optional by itself; one that is not given reaches HourlyReply as nullopt.
    const auto start = r.has("st") ? ParseWireDate(r.param("st")) : std::nullopt;
    const auto end = r.has("et") ? ParseWireDate(r.param("et")) : std::nullopt;
    return Xml(HourlyReply(zips, r.now(), start, end));
}

// When pc is present it decides alone, even if its zip is unknown; city and state are then
// ignored. A place that is not found is still a 200 reply, since LookupReply turns the null
// pointer into a "not found" status element.
Reply Lookup(const Request &r)
{
    const Place *place = r.has("pc") ? PlaceByZip(r.param("pc").trimmed())
                                     : PlaceByCityState(r.param("city"), r.param("state"));
    return Xml(LookupReply(place, r.baseUrl()));
}

// The pattern is a regular expression that httplib matches against the whole path, without the
// query, so it needs no anchors, but literal dots must be escaped.
struct Route
{
    const char *pattern;
    std::function<Reply(const Request &, ServerState &)> handler;
};

} // namespace

StandInServer::StandInServer(const Options &options)
    : m_options(options), m_port(options.port), m_state(options.clock), m_http(std::make_unique<httplib::Server>())
{
    // Enough workers for the program's parallel clients plus delayed replies.
    m_http->new_task_queue = [] { return new httplib::ThreadPool(32); };
    // SO_REUSEADDR only: a second server must not share the port (no SO_REUSEPORT).
    m_http->set_socket_options([](socket_t sock) {
        int yes = 1;
        // Lets a restarted server bind its port again while connections of the previous run are
        // still in TIME_WAIT.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Runs before routing, so requests that match no route are logged too, and the logged moment
    // comes before any fault delay. The target is logged as sent, with its query still encoded.
    // Returning Unhandled lets the normal routing go on.
    m_http->set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &) {
        if (req.path.rfind("/_control/", 0) != 0)
            m_state.logRequest(QString::fromStdString(req.target));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    addRoutes();
    addControlRoutes();
}

// Destroying a std::thread that is still joinable ends the process, so the thread must be joined
// before the members go.
StandInServer::~StandInServer() { stop(); }

// Port 0 asks the system for a free port, and m_port takes the one it gave; a failure there yields
// a value that is not positive.
bool StandInServer::bind()
{
    if (m_options.port == 0) {
        m_port = m_http->bind_to_any_port(m_options.bind);
        return m_port > 0;
    }
    m_port = m_options.port;
    return m_http->bind_to_port(m_options.bind, m_options.port);
}

void StandInServer::serve() { m_http->listen_after_bind(); }

// Binding happens on the caller's thread, so a failure comes back as false and port() is already
// right when this returns. Only the blocking serve() moves to the new thread.
bool StandInServer::start()
{
    if (!bind())
        return false;
    m_thread = std::thread([this] { serve(); });
    return true;
}

// Sleepers are woken first: the server waits for its workers when it shuts down, so a long delay
// fault would otherwise hold up the join. The joinable test covers a second call, such as the
// destructor's, and a server run through serve() without a thread.
void StandInServer::stop()
{
    m_state.wakeSleepers();
    m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
}

// Patterns and handlers are listed in a table, and the loop below wraps each one in the same fault
// handling. A new address only needs a table entry, plus a matching path wherever HostsReply or
// another reply hands it out.
void StandInServer::addRoutes()
{
    const std::vector<Route> routes = {
        {R"(/skyvane/config/hosts\.xml)",
         [](const Request &r, ServerState &s) { return Xml(HostsReply(r.baseUrl(), s.version(), UpdateSignature())); }},
        {R"(/skyvane/user/profile\.asp)", [](const Request &, ServerState &) { return Xml(UserProfileReply()); }},
        {R"(/skyvane/data/forecast\.asp)", [](const Request &r, ServerState &) { return Forecast(r); }},
        {R"(/skyvane/data/location_setup\.asp)", [](const Request &r, ServerState &) { return Lookup(r); }},
        {R"(/skyvane/data/bulletins\.asp)",
         [](const Request &r, ServerState &s) { return Xml(BulletinsReply(s.bulletins(r.values("pc"), r.now()))); }},
        {R"(/skyvane/messages/messages\.4)",
         [](const Request &r, ServerState &) { return Xml(MessagesReply(r.now(), r.baseUrl())); }},
        {R"(/skyvane/messages/banners/([a-z0-9]+)\.gif)",
         [this](const Request &r, ServerState &) {
             const QString name = r.match(1);
             // Must come before the cache call, whose lambda dereferences BannerPicture's result
             // unchecked. The "banner " in the key keeps these entries apart from the map, legend
             // and radar pictures in the same cache.
             if (!IsBannerPictureName(name))
                 return NotFound();
             return Gif(m_images.get(QStringLiteral("banner ") + name, [&] { return *BannerPicture(name); }));
         }},
        {R"(/skyvane/products/products\.(00|06|12|18)z\.sys\.4)",
         [](const Request &r, ServerState &) {
             // The dereference relies on the pattern, which lets through only 00, 06, 12 and 18;
             // widening the pattern would need a check here.
             return Xml(ProductsFile(*RunByName(r.match(1) + QLatin1Char('z'), r.now()), r.baseUrl()));
         }},
        {R"(/skyvane/products/sectors\.(00|06|12|18)z\.sys)", [](const Request &, ServerState &) { return Xml(SectorsFile()); }},
        {R"(/skyvane/update/skyvupdate\.exe)",
         [](const Request &, ServerState &) { return Reply{200, UpdateFile(), "application/octet-stream"}; }},
        {R"(/skyvane/images/([^/]+))",
         [this](const Request &r, ServerState &) {
             const auto frame = ParseFrameName(r.match(1), r.now());
             if (!frame)
                 return NotFound();
             // The name is resolved against the server's clock, so the key also carries the
             // resolved valid time. If the clock is moved and the same name comes to mean another
             // time, the earlier picture is not reused.
             const QString key = QStringLiteral("map %1 %2").arg(r.match(1)).arg(frame->valid);
             const QByteArray bytes = m_images.get(key, [&] { return MapFrame(*frame); });
             return Reply{200, bytes, frame->product->type == QLatin1String("png") ? "image/png" : "image/gif"};
         }},
        // The program turns the backslash of "legends\" into "/"; either is accepted.
        {R"(/skyvane/files/legends[/\\]([A-Za-z0-9]+)_legend\.gif)",
         [this](const Request &r, ServerState &) {
             const CatalogueProduct *product = MapProductByFile(r.match(1));
             if (!product)
                 return NotFound();
             // The key uses the file name of the product found, not the text of the request.
             return Gif(m_images.get(QStringLiteral("legend ") + product->file, [&] { return LegendImage(*product); }));
         }},
        {R"(/nexrad/radar/images/(DS\.p19r0|DS\.78ohp|DS\.80stp)/SI\.([A-Za-z0-9]{4})/latest\.gif)",
         [this](const Request &r, ServerState &) {
             const Place *site = PlaceByRadarSite(r.match(2));
             if (!site)
                 return NotFound();
             // Only the three directories in the pattern can arrive here, and the unchecked
             // dereference depends on that; the site code is open text and is therefore checked
             // above.
             const RadarProduct product = *RadarProductByDirectory(r.match(1));
             const Seconds scan = LatestScan(r.now());
             // With the scan time in the key, requests within one scan share a picture and a new
             // scan gets a new one.
             const QString key = QStringLiteral("radar %1 %2 %3").arg(r.match(1), site->radarSite).arg(scan);
             return Gif(m_images.get(key, [&] { return RadarImage(*site, product, scan); }));
         }},
        {R"(/skyvane/(help|support|share|news)/index\.htm)",
         [](const Request &r, ServerState &) { return Reply{200, InfoPage(r.match(1)), "text/html; charset=utf-8"}; }},
    };
    for (const Route &route : routes) {
        // The table is local to this function, so each callback keeps its own copy of the handler.
        auto handler = route.handler;
        m_http->Get(route.pattern, [this, handler](const httplib::Request &req, httplib::Response &res) {
            // The query is cut from the raw target because faults are matched against it as sent;
            // httplib's parsed parameters are already decoded.
            const std::string &target = req.target;
            const size_t mark = target.find('?');
            const QString query = mark == std::string::npos ? QString() : QString::fromStdString(target.substr(mark + 1));
            // Taking the fault counts it as used, even if the handler then answers 404 or the wait
            // is cut short.
            const std::optional<Fault> fault = m_state.takeFault(QString::fromStdString(req.path), query);
            // The wait blocks this worker, one of the 32 in the pool.
            if (fault && fault->delayMs > 0 && !m_state.sleepFor(fault->delayMs)) {
                res.status = 503; // stopping
                return;
            }
            // Built after the wait, so a delayed reply carries the clock as it stands when the
            // delay ends.
            const Request request(req, BaseUrl(req, m_options.bind, m_port), m_state.now());
            Send(res, handler(request, m_state), fault);
        });
    }
}

void StandInServer::addControlRoutes()
{
    auto control = [this](const char *pattern, std::function<Reply(const Request &)> handler) {
        m_http->Get(pattern, [this, handler](const httplib::Request &req, httplib::Response &res) {
            const Request request(req, BaseUrl(req, m_options.bind, m_port), m_state.now());
            Send(res, handler(request), std::nullopt);
        });
    };

    control("/_control/clock", [this](const Request &r) {
        // set is handled before advance, so set=2025-01-15T12:00:00Z&advance=3600 leaves the clock
        // at 13:00:00.
        if (r.has("set")) {
            const QString set = r.param("set");
            if (set == QLatin1String("system")) {
                m_state.useSystemClock();
            } else if (const auto at = ParseIsoUtc(set)) {
                m_state.freezeClock(*at);
            } else {
                return Text(400, QStringLiteral("set= needs an ISO time such as 2025-01-15T12:00:00Z, or system\n"));
            }
        }
        if (r.has("advance")) {
            bool ok = false;
            const qlonglong by = r.param("advance").toLongLong(&ok);
            if (!ok)
                return Text(400, QStringLiteral("advance= needs whole seconds\n"));
            m_state.advanceClock(by);
        }
        const Seconds now = m_state.now();
        return Text(200, QStringLiteral("%1\n%2\n").arg(IsoUtc(now), WireDate(now)));
    });

    control("/_control/version", [this](const Request &r) {
        // reset wins over set. An empty set= is stored as it is, and HostsReply then leaves the
        // version element out.
        if (r.has("reset"))
            m_state.setVersion(QString::fromLatin1(DefaultVersion));
        else if (r.has("set"))
            m_state.setVersion(r.param("set"));
        return Text(200, m_state.version().value_or(QString()) + QLatin1Char('\n'));
    });

    control("/_control/bulletin", [this](const Request &r) {
        if (r.has("clear")) {
            // Without pc= the zip is empty, which clears the bulletins of every zip.
            m_state.clearBulletins(r.param("pc"));
            return Text(200, QStringLiteral("ok\n"));
        }
        const QString zip = r.param("pc");
        const QString type = r.param("type");
        if (zip.isEmpty() || !IsBulletinType(type))
            return Text(400, QStringLiteral("needs pc= and type= one of TOR SVR FFW WTO WSV FFA\n"));
        int minutes = 60;
        if (r.has("minutes")) {
            bool ok = false;
            minutes = r.param("minutes").toInt(&ok);
            // Zero is refused as well, since such a bulletin would expire at the moment it was
            // issued.
            if (!ok || minutes <= 0)
                return Text(400, QStringLiteral("minutes= must be a positive whole number\n"));
        }
        const Seconds now = m_state.now();
        // Issue and expiry come from one reading of the server's clock, so a test can end a
        // bulletin by advancing that clock.
        const Seconds expires = now + minutes * Minute;
        const QString text = r.has("text") ? r.param("text") : BulletinText(zip, type, expires);
        m_state.raiseBulletin({zip, type, text, now, expires});
        return Text(200, QStringLiteral("ok\n"));
    });

    control("/_control/fault", [this](const Request &r) {
        const QString path = r.param("path");
        // Handled before the check of the path, because clear without a path is allowed and means
        // all faults.
        if (r.has("clear")) {
            if (path.isEmpty())
                m_state.clearFaults();
            else
                m_state.clearFault(path);
            return Text(200, QStringLiteral("ok\n"));
        }
        if (!path.startsWith(QLatin1Char('/')))
            return Text(400, QStringLiteral("path= must start with /\n"));
        Fault fault;
        // toInt overwrites ok, so each later step runs only while ok still holds. Otherwise, in
        // delay=abc&status=503, the good status would hide the bad delay.
        bool ok = true;
        if (r.has("delay"))
            fault.delayMs = r.param("delay").toInt(&ok);
        if (ok && r.has("status")) {
            fault.status = r.param("status").toInt(&ok);
            ok = ok && fault.status >= 100 && fault.status <= 599;
        }
        if (ok && r.has("times")) {
            fault.times = r.param("times").toInt(&ok);
            // "Every request" cannot be asked for by number; leaving times out keeps the default
            // of -1.
            ok = ok && fault.times > 0;
        }
        if (ok && r.has("body")) {
            const QString body = r.param("body");
            if (body == QLatin1String("empty"))
                fault.body = Fault::Body::Empty;
            else if (body == QLatin1String("truncated"))
                fault.body = Fault::Body::Truncated;
            else if (body == QLatin1String("garbled"))
                fault.body = Fault::Body::Garbled;
            else
                ok = false;
        }
        // This parameter arrives decoded while the request's query is compared as sent:
        // query=d%3Dcurrent becomes "d=current", which is found in "pc=10001&d=current".
        fault.query = r.param("query");
        if (!ok || fault.delayMs < 0)
            return Text(400, QStringLiteral("delay=ms status=100..599 body=empty|truncated|garbled times=n query=text\n"));
        // Reached only when every value has passed, so a rejected request leaves the existing
        // faults as they were.
        m_state.setFault(path, fault);
        return Text(200, QStringLiteral("ok\n"));
    });

    control("/_control/log", [this](const Request &r) {
        if (r.has("clear")) {
            m_state.clearLog();
            return Text(200, QString());
        }
        const QStringList log = m_state.requestLog();
        // Log and times are fetched by two separate calls, and other workers may log or clear in
        // between, so their lengths can differ; the loop prints 0 for a line without a time.
        const std::vector<qint64> times = m_state.requestTimes();
        const bool timed = r.has("times");
        QString out;
        for (qsizetype i = 0; i < log.size(); ++i) {
            if (timed)
                out += QString::number(i < qsizetype(times.size()) ? times[size_t(i)] : 0) + QLatin1Char(' ');
            out += log[i] + QLatin1Char('\n');
        }
        return Text(200, out);
    });

    control("/_control/reset", [this](const Request &) {
        // The cached pictures are kept: the keys of maps and radar images hold the time they were
        // drawn for, so they stay right after the clock changes.
        m_state.reset();
        return Text(200, QStringLiteral("ok\n"));
    });
}

} // namespace standin
