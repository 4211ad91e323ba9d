// SPDX-License-Identifier: GPL-3.0-or-later
// The orbit model against the values of the physics it stands for, digit by digit.
#include "allocation_counter.h"
#include "orbit_motion.h"
#include "orbit_parameters.h"

#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <new>

using namespace orbit;

namespace {

// Twelve significant digits, as far as the published values go.
bool Near12(long double actual, long double expected) {
    if (expected == 0) {
        return std::fabs(actual) < 1e-12L;
    }
    return std::fabs(actual - expected) <= std::fabs(expected) * 5e-12L;
}

// The state as the window's start-up leaves it with the controls at their initial positions.
TOrbitState StartedUp(int inclination = 90, int mass = 10) {
    TOrbitState s;
    ApplyDiagramScale(s, 3);
    ApplyEllipseParameters(s, 40, -314);
    s.AngularRate = 0.004;
    s.TrueAnomaly = 0;
    s.SceneRotated = false;
    ApplyPlanetMass(s, mass);
    UpdatePlanetRadius(s);
    ComputeCircularPositions(s);
    SetFrameCorners(s);
    ApplyInclination(s, inclination);
    ApplyPlanetMass(s, mass);
    return s;
}

} // namespace

class TestOrbit : public QObject {
    Q_OBJECT
private slots:
    void valuesAfterStartUp();
    void inclinationAndScale_data();
    void inclinationAndScale();
    void massDerivation_data();
    void massDerivation();
    void separationAndBarycentreForEveryMass();
    void texts_data();
    void texts();
    void firstTwoCircularTicks();
    void firstTwoEllipticalTicks();
    void radiusFactorAtPeriastronAndApoastron();
    void sweepWrapsOn801stTick();
    void phaseEqualToLimitDoesNotWrap();
    void ellipseWrapsOn250thTickForEveryEccentricity();
    void velocityVanishesAtInclinationZeroAndFlipsAtMinus90_data();
    void velocityVanishesAtInclinationZeroAndFlipsAtMinus90();
    void massChangeRepositions();
    void frameToggleRepositions();
    void orbitKindRepositions();
    void operationsAllocateNothing();
    void sineAndCosineAgreeWithTheLibrary();
};

void TestOrbit::valuesAfterStartUp() {
    const TOrbitState s = StartedUp();
    QCOMPARE(s.Inclination, 1.5707963267948966);
    QCOMPARE(s.StarMass, 100.0);
    QCOMPARE(s.PlanetMass, 10.0);
    QCOMPARE(s.StarOrbitRadius, -18.181818181818183);
    QCOMPARE(s.PlanetOrbitRadius, 181.8181818181818);
    QCOMPARE(s.PlanetRadius, 7);
    QCOMPARE(double(s.PlanetPos.x), 181.8181818181818);
    QCOMPARE(double(s.PlanetPos.y), 0.0);
    QCOMPARE(double(s.StarPos.x), -18.181818181818183);
    QCOMPARE(double(s.BodyZ), 0.0);
    QCOMPARE(double(s.Phase), 0.0);
    QCOMPARE(s.TrueAnomaly, 0.0);
    QCOMPARE(s.RadiusFactor, 0.0);
    QCOMPARE(s.AngularRate, 0.004);
    QCOMPARE(s.Eccentricity, 0.4);
    QCOMPARE(s.PeriastronAngle, -3.14);
    QCOMPARE(s.DiagramScale, 1.0);
    QCOMPARE(s.FrameCorners[0].x, -210);
    QCOMPARE(s.FrameCorners[0].y, -250);
    QCOMPARE(s.FrameCorners[2].x, 210);
    QCOMPARE(s.FrameCorners[2].y, 250);
    QCOMPARE(s.FrameCorners[3].y, -250);

    // Before the activation step the inclination is still the loaded zero.
    TOrbitState created;
    ApplyPlanetMass(created, 10);
    ComputeCircularPositions(created);
    QCOMPARE(created.Inclination, 0.0);
}

