// The commands on whole clip lists: new, open, save, save as, edit as text,
// append, the Lists menu and a list named on the command line.
#include "features/lists/ListCommands.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/Error.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/FileUtils.h"
#include "core/shell/MessageBoxes.h"
#include "core/shell/TextUtils.h"
#include "document/ClipGrid.h"
#include "document/ClipList.h"
#include "document/ClipListDocument.h"
#include "document/EditorText.h"
#include "document/GridListFile.h"
#include "document/ListWindow.h"
#include "features/lists/ListRecovery.h"
#include "features/lists/ListsMenu.h"
#include "storage/ClipListFormat.h"
#include "storage/TemporaryLists.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringEncoder>

#include <cstdio>

namespace {

QString clipListFilter()
{
    return LocalizeText(QStringLiteral("Snaphold Files")) + QStringLiteral(" (*.clp)");
}

QString folderOf(const QString &file)
{
    return IncludeTrailingSeparator(QFileInfo(file).absolutePath());
}

// The temporary file of a list that was saved under a name goes, unless the
// name is that file itself.
void removeTemporaryList(const QString &temporaryFile, const QString &savedFile)
{
    if (!temporaryFile.isEmpty() && QFileInfo(temporaryFile) != QFileInfo(savedFile))
        QFile::remove(temporaryFile);
}

QString notAClipListMessage(const QString &fileName)
{
    return LocalizeText(QStringLiteral("The file \"%1\" does not look like a clip list: it holds binary data. "
                                       "It was not opened.")).arg(fileName);
}

} // namespace

ListCommands::ListCommands(ClipListDocument &document, ListWindow &window, QMenu &lists, ListRecovery &recovery,
                           std::function<void()> listSaved)
    : m_document(document), m_window(window), m_lists(lists), m_recovery(recovery), m_listSaved(std::move(listSaved))
{
    // Lists saved, deleted or moved outside the program show the next time
    // the menu opens.
    connect(&m_lists, &QMenu::aboutToShow, this, &ListCommands::refreshLists);
}

bool ListCommands::writeClipListFile(const QString &fileName)
{
    QString error;
    if (WriteFileAtomically(fileName, EncodeClipList(m_document.model()), &error)) {
        m_recovery.listWrittenToFile();
        emit m_document.listFileWritten();
        return true;
    }
    std::fprintf(stderr, "snaphold: %s\n", qPrintable(error));
    m_window.showStatus(error);
    return false;
}

void ListCommands::readClipListFile(const QString &fileName, bool append)
{
    m_window.showStatus(fileName);
    ClipGridModel &grid = m_document.model();
    // Everything is read and checked before the list changes, so a file that
    // cannot be read leaves the list as it was.
    QFile file(fileName);
    OpenFileForReading(file);
    // A file that is not a clip list (a picture, an archive, random bytes)
    // would load as garbage and be written over by the next save.
    if (HoldsBinaryData(file.peek(BinaryCheckBytes)))
        throw SnapholdError(notAClipListMessage(fileName));
    const int start = append ? AppendStartRow(grid) : grid.fixedRows();
    // Every clip of the file is kept: the list grows for clips beyond its
    // rows (as Insert lengthens it), up to the most rows a list can have.
    const int room = MaxClipRows - start;
    std::vector<ParsedClip> clips = DecodeClipList(file, room + 1);
    file.close();
    bool cut = false;
    if (qsizetype(clips.size()) > room) {
        cut = clips[size_t(room)].touched;
        clips.resize(size_t(room));
    }
    int rows = 0;
    for (int k = int(clips.size()) - 1; k >= 0 && rows == 0; --k) {
        if (clips[size_t(k)].touched)
            rows = start + k + 1;
    }
    if (!append)
        ClearClipRows(grid);
    if (rows > grid.gridRowCount())
        ApplyClipRows(grid, rows);
    ApplyParsedClips(grid, start, clips);
    if (cut)
        m_window.showStatus(fileName + QStringLiteral(": ")
                   + LocalizeText(QStringLiteral("The list holds more clips than fit; the rest were not read.")));
    m_document.grid().setModified(false);
    m_document.grid().viewport()->update();
}

