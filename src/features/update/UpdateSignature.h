#pragma once

#include <QByteArray>

// The version file is signed with the maker's Ed25519 key; the signature
// (64 raw bytes) travels in a file of its own beside it. Nothing of the
// version file is read before its signature has been checked.
namespace UpdateSignature {

// The public key the program trusts (32 raw bytes): the maker's release key,
// unless a test has put its own in place.
QByteArray trustedPublicKey();

// True when `signature` is a valid Ed25519 signature of exactly `bytes`
// under `publicKey`. Wrong lengths are simply invalid.
bool verify(const QByteArray &bytes, const QByteArray &signature, const QByteArray &publicKey);

// Test seam: trust another key (a key pair made by the test); an empty key
// restores the release key.
void setTrustedPublicKeyForTests(const QByteArray &publicKey);

} // namespace UpdateSignature
