#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class PZGridModel;

// The filter of the paste menu: which clips of the list hold every word the
// user typed, without regard to case, each word in the clip's text or in its
// title. Needs no window.
class ClipFilter final
{
public:
    // The words of the typed text, split at blanks.
    void setText(const QString &text);
    const QStringList &words() const { return m_words; }

    // Whether a clip of this text and title matches; every clip matches no
    // words.
    bool matches(QStringView text, QStringView title) const;

    // The grid rows of the first `limit` non-empty clips that match, in list
    // order. Clips are searched as far down the list as it takes.
    std::vector<int> firstMatches(const PZGridModel &grid, int limit) const;

private:
    QStringList m_words;
};
