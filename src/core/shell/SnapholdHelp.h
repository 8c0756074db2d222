#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QHelpEngine;

// The program's help: the compiled help file that ships beside the program
// (Snaphold.qch), registered in a help collection of the user's own, where
// the full-text search index is kept too. The shipped file is never written.
class SnapholdHelp final : public QObject
{
    Q_OBJECT
public:
    // helpFile: the compiled help; collectionFile: the user's collection,
    // created when missing.
    SnapholdHelp(const QString &helpFile, const QString &collectionFile, QObject *parent = nullptr);

    // The help file beside the program and the collection in the user's
    // cache folder (the collection and its index can always be rebuilt).
    static QString DefaultHelpFile();
    static QString DefaultCollectionFile();

    // False, with the reason in error(), when the help cannot be shown.
    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QHelpEngine *engine() const { return m_engine; }
    // The first page of the contents.
    QUrl ContentsUrl() const;
    // The page of a numbered help topic (40 main window, 120 options
    // dialog, 10020 other software); an empty URL for an unknown number.
    QUrl TopicUrl(int topic) const;
    // The bytes of a page, style sheet or picture of the help.
    QByteArray FileData(const QUrl &url) const;

private:
    // Opens the collection and registers the help in it; false, with the
    // reason kept, when either fails.
    bool open(const QString &collectionFile, const QString &helpFile);

    QHelpEngine *m_engine = nullptr;
    QString m_namespace;
    QString m_error;
};
