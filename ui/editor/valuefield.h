#pragma once

#include "findinggroups.h"

#include <QLineEdit>

#include <optional>

namespace morvella {

// One of the 40 value fields. It shows a value of the table, checks every
// change of its text at once and reports the value the text stands for;
// what it refuses it resets to "0", as an edit of its own, so that Ctrl+Z
// brings back what it held before. It draws its own marks: red text for a
// value out of its column's range, bold on a tint for a changed value, and
// the game check's triangle in its corner.
class ValueField : public QLineEdit
{
    Q_OBJECT

public:
    ValueField(int column, QWidget *parent);

    int column() const { return m_column; }

    // Shows `value` as the table holds it, with no edit; the undo history starts anew.
    void showValue(double value);
    // After an edit of the table by another control (a tick, a colour): the
    // value, unless the text stands for it already, as while it is typed.
    void followValue(double value);
    // Shows nothing, with no edit: there is no entry to show.
    void showNothing();

    struct Marks
    {
        bool outOfRange = false;
        bool changed = false;
        int findingLevel = kNoFinding;
        // The game reads the other file's value otherwise (see Comparison).
        bool differs = false;
        QString toolTip;
        QString description;
    };
    void setMarks(const Marks &marks);
    int findingLevel() const { return m_marks.findingLevel; }
    bool differs() const { return m_marks.differs; }
    // Where the game check's triangle is drawn.
    QRect markRect() const;
    // Where the comparison's mark is drawn.
    QRect differenceRect() const;

signals:
    // The user's text stands for `value`: typed, pasted, undone or reset.
    void valueEdited(int column, double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    // A dropped file is for the window, which loads it, not text for the field.
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    void takeText();
    void resetToZero();

    const int m_column;
    // The value the field was filled with, which Ctrl+Z may bring back even
    // out of range: the game's own file holds such values.
    std::optional<double> m_shown;
    // While the field is filled or reset, its changes are no edits.
    bool m_quiet = false;
    Marks m_marks;
};

} // namespace morvella
