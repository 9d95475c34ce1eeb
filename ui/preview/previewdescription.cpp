/*
 * Puts the computed life of an entry into German sentences, one to each line of the list.
 * describeLife goes from the type through the life span, its ends and the growth to the findings
 * and the special cases, and leaves out a sentence that does not apply. The helpers above it turn
 * numbers, ranges and end reasons into words; nothing is kept between calls.
 */
#include "previewdescription.h"

#include "findinggroups.h"

#include <QLocale>

#include <cmath>
#include <iterator>
#include <numeric>

namespace morvella {

namespace {

// From 1000 on whole numbers are written, since four significant digits would turn 12345 into an
// exponent form. Below that 12.3456 becomes "12,35", and trailing zeros fall away.
QString number(double value)
{
    QLocale german(QLocale::German);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return std::abs(value) >= 1000 ? german.toString(value, 'f', 0) : german.toString(value, 'g', 4);
}

QString range(double low, double high)
{
    return low == high ? number(low) : number(low) + QStringLiteral(" bis ") + number(high);
}

// Rounding comes before the comparison in range, so 99.7 and 100.2 give "100 ms" and not "100 bis
// 100 ms".
QString msRange(double low, double high)
{
    return range(std::round(low), std::round(high)) + QStringLiteral(" ms");
}

// "zwei Minuten": how long the preview follows a particle.
QString limitText(double ms)
{
    static const char *const kMinutes[] = {"einer Minute", "zwei Minuten", "drei Minuten", "vier Minuten",
                                           "fünf Minuten"};
    // Only whole minutes up to five have words: 120000 ms is "zwei Minuten", while 90000 ms gives
    // "90 s" and 360000 ms "360 s". The bounds also keep the index within the table.
    const double minutes = ms / 60'000;
    if (minutes >= 1 && minutes <= double(std::size(kMinutes)) && minutes == std::trunc(minutes))
        return QString::fromUtf8(kMinutes[size_t(minutes) - 1]);
    return number(std::round(ms / 1000)) + QStringLiteral(" s");
}

// Each text is a clause with its verb last, to stand after "weil".
QString endText(EndReason reason, const Assumptions &assumptions)
{
    switch (reason) {
    case EndReason::LifeSpanOver:
        return QStringLiteral("seine Lebensdauer um ist");
    case EndReason::AlphaZero:
        return QStringLiteral("sein Alpha 0 erreicht");
    case EndReason::SizeBelowZero:
        return QStringLiteral("seine Größe unter 0 fällt");
    case EndReason::TimeLimit:
        return QStringLiteral("es nach %1 noch lebt (so weit folgt ihm die Vorschau)")
            .arg(limitText(assumptions.timeLimitMs));
    case EndReason::BelowWater:
        return QStringLiteral("es unter das Wasser sinkt");
    }
    return QString();
}

} // namespace

QStringList describeLife(const Game &game, const PreviewType &type, const ParticleParams &params,
                         const LifeBand &band, const std::vector<Finding> &findings, const Assumptions &assumptions)
{
    QStringList lines;
    if (type.index >= 0)
        lines.append(QStringLiteral("Typ %1 (Nummer %2 im Spiel), bei %3 Bildern je Sekunde.")
                         .arg(type.name)
                         .arg(type.index)
                         .arg(assumptions.framesPerSecond));
    else
        lines.append(QStringLiteral("Das Spiel hat an dieser Stelle keinen Typ; gezeigt wird, was die Werte ergäben."));

    // With one frame there is no span to tell, and the reason comes from the band's sample
    // particle. A band without frames gets neither this sentence nor those of the other branch.
    if (band.frames.size() == 1) {
        lines.append(QStringLiteral("Es wird nur einmal gezeichnet, so wie es entsteht: beim nächsten Bild ist es fort, "
                                    "weil %1.")
                         .arg(endText(band.sample.end, assumptions)));
    } else if (!band.frames.empty()) {
        // The ends are counted by reason, so their sum is the number of lives in the band.
        const int count = std::accumulate(band.ends.begin(), band.ends.end(), 0);
        const double lastMs = band.frames.back().ms;
        // The last frame before the first of them is gone; the longest-lived is there until the end.
        double shortest = lastMs;
        // With frames at 0, 20, 40 and 60 ms and 10, 10, 8 and 3 of 10 alive, the search stops at
        // 40 ms and the shortest life is 20 ms.
        for (size_t k = 1; k < band.frames.size(); ++k)
            if (band.frames[k].alive < count) {
                shortest = band.frames[k - 1].ms;
                break;
            }
        // Those still there at the end of the run live longer than it: its end is no life's end.
        QString lives = msRange(shortest, lastMs);
        // If all reach a limit of 120 s this reads "länger als 120 s"; if the first goes after 340
        // ms, "340 ms bis länger als 120 s".
        if (band.ends[size_t(EndReason::TimeLimit)] > 0) {
            const QString beyond = QStringLiteral("länger als %1 s").arg(number(std::round(lastMs / 1000)));
            lives = shortest == lastMs ? beyond : number(std::round(shortest)) + QStringLiteral(" ms bis ") + beyond;
        }
        lines.append(QStringLiteral("Lebt %1, als erstes Bild gleich beim Entstehen gezeichnet (Lebensdauer mit "
                                    "Streuung: %2).")
                         .arg(lives, msRange(band.spread.shortestLifeMs, band.spread.longestLifeMs)));
        QStringList reasons;
        // The index is the EndReason itself. A reason shared by all lives stands alone; otherwise
        // each gets its share, such as "(7 von 10)".
        for (size_t r = 0; r < band.ends.size(); ++r)
            if (band.ends[r] > 0)
                reasons.append(band.ends[r] == count
                                   ? endText(EndReason(r), assumptions)
                                   : QStringLiteral("%1 (%2 von %3)")
                                         .arg(endText(EndReason(r), assumptions))
                                         .arg(band.ends[r])
                                         .arg(count));
        lines.append(QStringLiteral("Es endet, weil %1.").arg(reasons.join(QStringLiteral("; oder weil "))));
        lines.append(QStringLiteral("Größe am Ende: %1 (zu Beginn %2).")
                         .arg(range(band.smallestEndSize, band.largestEndSize), number(params.radius)));
    }
    // Equal bounds mean the spread does not touch the growth, and the sentence is left out.
    if (band.spread.smallestGrowth != band.spread.largestGrowth)
        lines.append(QStringLiteral("Wachstum je Bild: %1.").arg(range(band.spread.smallestGrowth, band.spread.largestGrowth)));

    for (const Finding &f : findings)
        lines.append(levelWord(levelOf(f)) + QStringLiteral(": ") + findingText(f, game));

    using S = ParticleParams::Special;
    if (params.special == S::OwnMotion)
        lines.append(QStringLiteral("Das Spiel bewegt diesen Typ mit eigenem Code, den die Vorschau nicht nachbildet: "
                                    "gezeigt wird, was die Werte allein ergäben."));
    if (params.special == S::Splash && game.rules().growthBySpeed)
        lines.append(QStringLiteral("Die Vorschau lässt ihn auf Höhe 5 entstehen, der niedrigsten, auf der ihn das Spiel über "
                                    "dem Wasser macht: über Größe 1,2 schrumpft er und sinkt, und sobald Höhe und Größe "
                                    "zusammen unter 5 fallen, entfernt ihn das Spiel."));

    if (type.passesSize || type.passesColour) {
        const QString what = type.passesSize && type.passesColour ? QStringLiteral("Größe und Farbe")
                             : type.passesSize                    ? QStringLiteral("Größe")
                                                                  : QStringLiteral("Farbe");
        lines.append(QStringLiteral("Das Spiel gibt für diesen Typ oft eine eigene %1 mit; dann gilt nicht, was hier "
                                    "steht.")
                         .arg(what));
    }
    return lines;
}

} // namespace morvella
