#pragma once

#include <cstdint>

namespace morvella {

// The game's random draws, from a seed, so that a run can be repeated: whole
// numbers 0 to 32767 as the game's rand() gives them, and the forms the game
// makes of them. Its own generator cannot be matched draw for draw, only in
// what each draw can give.
class GameRandom
{
public:
    static constexpr int kDrawCount = 0x8000;
    static constexpr int kTableSize = 20;

    explicit GameRandom(uint64_t seed);

    uint16_t draw();
    // One of the game's 20 table values, -1.0 up to about 0.9; see tableAt().
    float tableValue() { return table(draw()); }
    // low up to high, high itself excluded; see the static form.
    int64_t wholeInRange(int64_t low, int64_t high) { return wholeInRange(low, high, draw()); }
    float inRange(float low, float high);
    bool coin() { return (draw() & 1) != 0; }

    static float table(uint16_t draw);
    // The table's value at `index`, 0 to 19: the game sums 0.1f from -1.0f in
    // floats, so the values are off the decimals and the 11th is just above 0.
    static float tableAt(int index);
    // The game scales the draw in floats and truncates towards zero: -v to v
    // gives -v+1 ... v-1 with 0 twice as likely, and -v on a draw of 0 alone.
    static int64_t wholeInRange(int64_t low, int64_t high, uint16_t draw);

private:
    uint64_t m_state;
};

} // namespace morvella
