#pragma once

#include <QString>

#include <optional>

namespace morvella {

// Everything the editor asks its user. The windows answer it with Qt's
// message boxes and file dialogs; tests answer it from a script.
class Dialogs
{
public:
    enum class Answer { Yes, No, Cancel };
    enum class Buttons { YesNo, YesNoCancel };
    enum class Icon { Information, Question, Warning };
    // What the open dialog takes: a file that exists, or any name, for a file
    // that is only written later.
    enum class Accept { ExistingFile, AnyName };

    struct Question
    {
        QString text;
        QString title;
        Buttons buttons;
        Icon icon;
        // The button that Return presses. A question whose Yes destroys
        // something (entries, edits) defaults to No, so that a reflexive
        // Return loses nothing.
        Answer defaultAnswer = Answer::Yes;
    };

    virtual ~Dialogs() = default;

    // Cancel also when the user left the question unanswered (Escape, or the
    // box's own close button), even where the box offers no Abbrechen.
    virtual Answer ask(const Question &question) = 0;

    // The filter uses Qt's syntax ("Description (pattern);;..."); empty means
    // none. The dialog starts in `folder`, or where it chooses when that is
    // empty. The result is empty when the user cancelled. `title` names the
    // command the dialog serves; empty leaves the dialog's own. A dialog for
    // any name picks a name, opens nothing, and its button says so.
    virtual std::optional<QString> openFileName(const QString &filter, const QString &folder, Accept accept,
                                                const QString &title = QString()) = 0;
    // A name typed without a suffix gets the one of the chosen filter, where
    // that filter names a single suffix.
    virtual std::optional<QString> saveFileName(const QString &filter, const QString &folder) = 0;

    // A colour as the particle file holds it: red, green and blue, 0 to 255.
    struct Colour
    {
        int red = 0, green = 0, blue = 0;
        bool operator==(const Colour &) const = default;
    };
    // The colour dialog, starting at `initial`; `title` names the colour.
    // Nothing when the user cancelled.
    virtual std::optional<Colour> chooseColour(const Colour &initial, const QString &title) = 0;
};

} // namespace morvella
