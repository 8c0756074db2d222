// The commands that move clips between the list and ordinary text files:
// import a text file as a list, load a text file into a clip, export a clip.
#include "settings/AppGlobals.h"
#include "app/MainWindow.h"
#include "cliplist/ClipList.h"
#include "cliplist/ClipGrid.h"
#include "files/SafeFiles.h"
#include "files/TextTransfer.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"
#include "shell/Error.h"
#include "shell/FileDialogs.h"
#include "shell/FileUtils.h"
#include "shell/TextUtils.h"

#include <QFileInfo>

namespace {

QString textFileFilter()
{
    return DialogFilter(LocalizeText(QStringLiteral("Text files (*.txt)|*.TXT|All files (*.*)|*.*")));
}

} // namespace

void MainWindow::importTextFile()
{
    promptToSaveChanges();
    const QString file =
        OpenFileDialog(this, CommandTitle(this, QStringLiteral("ImportTextFile1")), m_openFolder, textFileFilter());
    if (file.isEmpty())
        return;
    ClipGridModel &grid = *clipGrid->gridModel();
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
        showStatus(e.message());  // the list stays as it was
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
    clipGrid->setModified(false);
    clipGrid->viewport()->update();
    // The text file itself is untouched; say that the list could not take all of it.
    if (more)
        showStatus(LocalizeText(QStringLiteral("The list is full: the rest of the file was not imported.")));
}

void MainWindow::loadTextFileIntoClip()
{
    m_document->setCurrentRow(clipGrid->selectionTop());
    // The title row holds no clip: a selection there counts as none.
    if (m_document->currentRow() < clipGrid->fixedRows() || m_document->currentRow() >= clipGrid->gridRowCount()) {
        showStatus(LocalizeText(QStringLiteral("You must select a cell first.")));
        return;
    }
    const QString file =
        OpenFileDialog(this, CommandTitle(this, QStringLiteral("ImportTextFileIntoCell1")),
                       m_openFolder, textFileFilter());
    if (file.isEmpty())
        return;
    try {
        const QString text = ClipTextFromFile(ReadRegularFile(file, MaxTextFileSize));
        ClipGridModel &grid = *clipGrid->gridModel();
        EnsureClipRecord(grid, m_document->currentRow());
        grid.setCell(1, m_document->currentRow(), text);
    } catch (const SnapholdError &e) {
        showStatus(e.message());  // the clip keeps its text
    }
}

void MainWindow::exportClipToFile()
{
    if (m_document->currentRow() < 0)
        return;
    Config &config = *AppConfig;
    const QString folder = config.LastExportFolder.isEmpty() ? m_saveFolder : config.LastExportFolder;
    const QString proposed = config.LastUsedClipFile.isEmpty() ? QString() : FileNameWithoutExt(config.LastUsedClipFile);
    // "txt", not the list extension: an exported clip is a text file.
    const QString file =
        SaveFileDialog(this, CommandTitle(this, QStringLiteral("ExportCliptoFile1")),
                       folder, textFileFilter(), proposed, QStringLiteral("txt"));
    if (file.isEmpty())
        return;
    const QString text = m_document->currentRow() < clipGrid->gridRowCount() ? clipGrid->cell(1, m_document->currentRow()) : QString();
    QString error;
    if (!WriteFileAtomically(file, ExportedClipBytes(text), &error, NewFileAccess::Umask))
        showStatus(error);
    config.LastExportFolder = IncludeTrailingSeparator(QFileInfo(file).absolutePath());
}
