#include "findingswindow.h"

#include "findingsmodel.h"

namespace morvella {

FindingsWindow::FindingsWindow(QWidget *parent)
    : QListView(parent)
    , m_model(new FindingsModel(this))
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
        if (slot >= 1)
            emit entryChosen(slot);
    });
}

void FindingsWindow::setFindings(const ParticleTable &table, const std::vector<Finding> &findings)
{
    m_model->setFindings(table, findings);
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
