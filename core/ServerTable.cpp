#include "core/ServerTable.h"

#include "core/CacheDataFile.h"
#include "core/HttpClients.h"
#include "core/HttpFetch.h"
#include "core/Numbers.h"
#include "core/ProgramHooks.h"
#include "core/ProgressWindowState.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "core/XmlReaders.h"
#include "platform/Ed25519.h"
#include "platform/InternetAutodial.h"
#include "platform/XmlDocument.h"

#include <QFile>
#include <QProcess>

namespace {

// The update public key as built in: base64 of the raw key or of its DER form, or PEM.
QByteArray UpdatePublicKey()
{
    const QByteArray configured = QByteArrayLiteral(SKYVANE_UPDATE_PUBLIC_KEY).trimmed();
    if (configured.contains("-----BEGIN"))
        return configured;
    const auto decoded = QByteArray::fromBase64Encoding(configured, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// Downloads, checks and starts the installer. Returns false when any of it failed, and the
// program then goes on with what is showing.
bool InstallUpdate(int Mode, const QString &ServerVersion)
{
    if (Mode == 1)
        HideMainWindows();
    ProgressWindowState &form = InitializingForm();
    form.setSoftwareVersion(ServerVersion);
    form.setSoftwareStatus(QStringLiteral("downloading update"));
    form.show();

    const QString file = UpdateFilePath();
    HttpClient &client = *HttpClients().UpdateHttp;
    if (client.Busy() == 0) {
        InternetAutodial(AutodialFlag());
        client.setURL(State().Hosts.UpdateServer);
        const QMetaObject::Connection progress =
            QObject::connect(&client, &HttpClient::Progress, &UpdateHttp_Progress);
        client.Get(FileTarget{file});
        QObject::disconnect(progress);
    }

    // Nothing unchecked is ever started: a file that fails goes.
    if (!UpdateFileVerifies(file, State().Hosts.UpdateSignature)) {
        QFile::remove(file);
        return false;
    }
    KillDataFile();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QProcess::startDetached(file, {});
}

// After an update that could not be installed the program goes on as before the prompt:
// the progress window goes, its version label names this version again, and the main window
// and the ticker come back in mode 1. The user is told, or nothing would explain the pause.
void UpdateNotInstalled(int Mode, const QString &LocalVersion)
{
    ProgressWindowState &form = InitializingForm();
    form.hide();
    form.setSoftwareVersion(LocalVersion);
    form.setProgressValue(0);
    if (Mode == 1)
        RestoreMainWindows();
    MsgBox(UpdateNotInstalledMessage, MsgBoxButtons::OKOnly, MsgBoxIcon::Exclamation);
}

// Seconds between server-message downloads. The scheduler counts up to it: a number below 0
// or past a week (1e300) is no interval and reads as if the table named none, so the held
// value stays. A text that is no number counts as 0, as an empty one does.
constexpr double LongestMessageInterval = 7 * 24 * 3600;

void ReadMessageInterval(const XmlDocument &document, QString &interval)
{
    QString served;
    int last = -1;
    GetXmlText(document, QStringLiteral("messageinterval"), served, last);
    const double seconds = NumericValue(served);
    if (last >= 0 && seconds >= 0 && seconds <= LongestMessageInterval)
        interval = served;
}

[[noreturn]] void Unreachable()
{
    MsgBox(UnreachableMessage, MsgBoxButtons::OKOnly, MsgBoxIcon::Critical);
    EndProgram();
}

} // namespace

QString UpdateFilePath()
{
    return State().AppPath + QStringLiteral("/temp/skyvupdate.exe");
}

bool UpdateFileVerifies(const QString &path, const QString &signatureBase64)
{
    const auto signature = QByteArray::fromBase64Encoding(signatureBase64.trimmed().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    QFile file(path);
    if (!signature || !file.open(QIODevice::ReadOnly))
        return false;
    return VerifyEd25519(file.readAll(), *signature, UpdatePublicKey());
}

QString &HostsAddress()
{
    static QString address = QStringLiteral(SKYVANE_HOSTS_URL);
    return address;
}

void CheckServer(int Mode)
{
    State().HostsURL = HostsAddress();
    QString ServerVersion;
    LoadHosts(Mode, State().HostsURL, ServerVersion);
    CheckForUpdate(Mode, ServerVersion, LocalVersion);
}

void LoadHosts(int Mode, const QString &URL, QString &ServerVersion)
{
    XmlDocument document;
    if (HttpClients().Http->Busy() != 0)
        return;
    const bool read = EndsSilently([&] {
        QString text;
        GetXML(URL, text);
        document.loadXML(text);
        ReadHostsTable(document, ServerVersion);
    });
    if (read && Mode == 0 && ServerVersion.isEmpty())
        Unreachable();
}

void ReadHostsTable(const XmlDocument &document, QString &ServerVersion)
{
    HostsTable &hosts = State().Hosts;
    int last = -1;
    GetXmlText(document, QStringLiteral("version"), ServerVersion, last);
    GetXmlText(document, QStringLiteral("fileserver"), hosts.FileServer, last);
    GetXmlText(document, QStringLiteral("productserver"), hosts.ProductServer, last);
    GetXmlText(document, QStringLiteral("userserver"), hosts.UserServer, last);
    GetXmlText(document, QStringLiteral("messageserver"), hosts.MessageServer, last);
    ReadMessageInterval(document, hosts.MessageInterval);
    GetXmlText(document, QStringLiteral("forecastserver"), hosts.ForecastServer, last);
    GetXmlText(document, QStringLiteral("imageserver"), hosts.ImageServer, last);
    GetXmlText(document, QStringLiteral("updateserver"), hosts.UpdateServer, last);
    GetXmlText(document, QStringLiteral("helpserver"), hosts.HelpServer, last);
    GetXmlText(document, QStringLiteral("supportserver"), hosts.SupportServer, last);
    GetXmlText(document, QStringLiteral("shareserver"), hosts.ShareServer, last);
    GetXmlText(document, QStringLiteral("signature"), hosts.UpdateSignature, last);
}

void CheckForUpdate(int Mode, const QString &ServerVersion, const QString &LocalVersion)
{
    if (!ServerVersion.isEmpty() && ServerVersion != LocalVersion) {
        if (MsgBox(UpdatePrompt, MsgBoxButtons::OKCancel, MsgBoxIcon::None) == MsgBoxResult::OK
            && !InstallUpdate(Mode, ServerVersion)) {
            UpdateNotInstalled(Mode, LocalVersion);
            return;
        }
        EndProgram();
    }
    if (Mode == 0 && ServerVersion.isEmpty())
        Unreachable();
}
