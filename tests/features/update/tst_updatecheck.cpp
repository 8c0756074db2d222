/*
 * Exercises the update check end to end against two Python HTTPS helper servers on loopback, both
 * serving files from one temporary web root. One server's certificate comes from an authority the
 * program is told to trust for the test; the other's comes from an authority it never learns of. A
 * libsodium key pair signs the version files. Each test writes a version file, its signature, an
 * installer or a behaviour file into the root, then starts a check through the menu action or the
 * scheduled path and waits for the VersionCheck's finished outcome. MessageBoxSeam's queued
 * answers and shown count reveal which dialogs appeared, and a folder-opener seam records folders
 * instead of opening them.
 */
#include "AppFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/shell/FileUtils.h"
#include "features/update/DownloadDialog.h"
#include "features/update/SafeTransfer.h"
#include "features/update/UpdateCommands.h"
#include "features/update/UpdateSignature.h"
#include "features/update/VersionCheck.h"

#include <QAction>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include <sodium.h>

#include <optional>

// The version check against real HTTPS servers on loopback, with a
// certificate authority and a signing key made for the test: one server
// the program trusts, one whose certificate it must refuse.
class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before all test functions and cleanupTestCase once after
    // them; init and cleanup wrap every test function and every data row, and each *_data function
    // supplies the rows for the slot of the same name.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void versionOutcomes_data();
    void versionOutcomes();
    void unverifiedVersionFile_data();
    void unverifiedVersionFile();
    void transportRefusals_data();
    void transportRefusals();
    void installerVerifiedAndKept();
    void installerRefused_data();
    void installerRefused();
    void transferLimits();
    void progressTexts();
    void automaticChecksFollowTheSetting();
    void askingDuringAnAutomaticCheck();

private:
    QString run(const QString &program, const QStringList &args);
    QProcess *startServer(const QString &certificate, const QString &key, int *port);
    void writeServerFile(const QString &path, const QByteArray &bytes);
    QByteArray sign(const QByteArray &bytes) const;
    void publishVersion(const QByteArray &file, bool signIt = true);
    QByteArray publishInstaller(const QByteArray &bytes);
    // init writes this file empty, so a behaviour set by one test or row does not carry over to
    // the next.
    void setBehaviour(const QByteArray &lines) { writeServerFile("/.behaviour", lines); }
    // Yields nullopt when no check object appeared or none finished before the wait ran out.
    std::optional<VersionCheck::Outcome> runCheck(bool automatic);
    // The returned path ends with a slash, so callers append file names directly.
    QString downloads() const { return m_app->home.path() + "/Downloads/"; }
    QStringList partialFiles() const;

    // Holds both authorities, the server certificates and keys, and the web root; all of it goes
    // when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_root;
    QProcess *m_trusted = nullptr;
    QProcess *m_untrusted = nullptr;
    int m_trustedPort = 0;
    int m_untrustedPort = 0;
    // Filled by crypto_sign_keypair in initTestCase; only the public half goes to UpdateSignature,
    // while sign() uses the secret half.
    unsigned char m_pk[crypto_sign_PUBLICKEYBYTES] = {};
    unsigned char m_sk[crypto_sign_SECRETKEYBYTES] = {};
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
    // Filled by the folder-opener seam set in initTestCase and emptied by init.
    QStringList m_openedFolders;
};

