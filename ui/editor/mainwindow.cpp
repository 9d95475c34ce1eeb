#include "mainwindow.h"

#include "codepage.h"
#include "entryedits.h"
#include "fieldpanel.h"
#include "findinggroups.h"
#include "findingswindow.h"
#include "gamecheck.h"
#include "historykeys.h"
#include "infowindow.h"
#include "layout.h"
#include "menukeys.h"
#include "namelist.h"
#include "pathtext.h"
#include "previewwindow.h"
#include "takevaluesdialog.h"
#include "texts.h"
#include "valuefield.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace morvella {

namespace {

const QString kFileFilter = QStringLiteral("Particle.cfg (particle.cfg);;CFG-Dateien (*.cfg);;Alle Dateien (*)");
const QString kPathHint = QStringLiteral("GTA Vice City / GTA III CFG-File (/data/particle.cfg)");

// The one local file that a drag brings, or nothing: a drop is a load, and a
// load reads one file.
std::optional<QString> droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return QDir::toNativeSeparators(data->urls().constFirst().toLocalFile());
}

} // namespace

MainWindow::MainWindow(Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("dat"));
    setWindowIcon(QIcon(QStringLiteral(":/morvella/icon.png")));
    setAcceptDrops(true);
    buildMenu();
    // A screen too small for the window as drawn gets all of it, smaller.
    if (const QScreen *screen = this->screen()) {
        const QMargins frame = layout::kFrameEstimate;
        const QSize fixed(frame.left() + frame.right(), frame.top() + frame.bottom() + menuBar()->sizeHint().height());
        m_scale = layout::fittingScale(fixed, screen->availableGeometry());
    }
    buildControls();
    m_findings = new FindingsWindow(this);
    connect(m_findings, &FindingsWindow::entryChosen, this, [this](int slot) {
        if (slot > m_document.table().entryCount())
            return;
        m_names->choose(slot);
        activateWindow();
    });
    connect(&m_document, &Document::loaded, this, &MainWindow::showLoaded);
    connect(&m_document, &Document::saved, this, &MainWindow::showSaved);
    connect(&m_document, &Document::changedElsewhereChanged, this, [this] { setStatus(m_status); });
    connectEditCommands();
    setFixedSize(sizeHint());
    setStatus(texts::title());
}

MainWindow::~MainWindow()
{
    delete m_info;
}

void MainWindow::buildMenu()
{
    // No access keys and no shortcuts; the blank items only make room in the bar.
    const auto action = [this](const char *name, const QString &text, void (MainWindow::*command)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (command)
            connect(a, &QAction::triggered, this, command);
        return a;
    };
    const auto blank = [this](const char *name, bool enabled) {
        auto *a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        return a;
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("Datei"));
    file->setObjectName(QStringLiteral("Datei"));
    file->addAction(action("open", QStringLiteral("Öffnen"), &MainWindow::open));
    file->addAction(action("speichern", QStringLiteral("Speichern"), &MainWindow::save));
    file->addAction(action("saveas", QStringLiteral("Speichern unter"), &MainWindow::saveAs));
    file->addAction(blank("nix", false));
    file->addAction(action("end", QStringLiteral("Beenden"), &MainWindow::quit));
    buildEditMenu();
    menuBar()->addAction(action("change", QStringLiteral("Pfad ändern"), &MainWindow::changePath));
    menuBar()->addAction(blank("nix2", false));
    menuBar()->addAction(blank("nn", true));
    menuBar()->addAction(action("info", QStringLiteral("Info"), &MainWindow::showInfo));
    m_findingsAction = action("befunde", QStringLiteral("Befunde (0)"), &MainWindow::showFindings);
    m_findingsAction->setEnabled(false);
    menuBar()->addAction(m_findingsAction);
    menuBar()->addAction(action("vorschau", QStringLiteral("Vorschau"), &MainWindow::showPreview));
    new MenuKeys(menuBar());
}

