#pragma once

#include "columns.h"
#include "dialogs.h"

#include <QWidget>

#include <array>
#include <utility>
#include <vector>

namespace morvella {

class ColourSwatch;
class Comparison;
class Document;
class FlagBoxes;
class ValueField;

// The 14 frames with the 40 value fields, their captions, the flag legend
// as check boxes and the swatches of the two colours, placed as the window's
// layout table draws them over the whole of the window's inside. It shows
// one entry of the document and follows its edits, whoever made them; each
// edit of the user's (typed, ticked or a colour chosen) comes out as one signal.
class FieldPanel : public QWidget
{
    Q_OBJECT

public:
    FieldPanel(const Document &document, Dialogs &dialogs, double scale, QWidget *parent);

    ValueField *field(int column) const { return m_fields[size_t(column)]; }
    // The largest font in which every caption fits its label (see fittingFont).
    QFont captionFont() const { return m_captionFont; }
    // Tab goes from `previous` through the fields, the swatches and the flag
    // boxes, as the window reads.
    void chainTabOrder(QWidget *previous);

    // The values of entry `slot` with their marks; slot 0 is no entry, whose
    // edits change no entry.
    void showEntry(int slot);
    // No values at all: the last load read no entry.
    void showNothing();
    // Whether the fields take input: not while no entry is there to take it,
    // and never those of the columns the file's game has not.
    void setTakesInput(bool takes);
    // Marks the values that the game reads otherwise in the file compared with.
    void followComparison(const Comparison &comparison);

signals:
    void valueEdited(int column, double value);
    // One edit of several values: a colour's three.
    void valuesEdited(const std::vector<std::pair<int, double>> &values);

private:
    void build(double scale);
    // Every field's marks and help: the range it is out of, what it held in
    // the file, what the game check found and what the game does with the
    // number, in the tooltip and for screen readers alike.
    void showMarks();
    // The swatches and the flag boxes, after the shown entry or one of its values changed.
    void showColoursAndFlags();
    void chooseColour(size_t swatch);

    const Document &m_document;
    Dialogs &m_dialogs;
    const Comparison *m_comparison = nullptr;
    int m_slot = 0;
    bool m_showsValues = false;
    bool m_takesInput = true;
    std::array<ValueField *, kColumnCount> m_fields{};
    std::array<ColourSwatch *, 2> m_swatches{}; // as layout::kColourSwatches
    FlagBoxes *m_flagBoxes = nullptr;
    QString m_flagLegend;
    QFont m_captionFont;
};

} // namespace morvella
