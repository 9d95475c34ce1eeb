#include "checkcommand.h"

#include "commandline.h"
#include "findinggroups.h"
#include "particlefileio.h"
#include "status.h"
#include "texts.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstring>

namespace morvella::checkcommand {

namespace {

bool asksForCheck(int argc, char **argv)
{
    for (int k = 1; k < argc; ++k) {
        // After "--" come only file names.
        if (std::strcmp(argv[k], "--") == 0)
            return false;
        if (std::strcmp(argv[k], "--check") == 0)
            return true;
    }
    return false;
}

// The findings as the findings window lists them, each with its level in
// front; the notes last. Returns the exit code they make.
int printFindings(const ParticleTable &table, const FileFacts &facts)
{
    std::vector<Finding> findings = checkTable(table, &facts);
    std::stable_partition(findings.begin(), findings.end(), isMarked);
    int worst = kNoFinding;
    for (const Finding &f : findings) {
        commandline::print(levelWord(levelOf(f)) + QStringLiteral(": ") + findingLine(table, f));
        if (isMarked(f))
            worst = std::max(worst, levelOf(f));
    }
    return worst == int(Level::Error) ? Errors : worst == int(Level::Warning) ? Warnings : Clean;
}

} // namespace

std::optional<int> run(int argc, char **argv)
{
    if (!asksForCheck(argc, argv))
        return std::nullopt;
    // The core of Qt alone: it decodes the arguments as the system spells
    // them and needs no display.
    const QCoreApplication app(argc, argv);
    QStringList files;
    bool options = true;
    for (const QString &argument : QCoreApplication::arguments().mid(1)) {
        if (options && argument == QLatin1String("--"))
            options = false;
        else if (!(options && argument == QLatin1String("--check")))
            files.append(argument);
    }
    if (files.size() != 1) {
        commandline::print(QStringLiteral("morvella: \u201E--check\u201C prüft genau eine Datei. \u201Emorvella --help\u201C "
                                          "zeigt die Aufrufe."),
                           true);
        return Unread;
    }
    const QString path = QDir::toNativeSeparators(files.constFirst());
    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    FileFacts facts;
    const ReadResult result = Datei_oeffnen(table, rowBuffer, path, status, &facts);
    // A file stopped at a bad line still has the findings of the lines before it.
    const int code = printFindings(table, facts);
    if (!result.failed)
        return code;
    commandline::print(QStringLiteral("morvella: %1: %2").arg(path, texts::readFailureSuffix(result.failedLine, result.error).trimmed()),
                       true);
    return Unread;
}

} // namespace morvella::checkcommand
