/*
 * Shows a comparison's differences in a table and turns the buttons into requests for edits. The
 * window alters no values itself: the edits that the comparison works out leave through
 * takeRequested, and the receiver applies them. Moving to another row reports its entry through
 * chosen and decides which buttons are enabled. The comparison's reset and entryChanged signals
 * renew the count line and the buttons. The comparison is held by reference, so it must outlive
 * the window.
 */
#include "differenceswindow.h"

#include "comparison.h"
#include "differencesmodel.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace morvella {

DifferencesWindow::DifferencesWindow(const Document &document, const Comparison &comparison, QWidget *parent)
    : QWidget(parent)
    , m_comparison(comparison)
    , m_model(new DifferencesModel(document, comparison, this))
    , m_count(new QLabel(this))
    , m_list(new QTableView(this))
    , m_takeRow(new QPushButton(QStringLiteral("Übernehmen"), this))
    , m_takeEntry(new QPushButton(QStringLiteral("Eintrag übernehmen"), this))
    , m_takeAll(new QPushButton(QStringLiteral("Alle übernehmen"), this))
{
    // A QWidget with a parent would be drawn inside it; the Tool flag makes this a window of its
    // own that still belongs to the parent.
    setWindowFlags(Qt::Tool);
    setObjectName(QStringLiteral("Unterschiede"));
    setWindowTitle(QStringLiteral("Unterschiede"));
    setAccessibleName(QStringLiteral("Unterschiede"));
    m_count->setObjectName(QStringLiteral("Anzahl"));
    m_list->setObjectName(QStringLiteral("Liste"));
    m_list->setAccessibleName(QStringLiteral("Unterschiede"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 170);
    m_list->setColumnWidth(1, 230);
    m_list->setColumnWidth(2, 110);
    m_takeRow->setObjectName(QStringLiteral("takeRow"));
    m_takeEntry->setObjectName(QStringLiteral("takeEntry"));
    m_takeAll->setObjectName(QStringLiteral("takeAll"));
    m_takeRow->setToolTip(QStringLiteral("Den Wert der anderen Datei in diese übernehmen"));
    m_takeEntry->setToolTip(QStringLiteral("Alle Werte dieses Eintrags aus der anderen Datei übernehmen"));
    m_takeAll->setToolTip(QStringLiteral("Alle Werte, die anders sind, aus der anderen Datei übernehmen"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_takeRow);
    buttons->addWidget(m_takeEntry);
    buttons->addWidget(m_takeAll);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(720, 360);

    // Read at the moment of the click, not when connecting; the row is -1 while none is current.
    const auto current = [this] { return m_list->currentIndex().row(); };
    // setModel gives the view a new selection model, so this connection has to come after it.
    // Slots count from 1, and a row that yields less names no entry to report.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &index) {
        enableButtons();
        if (const int slot = m_model->slotAt(index.row()); slot >= 1)
            emit chosen(slot, m_model->columnAt(index.row()));
    });
    connect(m_takeRow, &QPushButton::clicked, this, [this, current] {
        take(m_comparison.taking(m_model->slotAt(current()), m_model->columnAt(current())));
    });
    connect(m_takeEntry, &QPushButton::clicked, this,
            [this, current] { take(m_comparison.takingEntry(m_model->slotAt(current()))); });
    connect(m_takeAll, &QPushButton::clicked, this, [this] { take(m_comparison.takingAll()); });
    // showCount takes no argument, so the slot that entryChanged may carry is dropped and the
    // whole line is made anew.
    connect(&comparison, &Comparison::reset, this, &DifferencesWindow::showCount);
    connect(&comparison, &Comparison::entryChanged, this, &DifferencesWindow::showCount);
    showCount();
}

void DifferencesWindow::open()
{
    // A row that is still current is kept when the window is opened again. Setting the first one
    // goes through currentRowChanged and so emits chosen as well.
    if (m_model->rowCount() > 0 && !m_list->currentIndex().isValid())
        m_list->setCurrentIndex(m_model->index(0, 0));
    show();
    raise();
    activateWindow();
}

void DifferencesWindow::take(const std::vector<ValueEdit> &edits)
{
    if (edits.empty())
        return;
    // The rows taken go; the row now at the same place is the next one to look at.
    const int row = m_list->currentIndex().row();
    // Directly connected receivers finish before emit returns, so the row count is read again
    // below instead of being remembered from before.
    emit takeRequested(edits);
    // With the last of 6 rows taken, row 5 is clamped to 4. After taking everything with no
    // current row, -1 becomes 0. An empty table is left out because clamp needs an upper bound not
    // below the lower.
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(std::clamp(row, 0, m_model->rowCount() - 1), 0));
    // The current row may keep its number, in which case currentRowChanged stays silent and the
    // buttons would show the old state.
    enableButtons();
}

void DifferencesWindow::showCount()
{
    // Leaves before other() is dereferenced below, which needs an active comparison; the buttons
    // are still brought up to date.
    if (!m_comparison.isActive()) {
        m_count->setText(QStringLiteral("Kein Vergleich"));
        enableButtons();
        return;
    }
    const QString other = QFileInfo(m_comparison.other()->path).fileName();
    const int values = m_comparison.differenceCount(), entries = m_comparison.differingEntryCount();
    QString text = m_comparison.onlyConflicts()
                       ? QStringLiteral("Konflikte mit %1: %2 in %3 Einträgen").arg(other).arg(values).arg(entries)
                       : QStringLiteral("Verglichen mit %1: %2 Werte anders in %3 Einträgen").arg(other).arg(values).arg(entries);
    // Entries found in just one of the files are counted for a full comparison, not for a list of
    // conflicts.
    if (!m_comparison.onlyConflicts()) {
        text += QStringLiteral("; %1 Einträge nur in dieser Datei, %2 nur in %3")
                    .arg(m_comparison.onlyHereCount())
                    .arg(m_comparison.onlyThere().size())
                    .arg(other);
    }
    // A line number above 0 means that reading the other file ended early, so the counts cover
    // just the part before it.
    if (const int line = m_comparison.other()->stoppedAtLine; line > 0)
        text += QStringLiteral(". %1 bricht in Zeile %2 ab: verglichen ist, was davor steht").arg(other).arg(line);
    m_count->setText(text);
    m_count->setAccessibleName(text);
    enableButtons();
}

void DifferencesWindow::enableButtons()
{
    const int row = m_list->currentIndex().row();
    const int slot = m_model->slotAt(row);
    // Asks for the same edits as the click would, so the button is enabled exactly when take would
    // get a list that is not empty. With no current row the model is asked about row -1.
    m_takeRow->setEnabled(!m_comparison.taking(slot, m_model->columnAt(row)).empty());
    m_takeEntry->setEnabled(m_comparison.differingColumns(slot) != 0);
    m_takeAll->setEnabled(m_comparison.differenceCount() > 0);
}

} // namespace morvella
