#pragma once

#include <QAbstractTableModel>

#include <vector>

namespace morvella {

class Comparison;
class Document;

// The comparison's differences as table rows, grouped by entry: a row for
// the entry with its count, then one for each value that differs, with the
// field, this file's value and the other's; then the entries in one file
// only. It follows the comparison, which follows every edit. Qt::UserRole
// holds a row's slot here (0 for an entry of the other file only),
// Qt::UserRole + 1 its column (-1 for a row of the entry as a whole).
class DifferencesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    DifferencesModel(const Document &document, const Comparison &comparison, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int slotAt(int row) const;
    int columnAt(int row) const;

private:
    enum class Kind { Entry, Value, OnlyHere, OnlyThere };
    struct Row
    {
        Kind kind;
        // The entry's slot in this file; for an entry of the other file only, its slot there.
        int slot;
        int column;
        bool operator<(const Row &other) const;
    };
    void rebuild();
    void entryChanged(int slot);
    // The rows of the entry in `slot` as the comparison stands.
    void appendEntry(std::vector<Row> &rows, int slot) const;
    QString entryName(const Row &row) const;

    const Document &m_document;
    const Comparison &m_comparison;
    std::vector<Row> m_rows;
};

} // namespace morvella
