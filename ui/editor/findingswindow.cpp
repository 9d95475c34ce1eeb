/*
 * Shows a document's findings as a read-only list in a tool window and turns the activation of a
 * row into entryChosen with the slot that the row carries.
 */
#include "findingswindow.h"

#include "findingslistmodel.h"

namespace morvella {

FindingsWindow::FindingsWindow(const Document &document, QWidget *parent)
    : QListView(parent)
    , m_model(new FindingsListModel(document, this))
{
    setWindowFlags(Qt::Tool);
    setObjectName(QStringLiteral("Befunde"));
    setWindowTitle(QStringLiteral("Befunde der Datei"));
    setAccessibleName(QStringLiteral("Befunde der Datei"));
    setWordWrap(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_model);
    resize(640, 320);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        const int slot = index.data(Qt::UserRole).toInt();
        // Row data that holds no number converts to 0 as well, so such a row is not reported
        // either.
        if (slot >= 1)
            emit entryChosen(slot);
    });
}

void FindingsWindow::open()
{
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0));
    show();
    raise();
    activateWindow();
}

} // namespace morvella
