#pragma once

#include <QListView>

namespace morvella {

class Document;
class FindingsListModel;

// A list of its own beside the editor, a tool window of `parent`: the
// findings of the raw file, which no field shows, as the document's findings
// change. It opens only when asked for; choosing a finding with a place in
// the table reports that entry.
class FindingsWindow : public QListView
{
    Q_OBJECT

public:
    FindingsWindow(const Document &document, QWidget *parent);

    // Opens the window in front, with the first finding chosen.
    void open();

signals:
    void entryChosen(int slot);

private:
    FindingsListModel *m_model;
};

} // namespace morvella
