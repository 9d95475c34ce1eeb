#pragma once

#include "particletable.h"

#include <QMainWindow>

namespace morvella {

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

private:
    ParticleTable m_table;
    Row m_rowBuffer{};
    QString m_currentPath;
};

} // namespace morvella
