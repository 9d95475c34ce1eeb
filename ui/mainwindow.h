#pragma once

#include "dialogs.h"
#include "particlefile.h"
#include "particletable.h"
#include "status.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringListModel>

#include <array>

class QComboBox;
class QLineEdit;

namespace morvella {

class InfoWindow;

// The editor: the name list, the path box and the 40 value fields over one
// particle table. Every field change is checked and written straight into the
// table. The window's title is the status line.
class MainWindow : public QMainWindow, public StatusSink
{
    Q_OBJECT

public:
    explicit MainWindow(Dialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    void setStatus(const QString &text) override;

    // Refills the name list from the table and selects the first entry.
    void Anzeige_aktual();

    const ParticleTable &table() const { return m_table; }
    QString currentPath() const { return m_currentPath; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();

    void showSelectedEntry();
    void fieldChanged(int column);
    // Marks a field whose value, filled in from the table, lies outside its column's range.
    void markOutOfRange(int column, bool outside);

    // "Go": reads the file in the path box afresh.
    void reload();
    void open();
    void changePath();
    void save();
    // "Speichern", also at the end; false when nothing was written.
    bool saveToCurrentPath();
    // Asks before a save over the file that the table holds only part of.
    bool confirmSaveOverPartialFile();
    void showSaved();
    void saveAs();
    void quit();
    void showInfo();

    void openFirstMenu();

    // Where the file dialogs start: the folder of the current path, if it exists.
    QString currentFolder() const;
    bool chooseFile(Dialogs::Accept accept, const QString &title);
    // Puts a path chosen in a dialog into the path box, as the system writes paths.
    void showChosenPath(const QString &path);
    // Tidies the path box before its path is read or written (see usablePath).
    void usePathBox();

    Dialogs &m_dialogs;
    ParticleTable m_table;
    Row m_rowBuffer{};
    QString m_currentPath;
    // The factor the layout is drawn at: below 1 on a screen too small for it.
    double m_scale = 1;
    bool m_quitting = false;
    bool m_shown = false;
    bool m_altAlone = false; // Alt is down, and no other key came since
    // While the fields are filled from the table, their changes are no edits.
    bool m_filling = false;

    // The file whose last load stopped at `line`; line 0 when none did.
    struct PartialLoad
    {
        QString path;
        int line = 0;
    };
    PartialLoad m_partialLoad;

    QComboBox *m_names = nullptr;
    QStringListModel m_nameModel;
    QLineEdit *m_path = nullptr;
    std::array<QLineEdit *, kColumnCount> m_fields{};
    QPointer<InfoWindow> m_info;
};

} // namespace morvella
