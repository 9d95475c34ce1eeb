#pragma once

#include <QList>
#include <QObject>

class QAction;
class QKeyEvent;
class QWidget;

namespace morvella {

// The keys of the window's undo and redo in a value field: a line edit takes
// Ctrl+Z for its own undo, which would undo the field's text beside the
// document's history. Watched here, the keys go to the window's actions, and
// to nothing while those are disabled.
class HistoryKeys : public QObject
{
    Q_OBJECT

public:
    HistoryKeys(QList<QAction *> actions, QObject *parent);
    void watch(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isHistoryKey(const QKeyEvent *key) const;

    QList<QAction *> m_actions;
};

} // namespace morvella
