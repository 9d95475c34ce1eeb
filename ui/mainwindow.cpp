#include "mainwindow.h"

#include "texts.h"

namespace morvella {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    m_table.initialise();
    setWindowTitle(texts::title());
}

} // namespace morvella
