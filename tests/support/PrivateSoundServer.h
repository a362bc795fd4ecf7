#pragma once
// A PulseAudio server of a test's own, with a null sink whose monitor a recording listens to,
// so a test can hear what a program it starts plays. The server runs in a runtime folder of
// its own and takes clients without a cookie; a program reaches it through PULSE_SERVER
// (server()). Stopped, with its recording, when the object goes out of scope.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateSoundServer
{
public:
    PrivateSoundServer() = default;
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer &) = delete;
    PrivateSoundServer &operator=(const PrivateSoundServer &) = delete;

    bool start();
    void stop();

    // The value of PULSE_SERVER for a client: "unix:/…/pulse/native".
    QString server() const;

    // Records what reaches the null sink until stopRecording().
    bool startRecording();
    // Seconds from the first to the last sample louder than a whisper; -1 when none was, -2
    // when the recording could not be read.
    double stopRecording();

private:
    QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    QProcess m_recorder;
    bool m_running = false;
};
