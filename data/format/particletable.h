#pragma once

#include "columns.h"
#include "game.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <vector>

namespace morvella {

// The particle types of one file: slots 1 to entryCount() are the entries in
// file order. Slot 0 always exists, is never an entry and is where field edits
// land while no entry is selected.
//
// The table is of one game's file: the game whose layout the reader found,
// and in which the writer writes it again.
//
// Names are kept as the file's bytes (Windows-1252), so they survive a load
// and a save unchanged; only the windows decode them for display.
class ParticleTable
{
public:
    ParticleTable();

    // Back to slot 0 alone, with an empty name and zeros.
    void initialise();
    // No entries, and Vice City's until a read finds another game; slot 0 keeps its content.
    void reset();
    // Back to its first `entries` entries, fewer than it holds.
    void truncate(int entries);
    void Neuer_Eintrag(QByteArrayView name, const Row &values);
    // Makes room for that many more entries, so that appending them copies nothing.
    void reserve(int entries);

    GameId game() const { return m_game; }
    void setGame(GameId game) { m_game = game; }

    int entryCount() const { return m_entryCount; }
    QByteArrayView name(int slot) const;
    double value(int slot, int column) const { return m_values[size_t(slot)][size_t(column)]; }
    void setValue(int slot, int column, double value) { m_values[size_t(slot)][size_t(column)] = value; }
    const Row &row(int slot) const { return m_values[size_t(slot)]; }

private:
    int32_t m_entryCount = 0;
    GameId m_game = GameId::ViceCity;
    std::vector<Row> m_values;
    // All names back to back; slot s is [m_nameEnds[s - 1], m_nameEnds[s]),
    // slot 0's name starts at 0. One buffer instead of one allocation per name.
    QByteArray m_names;
    std::vector<qsizetype> m_nameEnds;
};

} // namespace morvella
