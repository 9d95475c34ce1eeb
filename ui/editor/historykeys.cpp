#include "historykeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace morvella {

HistoryKeys::HistoryKeys(QList<QAction *> actions, QObject *parent)
    : QObject(parent)
    , m_actions(std::move(actions))
{}

void HistoryKeys::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool HistoryKeys::isHistoryKey(const QKeyEvent *key) const
{
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
        return true;
    const QKeySequence pressed(key->keyCombination());
    for (const QAction *action : m_actions)
        if (action->shortcuts().contains(pressed))
            return true;
    return false;
}

bool HistoryKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    if (!isHistoryKey(static_cast<QKeyEvent *>(event)))
        return false;
    // Left unaccepted, the override lets the window's shortcut have the key;
    // the key press that comes where no action takes it is dropped.
    event->ignore();
    return true;
}

} // namespace morvella
