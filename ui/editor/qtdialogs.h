#pragma once

#include "dialogs.h"

#include <QPointer>
#include <QWidget>

namespace morvella {

// The editor's questions as Qt message boxes, file and colour dialogs, over `parent`.
// The file dialogs are Qt's own on every platform, so that they behave alike
// everywhere, also without a desktop of their own.
class QtDialogs final : public Dialogs
{
public:
    void setParent(QWidget *parent) { m_parent = parent; }

    Answer ask(const Question &question) override;
    std::optional<QString> openFileName(const QString &filter, const QString &folder, Accept accept,
                                        const QString &title) override;
    std::optional<QString> saveFileName(const QString &filter, const QString &folder) override;
    std::optional<Colour> chooseColour(const Colour &initial, const QString &title) override;

private:
    QPointer<QWidget> m_parent;
};

// Qt's own texts (file dialog, standard buttons) in German, where Qt's German
// translation is installed. Returns whether it was.
bool installGermanQtTranslation();

} // namespace morvella
