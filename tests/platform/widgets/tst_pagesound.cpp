// A page's background sound plays once, and only from the sound folder. The test runs its own
// PulseAudio with a null sink and records what reaches it.

#include "platform/widgets/HtmlView.h"
#include "platform/widgets/PageSound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

namespace {

// Copied twice in initTestCase, into the sound folder and beside it, so that a refusal there can
// only come from where the file lies, not from what it holds.
const QString Warning = QStringLiteral(SKYVANE_FIXTURES "/../../data/wav/warning.wav");
constexpr int RecordRate = 8000;

QString SoundPage(const QString &file)
{
    return QStringLiteral("<html><head><bgsound src=\"%1\"></head><body></body></html>")
        .arg(QUrl::fromLocalFile(file).toString());
}

// Seconds from the first to the last sample louder than a whisper, -1 when none is.
double LoudSpan(const QString &wav)
{
    // The samples go to a file next to the recording, without a header and at RecordRate in one
    // channel, so that an index divided by the rate is a time in seconds.
    const QString raw = wav + QStringLiteral(".raw");
    QProcess sox;
    sox.start(QStringLiteral("sox"), {wav, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                                      QString::number(RecordRate), QStringLiteral("-c"), QStringLiteral("1"),
                                      QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"),
                                      QStringLiteral("signed-integer"), raw});
    // -2 keeps a failed conversion apart from the -1 of silence: otherwise the silent test would
    // pass when sox is missing or the recording cannot be read.
    if (!sox.waitForFinished(20000) || sox.exitCode() != 0)
        return -2;
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return -2;
    const QByteArray bytes = file.readAll();
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < count; ++i) {
        // 300 is about one percent of the 16-bit range. The sample is widened to int first, so
        // even -32768 has an absolute value.
        if (std::abs(samples[i]) > 300) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Quiet stretches between two loud samples count as well: with the first at 4000 and the last
    // at 12800 the span is 8800 / 8000 = 1.1 s. A second play therefore lengthens the span.
    return first < 0 ? -1 : double(last - first) / RecordRate;
}

// Records what the null sink is given, from construction until stop(). Start it before the page is
// set, or the beginning of the sound is lost.
class Recording
{
public:
    explicit Recording(const QString &file) : m_file(file)
    {
        m_process.start(QStringLiteral("parecord"), {QStringLiteral("-d"), QStringLiteral("null.monitor"),
                                                     QStringLiteral("--file-format=wav"), file});
    }
    bool started() { return m_process.waitForStarted(5000); }
    double stop()
    {
        m_process.terminate();
        // parecord has to be done with the file before LoudSpan has sox read it.
        m_process.waitForFinished(5000);
        return LoudSpan(m_file);
    }

private:
    QString m_file;
    QProcess m_process;
};

} // namespace

class TestPageSound : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_wavFolder;

private slots:
    void initTestCase()
    {
        m_wavFolder = m_dir.filePath(QStringLiteral("wav"));
        QVERIFY(QDir().mkpath(m_wavFolder));
        QVERIFY(QFile::copy(Warning, m_wavFolder + QStringLiteral("/warning.wav")));
        QVERIFY(QFile::copy(Warning, m_dir.filePath(QStringLiteral("elsewhere.wav"))));
        // The folder is set through a static call and stays in force for the tests that follow.
        PageSound::SetSoundFolder(m_wavFolder);
    }

    void onlyFilesOfTheSoundFolderMayPlay()
    {
        QVERIFY(PageSound::MayPlay(m_wavFolder + QStringLiteral("/warning.wav")));
        QVERIFY(!PageSound::MayPlay(m_dir.filePath(QStringLiteral("elsewhere.wav"))));
        // This path begins with the sound folder yet leads to a file outside it that exists, so
        // comparing the beginnings of the paths as text would let it through.
        QVERIFY(!PageSound::MayPlay(m_wavFolder + QStringLiteral("/../elsewhere.wav")));
        QVERIFY(!PageSound::MayPlay(m_wavFolder)); // a folder is not a sound
        QVERIFY(!PageSound::MayPlay(m_wavFolder + QStringLiteral("/missing.wav")));
        QVERIFY(!PageSound::MayPlay(QStringLiteral("/dev/zero")));
    }

    void soundPlaysOnce()
    {
        HtmlView view;
        Recording recording(m_dir.filePath(QStringLiteral("once.wav")));
        QVERIFY(recording.started());
        // started() tells only that the process runs; the pause gives parecord time to connect
        // before there is something to hear.
        QTest::qWait(500);
        view.SetText(SoundPage(m_wavFolder + QStringLiteral("/warning.wav")));
        QTest::qWait(3500); // long enough for a second play, were there one
        // Two plays would span at least 2.2 s, above the upper bound, while silence (-1) and a
        // failed conversion (-2) fall below the lower one.
        const double span = recording.stop();
        // warning.wav lasts 1.1 s: heard, and only once.
        QVERIFY2(span > 0.7 && span < 1.6, qPrintable(QStringLiteral("loud for %1 s").arg(span)));
    }

    void soundOutsideTheFolderStaysSilent()
    {
        HtmlView view;
        Recording recording(m_dir.filePath(QStringLiteral("silent.wav")));
        QVERIFY(recording.started());
        QTest::qWait(500);
        view.SetText(SoundPage(m_dir.filePath(QStringLiteral("elsewhere.wav"))));
        QTest::qWait(2000);
        QCOMPARE(recording.stop(), -1.0);
    }
};

// The sound server runs for this process alone, in its own runtime folder.
int main(int argc, char *argv[])
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Set before the server starts, since the server, parecord and the view's player all take
    // their environment from this process.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("HOME", runtime.path().toLocal8Bit());
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + runtime.path() + QStringLiteral("/pulse/native")).toLocal8Bit());
    // -n skips the default start script, so only the modules named here are loaded, and the idle
    // time of -1 keeps the server up between the recordings.
    const int started = std::system("pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes "
                                    "-L module-native-protocol-unix -L 'module-null-sink sink_name=null' "
                                    "-L module-always-sink >/dev/null 2>&1");
    if (started != 0) {
        std::fprintf(stderr, "pulseaudio did not start\n");
        return 1;
    }
    QTest::qSleep(500);
    int result = 0;
    {
        // The inner block destroys the application and the test while the server still runs; the
        // server is stopped after that, and its runtime folder is removed last, when main returns.
        QApplication app(argc, argv);
        TestPageSound test;
        result = QTest::qExec(&test, argc, argv);
    }
    std::system("pulseaudio --kill >/dev/null 2>&1"); // the server started above, by its pid file
    return result;
}

#include "tst_pagesound.moc"
