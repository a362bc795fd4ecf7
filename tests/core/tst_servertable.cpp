/*
 * Runs CheckServer against a local HTTP server and looks at what it leaves behind: message boxes,
 * window hooks, files, the progress window and the server's request log. init() rebuilds the
 * shared state for each test, pointing the hosts address at the local server and replacing the
 * program hooks with ones that record their calls. The EndProgram hook throws, and
 * checkServerEnds() turns that into a yes or no. Tests then set a version or a fault through the
 * server's control paths before they start the check. Mode 0 stands for program start and mode 1
 * for a new model run.
 */
#include "core/HttpClients.h"
#include "core/ProgramHooks.h"
#include "core/ProgressWindowState.h"
#include "core/ServerTable.h"
#include "core/WeatherState.h"
#include "tests/support/LocalServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Appended to the server's base address this is the expected UpdateServer; the bare path also
// selects the fault rule and is looked for in the request log.
const QString UpdatePath = QStringLiteral("/skyvane/update/skyvupdate.exe");

// Thrown by the test's program-end hook, so the code under test stops where the program would.
struct ProgramEnded
{
};

// Keeps one call of the message box hook, so that text, buttons and icon can be compared after the
// check has returned.
struct ShownBox
{
    QString prompt;
    MsgBoxButtons buttons;
    MsgBoxIcon icon;
};

// An address on which nothing listens.
QString DeadHostsUrl()
{
    // Listening on port 0 makes the system choose a free port. Once the probe is closed a
    // connection there is normally refused, so the fetch fails quickly instead of waiting for a
    // time limit.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/skyvane/config/hosts.xml").arg(port);
}

// Sends this process's standard output to a file while it lives, so the output of a process
// started meanwhile (which inherits it) can be read.
class CapturedStdout
{
public:
    explicit CapturedStdout(const QString &path) : m_path(path)
    {
        // Text still in the stdio buffer belongs to the real output; without the flush it would
        // end up in the file.
        fflush(stdout);
        // The duplicate keeps the original output open while descriptor 1 points elsewhere, so the
        // destructor can put it back.
        m_saved = dup(STDOUT_FILENO);
        const int fd = open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        // Descriptor 1 now refers to the file by itself, so this second descriptor is no longer
        // needed.
        close(fd);
    }
    ~CapturedStdout()
    {
        // Whatever was printed during the capture has to reach the file before descriptor 1 is
        // switched back.
        fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    CapturedStdout(const CapturedStdout &) = delete;
    CapturedStdout &operator=(const CapturedStdout &) = delete;

private:
    QString m_path;
    int m_saved = -1;
};

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestServerTable : public QObject
{
    Q_OBJECT

    LocalServer m_server;
    // Replaced in init(); destroying the previous object removes its folder with the cache file,
    // the configuration and any captured output.
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<ShownBox> m_boxes;
    // Replies for the message box hook, used up from the front. Once none is left the hook answers
    // OK.
    QList<MsgBoxResult> m_answers;
    // Counts calls of the HideMainWindows hook, as m_restored does for RestoreMainWindows, so a
    // test can tell one call from several.
    int m_hidden = 0;
    int m_restored = 0;
    bool m_ended = false;

    QString cacheFile() const { return State().AppPath + "/skyv.dat"; }

    // Runs CheckServer and tells whether the program ended.
    bool checkServerEnds(int mode)
    {
        try {
            CheckServer(mode);
        } catch (const ProgramEnded &) {
            // Just ProgramEnded is caught, so a different exception from CheckServer still fails
            // the test instead of passing for a program end.
            return true;
        }
        return false;
    }

private slots:
    // One server serves the whole class. If it does not start, Qt Test runs none of the test
    // functions.
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        // The server outlives the single test, so a version or fault set by an earlier one has to
        // go first.
        QVERIFY(m_server.control("/_control/reset"));
        m_dir = std::make_unique<QTemporaryDir>();
        // Moves the XDG configuration folder into the temporary one, keeping the settings of
        // whoever runs the tests out of play.
        qputenv("XDG_CONFIG_HOME", m_dir->filePath("config").toUtf8());
        // The reset has to precede the assignments below, which the check relies on.
        State().reset();
        State().AppPath = m_dir->path();
        State().AutoConnect = "1";
        QVERIFY(QDir(m_dir->path()).mkpath("temp"));
        // This file acts as a marker: the tests look whether it is still there to tell if the
        // check removed it.
        QFile cache(cacheFile());
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write("cached weather\r\n");
        cache.close();
        InitializingForm().reset();
        HostsAddress() = m_server.hostsUrl();
        m_boxes.clear();
        m_answers.clear();
        m_hidden = 0;
        m_restored = 0;
        Hooks().MsgBox = [this](const QString &prompt, MsgBoxButtons buttons, MsgBoxIcon icon) {
            m_boxes << ShownBox{prompt, buttons, icon};
            return m_answers.isEmpty() ? MsgBoxResult::OK : m_answers.takeFirst();
        };
        Hooks().HideMainWindows = [this] { ++m_hidden; };
        Hooks().RestoreMainWindows = [this] { ++m_restored; };
        Hooks().EndProgram = [] { throw ProgramEnded{}; };
    }

