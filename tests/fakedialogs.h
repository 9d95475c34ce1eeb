#pragma once

#include "dialogs.h"

#include <QList>
#include <QStringList>

// Answers the editor's questions from a queue and records what it was asked.
// A question with no queued answer is recorded and answered with Cancel, so a
// test that did not expect it fails on what was asked.
class FakeDialogs final : public morvella::Dialogs
{
public:
    struct FileRequest
    {
        bool save;
        QString filter;
        QString folder;
        Accept accept; // open dialogs only
        QString title; // open dialogs only
    };

    struct ColourRequest
    {
        Colour initial;
        QString title;
    };

    QList<Answer> answers; // taken from the front
    QList<std::optional<QString>> fileNames;
    QList<std::optional<Colour>> colours;

    QList<Question> asked;
    QList<FileRequest> fileRequests;
    QList<ColourRequest> colourRequests;

    Answer ask(const Question &question) override
    {
        asked.append(question);
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }

    std::optional<QString> openFileName(const QString &filter, const QString &folder, Accept accept,
                                        const QString &title) override
    {
        return fileName({false, filter, folder, accept, title});
    }
    std::optional<QString> saveFileName(const QString &filter, const QString &folder) override
    {
        return fileName({true, filter, folder, Accept::AnyName, QString()});
    }

    std::optional<Colour> chooseColour(const Colour &initial, const QString &title) override
    {
        colourRequests.append({initial, title});
        return colours.isEmpty() ? std::nullopt : colours.takeFirst();
    }

private:
    std::optional<QString> fileName(const FileRequest &request)
    {
        fileRequests.append(request);
        return fileNames.isEmpty() ? std::nullopt : fileNames.takeFirst();
    }
};
