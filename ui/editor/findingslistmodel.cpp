/*
 * Presents the document's listed findings as a flat list, with a heading put in before the first
 * note. Rows keep an index into the stored findings, and data() makes the words from the current
 * table when a view asks. The document's findings signals trigger show(), which replaces findings
 * and rows together. The document is held by reference and must outlive the model.
 */
#include "findingslistmodel.h"

#include "document.h"
#include "findinggroups.h"
#include "markpainter.h"

#include <QFont>

namespace morvella {

FindingsListModel::FindingsListModel(const Document &document, QObject *parent)
    : QAbstractListModel(parent)
    , m_document(document)
{
    // After a load or a save the places may name other entries, so the rows
    // are made anew; an edit that leaves the list as it was keeps the chosen row.
    connect(&document.findings(), &FindingsModel::findingsChanged, this,
            [this] { show(m_document.findings().listed()); });
    connect(&document.findings(), &FindingsModel::entryFindingsChanged, this, [this] {
        // A model reset makes views drop their current row, so an unchanged list is not shown
        // again.
        if (std::vector<Finding> listed = m_document.findings().listed(); listed != m_listed)
            show(std::move(listed));
    });
    show(document.findings().listed());
}

int FindingsListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FindingsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return QVariant();
    const Row &row = m_rows[size_t(index.row())];
    const bool heading = row.level == kNoFinding;
    switch (role) {
    case Qt::DisplayRole:
        // The heading's index is a filler 0, so it must not be looked up: it would show the first
        // finding's words.
        return heading ? QStringLiteral("Hinweise: harmlos, im Spiel ohne sichtbare Wirkung")
                       : findingLine(m_document.table(), m_listed[row.finding]);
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

Qt::ItemFlags FindingsListModel::flags(const QModelIndex &index) const
{
    // Enabled but not selectable, so the heading is drawn normally and cannot be chosen.
    if (index.isValid() && size_t(index.row()) < m_rows.size() && m_rows[size_t(index.row())].level == kNoFinding)
        return Qt::ItemIsEnabled;
    return QAbstractListModel::flags(index);
}

void FindingsListModel::show(std::vector<Finding> listed)
{
    beginResetModel();
    // Replaced inside the reset, since the old rows index into the old findings.
    m_listed = std::move(listed);
    m_rows.clear();
    m_rows.reserve(m_listed.size());
    bool notesBegun = false;
    for (size_t k = 0; k < m_listed.size(); ++k) {
        const Finding &f = m_listed[k];
        // Relies on the notes coming last. Two marked findings and three notes give six rows:
        // findings 0 and 1, the heading, then findings 2 to 4.
        if (!isMarked(f) && !notesBegun) {
            notesBegun = true;
            m_rows.push_back({0, kNoFinding, 0});
        }
        m_rows.push_back({k, levelOf(f), f.slot});
    }
    endResetModel();
}

} // namespace morvella
