/*
 * Flattens the comparison of two particle tables into rows that hold only a kind, a slot and a
 * column; data() looks the names and values up when asked. A reset of the comparison rebuilds all
 * rows, while a change of one entry replaces just that entry's block. Both get the block from
 * appendEntry(). The rows must stay in the order of operator<, because entryChanged() finds its
 * block by binary search.
 */
#include "differencesmodel.h"

#include "codepage.h"
#include "columns.h"
#include "comparison.h"
#include "numberforms.h"

#include <QFileInfo>
#include <QFont>

#include <algorithm>
#include <bit>

namespace morvella {

namespace {

enum Section { EntrySection, FieldSection, ThisSection, OtherSection, SectionCount };

QString valueCount(int count)
{
    return count == 1 ? QStringLiteral("1 Wert anders") : QStringLiteral("%1 Werte anders").arg(count);
}

} // namespace

// Rows by slot, the entries of the other file only after all others.
bool DifferencesModel::Row::operator<(const Row &other) const
{
    // The column is left out on purpose, so all rows of one slot count as equal and form one
    // block. As false sorts before true, slot 3 of the other file only comes after slot 80 of this
    // one.
    const auto order = [](const Row &row) { return std::pair(row.kind == Kind::OnlyThere, row.slot); };
    return order(*this) < order(other);
}

// Document and comparison are kept as references and must outlive the model. The rebuild at the
// end picks up a comparison that is already active, whose reset signal has passed.
DifferencesModel::DifferencesModel(const Document &document, const Comparison &comparison, QObject *parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_comparison(comparison)
{
    connect(&comparison, &Comparison::reset, this, &DifferencesModel::rebuild);
    connect(&comparison, &Comparison::entryChanged, this, &DifferencesModel::entryChanged);
    rebuild();
}

int DifferencesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DifferencesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SectionCount;
}

QVariant DifferencesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case EntrySection:
        return QStringLiteral("Eintrag");
    case FieldSection:
        return QStringLiteral("Feld");
    case ThisSection:
        return QStringLiteral("Diese Datei");
    case OtherSection:
        return m_comparison.other() ? QFileInfo(m_comparison.other()->path).fileName() : QStringLiteral("Andere Datei");
    default:
        return QVariant();
    }
}

QString DifferencesModel::entryName(const Row &row) const
{
    // The slot of an OnlyThere row counts in the other file's table, so the same number here could
    // name a different entry.
    const ParticleTable &table = row.kind == Kind::OnlyThere ? m_comparison.other()->table : m_document.table();
    return QStringLiteral("%1 %2").arg(row.slot).arg(fromWindows1252(table.name(row.slot)));
}

QVariant DifferencesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return QVariant();
    const Row &row = m_rows[size_t(index.row())];
    // Goes through slotAt() instead of row.slot, so that an entry of the other file only gives 0
    // and is not taken for a slot of this file.
    if (role == Qt::UserRole)
        return slotAt(index.row());
    if (role == Qt::UserRole + 1)
        return row.column;
    if (role == Qt::FontRole && row.kind == Kind::Entry) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QVariant();
    switch (index.column()) {
    case EntrySection:
        return entryName(row);
    case FieldSection:
        switch (row.kind) {
        case Kind::Entry:
            // The mask has one bit for each differing column, so its set bits are the count.
            return valueCount(std::popcount(m_comparison.differingColumns(row.slot)));
        case Kind::Value:
            return QString::fromUtf8(kColumns[size_t(row.column)].group) + QLatin1Char(' ')
                   + QString::fromUtf8(kColumns[size_t(row.column)].caption);
        case Kind::OnlyHere:
            return QStringLiteral("nur in dieser Datei");
        case Kind::OnlyThere:
            return QStringLiteral("nur in %1").arg(QFileInfo(m_comparison.other()->path).fileName());
        }
        break;
    case ThisSection:
        return row.kind == Kind::Value ? formatDisplay(m_document.table().value(row.slot, row.column)) : QVariant();
    case OtherSection:
        // The dereference relies on appendEntry(), which makes Value rows only for slots that are
        // not onlyHere().
        return row.kind == Kind::Value ? formatDisplay(*m_comparison.otherValue(row.slot, row.column)) : QVariant();
    default:
        break;
    }
    return QVariant();
}

