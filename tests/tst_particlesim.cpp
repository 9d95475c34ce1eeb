#include "game.h"
#include "gamerandom.h"
#include "particleemitter.h"
#include "particlefile.h"
#include "particlesim.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace morvella;

namespace {

enum class Which { ViceCity, Gta3 };

// What a row of the rule table looks at in each drawn frame.
enum class Probe {
    Intensity, Alpha, Size, VelocityX, VelocityZ, Frame, Texture, ZAngle, OffsetX, OffsetY, ColourR, DrawnR,
    SpinDegrees, Ms, PositionZ,
};

using Values = QList<std::pair<Col, double>>;
using FrameValues = QList<std::pair<int, double>>; // updates done (0: as made) and the value expected then

} // namespace

Q_DECLARE_METATYPE(Which)
Q_DECLARE_METATYPE(Probe)
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(FrameValues)
Q_DECLARE_METATYPE(morvella::EndReason)

namespace {

const ParticleRules &rulesOf(Which game)
{
    return game == Which::ViceCity ? kViceCityRules : kGta3Rules;
}

const Game &modelOf(Which game)
{
    return game == Which::ViceCity ? viceCity() : gta3();
}

// A plain entry that lives 1000 ms, fully bright and opaque, of size 1;
// `values` set the columns a case is about.
Row entry(const Values &values)
{
    Row row{};
    row[index(Col::FadeToBlackStart)] = 255;
    row[index(Col::AlphaStart)] = 255;
    row[index(Col::LifeSpan)] = 1000;
    row[index(Col::InitialRadius)] = 1;
    for (const auto &[column, value] : values)
        row[size_t(index(column))] = value;
    return row;
}

double probed(const ParticleState &s, Probe probe)
{
    switch (probe) {
    case Probe::Intensity: return s.intensity;
    case Probe::Alpha: return s.alpha;
    case Probe::Size: return s.size;
    case Probe::VelocityX: return s.velocity.x;
    case Probe::VelocityZ: return s.velocity.z;
    case Probe::Frame: return s.frame;
    case Probe::Texture: return s.texture;
    case Probe::ZAngle: return s.zAngle;
    case Probe::OffsetX: return s.offsetX;
    case Probe::OffsetY: return s.offsetY;
    case Probe::ColourR: return s.colour[0];
    case Probe::DrawnR: return s.drawn().r;
    case Probe::SpinDegrees: return s.spinDegrees;
    case Probe::Ms: return s.ms;
    case Probe::PositionZ: return s.position.z;
    }
    return 0;
}

// The frames drawn in a life of `lifeMs` at `fps`, as the sheet counts them:
// once as made, then once after each update whose whole milliseconds since
// the making are not past the life span.
int framesOfLife(double lifeMs, int fps)
{
    int frames = 1;
    while (std::floor(frames * 1000.0 / fps) <= lifeMs)
        ++frames;
    return frames;
}

QByteArray fixture()
{
    QFile file(MORVELLA_FIXTURES "/vicecity_layout.cfg");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the fixture vicecity_layout.cfg is missing");
    return file.readAll();
}

} // namespace

class TestParticleSim : public QObject
{
    Q_OBJECT

private slots:
    void randomTable_data();
    void randomTable();
    void wholeDraws_data();
    void wholeDraws();
    void wholeDrawsFavourZero();
    void drawsAreTheGamesRand();
    void creationDraws_data();
    void creationDraws();
    void explosionDarkerWraps();
    void rules_data();
    void rules();
    void ends_data();
    void ends();
    void gameValues_data();
    void gameValues();
    void spread_data();
    void spread();
    void drawsStayInTheSpread();
    void seedRepeatsARun();
    void batchEndsEachOnItsOwn();
    void gameFileLivesWhole_data();
    void gameFileLivesWhole();
    void fileLivesByItsGamesRules_data();
    void fileLivesByItsGamesRules();
    void emitterKeepsToTheGamesPool_data();
    void emitterKeepsToTheGamesPool();
    void emitterDrawsEachAsMade();
};

// The table as the sheet gives it: -1.0f plus 0.1f, summed in floats.
void TestParticleSim::randomTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("value");
    QTest::newRow("first") << 0 << -1.0;
    QTest::newRow("9th") << 8 << -0.199999928;
    QTest::newRow("10th") << 9 << -0.0999999270;
    QTest::newRow("11th, just above 0") << 10 << 0.0000000745;
    QTest::newRow("12th") << 11 << 0.100000076;
    QTest::newRow("last") << 19 << 0.900000155;
}

void TestParticleSim::randomTable()
{
    QFETCH(int, index);
    QFETCH(double, value);
    const double got = GameRandom::tableAt(index);
    QVERIFY2(std::abs(got - value) < 1e-9, qPrintable(QString::number(got, 'g', 10)));
    // The 11th takes every "r > 0" branch.
    QCOMPARE(got > 0, value > 0);
}

// low + (high - low) × draw / 32768, truncated towards zero.
void TestParticleSim::wholeDraws_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("expected");
    QTest::newRow("-v only on a draw of 0") << -15 << 15 << 0 << -15;
    QTest::newRow("the next draw is -(v-1)") << -15 << 15 << 1 << -14;
    QTest::newRow("just below the middle is 0") << -15 << 15 << 16383 << 0;
    QTest::newRow("the middle") << -15 << 15 << 16384 << 0;
    QTest::newRow("the last draw is v-1") << -15 << 15 << 32767 << 14;
    QTest::newRow("v = 1, practically always 0") << -1 << 1 << 32767 << 0;
    QTest::newRow("v = 1 on a draw of 0") << -1 << 1 << 0 << -1;
}

void TestParticleSim::wholeDraws()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, draw);
    QFETCH(int, expected);
    QCOMPARE(GameRandom::wholeInRange(low, high, uint16_t(draw)), int64_t(expected));
}

// Truncation towards zero gives 0 from both sides: twice as many draws as any other value.
void TestParticleSim::wholeDrawsFavourZero()
{
    QMap<int64_t, int> counts;
    for (int draw = 0; draw < GameRandom::kDrawCount; ++draw)
        ++counts[GameRandom::wholeInRange(-15, 15, uint16_t(draw))];
    QCOMPARE(counts.firstKey(), int64_t(-15));
    QCOMPARE(counts.lastKey(), int64_t(14));
    QCOMPARE(counts[-15], 1);
    // 32768 draws over 30 units: 1092 or 1093 each, 0 twice that.
    for (const int v : {-14, -1, 1, 14})
        QVERIFY2(counts[v] >= 1092 && counts[v] <= 1093, qPrintable(QString::number(counts[v])));
    QVERIFY2(counts[0] >= 2184 && counts[0] <= 2186, qPrintable(QString::number(counts[0])));
}

