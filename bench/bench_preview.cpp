#include "bench_preview.h"

#include "bench_sim.h"
#include "dialogs.h"
#include "document.h"
#include "previewcanvas.h"
#include "previewwindow.h"
#include "txdbuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace morvella::bench {

namespace {

class NoDialogs final : public Dialogs
{
public:
    Answer ask(const Question &) override { return Answer::No; }
    std::optional<QString> openFileName(const QString &, const QString &, Accept, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString &, const QString &) override { return std::nullopt; }
    std::optional<Colour> chooseColour(const Colour &, const QString &) override { return std::nullopt; }
};

// The smoke set, 64 x 64 each, soft discs as the game's smoke is.
QByteArray smokeDictionary()
{
    QList<QByteArray> natives;
    for (int frame = 1; frame <= 5; ++frame) {
        txd::NativeTexture texture;
        texture.name = "smoke" + QByteArray::number(frame);
        texture.width = texture.height = 64;
        QByteArray pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int d = std::min(255, int(std::hypot(x - 31.5, y - 31.5) * 8));
                pixels.append(char(200)).append(char(200)).append(char(200)).append(char(255 - d));
            }
        texture.levels = {pixels};
        natives.append(txd::nativeSection(texture));
    }
    return txd::dictionary(natives);
}

// A game folder whose particle file holds the longest-lived smoke at its place, and its textures.
bool writeGameFolder(const QString &root, QString &particleFile)
{
    QDir game(root);
    if (!game.mkpath(QStringLiteral("data")) || !game.mkpath(QStringLiteral("models")))
        return false;
    QByteArray text;
    Row smoke = longestLivedEntry();
    // Its light does not fade, so that every particle there is drawn: black adds nothing and is skipped.
    smoke[size_t(index(Col::FadeToBlackAmount))] = 0;
    for (int slot = 1; slot <= kLongestLivedSlot; ++slot) {
        text += slot == kLongestLivedSlot ? QByteArray("SMOKE") : "TYPE" + QByteArray::number(slot);
        for (const double value : smoke)
            text += '\t' + QByteArray::number(value, 'g', 10);
        text += "\r\n";
    }
    text += ";the end\r\n";
    particleFile = game.filePath(QStringLiteral("data/particle.cfg"));
    QFile cfg(particleFile), txd(game.filePath(QStringLiteral("models/particle.txd")));
    const QByteArray dictionary = smokeDictionary();
    return cfg.open(QIODevice::WriteOnly) && cfg.write(text) == text.size() && txd.open(QIODevice::WriteOnly)
           && txd.write(dictionary) == dictionary.size();
}

} // namespace

void registerPreviewBenchmarks()
{
    benchmark::RegisterBenchmark("preview frame", [](benchmark::State &state) {
        QTemporaryDir folder;
        QString path;
        if (!folder.isValid() || !writeGameFolder(folder.path(), path)) {
            state.SkipWithError("the game folder could not be written");
            return;
        }
        NoDialogs dialogs;
        Document document;
        document.setPath(path);
        StatusText status;
        document.load(status);
        PreviewWindow preview(document, dialogs, nullptr);
        preview.showEntry(kLongestLivedSlot);
        preview.show();
        if (!QTest::qWaitForWindowExposed(&preview)) {
            state.SkipWithError("the preview was not shown");
            return;
        }
        preview.findChild<QObject *>(QStringLiteral("vorschauAbspielen"))->setProperty("checked", false);
        // Until the first particles go, as many are there as ever will be.
        while (preview.emitter().framesDone() < 2000)
            preview.step();
        QImage picture(preview.canvas()->size(), QImage::Format_RGB32);
        for (auto _ : state) {
            preview.step();
            preview.canvas()->render(picture);
            benchmark::DoNotOptimize(picture.constBits());
        }
        state.counters["particles"] = double(preview.emitter().live().size());
        state.counters["width"] = picture.width();
        state.counters["height"] = picture.height();
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace morvella::bench
