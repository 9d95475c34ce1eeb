#pragma once

#include "fileerror.h"
#include "version.h"

#include <QString>

namespace morvella::texts {

QString title();
// "Morvella V1.1   12 Einträge gefunden"
QString countCaption(int entryCount);
// Several files dropped onto the window at once: none is read.
QString oneFileAtATimeCaption();
// "Spiel: GTA III": which game the loaded file is for.
QString gameCaption(const QString &game);
// The reason of a failure, in the parentheses that end a failure caption:
// "Datenträger voll". Empty for FileError::None.
QString failureReason(FileError error);
// Appended to the title when a read failed ("Morvella V1.1  Fehler beim
// Öffnen der Datei (Datei nicht gefunden)"), and to the count caption when a
// load stopped early: "  Fehler beim
// Öffnen der Datei", then " (Zeile N)" when line N of the file was at fault,
// or else the reason why the file could not be read.
QString readFailureSuffix(int line, FileError reason);
// "Morvella V1.1 - Fehler beim Speichern der Datei (Zugriff verweigert)"
QString saveFailureCaption(FileError reason);
// "Morvella V1.1 - Fehler beim Speichern der Datei (Sicherheitskopie: Zugriff
// verweigert)": the backup failed, so the file was not written.
QString backupFailureCaption(FileError reason);
// A write in place that failed and could not put the old bytes back either.
QString damagedFileCaption(FileError reason);

QString backupQuestion();
QString backupQuestionTitle();
// Asked, with the backup question's title, instead of it where no backup can
// be made at `backup`, for `reason`.
QString noBackupQuestion(const QString &backup, FileError reason);
QString saveQuestion();
QString saveQuestionTitle();
// Asked before a save over a file whose load stopped at line `line`.
QString partialSaveQuestion(int line);
QString partialSaveQuestionTitle();
// Asked, with the same title, before a save over an existing file while no
// file has been read: the table is empty.
QString unreadSaveQuestion();
// Asked, with the same title, before a save over the existing file `target`
// that the table was not read from: it holds the entries of `source`.
QString notLoadedSaveQuestion(const QString &target, const QString &source);
// Asked, with the same title, before a save over a file that another
// program changed since the editor read or wrote it.
QString changedFileQuestion();
// Asked, with the same title, before a save of a table with no entries.
QString emptySaveQuestion();
// Appended to the caption while the file of the table has been changed by
// another program: what happened, and how to load it again.
QString changedFileNotice();
// Told after a write in place to `path` failed for `reason` and left it
// damaged; Ja saves the old text elsewhere. `retry` is why the last try to do
// so failed, if it did.
QString damagedFileQuestion(const QString &path, FileError reason, FileError retry);
// Asked before a load would drop the changes of `entries` entries.
QString discardQuestion(int entries);
QString discardQuestionTitle();

// Asked before a save that would write what the game misreads; `finding`
// names the first such place, `more` how many follow it.
QString gameErrorSaveQuestion(const QString &finding, int more);

// Asked before a save over the file it was read from, which would drop the
// `count` lines from `firstLine` on that stand after its end marker.
QString linesAfterEndQuestion(int firstLine, int count);

// The tooltip of a field that shows a value from the file outside its
// column's range: "Außerhalb des Bereichs 0 bis 100".
QString outOfRangeHint(double min, double max);
// The tooltip of a changed field: what the file held there, "In der Datei: 8".
QString fileValueHint(double value);

// "Eintrag kopieren", "Einfügen" and "Werte übernehmen von …": what they did,
// and why a paste changed nothing.
QString copiedCaption(const QString &name);
QString pastedCaption(int values, int entries);
QString takenCaption(const QString &from, int values);
QString pasteNoLine();
QString pasteNoEntry();
QString pasteBadNumber(int line, const QString &token);
QString pasteWrongCount(int line, int numbers, int expected);
QString pasteOtherGame(int line, int numbers, const QString &otherGame, const QString &game, int expected);
QString pasteUnknownName(int line, const QString &name);
// A single pasted line whose name is not the chosen entry's: Ja takes it for
// the chosen entry; where `named` has an entry of that name, Nein takes it for that one.
QString pasteTargetQuestion(const QString &chosen, const QString &named, bool namedExists);
QString pasteTargetQuestionTitle();

// The editor's first header line in every file it writes, and the maker's address on the third.
inline constexpr char kHeaderLine[] = ";  Erstellt mit Morvella V" MORVELLA_VERSION;
inline constexpr char kWebAddress[] = MORVELLA_HOMEPAGE;

} // namespace morvella::texts
