/*
 * Checks detached Ed25519 signatures with libsodium. The key trusted is the one compiled in,
 * unless a test key held in a function-local static is non-empty; that key then takes precedence,
 * and an empty one restores the compiled key.
 */
#include "features/update/UpdateSignature.h"

#include <sodium.h>

namespace {

// The maker's release key. The version file on the update server is signed
// with its private half, which never leaves the release machine.
const unsigned char ReleasePublicKey[crypto_sign_PUBLICKEYBYTES] = {
    0x8e, 0x8a, 0xa4, 0xda, 0x76, 0x98, 0x38, 0xc1, 0x7a, 0x4f, 0x84, 0x78, 0xd8, 0xc1, 0xa3, 0x95,
    0xc7, 0x59, 0x5a, 0x96, 0xbc, 0xa5, 0x57, 0xd9, 0x66, 0x30, 0x2c, 0x90, 0x39, 0x68, 0xcf, 0x6f,
};

QByteArray &testKey()
{
    // Process-wide; trustedPublicKey() reads it at each call.
    static QByteArray key;
    return key;
}

} // namespace

QByteArray UpdateSignature::trustedPublicKey()
{
    if (!testKey().isEmpty())
        return testKey();
    return QByteArray(reinterpret_cast<const char *>(ReleasePublicKey), sizeof ReleasePublicKey);
}

bool UpdateSignature::verify(const QByteArray &bytes, const QByteArray &signature, const QByteArray &publicKey)
{
    // The lengths are checked before libsodium reads the buffers. An empty signature, as from a
    // failed fetch, is rejected here.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    // sodium_init() may be called repeatedly; only a negative result means failure, and that
    // counts as an invalid signature.
    if (sodium_init() < 0)
        return false;
    // libsodium returns 0 only when the signature is valid for exactly these bytes.
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(bytes.constData()),
                                       static_cast<unsigned long long>(bytes.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData()))
        == 0;
}

void UpdateSignature::setTrustedPublicKeyForTests(const QByteArray &publicKey)
{
    testKey() = publicKey;
}
