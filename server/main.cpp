// skyvane-server: the local stand-in for the weather servers Skyvane talks to. Serves the
// server table, forecasts, bulletins, location lookups, catalogues, maps, radar pictures,
// messages and the update file from generated data, on 127.0.0.1 by default. Not part of the
// program; tests and scripts/run start it.

#include "server/StandInServer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

int main(int argc, char *argv[])
{
    // The server draws pictures but never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // SIGINT and SIGTERM end the server through one waiting thread, never inside a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("skyvane-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the Skyvane weather servers."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one (default 8990)."),
                                        QStringLiteral("port"), QStringLiteral("8990"));
    const QCommandLineOption bindOption(QStringLiteral("bind"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption clockOption(QStringLiteral("clock"),
                                         QStringLiteral("Freeze the server's clock at this UTC time, e.g. 2025-01-15T12:00:00Z."),
                                         QStringLiteral("time"));
    parser.addOption(portOption);
    parser.addOption(bindOption);
    parser.addOption(clockOption);
    parser.process(app);

    standin::StandInServer::Options options;
    bool ok = false;
    options.port = parser.value(portOption).toInt(&ok);
    if (!ok || options.port < 0 || options.port > 65535) {
        std::fprintf(stderr, "skyvane-server: --port needs a number from 0 to 65535\n");
        return 2;
    }
    options.bind = parser.value(bindOption).toStdString();
    if (parser.isSet(clockOption)) {
        options.clock = standin::ParseIsoUtc(parser.value(clockOption));
        if (!options.clock) {
            std::fprintf(stderr, "skyvane-server: --clock needs a time such as 2025-01-15T12:00:00Z\n");
            return 2;
        }
    }

    standin::StandInServer server(options);
    if (!server.bind()) {
        std::fprintf(stderr, "skyvane-server: cannot listen on %s port %d\n", options.bind.c_str(), options.port);
        return 1;
    }
    // Tests read this line to learn the port.
    std::printf("skyvane-server listening on http://%s:%d\n", options.bind.c_str(), server.port());
    std::fflush(stdout);

    std::thread([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    }).detach();

    server.serve();
    return 0;
}
