#pragma once

#include <cstddef>
#include <vector>

namespace morvella {

// One value of one entry as an edit left it, and as it was before.
struct ValueChange
{
    int slot;
    int column;
    double before;
    double after;
};

// The document's edits, one step each, for undo and redo: a typed value, a
// tick, a colour, a paste, values taken from another entry. A step holds
// every value it changed, across entries too. Consecutive typing in the same
// field of the same entry is one step, as in a text editor: each key stores
// a value, but the user undoes what was typed there as a whole.
class EditHistory
{
public:
    enum class Merge {
        // A step of its own.
        Never,
        // Joins the step before it where that was typed into the same value
        // and nothing was undone or redone since.
        Typing,
    };

    // A new step, after the last one done; the steps undone before it are
    // gone. Changes that leave a value as it was are no part of a step, and a
    // step of nothing is none.
    void record(std::vector<ValueChange> changes, Merge merge);
    // The step to be undone, whose values go back to `before`, last change
    // first; nothing when there is none. It counts as undone then.
    const std::vector<ValueChange> *undo();
    // The step to be done again, whose values go to `after`; nothing when there is none.
    const std::vector<ValueChange> *redo();
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // A loaded file starts a history of its own.
    void clear();

private:
    std::vector<std::vector<ValueChange>> m_steps;
    // The steps before this index are done, the others undone.
    std::size_t m_done = 0;
    // The last step done is typing that the next key may join.
    bool m_typing = false;
};

} // namespace morvella
