// SPDX-License-Identifier: GPL-3.0-or-later
// Every position of every parameter control, with the other controls at each end of their
// ranges: after start-up, through a whole circular and a whole elliptical diagram sweep and
// the handlers' repositioning, every field of the state stays in its documented range and
// every text beside a control reads as it should.
#include "orbit_motion.h"
#include "orbit_parameters.h"
#include "scene_draw.h"

#include <QtTest>

#include <array>
#include <cmath>
#include <string>

using namespace orbit;

namespace {

constexpr long double PiL = 3.14159265358979323846264338327950288L;
constexpr double HalfPiDouble = 1.5707963267948966; // the double nearest pi/2
// Two whole turns of the phase. At pi/200 a tick, 400 ticks make one turn and 800 make the sweep,
// so the phase first goes past this end on tick 801.
constexpr long double SweepEnd = 4 * PiL;
constexpr long double PhaseStepL = PiL / 200;
// The largest true-anomaly step, at the periastron of the most eccentric ellipse: 0.199.
constexpr double LargestAnomalyStep = 0.2;
// The scene panel's area; the projection of a body must land on it.
constexpr int SceneSize = 500;

// Both ends are positions the control can take, so a loop over a range must include Maximum.
struct TControlRange {
    const char* Name;
    int Minimum;
    int Maximum;
};

// Unscoped so that the values index Controls and TPositions directly. The order must match the
// rows of Controls, and ControlCount must stay last because it gives the arrays their size.
enum Control { Inclination, Mass, Eccentricity, Periastron, Scale, ControlCount };

// Raw control positions, not model values: the inclination is in degrees, the eccentricity in
// hundredths, the periastron in hundredths of a radian, and the scale is what 3.0 is divided by.
constexpr std::array<TControlRange, ControlCount> Controls{{
    {"inclination", -90, 90},
    {"mass", 1, 100},
    {"eccentricity", 20, 70},
    {"periastron", -314, 314},
    {"scale", 1, 5},
}};

using TPositions = std::array<int, ControlCount>;

// The disc radius by planet mass: the upper mass of each radius from 3 to 15.
int ExpectedPlanetRadius(int mass) {
    // Entry 0 belongs to radius 3. Mass 10 passes 1, 2, 4 and 8 and stops at 12, entry 4, which
    // gives radius 7.
    constexpr std::array<int, 13> upperMass{1, 2, 4, 8, 12, 18, 25, 34, 45, 57, 72, 90, 100};
    int radius = 3;
    // The search has no bound of its own: it ends because the last entry, 100, is the largest mass
    // the control gives. Widening the mass range means extending this table too.
    while (mass > upperMass[radius - 3]) {
        ++radius;
    }
    return radius;
}

// "0,45" for 45 with a comma: the hundredths written out, trailing zeros dropped.
std::string ExpectedEccentricityText(int position, const std::string& separator) {
    // Tens and units are written separately so that a position below 10 would keep its leading
    // zero. Position 20 gives "20", which the loop below shortens to "2" and the return to "0,2".
    std::string digits = std::to_string(position / 10) + std::to_string(position % 10);
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    return "0" + separator + digits;
}

// The periastron direction in whole degrees from -pi, 0 to 360; no position lies near a tie.
int ExpectedPeriastronDegrees(int position) {
    // A position is a hundredth of a radian, so position / 100 * 180 / pi becomes position * 1.8 /
    // pi. Position 157 gives about 89.95 + 180 = 269.95, hence 270; the ends -314 and 314 give
    // about 0.09 and 359.91, hence 0 and 360.
    const long double degrees = position * 1.8L / PiL + 180;
    const long double fraction = degrees - std::floor(degrees);
    // On a tie the expected value would depend on whether halves go up or to the even neighbour,
    // and the comparison would test that choice instead of the text. The run is aborted instead of
    // guessing.
    if (std::fabs(fraction - 0.5L) < 1e-6L) {
        qFatal("periastron position %d lies on a rounding tie", position);
    }
    return static_cast<int>(std::floor(degrees + 0.5L));
}

// Collects the failure of a run in a string that belongs to the caller. An empty string means that
// nothing has failed yet, so the caller can share one string between many runs and look at it
// after each.
class TSweepFailure {
public:
    explicit TSweepFailure(QString* first) : First(first) {}
    // Records the first failure only: one wrong field would otherwise repeat itself thousands
    // of times.
    void Record(const TPositions& at, const char* when, const QString& what) {
        if (First->isEmpty()) {
            *First = QStringLiteral("inclination %1, mass %2, eccentricity %3, periastron %4, "
                                    "scale %5, %6: %7")
                         .arg(at[Inclination])
                         .arg(at[Mass])
                         .arg(at[Eccentricity])
                         .arg(at[Periastron])
                         .arg(at[Scale])
                         .arg(QLatin1String(when), what);
        }
    }

private:
    // Not owned: the string must outlive this object.
    QString* First;
};

// Taking long double lets one function serve the double and the extended fields; widening a double
// keeps an infinity or a NaN what it is.
bool Finite(long double value) {
    return std::isfinite(value);
}

// One complete run of the model for one combination of control positions. Run drives the model's
// functions in the order the program would and calls the Check methods between them; these compare
// State with the bounds from PrepareBounds and report through Expect. An object is meant for a
// single Run, since the state and LastTick are not set back.
class TSweep {
public:
    TSweep(const TPositions& positions, QString* failure) : At(positions), Failure(failure) {}

