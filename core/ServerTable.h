#pragma once
// The server table and the program update. The table (hosts.xml at HostsURL, a build
// setting) names the base address of every server role and the current program version.
// At start-up (mode 0) a table that cannot be read is fatal; on a new model run (mode 1) it
// is silent and the held addresses stay. A different version offers the update: the
// installer is downloaded, checked against its Ed25519 signature in the table, and only then
// started, after which the program ends. An installer that does not arrive or does not verify
// is reported, and the program goes on with what it had: the progress window goes and the
// windows that the download hid come back.

#include "platform/XmlDocument.h"

#include <QString>

inline const QString UnreachableMessage = QStringLiteral(
    "ERROR: SKYVANE SERVER UNREACHABLE. Check your internet connection and/or firewall.");
inline const QString UpdatePrompt = QStringLiteral("Skyvane updates are available! Click OK to continue.");
inline const QString UpdateNotInstalledMessage = QStringLiteral(
    "ERROR: The Skyvane update could not be downloaded and verified, so it was not installed. "
    "Skyvane will go on with the version you have.");

// The server-table address CheckServer uses: the build setting SKYVANE_HOSTS_URL. Tests
// point it at the server they started.
QString &HostsAddress();

// Fetches the server table and checks the version; mode 0 at start-up, 1 on a new model run.
void CheckServer(int Mode);

// Fetches and reads the server table at URL into the program-wide HostsTable; ServerVersion
// receives its "version".
void LoadHosts(int Mode, const QString &URL, QString &ServerVersion);

// Reads a server table: "version" into ServerVersion, every server role into HostsTable.
// A tag the table lacks leaves its field as it was; so does a "messageinterval" below 0 or
// past a week, which the scheduler could not count to.
void ReadHostsTable(const XmlDocument &document, QString &ServerVersion);

// The version comparison, the update and the second unreachable test.
void CheckForUpdate(int Mode, const QString &ServerVersion, const QString &LocalVersion);

// Where the update installer is downloaded to.
QString UpdateFilePath();

// True when the file's bytes carry a valid signature: base64 Ed25519 from the server table,
// checked against the build's update public key.
bool UpdateFileVerifies(const QString &path, const QString &signatureBase64);