    // The hooks capture this object, so they are emptied before anything could call them after it
    // is gone.
    void cleanup() { Hooks() = {}; }

    void currentVersionGoesOn()
    {
        // No version is set on the server here, so the table names the current one and the check
        // passes without a prompt.
        QVERIFY(!checkServerEnds(0));
        QVERIFY(m_boxes.isEmpty());
        const HostsTable &hosts = State().Hosts;
        const QString base = m_server.baseUrl();
        QCOMPARE(State().HostsURL, m_server.hostsUrl());
        QCOMPARE(hosts.FileServer, base + "/skyvane/files/");
        QCOMPARE(hosts.ProductServer, base + "/skyvane/products/");
        QCOMPARE(hosts.UserServer, base + "/skyvane/user/profile.asp?");
        QCOMPARE(hosts.ForecastServer, base + "/skyvane/data/");
        QCOMPARE(hosts.UpdateServer, base + UpdatePath);
        QCOMPARE(hosts.ShareServer, base + "/skyvane/share/");
        // For these two it matters only that the table filled them; their content is the server's
        // affair.
        QVERIFY(!hosts.MessageInterval.isEmpty());
        QVERIFY(!hosts.UpdateSignature.isEmpty());
        QVERIFY(QFile::exists(cacheFile()));
    }

    // The message interval becomes the scheduler's period in seconds: a number it could not
    // count to reads as if the table named none, and the held interval stays.
    void messageIntervalIsRangeChecked_data()
    {
        QTest::addColumn<QString>("served");   // "-" for no element
        QTest::addColumn<QString>("held");
        QTest::newRow("plain") << "900" << "900";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("a week") << "604800" << "604800";
        // The limit itself is still accepted: 7 days of 86400 seconds make 604800, so 604801 is
        // the first whole number refused.
        QTest::newRow("past a week") << "604801" << "300";
        QTest::newRow("huge") << "1e300" << "300";
        QTest::newRow("negative") << "-30" << "300";
        QTest::newRow("no number counts as 0") << "soon" << "soon";
        QTest::newRow("missing") << "-" << "300";
    }
    void messageIntervalIsRangeChecked()
    {
        QFETCH(QString, served);
        QFETCH(QString, held);
        // A value that differs from the accepted ones, so finding 300 afterwards shows that the
        // served interval was refused.
        State().Hosts.MessageInterval = "300";
        // The marker leaves the element out altogether, which is not the same as serving an empty
        // one.
        const QString element = served == "-" ? QString() : "<messageinterval>" + served + "</messageinterval>";
        QString version;
        ReadHostsTable(XmlDocument("<hosts><version>1.20.00</version>" + element + "</hosts>"), version);
        QCOMPARE(version, QStringLiteral("1.20.00"));
        QCOMPARE(State().Hosts.MessageInterval, held);
    }