// The game's rand() gives 0 to 32767.
void TestParticleSim::drawsAreTheGamesRand()
{
    GameRandom random(11);
    int highest = 0;
    for (int k = 0; k < 200'000; ++k)
        highest = std::max<int>(highest, random.draw());
    QVERIFY2(highest >= 32700 && highest <= 32767, qPrintable(QString::number(highest)));
}

// The creation's rules for one draw, worked by hand in single precision.
void TestParticleSim::creationDraws_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("table");   // the table's index drawn for the life span and the growth
    QTest::addColumn<double>("lifeMs");
    QTest::addColumn<double>("growth");

    using C = Col;
    // 1300 × -0.199999928 / 3 = -86.67, truncated on its own to -86.
    QTest::newRow("life, shape 3, r = -0.2") << Values{{C::LifeSpan, 1300}, {C::LifeSpanErrorShape, 3}} << 8
                                            << 1214.0 << 0.0;
    QTest::newRow("life, shape 3, r = -1") << Values{{C::LifeSpan, 1300}, {C::LifeSpanErrorShape, 3}} << 0 << 867.0
                                          << 0.0;
    // The 11th value is above 0: × 3, not ÷ 3; 10 000 000 × 7.45e-8 × 3 = 2.2.
    QTest::newRow("life, the 11th table value") << Values{{C::LifeSpan, 10'000'000}, {C::LifeSpanErrorShape, 3}}
                                               << 10 << 10'000'002.0 << 0.0;
    QTest::newRow("life, shape 2, r = 0.9") << Values{{C::LifeSpan, 1000}, {C::LifeSpanErrorShape, 2}} << 19
                                           << 2800.0 << 0.0;
    // 1 + 4e-8 × 0.9 stays 1, and 1 + 4e-8 again: summed as the game sums it the error is lost,
    // where 1 + 4e-8 × 1.9 would be the next float above 1.
    QTest::newRow("growth, rate + error × r + error") << Values{{C::ExpansionRate, 1}, {C::ExpansionRateError, 4e-8}}
                                                      << 19 << 1000.0 << 1.0;
    QTest::newRow("growth, r = -1 takes nothing") << Values{{C::ExpansionRate, 0.1}, {C::ExpansionRateError, 0.05}}
                                                  << 0 << 1000.0 << double(0.1f);
}

void TestParticleSim::creationDraws()
{
    QFETCH(Values, values);
    QFETCH(int, table);
    QFETCH(double, lifeMs);
    QFETCH(double, growth);

    const ParticleParams p = paramsFromRow(entry(values), viceCity());
    const float r = GameRandom::tableAt(table);
    QCOMPARE(lifeSpanWith(p, r), lifeMs);
    QCOMPARE(growthWith(p, kViceCityRules, r), float(growth));
}

// EXPLOSION_MEDIUM and _LARGE take 30 off the brightness of some, in a byte: 20 becomes 246.
void TestParticleSim::explosionDarkerWraps()
{
    for (const char *name : {"EXPLOSION_MEDIUM", "EXPLOSION_LARGE"}) {
        const ParticleParams p = paramsFromRow(entry({{Col::FadeToBlackStart, 20}}), viceCity(),
                                               viceCity().typeIndex(name));
        ParticleBatch batch(p, kViceCityRules, Assumptions{}, 5, 64);
        QSet<int> intensities;
        for (int k = 0; k < batch.count(); ++k)
            intensities.insert(batch.state(k).intensity);
        QCOMPARE(intensities, (QSet<int>{20, 246}));
    }
}

