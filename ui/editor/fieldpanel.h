#pragma once

#include "columns.h"

#include <QWidget>

#include <array>

namespace morvella {

class Document;
class ValueField;

// The 14 frames with the 40 value fields, their captions and the flag
// legend, placed as the window's layout table draws them over the whole of
// the window's inside. It shows one entry of the document and follows its
// edits; what the user types comes out as one signal.
class FieldPanel : public QWidget
{
    Q_OBJECT

public:
    FieldPanel(const Document &document, double scale, QWidget *parent);

    ValueField *field(int column) const { return m_fields[size_t(column)]; }
    // The largest font in which every caption fits its label (see fittingFont).
    QFont captionFont() const { return m_captionFont; }
    // Tab goes from `previous` through the fields, as the window reads.
    void chainTabOrder(QWidget *previous);

    // The values of entry `slot` with their marks; slot 0 is no entry, whose
    // edits change no entry.
    void showEntry(int slot);
    // No values at all: the last load read no entry.
    void showNothing();
    // Whether the fields take input: not while no entry is there to take it,
    // and never those of the columns the file's game has not.
    void setTakesInput(bool takes);

signals:
    void valueEdited(int column, double value);

private:
    void build(double scale);
    // Every field's marks and help: the range it is out of, what it held in
    // the file, what the game check found and what the game does with the
    // number, in the tooltip and for screen readers alike.
    void showMarks();

    const Document &m_document;
    int m_slot = 0;
    bool m_showsValues = false;
    std::array<ValueField *, kColumnCount> m_fields{};
    QString m_flagLegend;
    QFont m_captionFont;
};

} // namespace morvella
