/*
 * Checks VerifyEd25519 against published signatures: verify_data lists data, signature, key and
 * the expected answer, and verify runs once for each row. The valid one-byte case is given with
 * its key raw, as DER and as PEM. Each failing row changes a single input of that case, so the
 * refusal can be traced to it.
 */
#include "platform/Ed25519.h"

#include <QTest>

namespace {
// RFC 8032, section 7.1, tests 1 and 2.
const QByteArray Key1 = QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
const QByteArray Sig1 = QByteArray::fromHex(
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
const QByteArray Key2 = QByteArray::fromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
const QByteArray Msg2 = QByteArray::fromHex("72");
const QByteArray Sig2 = QByteArray::fromHex(
    "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
// Key2 as a DER SubjectPublicKeyInfo: the fixed Ed25519 prefix and the raw key.
const QByteArray Der2 = QByteArray::fromHex("302a300506032b6570032100") + Key2;
// Objects in one file are initialised in the order written, so Key2 has to stay above Der2, and
// Der2 above this.
const QByteArray Pem2 = "-----BEGIN PUBLIC KEY-----\n" + Der2.toBase64() + "\n-----END PUBLIC KEY-----\n";
} // namespace

class TestEd25519 : public QObject
{
    Q_OBJECT
private slots:
    void verify_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("valid");
        // Empty data is a message like any other and must verify, unlike an empty signature or
        // key.
        QTest::newRow("empty message") << QByteArray() << Sig1 << Key1 << true;
        QTest::newRow("one byte") << Msg2 << Sig2 << Key2 << true;
        QTest::newRow("key as DER") << Msg2 << Sig2 << Der2 << true;
        QTest::newRow("key as PEM") << Msg2 << Sig2 << Pem2 << true;
        QTest::newRow("data changed") << QByteArray::fromHex("73") << Sig2 << Key2 << false;
        QTest::newRow("data longer") << Msg2 + "x" << Sig2 << Key2 << false;
        QByteArray flipped = Sig2;
        // Flips the lowest bit of one byte, 0x82 to 0x83, in a copy; the length stays 64.
        flipped[10] = char(flipped[10] ^ 1);
        QTest::newRow("signature changed") << Msg2 << flipped << Key2 << false;
        QTest::newRow("other key") << Msg2 << Sig2 << Key1 << false;
        QTest::newRow("signature short") << Msg2 << Sig2.left(63) << Key2 << false;
        QTest::newRow("no signature") << Msg2 << QByteArray() << Key2 << false;
        QTest::newRow("no key") << Msg2 << Sig2 << QByteArray() << false;
        // 44 bytes is also the length of Der2 (12 of prefix and 32 of key), so length alone cannot
        // tell this from a real key.
        QTest::newRow("garbage key") << Msg2 << Sig2 << QByteArray(44, 'k') << false;
        QTest::newRow("DER with trailing bytes") << Msg2 << Sig2 << Der2 + "x" << false;
    }
    void verify()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, key);
        QFETCH(bool, valid);
        QCOMPARE(VerifyEd25519(data, signature, key), valid);
    }
};

QTEST_GUILESS_MAIN(TestEd25519)
#include "tst_ed25519.moc"