void TestOrbit::inclinationAndScale_data() {
    QTest::addColumn<int>("inclination");
    QTest::addColumn<double>("radians");
    QTest::addColumn<int>("track");
    QTest::addColumn<double>("scale");
    QTest::newRow("90 / 1") << 90 << 1.5707963267948966 << 1 << 3.0;
    QTest::newRow("45 / 2") << 45 << 0.7853981633974483 << 2 << 1.5;
    QTest::newRow("1 / 3") << 1 << 0.017453292519943295 << 3 << 1.0;
    QTest::newRow("-90 / 4") << -90 << -1.5707963267948966 << 4 << 0.75;
    QTest::newRow("0 / 5") << 0 << 0.0 << 5 << 0.6;
}

void TestOrbit::inclinationAndScale() {
    QFETCH(int, inclination);
    QFETCH(int, track);
    TOrbitState s;
    ApplyInclination(s, inclination);
    ApplyDiagramScale(s, track);
    QTEST(s.Inclination, "radians");
    QTEST(s.DiagramScale, "scale");
}

void TestOrbit::massDerivation_data() {
    QTest::addColumn<int>("mass");
    QTest::addColumn<double>("starRadius");
    QTest::addColumn<double>("planetRadius");
    QTest::addColumn<int>("disc");
    QTest::newRow("1") << 1 << -1.9801980198019802 << 198.01980198019803 << 3;
    QTest::newRow("8") << 8 << -14.814814814814815 << 185.18518518518519 << 6;
    QTest::newRow("9") << 9 << -16.513761467889907 << 183.48623853211009 << 7;
    QTest::newRow("10") << 10 << -18.181818181818183 << 181.8181818181818 << 7;
    QTest::newRow("45") << 45 << -62.068965517241381 << 137.93103448275863 << 11;
    QTest::newRow("46") << 46 << -63.013698630136986 << 136.98630136986301 << 12;
    QTest::newRow("50") << 50 << -66.66666666666667 << 133.33333333333334 << 12;
    QTest::newRow("90") << 90 << -94.736842105263165 << 105.26315789473684 << 14;
    QTest::newRow("91") << 91 << -95.287958115183244 << 104.71204188481676 << 15;
    QTest::newRow("100") << 100 << -100.0 << 100.0 << 15;
}

void TestOrbit::massDerivation() {
    QFETCH(int, mass);
    TOrbitState s;
    ApplyPlanetMass(s, mass);
    UpdatePlanetRadius(s);
    QCOMPARE(s.StarMass, 100.0);
    QCOMPARE(s.PlanetMass, double(mass));
    QTEST(s.StarOrbitRadius, "starRadius");
    QTEST(s.PlanetOrbitRadius, "planetRadius");
    QTEST(s.PlanetRadius, "disc");
}

void TestOrbit::separationAndBarycentreForEveryMass() {
    // The disc radius grows as the cube root of the mass ratio: the table's boundaries.
    const int firstMassOfRadius[] = {1, 2, 3, 5, 9, 13, 19, 26, 35, 46, 58, 73, 91};
    for (int mass = 1; mass <= 100; ++mass) {
        TOrbitState s;
        ApplyPlanetMass(s, mass);
        UpdatePlanetRadius(s);
        QVERIFY2(std::fabs(s.PlanetOrbitRadius - s.StarOrbitRadius - 200) <= 1.5e-14,
                 qPrintable(QString::number(mass)));
        QVERIFY(std::fabs(s.PlanetMass * s.PlanetOrbitRadius + s.StarMass * s.StarOrbitRadius) <
                1e-11);
        int expected = 2;
        for (int first : firstMassOfRadius) {
            expected += mass >= first ? 1 : 0;
        }
        QCOMPARE(s.PlanetRadius, expected);
    }
}

void TestOrbit::texts_data() {
    QTest::addColumn<int>("eccentricity");
    QTest::addColumn<int>("periastron");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("eccentricityText");
    QTest::addColumn<QString>("periastronText");
    QTest::newRow("0,4 0°") << 40 << -314 << ","
                            << "0,4" << QString::fromUtf8("0°");
    QTest::newRow("0.4 90°") << 40 << -157 << "."
                             << "0.4" << QString::fromUtf8("90°");
    QTest::newRow("0,45 180°") << 45 << 0 << ","
                               << "0,45" << QString::fromUtf8("180°");
    QTest::newRow("0.7 270°") << 70 << 157 << "."
                              << "0.7" << QString::fromUtf8("270°");
    QTest::newRow("0,2 360°") << 20 << 314 << ","
                              << "0,2" << QString::fromUtf8("360°");
    QTest::newRow("0,33 no separator") << 33 << 1 << ""
                                       << "0.33" << QString::fromUtf8("181°");
}