QString TestUpdateCheck::run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(program, args);
    // Standard error is returned only for a timeout or a non-zero exit, so an empty string means
    // success and callers compare with QString() to see the tool's error text in a failure.
    if (!process.waitForFinished(Patience::deadline()) || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

QProcess *TestUpdateCheck::startServer(const QString &certificate, const QString &key, int *port)
{
    // Uses the interpreter at that fixed path when it exists, otherwise searches PATH.
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        python = QStandardPaths::findExecutable("python3");
    auto *server = new QProcess(this);
    // The helper's error output goes straight to the test's stderr, leaving standard output free
    // for the port line read below.
    server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->start(python, {QStringLiteral(SNAPHOLD_SOURCE_TESTS) + "/helpers/update_server.py", "--root", m_root,
                           "--cert", m_dir.filePath(certificate), "--key", m_dir.filePath(key)});
    // The helper must print its port as its first output; a failed start or silence past the
    // deadline returns null, which the QVERIFY in initTestCase reports. The process is parented to
    // this object either way.
    if (!server->waitForStarted(10000) || !server->waitForReadyRead(Patience::deadline()))
        return nullptr;
    *port = server->readLine().trimmed().toInt();
    return server;
}

void TestUpdateCheck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Both servers serve this root: version files go under download/updates, the installer under
    // download.
    m_root = m_dir.filePath("www");
    QVERIFY(QDir().mkpath(m_root + "/download/updates"));

    // A certificate authority for the test and a server certificate it
    // signed; a second authority the program does not know, with its own.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2"};
    const QStringList san = {"-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-addext",
                             "basicConstraints=critical,CA:FALSE"};
    // "ca" is the authority later trusted and "rogue" the one never handed to the program; each
    // pass first makes a self-signed authority, then a server certificate signed by it, with file
    // names derived from the authority's name.
    for (const QString &ca : {QStringLiteral("ca"), QStringLiteral("rogue")}) {
        QCOMPARE(run("openssl", QStringList{"req", "-x509"} + ec
                                    + QStringList{"-keyout", ca + ".key", "-out", ca + ".crt", "-subj", "/CN=" + ca}),
                 QString());
        QCOMPARE(run("openssl", QStringList{"req", "-x509"} + ec + san
                                    + QStringList{"-CA", ca + ".crt", "-CAkey", ca + ".key", "-keyout",
                                                  ca + "-server.key", "-out", ca + "-server.crt", "-subj",
                                                  "/CN=localhost"}),
                 QString());
    }
    // Only ca.crt becomes an extra authority, so the rogue server's chain can never be verified.
    const auto authorities = QSslCertificate::fromPath(m_dir.filePath("ca.crt"));
    QCOMPARE(authorities.size(), 1);
    SafeTransfer::setExtraCaCertificatesForTests(authorities);

    // sodium_init returns 0 on first setup, 1 when already set up, and a negative value only on
    // failure.
    QVERIFY(sodium_init() >= 0);
    crypto_sign_keypair(m_pk, m_sk);
    UpdateSignature::setTrustedPublicKeyForTests(QByteArray(reinterpret_cast<const char *>(m_pk), sizeof m_pk));

    // Both servers read the same root, so every file written there is served on both ports.
    m_trusted = startServer("ca-server.crt", "ca-server.key", &m_trustedPort);
    m_untrusted = startServer("rogue-server.crt", "rogue-server.key", &m_untrustedPort);
    QVERIFY(m_trusted && m_trustedPort > 0);
    QVERIFY(m_untrusted && m_untrustedPort > 0);
    // Records folder requests instead of opening them, so tests can check which folder was
    // offered.
    VersionCheck::setFolderOpenerForTests([this](const QString &folder) { m_openedFolders << folder; });
}

void TestUpdateCheck::cleanupTestCase()
{
    for (QProcess *server : {m_trusted, m_untrusted}) {
        if (server) {
            // The servers are killed and waited for so they do not outlive the test run.
            server->kill();
            server->waitForFinished(Patience::deadline());
        }
    }
    // Empty values undo the three seams set in initTestCase.
    VersionCheck::setFolderOpenerForTests({});
    SafeTransfer::setExtraCaCertificatesForTests({});
    UpdateSignature::setTrustedPublicKeyForTests({});
}

void TestUpdateCheck::init()
{
    m_app = std::make_unique<AppFixture>();
    // Every test function and row starts from a fresh fixture aimed at the trusted server; tests
    // that need another address overwrite config afterwards.
    m_app->config.UpdateServer = QStringLiteral("https://localhost:%1").arg(m_trustedPort);
    m_form = std::make_unique<MainWindow>();
    m_openedFolders.clear();
    // Clears any behaviour lines, recreates the empty probe file, and removes an installer left by
    // an earlier test, so only tests that publish one can download it.
    setBehaviour({});
    writeServerFile("/download/updates/empty.txt", {});
    QFile::remove(m_root + "/download/snphld.exe");
}

