#pragma once
// The update file the server table points at, and its Ed25519 signature. The file is a
// harmless shell script; the signature is made with the test key kept in server/test-keys/.

#include <QByteArray>
#include <QString>

namespace standin {

const QByteArray &UpdateFile();

// Base64 of the Ed25519 signature of UpdateFile() by the test key.
const QString &UpdateSignature();

// Base64 Ed25519 signature of data by a private key in PEM form; empty when the key is unusable.
QString SignEd25519(const QByteArray &data, const QByteArray &privateKeyPem);

} // namespace standin
