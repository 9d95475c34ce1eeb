#include "namelistmodel.h"

#include "codepage.h"
#include "comparison.h"
#include "document.h"
#include "findinggroups.h"
#include "markpainter.h"

#include <QFileInfo>

#include <bit>

namespace morvella {

NameListModel::NameListModel(const Document &document, QObject *parent)
    : QAbstractListModel(parent)
    , m_document(document)
{
    m_bold.setBold(true);
    m_normal.setBold(false);
    connect(&document, &Document::valueChanged, this, [this](int slot, int) { entryEdited(slot); });
    connect(&document, &Document::saved, this, &NameListModel::allChangesShown);
}

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_names[index.row()];
    const bool changed = m_document.entryChanged(index.row() + 1);
    if (role == Qt::FontRole)
        return changed ? m_bold : m_normal;
    if (role != Qt::DecorationRole && role != Qt::ToolTipRole && role != Qt::AccessibleDescriptionRole)
        return QVariant();
    const int level = size_t(index.row()) < m_levels.size() ? m_levels[size_t(index.row())] : kNoFinding;
    const int slot = index.row() + 1;
    const bool compared = m_comparison && m_comparison->isActive();
    const int differing = compared ? std::popcount(m_comparison->differingColumns(slot)) : 0;
    const bool onlyHere = compared && m_comparison->onlyHere(slot);
    if (role == Qt::DecorationRole) {
        const int difference = differing > 0 ? 1 : onlyHere ? 2 : 0;
        return level == kNoFinding && difference == 0 ? QVariant() : QVariant(MarkPainter::entryIcon(level, difference));
    }
    QStringList notes;
    if (changed)
        notes.append(QStringLiteral("Geändert"));
    if (level != kNoFinding)
        notes.append(levelWord(level) + QStringLiteral(": das Spiel liest diesen Eintrag anders, als er hier steht"));
    if (compared) {
        const QString other = QFileInfo(m_comparison->other()->path).fileName();
        if (differing > 0)
            notes.append(QStringLiteral("Anders als in %1: %2").arg(other, differing == 1 ? QStringLiteral("1 Wert")
                                                                                           : QStringLiteral("%1 Werte").arg(differing)));
        else if (onlyHere)
            notes.append(QStringLiteral("Nur in dieser Datei, nicht in %1").arg(other));
    }
    return notes.isEmpty() ? QVariant() : QVariant(notes.join(QStringLiteral(". ")));
}

void NameListModel::followComparison(const Comparison &comparison)
{
    m_comparison = &comparison;
    connect(&comparison, &Comparison::reset, this, [this] {
        allRowsChanged({Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    });
    connect(&comparison, &Comparison::entryChanged, this, [this](int slot) {
        if (slot >= 1 && slot <= m_names.size())
            emit dataChanged(index(slot - 1), index(slot - 1));
    });
}

void NameListModel::allRowsChanged(const QList<int> &roles)
{
    if (!m_names.isEmpty())
        emit dataChanged(index(0), index(int(m_names.size()) - 1), roles);
}

void NameListModel::refill()
{
    const ParticleTable &table = m_document.table();
    beginResetModel();
    m_names.clear();
    m_names.reserve(table.entryCount());
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        m_names.append(fromWindows1252(table.name(slot)));
    endResetModel();
}

void NameListModel::setLevels(std::vector<signed char> levels)
{
    m_levels = std::move(levels);
    if (!m_names.isEmpty())
        emit dataChanged(index(0), index(int(m_names.size()) - 1), {Qt::DecorationRole, Qt::ToolTipRole,
                                                                     Qt::AccessibleDescriptionRole});
}

// An edit changes the entry's mark of changed values and may end or bring a finding.
void NameListModel::entryEdited(int slot)
{
    if (slot < 1 || slot > m_names.size())
        return;
    std::vector<Finding> findings;
    checkEntry(m_document.table(), slot, m_document.readFacts(), findings);
    if (size_t(slot) <= m_levels.size())
        m_levels[size_t(slot - 1)] = static_cast<signed char>(groupByColumn(findings, gameOf(m_document.game())).worst);
    const QModelIndex row = index(slot - 1);
    emit dataChanged(row, row);
}

void NameListModel::allChangesShown()
{
    if (!m_names.isEmpty())
        emit dataChanged(index(0), index(int(m_names.size()) - 1), {Qt::FontRole, Qt::ToolTipRole,
                                                                     Qt::AccessibleDescriptionRole});
}

} // namespace morvella