bool ListCommands::openList(const QString &fileName, bool append)
{
    try {
        readClipListFile(fileName, append);
        return true;
    } catch (const SnapholdError &e) {
        m_window.showStatus(e.message());
        return false;
    }
}

bool ListCommands::promptToSaveChanges()
{
    m_document.takeInOpenEditors();  // the question covers what the zoom editor holds
    if (!m_document.listChanged())
        return true;
    switch (AskToSaveChanges(LocalizeText(QStringLiteral("Would you like to save your changes?")),
                             m_window.dialogParent())) {
    case SaveChoice::DontSave:
        return true;
    case SaveChoice::Cancel:
        return false;
    case SaveChoice::Save:
        break;
    }
    // The list is replaced only once it is safe in its file.
    return saveChangedList() == SaveResult::Saved;
}

ListCommands::SaveResult ListCommands::saveChangedList()
{
    // Save while a list file is open as text writes the text and ends that
    // mode; the grid list's changes then need a save of their own.
    const bool editingText = m_document.editingListText();
    SaveResult result = saveClipList();
    if (result == SaveResult::Saved && editingText && m_document.listChanged())
        result = saveClipList();
    if (result == SaveResult::Saved && m_document.listChanged())
        result = SaveResult::Failed;
    return result;
}

bool ListCommands::saveEditedListText(const QString &fileName)
{
    const QString text = EditorText(m_document.textEditor(), u"\r\n");
    QStringEncoder encoder(QStringConverter::System);
    QString error;
    if (WriteFileAtomically(fileName, encoder.encode(text), &error)) {
        emit m_document.listFileWritten();
        return true;
    }
    m_window.showStatus(error);
    return false;
}

void ListCommands::endListEditing()
{
    m_document.textEditor().hide();
    m_document.setEditedListFile({});
}

void ListCommands::newClipList()
{
    if (!promptToSaveChanges())
        return;
    ClearClipRows(m_document.model());
    m_document.markSaved();  // the empty list has nothing to save
    m_document.grid().resetSortIndicator();
    AppConfig->LastUsedClipFile.clear();
    m_window.showStatus(QString());
}

void ListCommands::openClipList()
{
    QWidget *parent = m_window.dialogParent();
    if (!promptToSaveChanges())
        return;
    const QString file =
        OpenFileDialog(parent, CommandTitle(parent, QStringLiteral("OpenClipList1")), m_folders.open, clipListFilter());
    if (file.isEmpty())
        return;
    if (!openList(file, false))
        return;  // the list and its file stay as they were
    AppConfig->LastUsedClipFile = file;
    m_folders.open = AppConfig->LastUsedFolder = folderOf(file);
    saveSettings();
    m_document.textEditor().document()->setModified(false);
    m_document.grid().setModified(false);
}

