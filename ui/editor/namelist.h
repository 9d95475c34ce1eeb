#pragma once

#include <QComboBox>

namespace morvella {

class Comparison;
class Document;
class NameListModel;

// The drop-down list of the entries. Closed, it shows the chosen entry's name
// in bold while that entry has changed values, and tells in its tooltip what
// the document's findings say about the entry's name or line and about the
// table as a whole; open, it marks each entry by itself.
class NameList : public QComboBox
{
    Q_OBJECT

public:
    NameList(const Document &document, QWidget *parent);

    // The slot that edits go to: the chosen entry, or slot 0 while there is none.
    int chosenSlot() const { return currentIndex() + 1; }
    // The names anew from the table, the first entry chosen if there is one.
    void refill();
    // Chooses the entry in `slot`, as a click in the open list does.
    void choose(int slot);
    // See NameListModel::followComparison.
    void followComparison(const Comparison &comparison);

signals:
    // The user or the program chose the entry in `slot`.
    void entryChosen(int slot);

private:
    // The closed list's marks for the entry chosen.
    void showChosenEntry();

    const Document &m_document;
    NameListModel *m_model;
};

} // namespace morvella
