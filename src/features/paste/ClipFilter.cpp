#include "features/paste/ClipFilter.h"

#include "document/ClipGridModel.h"

#include <QRegularExpression>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Appends the text case-folded: ASCII by a table, the rest as Qt folds it,
// character by character (surrogate pairs whole).
void appendFolded(QString &out, const QString &text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char16_t *to = reinterpret_cast<char16_t *>(out.data()) + start;
    const char16_t *from = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = from[i];
        if (c < 0x80) {
            to[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(from[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, from[i + 1]));
            // Folding keeps a character in its plane, so the pair stays a pair.
            to[i] = QChar::highSurrogate(folded);
            to[i + 1] = QChar::lowSurrogate(folded);
            ++i;
        } else {
            to[i] = QChar::toCaseFolded(c);
        }
    }
}

} // namespace

void ClipFilter::setText(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString folded;
    appendFolded(folded, text);
    m_words = folded.split(blanks, Qt::SkipEmptyParts);
    // The longest word finds the fewest candidates.
    std::stable_sort(m_words.begin(), m_words.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

void ClipFilter::listChanged()
{
    m_foldedValid = false;
}

void ClipFilter::foldList(const ClipGridModel &grid)
{
    qsizetype length = 0;
    for (int row = 0; row < grid.gridRowCount(); ++row)
        length += grid.cell(0, row).size() + grid.cell(1, row).size() + 2;
    m_folded.clear();
    m_folded.reserve(length);
    m_rowStart.clear();
    m_rowStart.reserve(size_t(grid.gridRowCount()) + 1);
    for (int row = 0; row < grid.gridRowCount(); ++row) {
        m_rowStart.push_back(m_folded.size());
        // The line break keeps a word from matching across title and text,
        // the NUL across rows.
        appendFolded(m_folded, grid.cell(0, row));
        m_folded += QLatin1Char('\n');
        appendFolded(m_folded, grid.cell(1, row));
        m_folded += QChar(u'\0');
    }
    m_rowStart.push_back(m_folded.size());
    m_charCount.assign(65536, 0);
    for (const QChar c : std::as_const(m_folded))
        ++m_charCount[c.unicode()];
    m_foldedValid = true;
}

qsizetype ClipFilter::findWord(const QString &word, qsizetype from) const
{
    const QStringView all(m_folded);
    if (word.size() == 1)
        return all.indexOf(word.front(), from);
    // Anchored at the word's rarest character: where that character is rare
    // in the list the processor finds its places many at a time; where it is
    // common, a plain loop over the list checks it with the word's ends.
    qsizetype anchor = 0;
    for (qsizetype i = 1; i < word.size(); ++i) {
        if (m_charCount[word[i].unicode()] < m_charCount[word[anchor].unicode()])
            anchor = i;
    }
    const char16_t *text = reinterpret_cast<const char16_t *>(m_folded.constData());
    const char16_t *needle = reinterpret_cast<const char16_t *>(word.constData());
    const qsizetype n = word.size();
    const qsizetype last = m_folded.size() - n;  // the last place the word can start
    const auto matchesAt = [&](qsizetype start) {
        return std::equal(needle, needle + n, text + start);
    };
    if (m_charCount[word[anchor].unicode()] < quint32(m_folded.size() / 256)) {
        for (qsizetype at = from + anchor; (at = all.indexOf(word[anchor], at)) >= 0; ++at) {
            const qsizetype start = at - anchor;
            if (start > last)
                return -1;
            if (matchesAt(start))
                return start;
        }
        return -1;
    }
    // The first, the rarest and the last character must all be in place.
    const char16_t first = needle[0], rare = needle[anchor], end = needle[n - 1];
    const auto candidateAt = [&](const char16_t *p) {
        return (p[0] == first) & (p[anchor] == rare) & (p[n - 1] == end);
    };
    qsizetype start = from;
#if defined(__SSE2__)
    // Eight places at a time: the three characters compared in one vector
    // each; places with all three in place are checked one by one.
    const __m128i firsts = _mm_set1_epi16(short(first)), rares = _mm_set1_epi16(short(rare)),
                  ends = _mm_set1_epi16(short(end));
    const auto load = [](const char16_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); };
    for (; start + 7 <= last; start += 8) {
        const char16_t *p = text + start;
        const __m128i hits = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi16(load(p), firsts),
                                                         _mm_cmpeq_epi16(load(p + anchor), rares)),
                                           _mm_cmpeq_epi16(load(p + n - 1), ends));
        if (_mm_movemask_epi8(hits) == 0)
            continue;
        for (qsizetype i = 0; i < 8; ++i) {
            if (candidateAt(p + i) && matchesAt(start + i))
                return start + i;
        }
    }
#endif
    for (; start <= last; ++start) {
        if (candidateAt(text + start) && matchesAt(start))
            return start;
    }
    return -1;
}

void ClipFilter::prepare(const ClipGridModel &grid)
{
    if (!m_foldedValid || m_rowStart.size() != size_t(grid.gridRowCount()) + 1)
        foldList(grid);
}

int ClipFilter::rowAt(qsizetype position) const
{
    return int(std::upper_bound(m_rowStart.begin(), m_rowStart.end(), position) - m_rowStart.begin()) - 1;
}

std::vector<int> ClipFilter::firstMatches(const ClipGridModel &grid, int limit)
{
    std::vector<int> rows;
    const auto isClip = [&grid](int row) { return !grid.cell(1, row).isEmpty(); };  // an empty slot is no clip
    if (m_words.isEmpty()) {
        for (int row = grid.fixedRows(); row < grid.gridRowCount() && int(rows.size()) < limit; ++row) {
            if (isClip(row))
                rows.push_back(row);
        }
        return rows;
    }
    prepare(grid);
    // Each place of the longest word names a candidate row; the row matches
    // when it holds the other words too.
    const QString &word = m_words.first();
    qsizetype from = m_rowStart[size_t(std::min(grid.fixedRows(), grid.gridRowCount()))];
    while (int(rows.size()) < limit) {
        const qsizetype hit = findWord(word, from);
        if (hit < 0)
            break;
        const int row = rowAt(hit);
        const QStringView clip = QStringView(m_folded).sliced(m_rowStart[size_t(row)],
                                                              m_rowStart[size_t(row) + 1] - m_rowStart[size_t(row)]);
        const bool holdsAll = std::all_of(m_words.begin() + 1, m_words.end(),
                                          [&clip](const QString &other) { return clip.contains(other); });
        if (holdsAll && isClip(row))
            rows.push_back(row);
        from = m_rowStart[size_t(row) + 1];
    }
    return rows;
}