    void Run() {
        StartUp();
        // Must come after StartUp, whose radii, mass, eccentricity and inclination it reads, and
        // before the first CheckMotion, which compares with its results.
        PrepareBounds();
        CheckParameters("after start-up");
        CheckTexts();
        CheckMotion("after start-up", OrbitKind::Circle);

        // One tick more than the 800 that make up the sweep, so that the wrap itself is reached.
        // Each tick is checked twice: before the wrap, where the phase may lie past the end, and
        // after it, where it may not.
        for (int tick = 1; tick <= 801; ++tick) {
            StepCircularOrbit(State);
            CheckMotion("circular tick before its wrap", OrbitKind::Circle);
            const bool wrapped = WrapPhase(State);
            // The wrap must come on tick 801 exactly. Tick 800 lands on 4 pi but for the rounding
            // of the accumulated sum, and a wrap there would lose the sweep's last point.
            Expect(wrapped == (tick == 801), "circular sweep", [&] {
                return QStringLiteral("tick %1 %2")
                    .arg(tick)
                    .arg(wrapped ? "wrapped" : "did not wrap");
            });
            Expect(State.Phase >= 0 && State.Phase <= SweepEnd, "circular tick",
                   [&] { return QStringLiteral("Phase past the sweep"); });
        }
        RepositionAfterMassChange(State, OrbitKind::Circle);
        RepositionAfterFrameToggle(State, OrbitKind::Circle);
        CheckMotion("circular repositioning", OrbitKind::Circle);

        // "Ellipsenbahn": the parameters again, then the bodies at the current true anomaly.
        ApplyEllipseParameters(State, At[Eccentricity], At[Periastron]);
        RepositionBodies(State, OrbitKind::Ellipse);
        CheckMotion("ellipse selected", OrbitKind::Ellipse);
        // "Start" sets both angles back to 0.
        State.Phase = 0;
        State.TrueAnomaly = 0;
        int anomalyWraps = 0;
        for (int tick = 1; tick <= 801; ++tick) {
            StepEllipticOrbit(State);
            // Set before the check, because from this tick on the radial velocity is the ellipse's
            // and is measured against EllipseAmplitude.
            LastTick = OrbitKind::Ellipse;
            CheckMotion("elliptical tick before its wraps", OrbitKind::Ellipse);
            WrapTrueAnomaly(State);
            // A wrap is recognised by the angle being exactly 0 after it. If WrapTrueAnomaly
            // carried the excess over instead, no orbit would be counted and the check after the
            // loop would fail.
            anomalyWraps += State.TrueAnomaly == 0 ? 1 : 0;
            WrapPhase(State);
            Expect(State.Phase >= 0 && State.Phase <= SweepEnd, "elliptical tick",
                   [&] { return QStringLiteral("Phase past the sweep"); });
            Expect(State.TrueAnomaly >= 0 && State.TrueAnomaly <= 2 * PiL, "elliptical tick", [&] {
                return QStringLiteral("TrueAnomaly %1 after its wrap").arg(State.TrueAnomaly);
            });
        }
        // 801 ticks of 250 per orbit pass the periastron three times.
        Expect(anomalyWraps == 3, "elliptical sweep",
               [&] { return QStringLiteral("%1 orbits completed").arg(anomalyWraps); });
        RepositionAfterMassChange(State, OrbitKind::Ellipse);
        RepositionAfterFrameToggle(State, OrbitKind::Ellipse);
        CheckMotion("elliptical repositioning", OrbitKind::Ellipse);
        // The same exact comparisons as after start-up: ticks, wraps and repositioning must leave
        // every parameter untouched.
        CheckParameters("after both sweeps");
    }

private:
    // The creation and activation steps of start-up, with the controls at these positions.
    void StartUp() {
        ApplyDiagramScale(State, At[Scale]);
        ApplyEllipseParameters(State, At[Eccentricity], At[Periastron]);
        State.AngularRate = 0.004;
        State.TrueAnomaly = 0;
        State.SceneRotated = false;
        ApplyPlanetMass(State, At[Mass]);
        // Receives only the state, so the mass has to be applied first.
        UpdatePlanetRadius(State);
        ComputeCircularPositions(State);
        SetFrameCorners(State);
        ApplyInclination(State, At[Inclination]);
        // The same mass a second time, as activation repeats it. CheckParameters runs after this,
        // so it also shows that applying a mass twice gives the same radii as applying it once.
        ApplyPlanetMass(State, At[Mass]);
    }