void MainWindow::buildEditMenu()
{
    const auto action = [this](const char *name, const QString &text, QList<QKeySequence> keys,
                               void (MainWindow::*command)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(keys);
        if (command)
            connect(a, &QAction::triggered, this, command);
        return a;
    };
    QMenu *edit = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    edit->setObjectName(QStringLiteral("Bearbeiten"));
    m_undoAction = action("undo", QStringLiteral("Rückgängig"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, nullptr);
    connect(m_undoAction, &QAction::triggered, &m_document, &Document::undo);
    m_redoAction = action("redo", QStringLiteral("Wiederherstellen"),
                          {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, nullptr);
    connect(m_redoAction, &QAction::triggered, &m_document, &Document::redo);
    // In a field, its own copy and paste keep the keys; elsewhere they are the entry's.
    m_copyAction = action("kopieren", QStringLiteral("Eintrag kopieren"), {QKeySequence(Qt::CTRL | Qt::Key_C)},
                          &MainWindow::copyEntry);
    m_pasteAction = action("einfuegen", QStringLiteral("Einfügen"), {QKeySequence(Qt::CTRL | Qt::Key_V)},
                           &MainWindow::paste);
    m_takeAction = action("uebernehmen", QStringLiteral("Werte übernehmen von \u2026"), {}, &MainWindow::takeValuesFrom);
    edit->addActions({m_undoAction, m_redoAction});
    edit->addSeparator();
    edit->addActions({m_copyAction, m_pasteAction, m_takeAction});
}

void MainWindow::connectEditCommands()
{
    connect(&m_document, &Document::historyChanged, this, &MainWindow::showEditCommands);
    connect(&m_document, &Document::loaded, this, &MainWindow::showEditCommands);
    // An undone step shows the entry it changed, unless that is shown already.
    connect(&m_document, &Document::stepReplayed, this, [this](const QList<int> &entries) {
        if (!entries.isEmpty() && !entries.contains(m_names->chosenSlot()))
            m_names->choose(entries.front());
    });
    auto *keys = new HistoryKeys({m_undoAction, m_redoAction}, this);
    for (int column = 0; column < kColumnCount; ++column)
        keys->watch(m_fields->field(column));
    showEditCommands();
}

void MainWindow::showEditCommands()
{
    const int entries = m_document.table().entryCount();
    m_undoAction->setEnabled(m_document.canUndo());
    m_redoAction->setEnabled(m_document.canRedo());
    m_copyAction->setEnabled(entries > 0);
    m_pasteAction->setEnabled(entries > 0);
    m_takeAction->setEnabled(entries > 1);
}

void MainWindow::copyEntry()
{
    const int slot = m_names->chosenSlot();
    if (slot < 1 || slot > m_document.table().entryCount())
        return;
    QGuiApplication::clipboard()->setText(fromWindows1252(entryLineText(m_document.table(), slot)));
    setStatus(texts::copiedCaption(fromWindows1252(m_document.table().name(slot))));
}

void MainWindow::paste()
{
    const std::vector<int> entries =
        pasteLines(m_document, QGuiApplication::clipboard()->text(), m_names->chosenSlot(), m_dialogs, *this);
    // Pasted for other entries than the one shown: the first of them shows.
    if (!entries.empty() && std::find(entries.begin(), entries.end(), m_names->chosenSlot()) == entries.end())
        m_names->choose(entries.front());
}

void MainWindow::takeValuesFrom()
{
    const int chosen = m_names->chosenSlot();
    if (chosen < 1 || m_document.table().entryCount() < 2)
        return;
    auto *dialog = new TakeValuesDialog(m_document.table(), chosen, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, chosen] {
        if (const int from = dialog->sourceSlot(); from >= 1)
            takeValues(m_document, from, chosen, dialog->group(), *this);
    });
    dialog->open();
}

void MainWindow::buildControls()
{
    auto *client = new QWidget(this);
    client->setFixedSize(layout::toPixels(layout::kMainClient, m_scale).size());
    setCentralWidget(client);

    // First, so that the top row lies above it.
    m_fields = new FieldPanel(m_document, m_dialogs, m_scale, client);
    connect(m_fields, &FieldPanel::valueEdited, this, [this](int column, double value) {
        // The keys typed into a field are one step of the history; a value set otherwise is one of its own.
        const auto *typing = qobject_cast<const ValueField *>(focusWidget());
        if (typing && typing->column() == column)
            m_document.typeValue(m_names->chosenSlot(), column, value);
        else
            m_document.setValue(m_names->chosenSlot(), column, value);
    });
    connect(m_fields, &FieldPanel::valuesEdited, this, [this](const std::vector<std::pair<int, double>> &values) {
        m_document.setValues(m_names->chosenSlot(), values);
    });

    m_names = new NameList(m_document, client);
    m_names->setGeometry(layout::toPixels(layout::kNameList.rect, m_scale));
    connect(m_names, &NameList::entryChosen, m_fields, &FieldPanel::showEntry);

    m_path = new QLineEdit(kPathHint, client);
    m_path->setObjectName(layout::kPathBox.name);
    m_path->setGeometry(layout::toPixels(layout::kPathBox.rect, m_scale));
    m_path->setAccessibleName(QStringLiteral("Pfad"));
    // A file dropped onto the box is loaded, as anywhere on the window.
    m_path->setAcceptDrops(false);
    connect(m_path, &QLineEdit::textChanged, this, [this](const QString &text) { m_document.setPath(text); });
    connect(m_path, &QLineEdit::returnPressed, this, &MainWindow::reload);

    auto *go = new QPushButton(QStringLiteral("Go"), client);
    go->setObjectName(layout::kGoButton.name);
    go->setGeometry(layout::toPixels(layout::kGoButton.rect, m_scale));
    // Outside a dialog a button takes Return only when told to.
    go->setAutoDefault(true);
    connect(go, &QPushButton::clicked, this, &MainWindow::reload);

    m_game = new QLabel(client);
    m_game->setObjectName(layout::kGameLabel.name);
    m_game->setGeometry(layout::toPixels(layout::kGameLabel.rect, m_scale));
    m_game->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    showGame();

    setTabOrder(m_path, go);
    setTabOrder(go, m_names);
    m_fields->chainTabOrder(m_names);
    // The fields come first in the widget tree; the path is where a player starts.
    m_path->setFocus();

    client->setFont(m_fields->captionFont());
    // The frame's line runs through the middle of its caption, so the fields
    // placed just below the caption stand inside the line.
    client->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; background: palette(window); }"
        "QComboBox { combobox-popup: 0; }"));
}

