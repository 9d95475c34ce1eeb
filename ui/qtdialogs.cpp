/*
 * Asks the user through modal Qt dialogs above the parent window and turns the outcome into an
 * Answer or an optional file name. Separately, it sets German as the default locale and loads Qt's
 * own German texts. The buttons of ask() are labelled by hand and do not depend on that.
 */
#include "qtdialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace morvella {

Dialogs::Answer QtDialogs::ask(const Question &question)
{
    QMessageBox box(question.icon == Icon::Question ? QMessageBox::Question : QMessageBox::Information,
                    question.title, question.text, QMessageBox::Yes | QMessageBox::No, m_parent);
    if (question.buttons == Buttons::YesNoCancel)
        box.addButton(QMessageBox::Cancel);
    // German even where Qt's own translation is not installed.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    // The box returns null for a button it was not given, as with a plain yes or no question.
    if (QAbstractButton *cancel = box.button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("Abbrechen"));
    // Enter therefore answers Yes.
    box.setDefaultButton(QMessageBox::Yes);

    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Escape or the close button: with Cancel that is Cancel, without it No.
        return question.buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
}

std::optional<QString> QtDialogs::openFileName(const QString &filter)
{
    const QString name = QFileDialog::getOpenFileName(m_parent, QString(), QString(), filter);
    // Qt returns an empty name when the user cancels; callers see that as no value.
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

std::optional<QString> QtDialogs::saveFileName(const QString &filter)
{
    const QString name = QFileDialog::getSaveFileName(m_parent, QString(), QString(), filter);
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

bool installGermanQtTranslation()
{
    // This must come before load(), whose QLocale() is the default set here. It stays German even
    // if the translation is not found and the function returns false.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The application object must exist already: as the parent it owns the translator, which has
    // to outlive this call to stay in use.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace morvella