    // The message is built only for a failure: building it every time would cost the sweep
    // most of its time.
    template <typename Message> void Expect(bool condition, const char* when, Message&& what) {
        if (!condition) {
            // Neither returns nor throws: the caller goes on with its remaining checks, and Record
            // keeps the earliest failure.
            Failure.Record(At, when, what());
        }
    }

    void CheckParameters(const char* when) {
        const TOrbitState& s = State;
        const int mass = At[Mass];
        Expect(s.PlanetRadius == ExpectedPlanetRadius(mass), when,
               [&] { return QStringLiteral("PlanetRadius %1").arg(s.PlanetRadius); });
        Expect(!s.SceneRotated, when, [&] { return QStringLiteral("SceneRotated"); });
        // The product is formed in extended precision and rounded once, so equality can be
        // demanded. At position 90 it rounds to HalfPiDouble itself, which is why the bounds
        // include their ends.
        Expect(s.Inclination >= -HalfPiDouble && s.Inclination <= HalfPiDouble &&
                   s.Inclination == double(At[Inclination] * PiL / 180),
               when,
               [&] { return QStringLiteral("Inclination %1").arg(s.Inclination, 0, 'g', 17); });
        Expect(s.StarMass == 100.0, when,
               [&] { return QStringLiteral("StarMass %1").arg(s.StarMass); });
        Expect(s.PlanetMass == mass, when,
               [&] { return QStringLiteral("PlanetMass %1").arg(s.PlanetMass); });
        // Evaluated in extended precision, rounded once to double.
        const long double planetMass = mass;
        // Two bodies 200 apart share the distance in inverse proportion to their masses. Mass 100
        // gives -100 and 100; mass 1 gives -200/101, about -1.98, and 20000/101, about 198.02.
        // These are the limits checked below.
        Expect(s.StarOrbitRadius == double(-200 * planetMass / (planetMass + 100)) &&
                   s.PlanetOrbitRadius == double(200 * 100 / (planetMass + 100)),
               when, [&] { return QStringLiteral("the orbit radii are not the nearest doubles"); });
        Expect(s.StarOrbitRadius >= -100.0 && s.StarOrbitRadius <= -1.9801980198019802, when, [&] {
            return QStringLiteral("StarOrbitRadius %1").arg(s.StarOrbitRadius, 0, 'g', 17);
        });
        Expect(
            s.PlanetOrbitRadius >= 100.0 && s.PlanetOrbitRadius <= 198.01980198019803, when, [&] {
                return QStringLiteral("PlanetOrbitRadius %1").arg(s.PlanetOrbitRadius, 0, 'g', 17);
            });
        // Each radius carries its own rounding to double, up to about 1.4e-14 for one above 128,
        // so the distance is allowed that much instead of being compared exactly.
        Expect(std::fabs(s.PlanetOrbitRadius - s.StarOrbitRadius - 200.0) <= 1.5e-14, when,
               [&] { return QStringLiteral("the bodies are not 200 pixels apart"); });
        // The two moments must cancel: mass 50 gives 50 * 133.33 against 100 * -66.67. The
        // products reach 10000, so their rounding errors are far larger than those of the radii
        // and need a wider tolerance.
        Expect(std::fabs(s.PlanetMass * s.PlanetOrbitRadius + s.StarMass * s.StarOrbitRadius) <=
                   1e-11,
               when, [&] { return QStringLiteral("the barycentre left the origin"); });
        Expect(s.AngularRate == 0.004, when,
               [&] { return QStringLiteral("AngularRate %1").arg(s.AngularRate); });
        Expect(s.Eccentricity == At[Eccentricity] / 100.0 && s.Eccentricity >= 0.2 &&
                   s.Eccentricity <= 0.7,
               when,
               [&] { return QStringLiteral("Eccentricity %1").arg(s.Eccentricity, 0, 'g', 17); });
        Expect(s.PeriastronAngle == At[Periastron] / 100.0 && s.PeriastronAngle >= -3.14 &&
                   s.PeriastronAngle <= 3.14,
               when, [&] {
                   return QStringLiteral("PeriastronAngle %1").arg(s.PeriastronAngle, 0, 'g', 17);
               });
        Expect(s.DiagramScale == 3.0 / At[Scale] && s.DiagramScale >= 0.6 && s.DiagramScale <= 3.0,
               when,
               [&] { return QStringLiteral("DiagramScale %1").arg(s.DiagramScale, 0, 'g', 17); });
        // PrepareBounds turns the view for a moment to build the side projection; this also shows
        // that it was turned back.
        Expect(s.ViewAngle == 0, when,
               [&] { return QStringLiteral("ViewAngle %1").arg(s.ViewAngle); });
        // The corners are compared by index, so their order counts: it runs round the edge of a
        // 420 by 500 rectangle, each corner sharing a side with the next.
        constexpr std::array<std::array<int, 3>, 4> corners{
            {{-210, -250, 0}, {-210, 250, 0}, {210, 250, 0}, {210, -250, 0}}};
        for (int i = 0; i < 4; ++i) {
            const TIntVector3& c = s.FrameCorners[i];
            Expect(c.x == corners[i][0] && c.y == corners[i][1] && c.z == corners[i][2], when,
                   [&] { return QStringLiteral("frame corner %1").arg(i); });
        }
        Expect(s.SavedDiagram.Pixels.empty(), when,
               [&] { return QStringLiteral("the model made a bitmap"); });
    }

