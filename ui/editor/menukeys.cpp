#include "menukeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace morvella {

MenuKeys::MenuKeys(QMenuBar *bar)
    : QObject(bar)
    , m_bar(bar)
{
    qApp->installEventFilter(this);
}

void MenuKeys::openFirstMenu()
{
    highlight(m_bar->actions().constFirst());
}

QAction *MenuKeys::nextItem(int step) const
{
    const QList<QAction *> items = m_bar->actions();
    const qsizetype count = items.size();
    qsizetype at = items.indexOf(m_bar->activeAction());
    for (qsizetype tried = 0; tried < count; ++tried) {
        at = ((at + step) % count + count) % count;
        QAction *item = items[at];
        if (item->isVisible() && item->isEnabled() && !item->text().isEmpty())
            return item;
    }
    return nullptr;
}

// An item with a menu opens it, with its first item that does something
// highlighted: "Rückgängig" is disabled while there is nothing to undo.
void MenuKeys::highlight(QAction *item)
{
    m_onBar = true;
    m_bar->setActiveAction(item);
    if (QMenu *menu = item->menu(); menu && menu->isVisible()) {
        const QList<QAction *> items = menu->actions();
        const auto first = std::find_if(items.begin(), items.end(), [](const QAction *a) {
            return a->isEnabled() && a->isVisible() && !a->isSeparator();
        });
        menu->setActiveAction(first != items.end() ? *first : items.constFirst());
    }
}

void MenuKeys::leaveBar()
{
    m_onBar = false;
    m_bar->setActiveAction(nullptr);
}

bool MenuKeys::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the window is being destroyed, events pass here
    // with the bar half gone, and m_bar must not be looked at then.
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress) || !m_bar)
        return false;
    // The keys reach the window's widgets, and the bar itself from an open
    // menu, which hands on the arrow keys it has no use for.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != m_bar && widget->window() != m_bar->window()))
        return false;
    if (type == QEvent::MouseButtonPress) {
        m_onBar = false;
        return false;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyRelease) {
        if (key->key() == Qt::Key_Alt && m_altAlone) {
            m_altAlone = false;
            openFirstMenu();
            return true;
        }
        return false;
    }

    m_altAlone = key->key() == Qt::Key_Alt && !(key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier));
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
        openFirstMenu();
        return true;
    }
    m_onBar = m_onBar && m_bar->activeAction();
    if (!m_onBar && widget != m_bar)
        return false;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (QAction *next = nextItem(key->key() == Qt::Key_Right ? 1 : -1))
            highlight(next);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (QAction *item = m_bar->activeAction(); item && !item->menu()) {
            leaveBar();
            item->trigger();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        leaveBar();
        return true;
    default:
        // Any other key goes where the focus is, and the bar lets go.
        if (m_onBar && widget != m_bar)
            leaveBar();
        return false;
    }
}

} // namespace morvella
