/*
 * Wraps a QHelpEngine over a user-writable collection into which the shipped compiled help is
 * registered. The constructor reads the help's namespace and opens the collection through open. If
 * that fails, it removes the collection and the hidden folder beside it and tries once more.
 * m_error keeps the last failure, and the object counts as valid only while m_error is empty. The
 * topic and data lookups go through the engine and return empty values when there is none.
 */
#include "core/shell/SnapholdHelp.h"

#include "core/i18n/MessageText.h"
#include "core/settings/AppGlobals.h"
#include "core/shell/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>
#include <QStandardPaths>

SnapholdHelp::SnapholdHelp(const QString &helpFile, const QString &collectionFile, QObject *parent)
    : QObject(parent)
{
    // An empty namespace means the file could not be read as compiled help; no engine is made, so
    // the lookups return empty results.
    m_namespace = QHelpEngineCore::namespaceName(helpFile);
    if (m_namespace.isEmpty()) {
        m_error = LocalizeText(QStringLiteral("The help file is missing or damaged:")) + QLatin1Char(' ') + helpFile;
        return;
    }
    // The collection's folder is made first, so that the engine can create the collection file in
    // it.
    QDir().mkpath(QFileInfo(collectionFile).absolutePath());
    if (open(collectionFile, helpFile))
        return;
    // The collection is only a cache of the shipped help: a damaged one is
    // made anew instead of leaving the help unusable.
    delete m_engine;
    m_engine = nullptr;
    QFile::remove(collectionFile);
    QDir(QFileInfo(collectionFile).absolutePath() + QStringLiteral("/.Snaphold")).removeRecursively();
    // The first attempt's error is cleared so that only the second attempt's outcome counts; if it
    // fails too, m_error keeps that reason.
    m_error.clear();
    open(collectionFile, helpFile);
}

bool SnapholdHelp::open(const QString &collectionFile, const QString &helpFile)
{
    m_engine = new QHelpEngine(collectionFile, this);
    m_engine->setReadOnly(false);  // the collection is the user's own
    if (!m_engine->setupData()) {
        m_error = m_engine->error();
        return false;
    }
    // The collection may name the help of another installation (or of an
    // older build at another place): it then names this one.
    const QString absolute = QFileInfo(helpFile).absoluteFilePath();
    // A registration of this namespace that points at another file is dropped. Comparing absolute
    // paths keeps a relative name and an absolute name for one file from counting as different.
    if (m_engine->registeredDocumentations().contains(m_namespace)
        && QFileInfo(m_engine->documentationFileName(m_namespace)).absoluteFilePath() != absolute)
        m_engine->unregisterDocumentation(m_namespace);
    if (!m_engine->registeredDocumentations().contains(m_namespace)) {
        if (!m_engine->registerDocumentation(absolute)) {
            m_error = m_engine->error();
            return false;
        }
        // The collection is read again after registering, so the engine sees the new
        // documentation.
        m_engine->setupData();
    }
    return true;
}

QString SnapholdHelp::DefaultHelpFile()
{
    return AppDataFolder() + QStringLiteral("Snaphold.qch");
}

QString SnapholdHelp::DefaultCollectionFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/snaphold/help/Snaphold.qhc");
}

QUrl SnapholdHelp::ContentsUrl() const
{
    // Built from the namespace alone, so it needs no engine; with an empty namespace the host part
    // is empty.
    return QUrl(QStringLiteral("qthelp://%1/doc/index.html").arg(m_namespace));
}

QUrl SnapholdHelp::TopicUrl(int topic) const
{
    if (!m_engine)
        return QUrl();
    const QList<QHelpLink> links =
        m_engine->documentsForIdentifier(QStringLiteral("snaphold.topic.") + QString::number(topic));
    return links.isEmpty() ? QUrl() : links.first().url;
}

QByteArray SnapholdHelp::FileData(const QUrl &url) const
{
    return m_engine ? m_engine->fileData(url) : QByteArray();
}
