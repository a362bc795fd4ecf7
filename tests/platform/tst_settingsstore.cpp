#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestSettingsStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    static QByteArray fileContent(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
    }

    void hiveFilesLiveInTheConfigFolder()
    {
        QCOMPARE(SettingsStore::folder(), m_home->path() + "/skyvane");
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\A", "V", "1"), StoreStatus::Done);
        QCOMPARE(SettingsStore::write(SettingsHive::LocalMachine, "Software\\A", "V", "2"), StoreStatus::Done);
        QVERIFY(QFile::exists(m_home->path() + "/skyvane/HKCU.ini"));
        QVERIFY(QFile::exists(m_home->path() + "/skyvane/HKLM.ini"));
        QString text;
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\A", "V", text), StoreStatus::Done);
        QCOMPARE(text, "1");
    }

    void textsRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "1200";
        QTest::newRow("empty") << "";
        QTest::newRow("line feed") << "first\nsecond";
        QTest::newRow("CR LF") << "first\r\nsecond\r\n";
        QTest::newRow("lone CR") << "a\rb";
        QTest::newRow("equals") << "a=b=c";
        QTest::newRow("section-like") << "\n[Other]\nTop=1";
        QTest::newRow("comment marks") << "; not # a comment";
        QTest::newRow("commas") << "a, b,c";
        QTest::newRow("quotes") << "\"quoted\" 'single'";
        QTest::newRow("leading at") << "@ByteArray(x)";
        QTest::newRow("surrounding blanks") << " 90 ";
        QTest::newRow("backslashes") << "C:\\new\\table";
        QTest::newRow("boolean word") << "true";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Zürich ☀");
        QTest::newRow("long") << QString(5000, QLatin1Char('x'));
    }
    void textsRoundTrip()
    {
        QFETCH(QString, value);
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Options", "EmailAddress", value),
                 StoreStatus::Done);
        QString text = "untouched";
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Options", "EmailAddress", text),
                 StoreStatus::Done);
        QCOMPARE(text, value);
    }

    void namesStayApart()
    {
        // A '/' inside a key part or a value name must not open a deeper key.
        const SettingsHive hive = SettingsHive::CurrentUser;
        QCOMPARE(SettingsStore::write(hive, "K", "A/B", "slash name"), 0);
        QCOMPARE(SettingsStore::write(hive, "K\\A", "B", "sub key"), 0);
        QCOMPARE(SettingsStore::write(hive, "K/A", "B", "slash key"), 0);
        QCOMPARE(SettingsStore::write(hive, "K", "A\\B", "backslash name"), 0);
        QCOMPARE(SettingsStore::write(hive, "K", "%2F", "percent name"), 0);
        QCOMPARE(SettingsStore::write(hive, "K", "", "unnamed"), 0);
        QCOMPARE(SettingsStore::write(hive, "K", "General", "general"), 0);
        const QList<std::tuple<QString, QString, QString>> expected{
            {"K", "A/B", "slash name"}, {"K\\A", "B", "sub key"}, {"K/A", "B", "slash key"},
            {"K", "A\\B", "backslash name"}, {"K", "%2F", "percent name"}, {"K", "", "unnamed"},
            {"K", "General", "general"}};
        for (const auto &[key, name, value] : expected) {
            QString text;
            QCOMPARE(SettingsStore::read(hive, key, name, text), 0);
            QCOMPARE(text, value);
        }
    }

    void missingKeyOrValueIsNotFound()
    {
        QString text = "kept";
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\Nothing", "V", text), StoreStatus::NotFound);
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\Some", "V", "1"), 0);
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\Some", "W", text), StoreStatus::NotFound);
        QCOMPARE(text, "kept");
        QVERIFY(SettingsStore::keyExists(SettingsHive::CurrentUser, "Software\\Some"));
        QVERIFY(SettingsStore::keyExists(SettingsHive::CurrentUser, "Software"));
        QVERIFY(!SettingsStore::keyExists(SettingsHive::CurrentUser, "Software\\Nothing"));
    }

    void failedWriteIsReported()
    {
        // The config folder cannot be created below a plain file.
        const QString blocker = m_home->filePath("plainfile");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
        QVERIFY(SettingsStore::write(SettingsHive::CurrentUser, "Software\\A", "V", "1") != StoreStatus::Done);
        QString text;
        QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\A", "V", text), StoreStatus::NotFound);

        SettingsBatch batch;
        QCOMPARE(SettingsStore::write(SettingsHive::CurrentUser, "Software\\A", "V", "1"), StoreStatus::Done);
        QVERIFY(batch.commit() != StoreStatus::Done);
    }

    void batchWritesOnceAndStoresTheSame()
    {
        const auto writeAll = [] {
            for (int slot = 0; slot < 3; ++slot)
                for (int field = 0; field < 20; ++field)
                    SettingsStore::write(SettingsHive::CurrentUser,
                                         QStringLiteral("Software\\Quarrow\\Skyvane\\Location%1").arg(slot),
                                         QStringLiteral("Field%1").arg(field),
                                         QStringLiteral("value %1\n%2=").arg(slot).arg(field));
        };
        writeAll();
        const QByteArray oneByOne = fileContent(SettingsStore::hiveFile(SettingsHive::CurrentUser));
        QVERIFY(!oneByOne.isEmpty());

        init();
        const QString path = SettingsStore::hiveFile(SettingsHive::CurrentUser);
        {
            SettingsBatch outer;
            {
                SettingsBatch inner;
                writeAll();
            }
            QVERIFY2(!QFile::exists(path), "an inner batch must not write");
            QString text;
            QCOMPARE(SettingsStore::read(SettingsHive::CurrentUser, "Software\\Quarrow\\Skyvane\\Location2", "Field19", text), 0);
            QCOMPARE(text, "value 2\n19=");
        }
        QCOMPARE(fileContent(path), oneByOne);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
