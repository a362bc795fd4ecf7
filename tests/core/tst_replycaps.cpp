// Each kind of reply is read up to its own cap: a reply of exactly the cap is taken, one a byte
// longer fails like any broken reply and the text it was fetched for keeps its old value.

#include "core/CatalogueFiles.h"
#include "core/HttpFetch.h"
#include "core/WeatherState.h"
#include "platform/ReplyCaps.h"
#include "tests/support/CannedHttpServer.h"

#include <QTest>
#include <functional>

namespace {

// `xml` grown to `size` bytes by a comment at its end.
QByteArray Padded(const QByteArray &xml, qint64 size)
{
    return xml + "<!--" + QByteArray(size - xml.size() - 7, 'x') + "-->";
}

// One kind: its cap, a reply that reads as it, how the program fetches it and the text it
// lands in.
struct Kind
{
    qint64 cap;
    QByteArray xml;
    std::function<void(const QString &baseUrl)> fetch;
    std::function<QString &()> held;
};

Kind KindNamed(const QString &name)
{
    if (name == QLatin1String("sectors"))
        return {ReplyCaps::Sectors, "<sectors><area><sector>200</sector></area></sectors>",
                [](const QString &base) {
                    State().Hosts.ProductServer = base + "/";
                    GetSectorList();
                },
                [] () -> QString & { return State().SectorListText; }};
    if (name == QLatin1String("catalogue"))
        return {ReplyCaps::Catalogue, "<catalogue><menus><menu>Maps</menu></menus><product>p</product></catalogue>",
                [](const QString &base) {
                    State().Hosts.ProductServer = base + "/";
                    GetProductList();
                },
                [] () -> QString & { return State().ProductCatalogueText; }};
    // The server table.
    static QString table;
    return {ReplyCaps::ServerTable, "<hosts><version>1.20.00</version></hosts>",
            [](const QString &base) { GetXML(base + "/skyvane/config/hosts.xml", table); },
            [] () -> QString & { return table; }};
}

} // namespace

class TestReplyCaps : public QObject
{
    Q_OBJECT

    CannedHttpServer m_server;

private slots:
    void initTestCase() { QVERIFY(m_server.listen()); }

    void init()
    {
        State().reset();
        State().ModelServer = QStringLiteral("1/15/2025 6:00:00 AM");
        m_server.clear();
    }

    void replyUpToItsKindsCap_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("over");
        for (const char *kind : {"sectors", "catalogue", "server table"}) {
            QTest::addRow("%s at its cap", kind) << kind << qint64(0);
            QTest::addRow("%s a byte over", kind) << kind << qint64(1);
        }
    }
    void replyUpToItsKindsCap()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, over);
        const Kind k = KindNamed(kind);
        const QByteArray reply = Padded(k.xml, k.cap + over);
        QCOMPARE(reply.size(), k.cap + over);
        m_server.setReply(200, reply);
        const QString old = QString::fromLatin1(Padded(k.xml, 64));
        k.held() = old;
        k.fetch(m_server.baseUrl());
        QVERIFY(!m_server.requests().isEmpty());
        QCOMPARE(k.held(), over == 0 ? QString::fromUtf8(reply) : old);
    }
};

QTEST_GUILESS_MAIN(TestReplyCaps)
#include "tst_replycaps.moc"