void TestOrbit::texts() {
    QFETCH(int, eccentricity);
    QFETCH(int, periastron);
    QFETCH(QString, separator);
    TOrbitState s;
    ApplyEllipseParameters(s, eccentricity, periastron);
    QCOMPARE(s.PeriastronAngle, periastron / 100.0);
    const QByteArray sep = separator.toUtf8();
    QTEST(QString::fromStdString(EccentricityText(s, std::string_view(sep.data(), sep.size()))),
          "eccentricityText");
    QTEST(QString::fromStdString(PeriastronText(s)), "periastronText");
    QCOMPARE(InclinationText(-45), std::string("-45"));
    QCOMPARE(InclinationText(0), std::string("0"));
    QCOMPARE(PlanetMassText(100), std::string("100"));
}

void TestOrbit::firstTwoCircularTicks() {
    TOrbitState s = StartedUp();
    StepCircularOrbit(s);
    QCOMPARE(double(s.PlanetPos.x), 181.8181818181818);
    QCOMPARE(double(s.PlanetPos.y), 0.0);
    QCOMPARE(double(s.StarPos.x), -18.181818181818183);
    QCOMPARE(s.RadialVelocity, 18.181818181818183);
    QCOMPARE(double(s.Phase), 0.015707963267948966);
    StepCircularOrbit(s);
    QVERIFY(Near12(s.PlanetPos.x, 181.795751360302L));
    QVERIFY(Near12(s.PlanetPos.y, 2.85587587487649L));
    QVERIFY(Near12(s.StarPos.x, -18.1795751360302L));
    QVERIFY(Near12(s.StarPos.y, -0.285587587487649L));
    QVERIFY(Near12(s.RadialVelocity, 18.1795751360302L));
}

void TestOrbit::firstTwoEllipticalTicks() {
    TOrbitState s = StartedUp();
    StepEllipticOrbit(s);
    QCOMPARE(s.TrueAnomaly, 0.0639848272790774);
    QVERIFY(Near12(s.RadiusFactor, 0.428822146272009L));
    QVERIFY(Near12(s.PlanetPos.x, -77.8000767261825L));
    QVERIFY(Near12(s.PlanetPos.y, -5.10925910653665L));
    QVERIFY(Near12(s.StarPos.x, 7.78000767261825L));
    QVERIFY(Near12(s.StarPos.y, 0.510925910653665L));
    QVERIFY(Near12(s.RadialVelocity, -15.2517945495458L));
    QCOMPARE(double(s.Phase), 0.015707963267948966);
    StepEllipticOrbit(s);
    QVERIFY(Near12(s.TrueAnomaly, 0.127894856932781L));
    QVERIFY(Near12(s.RadialVelocity, -15.1839029506276L));
}

void TestOrbit::radiusFactorAtPeriastronAndApoastron() {
    TOrbitState s;
    ApplyEllipseParameters(s, 40, 0);
    UpdateRadiusFactor(s);
    QCOMPARE(s.RadiusFactor, 0.42857142857142855);
    s.TrueAnomaly = 3.141592653589793;
    UpdateRadiusFactor(s);
    QCOMPARE(s.RadiusFactor, 1.0);
    ApplyEllipseParameters(s, 70, 0);
    s.TrueAnomaly = 0;
    UpdateRadiusFactor(s);
    QVERIFY(Near12(s.RadiusFactor, 0.176470588235294L));
}

void TestOrbit::sweepWrapsOn801stTick() {
    for (bool ellipse : {false, true}) {
        TOrbitState s = StartedUp();
        int ticks = 0;
        bool wrapped = false;
        while (!wrapped && ticks < 1000) {
            ellipse ? StepEllipticOrbit(s) : StepCircularOrbit(s);
            ++ticks;
            if (ticks == 800) {
                // Extended precision leaves the sum a hair below 4 pi here.
                QCOMPARE(s.Phase, 12.5663706143591728942L);
                QVERIFY(s.Phase < PhaseLimit);
            }
            wrapped = WrapPhase(s);
        }
        QCOMPARE(ticks, 801);
        QCOMPARE(double(s.Phase), 0.0);
        QCOMPARE(s.Phase, 0.0L);
    }
}