void TestUpdateCheck::cleanup()
{
    // The window is destroyed before the fixture, the reverse of their creation order.
    m_form.reset();
    m_app.reset();
}

void TestUpdateCheck::writeServerFile(const QString &path, const QByteArray &bytes)
{
    QFile file(m_root + path);
    // Truncate makes a shorter file fully replace longer earlier content.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestUpdateCheck::sign(const QByteArray &bytes) const
{
    // A detached signature is always crypto_sign_BYTES long, so the length out-pointer is left
    // null.
    QByteArray signature(crypto_sign_BYTES, 0);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(), m_sk);
    return signature;
}

void TestUpdateCheck::publishVersion(const QByteArray &file, bool signIt)
{
    writeServerFile("/download/updates/sh.ini", file);
    // Without signing, any signature from an earlier test is deleted, so the unsigned case really
    // has none.
    if (signIt)
        writeServerFile("/download/updates/sh.ini.sig", sign(file));
    else
        QFile::remove(m_root + "/download/updates/sh.ini.sig");
}

// Publishes the installer and a signed version file 5.1 that names it.
QByteArray TestUpdateCheck::publishInstaller(const QByteArray &bytes)
{
    // The version file carries the installer's exact size and lowercase hex SHA-256; for 5000
    // bytes it says InstallerSize=5000. It is returned so callers can compare it with the kept
    // local copy.
    writeServerFile("/download/snphld.exe", bytes);
    const QByteArray file = "[Snaphold]\nVersion=5.1\nInstallerSize=" + QByteArray::number(bytes.size())
                          + "\nInstallerSHA256=" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()
                          + "\n";
    publishVersion(file);
    return file;
}

std::optional<VersionCheck::Outcome> TestUpdateCheck::runCheck(bool automatic)
{
    // The automatic path calls the scheduled check directly instead of waiting for the timer; the
    // manual one fires the menu action.
    if (automatic)
        m_form->features().update->runScheduledUpdateCheck();
    else
        m_form->action("CheckforNewVersion1")->trigger();
    // The connection is made only after the check starts, so this relies on finished arriving
    // later from the event loop rather than during the trigger.
    auto *check = m_form->findChild<VersionCheck *>();
    if (!check)
        return std::nullopt;
    std::optional<VersionCheck::Outcome> outcome;
    connect(check, &VersionCheck::finished, this, [&outcome](VersionCheck::Outcome o) { outcome = o; });
    (void)Patience::waitFor([&] { return outcome.has_value(); });
    return outcome;
}

QStringList TestUpdateCheck::partialFiles() const
{
    // Hidden files are included so no partial file escapes the count; an empty list means a
    // download, finished or refused, left no snphld-* file in the temp folder.
    return QDir(GetTempFolder()).entryList({"snphld-*"}, QDir::Files | QDir::Hidden);
}

