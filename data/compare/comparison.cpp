/*
 * Holds the differences between the document's table and a second file, and keeps them in step
 * with the document. A full run of compareAll() rebuilds m_d after a start, stop, load or save,
 * and reset() is emitted after it, so listeners read finished results. An edit takes the cheaper
 * path through compareEntry(), which corrects one entry and the totals in place. The taking
 * functions turn difference bits into edits for the caller to apply; nothing here changes the
 * document.
 */
#include "comparison.h"

#include "comparetexts.h"
#include "tablecompare.h"

#include <QFileInfo>

#include <bit>

namespace morvella {

Comparison::Comparison(const Document &document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    // The whole entry is compared again, whichever column changed. Passing `this` as context ends
    // the connection when this object is destroyed.
    connect(&document, &Document::valueChanged, this, [this](int slot, int) { compareEntry(slot); });
    connect(&document, &Document::loaded, this, &Comparison::documentLoaded);
    // A save writes the tokens the game misread as the values the editor shows.
    connect(&document, &Document::saved, this, [this] {
        if (isActive()) {
            compareAll();
            emit reset();
        }
    });
}

bool Comparison::compareWith(const QString &path, StatusSink &status)
{
    if (m_document.table().entryCount() == 0) {
        status.setStatus(comparetexts::refusedCaption(comparetexts::nothingLoaded()));
        return false;
    }
    QString reason;
    // The running comparison is replaced only after this read succeeds, so a refused file leaves
    // the earlier one in place.
    std::optional<OtherFile> file = readOtherFile(path, m_document.game(), reason);
    if (!file) {
        status.setStatus(comparetexts::refusedCaption(reason));
        return false;
    }
    compareWith(std::move(*file));
    status.setStatus(caption());
    return true;
}

// A call without `only` also clears the restriction left by an earlier merge, since m_only is
// replaced along with the file.
void Comparison::compareWith(OtherFile file, std::vector<uint64_t> only)
{
    m_other = std::move(file);
    m_only = std::move(only);
    compareAll();
    emit reset();
}

void Comparison::stop()
{
    if (!isActive())
        return;
    m_other.reset();
    m_only.clear();
    compareAll();
    emit reset();
}

void Comparison::documentLoaded()
{
    if (!isActive())
        return;
    // A merge's conflicts were of the table it was made with; another game's file compares with nothing.
    if (onlyConflicts() || m_document.game() != m_other->table.game() || m_document.table().entryCount() == 0) {
        stop();
        return;
    }
    // Slots may name other entries after a load, so the matches are rebuilt too, not just the
    // values.
    compareAll();
    emit reset();
}

void Comparison::compareAll()
{
    m_d = m_other ? compareTables(m_document.table(), m_document.readFacts(), m_other->table, &m_other->facts, m_only)
                  : TableDifferences{};
}

// Matches are kept, as an edit changes values and not names; an unmatched entry has nothing to
// compare and emits nothing. The entry's old share leaves the totals before its new one is added:
// with 7 differences, an entry going from 2 differing columns to 1 gives 7 - 2 + 1 = 6, and
// m_d.entries changes only if the entry starts or stops differing.
void Comparison::compareEntry(int slot)
{
    if (!m_other || slot < 1 || size_t(slot) >= m_d.match.size() || m_d.match[size_t(slot)] == 0)
        return;
    uint64_t &differing = m_d.differing[size_t(slot)];
    m_d.values -= std::popcount(differing);
    m_d.entries -= differing != 0;
    differing = morvella::differingColumns(m_document.table(), m_document.readFacts(), slot, m_other->table,
                                           &m_other->facts, m_d.match[size_t(slot)])
                & counted(slot);
    m_d.values += std::popcount(differing);
    m_d.entries += differing != 0;
    emit entryChanged(slot);
}

// An empty m_only lets all columns count; otherwise a slot beyond its end counts for nothing, the
// same rule compareTables() applies.
uint64_t Comparison::counted(int slot) const
{
    if (m_only.empty())
        return ~uint64_t(0);
    return size_t(slot) < m_only.size() ? m_only[size_t(slot)] : 0;
}

uint64_t Comparison::differingColumns(int slot) const
{
    return slot >= 1 && size_t(slot) < m_d.differing.size() ? m_d.differing[size_t(slot)] : 0;
}

int Comparison::otherSlot(int slot) const
{
    return slot >= 1 && size_t(slot) < m_d.match.size() ? m_d.match[size_t(slot)] : 0;
}

bool Comparison::onlyHere(int slot) const
{
    return slot >= 1 && size_t(slot) < m_d.match.size() && m_d.match[size_t(slot)] == 0;
}

std::optional<double> Comparison::otherValue(int slot, int column) const
{
    const int there = otherSlot(slot);
    if (there == 0)
        return std::nullopt;
    return fileReading(m_other->table, &m_other->facts, there, column);
}

std::vector<int> Comparison::differingEntries() const
{
    std::vector<int> entries;
    entries.reserve(size_t(m_d.entries));
    for (size_t slot = 1; slot < m_d.differing.size(); ++slot)
        if (m_d.differing[slot])
            entries.push_back(int(slot));
    return entries;
}

std::vector<ValueEdit> Comparison::taking(int slot, int column) const
{
    if (!differs(slot, column))
        return {};
    // Dereferencing is sound because a difference bit is set only for a matched slot, for which
    // otherValue() returns a value.
    return {{slot, column, *otherValue(slot, column)}};
}

std::vector<ValueEdit> Comparison::takingEntry(int slot) const
{
    std::vector<ValueEdit> edits;
    // `left &= left - 1` clears the lowest set bit, so edits come in column order: 0b10100 gives
    // column 2, then column 4.
    for (uint64_t left = differingColumns(slot); left; left &= left - 1) {
        const int column = std::countr_zero(left);
        edits.push_back({slot, column, *otherValue(slot, column)});
    }
    return edits;
}

std::vector<ValueEdit> Comparison::takingAll() const
{
    std::vector<ValueEdit> edits;
    edits.reserve(size_t(m_d.values));
    for (const int slot : differingEntries()) {
        const std::vector<ValueEdit> entry = takingEntry(slot);
        edits.insert(edits.end(), entry.begin(), entry.end());
    }
    return edits;
}

QString Comparison::caption() const
{
    if (!m_other)
        return QString();
    return comparetexts::comparisonCaption(QFileInfo(m_other->path).fileName(), m_d.values, m_d.entries,
                                           m_other->stoppedAtLine, onlyConflicts());
}

} // namespace morvella
