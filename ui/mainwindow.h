#pragma once

#include "dialogs.h"
#include "document.h"
#include "particletable.h"
#include "status.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringListModel>

#include <array>
#include <optional>

class QComboBox;
class QLineEdit;

namespace morvella {

class InfoWindow;

// The entries' names for the list; an entry with changed values shows in bold.
class NameListModel final : public QStringListModel
{
public:
    explicit NameListModel(const Document &document) : m_document(document) {}

    QVariant data(const QModelIndex &index, int role) const override;
    // The marks of list positions `first` to `last` are to be drawn again.
    void marksChanged(int first, int last);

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
    // Every mark of a field, from what the table and the file hold there: red
    // text for a value outside its column's range, bold on a tint for a value
    // changed since the file was read or saved, and the tooltip and the
    // accessible description that say so.
    void showMarks(int column);
    // The marks of every field and every list entry, once the changes were saved or dropped.
    void showAllMarks();
    // The closed list shows whether the selected entry is changed.
    void showSelectedEntryMark();

    // "Go": reads the file in the path box afresh, once the edits may go.
    void reload();
    void load();
    void open();
    void changePath();
    void save();
    // "Speichern", also at the end; false when nothing was written.
    bool saveToCurrentPath();
    // After a save: the count caption, and no value counts as changed any more.
    void showSaved();
    void saveAs();
    void quit();
    void showInfo();

    void openFirstMenu();

    // Where the file dialogs start: the folder of the current path, if it exists.
    QString currentFolder() const;
    std::optional<QString> chooseFile(Dialogs::Accept accept);

    Dialogs &m_dialogs;
    Document m_document;
    // The file dialog keeps the filter it was last given; none before the first "Öffnen".
    QString m_filter;
    bool m_quitting = false;
    bool m_shown = false;
    bool m_altAlone = false; // Alt is down, and no other key came since
    // While the fields are filled from the table, their changes are no edits.
    bool m_filling = false;

    QComboBox *m_names = nullptr;
    NameListModel m_nameModel{m_document};
    QLineEdit *m_path = nullptr;
    std::array<QLineEdit *, kColumnCount> m_fields{};
    // What the flags field tells screen readers besides its marks.
    QString m_flagsLegend;
    QPointer<InfoWindow> m_info;
};

} // namespace morvella