    void CheckTexts() {
        const int inclination = At[Inclination];
        Expect(InclinationText(inclination) == std::to_string(inclination), "texts", [&] {
            return QStringLiteral("InclinationText %1")
                .arg(QString::fromStdString(InclinationText(inclination)));
        });
        Expect(PlanetMassText(At[Mass]) == std::to_string(At[Mass]), "texts", [&] {
            return QStringLiteral("PlanetMassText %1")
                .arg(QString::fromStdString(PlanetMassText(At[Mass])));
        });
        for (const std::string separator : {",", "."}) {
            const std::string text = EccentricityText(State, separator);
            Expect(text == ExpectedEccentricityText(At[Eccentricity], separator), "texts", [&] {
                return QStringLiteral("EccentricityText %1").arg(QString::fromStdString(text));
            });
        }
        const std::string degrees =
            std::to_string(ExpectedPeriastronDegrees(At[Periastron])) + "\u00b0";
        Expect(PeriastronText(State) == degrees, "texts", [&] {
            return QStringLiteral("PeriastronText %1")
                .arg(QString::fromStdString(PeriastronText(State)));
        });
    }

    void CheckMotion(const char* when, OrbitKind kind) {
        const TOrbitState& s = State;
        const bool finite = Finite(s.Phase) && Finite(s.PlanetPos.x) && Finite(s.PlanetPos.y) &&
                            Finite(s.StarPos.x) && Finite(s.StarPos.y) &&
                            Finite(s.RadialVelocity) && Finite(s.TrueAnomaly) &&
                            Finite(s.RadiusFactor);
        // Leaves at once, since a NaN or an infinity has no meaningful place among the integer
        // coordinates of the projected points below.
        if (!finite) {
            Failure.Record(At, when, QStringLiteral("a value is not finite"));
            return;
        }
        // Also called between a step and its wrap, when the phase can be one step past the end;
        // the bound leaves room for two.
        Expect(s.Phase >= 0 && s.Phase <= SweepEnd + PhaseStepL * 2, when, [&] {
            return QStringLiteral("Phase %1").arg(static_cast<double>(s.Phase), 0, 'g', 20);
        });
        Expect(s.BodyZ == 0, when, [&] { return QStringLiteral("BodyZ"); });
        // Squared distances: a square root per check would cost the sweep much of its time.
        const long double planetDistance =
            s.PlanetPos.x * s.PlanetPos.x + s.PlanetPos.y * s.PlanetPos.y;
        const long double starDistance = s.StarPos.x * s.StarPos.x + s.StarPos.y * s.StarPos.y;
        Expect(planetDistance <= PlanetReach, when, [&] {
            return QStringLiteral("the planet is %1 from the barycentre")
                .arg(std::sqrt(static_cast<double>(planetDistance)));
        });
        Expect(starDistance <= StarReach, when, [&] {
            return QStringLiteral("the star is %1 from the barycentre")
                .arg(std::sqrt(static_cast<double>(starDistance)));
        });
        // The star lies on the planet's line through the barycentre, on the far side.
        Expect(std::fabs(s.StarPos.x - Ratio * s.PlanetPos.x) <= 1e-12L &&
                   std::fabs(s.StarPos.y - Ratio * s.PlanetPos.y) <= 1e-12L,
               when, [&] { return QStringLiteral("the star left the planet's line"); });
        // The velocity is the last tick's: selecting the ellipse keeps the circle's.
        const long double amplitude =
            LastTick == OrbitKind::Circle ? CircleAmplitude : EllipseAmplitude;
        // The second limit is the ceiling over all controls. At inclination 90, mass 100 and
        // eccentricity 0.7 the ellipse gives 100 / sqrt(0.51) * 1.7, about 238.05.
        Expect(
            std::fabs(s.RadialVelocity) <= amplitude && std::fabs(s.RadialVelocity) <= 238.1, when,
            [&] { return QStringLiteral("RadialVelocity %1").arg(s.RadialVelocity, 0, 'g', 17); });
        Expect(s.TrueAnomaly >= 0 && s.TrueAnomaly <= 2 * PiL + LargestAnomalyStep, when,
               [&] { return QStringLiteral("TrueAnomaly %1").arg(s.TrueAnomaly, 0, 'g', 17); });
        if (kind == OrbitKind::Ellipse) {
            const double e = s.Eccentricity;
            // The factor is the distance relative to the farthest point of the ellipse: 1 there
            // and (1 - e) / (1 + e) at the periastron. For e = 0.7 that is 0.3 / 1.7, about 0.176.
            Expect(s.RadiusFactor >= (1 - e) / (1 + e) * (1 - 1e-15) && s.RadiusFactor <= 1 + 1e-15,
                   when, [&] {
                       return QStringLiteral("RadiusFactor %1").arg(s.RadiusFactor, 0, 'g', 17);
                   });
        }
        // Both bodies project onto the scene, in the front view and in the side view.
        for (const scene::TProjection* projection : {&FrontView, &SideView}) {
            for (const TExtendedPoint& p : {s.PlanetPos, s.StarPos}) {
                const QPoint point =
                    projection->Project(static_cast<double>(p.x), static_cast<double>(p.y),
                                        static_cast<double>(s.BodyZ));
                Expect(point.x() >= 0 && point.x() < SceneSize && point.y() >= 0 &&
                           point.y() < SceneSize,
                       when, [&] {
                           return QStringLiteral("a body projects to (%1, %2)")
                               .arg(point.x())
                               .arg(point.y());
                       });
            }
        }
    }