    // At start-up, no usable table: the unreachable message, then the end.
    void startupWithoutTableEnds_data()
    {
        QTest::addColumn<QString>("control");   // "" for the server down
        QTest::newRow("server down") << "";
        // Here the table itself arrives but without a version, unlike the rows below, where the
        // reply as a whole is unusable.
        QTest::newRow("no version element") << "/_control/version?set=";
        QTest::newRow("404") << "/_control/fault?path=/skyvane/config/hosts.xml&status=404";
        QTest::newRow("empty reply") << "/_control/fault?path=/skyvane/config/hosts.xml&body=empty";
        QTest::newRow("garbled reply") << "/_control/fault?path=/skyvane/config/hosts.xml&body=garbled";
    }
    void startupWithoutTableEnds()
    {
        QFETCH(QString, control);
        if (control.isEmpty())
            HostsAddress() = DeadHostsUrl();
        else
            QVERIFY(m_server.control(control));
        QVERIFY(checkServerEnds(0));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].prompt, UnreachableMessage);
        QCOMPARE(m_boxes[0].buttons, MsgBoxButtons::OKOnly);
        QCOMPARE(m_boxes[0].icon, MsgBoxIcon::Critical);
        // The cache file goes only when an update is started, so an end for lack of a table must
        // leave it.
        QVERIFY(QFile::exists(cacheFile()));
    }

    // On a new model run the same conditions pass silently and the held addresses stay.
    void modelRunWithoutTableIsSilent_data() { startupWithoutTableEnds_data(); }
    void modelRunWithoutTableIsSilent()
    {
        QFETCH(QString, control);
        // A recognisable address, so that a failed fetch which cleared or replaced it would show.
        State().Hosts.UpdateServer = "held";
        if (control.isEmpty())
            HostsAddress() = DeadHostsUrl();
        else
            QVERIFY(m_server.control(control));
        QVERIFY(!checkServerEnds(1));
        QVERIFY(m_boxes.isEmpty());
        // In the row without a version the table is still read, so its addresses may replace the
        // held one and the comparison does not apply.
        if (!control.contains("version"))
            QCOMPARE(State().Hosts.UpdateServer, QStringLiteral("held"));
    }

    void startupWithHttpBusyEnds()
    {
        // The fetch is skipped while Http is busy; the version test still ends the start.
        QVERIFY(m_server.control("/_control/fault?path=/skyvane/products/*&delay=500"));
        bool ended = false;
        // Fires while Get below is waiting for its delayed reply, 100 ms into at least 500, so the
        // check meets a busy client. checkServerEnds catches ProgramEnded inside the callback,
        // which keeps the exception from crossing Qt's event loop.
        QTimer::singleShot(100, this, [&] { ended = checkServerEnds(0); });
        QString slow;
        HttpClient &http = *HttpClients().Http;
        http.setURL(m_server.baseUrl() + "/skyvane/products/sectors.00z.sys");
        http.Get(slow);
        QVERIFY(ended);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].prompt, UnreachableMessage);
        // The missing log entry shows that the fetch was skipped, not tried and failed.
        QVERIFY(!m_server.requestLog().contains("/skyvane/config/hosts.xml"));
    }

    void cancelOnUpdatePromptEnds_data()
    {
        QTest::addColumn<QString>("version");
        // Both directions bring the prompt: the served version only has to differ from the
        // program's 1.20.00, not exceed it.
        QTest::newRow("older") << "1.10.00";
        QTest::newRow("newer") << "1.30.00";
    }
    void cancelOnUpdatePromptEnds()
    {
        QFETCH(QString, version);
        QVERIFY(m_server.control("/_control/version?set=" + version));
        m_answers << MsgBoxResult::Cancel;
        QVERIFY(checkServerEnds(0));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].prompt, UpdatePrompt);
        QCOMPARE(m_boxes[0].buttons, MsgBoxButtons::OKCancel);
        QCOMPARE(m_boxes[0].icon, MsgBoxIcon::None);
        QVERIFY(QFile::exists(cacheFile()));
        QVERIFY(!QFile::exists(UpdateFilePath()));
        // Cancel has to take effect before the download, so the server must not have been asked
        // for the file.
        QVERIFY(!m_server.requestLog().contains(UpdatePath));
    }

    // OK with a good signature: the file is downloaded, made executable and started, the
    // cache file goes and the program ends.
    void goodSignatureStartsUpdate()
    {
        QVERIFY(m_server.control("/_control/version?set=1.10.00"));
        const QString output = m_dir->filePath("update-output.txt");
        bool ended = false;
        {
            // The capture ends with this block. The started update has inherited the file by then
            // and goes on writing to it, while the test's own messages return to the real output.
            CapturedStdout capture(output);
            ended = checkServerEnds(0);
        }
        QVERIFY(ended);
        QCOMPARE(m_boxes.size(), 1);
        // A start-up check leaves the main windows alone; only a model run hides them, as
        // modelRunUpdateHidesWindows shows.
        QCOMPARE(m_hidden, 0);
        const QString file = UpdateFilePath();
        QCOMPARE(ReadFile(file), m_server.get(UpdatePath));
        QVERIFY(QFileInfo(file).isExecutable());
        QVERIFY(!QFile::exists(cacheFile()));
        // The update runs as a process of its own, so its text may come after the check has
        // returned; the file is polled for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(ReadFile(output).contains("Skyvane test update"), 10000);

        const ProgressWindowState &form = InitializingForm();
        QVERIFY(form.Visible());
        QCOMPARE(form.SoftwareVersion(), QStringLiteral("1.10.00"));
        const qint64 size = QFileInfo(file).size();
        // Progress is shown only for totals over 100 bytes (see progressEvent), so a smaller file
        // would leave the comparisons below without a status to find.
        QVERIFY(size > 100);
        QCOMPARE(form.SoftwareStatus(), QStringLiteral("downloading update %1 bytes").arg(size));
        QCOMPARE(form.ProgressMax(), size);
        QCOMPARE(form.ProgressValue(), size);
    }

    // A file that does not verify, or does not arrive, is never started: the user is told, the
    // progress window goes, the windows the download hid come back, the program goes on and
    // the cache file stays.
    void unverifiedUpdateIsNotStarted_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("mode");
        QTest::newRow("file changed") << "body=garbled" << 0;
        QTest::newRow("file cut short") << "body=truncated" << 0;
        QTest::newRow("file missing") << "status=404" << 0;
        QTest::newRow("model run, file changed") << "body=garbled" << 1;
        QTest::newRow("model run, file missing") << "status=404" << 1;
        QTest::newRow("file empty") << "body=empty" << 0;
        // The reply is held for 3000 ms against the limit of 1000 ms set in the test, so the
        // transfer is given up.
        QTest::newRow("file slower than the time limit") << "delay=3000" << 0;
    }
    void unverifiedUpdateIsNotStarted()
    {
        QFETCH(QString, fault);
        QFETCH(int, mode);
        // The installer's client gives up after 1 s here, not a minute.
        HttpClient &update = *HttpClients().UpdateHttp;
        update.setTransferTimeout(std::chrono::milliseconds(1000));
        // The client is shared with the other tests, and a failed QVERIFY leaves the function
        // early; the guard restores the limit on every way out.
        const auto restore = qScopeGuard([&] { update.setTransferTimeout(HttpClient::DefaultTransferTimeout); });
        QVERIFY(m_server.control("/_control/version?set=1.10.00"));
        QVERIFY(m_server.control("/_control/fault?path=" + UpdatePath + "&" + fault));
        const QString output = m_dir->filePath("update-output.txt");
        // Starts as true so that the check below passes only after checkServerEnds has returned
        // false.
        bool ended = true;
        {
            CapturedStdout capture(output);
            ended = checkServerEnds(mode);
        }
        QVERIFY(!ended);
        // Shows that a download was really attempted, so the missing file below comes from its
        // failure.
        QVERIFY(m_server.requestLog().contains(UpdatePath));
        QVERIFY(!QFile::exists(UpdateFilePath()));
        QVERIFY(QFile::exists(cacheFile()));
        // The first box is the update prompt, answered OK by the empty queue; the second reports
        // the failure.
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(m_boxes[1].prompt, UpdateNotInstalledMessage);
        QCOMPARE(m_boxes[1].buttons, MsgBoxButtons::OKOnly);
        const ProgressWindowState &form = InitializingForm();
        QVERIFY(!form.Visible());
        // The window no longer names the served 1.10.00: after a failure it is back at the
        // program's own version with no progress.
        QCOMPARE(form.SoftwareVersion(), QStringLiteral("1.20.00"));
        QCOMPARE(form.ProgressValue(), 0);
        // The mode doubles as the expected count: 0 at start-up, and 1 on a model run, where one
        // hide is matched by one restore.
        QCOMPARE(m_hidden, mode);
        QCOMPARE(m_restored, mode);
        // Gives a wrongly started process time to write its text before the output is examined.
        QTest::qWait(300);
        QVERIFY(!ReadFile(output).contains("Skyvane test update"));
    }

    void signatureFromAnotherFileFails()
    {
        // The right file with a signature that belongs to something else.
        QFile file(UpdateFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_server.get(UpdatePath));
        file.close();
        // With the current version nothing is downloaded; this run serves to read the signature
        // from the hosts table.
        QVERIFY(!checkServerEnds(1));
        const QString signature = State().Hosts.UpdateSignature;
        QVERIFY(UpdateFileVerifies(UpdateFilePath(), signature));
        // Flipping one bit of the decoded bytes and encoding them again gives well-formed Base64
        // of the same length, so the refusal must come from the signature itself and not from its
        // form.
        QByteArray other = QByteArray::fromBase64(signature.toLatin1());
        other[5] = char(other[5] ^ 0x40);
        QVERIFY(!UpdateFileVerifies(UpdateFilePath(), QString::fromLatin1(other.toBase64())));
        QVERIFY(!UpdateFileVerifies(UpdateFilePath(), "not base64!"));
        QVERIFY(!UpdateFileVerifies(UpdateFilePath(), ""));
    }

    // On a new model run the windows go while the installer downloads, the progress window
    // showing its bytes.
    void modelRunUpdateHidesWindows()
    {
        QVERIFY(m_server.control("/_control/version?set=1.10.00"));
        const QString output = m_dir->filePath("update-output.txt");
        bool visibleDuringDownload = false;
        // -1 means that no download status was seen, which a plain 0 could not be told from
        // windows left open.
        int hiddenDuringDownload = -1;
        // Samples the window and the hide count while bytes arrive, since the state after the
        // check would not show their order. The callback holds references to locals and is
        // therefore disconnected before the function goes on.
        QMetaObject::Connection watch = connect(&InitializingForm(), &ProgressWindowState::changed, this, [&] {
            if (InitializingForm().SoftwareStatus().startsWith("downloading update ")) {
                visibleDuringDownload = InitializingForm().Visible();
                hiddenDuringDownload = m_hidden;
            }
        });
        bool ended = false;
        {
            CapturedStdout capture(output);
            ended = checkServerEnds(1);
        }
        disconnect(watch);
        QVERIFY(ended);
        QVERIFY(visibleDuringDownload);
        QCOMPARE(hiddenDuringDownload, 1);
        // The program ends after starting the update, so nothing brings the windows back.
        QCOMPARE(m_restored, 0);
        QTRY_VERIFY_WITH_TIMEOUT(ReadFile(output).contains("Skyvane test update"), 10000);
    }

    void updateClientBusySkipsDownload()
    {
        QVERIFY(m_server.control("/_control/version?set=1.10.00"));
        QVERIFY(m_server.control("/_control/fault?path=/skyvane/products/*&delay=800"));
        bool ended = true;
        HttpClient &update = *HttpClients().UpdateHttp;
        // Runs the check inside the wait of update.Get. Only the update client is busy here, so
        // the hosts table can still be fetched, and the check goes on without download or end.
        QTimer::singleShot(100, this, [&] { ended = checkServerEnds(0); });
        QString slow;
        update.setURL(m_server.baseUrl() + "/skyvane/products/sectors.00z.sys");
        update.Get(slow);
        QVERIFY(!ended);
        QVERIFY(!m_server.requestLog().contains(UpdatePath));
        QVERIFY(QFile::exists(cacheFile()));
    }

    void progressEvent_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("shown");
        // The total has to exceed 100, so 101 is the smallest one that shows and 100 is already
        // too small.
        QTest::newRow("over 100 bytes") << true << qint64(101) << true;
        QTest::newRow("100 bytes") << true << qint64(100) << false;
        QTest::newRow("length unknown") << true << qint64(0) << false;
        QTest::newRow("window hidden") << false << qint64(5000) << false;
    }
    void progressEvent()
    {
        QFETCH(bool, visible);
        QFETCH(qint64, total);
        QFETCH(bool, shown);
        ProgressWindowState &form = InitializingForm();
        if (visible)
            form.show();
        int changes = 0;
        QMetaObject::Connection c = connect(&form, &ProgressWindowState::changed, this, [&] { ++changes; });
        // Called directly with 40 bytes received, so the conditions can be tried without a
        // transfer.
        UpdateHttp_Progress(40, total);
        disconnect(c);
        if (shown) {
            QCOMPARE(form.SoftwareStatus(), QStringLiteral("downloading update 40 bytes"));
            QCOMPARE(form.ProgressMax(), total);
            QCOMPARE(form.ProgressValue(), qint64(40));
        } else {
            // Counting the signals also catches a change that was made and undone, which comparing
            // the text alone would miss.
            QCOMPARE(changes, 0);
            QCOMPARE(form.SoftwareStatus(), QStringLiteral("Initializing"));
        }
    }
};

QTEST_GUILESS_MAIN(TestServerTable)
#include "tst_servertable.moc"
