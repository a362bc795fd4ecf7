#pragma once
// The alert e-mail: an alert text mailed from the user's address to the user's address, the
// address being the options' Email1Value at the moment of sending. The mail goes out without
// holding up the caller; when it cannot be sent, standard error says why and nothing else
// changes. The environment variable SKYVANE_SMTP_SERVER=host:port names the mail server to
// use in place of the recipient domain's mail hosts.

#include <QString>

class MailSender;

// Mails Text (plain text, CR LF line breaks) with the subject "SKYVANE ALERT". Nothing is sent
// when Text holds no visible character, or when the address is not one plain address.
void SendAlertEmail(const QString &Text);

// The program's mail control, made on first use.
MailSender &AlertMailSender();
