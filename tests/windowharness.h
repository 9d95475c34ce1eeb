#pragma once

#include "fakedialogs.h"
#include "mainwindow.h"
#include "qtdialogs.h"

#include <QAction>
#include <QByteArray>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

class QLabel;

// What every window test starts from: a new main window on the screen, with
// fake dialogs and a folder of its own; after each test function, the check
// that no window was left over. Each area's test class derives from this one.
// Qt Test looks init() and cleanup() up by name in the test object's
// meta-object, which holds its base classes' slots too; they are protected,
// since Qt Test would run a private slot of a base class as a test function.
class WindowHarness : public QObject
{
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

protected:
    template<typename T>
    T *child(const QString &name) const
    {
        T *found = m_window->findChild<T *>(name);
        if (!found)
            qWarning("no control named %s", qPrintable(name));
        return found;
    }
    QLineEdit *field(int column) const { return child<QLineEdit>(QStringLiteral("dat(%1)").arg(column)); }
    QAction *action(const char *name) const { return child<QAction>(QString::fromLatin1(name)); }
    // Types `path` into the path box and presses "Go", as a user loads a file.
    void load(const QString &path);
    // A copy of the fixture `name` in the test's folder, writable by its owner.
    QString copyFixture(const char *name) const;

    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<morvella::MainWindow> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A rectangle given in twips, in pixels as the window draws it unscaled.
QRect px(int left, int top, int width, int height);

// The info window while it is shown, or nullptr.
QLabel *shownInfoWindow();

// An entry line of 40 values, 1 where `values` names no other.
QByteArray entryLine(const QByteArray &name, const QMap<int, QByteArray> &values);

// The game's 83 types as the game lays them out, with one token changed; column -1 is the name.
QByteArray gameFileWith(int slot, const QMap<int, QByteArray> &tokens);

// The editor with Qt's own message boxes, as the program starts it, for the
// tests that answer the real boxes.
struct RealEditor
{
    morvella::QtDialogs dialogs;
    morvella::MainWindow window{dialogs};

    RealEditor();
    // Types `path` into the path box and presses "Go".
    void load(const QString &path);
};

// Answers the next real message box from inside its own event loop: with a
// click on the button whose text is `press`, else with Return when `press`
// is "Return", else with Escape; and keeps what the box showed. The timer is
// the test's own, so that it cannot fire after the test if no box came up.
class NextMessageBox
{
public:
    explicit NextMessageBox(const QString &press);
    NextMessageBox(const NextMessageBox &) = delete;
    NextMessageBox &operator=(const NextMessageBox &) = delete;

    QString title, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    QTimer m_timer;
};
