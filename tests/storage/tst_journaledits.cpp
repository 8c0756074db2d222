#include "TestFiles.h"
#include "TestMain.h"
#include "document/ClipGridModel.h"
#include "document/ClipList.h"
#include "document/GridListFile.h"
#include "features/capture/CapturePlacement.h"
#include "features/lists/JournalWriter.h"
#include "storage/ClipListFormat.h"
#include "storage/RecoveryJournal.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Change = std::function<void(ClipGridModel &, QRandomGenerator &)>;

// A clip row chosen at random.
int anyRow(const ClipGridModel &grid, QRandomGenerator &rng)
{
    return grid.fixedRows() + int(rng.bounded(grid.gridRowCount() - grid.fixedRows()));
}

// Texts that a list file keeps exactly: both line ends, a lone CR, tabs,
// byte 1 and a form feed line, blanks, other scripts, and now and then a
// long one.
QString anyText(QRandomGenerator &rng)
{
    static const QStringList texts = {"plain", "two\r\nlines", "unix\nline ends\n", "\x01not metadata",
                                      "x\r\n\x0c\r\ny", "  ", "", "tab\tand\rCR", QString::fromUtf8("ünï 😀"),
                                      "\n\nleading"};
    if (rng.bounded(40) == 0)
        return QString(int(20000 + rng.bounded(60000)), QChar(u'a' + int(rng.bounded(26))));
    return texts[int(rng.bounded(texts.size()))] + QString::number(rng.bounded(100));
}

// Every kind of change of the list, through the list's own operations.
const std::vector<std::pair<const char *, Change>> &changeKinds()
{
    static const std::vector<std::pair<const char *, Change>> kinds = {
        {"capture at the top", [](ClipGridModel &g, QRandomGenerator &r) { PlaceCapturedText(g, anyText(r), {false, false, 0}); }},
        {"capture from the bottom", [](ClipGridModel &g, QRandomGenerator &r) { PlaceCapturedText(g, anyText(r), {false, true, 0}); }},
        {"capture appended", [](ClipGridModel &g, QRandomGenerator &r) { PlaceCapturedText(g, anyText(r), {true, false, anyRow(g, r)}); }},
        {"text replaced", [](ClipGridModel &g, QRandomGenerator &r) { g.setCell(1, anyRow(g, r), anyText(r)); }},
        {"title", [](ClipGridModel &g, QRandomGenerator &r) { g.setCell(0, anyRow(g, r), "title \"" + anyText(r) + "\""); }},
        {"type", [](ClipGridModel &g, QRandomGenerator &r) { g.setClipType(anyRow(g, r), quint16(r.bounded(65536))); }},
        {"colour", [](ClipGridModel &g, QRandomGenerator &r) { g.setClipColor(anyRow(g, r), qint32(r.generate())); }},
        {"record added", [](ClipGridModel &g, QRandomGenerator &r) { EnsureClipRecord(g, anyRow(g, r)); }},
        {"record dropped", [](ClipGridModel &g, QRandomGenerator &r) { g.setRecord(anyRow(g, r), nullptr); }},
        {"row cleared", [](ClipGridModel &g, QRandomGenerator &r) { g.clearRow(anyRow(g, r)); }},
        {"row inserted", [](ClipGridModel &g, QRandomGenerator &r) { g.insertGridRow(anyRow(g, r)); }},
        // The list keeps a clip row, as the program's own commands do.
        {"row deleted", [](ClipGridModel &g, QRandomGenerator &r) {
             if (g.gridRowCount() - g.fixedRows() > 1)
                 g.deleteRowAt(anyRow(g, r));
         }},
        {"rows removed", [](ClipGridModel &g, QRandomGenerator &r) { g.removeRowsKeepingCount({anyRow(g, r), anyRow(g, r), anyRow(g, r)}); }},
        {"duplicates removed", [](ClipGridModel &g, QRandomGenerator &) { g.removeRowsKeepingCount(DuplicateClipRows(g)); }},
        {"row moved", [](ClipGridModel &g, QRandomGenerator &r) { g.exchangeRows(anyRow(g, r), anyRow(g, r)); }},
        {"sorted by text", [](ClipGridModel &g, QRandomGenerator &r) { g.sortRows(1, r.bounded(2) == 0); }},
        {"sorted by title", [](ClipGridModel &g, QRandomGenerator &r) { g.sortRows(0, r.bounded(2) == 0); }},
        {"blank rows to the bottom", [](ClipGridModel &g, QRandomGenerator &) { g.moveBlankRowsToBottom(); }},
        {"row count", [](ClipGridModel &g, QRandomGenerator &r) { ApplyClipRows(g, 2 + int(r.bounded(12))); }},
        {"rows cut off", [](ClipGridModel &g, QRandomGenerator &r) { g.setGridRowCount(2 + int(r.bounded(12))); }},
        {"list cleared", [](ClipGridModel &g, QRandomGenerator &) { ClearClipRows(g); }},
        {"list opened", [](ClipGridModel &g, QRandomGenerator &r) {
             ClearClipRows(g);
             ApplyParsedClips(g, g.fixedRows(), DecodeClipList(clipFile({anyText(r), anyText(r)}), 2));
         }},
        // Changes no record describes: the whole list is written instead.
        {"column inserted", [](ClipGridModel &g, QRandomGenerator &r) { g.insertGridColumn(int(r.bounded(2))); }},
        {"column deleted", [](ClipGridModel &g, QRandomGenerator &r) {
             g.deleteColumnAt(int(r.bounded(g.gridColumnCount())));
             g.setGridColumnCount(2);
         }},
    };
    return kinds;
}

