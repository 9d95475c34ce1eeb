#pragma once

#include "game.h"

#include <QList>
#include <QObject>

#include <cstdint>
#include <optional>

class QCheckBox;
class QFont;
class QGroupBox;
class QLabel;

namespace morvella {

// The legend of the flag bits in the flags frame, each of its lines a check
// box of its bit, in the legend's three columns: ticked while the bit is set
// in the value shown. A tick or its removal comes out as the whole new value;
// the bits the game does not know stay in it, and a line right of the value
// field names them.
class FlagBoxes : public QObject
{
    Q_OBJECT

public:
    FlagBoxes(QGroupBox *frame, double scale);

    // In the legend's order, column by column.
    const QList<QCheckBox *> &boxes() const { return m_boxes; }
    // The largest font, up to `font`, in which every box shows its text whole.
    void fitFont(const QFont &font);

    // The bits of `value` as `game` reads the flags; nothing: no entry.
    void showValue(const Game &game, std::optional<double> value);
    void setTakesInput(bool takes);

signals:
    void valueEdited(double value);

private:
    void tick(unsigned bit, bool set);
    void showBits();

    QList<QCheckBox *> m_boxes;
    QList<unsigned> m_bits; // of each box
    QLabel *m_unknown = nullptr;
    unsigned m_known = 0;
    std::uint32_t m_flags = 0;
    bool m_shows = false;
    bool m_takesInput = true;
};

} // namespace morvella
