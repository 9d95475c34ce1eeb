#pragma once

#include "dialogs.h"
#include "gamecheck.h"
#include "particlefile.h"
#include "particletable.h"
#include "status.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringListModel>

#include <array>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace morvella {

class InfoWindow;

// The name list, with a mark at each entry that the game check finds fault with.
class NameListModel : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    QVariant data(const QModelIndex &index, int role) const override;
    // Per row: -1 nothing found, else the highest Level.
    std::vector<signed char> levels;
};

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
    // The game check's marks, tooltips and descriptions of the entry shown, and its mark in the list.
    void showFindings();
    void markField(int column, bool outside, const QStringList &findings, int level);
    // Runs the whole check after a load or a save; the raw file's findings
    // are kept for the "Befunde" window.
    void checkWholeTable();
    void showFileFindings();
    // Asks before a save that would write what the game misreads.
    bool confirmSaveWithGameErrors();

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

    // What the last load saw of the raw file; empty after a save, which writes the game's layout.
    FileFacts m_facts;
    std::vector<Finding> m_fileFindings;
    QAction *m_findingsAction = nullptr;
    QPointer<QListWidget> m_findingsWindow;
    std::array<QWidget *, kColumnCount> m_marks{};
    QString m_flagLegend;

    QComboBox *m_names = nullptr;
    NameListModel m_nameModel;
    QLineEdit *m_path = nullptr;
    std::array<QLineEdit *, kColumnCount> m_fields{};
    QPointer<InfoWindow> m_info;
};

} // namespace morvella