// Each rule of a particle's life, worked by hand. At 25 frames a second the
// step is exactly 2, at 10 it is 5 clamped to 3.
void TestParticleSim::rules_data()
{
    QTest::addColumn<Which>("game");
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("fps");
    QTest::addColumn<QList<double>>("velocity");
    QTest::addColumn<int>("type");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<FrameValues>("expected");

    const Which vc = Which::ViceCity, iii = Which::Gta3;
    const QList<double> rest = {0, 0, 0};
    using C = Col;

    // Vice City divides the amount by the time once, in whole numbers, and takes that off every frame.
    QTest::newRow("fade: amount above the time") << vc << Values{{C::FadeToBlackTime, 3}, {C::FadeToBlackAmount, 10}}
        << 30 << rest << -1 << Probe::Intensity << FrameValues{{1, 252}, {2, 249}, {3, 246}};
    QTest::newRow("fade: amount below the time fades nothing")
        << vc << Values{{C::FadeToBlackTime, 10}, {C::FadeToBlackAmount, 5}} << 30 << rest << -1 << Probe::Intensity
        << FrameValues{{1, 255}, {30, 255}};
    QTest::newRow("fade: amount equal to the time") << vc << Values{{C::FadeToBlackTime, 5}, {C::FadeToBlackAmount, 5}}
        << 30 << rest << -1 << Probe::Intensity << FrameValues{{1, 254}, {2, 253}, {10, 245}};
    QTest::newRow("fade: negative amount brightens, up to 255")
        << vc << Values{{C::FadeToBlackStart, 240}, {C::FadeToBlackTime, 2}, {C::FadeToBlackAmount, -10}} << 30 << rest
        << -1 << Probe::Intensity << FrameValues{{1, 245}, {2, 250}, {3, 255}, {4, 255}};
    QTest::newRow("fade: time 0 takes the whole amount") << vc << Values{{C::FadeToBlackAmount, 100}} << 30 << rest
        << -1 << Probe::Intensity << FrameValues{{1, 155}, {2, 55}, {3, 0}, {4, 0}};
    QTest::newRow("fade: a negative time turns the step round")
        << vc << Values{{C::FadeToBlackStart, 100}, {C::FadeToBlackTime, -3}, {C::FadeToBlackAmount, 10}} << 30 << rest
        << -1 << Probe::Intensity << FrameValues{{1, 103}, {2, 106}};
    QTest::newRow("fade: alpha alike") << vc << Values{{C::AlphaFadeTime, 4}, {C::AlphaFadeAmount, 50}} << 30 << rest
        << -1 << Probe::Alpha << FrameValues{{1, 243}, {2, 231}, {3, 219}};
    // GTA III takes the whole amount every time + 1 frames: 10 over 3 is 10 every 4 frames.
    QTest::newRow("fade: GTA III, the whole amount every time + 1 frames")
        << iii << Values{{C::FadeToBlackTime, 3}, {C::FadeToBlackAmount, 10}} << 30 << rest << -1 << Probe::Intensity
        << FrameValues{{1, 255}, {3, 255}, {4, 245}, {7, 245}, {8, 235}};
    QTest::newRow("fade: GTA III, time 0 every frame") << iii << Values{{C::AlphaFadeAmount, 100}} << 30 << rest << -1
        << Probe::Alpha << FrameValues{{1, 155}, {2, 55}};

    QTest::newRow("growth at rest") << vc << Values{{C::ExpansionRate, 0.5}} << 25 << rest << -1 << Probe::Size
        << FrameValues{{1, 1.5}, {2, 2}, {3, 2.5}};
    // Moving (3, 4, 0) per step, 2 steps a frame: 10 units, so 11 times the rate.
    QTest::newRow("growth moving, times (1 + speed)") << vc << Values{{C::ExpansionRate, 0.5}} << 25
        << QList<double>{3, 4, 0} << -1 << Probe::Size << FrameValues{{1, 6.5}, {2, 12}};
    QTest::newRow("growth: EXHAUST_FUMES takes twice the speed") << vc << Values{{C::ExpansionRate, 0.5}} << 25
        << QList<double>{3, 4, 0} << 67 << Probe::Size << FrameValues{{1, 11.5}};
    QTest::newRow("shrinking moving takes no speed") << vc << Values{{C::ExpansionRate, -0.25}} << 25
        << QList<double>{3, 4, 0} << -1 << Probe::Size << FrameValues{{1, 0.75}, {2, 0.5}};
    QTest::newRow("growth: none with SCREEN_TRAIL") << vc
        << Values{{C::ExpansionRate, 0.5}, {C::ExpansionRateError, 1}, {C::Flags, 8}} << 25 << rest << -1
        << Probe::Size << FrameValues{{1, 1}, {10, 1}};
    // CAR_SPLASH above size 1.2 shrinks by what it would grow and loses 0.15 of its z speed; at 2 steps
    // a frame it moves 0.3 down, then 0.6: 1 → 1.5 → 1 → 1 + 1.3 × 0.5 → 1 → 1 + 1.6 × 0.5.
    QTest::newRow("splash shrinks above 1.2") << vc << Values{{C::ExpansionRate, 0.5}} << 25 << rest << 46
        << Probe::Size << FrameValues{{0, 1}, {1, 1.5}, {2, 1}, {3, 1.65}, {4, 1}, {5, 1.8}};
    QTest::newRow("splash sinks while it shrinks") << vc << Values{{C::ExpansionRate, 0.5}} << 25 << rest << 46
        << Probe::VelocityZ << FrameValues{{1, 0}, {2, -0.15}, {3, -0.15}, {4, -0.3}};
    QTest::newRow("splash: the height") << vc << Values{{C::ExpansionRate, 0.5}} << 25 << rest << 47
        << Probe::PositionZ << FrameValues{{2, 0}, {3, -0.3}, {5, -1.2}};
    QTest::newRow("growth: GTA III, plain, moving") << iii << Values{{C::ExpansionRate, 0.5}} << 25
        << QList<double>{3, 4, 0} << -1 << Probe::Size << FrameValues{{1, 1.5}, {2, 2}};
    QTest::newRow("growth: GTA III, also with SCREEN_TRAIL") << iii << Values{{C::ExpansionRate, 0.5}, {C::Flags, 8}}
        << 25 << rest << -1 << Probe::Size << FrameValues{{1, 1.5}};

    // Drag acts after the move: (value / 100) to the power of the step.
    QTest::newRow("drag: a listed value") << vc << Values{{C::Drag, 50}} << 25 << QList<double>{1, 0, 0} << -1
        << Probe::VelocityX << FrameValues{{1, 0.25}, {2, 0.0625}};
    QTest::newRow("drag: an unlisted value does nothing") << vc << Values{{C::Drag, 70}} << 25
        << QList<double>{1, 0, 0} << -1 << Probe::VelocityX << FrameValues{{1, 1}, {20, 1}};

    // 2 off the z speed a frame while it is above -50 × 1.
    QTest::newRow("gravity up to its terminal speed") << vc << Values{{C::Gravity, 1}, {C::LifeSpan, 5000}} << 25 << rest << -1
        << Probe::VelocityZ << FrameValues{{1, -2}, {2, -4}, {24, -48}, {25, -50}, {26, -50}, {24 + 10, -50}};
    // The step of 5 is clamped to 3; the last step passes -50 once.
    QTest::newRow("gravity: a clamped step overshoots once") << vc << Values{{C::Gravity, 1}, {C::LifeSpan, 5000}} << 10 << rest << -1
        << Probe::VelocityZ << FrameValues{{1, -3}, {16, -48}, {17, -51}, {18, -51}};
    QTest::newRow("negative gravity rises up to 5 × its size") << vc << Values{{C::Gravity, -1}} << 25 << rest << -1
        << Probe::VelocityZ << FrameValues{{1, 2}, {2, 4}, {3, 6}, {4, 6}};

    // Speed 1: the frame advances every 3 frames.
    QTest::newRow("frames without CYCLE_ANIM stop at the last")
        << vc << Values{{C::AnimationSpeed, 1}, {C::LastFrame, 2}} << 30 << rest << -1 << Probe::Frame
        << FrameValues{{1, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {9, 2}, {12, 2}};
    QTest::newRow("frames with CYCLE_ANIM start again")
        << vc << Values{{C::AnimationSpeed, 1}, {C::LastFrame, 2}, {C::Flags, 64}} << 30 << rest << -1 << Probe::Frame
        << FrameValues{{3, 1}, {6, 2}, {9, 0}, {12, 1}};
    QTest::newRow("frames: the first above the last stays")
        << vc << Values{{C::AnimationSpeed, 1}, {C::FirstFrame, 3}, {C::LastFrame, 1}, {C::Flags, 64}} << 30 << rest
        << -1 << Probe::Frame << FrameValues{{1, 3}, {3, 3}, {9, 3}};
    // Speed 0 is no animation at all; the frames count in 8 bits in Vice City.
    QTest::newRow("frames: speed 0 does not animate") << vc << Values{{C::FirstFrame, 1}, {C::LastFrame, 3}} << 30
        << rest << -1 << Probe::Frame << FrameValues{{1, 1}, {20, 1}};
    QTest::newRow("frames wrap past 255 in 8 bits")
        << vc << Values{{C::AnimationSpeed, 1}, {C::FirstFrame, 254}, {C::LastFrame, 255}} << 30 << rest << -1
        << Probe::Frame << FrameValues{{1, 254}, {3, 255}, {6, 0}, {9, 1}};
    QTest::newRow("frames: GTA III keeps 16 bits")
        << iii << Values{{C::AnimationSpeed, 1}, {C::FirstFrame, 254}, {C::LastFrame, 255}} << 30 << rest << -1
        << Probe::Frame << FrameValues{{3, 255}, {6, 255}, {9, 255}};
    QTest::newRow("texture: the frame picks it") << vc << Values{{C::FirstFrame, 2}, {C::LastFrame, 4}} << 30 << rest
        << 20 << Probe::Texture << FrameValues{{1, 2}};
    QTest::newRow("texture: with last frame 0 the set's first") << vc << Values{{C::FirstFrame, 2}} << 30 << rest << 20
        << Probe::Texture << FrameValues{{1, 0}};
    QTest::newRow("texture: a type without a set has none") << vc << Values{{C::FirstFrame, 2}, {C::LastFrame, 4}}
        << 30 << rest << 17 << Probe::Texture << FrameValues{{1, -1}};

    QTest::newRow("Z angle steps every time + 1 frames")
        << vc << Values{{C::ZAngleChangeTime, 1}, {C::ZAngleChange, 10}} << 30 << rest << -1 << Probe::ZAngle
        << FrameValues{{1, 0}, {2, 10}, {3, 10}, {4, 20}};
    QTest::newRow("Z angle is 16 bits signed") << vc << Values{{C::ZAngleStart, 32767}, {C::ZAngleChange, 1}} << 30
        << rest << -1 << Probe::ZAngle << FrameValues{{1, -32768}, {2, -32767}};
    // A quarter turn (256/1024) at radius 2: ((cos - sin) r, (sin + cos) r) = (-2, 2).
    QTest::newRow("circular offset x") << vc << Values{{C::ZAngleStart, 256}, {C::ZRadiusStart, 2}} << 30 << rest << -1
        << Probe::OffsetX << FrameValues{{1, -2}, {5, -2}};
    QTest::newRow("circular offset y") << vc << Values{{C::ZAngleStart, 256}, {C::ZRadiusStart, 2}} << 30 << rest << -1
        << Probe::OffsetY << FrameValues{{1, 2}};
    QTest::newRow("Z radius grows from 0") << vc << Values{{C::ZRadiusChangeTime, 0}, {C::ZRadiusChange, 0.5}} << 30
        << rest << -1 << Probe::OffsetX << FrameValues{{1, 0.5}, {2, 1}, {3, 1.5}};

    // 300 ms at 40 ms a frame; each channel start + (end - start) × (1 - left / time) in floats,
    // then truncated: 200 - 26.67 = 173.33 is 173.
    QTest::newRow("colour fade in milliseconds")
        << vc << Values{{C::ColourR, 200}, {C::ColourFadeTime, 300}} << 25 << rest << -1 << Probe::ColourR
        << FrameValues{{0, 200}, {1, 173}, {2, 146}, {7, 13}, {8, 0}, {9, 0}};
    QTest::newRow("colour fade drops the variation")
        << vc << Values{{C::ColourR, 200}, {C::ColourVariation, 50}, {C::ColourFadeTime, 300}} << 25 << rest << -1
        << Probe::ColourR << FrameValues{{1, 173}};
    // At 30 frames a second the clock adds 33 or 34 whole milliseconds a frame:
    // 33 of 300 gone, 1 - 267 / 300 = 0.11, 200 - 22 = 178.
    QTest::newRow("colour fade on the whole-millisecond clock")
        << vc << Values{{C::ColourR, 200}, {C::ColourFadeTime, 300}} << 30 << rest << -1 << Probe::ColourR
        << FrameValues{{1, 178}, {3, 133}, {9, 0}};
    QTest::newRow("the clock counts whole milliseconds") << vc << Values{} << 30 << rest << -1 << Probe::Ms
        << FrameValues{{0, 0}, {1, 33}, {2, 66}, {3, 100}, {4, 133}, {30, 1000}};
    QTest::newRow("the clock at 120 frames a second") << vc << Values{} << 120 << rest << -1 << Probe::Ms
        << FrameValues{{1, 8}, {2, 16}, {3, 25}, {40, 333}};
    QTest::newRow("drawn colour scaled by the intensity") << vc << Values{{C::ColourR, 200}, {C::FadeToBlackStart, 128}}
        << 30 << rest << -1 << Probe::DrawnR << FrameValues{{1, 100}};
    // One unit of spin is one degree in Vice City, one radian in GTA III.
    QTest::newRow("spin in degrees") << vc << Values{{C::Spin, 10}} << 30 << rest << -1 << Probe::SpinDegrees
        << FrameValues{{1, 10}, {2, 20}};
    // The step is kept in 16 bits, signed: 40000 spins as -25536, and the angle wraps in 16 bits too.
    QTest::newRow("spin past 32767 wraps") << vc << Values{{C::Spin, 40000}} << 30 << rest << -1 << Probe::SpinDegrees
        << FrameValues{{0, 0}, {1, -25536}, {2, 14464}};
    QTest::newRow("spin: GTA III's radians") << iii << Values{{C::Spin, 1}} << 30 << rest << -1 << Probe::SpinDegrees
        << FrameValues{{1, 57.29578}, {2, 114.59156}};
    QTest::newRow("spin: GTA III keeps 0 to 359") << iii << Values{{C::Spin, 200}} << 30 << rest << -1
        << Probe::SpinDegrees << FrameValues{{1, 200 * 57.29578}, {2, 40 * 57.29578}};
}

void TestParticleSim::rules()
{
    QFETCH(Which, game);
    QFETCH(Values, values);
    QFETCH(int, fps);
    QFETCH(QList<double>, velocity);
    QFETCH(int, type);
    QFETCH(Probe, probe);
    QFETCH(FrameValues, expected);

    const ParticleParams params = paramsFromRow(entry(values), modelOf(game), type);
    Assumptions assumptions;
    assumptions.framesPerSecond = fps;
    assumptions.velocity = {float(velocity[0]), float(velocity[1]), float(velocity[2])};
    // The spin's direction is drawn; a seed that turns it the entry's way.
    uint64_t seed = 1;
    while (ParticleBatch(params, rulesOf(game), assumptions, seed).creation(0).spinStep != int16_t(params.spin))
        ++seed;
    const ParticleLife life = simulateParticle(params, rulesOf(game), assumptions, seed);
    for (const auto &[frame, value] : expected) {
        QVERIFY2(size_t(frame) < life.frames.size(), qPrintable(QStringLiteral("only %1 frames").arg(life.frames.size())));
        const double got = probed(life.frames[size_t(frame)], probe);
        QVERIFY2(std::abs(got - value) < 1e-4 * std::max(1.0, std::abs(value)),
                 qPrintable(QStringLiteral("frame %1: %2, not %3").arg(frame).arg(got).arg(value)));
    }
}

// How many frames are drawn, and why the particle goes.
void TestParticleSim::ends_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("fps");
    QTest::addColumn<EndReason>("reason");
    QTest::addColumn<int>("frames");  // drawn, as made included
    QTest::addColumn<double>("lastMs"); // of the last drawn frame

    using C = Col;
    // Drawn as made, then while the whole milliseconds since are not past the life span: 0, 33, 66, 100.
    QTest::newRow("life span over") << Values{{C::LifeSpan, 100}} << -1 << 30 << EndReason::LifeSpanOver << 4 << 100.0;
    // 10, 20, 40 frames after its making the clock stands at 333 ms, not 333.3: still there.
    QTest::newRow("333 ms at 30 frames a second") << Values{{C::LifeSpan, 333}} << -1 << 30 << EndReason::LifeSpanOver
                                                  << 11 << 333.0;
    QTest::newRow("333 ms at 60 frames a second") << Values{{C::LifeSpan, 333}} << -1 << 60 << EndReason::LifeSpanOver
                                                  << 21 << 333.0;
    QTest::newRow("333 ms at 120 frames a second") << Values{{C::LifeSpan, 333}} << -1 << 120
                                                   << EndReason::LifeSpanOver << 41 << 333.0;
    QTest::newRow("life span at 120 frames a second") << Values{} << -1 << 120 << EndReason::LifeSpanOver << 121
                                                      << 1000.0;
    QTest::newRow("life span 32 000 ms at 60 frames a second") << Values{{C::LifeSpan, 32000}} << -1 << 60
                                                               << EndReason::LifeSpanOver << 1921 << 32000.0;
    // GUNFLASH_NOANIM's 25 ms: gone at the first update, 33 ms on, but drawn as made.
    QTest::newRow("25 ms at 30 frames a second is drawn once") << Values{{C::LifeSpan, 25}} << 16 << 30
                                                               << EndReason::LifeSpanOver << 1 << 0.0;
    QTest::newRow("life span 0") << Values{{C::LifeSpan, 0}} << -1 << 30 << EndReason::LifeSpanOver << 1 << 0.0;
    QTest::newRow("negative life span") << Values{{C::LifeSpan, -5}} << -1 << 30 << EndReason::LifeSpanOver << 1
                                        << 0.0;
    QTest::newRow("alpha 0 from the start, gone at the first update") << Values{{C::AlphaStart, 0}} << -1 << 30
                                                                      << EndReason::AlphaZero << 1 << 0.0;
    QTest::newRow("alpha faded to 0") << Values{{C::AlphaStart, 30}, {C::AlphaFadeAmount, 10}} << -1 << 30
                                      << EndReason::AlphaZero << 3 << 66.0;
    // 1, 0.75, 0.5, 0.25, 0 are drawn, -0.25 is not.
    QTest::newRow("size below 0") << Values{{C::ExpansionRate, -0.25}} << -1 << 30 << EndReason::SizeBelowZero << 5
                                  << 133.0;
    // Made at 5, the height of the water: after 6 updates at 2 steps a frame z is -1.8 and its size 1.
    QTest::newRow("a splash sinks below the water") << Values{{C::ExpansionRate, 0.5}} << 46 << 25
                                                    << EndReason::BelowWater << 6 << 200.0;
    QTest::newRow("still alive at the time limit") << Values{{C::LifeSpan, 10'000'000}} << -1 << 30
                                                   << EndReason::TimeLimit << 3601 << 120'000.0;
}