// A list of a few clips, each with a record, some with titles and colours.
void setUpList(ClipGridModel &grid, QRandomGenerator &rng)
{
    SetUpClipRows(grid, 2 + int(rng.bounded(10)));
    for (int r = grid.fixedRows(); r < grid.gridRowCount(); ++r) {
        grid.setCell(1, r, anyText(rng));
        if (rng.bounded(3) == 0)
            grid.setCell(0, r, "t" + QString::number(r));
        if (rng.bounded(4) == 0)
            grid.setClipColor(r, 0x00FF00);
    }
}

// What the recovered list's save writes; "none" for nothing to recover.
QByteArray savedBytes(const std::optional<RecoveryJournal::Snapshot> &recovered)
{
    if (!recovered)
        return "none";
    std::vector<ClipRowCopy> rows;
    for (const ParsedClip &clip : recovered->clips) {
        ClipRowCopy row{clip.text, clip.meta};
        if (row.meta)
            row.meta->text = clip.text;
        rows.push_back(std::move(row));
    }
    return EncodeClipList(rows);
}

// A list followed by the journal's writer, as the main window follows its own.
struct JournaledList {
    QTemporaryDir dir;
    ClipGridModel grid;
    std::unique_ptr<JournalWriter> writer;
    QString path;

    JournaledList()
    {
        path = dir.path() + "/journal";
        writer = std::make_unique<JournalWriter>(std::make_unique<RecoveryJournal>(path));
        writer->follow(grid);
    }
    // A record written and synced, as a journal tick makes it.
    void record()
    {
        writer->record("/lists/a.clp");
        writer->waitForIdle();
    }
};

} // namespace

// The recovery journal records changes, not the list: replaying them after
// the newest whole list must give exactly the list a save would write, at
// whatever point the run was killed.
class TestJournalEdits : public QObject
{
    Q_OBJECT
private slots:
    void everyKindOfChangeReplays_data();
    void everyKindOfChangeReplays();
    void killedAtRandomPoints();
    void damageMidwayIsReported();
    void aSaveIsRecordedWithoutTheList();
    void manyChangesStartAfreshWithTheList();
};

void TestJournalEdits::everyKindOfChangeReplays_data()
{
    QTest::addColumn<int>("kind");
    for (size_t k = 0; k < changeKinds().size(); ++k)
        QTest::newRow(changeKinds()[k].first) << int(k);
}

void TestJournalEdits::everyKindOfChangeReplays()
{
    QFETCH(int, kind);
    for (quint32 seed = 1; seed <= 20; ++seed) {
        QRandomGenerator rng(seed);
        JournaledList list;
        setUpList(list.grid, rng);
        list.record();
        for (int i = 0; i < 3; ++i) {
            changeKinds()[size_t(kind)].second(list.grid, rng);
            list.record();
            QCOMPARE(savedBytes(RecoveryJournal::lastWholeRecord(readAll(list.path))), EncodeClipList(list.grid));
        }
    }
}

void TestJournalEdits::killedAtRandomPoints()
{
    // A few hundred sequences of random changes, a record after one or more
    // of them. A kill cuts the journal at any byte: what comes back is what
    // a save wrote at the last record wholly on the disk before the cut.
    QRandomGenerator rng(2026);
    for (int sequence = 0; sequence < 300; ++sequence) {
        JournaledList list;
        setUpList(list.grid, rng);
        // Where each record of the file's current content ends, and what a
        // save wrote then.
        std::vector<std::pair<qsizetype, QByteArray>> ends;
        QByteArray bytes;
        const int steps = 5 + int(rng.bounded(25));
        for (int step = 0; step < steps; ++step) {
            const int changes = 1 + int(rng.bounded(3));
            for (int c = 0; c < changes; ++c)
                changeKinds()[rng.bounded(quint32(changeKinds().size()))].second(list.grid, rng);
            list.record();
            QByteArray now = readAll(list.path);
            if (now.size() < bytes.size() || !now.startsWith(bytes.left(64)))
                ends.clear();  // started afresh with the whole list
            bytes = now;
            ends.emplace_back(bytes.size(), EncodeClipList(list.grid));
            if (rng.bounded(10) == 0) {
                // Saved: a record says so, and there is nothing to recover.
                list.writer->clear();
                list.writer->waitForIdle();
                bytes = readAll(list.path);
                ends.emplace_back(bytes.size(), QByteArray("none"));
            }
            QCOMPARE(savedBytes(RecoveryJournal::lastWholeRecord(bytes)), ends.back().second);
            // A kill during the last record: it is torn, and dropped.
            if (ends.size() >= 2 && ends.back().first > ends[ends.size() - 2].first) {
                const qsizetype from = ends[ends.size() - 2].first;
                const qsizetype cut = from + qsizetype(rng.bounded(quint32(bytes.size() - from)));
                const auto torn = RecoveryJournal::lastWholeRecord(bytes.left(cut));
                QCOMPARE(savedBytes(torn), ends[ends.size() - 2].second);
                QVERIFY(!torn || !torn->damaged);
            }
        }
        // A kill at any other byte after the whole list.
        for (int cuts = 0; cuts < 5 && ends.size() >= 2; ++cuts) {
            const qsizetype cut = ends.front().first + qsizetype(rng.bounded(quint32(bytes.size() - ends.front().first + 1)));
            auto last = ends.begin();
            for (auto it = ends.begin(); it != ends.end() && it->first <= cut; ++it)
                last = it;
            QCOMPARE(savedBytes(RecoveryJournal::lastWholeRecord(bytes.left(cut))), last->second);
        }
    }
}

