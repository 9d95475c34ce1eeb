#pragma once

#include "gamecheck.h"

#include <QString>

// The game check's findings in German words, apart from the rules that find
// them: what each says, where it is, and both as the findings window lists them.
namespace morvella {

// The words of a rule, with the places to fill in: "{v}" is the value found,
// "{g}" the game's value or limit, "{w}" the stored width, "{n}" the value
// plus one, "{t}" the type the game reads at the entry's place, "{f}" the flag
// bit in "{g}" by name and "{r}" the types that react to it, "{d}" the drag
// values that slow a particle, "{e}" the bytes from a name's start to its
// entry's end, "{a}" the bits and the most of a living particle's angle,
// "{s}" the game checked for and "{o}" the other game, "{b}" by what the
// file's game was told. "{v:ein Bild|# Bilder}" chooses by the
// value, "#" standing for it.
const char *ruleWords(Rule rule);

// The finding in words, without its place, as `game`, the one the table was checked for, has it.
QString findingText(const Finding &finding, const Game &game);
// Where it is, in words: "Zeile 12", "Eintrag 3 (SMOKE), Initial Intensity :".
QString findingPlace(const ParticleTable &table, const Finding &finding);
// Both, as the findings window lists the finding: "Zeile 12, Eintrag 3 (SMOKE), ...: Das Spiel ...".
QString findingLine(const ParticleTable &table, const Finding &finding);

} // namespace morvella