void TestParticleSim::ends()
{
    QFETCH(Values, values);
    QFETCH(int, type);
    QFETCH(int, fps);
    QFETCH(EndReason, reason);
    QFETCH(int, frames);
    QFETCH(double, lastMs);

    Assumptions assumptions;
    assumptions.framesPerSecond = fps;
    const ParticleLife life = simulateParticle(paramsFromRow(entry(values), viceCity(), type), kViceCityRules,
                                               assumptions, 7);
    QCOMPARE(life.end, reason);
    QCOMPARE(life.frames.size(), size_t(frames));
    QCOMPARE(life.frames.back().ms, lastMs);
}

// The game reads the text the editor writes, with atoi or atof, and keeps
// each number in its own width.
void TestParticleSim::gameValues_data()
{
    QTest::addColumn<Which>("game");
    QTest::addColumn<Col>("column");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("game_value");

    const Which vc = Which::ViceCity, iii = Which::Gta3;
    QTest::newRow("a fraction in a whole column") << vc << Col::ColourR << 1.9 << 1.0;
    QTest::newRow("an exponent form in a whole column") << vc << Col::LifeSpan << 0.00001 << 1.0;
    QTest::newRow("8 bits wrap") << vc << Col::ColourR << 300.0 << 44.0;
    QTest::newRow("variation above 100") << vc << Col::ColourVariation << 150.0 << 100.0;
    QTest::newRow("negative variation wraps") << vc << Col::ColourVariation << -5.0 << 251.0;
    QTest::newRow("fade time signed") << vc << Col::FadeToBlackTime << -3.0 << -3.0;
    QTest::newRow("fade time: GTA III unsigned") << iii << Col::FadeToBlackTime << -3.0 << 65533.0;
    QTest::newRow("frame in 8 bits") << vc << Col::LastFrame << 300.0 << 44.0;
    QTest::newRow("frame: GTA III 16 bits") << iii << Col::LastFrame << 300.0 << 300.0;
    QTest::newRow("life-span error shape unsigned") << vc << Col::LifeSpanErrorShape << -1.0 << 4294967295.0;
    QTest::newRow("a decimal as a float") << vc << Col::Gravity << 0.1 << double(0.1f);
    QTest::newRow("Z angle unsigned") << vc << Col::ZAngleStart << 70000.0 << 4464.0;
    QTest::newRow("Z angle step signed") << iii << Col::ZAngleChange << 40000.0 << -25536.0;
    QTest::newRow("alpha amount signed") << vc << Col::AlphaFadeAmount << -40000.0 << 25536.0;
    QTest::newRow("spin unsigned") << iii << Col::Spin << -1.0 << 65535.0;
}

