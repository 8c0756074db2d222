#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class ClipGridModel;

// The filter of the paste menu: which clips of the list hold every word the
// user typed, without regard to case, each word in the clip's text or in its
// title. Needs no window.
//
// The list is searched in one case-folded copy of all its titles and texts,
// made at the first search and kept until the list changes: a keystroke then
// costs one plain text search through it, however long the list.
class ClipFilter final
{
public:
    // The words of the typed text, split at blanks.
    void setText(const QString &text);
    const QStringList &words() const { return m_words; }

    // The grid rows of the first `limit` non-empty clips that match, in list
    // order. Clips are searched as far down the list as it takes.
    std::vector<int> firstMatches(const ClipGridModel &grid, int limit);

    // The list changed: the folded copy is made again at the next search.
    void listChanged();
    // Makes the folded copy now, ahead of the first search.
    void prepare(const ClipGridModel &grid);

private:
    void foldList(const ClipGridModel &grid);
    int rowAt(qsizetype position) const;
    // Where the (folded) word next occurs in the folded list from `from`; -1 when nowhere.
    qsizetype findWord(const QString &word, qsizetype from) const;

    QStringList m_words;  // case-folded, the longest first
    // Each grid row's title, a line break and its text, case-folded, one
    // after the other with a NUL between rows; m_rowStart[i] is where grid
    // row i begins (one more entry marks the end).
    QString m_folded;
    std::vector<qsizetype> m_rowStart;
    std::vector<quint32> m_charCount;  // how often each UTF-16 unit occurs in it
    bool m_foldedValid = false;
};
