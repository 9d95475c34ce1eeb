#pragma once

#include "gamecheck.h"

#include <QAbstractListModel>

#include <vector>

namespace morvella {

// Findings as list rows: the level's mark, the place and the finding in
// words; Qt::UserRole holds the entry's slot, 0 for the file as a whole. The
// notes, which come last, follow a heading of their own that cannot be chosen.
class FindingsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setFindings(const ParticleTable &table, const std::vector<Finding> &findings);

private:
    struct Row
    {
        QString text;
        int level; // kNoFinding for the heading
        int slot;
    };
    std::vector<Row> m_rows;
};

} // namespace morvella
