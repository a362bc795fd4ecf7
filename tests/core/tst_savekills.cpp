// A program killed (SIGKILL) at random moments while it saves: HKCU.ini and skyv.dat are
// always a whole save, the one before or the one being written, never a mix or a part, the
// model run the settings name is never newer than the one skyv.dat holds, and settings that
// name a run list the places skyv.dat holds. A
// helper (skyvane_save_loop) saves all settings and the cache file over and over, each save
// writing its own number into every value, and is killed a few dozen times; each run goes on
// from the number the files hold. The new file a cut write leaves beside its target is gone
// after the next save.

#include "core/CacheDataFile.h"
#include "core/LocationProfile.h"
#include "core/SettingsKeys.h"
#include "platform/HiveFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

constexpr int Kills = 40;
constexpr int CacheLines = 2 * 1143;

// The save number every value of skyv.dat holds, or -1 when the file is not one whole save.
long long SaveInCacheFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() != CacheLines + 1 || !lines.last().isEmpty())
        return -1;
    lines.removeLast();
    const QByteArray first = lines.first();
    for (const QByteArray &line : lines)
        if (line != first || !line.endsWith('\r'))
            return -1;
    bool ok = false;
    const long long n = first.chopped(1).toLongLong(&ok);
    return ok ? n : -1;
}

struct SettingsSave
{
    long long locations = -1; // the save number every location value holds, or -1
    long long modelRun = -1;  // the number ModelLocal holds, or -1 when empty or missing
};

// What HKCU.ini holds: the save of its location values, and the model run it names, which may
// lag behind them while skyv.dat does.
SettingsSave SaveInSettings(const QString &path)
{
    SettingsSave saved;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return saved;
    const HiveValues hive = HiveValues::parse(file.readAll());
    const QString key = QString(SkyvaneKeyPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString run;
    if (hive.value(key + QStringLiteral("Settings/ModelLocal"), run) == HiveValues::Stored::Text && !run.isEmpty())
        saved.modelRun = run.toLongLong();
    QString first;
    for (int slot = 0; slot < 2; ++slot) {
        for (const StoredField &field : StoredLocationFields()) {
            QString text;
            const QString name = key + QStringLiteral("Location%1/").arg(slot) + QLatin1String(field.name);
            if (hive.value(name, text) != HiveValues::Stored::Text || (!first.isEmpty() && text != first))
                return saved;
            first = text;
        }
    }
    bool ok = false;
    const long long n = first.toLongLong(&ok);
    saved.locations = ok ? n : -1;
    return saved;
}

} // namespace

class TestSaveKills : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSavingKeepsWholeFiles()
    {
        QTemporaryDir home;
        const QString config = home.filePath(QStringLiteral("config"));
        const QString appPath = home.filePath(QStringLiteral("app"));
        QVERIFY(QDir().mkpath(config) && QDir().mkpath(appPath));
        const QString settings = config + QStringLiteral("/skyvane/HKCU.ini");
        const QString cache = appPath + QStringLiteral("/skyv.dat");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);

        const auto unfinishedCopies = [&] {
            return QDir(appPath).entryList({QStringLiteral(".skyv.dat.*")}, QDir::Hidden | QDir::Files).size()
                + QDir(config + QStringLiteral("/skyvane")).entryList({QStringLiteral(".HKCU.ini.*")}, QDir::Hidden | QDir::Files).size();
        };
        int cut = 0;
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        long long saved = 0; // the newest save both files are known to hold at least
        for (int kill = 0; kill < Kills; ++kill) {
            QProcess saver;
            saver.setProcessEnvironment(env);
            saver.start(QStringLiteral(SKYVANE_SAVE_LOOP), {appPath, QString::number(saved + 1)});
            QVERIFY(saver.waitForStarted());
            // Past the first whole save, then a random moment in the saves that follow.
            QVERIFY(saver.waitForReadyRead(20000));
            QTest::qWait(static_cast<int>(random.bounded(250)));
            ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
            QVERIFY(saver.waitForFinished(10000));
            long long reported = 0;
            for (const QByteArray &line : saver.readAllStandardOutput().split('\n'))
                if (!line.isEmpty())
                    reported = line.toLongLong();

            const long long inCache = SaveInCacheFile(cache);
            const SettingsSave stored = SaveInSettings(settings);
            const long long inSettings = stored.locations;
            const QByteArray where = QStringLiteral("kill %1 (seed %2): saves %3 to %4 reported, skyv.dat holds %5, "
                                                    "HKCU.ini %6 naming run %7")
                                         .arg(kill).arg(seed).arg(saved + 1).arg(reported).arg(inCache).arg(inSettings)
                                         .arg(stored.modelRun)
                                         .toLocal8Bit();
            QVERIFY2(reported > saved, where.constData());
            // The last reported save is on disk; the one after it may be, whole.
            QVERIFY2(inCache == reported || inCache == reported + 1, where.constData());
            QVERIFY2(inSettings == reported || inSettings == reported + 1, where.constData());
            // The settings never name a newer run than skyv.dat holds: each save's run reaches
            // them once the file holds it.
            QVERIFY2(stored.modelRun <= inCache, where.constData());
            // Every save here changes the places (their zip codes): while its skyv.dat is on its
            // way the settings name no run, and they name one only beside the file of their
            // places, which a start then reads in place.
            if (stored.modelRun == -1) {
                QVERIFY2(inSettings == reported + 1, where.constData());
            } else {
                QVERIFY2(stored.modelRun == reported || stored.modelRun == reported + 1, where.constData());
                QVERIFY2(inSettings == inCache, where.constData());
            }
            saved = qMax(inCache, inSettings);
            // A cut write leaves its new file; the next run's first save removes it.
            const qsizetype left = unfinishedCopies();
            QVERIFY2(left <= 1, where.constData());
            cut += static_cast<int>(left);
        }
        qInfo("%d of %d kills cut a file write short", cut, Kills);
    }
};

QTEST_GUILESS_MAIN(TestSaveKills)
#include "tst_savekills.moc"
