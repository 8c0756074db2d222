/*
 * Ties the list to the grid: the model is reached through the grid, the changed flag is the grid's
 * own, and the file name lives in the settings' LastUsedClipFile, so it is shared with anything
 * reading that setting.
 */
#include "document/ClipListDocument.h"

#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/FileUtils.h"
#include "document/ClipGrid.h"

ClipListDocument::ClipListDocument(ClipGrid &grid, QPlainTextEdit &textEditor, QObject *parent)
    : QObject(parent), m_grid(grid), m_textEditor(textEditor)
{
    // Forwards the model's signal, so listeners only need the document to hear of every content
    // change.
    connect(grid.gridModel(), &ClipGridModel::contentChanged, this, &ClipListDocument::contentChanged);
}

ClipGridModel &ClipListDocument::model() const
{
    return *m_grid.gridModel();
}

QString ClipListDocument::fileName() const
{
    return AppConfig->LastUsedClipFile;
}

void ClipListDocument::setFileName(const QString &fileName)
{
    AppConfig->LastUsedClipFile = fileName;
}

bool ClipListDocument::isTemporaryList() const
{
    // A plain substring test: any path that contains the temporary folder's path counts.
    return AppConfig->LastUsedClipFile.contains(GetTempFolder());
}

bool ClipListDocument::listChanged() const
{
    return m_grid.modified();
}

void ClipListDocument::setListChanged(bool changed)
{
    m_grid.setModified(changed);
}