void TestOrbit::phaseEqualToLimitDoesNotWrap() {
    TOrbitState s;
    s.Phase = PhaseLimit;
    QVERIFY(!WrapPhase(s));
    QCOMPARE(s.Phase, PhaseLimit);
    s.Phase = std::nextafter(PhaseLimit, 20.0L);
    QVERIFY(WrapPhase(s));
    QCOMPARE(s.Phase, 0.0L);
}

void TestOrbit::ellipseWrapsOn250thTickForEveryEccentricity() {
    for (int eccentricity = 20; eccentricity <= 70; ++eccentricity) {
        TOrbitState s = StartedUp();
        ApplyEllipseParameters(s, eccentricity, -314);
        int ticks = 0;
        while (ticks < 400) {
            StepEllipticOrbit(s);
            ++ticks;
            const double before = s.TrueAnomaly;
            WrapTrueAnomaly(s);
            if (s.TrueAnomaly != before) {
                QVERIFY(before > 2 * 3.14159265358979323846);
                break;
            }
        }
        QVERIFY2(ticks == 250, qPrintable(QString("e=%1: %2 ticks").arg(eccentricity).arg(ticks)));
        QCOMPARE(s.TrueAnomaly, 0.0); // the excess is dropped, not carried over
    }
}

void TestOrbit::velocityVanishesAtInclinationZeroAndFlipsAtMinus90_data() {
    QTest::addColumn<bool>("ellipse");
    QTest::newRow("circle") << false;
    QTest::newRow("ellipse") << true;
}

void TestOrbit::velocityVanishesAtInclinationZeroAndFlipsAtMinus90() {
    QFETCH(bool, ellipse);
    TOrbitState up = StartedUp(90);
    TOrbitState flat = StartedUp(0);
    TOrbitState down = StartedUp(-90);
    for (int tick = 0; tick < 300; ++tick) {
        for (TOrbitState* s : {&up, &flat, &down}) {
            ellipse ? StepEllipticOrbit(*s) : StepCircularOrbit(*s);
        }
        QCOMPARE(flat.RadialVelocity, 0.0);
        QCOMPARE(down.RadialVelocity, -up.RadialVelocity);
    }
}

void TestOrbit::massChangeRepositions() {
    // Circle: the bodies go to the old phase with the new radii, then the phase moves pi/600.
    TOrbitState circle = StartedUp();
    StepCircularOrbit(circle);
    StepCircularOrbit(circle);
    const Extended phase = circle.Phase;
    const double velocity = circle.RadialVelocity;
    ApplyPlanetMass(circle, 50);
    UpdatePlanetRadius(circle);
    RepositionAfterMassChange(circle, OrbitKind::Circle);
    QCOMPARE(circle.Phase, phase + MassChangePhaseStep);
    QVERIFY(Near12(circle.PlanetPos.x, std::cos(phase) * 133.33333333333334L));
    QVERIFY(Near12(circle.StarPos.y, std::sin(phase) * -66.66666666666667L));
    QCOMPARE(circle.RadialVelocity, velocity);

    // Ellipse: true anomaly and radius factor stay, the phase moves a whole step.
    TOrbitState ellipse = StartedUp();
    StepEllipticOrbit(ellipse);
    const double nu = ellipse.TrueAnomaly;
    const double factor = ellipse.RadiusFactor;
    const Extended ellipsePhase = ellipse.Phase;
    const double ellipseVelocity = ellipse.RadialVelocity;
    ApplyPlanetMass(ellipse, 100);
    UpdatePlanetRadius(ellipse);
    RepositionAfterMassChange(ellipse, OrbitKind::Ellipse);
    QCOMPARE(ellipse.TrueAnomaly, nu);
    QCOMPARE(ellipse.RadiusFactor, factor);
    QCOMPARE(ellipse.Phase, ellipsePhase + PhaseStep);
    QCOMPARE(ellipse.RadialVelocity, ellipseVelocity);
    const Extended a = Extended(nu) + Extended(-3.14);
    QVERIFY(Near12(ellipse.PlanetPos.x, std::cos(a) * (100 * Extended(factor))));
    QVERIFY(Near12(ellipse.StarPos.x, std::cos(a) * (-100 * Extended(factor))));
}

