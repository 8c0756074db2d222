#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class ClipListDocument;
class JournalWriter;
class ListWindow;
struct ParsedClip;

// The recovery journal of the list: every change to the list reaches the
// journal within a second; a run that did not end in order is offered back
// at the next start.
class ListRecovery final : public QObject
{
public:
    // isZoomed tells whether the zoom editor shows a clip (its keystrokes
    // change the list).
    ListRecovery(ClipListDocument &document, ListWindow &window, std::function<bool()> isZoomed);
    ~ListRecovery() override;

    // Takes the journal (unless another copy holds it), offers back what a
    // run that did not end in order left in it, and journals every change.
    void startRecoveryJournal();
    void flushJournal();        // a record of the list, written on the journal's thread
    // A change waiting for the next record is journaled now (a capture: a
    // copy made just before the display or the machine goes away is kept).
    void flushPendingChanges();
    void waitForJournal();      // returns once every record asked for is written
    void listWrittenToFile();   // the journal is emptied
    void endRecoveryJournal();  // an orderly end: the journal goes
    void keepRecoveryJournal(); // an end whose save failed: the list stays journaled

private:
    void offerRecovery(const QString &listFile, const std::vector<ParsedClip> &clips, bool damaged = false);
    // Puts the clips into the list, changed, under the file they came from.
    void recoverIntoList(const QString &listFile, const std::vector<ParsedClip> &clips);
    // Writes declined clips to a new list in the clip folder; its path, or
    // empty with the reason in *error.
    static QString keepDeclinedClips(const std::vector<ParsedClip> &clips, QString *error);
    // The process ends from under the window (the toolkit exits when the X
    // server goes away): the list is journaled as at a signal's end.
    void journalBeforeExit();
    static void writeJournalAtExit();

    ClipListDocument &m_document;
    ListWindow &m_window;
    std::function<bool()> m_isZoomed;
    QTimer m_journalTimer;  // batches changes into one journal record a second
    std::unique_ptr<JournalWriter> m_journal;  // writes on a thread of its own
};
