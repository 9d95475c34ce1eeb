#include "bench_preview.h"

#include "bench_sim.h"
#include "dialogs.h"
#include "document.h"
#include "previewcanvas.h"
#include "previewwindow.h"
#include "txdbuilder.h"

#include <QAbstractButton>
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

// A set of textures of `size` x `size` each, soft discs as the game's smoke
// is, named `stem` and the frame's number as `digits` digits from 1.
QList<QByteArray> discTextures(const QByteArray &stem, int frames, int digits, int size)
{
    QList<QByteArray> natives;
    for (int frame = 1; frame <= frames; ++frame) {
        txd::NativeTexture texture;
        texture.name = stem + QByteArray::number(frame).rightJustified(digits, '0');
        texture.width = texture.height = size;
        QByteArray pixels;
        const double middle = (size - 1) / 2.0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int d = std::min(255, int(std::hypot(x - middle, y - middle) * 512 / size));
                pixels.append(char(200)).append(char(200)).append(char(200)).append(char(255 - d));
            }
        texture.levels = {pixels};
        natives.append(txd::nativeSection(texture));
    }
    return natives;
}

// A game folder with `particles` as its particle file and `dictionary` as its textures.
bool writeGameFolder(const QString &root, const QByteArray &particles, const QByteArray &dictionary,
                     QString &particleFile)
{
    QDir game(root);
    if (!game.mkpath(QStringLiteral("data")) || !game.mkpath(QStringLiteral("models")))
        return false;
    particleFile = game.filePath(QStringLiteral("data/particle.cfg"));
    QFile cfg(particleFile), txd(game.filePath(QStringLiteral("models/particle.txd")));
    return cfg.open(QIODevice::WriteOnly) && cfg.write(particles) == particles.size()
           && txd.open(QIODevice::WriteOnly) && txd.write(dictionary) == dictionary.size();
}

// The longest-lived smoke at its place, its light not fading, so that every
// particle there is drawn: black adds nothing and is skipped.
QByteArray longestLivedSmoke()
{
    QByteArray text;
    Row smoke = longestLivedEntry();
    smoke[size_t(index(Col::FadeToBlackAmount))] = 0;
    for (int slot = 1; slot <= kLongestLivedSlot; ++slot) {
        text += slot == kLongestLivedSlot ? QByteArray("SMOKE") : "TYPE" + QByteArray::number(slot);
        for (const double value : smoke)
            text += '\t' + QByteArray::number(value, 'g', 10);
        text += "\r\n";
    }
    return text + ";the end\r\n";
}

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(MORVELLA_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One frame of the preview, made and drawn at the window's first size, of
// the entry named `entry` in `particles`, once `framesBefore` frames filled its run.
void previewFrame(benchmark::State &state, const QByteArray &particles, const QByteArray &dictionary,
                  const QByteArray &entry, int framesBefore)
{
    QTemporaryDir folder;
    QString path;
    if (!folder.isValid() || particles.isEmpty() || !writeGameFolder(folder.path(), particles, dictionary, path)) {
        state.SkipWithError("the game folder could not be written");
        return;
    }
    NoDialogs dialogs;
    Document document;
    document.setPath(path);
    StatusText status;
    document.load(status);
    int slot = 0;
    for (int k = 1; k <= document.table().entryCount(); ++k)
        if (document.table().name(k) == entry)
            slot = k;
    if (slot == 0) {
        state.SkipWithError("the entry is not in the file");
        return;
    }
    PreviewWindow preview(document, dialogs, nullptr);
    preview.showEntry(slot);
    preview.show();
    if (!QTest::qWaitForWindowExposed(&preview)) {
        state.SkipWithError("the preview was not shown");
        return;
    }
    preview.findChild<QAbstractButton *>(QStringLiteral("vorschauAbspielen"))->click();
    while (preview.emitter().framesDone() < framesBefore)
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
}

} // namespace

void registerPreviewBenchmarks()
{
    // Until the first particles go, as many are there as ever will be.
    benchmark::RegisterBenchmark("preview frame", [](benchmark::State &state) {
        previewFrame(state, longestLivedSmoke(), txd::dictionary(discTextures("smoke", 5, 1, 64)), "SMOKE", 2000);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    // The entries of the game's own file whose sprites cover the picture,
    // their textures at twice the size of the smoke's, after a minute.
    const QByteArray viceCity = fixture("vicecity_shipped_like.cfg");
    const QByteArray large = txd::dictionary(discTextures("birdf_", 4, 2, 128) + discTextures("boats_", 8, 2, 128));
    for (const char *entry : {"BIRD_FRONT", "SHIP_SIDE"})
        benchmark::RegisterBenchmark((std::string("preview frame/") + entry).c_str(),
                                     [=](benchmark::State &state) { previewFrame(state, viceCity, large, entry, 1800); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

} // namespace morvella::bench