void MainWindow::setStatus(const QString &text)
{
    m_status = text;
    // Where the user looks, for as long as it holds, whatever the status says meanwhile.
    setWindowTitle(m_document.changedElsewhere() ? text + texts::changedFileNotice() : text);
}

void MainWindow::Anzeige_aktual()
{
    // With no entries nothing is selected and the fields keep what they show.
    m_names->refill();
}

void MainWindow::showGame()
{
    const QString text = m_document.table().entryCount() > 0
                             ? texts::gameCaption(QString::fromLatin1(gameOf(m_document.game()).name()))
                             : QString();
    m_game->setText(text);
    // Read by a screen reader as the label's name, also before a file is loaded.
    m_game->setAccessibleName(text.isEmpty() ? QStringLiteral("Spiel") : text);
}

void MainWindow::showLoaded()
{
    showGame();
    Anzeige_aktual();
    checkWholeTable();
    // Nothing was read: the fields show no values that the table does not
    // hold, and take none, as there is no entry for them.
    const bool entries = m_document.table().entryCount() > 0;
    if (!entries)
        m_fields->showNothing();
    m_fields->setTakesInput(entries);
}

// The caption of an earlier failure would tell that these edits are not saved either.
void MainWindow::showSaved()
{
    setStatus(texts::countCaption(m_document.table().entryCount()));
    checkWholeTable();
}

// The whole check, after a load or a save: the marks in the list, what holds
// for the table as a whole, and the raw file's findings for "Befunde".
void MainWindow::checkWholeTable()
{
    const ParticleTable &table = m_document.table();
    const std::vector<Finding> findings = checkTable(table, m_document.readFacts());
    m_names->setLevels(worstLevels(findings, table.entryCount()));
    m_names->setTableFindings(tableFindingTexts(table, findings));
    // The notes follow the raw file's findings, apart, and are not counted.
    const std::vector<Finding> listed = listedFindings(findings);
    m_findings->setFindings(table, listed);
    const auto counted = std::count_if(listed.begin(), listed.end(), isMarked);
    m_findingsAction->setText(QStringLiteral("Befunde (%1)").arg(counted));
    m_findingsAction->setEnabled(!listed.empty());
}

void MainWindow::usePathBox()
{
    // The box shows what was typed until it is used, and then what was used.
    const QString path = usablePath(m_document.path());
    if (path != m_document.path())
        m_path->setText(path);
}

void MainWindow::showChosenPath(const QString &path)
{
    m_path->setText(QDir::toNativeSeparators(path));
}

void MainWindow::reload()
{
    if (m_document.mayDiscardChanges(m_dialogs))
        load();
    else
        m_path->setText(m_document.tablePath()); // the edits stay, and the box names their file again
}

void MainWindow::loadPath(const QString &path)
{
    if (!m_document.mayDiscardChanges(m_dialogs))
        return;
    m_path->setText(path);
    load();
}

void MainWindow::load()
{
    usePathBox();
    const ReadResult result = m_document.load(*this);
    // A load that stopped early stays visible, or the next save would cut the file short unnoticed.
    setStatus(texts::countCaption(m_document.table().entryCount())
              + (result.failed ? texts::readFailureSuffix(result.failedLine, result.error) : QString()));
}

QString MainWindow::currentFolder() const
{
    const QString path = usablePath(m_document.path());
    if (path.isEmpty())
        return QString();
    const QDir folder = QFileInfo(path).dir();
    return folder.exists() ? folder.absolutePath() : QString();
}

