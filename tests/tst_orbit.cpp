// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
class TestOrbit : public QObject { Q_OBJECT };
QTEST_APPLESS_MAIN(TestOrbit)
#include "tst_orbit.moc"
