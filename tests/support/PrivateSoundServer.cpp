/*
 * Starts a PulseAudio daemon in a temporary folder, records its null sink with parecord and
 * measures with sox how long sound was heard. The daemon and the recorder get environment(), whose
 * folder and socket path lead them to this server and not to the user's. The order is start(),
 * startRecording(), the program to be heard, then stopRecording(), which ends the recorder before
 * it reads the file.
 */
#include "tests/support/PrivateSoundServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cstdlib>

namespace {

constexpr int RecordRate = 8000;

bool Run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // A program that cannot be started, crashes, returns nonzero or takes over 30 s counts as
    // failed.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

PrivateSoundServer::~PrivateSoundServer() { stop(); }

QProcessEnvironment PrivateSoundServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    // PulseAudio also keeps files under HOME, so the user's own are left alone.
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("PULSE_SERVER"), server());
    return env;
}

QString PrivateSoundServer::server() const
{
    return QStringLiteral("unix:") + m_dir.path() + QStringLiteral("/pulse/native");
}

bool PrivateSoundServer::start()
{
    if (!m_dir.isValid())
        return false;
    // A runtime folder has to belong to its owner alone, mode 0700.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = environment();
    // PULSE_SERVER tells clients where to connect; the daemon itself creates that socket.
    env.remove(QStringLiteral("PULSE_SERVER"));
    // -n skips the default startup script, so only the modules named here are loaded. The idle
    // time of -1 keeps the daemon up while no client is connected, and the pid file is what --kill
    // in stop() goes by.
    m_running = Run(QStringLiteral("pulseaudio"),
                    {QStringLiteral("-n"), QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
                     QStringLiteral("--use-pid-file=yes"), QStringLiteral("-L"),
                     QStringLiteral("module-native-protocol-unix auth-anonymous=1"), QStringLiteral("-L"),
                     QStringLiteral("module-null-sink sink_name=null"), QStringLiteral("-L"),
                     QStringLiteral("module-always-sink")},
                    env);
    if (!m_running)
        return false;
    QDeadlineTimer deadline(10000);
    // The socket is what clients need, so its file is waited for. If it does not appear, m_running
    // stays true and stop() still ends the daemon.
    while (!deadline.hasExpired() && !QFile::exists(m_dir.path() + QStringLiteral("/pulse/native")))
        QThread::msleep(100);
    return QFile::exists(m_dir.path() + QStringLiteral("/pulse/native"));
}

void PrivateSoundServer::stop()
{
    // The recorder is a client of the daemon, so it goes first.
    if (m_recorder.state() != QProcess::NotRunning) {
        m_recorder.terminate();
        m_recorder.waitForFinished(5000);
    }
    if (m_running) {
        // The server this object started, found by the pid file in its own runtime folder.
        Run(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")}, environment());
        m_running = false;
    }
}

bool PrivateSoundServer::startRecording()
{
    m_recorder.setProcessEnvironment(environment());
    // "null.monitor" is the monitor source of the sink that start() names "null".
    m_recorder.start(QStringLiteral("parecord"), {QStringLiteral("-d"), QStringLiteral("null.monitor"),
                                                  QStringLiteral("--file-format=wav"),
                                                  m_dir.filePath(QStringLiteral("heard.wav"))});
    return m_recorder.waitForStarted(5000);
}

double PrivateSoundServer::stopRecording()
{
    m_recorder.terminate();
    m_recorder.waitForFinished(5000);
    const QString raw = m_dir.filePath(QStringLiteral("heard.raw"));
    // Headerless mono 16-bit samples at RecordRate: two bytes are one sample, and an index divided
    // by the rate is a time in seconds.
    if (!Run(QStringLiteral("sox"),
             {m_dir.filePath(QStringLiteral("heard.wav")), QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
              QString::number(RecordRate), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"),
              QStringLiteral("16"), QStringLiteral("-e"), QStringLiteral("signed-integer"), raw},
             QProcessEnvironment::systemEnvironment()))
        return -2;
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return -2;
    const QByteArray bytes = file.readAll();
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < count; ++i) {
        // 300 of 32767 is about 1 % of full scale.
        if (std::abs(samples[i]) > 300) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Loud samples from 4000 to 20000 give 16000 / 8000 = 2 s, silent gaps between them included.
    // A single loud sample gives 0, which differs from the -1 for none.
    return first < 0 ? -1 : double(last - first) / RecordRate;
}