    // What the checks compare with, for the parameters of this run; inclination, mass and
    // ellipse stay as start-up set them.
    void PrepareBounds() {
        const TOrbitState& s = State;
        // The absolute value, because negative inclinations only reverse the velocity's sign. At
        // inclination 0 both amplitudes become 0, and the velocity must then be exactly 0.
        const long double sine = std::fabs(std::sin(static_cast<long double>(s.Inclination)));
        const long double e = s.Eccentricity;
        // Relative room for rounding in the model's own arithmetic; without it a value right at
        // its extreme could fail by its last bit.
        constexpr long double Margin = 1 + 1e-15L;
        CircleAmplitude = sine * -s.StarOrbitRadius * Margin;
        EllipseAmplitude = sine * s.PlanetMass / std::sqrt(1 - e * e) * (1 + e) * Margin;
        // Squared, to match the squared distances in CheckMotion. The circle's radius serves for
        // the ellipse too, whose farthest point lies at that distance.
        PlanetReach = s.PlanetOrbitRadius * s.PlanetOrbitRadius * Margin;
        StarReach = s.StarOrbitRadius * s.StarOrbitRadius * Margin;
        // Equals -mass / 100, so -0.5 for mass 50. The negative sign is what puts the star on the
        // opposite side of the barycentre.
        Ratio = s.StarOrbitRadius / static_cast<long double>(s.PlanetOrbitRadius);
        FrontView = scene::TProjection(s);
        // A quarter turn, just while the side projection is built. It must be set back to 0 before
        // CheckParameters runs.
        State.ViewAngle = HalfPiDouble;
        SideView = scene::TProjection(s);
        State.ViewAngle = 0;
    }

