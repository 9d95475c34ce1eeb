/*
 * Drives the real main window for tests through typed keys and mouse clicks, and makes the
 * particle files they load. WindowHarness gives a test its own folder, dialogs and window and
 * takes them down in reverse order, while RealEditor works on a window of its own. NextMessageBox
 * is set up before the action that opens a box, since that action blocks until the box is closed.
 */
#include "windowharness.h"

#include "testfiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace morvella;

void WindowHarness::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_dialogs = std::make_unique<FakeDialogs>();
    // The window gets a reference to the dialogs, so they must exist before it and outlive it.
    m_window = std::make_unique<MainWindow>(*m_dialogs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void WindowHarness::cleanup()
{
    m_window.reset();
    // Widgets given to deleteLater() still exist until this runs, and would be counted as left
    // over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window was left over");
    m_dialogs.reset();
    m_dir.reset();
}

QString WindowHarness::copyFixture(const char *name) const
{
    const QString path = m_dir->filePath(QString::fromLatin1(name));
    // A test may load its fixture afresh, over its own edits.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(MORVELLA_FIXTURES "/") + QString::fromLatin1(name), path))
        QTest::qFail(qPrintable(QStringLiteral("%1 could not be copied").arg(QString::fromLatin1(name))), __FILE__,
                     __LINE__);
    // A copy takes over the mode of its source, which may be read-only; tests need to save over
    // it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

void WindowHarness::load(const QString &path)
{
    QLineEdit *box = child<QLineEdit>("Pfad");
    box->selectAll();
    QTest::keyClicks(box, path);
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
}

QRect px(int left, int top, int width, int height)
{
    // One pixel is 15 twips, rounded to the nearest: 22 twips give 1, 23 give 2.
    const auto p = [](int twips) { return (twips + 7) / 15; };
    return QRect(p(left), p(top), p(width), p(height));
}

QLabel *shownInfoWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1") && w->isVisible())
            return qobject_cast<QLabel *>(w);
    return nullptr;
}

QByteArray entryLine(const QByteArray &name, const QMap<int, QByteArray> &values)
{
    QByteArray line = name;
    for (int column = 0; column < 40; ++column)
        line += '\t' + values.value(column, "1");
    return line + "\r\n";
}

QByteArray gameFileWith(int slot, const QMap<int, QByteArray> &tokens)
{
    QByteArrayList lines = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_layout.cfg")).split('\n');
    int seen = 0;
    for (QByteArray &line : lines) {
        // The counter moves only on entry lines, because the tests before it end the condition
        // early. Slots thus count from 1.
        if (line.startsWith(';') || line.isEmpty() || ++seen != slot)
            continue;
        QByteArrayList parts = line.chopped(1).split('\t');
        // parts[0] is the name, so column 0 is found in parts[1].
        for (auto it = tokens.begin(); it != tokens.end(); ++it)
            parts[it.key() + 1] = it.value();
        line = parts.join('\t') + '\r';
    }
    return lines.join('\n');
}

RealEditor::RealEditor()
{
    dialogs.setParent(&window);
    window.show();
}

void RealEditor::load(const QString &path)
{
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Pfad"));
    box->selectAll();
    QTest::keyClicks(box, path);
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
}

NextMessageBox::NextMessageBox(const QString &press)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this, press] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown)
            return;
        title = shown->windowTitle();
        text = shown->text();
        icon = shown->icon();
        QAbstractButton *chosen = nullptr;
        for (QAbstractButton *button : shown->buttons()) {
            buttons.append(button->text());
            if (button->text() == press)
                chosen = button;
        }
        if (chosen)
            QTest::mouseClick(chosen, Qt::LeftButton);
        else
            QTest::keyClick(shown, press == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
    });
    // With a delay of 0 the timer fires as soon as an event loop runs, which is the loop of the
    // open box.
    m_timer.start(0);
}
