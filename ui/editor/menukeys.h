#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenuBar;

namespace morvella {

// The menu bar by keyboard, as desktops have it; Qt's Fusion style does none
// of it. Alt on its own or F10 opens "Datei" with its first item
// highlighted; from there Left and Right go round every item of the bar that
// does something, passing the blank ones that only make room, and Return or
// Space chooses an item without a menu. The items themselves keep having no
// access keys and no shortcuts. Installed once on the application, since
// a line edit keeps the release of Alt and an item without a menu leaves the
// keys with the widget that has the focus.
class MenuKeys : public QObject
{
    Q_OBJECT

public:
    explicit MenuKeys(QMenuBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openFirstMenu();
    // The next item from the highlighted one in `step` (1 or -1), round the bar.
    QAction *nextItem(int step) const;
    void highlight(QAction *item);
    void leaveBar();

    QPointer<QMenuBar> m_bar;
    bool m_altAlone = false; // Alt is down, and no other key came since
    bool m_onBar = false;    // the keyboard moves in the menu bar
};

} // namespace morvella
