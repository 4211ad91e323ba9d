// SPDX-License-Identifier: GPL-3.0-or-later
// The model built with the hardware's extended type and built with the software type, run
// side by side through every position of every control: every tick count, screen point,
// diagram point and text must be the same. Where sine or cosine differ in the last bit the
// velocities may differ in theirs; those are counted and shown, not failed.
#include "model_trace.h"

#include <QtTest>

#include <cstring>

using trace::ControlCount;
using trace::TModelTrace;
using trace::TPositions;

namespace {

struct TControlRange {
    const char* Name;
    int Minimum;
    int Maximum;
};

constexpr std::array<TControlRange, ControlCount> Controls{{
    {"inclination", -90, 90},
    {"mass", 1, 100},
    {"eccentricity", 20, 70},
    {"periastron", -314, 314},
    {"scale", 1, 5},
}};

QString Describe(const TPositions& at) {
    return QStringLiteral("inclination %1, mass %2, eccentricity %3, periastron %4, scale %5")
        .arg(at[0])
        .arg(at[1])
        .arg(at[2])
        .arg(at[3])
        .arg(at[4]);
}

// The swept control at `position`, each other one at its minimum or maximum by the bits of
// `ends`.
TPositions At(int swept, int position, int ends) {
    TPositions at{};
    for (int control = 0, bit = 0; control < ControlCount; ++control) {
        at[control] = control == swept      ? position
                      : (ends >> bit++) & 1 ? Controls[control].Maximum
                                            : Controls[control].Minimum;
    }
    return at;
}

} // namespace

class TestExtendedSideBySide : public QObject {
    Q_OBJECT
private slots:
    void everyPositionOfEveryControl_data();
    void everyPositionOfEveryControl();
    void orbitPaths_data();
    void orbitPaths();
};

void TestExtendedSideBySide::everyPositionOfEveryControl_data() {
    QTest::addColumn<int>("swept");
    for (int control = 0; control < ControlCount; ++control) {
        QTest::newRow(Controls[control].Name) << control;
    }
}

void TestExtendedSideBySide::everyPositionOfEveryControl() {
    QFETCH(int, swept);
    long velocities = 0;
    long velocityDifferences = 0;
    // Every combination of the other controls' ends, or (STERNPENDEL_SIDE_BY_SIDE_ENDS=2)
    // all at their minimum and all at their maximum.
    const bool twoEnds = qEnvironmentVariableIntValue("STERNPENDEL_SIDE_BY_SIDE_ENDS") == 2;
    for (int position = Controls[swept].Minimum; position <= Controls[swept].Maximum; ++position) {
        for (int ends = 0; ends < 16; ends += twoEnds ? 15 : 1) {
            const TPositions at = At(swept, position, ends);
            TModelTrace hardware;
            TModelTrace soft;
            trace::hardware_extended::Run(at, hardware);
            trace::soft_extended::Run(at, soft);
            QVERIFY2(hardware.Texts == soft.Texts, qPrintable(Describe(at)));
            QCOMPARE(soft.Values.size(), hardware.Values.size());
            const auto mismatch =
                std::mismatch(hardware.Values.begin(), hardware.Values.end(), soft.Values.begin());
            if (mismatch.first != hardware.Values.end()) {
                QFAIL(qPrintable(
                    QStringLiteral("%1: value %2 is %3 with the hardware, %4 in software")
                        .arg(Describe(at))
                        .arg(mismatch.first - hardware.Values.begin())
                        .arg(*mismatch.first)
                        .arg(*mismatch.second)));
            }
            QCOMPARE(soft.Velocities.size(), hardware.Velocities.size());
            for (std::size_t i = 0; i < hardware.Velocities.size(); ++i) {
                ++velocities;
                velocityDifferences += hardware.Velocities[i] != soft.Velocities[i] ? 1 : 0;
            }
        }
    }
    qInfo("%ld of %ld radial velocities differ in their last bits", velocityDifferences,
          velocities);
}

void TestExtendedSideBySide::orbitPaths_data() {
    QTest::addColumn<int>("swept");
    QTest::addColumn<bool>("ellipse");
    for (int control = 0; control < trace::Scale; ++control) {
        // The circle does not depend on the ellipse's controls.
        if (control != trace::Eccentricity && control != trace::Periastron) {
            QTest::addRow("circle, %s", Controls[control].Name) << control << false;
        }
        QTest::addRow("ellipse, %s", Controls[control].Name) << control << true;
    }
}

// The path depends on neither the scale nor the ticks: each position with the other
// controls all at their minimum, then all at their maximum, in both views.
void TestExtendedSideBySide::orbitPaths() {
    QFETCH(int, swept);
    QFETCH(bool, ellipse);
    for (int position = Controls[swept].Minimum; position <= Controls[swept].Maximum; ++position) {
        for (int ends : {0, 15}) {
            const TPositions at = At(swept, position, ends);
            for (bool side : {false, true}) {
                const QImage hardware = trace::hardware_extended::OrbitPath(at, ellipse, side);
                const QImage soft = trace::soft_extended::OrbitPath(at, ellipse, side);
                QVERIFY2(hardware == soft,
                         qPrintable(Describe(at) + (side ? ", side view" : ", front view")));
            }
        }
    }
}

QTEST_MAIN(TestExtendedSideBySide)
#include "tst_extended_side_by_side.moc"
