#pragma once

#include "gamecheck.h"

#include <QAbstractListModel>

#include <vector>

namespace morvella {

class Document;

// What the findings window lists of the document's findings (see
// FindingsModel::listed), as list rows: the level's mark, the place and the
// finding in words; Qt::UserRole holds the entry's slot, 0 for the file as a
// whole. The notes, which come last, follow a heading of their own that
// cannot be chosen. The rows follow the findings as they change.
class FindingsListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit FindingsListModel(const Document &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void show(std::vector<Finding> listed);

    // The words are made as the view asks for a row: a long file of odd
    // values lists many, and an edit may list them anew.
    struct Row
    {
        size_t finding; // into m_listed
        int level;      // kNoFinding for the heading
        int slot;
    };
    const Document &m_document;
    std::vector<Finding> m_listed;
    std::vector<Row> m_rows;
};

} // namespace morvella
