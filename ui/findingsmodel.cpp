/*
 * Holds the findings as finished rows, which setFindings() replaces all at once. The texts are
 * composed there, so data() needs neither the table nor the findings later.
 */
#include "findingsmodel.h"

#include "findinggroups.h"
#include "markpainter.h"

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
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case Qt::DecorationRole: {
        // The row's level is the index here, so the order must match the values of Level. Being
        // static, the icons are made once, at the first request.
        static const QIcon icons[] = {MarkPainter::icon(int(Level::Warning)), MarkPainter::icon(int(Level::Error))};
        return icons[row.level];
    }
    case Qt::AccessibleDescriptionRole:
        return levelWord(row.level);
    case Qt::UserRole:
        return row.slot;
    default:
        return QVariant();
    }
}

void FindingsModel::setFindings(const ParticleTable &table, const std::vector<Finding> &findings)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(findings.size());
    for (const Finding &f : findings)
        m_rows.push_back({findingPlace(table, f) + QStringLiteral(": ") + findingText(f), levelOf(f), f.slot});
    endResetModel();
}

} // namespace morvella
