#include "mainwindow.h"

#include "codepage.h"
#include "entryedits.h"
#include "comparetexts.h"
#include "differenceswindow.h"
#include "fieldpanel.h"
#include "findinggroups.h"
#include "findingswindow.h"
#include "historykeys.h"
#include "infowindow.h"
#include "layout.h"
#include "merge.h"
#include "menukeys.h"
#include "namelist.h"
#include "pathtext.h"
#include "previewwindow.h"
#include "takevaluesdialog.h"
#include "saveprotocol.h"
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

// The local files that a drag brings, or nothing where it brings anything
// else. A drop is a load, and a load reads one file: several are taken only
// to say so where the player looks.
QStringList droppedFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList files;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files.append(QDir::toNativeSeparators(url.toLocalFile()));
    }
    return files;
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
    m_findings = new FindingsWindow(m_document, this);
    connect(m_findings, &FindingsWindow::entryChosen, this, [this](int slot) {
        if (slot > m_document.table().entryCount())
            return;
        m_names->choose(slot);
        activateWindow();
    });
    m_differences = new DifferencesWindow(m_document, m_comparison, this);
    connect(m_differences, &DifferencesWindow::chosen, this, [this](int slot, int column) {
        if (slot > m_document.table().entryCount())
            return;
        if (slot != m_names->chosenSlot())
            m_names->choose(slot);
        if (column >= 0)
            m_fields->field(column)->setFocus();
    });
    connect(m_differences, &DifferencesWindow::takeRequested, this,
            [this](const std::vector<ValueEdit> &edits) { m_document.setEntryValues(edits); });
    m_fields->followComparison(m_comparison);
    m_names->followComparison(m_comparison);
    connect(&m_comparison, &Comparison::reset, this, [this] {
        m_stopComparisonAction->setEnabled(m_comparison.isActive());
        m_differencesAction->setEnabled(m_comparison.isActive());
        if (!m_comparison.isActive())
            m_differences->close();
    });
    connect(&m_document, &Document::loaded, this, &MainWindow::showLoaded);
    connect(&m_document, &Document::saved, this, &MainWindow::showSaved);
    connect(&m_document.findings(), &FindingsModel::findingsChanged, this, &MainWindow::showFindingsCount);
    connect(&m_document.findings(), &FindingsModel::entryFindingsChanged, this, &MainWindow::showFindingsCount);
    connect(&m_document, &Document::changedElsewhereChanged, this, [this] { setStatus(m_status); });
    connectEditCommands();
    setFixedSize(sizeHint());
    setStatus(texts::title());
}

MainWindow::~MainWindow()
{
    // The windows that observe the document and the comparison go first:
    // as children they would be closed only after those members are gone,
    // and a closing view still asks its model.
    delete m_differences;
    delete m_preview;
    delete m_findings;
    delete m_info;
}

