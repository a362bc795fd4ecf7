/*
 * Turns a key given in one of three encodings into an OpenSSL key object, then runs one EVP
 * verification over the whole data. Each OpenSSL object is owned by a unique_ptr, so an early
 * return frees what was made.
 */
#include "platform/Ed25519.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {

struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct CtxFree
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

Pkey ReadPublicKey(const QByteArray &key)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(key.constData());
    if (key.size() == 32)
        return Pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes, 32));
    if (key.contains("-----BEGIN")) {
        std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(key.constData(), int(key.size())));
        return Pkey(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    }
    const unsigned char *cursor = bytes;
    // d2i_PUBKEY moves the cursor past what it parsed; one extra byte after the key leaves it
    // short of the end and the result is null.
    Pkey parsed(d2i_PUBKEY(nullptr, &cursor, long(key.size())));
    // Only a whole DER key is taken.
    return cursor == bytes + key.size() ? std::move(parsed) : Pkey();
}

} // namespace

bool VerifyEd25519(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey)
{
    if (signature.size() != 64)
        return false;
    const Pkey key = ReadPublicKey(publicKey);
    // DER and PEM can carry other key types, such as RSA, which parse but are refused here.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // A mismatch gives 0 and some errors a negative value, so exactly 1 is required.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size()))
        == 1;
}