void TestParticleSim::gameValues()
{
    QFETCH(Which, game);
    QFETCH(Col, column);
    QFETCH(double, value);
    QFETCH(double, game_value);

    Row row{};
    row[size_t(index(column))] = value;
    const ParticleParams p = paramsFromRow(row, modelOf(game));
    const double held = [&]() -> double {
        switch (column) {
        case Col::ColourR: return p.colour[0];
        case Col::LifeSpan: return p.lifeSpan;
        case Col::ColourVariation: return p.colourVariation;
        case Col::FadeToBlackTime: return p.intensityFadeTime;
        case Col::LastFrame: return p.lastFrame;
        case Col::LifeSpanErrorShape: return p.lifeSpanErrorShape;
        case Col::Gravity: return p.gravity;
        case Col::ZAngleStart: return p.zAngle;
        case Col::ZAngleChange: return p.zAngleStep;
        case Col::AlphaFadeAmount: return p.alphaFadeAmount;
        case Col::Spin: return p.spin;
        default: return -1;
        }
    }();
    QCOMPARE(held, game_value);
}

// The ends of every draw at creation.
void TestParticleSim::spread_data()
{
    QTest::addColumn<Which>("game");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QList<double>>("life");   // shortest, longest
    QTest::addColumn<QList<double>>("growth"); // smallest, largest
    QTest::addColumn<QList<int>>("colours");   // darkest R G B, brightest R G B
    QTest::addColumn<QList<int>>("spin");      // lowest, highest

    const Which vc = Which::ViceCity, iii = Which::Gta3;
    using C = Col;
    const Values colour = {{C::ColourR, 200}, {C::ColourG, 100}, {C::ColourB, 50}};
    const QList<int> plain = {200, 100, 50, 200, 100, 50};

    // life × (1 - 1/S) at the table's -1.0, life × (1 + 0.9 S) at its 0.9, each added amount truncated.
    QTest::newRow("life span, shape 2") << vc << Values{{C::LifeSpanErrorShape, 2}} << QList<double>{500, 2800}
                                        << QList<double>{0, 0} << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{0, 0};
    // 1300 - 433 (not 433.3), 1300 + 3510.
    QTest::newRow("life span, shape 3") << vc << Values{{C::LifeSpan, 1300}, {C::LifeSpanErrorShape, 3}}
                                        << QList<double>{867, 4810} << QList<double>{0, 0}
                                        << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{0, 0};
    QTest::newRow("life span, shape 1") << vc << Values{{C::LifeSpanErrorShape, 1}} << QList<double>{0, 1900}
                                        << QList<double>{0, 0} << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{0, 0};
    QTest::newRow("life span, no shape") << vc << Values{} << QList<double>{1000, 1000} << QList<double>{0, 0}
                                         << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{0, 0};
    // Growth + 0 ... 1.9 × the error; none of the error with SCREEN_TRAIL but in GTA III.
    QTest::newRow("growth error") << vc << Values{{C::ExpansionRate, 0.1}, {C::ExpansionRateError, 0.05}}
                                  << QList<double>{1000, 1000} << QList<double>{0.1, 0.195}
                                  << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{0, 0};
    QTest::newRow("growth error, SCREEN_TRAIL")
        << vc << Values{{C::ExpansionRate, 0.1}, {C::ExpansionRateError, 0.05}, {C::Flags, 8}}
        << QList<double>{1000, 1000} << QList<double>{0.1, 0.1} << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{0, 0};
    QTest::newRow("growth error, SCREEN_TRAIL in GTA III")
        << iii << Values{{C::ExpansionRate, 0.1}, {C::ExpansionRateError, 0.05}, {C::Flags, 8}}
        << QList<double>{1000, 1000} << QList<double>{0.1, 0.195} << QList<int>{0, 0, 0, 0, 0, 0}
        << QList<int>{0, 0};
    // One percentage for all three channels, -10 ... 9.
    QTest::newRow("colour variation") << vc << (colour + Values{{C::ColourVariation, 10}}) << QList<double>{1000, 1000}
                                      << QList<double>{0, 0} << QList<int>{180, 90, 45, 218, 109, 54}
                                      << QList<int>{0, 0};
    // In floats, then truncated: 128 - 19.2 = 108.8 is 108, 133 - 19.95 is 113, 128 + 17.92 is 145.
    QTest::newRow("colour variation -15 of 128") << vc << Values{{C::ColourR, 128}, {C::ColourG, 133},
                                                                {C::ColourVariation, 15}}
                                                 << QList<double>{1000, 1000} << QList<double>{0, 0}
                                                 << QList<int>{108, 113, 0, 145, 151, 0} << QList<int>{0, 0};
    QTest::newRow("colour variation, clamped") << vc << Values{{C::ColourR, 250}, {C::ColourVariation, 10}}
                                               << QList<double>{1000, 1000} << QList<double>{0, 0}
                                               << QList<int>{225, 0, 0, 255, 0, 0} << QList<int>{0, 0};
    // -5 is kept as 251 in 8 bits.
    QTest::newRow("negative colour variation") << vc << (colour + Values{{C::ColourVariation, -5}})
                                               << QList<double>{1000, 1000} << QList<double>{0, 0}
                                               << QList<int>{0, 0, 0, 255, 255, 175} << QList<int>{0, 0};
    QTest::newRow("colour variation gone with a colour fade")
        << vc << (colour + Values{{C::ColourVariation, 10}, {C::ColourFadeTime, 100}}) << QList<double>{1000, 1000}
        << QList<double>{0, 0} << plain << QList<int>{0, 0};
    // ±10, then -5 ... 4.
    QTest::newRow("spin and its error") << vc << Values{{C::Spin, 10}, {C::RotationRateError, 5}}
                                        << QList<double>{1000, 1000} << QList<double>{0, 0}
                                        << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{-15, 14};
    // Kept in 16 bits, signed: +40000 is -25536, -40000 is 25536.
    QTest::newRow("spin of 40000") << vc << Values{{C::Spin, 40000}} << QList<double>{1000, 1000}
                                   << QList<double>{0, 0} << QList<int>{0, 0, 0, 0, 0, 0}
                                   << QList<int>{-25536, 25536};
    // 32764 ... 32769 passes the wrap: any step.
    QTest::newRow("spin across the wrap") << vc << Values{{C::Spin, 32767}, {C::RotationRateError, 3}}
                                          << QList<double>{1000, 1000} << QList<double>{0, 0}
                                          << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{-32768, 32767};
    // -5 draws from 5 down to -4.
    QTest::newRow("negative spin error") << vc << Values{{C::RotationRateError, -5}} << QList<double>{1000, 1000}
                                         << QList<double>{0, 0} << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{-4, 5};
    QTest::newRow("spin error alone") << vc << Values{{C::RotationRateError, 3}} << QList<double>{1000, 1000}
                                      << QList<double>{0, 0} << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{-3, 2};
}

