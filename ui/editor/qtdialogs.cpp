#include "qtdialogs.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <algorithm>

namespace morvella {

namespace {

// Notes when a box is left without an answer: Escape, or its own close button.
// A Close event that the box sends itself after a button press never reaches
// this filter, so a pressed button still counts.
class UnansweredWatch : public QObject
{
public:
    bool unanswered = false;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close
            || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)))
            unanswered = true;
        return false;
    }
};

// The one suffix a filter such as "CFG-Dateien (*.cfg)" or "Particle.cfg
// (particle.cfg)" stands for; empty for "Alle Dateien (*)" or several patterns.
QString filterSuffix(const QString &filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return QString();
    const QString pattern = filter.mid(open + 1, close - open - 1).trimmed();
    const qsizetype dot = pattern.lastIndexOf(QLatin1Char('.'));
    if (pattern.contains(QLatin1Char(' ')) || dot < 0)
        return QString();
    const QString suffix = pattern.mid(dot + 1);
    const bool plain = !suffix.isEmpty() && std::none_of(suffix.begin(), suffix.end(), [](QChar c) {
        return c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[');
    });
    return plain ? suffix : QString();
}

std::optional<QString> runFileDialog(QFileDialog &dialog, const QString &filter, const QString &folder)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (!filter.isEmpty())
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString name = dialog.selectedFiles().constFirst();
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

} // namespace

Dialogs::Answer QtDialogs::ask(const Question &question)
{
    const QMessageBox::Icon icon = question.icon == Icon::Question  ? QMessageBox::Question
                                   : question.icon == Icon::Warning ? QMessageBox::Warning
                                                                    : QMessageBox::Information;
    QMessageBox box(icon, question.title, question.text, QMessageBox::Yes | QMessageBox::No, m_parent);
    if (question.buttons == Buttons::YesNoCancel)
        box.addButton(QMessageBox::Cancel);
    // German even where Qt's own translation is not installed. Alt and the
    // first letter press a button, as on every other desktop box; the texts
    // stay without an underlined letter.
    const auto name = [&box](QMessageBox::StandardButton which, const QString &text, Qt::Key letter) {
        if (QAbstractButton *button = box.button(which)) {
            button->setText(text);
            button->setShortcut(QKeySequence(Qt::ALT | letter));
        }
    };
    name(QMessageBox::Yes, QStringLiteral("Ja"), Qt::Key_J);
    name(QMessageBox::No, QStringLiteral("Nein"), Qt::Key_N);
    name(QMessageBox::Cancel, QStringLiteral("Abbrechen"), Qt::Key_A);
    box.setDefaultButton(question.defaultAnswer == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    // Without Abbrechen, Qt would count Escape and the close button as Nein.
    UnansweredWatch watch;
    box.installEventFilter(&watch);

    const int pressed = box.exec();
    if (watch.unanswered)
        return Answer::Cancel;
    switch (pressed) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtDialogs::openFileName(const QString &filter, const QString &folder, Accept accept,
                                               const QString &title)
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Any name is only ever opened for a later save, so it asks nothing about overwriting.
    dialog.setFileMode(accept == Accept::ExistingFile ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // A name that is only taken, for a later save, is not opened.
    if (accept == Accept::AnyName)
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Übernehmen"));
    return runFileDialog(dialog, filter, folder);
}

std::optional<QString> QtDialogs::saveFileName(const QString &filter, const QString &folder)
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog shows the first filter chosen, without telling.
    dialog.setDefaultSuffix(filterSuffix(filter.section(QStringLiteral(";;"), 0, 0)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &chosen) { dialog.setDefaultSuffix(filterSuffix(chosen)); });
    return runFileDialog(dialog, filter, folder);
}

std::optional<Dialogs::Colour> QtDialogs::chooseColour(const Colour &initial, const QString &title)
{
    // Qt's own, as the file dialogs: alike on every desktop.
    const QColor chosen = QColorDialog::getColor(QColor(initial.red, initial.green, initial.blue), m_parent, title,
                                                 QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return std::nullopt;
    return Colour{chosen.red(), chosen.green(), chosen.blue()};
}

bool installGermanQtTranslation()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace morvella