    // Declared ahead of FrontView and SideView, whose initialisers read it; members are
    // initialised in the order of their declaration.
    TOrbitState State;
    // Starts as the circle because the first CheckMotion runs before any tick, on the circular
    // positions of start-up.
    OrbitKind LastTick = OrbitKind::Circle;
    TPositions At;
    TSweepFailure Failure;
    long double CircleAmplitude = 0;
    long double EllipseAmplitude = 0;
    long double PlanetReach = 0;
    long double StarReach = 0;
    long double Ratio = 0;
    // Both projections are placeholders from the state before start-up; PrepareBounds replaces
    // them before any point is projected.
    scene::TProjection FrontView{State};
    scene::TProjection SideView{State};
};

} // namespace

class TestSweep : public QObject {
    Q_OBJECT
private slots:
    void everyPositionOfEveryControl_data();
    void everyPositionOfEveryControl();
    void periastronTextsCoverEveryDegree();
};

// Qt Test calls this before the test of the same name and runs that test once per row, so each
// control is reported by its own name.
void TestSweep::everyPositionOfEveryControl_data() {
    QTest::addColumn<int>("swept");
    for (int control = 0; control < ControlCount; ++control) {
        QTest::newRow(Controls[control].Name) << control;
    }
}

// Over the five rows this makes 181 + 100 + 51 + 629 + 5 = 966 positions, each with 16
// combinations: 15456 runs of 1602 ticks. Any work added to a per-tick check is multiplied by
// that.
void TestSweep::everyPositionOfEveryControl() {
    QFETCH(int, swept);
    QString failure;
    for (int position = Controls[swept].Minimum; position <= Controls[swept].Maximum; ++position) {
        // Each of the other four controls at its minimum or its maximum: sixteen combinations.
        for (int ends = 0; ends < 16; ++ends) {
            TPositions at{};
            // The bit index moves on only for controls that are not swept, so the four bits of
            // ends fall on the other four in order. With the mass swept and ends = 5, the
            // inclination and the periastron are at their maximum, the eccentricity and the scale
            // at their minimum.
            for (int control = 0, bit = 0; control < ControlCount; ++control) {
                if (control == swept) {
                    at[control] = position;
                    continue;
                }
                at[control] =
                    (ends >> bit++) & 1 ? Controls[control].Maximum : Controls[control].Minimum;
            }
            TSweep(at, &failure).Run();
            // QFAIL returns from the test, so the first failing combination ends this control's
            // sweep and its message is the one shown.
            if (!failure.isEmpty()) {
                QFAIL(qPrintable(failure));
            }
        }
    }
}

// Over the periastron bar the texts climb from 0° to 360° without a gap or a step back.
void TestSweep::periastronTextsCoverEveryDegree() {
    TOrbitState state;
    int previous = 0;
    for (int position = -314; position <= 314; ++position) {
        // One position turns the direction by 1.8 / pi, about 0.573 degrees. That is less than a
        // degree, so the rounded text can repeat but cannot skip one.
        ApplyEllipseParameters(state, 40, position);
        const std::string text = PeriastronText(state);
        // The degree sign takes two bytes in UTF-8. More than two are required so that something
        // is left in front of it for stoi, which throws on an empty string.
        QVERIFY2(text.size() > 2 && text.compare(text.size() - 2, 2, "\u00b0") == 0, text.c_str());
        const int degrees = std::stoi(text.substr(0, text.size() - 2));
        QVERIFY2(degrees == previous || degrees == previous + 1, text.c_str());
        previous = degrees;
    }
    // Together with the steps of at most one degree, reaching 360 proves that no degree on the way
    // was left out.
    QCOMPARE(previous, 360);
}

// No application object is created; the tests need neither an event loop nor a window.
QTEST_APPLESS_MAIN(TestSweep)
#include "tst_sweep.moc"
