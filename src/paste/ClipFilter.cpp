/*
 * Matches clips against typed words for the paste menu. setText turns the typed text into words.
 * matches() requires every word in the text or the title. firstMatches walks the grid rows below
 * the fixed rows and collects matches up to a limit.
 */
#include "paste/ClipFilter.h"

#include "cliplist/PZGridModel.h"

#include <QRegularExpression>

void ClipFilter::setText(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // "  foo  bar " gives "foo" and "bar". Blank input gives no words, and then every clip
    // matches.
    m_words = text.split(blanks, Qt::SkipEmptyParts);
}

bool ClipFilter::matches(QStringView text, QStringView title) const
{
    for (const QString &word : m_words) {
        if (!text.contains(word, Qt::CaseInsensitive) && !title.contains(word, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

std::vector<int> ClipFilter::firstMatches(const PZGridModel &grid, int limit) const
{
    std::vector<int> rows;
    // The scan stops once limit rows are found; a limit of zero or less returns none.
    for (int row = grid.FixedRows(); row < grid.RowCount() && int(rows.size()) < limit; ++row) {
        const QString &text = grid.Cell(1, row);
        // An empty slot is no clip, whatever its title.
        if (!text.isEmpty() && matches(text, grid.Cell(0, row)))
            rows.push_back(row);
    }
    return rows;
}