void TestParticleSim::spread()
{
    QFETCH(Which, game);
    QFETCH(Values, values);
    QFETCH(QList<double>, life);
    QFETCH(QList<double>, growth);
    QFETCH(QList<int>, colours);
    QFETCH(QList<int>, spin);

    const Spread s = spreadOf(paramsFromRow(entry(values), modelOf(game)), rulesOf(game));
    QCOMPARE(s.shortestLifeMs, life[0]);
    QCOMPARE(s.longestLifeMs, life[1]);
    QCOMPARE(s.smallestGrowth, float(growth[0]));
    QCOMPARE(s.largestGrowth, float(growth[1]));
    const QList<int> got = {s.darkestColour[0],   s.darkestColour[1],   s.darkestColour[2],
                            s.brightestColour[0], s.brightestColour[1], s.brightestColour[2]};
    QCOMPARE(got, colours);
    QCOMPARE((QList<int>{int(s.lowestSpin), int(s.highestSpin)}), spin);
}

// Over many seeds the particles' draws reach both ends of the spread and
// never leave it, and each lives as long as its life span says.
void TestParticleSim::drawsStayInTheSpread()
{
    const Row row = entry({{Col::LifeSpanErrorShape, 2}, {Col::ExpansionRate, 0.1}, {Col::ExpansionRateError, 0.05},
                           {Col::ColourR, 200}, {Col::ColourVariation, 10}, {Col::Spin, 10},
                           {Col::RotationRateError, 5}});
    const ParticleParams params = paramsFromRow(row, viceCity());
    const Spread s = spreadOf(params, kViceCityRules);
    Assumptions assumptions;
    double shortest = 1e9, longest = -1e9;
    int64_t lowestSpin = 1000, highestSpin = -1000;
    for (uint64_t seed = 0; seed < 2000; ++seed) {
        const ParticleLife life = simulateParticle(params, kViceCityRules, assumptions, seed);
        const Creation &c = life.creation;
        shortest = std::min(shortest, c.lifeMs);
        longest = std::max(longest, c.lifeMs);
        lowestSpin = std::min(lowestSpin, c.spinStep);
        highestSpin = std::max(highestSpin, c.spinStep);
        QVERIFY(c.expansion >= s.smallestGrowth && c.expansion <= s.largestGrowth);
        QVERIFY(c.colour[0] >= s.darkestColour[0] && c.colour[0] <= s.brightestColour[0]);
        QCOMPARE(life.end, EndReason::LifeSpanOver);
        QCOMPARE(int(life.frames.size()), framesOfLife(c.lifeMs, kDefaultFrameRate));
    }
    QCOMPARE(shortest, s.shortestLifeMs);
    QCOMPARE(longest, s.longestLifeMs);
    // -15 and 14 need a draw of 0 or 65535 and so are rarer than one in 2000.
    QVERIFY(lowestSpin >= s.lowestSpin && lowestSpin <= -14);
    QVERIFY(highestSpin <= s.highestSpin && highestSpin >= 13);
}

