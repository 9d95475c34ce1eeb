#pragma once

#include "dialogs.h"
#include "document.h"
#include "gamecheck.h"
#include "particlefile.h"
#include "particletable.h"
#include "status.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringListModel>

#include <array>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace morvella {

class InfoWindow;

// The name list, with a mark at each entry that the game check finds fault
// with, and in bold each entry with changed values.
class NameListModel : public QStringListModel
{
public:
    explicit NameListModel(const Document &document) : m_document(document) {}
    QVariant data(const QModelIndex &index, int role) const override;
    // The changed-value marks of list positions `first` to `last` are to be drawn again.
    void changesShown(int first, int last);
    // Per row: -1 nothing found, else the highest Level.
    std::vector<signed char> levels;

private:
    const Document &m_document;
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

    const ParticleTable &table() const { return m_document.table(); }
    QString currentPath() const { return m_document.path(); }
    const Document &document() const { return m_document; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();

    // The slot that field edits go to: the selected entry, or slot 0.
    int currentSlot() const;
    void showSelectedEntry();
    void fieldChanged(int column);
    // Notes whether a field's value, filled in from the table, lies outside its column's range.
    void markOutOfRange(int column, bool outside);
    // The game check's marks, tooltips and descriptions of the entry shown, and its mark in the list.
    void showFindings();
    // Every mark of one field: red text outside its range, bold on a tint for
    // a value changed since the file was read or saved, the game check's
    // corner; and the tooltip and description that say so.
    void markField(int column, bool outside, const QStringList &findings, int level);
    // The changed-value marks of the list, once changes were saved or dropped.
    void showChangedEntries();
    // The closed list shows whether the selected entry is changed.
    void showSelectedEntryMark();
    // Runs the whole check after a load or a save; the raw file's findings
    // are kept for the "Befunde" window.
    void checkWholeTable();
    void showFileFindings();
    // Asks before a save that would write what the game misreads.
    bool confirmSaveWithGameErrors();

    // "Go": reads the file in the path box afresh, once the edits may go.
    void reload();
    void load();
    void open();
    void changePath();
    void save();
    // "Speichern", also at the end; false when nothing was written.
    bool saveToCurrentPath();
    void showSaved();
    void saveAs();
    void quit();
    void showInfo();

    void openFirstMenu();

    // Where the file dialogs start: the folder of the current path, if it exists.
    QString currentFolder() const;
    std::optional<QString> chooseFile(Dialogs::Accept accept, const QString &title);
    // Puts a path chosen in a dialog into the path box, as the system writes paths.
    void showChosenPath(const QString &path);
    // Tidies the path box before its path is read or written (see usablePath).
    void usePathBox();

    Dialogs &m_dialogs;
    Document m_document;
    // The factor the layout is drawn at: below 1 on a screen too small for it.
    double m_scale = 1;
    bool m_quitting = false;
    bool m_shown = false;
    bool m_altAlone = false; // Alt is down, and no other key came since
    // While the fields are filled from the table, their changes are no edits.
    bool m_filling = false;

    // What the last load saw of the raw file; empty after a save, which writes the game's layout.
    FileFacts m_facts;
    std::vector<Finding> m_fileFindings;
    QAction *m_findingsAction = nullptr;
    QPointer<QListWidget> m_findingsWindow;
    std::array<QWidget *, kColumnCount> m_marks{};
    QString m_flagLegend;

    QComboBox *m_names = nullptr;
    NameListModel m_nameModel{m_document};
    QLineEdit *m_path = nullptr;
    std::array<QLineEdit *, kColumnCount> m_fields{};
    QPointer<InfoWindow> m_info;
};

} // namespace morvella
