#pragma once

#include "comparison.h"
#include "dialogs.h"
#include "document.h"
#include "status.h"

#include <QMainWindow>
#include <QPointer>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;

namespace morvella {

class DifferencesWindow;
class FieldPanel;
class FindingsWindow;
class InfoWindow;
class NameList;
class PreviewWindow;

// The editor: the name list, the path box and the 40 value fields over one
// particle document, the menus and their commands, and the question at the
// end. Every field change is written straight into the table, whose
// findings the document keeps.
// The window's title is the status line, and tells while another program
// has changed the file of the table.
class MainWindow : public QMainWindow, public StatusSink
{
    Q_OBJECT

public:
    explicit MainWindow(Dialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    void setStatus(const QString &text) override;

    // Refills the name list from the table and selects the first entry.
    void Anzeige_aktual();

    // Loads the file at `path` as if it were typed into the path box and "Go"
    // pressed: a file given on the command line or dropped onto the window.
    void loadPath(const QString &path);

    const ParticleTable &table() const { return m_document.table(); }
    QString currentPath() const { return m_document.path(); }
    const Document &document() const { return m_document; }
    const Comparison &comparison() const { return m_comparison; }

    // Compares the document with the file at `path`, as "Vergleichen mit …"
    // does once a file is chosen: a file dropped with Shift held.
    void compareWithPath(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenu();
    // "Bearbeiten": the history and the edits of whole entries.
    void buildEditMenu();
    void connectEditCommands();
    void showEditCommands();
    void buildControls();

    // What the views show once a file was read or written.
    void showLoaded();
    void showSaved();
    // "Befunde (N)": the marked ones of what the findings window lists.
    void showFindingsCount();
    // Which game the loaded file is for; nothing while no entry was read.
    void showGame();

    // The commands.
    void reload();
    void load();
    void open();
    void changePath();
    // "Speichern", also at the end; false when nothing was written.
    bool save();
    void saveAs();
    void quit();
    void showInfo();
    void showFindings();
    void showPreview();
    void copyEntry();
    void paste();
    void takeValuesFrom();

    // Comparing with another file, and taking a mod's changes.
    void compareWith();
    void stopComparison();
    void mergeChanges();
    void showDifferences();
    // The file to compare with or merge from: where the table's file has a
    // backup, the question whether to take it first (Nein: the dialog).
    std::optional<QString> chooseOtherFile(QString (*backupQuestion)(const QString &backupName), const QString &title);

    // Where the file dialogs start: the folder of the current path, if it exists.
    QString currentFolder() const;
    std::optional<QString> chooseFile(Dialogs::Accept accept, const QString &title);
    // Puts a path chosen in a dialog into the path box, as the system writes paths.
    void showChosenPath(const QString &path);
    // Tidies the path box before its path is read or written (see usablePath).
    void usePathBox();

    Dialogs &m_dialogs;
    Document m_document;
    // The last status text, which the caption shows with the notice of a file changed elsewhere.
    QString m_status;
    // The factor the layout is drawn at: below 1 on a screen too small for it.
    double m_scale = 1;
    bool m_quitting = false;
    bool m_shown = false;

    QAction *m_findingsAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_takeAction = nullptr;
    NameList *m_names = nullptr;
    QLineEdit *m_path = nullptr;
    QLabel *m_game = nullptr;
    FieldPanel *m_fields = nullptr;
    FindingsWindow *m_findings = nullptr;
    QPointer<InfoWindow> m_info;
    // Made when first asked for, so that the start costs no more.
    PreviewWindow *m_preview = nullptr;

    // Before the fields and the list, so that it has compared an edit anew when they show it.
    Comparison m_comparison{m_document};
    DifferencesWindow *m_differences = nullptr;
    QAction *m_stopComparisonAction = nullptr;
    QAction *m_differencesAction = nullptr;
};

} // namespace morvella
