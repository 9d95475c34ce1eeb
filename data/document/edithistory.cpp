#include "edithistory.h"

#include <algorithm>

namespace morvella {

void EditHistory::record(std::vector<ValueChange> changes, Merge merge)
{
    std::erase_if(changes, [](const ValueChange &c) { return c.before == c.after; });
    const bool joins = merge == Merge::Typing && m_typing && m_done == m_steps.size() && changes.size() == 1
                       && m_steps.back().size() == 1 && m_steps.back().front().slot == changes.front().slot
                       && m_steps.back().front().column == changes.front().column;
    if (joins) {
        ValueChange &typed = m_steps.back().front();
        typed.after = changes.front().after;
        // Typed back to where the typing began: the step changes nothing any more.
        if (typed.after == typed.before) {
            m_steps.pop_back();
            --m_done;
            m_typing = false;
        }
        return;
    }
    // A key that changes nothing still ends no typing, as long as the value typed stays.
    if (changes.empty())
        return;
    m_steps.resize(m_done);
    m_steps.push_back(std::move(changes));
    m_done = m_steps.size();
    m_typing = merge == Merge::Typing && m_steps.back().size() == 1;
}

const std::vector<ValueChange> *EditHistory::undo()
{
    if (!canUndo())
        return nullptr;
    m_typing = false;
    return &m_steps[--m_done];
}

const std::vector<ValueChange> *EditHistory::redo()
{
    if (!canRedo())
        return nullptr;
    m_typing = false;
    return &m_steps[m_done++];
}

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_typing = false;
}

} // namespace morvella
