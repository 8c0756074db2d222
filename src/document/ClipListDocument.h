#pragma once

#include <QObject>
#include <QString>

class ClipGrid;
class ClipGridModel;
class QPlainTextEdit;

// The clip list the window shows: the grid and its model, the list file it
// came from, whether it holds changes no file has, the list file open as
// text, and the current clip. Every change of the list's content is told by
// contentChanged, which the recovery journal, auto-save and the save
// question listen to. Features are given the document instead of the window.
class ClipListDocument final : public QObject
{
    Q_OBJECT
public:
    // The grid shows the list; the text editor shows the list file as text
    // or the clip open in the zoom editor, in the grid's place.
    ClipListDocument(ClipGrid &grid, QPlainTextEdit &textEditor, QObject *parent = nullptr);

    ClipGrid &grid() const { return m_grid; }
    ClipGridModel &model() const;
    QPlainTextEdit &textEditor() const { return m_textEditor; }

    // --- the list file: the settings' last used clip list
    QString fileName() const;
    void setFileName(const QString &fileName);
    // The list lives in the folder of temporary lists (never saved by name).
    bool isTemporaryList() const;

    // --- changes no file has: set by every change of the list's content
    bool listChanged() const;
    void setListChanged(bool changed);
    // The list was saved or replaced: it counts as unchanged.
    void markSaved() { setListChanged(false); }
    // Asks whoever edits a clip outside the grid (the zoom editor) to store
    // it into the list now, so that a save, the journal or a question sees
    // what the user typed.
    void takeInOpenEditors() { emit editorsToBeTakenIn(); }

    // --- the list file open as text in the text editor; empty when none
    bool editingListText() const { return !m_editedListFile.isEmpty(); }
    QString editedListFile() const { return m_editedListFile; }
    void setEditedListFile(const QString &fileName) { m_editedListFile = fileName; }

    // --- the current clip: the row and column the row commands act on
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row) { m_currentRow = row; }
    int currentColumn() const { return m_currentColumn; }
    void setCurrentColumn(int column) { m_currentColumn = column; }

signals:
    // The list's content changed (see ClipGridModel::contentChanged).
    void contentChanged();
    // A list file was written: saved, auto-saved or edited as text.
    void listFileWritten();
    // Open editors store their clip into the list (see takeInOpenEditors).
    void editorsToBeTakenIn();

private:
    ClipGrid &m_grid;
    QPlainTextEdit &m_textEditor;
    QString m_editedListFile;
    int m_currentRow = 1;
    int m_currentColumn = 1;
};