void TestUpdateCheck::versionOutcomes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("answer");
    QTest::addColumn<VersionCheck::Outcome>("outcome");
    QTest::addColumn<QString>("message");  // empty: no message at all
    using O = VersionCheck::Outcome;
    const QString upToDate = "Your version is up to date.";
    // 5.05 and 4.2 both count as up to date; a menu check says so, while an automatic one stays
    // silent.
    QTest::newRow("5.05 from the menu") << QByteArray("[Snaphold]\nVersion=5.05\n") << false << 0 << O::UpToDate
                                        << upToDate;
    QTest::newRow("5.05 automatic") << QByteArray("[Snaphold]\nVersion=5.05\n") << true << 0 << O::UpToDate
                                    << QString();
    QTest::newRow("4.2 from the menu") << QByteArray("[Snaphold]\nVersion=4.2\n") << false << 0 << O::UpToDate
                                       << upToDate;
    QTest::newRow("4.2 automatic") << QByteArray("[Snaphold]\nVersion=4.2\n") << true << 0 << O::UpToDate
                                   << QString();
    // A file with no matching section or key is treated as up to date, not as an error.
    QTest::newRow("no section") << QByteArray("[Other]\nVersion=9\n") << false << 0 << O::UpToDate << upToDate;
    QTest::newRow("no key") << QByteArray("[Snaphold]\nBuild=9\n") << false << 0 << O::UpToDate << upToDate;
    // A new major version is announced even during an automatic check.
    QTest::newRow("6.0") << QByteArray("[Snaphold]\nVersion=6.0\n") << false << 0 << O::NewMajor
                         << "Snaphold version 6 is now available.";
    QTest::newRow("6.0 automatic") << QByteArray("[Snaphold]\nVersion=6.0\n") << true << 0 << O::NewMajor
                                   << "Snaphold version 6 is now available.";
    QTest::newRow("5.1 answered No")
        << QByteArray("[Snaphold]\nVersion=5.1\n") << false << int(QMessageBox::No) << O::Declined
        << "Snaphold version 5.1 is now available. Would you like to update now?";
    // Yes to a version file with no size or hash leads to DownloadFailed, after two boxes: the
    // question and the failure.
    QTest::newRow("5.1 Yes, no installer named")
        << QByteArray("[Snaphold]\nVersion=5.1\n") << false << int(QMessageBox::Yes) << O::DownloadFailed
        << "The version information names no installer.";
    // An unparsable version yields BadVersion, and the message, which quotes the value, appears
    // even during an automatic check.
    QTest::newRow("not a number") << QByteArray("[Snaphold]\nVersion=5.1a\n") << true << 0 << O::BadVersion
                                  << "The version information from the update server is not valid. "
                                     "'5.1a' is not a valid floating point value";
}

void TestUpdateCheck::versionOutcomes()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, automatic);
    QFETCH(int, answer);
    QFETCH(VersionCheck::Outcome, outcome);
    QFETCH(QString, message);
    publishVersion(file);
    // An answer of 0 marks rows that expect no question; the queued Ok dismisses the box that
    // follows the question, or the only box.
    if (answer)
        MessageBoxSeam::setNextAnswer(QMessageBox::StandardButton(answer));
    MessageBoxSeam::queueAnswer(QMessageBox::Ok);
    const int shown = MessageBoxSeam::shownCount();

    QCOMPARE(runCheck(automatic), outcome);
    if (message.isEmpty()) {
        QCOMPARE(MessageBoxSeam::shownCount(), shown);
    } else {
        // Rows answered Yes show the question plus a result message, two boxes; every other row
        // with a message shows one.
        QCOMPARE(MessageBoxSeam::shownCount(), shown + (answer == int(QMessageBox::Yes) ? 2 : 1));
        QCOMPARE(MessageBoxSeam::lastText(), message);
    }
    // The checked file is kept as the local copy.
    QCOMPARE(ReadWholeFile(m_app->config.UserDataPath + "versions.ini"), file);
    // None of these rows offers a folder, not even a successful one, since nothing is downloaded.
    QVERIFY(m_openedFolders.isEmpty());
}

void TestUpdateCheck::unverifiedVersionFile_data()
{
    QTest::addColumn<int>("damage");  // 0 tampered file, 1 no signature, 2 signature of another key
    QTest::addColumn<bool>("automatic");
    QTest::newRow("tampered, menu") << 0 << false;
    QTest::newRow("tampered, automatic") << 0 << true;
    QTest::newRow("no signature") << 1 << false;
    QTest::newRow("foreign key") << 2 << false;
}