std::optional<QString> MainWindow::chooseFile(Dialogs::Accept accept, const QString &title)
{
    return m_dialogs.openFileName(kFileFilter, currentFolder(), accept, title);
}

void MainWindow::open()
{
    // Qt's open dialog is titled "Öffnen" already. Kept edits stay with the
    // file they came from: the path changes only once they may go.
    const std::optional<QString> name = chooseFile(Dialogs::Accept::ExistingFile, QString());
    if (!name || !m_document.mayDiscardChanges(m_dialogs))
        return;
    showChosenPath(*name);
    load();
}

void MainWindow::changePath()
{
    // The loaded entries stay, so the next save writes them to the new path,
    // which may well name a file that does not exist yet.
    const std::optional<QString> name = chooseFile(Dialogs::Accept::AnyName, QStringLiteral("Pfad ändern"));
    if (!name)
        return;
    showChosenPath(*name);
    setStatus(texts::countCaption(m_document.table().entryCount()));
    Anzeige_aktual();
}

void MainWindow::save()
{
    saveToCurrentPath();
}

bool MainWindow::saveToCurrentPath()
{
    usePathBox();
    return m_document.maySave(m_dialogs, *this) && m_document.mayWriteGameErrors(m_dialogs)
           && mayDropLinesAfterEnd(m_document.facts(), m_document.path(), m_dialogs)
           && m_document.save(m_dialogs, *this);
}

void MainWindow::saveAs()
{
    // The filters come first, so that a name typed without a suffix gets ".cfg".
    const std::optional<QString> name = m_dialogs.saveFileName(kFileFilter, currentFolder());
    if (!name)
        return;
    showChosenPath(*name);
    if (m_document.maySaveAs(m_dialogs, *this) && m_document.mayWriteGameErrors(m_dialogs)
        && mayDropLinesAfterEnd(m_document.facts(), m_document.path(), m_dialogs))
        m_document.saveAs(m_dialogs, *this);
}

void MainWindow::quit()
{
    m_quitting = true;
    close();
}

void MainWindow::showInfo()
{
    if (m_info) {
        m_info->raise();
        return;
    }
    m_info = new InfoWindow;
    m_info->show();
    // In front, so that Escape reaches it.
    m_info->activateWindow();
}

void MainWindow::showFindings()
{
    m_findings->open();
}

void MainWindow::showPreview()
{
    if (!m_preview) {
        m_preview = new PreviewWindow(m_document, m_dialogs, this, m_fields);
        connect(m_names, &NameList::entryChosen, m_preview, &PreviewWindow::showEntry);
    }
    m_preview->showEntry(m_names->chosenSlot());
    m_preview->open();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (droppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const std::optional<QString> file = droppedFile(event->mimeData());
    if (!file)
        return;
    event->acceptProposedAction();
    loadPath(*file);
}

void MainWindow::changeEvent(QEvent *event)
{
    // Back from another program, where the file may have been changed in a
    // way the system's watcher does not report: the file itself is compared.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_document.checkTableFile();
    QMainWindow::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // A window larger than the screen keeps its title bar and menu on it.
    // Where the window manager frames the window only once it is shown (X11),
    // its frame is not known yet and Qt places the window's inside where the
    // frame was meant to go, so the title bar would stand above the screen:
    // the estimated frame stands in for it, around the inside.
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    if (frameGeometry().size() != size()) {
        move(layout::placeOnScreen(frameGeometry().size(), screen->availableGeometry()));
        return;
    }
    const QMargins frame = layout::kFrameEstimate;
    move(layout::placeOnScreen(size().grownBy(frame), screen->availableGeometry()) + QPoint(frame.left(), frame.top()));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_quitting) {
        // A reflexive Return rewrites no untouched file, which would lose its comments.
        const auto answer = m_dialogs.ask({texts::saveQuestion(), texts::saveQuestionTitle(),
                                           Dialogs::Buttons::YesNo, Dialogs::Icon::Question,
                                           m_document.isModified() ? Dialogs::Answer::Yes : Dialogs::Answer::No});
        // Left unanswered, the question neither saves nor loses anything: the editor stays.
        if (answer == Dialogs::Answer::Cancel) {
            event->ignore();
            return;
        }
        // A save the user asked for that did not happen keeps the window open,
        // with the reason in its title, instead of losing the edits.
        if (answer == Dialogs::Answer::Yes && !saveToCurrentPath()) {
            event->ignore();
            return;
        }
    }
    if (m_info)
        m_info->close();
    m_findings->close();
    if (m_preview)
        m_preview->close();
    event->accept();
}

} // namespace morvella