void TestParticleSim::seedRepeatsARun()
{
    const ParticleParams params = paramsFromRow(
        entry({{Col::PositionError, 1}, {Col::VelocityError, 0.5}, {Col::Flags, 32}, {Col::LifeSpanErrorShape, 3}}),
        viceCity());
    Assumptions windy;
    windy.wind = 1;
    const auto path = [&](uint64_t seed) {
        const ParticleLife life = simulateParticle(params, kViceCityRules, windy, seed);
        QList<float> xs;
        for (const ParticleState &s : life.frames)
            xs.append(s.position.x);
        return xs;
    };
    QVERIFY(!path(5).isEmpty());
    QCOMPARE(path(5), path(5));
    QVERIFY(path(5) != path(6));
}

// Particles made together end each by its own draws, and keep their last drawn frame.
void TestParticleSim::batchEndsEachOnItsOwn()
{
    // Life spans of 500 to 2800 ms; growth of -0.05 to +0.045 a frame, so some shrink away first.
    const ParticleParams params = paramsFromRow(
        entry({{Col::LifeSpanErrorShape, 2}, {Col::ExpansionRate, -0.05}, {Col::ExpansionRateError, 0.05}}),
        viceCity());
    ParticleBatch batch(params, kViceCityRules, Assumptions{}, 3, 60);
    int frames = 0;
    while (batch.advance())
        ++frames;
    QSet<EndReason> reasons;
    int longest = 0;
    for (int k = 0; k < batch.count(); ++k) {
        QVERIFY(!batch.alive(k));
        const ParticleState last = batch.state(k);
        const Creation &c = batch.creation(k);
        const int drawn = batch.framesDrawn(k);
        longest = std::max(longest, drawn);
        reasons.insert(batch.end(k));
        QCOMPARE(last.ms, std::floor((drawn - 1) * 1000.0 / kDefaultFrameRate));
        if (batch.end(k) == EndReason::SizeBelowZero) {
            QVERIFY(last.size >= 0 && last.size + c.expansion < 0);
            QVERIFY(drawn < framesOfLife(c.lifeMs, kDefaultFrameRate));
        } else {
            QCOMPARE(batch.end(k), EndReason::LifeSpanOver);
            QCOMPARE(drawn, framesOfLife(c.lifeMs, kDefaultFrameRate));
        }
    }
    QCOMPARE(reasons, (QSet<EndReason>{EndReason::SizeBelowZero, EndReason::LifeSpanOver}));
    // The batch goes on while one of them is still drawn; the frame as made is drawn before the first update.
    QCOMPARE(frames + 1, longest);
}

