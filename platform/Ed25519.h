#pragma once
// Ed25519 signature check (OpenSSL libcrypto).

#include <QByteArray>

// True when `signature` (64 raw bytes) is a valid Ed25519 signature of `data` under
// `publicKey`, given as the raw 32-byte key or as a DER or PEM SubjectPublicKeyInfo.
// Anything malformed is simply not valid.
bool VerifyEd25519(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey);
