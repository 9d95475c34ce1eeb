/*
 * Lets the user pick a source entry and a group of values, and only reports the choice: the table
 * is read in the constructor and never changed here. A caller reads sourceSlot() and group() once
 * the dialog has been accepted.
 */
#include "takevaluesdialog.h"

#include "codepage.h"
#include "entryedits.h"
#include "particletable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvella {

TakeValuesDialog::TakeValuesDialog(const ParticleTable &table, int chosenSlot, QWidget *parent)
    : QDialog(parent)
    , m_entries(new QListWidget(this))
    , m_groups(new QComboBox(this))
{
    setObjectName(QStringLiteral("WerteUebernehmen"));
    const QString chosen = fromWindows1252(table.name(chosenSlot));
    setWindowTitle(QStringLiteral("Werte übernehmen für ") + chosen);

    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        if (slot == chosenSlot)
            continue;
        auto *item = new QListWidgetItem(fromWindows1252(table.name(slot)), m_entries);
        // The slot travels with the item because skipping the chosen entry shifts the rows: with
        // slot 3 chosen, rows 0, 1 and 2 stand for slots 1, 2 and 4.
        item->setData(Qt::UserRole, slot);
    }
    m_entries->setObjectName(QStringLiteral("VonEintrag"));
    m_entries->setAccessibleName(QStringLiteral("Werte übernehmen von"));
    // In an empty list this selects nothing, and sourceSlot() then gives 0.
    m_entries->setCurrentRow(0);

    m_groups->setObjectName(QStringLiteral("Wertegruppe"));
    m_groups->setAccessibleName(QStringLiteral("Welche Werte"));
    // Must stay the first item: group() takes index 0 for all values and subtracts one from the
    // others.
    m_groups->addItem(QStringLiteral("Alle Werte"));
    for (const QString &name : valueGroups())
        m_groups->addItem(name);

    auto *entriesLabel = new QLabel(QStringLiteral("Werte übernehmen von:"), this);
    entriesLabel->setBuddy(m_entries);
    auto *groupsLabel = new QLabel(QStringLiteral("Welche Werte:"), this);
    groupsLabel->setBuddy(m_groups);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    // A table with no other entry offers nothing to take from, so OK stays disabled.
    ok->setEnabled(m_entries->count() > 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click on an entry takes all that is chosen, as OK does.
    connect(m_entries, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    auto *column = new QVBoxLayout(this);
    column->addWidget(entriesLabel);
    column->addWidget(m_entries);
    column->addWidget(groupsLabel);
    column->addWidget(m_groups);
    column->addWidget(buttons);
    setTabOrder(m_entries, m_groups);
    m_entries->setFocus();
}

int TakeValuesDialog::sourceSlot() const
{
    const QListWidgetItem *item = m_entries->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

std::optional<int> TakeValuesDialog::group() const
{
    // Index 3 in the box is group 2 of valueGroups(), as "Alle Werte" takes up index 0.
    return m_groups->currentIndex() > 0 ? std::optional(m_groups->currentIndex() - 1) : std::nullopt;
}

} // namespace morvella