// Every entry of a file shaped like the game's, under both games' rules, at
// every frame rate: it ends for one of its own reasons within its longest life.
void TestParticleSim::gameFileLivesWhole_data()
{
    QTest::addColumn<Which>("game");
    QTest::addColumn<int>("fps");
    for (const int fps : kFrameRates) {
        QTest::addRow("Vice City, %d/s", fps) << Which::ViceCity << fps;
        QTest::addRow("GTA III, %d/s", fps) << Which::Gta3 << fps;
    }
}

void TestParticleSim::gameFileLivesWhole()
{
    QFETCH(Which, game);
    QFETCH(int, fps);

    ParticleTable table;
    Row rowBuffer{};
    QVERIFY(!readParticleText(table, rowBuffer, fixture()).failed);
    QCOMPARE(table.entryCount(), viceCity().typeCount());
    Assumptions assumptions;
    assumptions.framesPerSecond = fps;
    assumptions.velocity = {0.1f, 0, 0.2f};
    assumptions.wind = 0.5f;
    const Game &model = modelOf(game);
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        // GTA III has fewer types; the lines past them are of none.
        const int type = slot - 1 < model.typeCount() ? slot - 1 : -1;
        const char *name = viceCity().types()[size_t(slot - 1)].name;
        const ParticleParams params = paramsFromRow(table.row(slot), model, type);
        const Spread spread = spreadOf(params, rulesOf(game));
        assumptions.timeLimitMs = spread.longestLifeMs + 1000;
        for (uint64_t seed = 0; seed < 3; ++seed) {
            const ParticleLife life = simulateParticle(params, rulesOf(game), assumptions, seed);
            QVERIFY2(life.end != EndReason::TimeLimit, name);
            QVERIFY(life.creation.lifeMs >= spread.shortestLifeMs && life.creation.lifeMs <= spread.longestLifeMs);
            QVERIFY(int(life.frames.size()) <= framesOfLife(spread.longestLifeMs, fps));
            for (const ParticleState &s : life.frames)
                QVERIFY2(std::isfinite(s.position.x) && std::isfinite(s.position.z) && std::isfinite(s.size), name);
        }
    }
}

void TestParticleSim::fileLivesByItsGamesRules_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<Which>("game");
    QTest::addColumn<FrameValues>("intensity"); // of the first entry, an intensity fade of 10 over 3 frames

    QTest::newRow("GTA III's file") << MORVELLA_FIXTURES "/gta3_layout.cfg" << Which::Gta3
                                    << FrameValues{{1, 255}, {3, 255}, {4, 245}, {8, 235}};
    QTest::newRow("Vice City's file") << MORVELLA_FIXTURES "/vicecity_layout.cfg" << Which::ViceCity
                                      << FrameValues{{1, 252}, {2, 249}, {3, 246}};
}

// The game a file is read as gives the rules its particles live by, and the
// type of each entry is that game's.
void TestParticleSim::fileLivesByItsGamesRules()
{
    QFETCH(QString, fixture);
    QFETCH(Which, game);
    QFETCH(FrameValues, intensity);

    QFile file(fixture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArrayList lines = file.readAll().split('\n');
    // The first entry fades 10 over 3 frames from full brightness.
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QByteArray &l) { return !l.startsWith(';'); });
    QByteArrayList tokens = first->simplified().split(' ');
    tokens[1 + index(Col::FadeToBlackStart)] = "255";
    tokens[1 + index(Col::FadeToBlackTime)] = "3";
    tokens[1 + index(Col::FadeToBlackAmount)] = "10";
    *first = tokens.join('\t') + '\r';

    ParticleTable table;
    Row rowBuffer{};
    QVERIFY(!readParticleText(table, rowBuffer, lines.join('\n')).failed);
    const Game &model = gameOf(table.game());
    QCOMPARE(&model, &modelOf(game));
    const ParticleRules &rules = model.rules();
    QCOMPARE(rules.fade, rulesOf(game).fade);
    QCOMPARE(rules.wind, rulesOf(game).wind);
    QCOMPARE(rules.spinInRadians, rulesOf(game).spinInRadians);

    const ParticleParams params = paramsFromRow(table.row(1), model, 0);
    const ParticleLife life = simulateParticle(params, rules, Assumptions{}, 1);
    for (const auto &[frame, value] : intensity) {
        QVERIFY(size_t(frame) < life.frames.size());
        QCOMPARE(double(life.frames[size_t(frame)].intensity), value);
    }
    // Every entry lives and ends by its game's rules.
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        const ParticleParams entry = paramsFromRow(table.row(slot), model, slot - 1);
        Assumptions assumptions;
        assumptions.timeLimitMs = spreadOf(entry, rules).longestLifeMs + 1000;
        QVERIFY(simulateParticle(entry, rules, assumptions, 2).end != EndReason::TimeLimit);
    }
}

void TestParticleSim::emitterKeepsToTheGamesPool_data()
{
    QTest::addColumn<Which>("game");
    QTest::addColumn<int>("pool");
    QTest::newRow("Vice City") << Which::ViceCity << 750;
    QTest::newRow("GTA III") << Which::Gta3 << 1000;
}

// One particle a frame that lives far longer than the run: the game makes no
// more than its pool holds.
void TestParticleSim::emitterKeepsToTheGamesPool()
{
    QFETCH(Which, game);
    QFETCH(int, pool);

    ParticleEmitter emitter;
    emitter.setEntry(paramsFromRow(entry({{Col::LifeSpan, 100'000}}), modelOf(game)), modelOf(game), 1);
    for (int frame = 0; frame < 1100; ++frame)
        emitter.advance();
    QCOMPARE(int(emitter.live().size()), pool);
}

// The game updates the particles there before the world makes new ones: a
// new one is drawn as made, and one of 25 ms at 30 frames a second only so.
void TestParticleSim::emitterDrawsEachAsMade()
{
    ParticleEmitter emitter;
    emitter.setEntry(paramsFromRow(entry({{Col::LifeSpan, 25}, {Col::ExpansionRate, 0.5}}), viceCity()), viceCity(),
                     1);
    for (int frame = 0; frame < 5; ++frame) {
        emitter.advance();
        QCOMPARE(int(emitter.live().size()), 1);
        const ParticleEmitter::Live &made = emitter.live().front();
        QCOMPARE(made.age, 0);
        QCOMPARE(made.state.ms, 0.0);
        QCOMPARE(made.state.size, 1.0f);
    }
}

QTEST_GUILESS_MAIN(TestParticleSim)
#include "tst_particlesim.moc"
