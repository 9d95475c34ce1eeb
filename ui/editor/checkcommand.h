#pragma once

#include <optional>

// "morvella --check DATEI": the game check of a file on the standard output,
// for build scripts, without a window and without a display.
namespace morvella::checkcommand {

// What the check's exit code says.
enum Exit { Clean = 0, Warnings = 1, Errors = 2, Unread = 3 };

// Where the command line asks for the check, runs it and returns the exit
// code; nothing otherwise. Called before any display is opened.
std::optional<int> run(int argc, char **argv);

} // namespace morvella::checkcommand