void TestUpdateCheck::unverifiedVersionFile()
{
    QFETCH(int, damage);
    QFETCH(bool, automatic);
    const QByteArray genuine("[Snaphold]\nVersion=5.1\n");
    // The signature is made for the genuine text, and then the served file is replaced, so the
    // signature no longer matches what arrives.
    if (damage == 0) {
        publishVersion(genuine);
        writeServerFile("/download/updates/sh.ini", "[Snaphold]\nVersion=5.9\n");
    } else if (damage == 1) {
        publishVersion(genuine, false);
    } else {
        // A valid signature, but from a fresh key pair that UpdateSignature was never given.
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        QByteArray signature(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(genuine.constData()), genuine.size(), sk);
        publishVersion(genuine, false);
        writeServerFile("/download/updates/sh.ini.sig", signature);
    }
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    const int shown = MessageBoxSeam::shownCount();

    // All three damages end as Failed; an automatic check stays silent, while a menu check shows
    // exactly one box.
    QCOMPARE(runCheck(automatic), VersionCheck::Outcome::Failed);
    if (automatic) {
        QCOMPARE(MessageBoxSeam::shownCount(), shown);
    } else {
        QCOMPARE(MessageBoxSeam::shownCount(), shown + 1);
        QCOMPARE(MessageBoxSeam::lastText(),
                 QString("The version information from the update server could not be verified."));
    }
    // An unverified file is never kept as the local copy.
    QVERIFY(!QFile::exists(m_app->config.UserDataPath + "versions.ini"));
}

void TestUpdateCheck::transportRefusals_data()
{
    QTest::addColumn<QString>("server");    // %1 the trusted port, %2 the untrusted one, %3 a closed one
    QTest::addColumn<QByteArray>("behaviour");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<VersionCheck::Outcome>("outcome");
    QTest::addColumn<QString>("message");
    using O = VersionCheck::Outcome;
    const QString trusted = "https://localhost:%1";
    // Each row changes only the address or a behaviour line; the version file served is always the
    // same signed 5.1.
    QTest::newRow("plain http") << "http://localhost:%1" << QByteArray() << false << O::Failed
                                << "The update server's address must begin with https://.";
    // After %1 is replaced, the redirect points to plain http on the trusted server's own port.
    QTest::newRow("redirect to http")
        << trusted << QByteArray("/download/updates/sh.ini redirect http://127.0.0.1:%1/download/updates/sh.ini\n")
        << false << O::Failed << "The update server redirected to an address that is not secure.";
    QTest::newRow("untrusted certificate") << "https://localhost:%2" << QByteArray() << false << O::Failed
                                           << "The update server's certificate is not trusted.";
    QTest::newRow("untrusted certificate, automatic")
        << "https://localhost:%2" << QByteArray() << true << O::Failed << QString();
    // An unreachable server gives Unreachable, while a refused certificate gives Failed.
    QTest::newRow("server down, menu") << "https://localhost:%3" << QByteArray() << false << O::Unreachable
                                       << "The update server could not be reached.";
    QTest::newRow("server down, automatic") << "https://localhost:%3" << QByteArray() << true << O::Unreachable
                                            << QString();
    // A missing version file is reported as the server's error code, even during an automatic
    // check.
    QTest::newRow("version file missing")
        << trusted << QByteArray("/download/updates/sh.ini status 404\n") << true << O::Failed
        << "The update server answered with error 404";
    // During an automatic check, a missing probe file counts as unreachable and stays silent.
    QTest::newRow("probe missing, automatic")
        << trusted << QByteArray("/download/updates/empty.txt status 404\n") << true << O::Unreachable << QString();
}

