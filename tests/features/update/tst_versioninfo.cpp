/*
 * Checks the update check's logic without a network. A table of newer and older versions is
 * compared against OwnVersion. Version-file texts go to ParseVersionFile, which must either return
 * the parsed fields or throw SnapholdError. Signatures are checked with a fresh libsodium key pair
 * and with the built-in release key. Base addresses are joined with a path through UpdateUrl. The
 * signature test swaps the trusted key and restores it with an empty key, so later tests again see
 * the release key.
 */
#include "TestMain.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"
#include "features/update/UpdateSignature.h"
#include "features/update/VersionCheck.h"
#include "features/update/VersionInfo.h"

#include <QCryptographicHash>
#include <QTest>

#include <sodium.h>

// The version check's logic without a server: comparing versions, reading
// the signed version file, checking its signature, forming addresses.
class TestVersionInfo : public QObject
{
    Q_OBJECT
private slots:
    void compareVersions_data();
    void compareVersions();
    void parseVersionFile_data();
    void parseVersionFile();
    void signature();
    void releaseKeySignedFile();
    void updateUrl_data();
    void updateUrl();
};

// The rows assume OwnVersion is 5.05. A value equal to it or below it is up to date, anything
// above it but below 6.0 is a minor update, and 6.0 or more is a major one. The 5.051 row shows
// that a change in the third decimal already counts.
void TestVersionInfo::compareVersions_data()
{
    QTest::addColumn<double>("latest");
    QTest::addColumn<VersionOutcome>("outcome");
    QTest::newRow("same") << 5.05 << VersionOutcome::UpToDate;
    QTest::newRow("older minor") << 5.0 << VersionOutcome::UpToDate;
    QTest::newRow("older major") << 4.99 << VersionOutcome::UpToDate;
    QTest::newRow("zero") << 0.0 << VersionOutcome::UpToDate;
    QTest::newRow("a hair newer") << 5.051 << VersionOutcome::NewMinor;
    QTest::newRow("5.1") << 5.1 << VersionOutcome::NewMinor;
    QTest::newRow("5.99") << 5.99 << VersionOutcome::NewMinor;
    QTest::newRow("6.0") << 6.0 << VersionOutcome::NewMajor;
    QTest::newRow("12.3") << 12.3 << VersionOutcome::NewMajor;
}

void TestVersionInfo::compareVersions()
{
    QFETCH(double, latest);
    QFETCH(VersionOutcome, outcome);
    QCOMPARE(CompareVersions(OwnVersion, latest), outcome);
}

// Valid rows give the expected version and installer size. Rows that throw never reach the latest
// and size columns, because parseVersionFile returns right after the exception check.
void TestVersionInfo::parseVersionFile_data()
{
    // The hex SHA-256 of "installer" is 64 characters long. parseVersionFile compares the parsed
    // field with the raw 32-byte digest, so the parser must decode the hex.
    const QByteArray sha = QCryptographicHash::hash("installer", QCryptographicHash::Sha256).toHex();
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("latest");
    QTest::addColumn<qint64>("size");

    QTest::newRow("version only") << QByteArray("[Snaphold]\nVersion=5.1\n") << true << 5.1 << qint64(0);
    // Section and key names match in any case, CR LF endings are accepted, and spaces around the
    // value are trimmed.
    QTest::newRow("names in other case, CRLF, blanks")
        << QByteArray("[snaphold]\r\nversion= 6.25 \r\n") << true << 6.25 << qint64(0);
    // A missing section, a missing key or an empty file is not an error; the result falls back to
    // the version passed in.
    QTest::newRow("no section") << QByteArray("[Other]\nVersion=9\n") << true << 5.05 << qint64(0);
    QTest::newRow("no key") << QByteArray("[Snaphold]\nBuild=9\n") << true << 5.05 << qint64(0);
    QTest::newRow("empty file") << QByteArray() << true << 5.05 << qint64(0);
    // The upper-case checksum shows that hex digits of either case are accepted.
    QTest::newRow("installer")
        << "[Snaphold]\nVersion=5.1\nInstallerSize=1234\nInstallerSHA256=" + sha.toUpper() + "\n" << true << 5.1
        << qint64(1234);
    // The version must be a finite number written with a decimal point.
    QTest::newRow("not a number") << QByteArray("[Snaphold]\nVersion=five\n") << false << 0.0 << qint64(0);
    QTest::newRow("decimal comma") << QByteArray("[Snaphold]\nVersion=5,1\n") << false << 0.0 << qint64(0);
    QTest::newRow("infinite") << QByteArray("[Snaphold]\nVersion=inf\n") << false << 0.0 << qint64(0);
    QTest::newRow("not a number at all") << QByteArray("[Snaphold]\nVersion=nan\n") << false << 0.0 << qint64(0);
    QTest::newRow("empty version") << QByteArray("[Snaphold]\nVersion=\n") << false << 0.0 << qint64(0);
    // Size and checksum must come as a pair. The size must be positive and below a limit that
    // 99999999999 passes. The checksum needs exactly 64 hex digits, so 62 digits or a trailing g
    // fail.
    QTest::newRow("size without checksum")
        << QByteArray("[Snaphold]\nVersion=5.1\nInstallerSize=1234\n") << false << 0.0 << qint64(0);
    QTest::newRow("checksum without size")
        << "[Snaphold]\nVersion=5.1\nInstallerSHA256=" + sha + "\n" << false << 0.0 << qint64(0);
    QTest::newRow("size zero") << "[Snaphold]\nVersion=5.1\nInstallerSize=0\nInstallerSHA256=" + sha + "\n" << false
                               << 0.0 << qint64(0);
    QTest::newRow("size negative") << "[Snaphold]\nVersion=5.1\nInstallerSize=-5\nInstallerSHA256=" + sha + "\n"
                                   << false << 0.0 << qint64(0);
    QTest::newRow("size too large")
        << "[Snaphold]\nVersion=5.1\nInstallerSize=99999999999\nInstallerSHA256=" + sha + "\n" << false << 0.0
        << qint64(0);
    QTest::newRow("checksum short") << "[Snaphold]\nVersion=5.1\nInstallerSize=5\nInstallerSHA256=" + sha.left(62)
                                           + "\n"
                                    << false << 0.0 << qint64(0);
    QTest::newRow("checksum not hex") << "[Snaphold]\nVersion=5.1\nInstallerSize=5\nInstallerSHA256=" + sha.left(63)
                                             + "g\n"
                                      << false << 0.0 << qint64(0);
}

