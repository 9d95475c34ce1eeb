#pragma once

#include <QDialog>

#include <optional>

class QComboBox;
class QListWidget;

namespace morvella {

class ParticleTable;

// "Werte übernehmen von …": which entry's values the chosen entry takes,
// all of them or one frame's group, picked by keyboard as well as by mouse:
// the list of the other entries first, type-ahead finding a name, Tab to the
// groups, Return for OK and Escape for Abbrechen.
class TakeValuesDialog : public QDialog
{
    Q_OBJECT

public:
    TakeValuesDialog(const ParticleTable &table, int chosenSlot, QWidget *parent);

    // The entry chosen in the list.
    int sourceSlot() const;
    // The group chosen (an index into valueGroups()), nothing for all values.
    std::optional<int> group() const;

private:
    QListWidget *m_entries;
    QComboBox *m_groups;
};

} // namespace morvella