void TestJournalEdits::damageMidwayIsReported()
{
    // A record that fails its checksum with records after it: the list comes
    // back as it was before that record, and the journal says it is damaged.
    QRandomGenerator rng(7);
    JournaledList list;
    setUpList(list.grid, rng);
    list.record();
    std::vector<std::pair<qsizetype, QByteArray>> ends;
    ends.emplace_back(QFileInfo(list.path).size(), EncodeClipList(list.grid));
    for (const char *text : {"second", "third", "fourth"}) {
        PlaceCapturedText(list.grid, text, {false, false, 0});
        list.record();
        ends.emplace_back(QFileInfo(list.path).size(), EncodeClipList(list.grid));
    }
    const QByteArray bytes = readAll(list.path);
    for (size_t damaged = 1; damaged + 1 < ends.size(); ++damaged) {
        QByteArray flipped = bytes;
        const qsizetype at = ends[damaged].first - 2;  // inside the record after ends[damaged - 1]
        flipped[at] = char(flipped[at] ^ 0x40);
        const auto got = RecoveryJournal::lastWholeRecord(flipped);
        QVERIFY(got.has_value());
        QCOMPARE(savedBytes(got), ends[damaged - 1].second);
        QVERIFY(got->damaged);
    }
    // The last record damaged is a torn end: no damage to report.
    QByteArray flipped = bytes;
    flipped[flipped.size() - 2] = char(flipped[flipped.size() - 2] ^ 0x40);
    const auto got = RecoveryJournal::lastWholeRecord(flipped);
    QCOMPARE(savedBytes(got), ends[ends.size() - 2].second);
    QVERIFY(!got->damaged);
}

void TestJournalEdits::aSaveIsRecordedWithoutTheList()
{
    // A huge clip is written once: neither the captures after it nor a save
    // and the changes after the save write it again.
    QRandomGenerator rng(3);
    JournaledList list;
    SetUpClipRows(list.grid, 50);
    list.grid.setCell(1, 1, QString(2 * 1000 * 1000, 'h'));
    list.record();
    const qint64 whole = QFileInfo(list.path).size();
    QVERIFY(whole > 2 * 1000 * 1000);
    for (int i = 0; i < 20; ++i) {
        PlaceCapturedText(list.grid, "capture " + QString::number(i), {false, false, 0});
        list.record();
        if (i == 10) {
            list.writer->clear();
            list.writer->waitForIdle();
            QVERIFY(!RecoveryJournal(list.path).recover().has_value());
        }
    }
    QVERIFY2(QFileInfo(list.path).size() < whole + 20 * 1024, qPrintable(QString::number(QFileInfo(list.path).size())));
    QCOMPARE(savedBytes(RecoveryJournal(list.path).recover()), EncodeClipList(list.grid));
}

void TestJournalEdits::manyChangesStartAfreshWithTheList()
{
    // Changes grown past twice the list (and a megabyte) give way to the
    // list alone; a later run goes on after it.
    JournaledList list;
    SetUpClipRows(list.grid, 6);
    qint64 largest = 0;
    int restarts = 0;
    for (int i = 0; i < 100; ++i) {
        const qint64 before = QFileInfo(list.path).size();
        PlaceCapturedText(list.grid, QString(50000, QChar(u'a' + i % 26)), {false, false, 0});
        list.record();
        const qint64 size = QFileInfo(list.path).size();
        restarts += size < before ? 1 : 0;
        largest = std::max(largest, size);
        QCOMPARE(savedBytes(RecoveryJournal(list.path).recover()), EncodeClipList(list.grid));
    }
    QVERIFY(restarts >= 5);
    QVERIFY2(largest < (1 << 20) + 60000, qPrintable(QString::number(largest)));
    list.writer.reset();
    RecoveryJournal later(list.path);
    QString error;
    QVERIFY(later.append("", {ClipRowCopy{"later", std::nullopt}}, &error));
    QCOMPARE(savedBytes(later.recover()), EncodeClipList(std::vector<ClipRowCopy>{{"later", std::nullopt}}));
}

SNAPHOLD_TEST_GUILESS_MAIN(TestJournalEdits)
#include "tst_journaledits.moc"
