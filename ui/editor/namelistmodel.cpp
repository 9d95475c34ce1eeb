/*
 * Serves the entries to a list view from two kinds of state. The names are a decoded copy that
 * refill() takes from the table, so refill() has to run again whenever the entries change. The
 * marks are not stored: data() asks the document, its findings and the comparison for them on each
 * call, and the connected signals merely announce which rows and roles to ask for again. Slots
 * count from 1 and rows from 0, which is why the two are converted at every crossing.
 */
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
    // An edit may change the entry's mark of changed values, a save ends them all.
    connect(&document, &Document::valueChanged, this, [this](int slot, int) {
        // The icon is left out, since it depends on findings and comparison alone, whose own
        // signals announce it.
        rowChanged(slot, {Qt::FontRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    });
    connect(&document, &Document::saved, this, [this] {
        allRowsChanged({Qt::FontRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    });
    const QList<int> findingRoles = {Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole};
    connect(&document.findings(), &FindingsModel::findingsChanged, this,
            [this, findingRoles] { allRowsChanged(findingRoles); });
    connect(&document.findings(), &FindingsModel::entryFindingsChanged, this,
            [this, findingRoles](int slot) { rowChanged(slot, findingRoles); });
}

int NameListModel::rowCount(const QModelIndex &parent) const
{
    // A list's rows have no children, so a valid parent has none to count.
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
    const int slot = index.row() + 1;
    const int level = m_document.findings().worstLevel(slot);
    const bool compared = m_comparison && m_comparison->isActive();
    // The result is a bit mask with one set bit for each differing column: binary 1010 counts as 2
    // and is told as "2 Werte".
    const int differing = compared ? std::popcount(m_comparison->differingColumns(slot)) : 0;
    const bool onlyHere = compared && m_comparison->onlyHere(slot);
    if (role == Qt::DecorationRole) {
        // Differing values (1) win over an entry missing from the other file (2); 0 leaves the
        // finding's level alone to decide whether there is an icon.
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
    // The address is kept, not a copy, so the comparison must live as long as this model asks it
    // for marks.
    m_comparison = &comparison;
    connect(&comparison, &Comparison::reset, this, [this] {
        allRowsChanged({Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    });
    connect(&comparison, &Comparison::entryChanged, this, [this](int slot) {
        rowChanged(slot, {Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    });
}

void NameListModel::refill()
{
    const ParticleTable &table = m_document.table();
    // A reset invalidates the view's indexes, so NameList::refill() chooses an entry anew
    // afterwards.
    beginResetModel();
    m_names.clear();
    m_names.reserve(table.entryCount());
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        m_names.append(fromWindows1252(table.name(slot)));
    endResetModel();
}

void NameListModel::rowChanged(int slot, const QList<int> &roles)
{
    // Slot 0, which stands for no entry, and slots past the names have no row to announce.
    if (slot < 1 || slot > m_names.size())
        return;
    const QModelIndex row = index(slot - 1);
    emit dataChanged(row, row, roles);
}

void NameListModel::allRowsChanged(const QList<int> &roles)
{
    // Without names the last row would be -1, which is no valid index.
    if (!m_names.isEmpty())
        emit dataChanged(index(0), index(int(m_names.size()) - 1), roles);
}

} // namespace morvella
