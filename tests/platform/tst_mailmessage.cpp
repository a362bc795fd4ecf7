// A mail as it goes over the wire: which addresses are taken, the quoted-printable body with
// CR LF lines of at most 76 characters, the dot-stuffing, and headers nothing can add to.

#include "platform/MailMessage.h"

#include <QTest>

namespace {

// Undoes quoted-printable: soft breaks removed, =XX decoded.
QString Decoded(const QByteArray &encoded)
{
    // Bytes are gathered first and read as UTF-8 at the end, since one character may span several
    // escapes: =C2=B0 is two bytes but a single degree sign, and decoding each byte alone would
    // spoil it.
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '=') {
            out += encoded[i];
        } else if (encoded.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else {
            out += static_cast<char>(encoded.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return QString::fromUtf8(out);
}

} // namespace

class TestMailMessage : public QObject
{
    Q_OBJECT
private slots:
    void plainAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "user@example.com" << true;
        QTest::newRow("plus and dots") << "first.last+wx@mail.example.org" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no at") << "user.example.com" << false;
        QTest::newRow("nothing before at") << "@example.com" << false;
        QTest::newRow("nothing after at") << "user@" << false;
        QTest::newRow("two ats") << "a@b@example.com" << false;
        // Copied into a header as it stands, this address would end its line and start a Bcc line
        // of its own.
        QTest::newRow("CR LF and a header") << "user@example.com\r\nBcc: other@example.com" << false;
        QTest::newRow("LF") << "user@exam\nple.com" << false;
        QTest::newRow("tab") << "user\t@example.com" << false;
        // The NUL is added as a QChar because a plain C string turned into a QString would end at
        // it and leave an ordinary address.
        QTest::newRow("NUL") << QStringLiteral("user@example.com") + QChar(0) << false;
        QTest::newRow("two addresses") << "a@example.com,b@example.com" << false;
        QTest::newRow("angle brackets") << "<user@example.com>" << false;
        QTest::newRow("blank") << "user name@example.com" << false;
        QTest::newRow("beyond ASCII") << "jürgen@example.com" << false;
    }
    void plainAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainAddress(address), plain);
    }

    void quotedPrintable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("one line gets its break") << "plain" << QByteArray("plain\r\n");
        QTest::newRow("CR LF lines") << "line 1\r\nline 2\r\n" << QByteArray("line 1\r\nline 2\r\n");
        QTest::newRow("lone LF and CR") << "a\nb\rc" << QByteArray("a\r\nb\r\nc\r\n");
        QTest::newRow("empty lines kept") << "a\r\n\r\nb\r\n" << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("equals sign") << "x=1" << QByteArray("x=3D1\r\n");
        // Five blanks come in, four stay and the last becomes =20: blanks that end a line may be
        // dropped on the way, and the escape after them keeps them all.
        QTest::newRow("blanks at a line end") << "watch     \r\nnext" << QByteArray("watch    =20\r\nnext\r\n");
        QTest::newRow("beyond ASCII") << "95\u00B0F" << QByteArray("95=C2=B0F\r\n");
        // The dot is left single here; doubling it is the work of DotStuffed, and doing it in both
        // places would leave an extra dot in the mail.
        QTest::newRow("line starting with a dot") << ".5 in\r\n" << QByteArray(".5 in\r\n");
    }
    void quotedPrintable()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        QCOMPARE(QuotedPrintable(text), encoded);
    }

    void longLinesAreBrokenSoftlyAndComeBackWhole()
    {
        // 31 characters, 38 bytes once encoded: the equals sign takes three and the degree sign
        // six, so soft breaks must fall without cutting an escape in two.
        const QString pattern = QStringLiteral("TORNADO WARNING = take cover \u00B0 ");
        QString text;
        for (int i = 0; i < 2000; ++i)
            text += pattern[i % pattern.size()];
        // 2000 is 64 patterns and 16 characters, so the long line ends in the blank after WARNING
        // and that blank meets a hard break.
        text += QStringLiteral("\r\nsecond line\r\n");
        const QByteArray encoded = QuotedPrintable(text);
        // Splitting at LF leaves the CR on each piece and an empty piece after the last break,
        // which is why an empty line passes.
        for (const QByteArray &line : encoded.split('\n')) {
            QVERIFY2(line.size() <= 77, line.constData()); // 76 and the CR
            QVERIFY(line.isEmpty() || line.endsWith('\r'));
        }
        QCOMPARE(Decoded(encoded), text);
    }

    void dotStuffing()
    {
        // A line holding one dot would end the mail in SMTP, so a dot that starts a line is
        // doubled; the dot after c stands at a line's end and stays single.
        QCOMPARE(DotStuffed("a\r\n.b\r\n.\r\nc.\r\n"), QByteArray("a\r\n..b\r\n..\r\nc.\r\n"));
        QCOMPARE(DotStuffed(".first\r\n"), QByteArray("..first\r\n"));
    }

    void headersAndBody()
    {
        const MailMessage message{"user@example.com", "Skyvane", "user@example.com", "Skyvane Subscriber",
                                  "SKYVANE ALERT", "line 1\r\nline 2\r\n"};
        const QDateTime date(QDate(2025, 1, 7), QTime(22, 30, 5), Qt::UTC);
        const QByteArray wire = ComposeMessage(message, date, "abc@example.com");
        QCOMPARE(wire, QByteArray("From: \"Skyvane\" <user@example.com>\r\n"
                                  "To: \"Skyvane Subscriber\" <user@example.com>\r\n"
                                  "Subject: SKYVANE ALERT\r\n"
                                  "Date: Tue, 07 Jan 2025 22:30:05 +0000\r\n"
                                  "Message-ID: <abc@example.com>\r\n"
                                  "MIME-Version: 1.0\r\n"
                                  "Content-Type: text/plain; charset=UTF-8\r\n"
                                  "Content-Transfer-Encoding: quoted-printable\r\n"
                                  "\r\n"
                                  "line 1\r\nline 2\r\n"));
    }

    void nothingAddsAHeader()
    {
        const MailMessage message{"user@example.com", "Sky\"vane\r\nBcc: x@example.com", "user@example.com", "",
                                  "ALERT\r\nBcc: y@example.com", "body"};
        const QByteArray wire = ComposeMessage(message, QDateTime::currentDateTimeUtc(), "id@example.com");
        const QByteArray head = wire.left(wire.indexOf("\r\n\r\n"));
        // The text Bcc itself stays in the headers; what matters is that it does not start a line,
        // so the search is for the break and the word together.
        QVERIFY(!head.contains("\r\nBcc"));
        // The quote gets a backslash so that it cannot end the quoted name, and the CR LF is taken
        // out with nothing in its place, which joins vane to Bcc.
        QVERIFY(head.contains("From: \"Sky\\\"vaneBcc: x@example.com\" <user@example.com>\r\n"));
        QVERIFY(head.contains("To: <user@example.com>\r\n"));
        QVERIFY(head.contains("Subject: ALERTBcc: y@example.com\r\n"));
    }
};

QTEST_APPLESS_MAIN(TestMailMessage)
#include "tst_mailmessage.moc"