void TestVersionInfo::parseVersionFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, valid);
    QFETCH(double, latest);
    QFETCH(qint64, size);
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(SnapholdError, ParseVersionFile(file, OwnVersion));
        return;
    }
    const UpdateInfo info = ParseVersionFile(file, OwnVersion);
    QCOMPARE(info.latest, latest);
    QCOMPARE(info.installerSize, size);
    // The digest is compared in raw form, and a file without installer fields must leave it empty.
    if (size > 0)
        QCOMPARE(info.installerSha256, QCryptographicHash::hash("installer", QCryptographicHash::Sha256));
    else
        QVERIFY(info.installerSha256.isEmpty());
}

void TestVersionInfo::signature()
{
    // sodium_init returns -1 on failure and 0 or 1 otherwise, and it has to run before
    // crypto_sign_keypair.
    QVERIFY(sodium_init() >= 0);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const QByteArray key(reinterpret_cast<const char *>(pk), sizeof pk);
    const QByteArray file("[Snaphold]\nVersion=5.1\n");
    QByteArray signature(crypto_sign_BYTES, 0);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(file.constData()), file.size(), sk);

    QVERIFY(UpdateSignature::verify(file, signature, key));
    QByteArray tampered = file;
    // Changing the 1 of Version=5.1 keeps the text parseable but changes the signed bytes.
    tampered[tampered.indexOf('1')] = '9';
    QVERIFY(!UpdateSignature::verify(tampered, signature, key));
    QVERIFY(!UpdateSignature::verify(file + "\n", signature, key));
    QByteArray badSignature = signature;
    badSignature[10] = char(badSignature[10] ^ 1);
    QVERIFY(!UpdateSignature::verify(file, badSignature, key));
    // A detached signature is 64 bytes and a public key 32, so these calls are each one byte
    // short.
    QVERIFY(!UpdateSignature::verify(file, signature.left(63), key));
    QVERIFY(!UpdateSignature::verify(file, QByteArray(), key));
    QVERIFY(!UpdateSignature::verify(file, signature, key.left(31)));

    // The release key is built in and does not accept a signature it did not make.
    const QByteArray release = UpdateSignature::trustedPublicKey();
    QCOMPARE(release.size(), 32);
    QVERIFY(!UpdateSignature::verify(file, signature, release));
    // The override replaces the key that trustedPublicKey returns; an empty array brings back the
    // built-in key, so the change does not carry into later tests.
    UpdateSignature::setTrustedPublicKeyForTests(key);
    QCOMPARE(UpdateSignature::trustedPublicKey(), key);
    UpdateSignature::setTrustedPublicKeyForTests({});
    QCOMPARE(UpdateSignature::trustedPublicKey(), release);
}

void TestVersionInfo::releaseKeySignedFile()
{
    // Signed on the release machine with OpenSSL, as the README describes.
    const QByteArray file = ReadWholeFile(SNAPHOLD_FIXTURES "/update/sh.ini");
    const QByteArray signature = ReadWholeFile(SNAPHOLD_FIXTURES "/update/sh.ini.sig");
    // This fails if the built-in key or the verification changes. A line added after signing must
    // be rejected.
    QVERIFY(UpdateSignature::verify(file, signature, UpdateSignature::trustedPublicKey()));
    QVERIFY(!UpdateSignature::verify(file + "Build=6\n", signature, UpdateSignature::trustedPublicKey()));
    QCOMPARE(ParseVersionFile(file, OwnVersion).latest, 5.1);
}

void TestVersionInfo::updateUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("url");
    // UpdateUrl trims spaces around the base, adds no second slash after a trailing one, and keeps
    // the base's scheme, port and path.
    QTest::newRow("host") << "https://www.example.com" << "https://www.example.com/download/updates/sh.ini";
    QTest::newRow("trailing slash") << "https://www.example.com/" << "https://www.example.com/download/updates/sh.ini";
    QTest::newRow("port and path") << " https://127.0.0.1:8443/mirror/ "
                                   << "https://127.0.0.1:8443/mirror/download/updates/sh.ini";
    QTest::newRow("plain http stays http") << "http://www.example.com" << "http://www.example.com/download/updates/sh.ini";
}

void TestVersionInfo::updateUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, url);
    QCOMPARE(UpdateUrl(base, "/download/updates/sh.ini").toString(), url);
}

SNAPHOLD_TEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