ListCommands::SaveResult ListCommands::saveClipList()
{
    QWidget *parent = m_window.dialogParent();
    Config &config = *AppConfig;
    const bool temporary = m_document.isTemporaryList();
    QString temporaryFile;
    if (!m_document.editingListText() && (!QFileInfo::exists(config.LastUsedClipFile) || temporary)
        && (config.LastUsedClipFile.isEmpty() || temporary)) {
        const QString file =
            SaveFileDialog(parent, CommandTitle(parent, QStringLiteral("SaveClipList1")),
                           m_folders.save, clipListFilter(), QString(), QStringLiteral("Clp"));
        if (file.isEmpty())
            return SaveResult::Cancelled;
        if (temporary)
            temporaryFile = config.LastUsedClipFile;
        config.LastUsedClipFile = file;
        config.LastUsedFolder = folderOf(file);
        saveSettings();
    }

    if (m_document.editingListText()) {
        if (!saveEditedListText(m_document.editedListFile()))
            return SaveResult::Failed;
        // Clips captured meanwhile are the grid list's changes: they stay
        // pending, and auto-saved, until the grid list is written.
        if (!m_document.listChanged())
            m_listSaved();
        endListEditing();
        m_window.showStatus(config.LastUsedClipFile);
        return SaveResult::Saved;
    }
    m_document.takeInOpenEditors();  // the clip open in the zoom editor is saved as shown there
    if (!writeClipListFile(config.LastUsedClipFile))
        return SaveResult::Failed;  // the reason is in the status panel; the list stays changed
    // The temporary file goes only once the list is safe under its new name.
    removeTemporaryList(temporaryFile, config.LastUsedClipFile);
    m_document.markSaved();
    m_listSaved();
    m_window.showStatus(config.LastUsedClipFile);
    refreshLists();
    return SaveResult::Saved;
}

void ListCommands::saveListAs()
{
    QWidget *parent = m_window.dialogParent();
    Config &config = *AppConfig;
    const bool temporary = m_document.isTemporaryList();
    const QString proposed = !config.LastUsedClipFile.isEmpty() && !temporary
                                 ? QFileInfo(config.LastUsedClipFile).fileName()
                                 : QString();
    const QString file =
        SaveFileDialog(parent, CommandTitle(parent, QStringLiteral("SaveAs1")),
                       m_folders.save, clipListFilter(), proposed, QStringLiteral("Clp"));
    if (file.isEmpty())
        return;
    m_folders.save = config.LastUsedFolder = folderOf(file);
    saveSettings();
    if (m_document.editingListText()) {
        // The edited text goes under the new name; the grid list keeps its
        // own file (and its temporary file), or its clips would be lost or
        // written over the text.
        if (!saveEditedListText(file))
            return;
        endListEditing();
        m_window.showStatus(file);
        refreshLists();
        return;
    }
    const QString temporaryFile = temporary ? config.LastUsedClipFile : QString();
    config.LastUsedClipFile = file;
    if (!writeClipListFile(file))
        return;
    m_document.markSaved();
    removeTemporaryList(temporaryFile, file);
    m_window.showStatus(config.LastUsedClipFile);
    refreshLists();
}

void ListCommands::editClipListAsText()
{
    QWidget *parent = m_window.dialogParent();
    m_window.setStaysOnTop(false);  // the dialog must not hide behind the window
    const QString file =
        OpenFileDialog(parent, CommandTitle(parent, QStringLiteral("EditClipList1")), m_folders.open, clipListFilter());
    m_window.setStaysOnTop(AppConfig->AlwaysOnTop);
    if (file.isEmpty())
        return;
    // The file is read whole before the editor opens: a file that cannot be
    // read, or is not a clip list, is not put in front of a save that would
    // write the editor's text over it.
    QString text;
    try {
        const QByteArray bytes = ReadWholeFile(file);
        if (HoldsBinaryData(bytes.left(BinaryCheckBytes)))
            throw SnapholdError(notAClipListMessage(file));
        text = DecodeMarkedText(bytes);
    } catch (const SnapholdError &e) {
        m_window.showStatus(e.message());
        return;
    }
    // CR LF, CR and LF all become CR LF line breaks; every other character
    // stays as it is.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    SetEditorText(m_document.textEditor(), text.replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    m_document.textEditor().show();
    m_document.textEditor().setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_document.textEditor().document()->setModified(false);
    m_document.setEditedListFile(file);
}

void ListCommands::appendClipList()
{
    QWidget *parent = m_window.dialogParent();
    const QString file =
        OpenFileDialog(parent, CommandTitle(parent, QStringLiteral("AppendClipList1")), m_folders.open, clipListFilter());
    if (file.isEmpty())
        return;
    if (!openList(file, true))
        return;
    AppConfig->LastUsedClipFile = file;
    m_document.textEditor().document()->setModified(false);
    m_document.setListChanged(true);
}