void TestOrbit::frameToggleRepositions() {
    TOrbitState circle = StartedUp();
    StepCircularOrbit(circle);
    const TOrbitState before = circle;
    RepositionAfterFrameToggle(circle, OrbitKind::Circle);
    QCOMPARE(circle.Phase, before.Phase);
    QCOMPARE(circle.TrueAnomaly, before.TrueAnomaly);
    QVERIFY(Near12(circle.PlanetPos.x, std::cos(before.Phase) * 181.8181818181818L));

    // On the ellipse the planet moves on by one step of true anomaly, without a wrap.
    TOrbitState ellipse = StartedUp();
    ellipse.TrueAnomaly = 6.27;
    RepositionAfterFrameToggle(ellipse, OrbitKind::Ellipse);
    TOrbitState stepped = StartedUp();
    stepped.TrueAnomaly = 6.27;
    AdvanceTrueAnomaly(stepped);
    QCOMPARE(ellipse.TrueAnomaly, stepped.TrueAnomaly);
    QVERIFY(ellipse.TrueAnomaly > 2 * 3.14159265358979323846);
    QCOMPARE(ellipse.Phase, 0.0L);
    UpdateRadiusFactor(stepped);
    QCOMPARE(ellipse.RadiusFactor, stepped.RadiusFactor);
}

void TestOrbit::orbitKindRepositions() {
    TOrbitState s = StartedUp();
    RepositionBodies(s, OrbitKind::Ellipse);
    // The ellipse at true anomaly 0 puts the planet at its periastron, direction -3.14.
    QCOMPARE(s.RadiusFactor, 0.42857142857142855);
    QVERIFY(Near12(s.PlanetPos.x, std::cos(-3.14L) * (181.8181818181818L * 0.42857142857142855L)));
    QCOMPARE(s.Phase, 0.0L);
    RepositionBodies(s, OrbitKind::Circle);
    QCOMPARE(double(s.PlanetPos.x), 181.8181818181818);
}

void TestOrbit::operationsAllocateNothing() {
    TOrbitState s = StartedUp();
    QVERIFY(support::CounterCounts());
    const long allocations = support::AllocationsOf([&] {
        for (int tick = 0; tick < 2000; ++tick) {
            StepCircularOrbit(s);
            WrapPhase(s);
            StepEllipticOrbit(s);
            WrapTrueAnomaly(s);
            RepositionAfterMassChange(s, OrbitKind::Ellipse);
            RepositionAfterFrameToggle(s, OrbitKind::Ellipse);
            ApplyPlanetMass(s, 1 + tick % 100);
            UpdatePlanetRadius(s);
            ApplyInclination(s, tick % 181 - 90);
            ApplyEllipseParameters(s, 20 + tick % 51, tick % 629 - 314);
            // The texts are short enough to stay inside the string's own buffer.
            volatile std::size_t length = EccentricityText(s, ",").size() +
                                          PeriastronText(s).size() +
                                          InclinationText(tick % 181 - 90).size();
            (void)length;
        }
    });
    QCOMPARE(allocations, 0L);
}

void TestOrbit::sineAndCosineAgreeWithTheLibrary() {
    // Every angle the model and the scene meet lies within +-15 radians; quadrant edges and
    // multiples of pi are where a careless reduction loses digits.
    long double worst = 0;
    for (int i = -150000; i <= 150000; ++i) {
        const long double x = i * 1e-4L;
        for (long double angle : {x, static_cast<long double>(x * Pi / 1.5L),
                                  std::nextafter(Pi * (i % 9) / 2, 100.0L)}) {
            const TSinCos sc = SinCos(angle);
            const long double ds = std::fabs(sc.Sin - std::sin(angle));
            const long double dc = std::fabs(sc.Cos - std::cos(angle));
            worst = std::max({worst, ds, dc});
        }
    }
    QVERIFY2(worst < 4e-19L, qPrintable(QString::number(double(worst))));
}

QTEST_APPLESS_MAIN(TestOrbit)
#include "tst_orbit.moc"