void MainWindow::buildMenu()
{
    // No access keys and no shortcuts; the blank items only make room in the bar.
    const auto action = [this](const char *name, const QString &text, auto command) {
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

    // Another file beside this one: compared, and a mod's changes taken from it.
    file->addSeparator();
    file->addAction(action("vergleichen", comparetexts::compareTitle(), &MainWindow::compareWith));
    m_differencesAction = action("unterschiede", QStringLiteral("Unterschiede anzeigen"), &MainWindow::showDifferences);
    m_differencesAction->setEnabled(false);
    file->addAction(m_differencesAction);
    m_stopComparisonAction = action("vergleichende", QStringLiteral("Vergleich beenden"), &MainWindow::stopComparison);
    m_stopComparisonAction->setEnabled(false);
    file->addAction(m_stopComparisonAction);
    file->addAction(action("aenderungen", comparetexts::mergeTitle(), &MainWindow::mergeChanges));
    file->addSeparator();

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
}

void MainWindow::showFindingsCount()
{
    // The notes follow the raw file's findings, apart, and are not counted.
    const std::vector<Finding> listed = m_document.findings().listed();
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

bool MainWindow::save()
{
    usePathBox();
    return m_document.save(Document::SaveTo::Path, m_dialogs, *this);
}

void MainWindow::saveAs()
{
    // The filters come first, so that a name typed without a suffix gets ".cfg".
    const std::optional<QString> name = m_dialogs.saveFileName(kFileFilter, currentFolder());
    if (!name)
        return;
    showChosenPath(*name);
    m_document.save(Document::SaveTo::ChosenName, m_dialogs, *this);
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

std::optional<QString> MainWindow::chooseOtherFile(QString (*backupQuestion)(const QString &), const QString &title)
{
    // The editor's backup is the file as it was before its first save: what is asked for most.
    if (const QString backup = backupPath(m_document.tablePath());
        !m_document.tablePath().isEmpty() && QFileInfo(backup).isFile()) {
        const Dialogs::Answer answer =
            m_dialogs.ask({backupQuestion(QFileInfo(backup).fileName()), title, Dialogs::Buttons::YesNoCancel,
                           Dialogs::Icon::Question, Dialogs::Answer::Yes});
        if (answer == Dialogs::Answer::Cancel)
            return std::nullopt;
        if (answer == Dialogs::Answer::Yes)
            return backup;
    }
    return chooseFile(Dialogs::Accept::ExistingFile, title);
}

void MainWindow::compareWith()
{
    const std::optional<QString> path =
        chooseOtherFile(comparetexts::backupComparisonQuestion, comparetexts::compareTitle());
    if (path)
        compareWithPath(*path);
}

void MainWindow::compareWithPath(const QString &path)
{
    if (m_comparison.compareWith(path, *this))
        m_differences->open();
}

void MainWindow::stopComparison()
{
    m_comparison.stop();
    setStatus(texts::countCaption(m_document.table().entryCount()));
}

void MainWindow::showDifferences()
{
    if (m_comparison.isActive())
        m_differences->open();
}

void MainWindow::mergeChanges()
{
    if (m_document.table().entryCount() == 0) {
        setStatus(comparetexts::refusedCaption(comparetexts::nothingLoaded()));
        return;
    }
    const std::optional<QString> modPath = chooseFile(Dialogs::Accept::ExistingFile, comparetexts::mergeTitle());
    if (!modPath)
        return;
    const std::optional<QString> originalPath =
        chooseOtherFile(comparetexts::backupOriginalQuestion, comparetexts::originalTitle());
    if (!originalPath)
        return;
    QString reason;
    std::optional<OtherFile> mod = readOtherFile(*modPath, m_document.game(), reason);
    std::optional<OtherFile> original = mod ? readOtherFile(*originalPath, m_document.game(), reason) : std::nullopt;
    if (!original) {
        setStatus(comparetexts::refusedCaption(QFileInfo(mod ? *originalPath : *modPath).fileName() + QStringLiteral(": ")
                                               + reason));
        return;
    }
    const MergeResult merge = morvella::mergeChanges(m_document.table(), m_document.readFacts(), *mod, *original);
    const QString modName = QFileInfo(*modPath).fileName();
    if (merge.taken.empty() && merge.conflictCount == 0) {
        setStatus(comparetexts::nothingToMergeCaption(modName));
        return;
    }
    const int stopped = mod->stoppedAtLine > 0 ? mod->stoppedAtLine : original->stoppedAtLine;
    // Ja takes only values that the table holds as the original does, and a
    // conflict stays as it is: nothing of the user's own is lost.
    if (m_dialogs.ask({comparetexts::mergeQuestion(modName, int(merge.taken.size()), merge.takenEntries,
                                                   merge.conflictCount, merge.missingEntries, stopped),
                       comparetexts::mergeTitle(), Dialogs::Buttons::YesNo, Dialogs::Icon::Question,
                       Dialogs::Answer::Yes})
        != Dialogs::Answer::Yes)
        return;
    m_document.setEntryValues(merge.taken);
    if (merge.conflictCount > 0) {
        m_comparison.compareWith(std::move(*mod), merge.conflicts);
        m_differences->open();
    }
    setStatus(comparetexts::mergedCaption(modName, int(merge.taken.size()), merge.conflictCount));
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    if (files.size() > 1)
        setStatus(texts::oneFileAtATimeCaption());
    // With Shift the file is compared with, not loaded.
    else if (event->modifiers() & Qt::ShiftModifier)
        compareWithPath(files.first());
    else
        loadPath(files.first());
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
        if (answer == Dialogs::Answer::Yes && !save()) {
            event->ignore();
            return;
        }
    }
    if (m_info)
        m_info->close();
    m_findings->close();
    m_differences->close();
    if (m_preview)
        m_preview->close();
    event->accept();
}

} // namespace morvella
