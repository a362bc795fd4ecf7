/*
 * Holds a fixed test script and signs bytes with Ed25519 through OpenSSL. UpdateSignature passes
 * the script and the built-in key to SignEd25519 on its first call and keeps the result, an empty
 * one included, for later calls. The signature follows the script, so the two cannot drift apart
 * when the text is edited.
 */
#include "server/UpdateFile.h"

#include "server/UpdateTestKey.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <memory>

namespace standin {

const QByteArray &UpdateFile()
{
    static const QByteArray file = QByteArrayLiteral(
        "#!/bin/sh\n"
        "# Skyvane test update, served by skyvane-server. It changes nothing.\n"
        "echo \"Skyvane test update\"\n"
        "exit 0\n");
    return file;
}

QString SignEd25519(const QByteArray &data, const QByteArray &privateKeyPem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(privateKeyPem.constData(), int(privateKeyPem.size())), BIO_free);
    if (!bio)
        return {};
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest argument must stay null; naming a digest makes
    // the init fail.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    size_t length = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    // With a null buffer the call only reports the size needed, 64 bytes for Ed25519; the second
    // call signs.
    if (EVP_DigestSign(ctx.get(), nullptr, &length, bytes, size_t(data.size())) != 1)
        return {};
    QByteArray signature(qsizetype(length), '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length, bytes, size_t(data.size())) != 1)
        return {};
    signature.resize(qsizetype(length));
    return QString::fromLatin1(signature.toBase64());
}

const QString &UpdateSignature()
{
    static const QString signature = SignEd25519(UpdateFile(), QByteArray(UpdateTestKeyPem));
    return signature;
}

} // namespace standin
