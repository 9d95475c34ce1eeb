#include "namelist.h"

#include "document.h"
#include "fieldhelp.h"
#include "findinggroups.h"
#include "layout.h"
#include "namelistmodel.h"

#include <QListView>

namespace morvella {

NameList::NameList(const Document &document, QWidget *parent)
    : QComboBox(parent)
    , m_document(document)
    , m_model(new NameListModel(document, this))
{
    setObjectName(layout::kNameList.name);
    setModel(m_model);
    setAccessibleName(QStringLiteral("Eintrag"));
    // Opening the list must not measure every name, or a long file stalls it:
    // the popup is a drop-down list (see the main window's style sheet),
    // whose rows all have one height.
    qobject_cast<QListView *>(view())->setUniformItemSizes(true);
    connect(this, &QComboBox::activated, this, [this](int index) {
        showChosenEntry();
        emit entryChosen(index + 1);
    });
    connect(&document, &Document::valueChanged, this, [this](int slot, int) {
        if (slot == chosenSlot())
            showChosenEntry();
    });
    connect(&document, &Document::saved, this, &NameList::showChosenEntry);
    connect(&document.findings(), &FindingsModel::findingsChanged, this, &NameList::showChosenEntry);
    connect(&document.findings(), &FindingsModel::entryFindingsChanged, this, [this](int slot) {
        if (slot == chosenSlot())
            showChosenEntry();
    });
}

void NameList::refill()
{
    m_model->refill();
    // With no entries nothing is chosen.
    if (count() > 0)
        choose(1);
    else
        showChosenEntry();
}

void NameList::choose(int slot)
{
    setCurrentIndex(slot - 1);
    showChosenEntry();
    emit entryChosen(slot);
}

void NameList::followComparison(const Comparison &comparison)
{
    m_model->followComparison(comparison);
}

void NameList::showChosenEntry()
{
    const int slot = chosenSlot();
    const ParticleTable &table = m_document.table();
    const FindingsModel &findings = m_document.findings();
    const bool loaded = slot >= 1 && slot <= table.entryCount();
    // What holds for the table as a whole is told with every entry.
    const QStringList notes = groupByColumn(findings.entryFindings(slot), gameOf(m_document.game())).entryTexts
                              + tableFindingTexts(table, findings.fileFindings());
    // The tooltip tells the type the game reads at the entry's place too.
    setToolTip(fieldhelp::wrapped(loaded ? notes + QStringList(fieldhelp::typeHelp(gameOf(m_document.game()), slot)) : notes));
    setAccessibleDescription(notes.join(QStringLiteral(". ")));

    // The window's font, bold or not (see ValueField::setMarks). The combo
    // box hands its font on to the open list, whose rows set their weight
    // each for itself (see NameListModel).
    QFont font = parentWidget()->font();
    font.setBold(m_document.entryChanged(slot));
    if (font != this->font())
        setFont(font);
}

} // namespace morvella
