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
    enum class Icon { Information, Question };

    struct Question
    {
        QString text;
        QString title;
        Buttons buttons;
        Icon icon;
    };

    virtual ~Dialogs() = default;

    virtual Answer ask(const Question &question) = 0;

    // The filter uses Qt's syntax ("Description (pattern);;..."); empty means
    // none. The result is empty when the user cancelled.
    virtual std::optional<QString> openFileName(const QString &filter) = 0;
    virtual std::optional<QString> saveFileName(const QString &filter) = 0;
};

} // namespace morvella
