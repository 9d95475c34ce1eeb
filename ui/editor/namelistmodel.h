#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QStringList>

namespace morvella {

class Comparison;
class Document;

// The entries of the document by name, row r for slot r + 1: with the mark
// of the document's findings at each entry they find fault with, and in bold
// each entry with changed values. The names are decoded for display only.
class NameListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit NameListModel(const Document &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The names anew from the table.
    void refill();
    // Marks the entries that differ from the file compared with, and those it has not.
    void followComparison(const Comparison &comparison);

private:
    // The marks of one entry's row, or of every row.
    void rowChanged(int slot, const QList<int> &roles);
    void allRowsChanged(const QList<int> &roles);

    const Document &m_document;
    const Comparison *m_comparison = nullptr;
    QStringList m_names;
    // They set the weight alone, the rest is the list's own. An unchanged
    // entry sets it too, since the list takes the bold of the closed combo
    // box while the chosen entry is changed.
    QFont m_bold, m_normal;
};

} // namespace morvella
