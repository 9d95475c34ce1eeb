#pragma once

#include "gamecheck.h"

#include <QListView>

#include <vector>

namespace morvella {

class FindingsModel;

// A list of its own beside the editor, a tool window of `parent`: the
// findings of the raw file, which no field shows. It opens only when asked
// for; choosing a finding with a place in the table reports that entry.
class FindingsWindow : public QListView
{
    Q_OBJECT

public:
    explicit FindingsWindow(QWidget *parent);

    // The list anew, whether the window is open or not.
    void setFindings(const ParticleTable &table, const std::vector<Finding> &findings);
    // Opens the window in front, with the first finding chosen.
    void open();

signals:
    void entryChosen(int slot);

private:
    FindingsModel *m_model;
};

} // namespace morvella
