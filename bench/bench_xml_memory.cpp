// Reading any reply the HTTP client lets through (16 MiB) must keep the process's peak memory
// under 200 MB and end in a few seconds: the real replies' shapes grown to the cap and the
// hostile ones (deep nesting open or closed, millions of empty elements, attributes, long
// names). Each reply is read in a child process of its own, which reports its peak resident
// memory (VmHWM, the reply's own bytes and text included) and the time the read took.
//
// Measure in a build without sanitizers: AddressSanitizer's shadow and quarantine would be
// counted as the reader's.

#include "bench/ResidentMemory.h"
#include "platform/XmlDocument.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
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
        {"long text", [] { return Grown("<r>", "x", "</r>"); }},
        {"character references", [] { return Grown("<r>", "&#65;", "</r>"); }},
        {"comments", [] { return Grown("<r>", "<!---->", "</r>"); }},
    };
    return replies;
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
    if (::write(fd, result, sizeof result) != sizeof result)
        _exit(2);
    _exit(0);
}

} // namespace

int main()
{
    bool met = true;
    for (const Reply &reply : Replies()) {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return 2;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            ReadInChild(reply, pipe[1]);
        }
        ::close(pipe[1]);
        double result[3] = {-1, -1, 0};
        const bool got = ::read(pipe[0], result, sizeof result) == sizeof result;
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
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
    return met ? 0 : 1;
}
