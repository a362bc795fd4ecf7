#pragma once
// skyvane-server's HTTP side: routes every address the program asks for to the reply
// generators, applies the test switches (faults per path) and keeps the request log. The
// switches and the log live under /_control/, a path the program never uses:
//
//   /_control/clock?set=2025-01-15T12:00:00Z   freeze the clock (UTC); set=system: run again
//   /_control/clock?advance=3600               move the clock by seconds (may be negative)
//   /_control/version?set=1.10.00              version in hosts.xml; set= (empty) leaves the
//                                              element out; reset=1 gives "1.20.00" again
//   /_control/bulletin?pc=10001&type=TOR       raise a bulletin (TOR SVR FFW WTO WSV FFA);
//                      [&minutes=60][&text=…]  how long it runs, and its text
//   /_control/bulletin?clear=1[&pc=10001]      clear all bulletins, or those of one zip
//   /_control/fault?path=/skyvane/data/forecast.asp
//                      &delay=ms &status=503 &body=empty|truncated|garbled [&times=n]
//                      [&query=text]           a path ending in "*" matches by prefix; a fault
//                                              holds for n requests, or until cleared; with
//                                              query= only requests whose query (as sent,
//                                              encoded) holds the text, e.g. query=d%3Dcurrent
//   /_control/fault?path=…&clear=1             clear one fault; clear=1 alone clears all
//   /_control/log                              the request log, one "path?query" per line
//   /_control/log?times=1                      the same, each line led by the moment the
//                                              request arrived: microseconds of the machine's
//                                              monotonic clock and a blank
//   /_control/log?clear=1                      empty the log
//   /_control/reset                            clock, version, bulletins, faults and log back
//                                              to their start
//
// Requests under /_control/ are not logged.

#include "server/ImageCache.h"
#include "server/ServerState.h"

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace standin {

class StandInServer
{
public:
    struct Options
    {
        std::string bind = "127.0.0.1";
        int port = 8990;                 // 0: any free port
        std::optional<Seconds> clock;    // frozen start time; the system clock when empty
    };

    explicit StandInServer(const Options &options);
    ~StandInServer();
    StandInServer(const StandInServer &) = delete;
    StandInServer &operator=(const StandInServer &) = delete;

    // Binds the address and port; false when that fails. port() then holds the real port.
    bool bind();
    // Serves until stop(); blocks. Call after bind().
    void serve();
    // bind() and serve() on a thread of its own.
    bool start();
    void stop();

    int port() const { return m_port; }
    const std::string &host() const { return m_options.bind; }
    ServerState &state() { return m_state; }

private:
    void addRoutes();
    void addControlRoutes();

    Options m_options;
    int m_port = 0;
    ServerState m_state;
    ImageCache m_images;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
};

} // namespace standin
