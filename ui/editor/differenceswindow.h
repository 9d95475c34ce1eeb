#pragma once

#include "document.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace morvella {

class Comparison;
class DifferencesModel;

// "Unterschiede", a tool window of `parent`: the comparison's differences by
// entry, with their count. Choosing a row reports its entry and field; the
// buttons ask for the other file's value of the row, of its entry, or all of them.
class DifferencesWindow : public QWidget
{
    Q_OBJECT

public:
    DifferencesWindow(const Document &document, const Comparison &comparison, QWidget *parent);

    // Opens the window in front, with the first row chosen.
    void open();

signals:
    // The row of the value in `column` of the entry in `slot`; column -1 for the entry as a whole.
    void chosen(int slot, int column);
    void takeRequested(const std::vector<ValueEdit> &edits);

private:
    void showCount();
    void take(const std::vector<ValueEdit> &edits);
    // The buttons that have something to take for the row chosen.
    void enableButtons();

    const Comparison &m_comparison;
    DifferencesModel *m_model;
    QLabel *m_count;
    QTableView *m_list;
    QPushButton *m_takeRow, *m_takeEntry, *m_takeAll;
};

} // namespace morvella