void TestUpdateCheck::transportRefusals()
{
    QFETCH(QString, server);
    QFETCH(QByteArray, behaviour);
    QFETCH(bool, automatic);
    QFETCH(VersionCheck::Outcome, outcome);
    QFETCH(QString, message);
    int closedPort = 0;
    {
        // The probe takes a free loopback port and releases it at the end of the block, leaving a
        // port that nothing listens on for the "server down" rows.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    publishVersion("[Snaphold]\nVersion=5.1\n");
    // %1 in a behaviour line becomes the trusted port, so the redirect targets an existing server.
    setBehaviour(QString::fromLatin1(behaviour).replace("%1", QString::number(m_trustedPort)).toLatin1());
    m_app->config.UpdateServer = QString(server)
                                     .replace("%1", QString::number(m_trustedPort))
                                     .replace("%2", QString::number(m_untrustedPort))
                                     .replace("%3", QString::number(closedPort));
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    const int shown = MessageBoxSeam::shownCount();

    QCOMPARE(runCheck(automatic), outcome);
    QCOMPARE(MessageBoxSeam::shownCount(), shown + (message.isEmpty() ? 0 : 1));
    if (!message.isEmpty())
        QCOMPARE(MessageBoxSeam::lastText(), message);
    QVERIFY(!QFile::exists(m_app->config.UserDataPath + "versions.ini"));
    // Either no download dialog was ever created or none is showing.
    QVERIFY(!m_form->findChild<TfrmDownloadDialog *>() || !m_form->findChild<TfrmDownloadDialog *>()->isVisible());
}

void TestUpdateCheck::installerVerifiedAndKept()
{
    QByteArray installer;
    // 20000 bytes where byte i is i*7 narrowed to char, so the content varies and a reordered or
    // altered byte changes the hash.
    for (int i = 0; i < 20000; ++i)
        installer += char(i * 7);
    publishInstaller(installer);
    // Yes answers the update question and the queued Ok dismisses the final message, two boxes in
    // all.
    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    MessageBoxSeam::queueAnswer(QMessageBox::Ok);
    const int shown = MessageBoxSeam::shownCount();

    QCOMPARE(runCheck(false), VersionCheck::Outcome::Downloaded);
    QCOMPARE(ReadWholeFile(downloads() + "snphld.exe"), installer);
    QCOMPARE(MessageBoxSeam::shownCount(), shown + 2);
    QCOMPARE(MessageBoxSeam::lastText(),
             "The new version was downloaded and checked. It is saved as " + downloads() + "snphld.exe");
    // Exactly one folder, the downloads folder, is offered after the checked download.
    QCOMPARE(m_openedFolders, QStringList{downloads()});
    QVERIFY(partialFiles().isEmpty());
    // Nothing was started and the program stays.
    QVERIFY(!m_form->isClosed());
}

void TestUpdateCheck::installerRefused_data()
{
    QTest::addColumn<int>("fault");  // 0 other bytes, 1 signed size too large, 2 more bytes sent, 3 redirect to http, 4 drips
    QTest::addColumn<QString>("message");
    const QString mismatch =
        "The downloaded file does not match the signed version information and was deleted.";
    QTest::newRow("tampered installer") << 0 << mismatch;
    QTest::newRow("shorter than signed") << 1 << mismatch;
    QTest::newRow("more than signed") << 2 << "The update server sent more data than expected.";
    QTest::newRow("redirect to http") << 3 << "The update server redirected to an address that is not secure.";
}

void TestUpdateCheck::installerRefused()
{
    QFETCH(int, fault);
    QFETCH(QString, message);
    // The 5000 'i' bytes are what the signed version file describes; each fault keeps that file
    // and changes only what the server delivers.
    const QByteArray installer(5000, 'i');
    const QByteArray file = publishInstaller(installer);
    if (fault == 0) {
        // Same size, different bytes: only the hash differs.
        writeServerFile("/download/snphld.exe", QByteArray(5000, 'j'));
    } else if (fault == 1) {
        // Only 4000 of the 5000 signed bytes are served, and the same mismatch message is expected
        // as for changed bytes.
        writeServerFile("/download/snphld.exe", installer.left(4000));
    } else if (fault == 2) {
        setBehaviour("/download/snphld.exe more 100\n");
    } else {
        setBehaviour(QString("/download/snphld.exe redirect http://127.0.0.1:%1/download/snphld.exe\n")
                         .arg(m_trustedPort)
                         .toLatin1());
    }
    // An earlier download of the same name stays as it was.
    QVERIFY(QDir().mkpath(downloads()));
    // A file written under the installer's name beforehand shows that a refused download does not
    // replace it.
    QFile earlier(downloads() + "snphld.exe");
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    MessageBoxSeam::queueAnswer(QMessageBox::Ok);

    // Run as an automatic check, the new version still asks, and the queued Yes starts the
    // download.
    QCOMPARE(runCheck(true), VersionCheck::Outcome::DownloadFailed);
    QCOMPARE(MessageBoxSeam::lastText(), message);
    QCOMPARE(ReadWholeFile(downloads() + "snphld.exe"), QByteArray("earlier"));
    QVERIFY(partialFiles().isEmpty());
    QVERIFY(m_openedFolders.isEmpty());
    // The verified version file is kept as the local copy even though the installer was refused.
    QCOMPARE(ReadWholeFile(m_app->config.UserDataPath + "versions.ini"), file);
}

void TestUpdateCheck::transferLimits()
{
    // A server that drips its bytes is cut off at the time limit, and one
    // that sends more than allowed at the size limit.
    writeServerFile("/slow.bin", QByteArray(100, 's'));
    // 300000 bytes, so the limits below fall below it and exactly on it.
    writeServerFile("/big.bin", QByteArray(300000, 'b'));
    // Only the slow file gets the drip behaviour.
    setBehaviour("/slow.bin drip\n");
    // The third limit value is maxBytes, as the body-size check below shows: with the 300000-byte
    // file, 200000 must give TooLarge and exactly 300000 must succeed, so the size limit is
    // inclusive.
    struct Case {
        const char *path;
        TransferLimits limits;
        TransferError error;
    } cases[] = {
        {"/slow.bin", {Patience::deadline(), 1500, 1000}, TransferError::TimedOut},
        {"/big.bin", {Patience::deadline(), Patience::deadline(), 200000}, TransferError::TooLarge},
        {"/big.bin", {Patience::deadline(), Patience::deadline(), 300000}, TransferError::None},
    };
    for (const Case &c : cases) {
        QByteArray body;
        QBuffer sink(&body);
        sink.open(QIODevice::WriteOnly);
        // A new transfer for each case, with its result caught from finished.
        SafeTransfer transfer;
        std::optional<TransferResult> result;
        connect(&transfer, &SafeTransfer::finished, this, [&result](const TransferResult &r) { result = r; });
        transfer.start(QUrl(QString("https://localhost:%1%2").arg(m_trustedPort).arg(c.path)), &sink, c.limits);
        TRY_VERIFY(result.has_value());
        QCOMPARE(result->error, c.error);
        // Even a refused transfer never writes more than maxBytes into the sink.
        QVERIFY(body.size() <= c.limits.maxBytes);
        // The transfer's sha256 is compared with the raw digest of the whole file.
        if (c.error == TransferError::None)
            QCOMPARE(result->sha256, QCryptographicHash::hash(QByteArray(300000, 'b'), QCryptographicHash::Sha256));
    }
}

void TestUpdateCheck::progressTexts()
{
    TfrmDownloadDialog dialog;
    // Announcing 2048 bytes shows the total, and after 1024 bytes the text shows both the count
    // and the total.
    dialog.HTTPWorkBegin(2048);
    QCOMPARE(dialog.StatusText(), QString("Transfering: 2048"));
    dialog.HTTPWork(1024);
    QCOMPARE(dialog.StatusText(), QString("1024 bytes of 2048 bytes."));
    QCOMPARE(dialog.ProgressBar1->value(), 1);
    // The end of the transfer sets the text to Done and resets the bar to 0.
    dialog.HTTPWorkEnd();
    QCOMPARE(dialog.StatusText(), QString("Done"));
    QCOMPARE(dialog.ProgressBar1->value(), 0);

    // A size the server does not announce: only the running count.
    dialog.HTTPStatus("Loading");
    // A size of 0 leaves the status text set by HTTPStatus in place, and progress then shows only
    // the running count.
    dialog.HTTPWorkBegin(0);
    QCOMPARE(dialog.StatusText(), QString("Loading"));
    dialog.HTTPWork(512);
    QCOMPARE(dialog.StatusText(), QString("512 bytes."));

    // A real download ends with the window closed.
    writeServerFile("/file.bin", QByteArray(70000, 'f'));
    QByteArray body;
    QBuffer sink(&body);
    sink.open(QIODevice::WriteOnly);
    std::optional<TransferResult> result;
    const QString base = m_app->config.UpdateServer;
    // A probe URL and the file URL; the 100000-byte size limit lies above the 70000-byte file, so
    // the transfer must succeed.
    DownloadWithDialog(m_form.get(), QUrl(base + "/download/updates/empty.txt"), QUrl(base + "/file.bin"), &sink,
                       TransferLimits{Patience::deadline(), Patience::deadline(), 100000},
                       [&result](const TransferResult &r) { result = r; });
    TRY_VERIFY(result.has_value());
    QVERIFY(result->ok());
    QCOMPARE(body, QByteArray(70000, 'f'));
    // The dialog is removed after completion, so the test waits for it to disappear.
    TRY_VERIFY(!m_form->findChild<TfrmDownloadDialog *>());
}

void TestUpdateCheck::automaticChecksFollowTheSetting()
{
    // The menu action is available, but the timer is idle because the fixture turns automatic
    // checks off.
    QVERIFY(m_form->action("CheckforNewVersion1")->isEnabled());
    QCOMPARE(m_form->features().update->updateCheckTimer().interval(), 86400000);
    QVERIFY(!m_form->features().update->updateCheckTimer().isActive());  // the fixture turns automatic checks off

    publishVersion("[Snaphold]\nVersion=5.05\n");
    const int shown = MessageBoxSeam::shownCount();
    m_form->show();
    // After 200 ms of events, no check object and no local copy show that merely showing the
    // window checks nothing while the setting is off.
    QTest::qWait(200);
    QVERIFY(!m_form->findChild<VersionCheck *>());
    QVERIFY(!QFile::exists(m_app->config.UserDataPath + "versions.ini"));

    // Turning the setting on and refreshing options starts the timer.
    m_app->config.AutoUpdate = true;
    m_form->refreshOptions();
    QVERIFY(m_form->features().update->updateCheckTimer().isActive());
    m_form->hide();
    // The window is destroyed so the next one goes through a first showing again.
    m_form.reset();

    // With automatic checks on, the first showing checks, silently.
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    // A check has run when the local copy appears; it is finished once its object is gone, and the
    // unchanged box count shows it stayed silent.
    TRY_VERIFY(QFile::exists(m_app->config.UserDataPath + "versions.ini"));
    TRY_VERIFY(!m_form->findChild<VersionCheck *>());
    QCOMPARE(MessageBoxSeam::shownCount(), shown);

    // Turning the setting off again stops the timer.
    m_app->config.AutoUpdate = false;
    m_form->refreshOptions();
    QVERIFY(!m_form->features().update->updateCheckTimer().isActive());
}

void TestUpdateCheck::askingDuringAnAutomaticCheck()
{
    // The user's request joins the running automatic check, which then
    // answers as a check on demand.
    publishVersion("[Snaphold]\nVersion=5.05\n");
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    const int shown = MessageBoxSeam::shownCount();
    // Starts the automatic check; findChild then finds that running check.
    m_form->features().update->runScheduledUpdateCheck();
    QPointer<VersionCheck> automatic = m_form->findChild<VersionCheck *>();
    QVERIFY(automatic);
    // The menu request ends with UpToDate and the up-to-date message, as a check on demand would.
    QCOMPARE(runCheck(false), VersionCheck::Outcome::UpToDate);
    // The QPointer becomes null once the check object is deleted, so this waits until it is gone.
    TRY_VERIFY(!automatic);  // the one check ran and is gone
    // Exactly one box appears although two requests were made.
    QCOMPARE(MessageBoxSeam::shownCount(), shown + 1);
    QCOMPARE(MessageBoxSeam::lastText(), QString("Your version is up to date."));
}

SNAPHOLD_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
