// The commands that move clips between the list and ordinary text files:
// import a text file as a list, load a text file into a clip, export a clip.
#include "features/lists/TextFileCommands.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/Error.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/FileUtils.h"
#include "core/shell/TextUtils.h"
#include "document/ClipGrid.h"
#include "document/ClipList.h"
#include "document/ClipListDocument.h"
#include "document/ListWindow.h"
#include "features/lists/DialogFolders.h"
#include "storage/SafeFiles.h"
#include "storage/TextTransfer.h"

#include <QFileInfo>

namespace {

QString textFileFilter()
{
    return DialogFilter(LocalizeText(QStringLiteral("Text files (*.txt)|*.TXT|All files (*.*)|*.*")));
}

} // namespace

TextFileCommands::TextFileCommands(ClipListDocument &document, ListWindow &window, const DialogFolders &folders,
                                   std::function<bool()> promptToSaveChanges)
    : m_document(document), m_window(window), m_folders(folders), m_promptToSaveChanges(std::move(promptToSaveChanges))
{
}

void TextFileCommands::importTextFile()
{
    if (!m_promptToSaveChanges())
        return;  // cancelled, or the list could not be saved: it stays as it is
    QWidget *parent = m_window.dialogParent();
    const QString file =
        OpenFileDialog(parent, CommandTitle(parent, QStringLiteral("ImportTextFile1")), m_folders.open, textFileFilter());
    if (file.isEmpty())
        return;
    ClipGridModel &grid = m_document.model();
    const int rows = grid.gridRowCount() - grid.fixedRows();
    QStringList lines;
    bool more = false;
    try {
        // Only the lines the list has rows for are needed: a long file is
        // read up to the size limit, and refused only when its first lines
        // alone go beyond it.
        bool cut = false;
        const QByteArray bytes = ReadRegularFile(file, MaxTextFileSize, &cut);
        lines = ImportTextLines(bytes, rows, cut, &more);
        if (cut && more && lines.size() < rows)  // not even the lines it needs fit within the limit
            throw SnapholdError(TooLargeMessage(file, MaxTextFileSize));
    } catch (const SnapholdError &e) {
        m_window.showStatus(e.message());  // the list stays as it was
        return;
    }
    ClearClipRows(grid);
    grid.beginBulkUpdate();
    for (int i = 0; i < lines.size(); ++i) {
        const int row = grid.fixedRows() + i;
        EnsureClipRecord(grid, row);
        grid.setCell(1, row, lines[i]);  // the record's text follows the cell
    }
    grid.endBulkUpdate();
    m_document.grid().setModified(false);
    m_document.grid().viewport()->update();
    // The text file itself is untouched; say that the list could not take all of it.
    if (more)
        m_window.showStatus(LocalizeText(QStringLiteral("The list is full: the rest of the file was not imported.")));
}

void TextFileCommands::loadTextFileIntoClip()
{
    const ClipGrid &clips = m_document.grid();
    m_document.setCurrentRow(clips.selectionTop());
    // The title row holds no clip: a selection there counts as none.
    if (m_document.currentRow() < clips.fixedRows() || m_document.currentRow() >= clips.gridRowCount()) {
        m_window.showStatus(LocalizeText(QStringLiteral("You must select a cell first.")));
        return;
    }
    QWidget *parent = m_window.dialogParent();
    const QString file =
        OpenFileDialog(parent, CommandTitle(parent, QStringLiteral("ImportTextFileIntoCell1")),
                       m_folders.open, textFileFilter());
    if (file.isEmpty())
        return;
    try {
        const QString text = ClipTextFromFile(ReadRegularFile(file, MaxTextFileSize));
        ClipGridModel &grid = m_document.model();
        EnsureClipRecord(grid, m_document.currentRow());
        grid.setCell(1, m_document.currentRow(), text);
    } catch (const SnapholdError &e) {
        m_window.showStatus(e.message());  // the clip keeps its text
    }
}

void TextFileCommands::exportClipToFile()
{
    if (m_document.currentRow() < 0)
        return;
    Config &config = *AppConfig;
    const QString folder = config.LastExportFolder.isEmpty() ? m_folders.save : config.LastExportFolder;
    const QString proposed = config.LastUsedClipFile.isEmpty() ? QString() : FileNameWithoutExt(config.LastUsedClipFile);
    // "txt", not the list extension: an exported clip is a text file.
    QWidget *parent = m_window.dialogParent();
    const QString file =
        SaveFileDialog(parent, CommandTitle(parent, QStringLiteral("ExportCliptoFile1")),
                       folder, textFileFilter(), proposed, QStringLiteral("txt"));
    if (file.isEmpty())
        return;
    const ClipGrid &clips = m_document.grid();
    const int row = m_document.currentRow();
    const QString text = row < clips.gridRowCount() ? clips.cell(1, row) : QString();
    QString error;
    if (!WriteFileAtomically(file, ExportedClipBytes(text), &error, NewFileAccess::Umask))
        m_window.showStatus(error);
    config.LastExportFolder = IncludeTrailingSeparator(QFileInfo(file).absolutePath());
}
