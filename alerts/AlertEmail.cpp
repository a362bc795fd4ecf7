/*
 * Mails an alert text through one long-lived MailSender. Each send chooses the server from the
 * environment afresh, fills in the mail's fields and starts it. Failures known at once and
 * failures reported later through the Finished signal both end as a line on standard error.
 */
#include "alerts/AlertEmail.h"

#include "core/WeatherState.h"
#include "platform/MailSender.h"

#include <cstdio>

namespace {

void Complain(const QString &why)
{
    std::fprintf(stderr, "skyvane: alert e-mail not sent: %s\n", qPrintable(why));
}

// The server SKYVANE_SMTP_SERVER names, or none (MX lookup). False when it is set but unusable.
bool ChooseServer(MailSender &Email)
{
    const QString setting = qEnvironmentVariable("SKYVANE_SMTP_SERVER").trimmed();
    if (setting.isEmpty()) {
        // Drops a server set by an earlier send, since the sender object is reused and the
        // variable is read again each time.
        Email.ClearServer();
        return true;
    }
    QString host;
    quint16 port = 0;
    if (!ParseMailServer(setting, host, port)) {
        Complain(QStringLiteral("SKYVANE_SMTP_SERVER is not host:port"));
        return false;
    }
    Email.SetServer(host, port);
    return true;
}

} // namespace

MailSender &AlertMailSender()
{
    // The lambda runs once, so Finished is connected once and a failed mail is reported once. The
    // object is never deleted, so it stays usable until the program ends.
    static MailSender *sender = [] {
        auto *made = new MailSender;
        QObject::connect(made, &MailSender::Finished, made, [](bool Sent, const QString &Detail) {
            if (!Sent)
                Complain(Detail);
        });
        return made;
    }();
    return *sender;
}

void SendAlertEmail(const QString &Text)
{
    if (Text.trimmed().isEmpty())
        return;
    MailSender &Email = AlertMailSender();
    if (!ChooseServer(Email))
        return;
    // The live text of the options' address box, as it stands now.
    Email.SenderAddress = State().SystemOptions.text(OptionText::Email1Value);
    Email.SenderName = QStringLiteral("Skyvane");
    Email.RecipientAddress = State().SystemOptions.text(OptionText::Email1Value);
    Email.RecipientName = QStringLiteral("Skyvane Subscriber");
    Email.Subject = QStringLiteral("SKYVANE ALERT");
    Email.Body = Text;
    if (!Email.Send())
        Complain(QStringLiteral("the address in the options is not one plain e-mail address"));
}
