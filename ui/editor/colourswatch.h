#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

namespace morvella {

// A colour of the entry as a patch to look at: the colour its three values
// make and, for the start colour, below it the colour as the game draws it.
// A click or Space asks for another colour.
class ColourSwatch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget *parent);

    // No colour at all: no entry is shown.
    void showColour(std::optional<QColor> colour, std::optional<QColor> drawn = std::nullopt);

    std::optional<QColor> colour() const { return m_colour; }
    std::optional<QColor> drawn() const { return m_drawn; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_colour;
    std::optional<QColor> m_drawn;
};

} // namespace morvella