int DifferencesModel::slotAt(int row) const
{
    // 0 can stand for "none" because slots start at 1. A row out of range gets it as well.
    if (row < 0 || size_t(row) >= m_rows.size() || m_rows[size_t(row)].kind == Kind::OnlyThere)
        return 0;
    return m_rows[size_t(row)].slot;
}

int DifferencesModel::columnAt(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].column : -1;
}

void DifferencesModel::appendEntry(std::vector<Row> &rows, int slot) const
{
    if (m_comparison.onlyHere(slot)) {
        // A merge's conflicts are all the list has to tell.
        if (!m_comparison.onlyConflicts())
            rows.push_back({Kind::OnlyHere, slot, -1});
        return;
    }
    // No bit set means no rows at all, not even the heading, so equal entries do not appear.
    const uint64_t differing = m_comparison.differingColumns(slot);
    if (!differing)
        return;
    rows.push_back({Kind::Entry, slot, -1});
    // Each round takes the lowest set bit and clears it, which gives the columns in rising order.
    // For 20, binary 10100, the first row gets column 2, 20 & 19 leaves 16, the next gets column
    // 4, and 0 ends the loop.
    for (uint64_t left = differing; left; left &= left - 1)
        rows.push_back({Kind::Value, slot, std::countr_zero(left)});
}

void DifferencesModel::rebuild()
{
    beginResetModel();
    m_rows.clear();
    if (m_comparison.isActive()) {
        // Rising slots give the order that the binary search in entryChanged() needs.
        for (int slot = 1; slot <= m_document.table().entryCount(); ++slot)
            appendEntry(m_rows, slot);
        if (!m_comparison.onlyConflicts())
            for (const int slot : m_comparison.onlyThere())
                m_rows.push_back({Kind::OnlyThere, slot, -1});
    }
    endResetModel();
    // The header shows the other file's name, which may have changed with the reset.
    emit headerDataChanged(Qt::Horizontal, OtherSection, OtherSection);
}

// The entry's rows go and come anew: its count of rows may have changed.
void DifferencesModel::entryChanged(int slot)
{
    // The kind matters only in not being OnlyThere: the search then passes by a row of the other
    // file with the same slot number. If the slot has no rows yet, both bounds meet where they
    // belong.
    const Row key{Kind::Value, slot, -1};
    const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), key);
    const auto last = std::upper_bound(m_rows.begin(), m_rows.end(), key);
    std::vector<Row> rows;
    appendEntry(rows, slot);
    // Kept as numbers, since the iterators do not survive the erase below.
    const int at = int(first - m_rows.begin()), old = int(last - first);
    // The counts are compared first, so std::equal cannot read past the old block.
    if (old == int(rows.size()) && std::equal(rows.begin(), rows.end(), first, [](const Row &a, const Row &b) {
            return a.kind == b.kind && a.column == b.column;
        })) {
        // The same rows: only this file's values may show otherwise.
        if (old > 0)
            emit dataChanged(index(at, 0), index(at + old - 1, SectionCount - 1));
        return;
    }
    // Removal and insertion are announced separately, each before m_rows changes, as views need
    // it. Either part is skipped when empty, since Qt takes no empty range; an entry that became
    // equal is only removed.
    if (old > 0) {
        beginRemoveRows(QModelIndex(), at, at + old - 1);
        m_rows.erase(first, last);
        endRemoveRows();
    }
    if (!rows.empty()) {
        beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
        m_rows.insert(m_rows.begin() + at, rows.begin(), rows.end());
        endInsertRows();
    }
}

} // namespace morvella
