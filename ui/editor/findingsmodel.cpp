/*
 * Holds findings as ready-made list rows, with a heading before the first note. setFindings turns
 * the given findings into text at once and keeps neither them nor the table, so the rows stay as
 * they are until it is called again.
 */
#include "findingsmodel.h"

#include "findinggroups.h"
#include "markpainter.h"

#include <QFont>

namespace morvella {

int FindingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FindingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return QVariant();
    const Row &row = m_rows[size_t(index.row())];
    // The level kNoFinding marks the heading, which gets bold type in place of an icon and a level
    // word.
    const bool heading = row.level == kNoFinding;
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case Qt::DecorationRole:
        return heading ? QVariant() : QVariant(MarkPainter::icon(row.level));
    case Qt::FontRole: {
        if (!heading)
            return QVariant();
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::AccessibleDescriptionRole:
        return heading ? QVariant() : QVariant(levelWord(row.level));
    case Qt::UserRole:
        return row.slot;
    default:
        return QVariant();
    }
}

Qt::ItemFlags FindingsModel::flags(const QModelIndex &index) const
{
    // Leaving out ItemIsSelectable keeps the heading from being chosen.
    if (index.isValid() && size_t(index.row()) < m_rows.size() && m_rows[size_t(index.row())].level == kNoFinding)
        return Qt::ItemIsEnabled;
    return QAbstractListModel::flags(index);
}

void FindingsModel::setFindings(const ParticleTable &table, const std::vector<Finding> &findings)
{
    // The rows change between begin and end of the reset, so views discard their old indexes.
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(findings.size());
    bool notesBegun = false;
    for (const Finding &f : findings) {
        // The heading is added once, at the first unmarked finding; a marked one after it would
        // stand beneath the heading, so notes have to come last. Slot 0 ties the heading to no
        // entry.
        if (!isMarked(f) && !notesBegun) {
            notesBegun = true;
            m_rows.push_back({QStringLiteral("Hinweise: harmlos, im Spiel ohne sichtbare Wirkung"), kNoFinding, 0});
        }
        m_rows.push_back({findingLine(table, f), levelOf(f), f.slot});
    }
    endResetModel();
}

} // namespace morvella