void ListCommands::refreshLists()
{
    // The folders' sub-menus belong to the Lists menu and go with its items.
    for (QMenu *folder : m_lists.findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        folder->deleteLater();
    for (QAction *old : m_lists.actions())
        old->deleteLater();
    m_lists.clear();
    // Captions show names as they are ("&" doubled so it is not taken for an
    // access key); each item carries its file's path.
    auto caption = [](QString name) { return name.replace(QLatin1Char('&'), QLatin1String("&&")); };
    auto addItem = [&](QMenu *menu, const ListsMenuEntry &entry) {
        QAction *item = menu->addAction(caption(entry.caption));
        item->setObjectName(entry.objectName);
        item->setData(entry.path);
        // The item's path is taken now: the save question before the open
        // refreshes this menu, which deletes the item.
        connect(item, &QAction::triggered, this, [this, path = entry.path] { openListFromMenu(path); });
    };
    for (const ListsMenuEntry &entry : CollectListsMenu(AppConfig->ClipFolderLocation)) {
        if (entry.children.isEmpty()) {
            addItem(&m_lists, entry);
            continue;
        }
        QMenu *folder = m_lists.addMenu(caption(entry.caption));
        folder->setObjectName(entry.objectName);
        for (const ListsMenuEntry &child : entry.children)
            addItem(folder, child);
    }
    // A menu without items does not open at all; this one says why it is empty.
    if (m_lists.isEmpty())
        m_lists.addAction(LocalizeText(QStringLiteral("(no saved lists)")))->setEnabled(false);
}

void ListCommands::openListFromMenu(const QString &file)
{
    if (!promptToSaveChanges())
        return;
    if (!QFileInfo::exists(file))
        return;
    ClipGrid &grid = m_document.grid();
    grid.resetSortIndicator();
    if (!openList(file, false))
        return;
    AppConfig->LastUsedClipFile = file;
    m_document.textEditor().document()->setModified(false);
    grid.setModified(false);
    grid.setCurrentCell(grid.currentGridColumn(), grid.fixedRows());
}

void ListCommands::autoOpenFile(const QString &name)
{
    // The list is remembered by its full path: the next start may run in
    // another folder.
    const QString fileName = QFileInfo(name).absoluteFilePath();
    if (!QFileInfo::exists(fileName)) {
        // Said, not silently passed over (a mistyped name would look like an
        // empty list); the list shown stays, and nothing is written under
        // that name unless the user saves there.
        m_window.showStatus(LocalizeText(QStringLiteral("The list %1 does not exist; it was not opened.")).arg(fileName));
        return;
    }
    try {
        readClipListFile(fileName, false);
        AppConfig->LastUsedClipFile = fileName;
    } catch (const SnapholdError &e) {
        // The reason names the file: a folder, a device, a FIFO, too large.
        m_window.showStatus(LocalizeText(QStringLiteral("Failed to open File")) + QStringLiteral(": ") + e.message());
    }
}

void ListCommands::openLastUsedList()
{
    m_folders.open = m_folders.save = AppConfig->LastUsedFolder;
    // A list auto-saved where older versions kept it moves to its place first.
    MoveOldTemporaryLists(OldTemporaryListFolder(), GetTempFolder(), AppConfig->LastUsedClipFile);
    if (QFileInfo(AppConfig->LastUsedClipFile).isFile() && !openList(AppConfig->LastUsedClipFile, false)) {
        // The reason is in the status panel. The list starts without a file,
        // so that no save writes over the file that was not read.
        AppConfig->LastUsedClipFile.clear();
    }
}

void ListCommands::saveSettings()
{
    try {
        QString error;
        if (!AppConfig->SaveOptions(&error))
            m_window.showStatus(error);
    } catch (const SnapholdError &e) {
        m_window.showStatus(e.message());
    }
}
