// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop by the keyboard alone: where the focus is after "Info" and "Zurück", which keys
// reach the controls under the info page, and where the focus waits during a turn. The rules
// themselves are the core's (tst_core_protocol); here the widgets follow them.
#include "main_window.h"
#include "shown_window.h"

#include <QtTest>

using support::TShownWindow;

namespace {

// A key as the keyboard sends it: to the widget that has the focus.
void Press(Qt::Key key) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    QTest::keyClick(focused, key);
}

QString Focused() {
    const QWidget* focused = QApplication::focusWidget();
    return focused == nullptr ? QStringLiteral("(none)") : focused->objectName();
}

// Everything a key on a control under the info page could change.
QString Settings(const TMainWindow& form) {
    QStringList out;
    for (const char* bar : {"ScrollBar1", "ScrollBar2", "ScrollBar3", "ScrollBar4"}) {
        out << QString::number(form.Find<TScrollBar>(bar)->Position());
    }
    out << QString::number(form.Find<TTrackBar>("TrackBar1")->value());
    for (const char* radio : {"RadioButton1", "RadioButton3"}) {
        out << (form.Find<QRadioButton>(radio)->isChecked() ? "checked" : "-");
    }
    for (const char* timer : {"Timer1", "Timer2", "Timer4"}) {
        out << (form.Find<QTimer>(timer)->isActive() ? "runs" : "-");
    }
    out << (form.Find<QPushButton>("Button3")->isVisible() ? "Stop" : "Weiter");
    return out.join(' ');
}

void FocusOn(TMainWindow& form, const char* name) {
    QWidget* widget = form.WidgetAt(core::LayoutIndex(name));
    QVERIFY(widget != nullptr);
    widget->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

void TurnToTheEnd(TMainWindow& form, const char* timer, void (core::TForm1::*tick)()) {
    for (int ticks = 0; form.Find<QTimer>(timer)->isActive(); ++ticks) {
        QVERIFY(ticks < 100);
        form.Run(tick);
    }
}

} // namespace

class TestFocus : public QObject {
    Q_OBJECT
private slots:
    void infoPageKeepsTheKeysFromWhatItCovers_data();
    void infoPageKeepsTheKeysFromWhatItCovers();
    void theFocusWaitsDuringATurn_data();
    void theFocusWaitsDuringATurn();
};

void TestFocus::infoPageKeepsTheKeysFromWhatItCovers_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("arrows") << QList<int>{Qt::Key_Down,  Qt::Key_Up,   Qt::Key_Up,  Qt::Key_Down,
                                          Qt::Key_Right, Qt::Key_Left, Qt::Key_Left};
    QTest::newRow("page keys") << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home,
                                             Qt::Key_End};
}

// Info opened by Space on it: the next keys go to Zurück, not to the controls under the page,
// and Zurück by Space hands the focus back to Info.
void TestFocus::infoPageKeepsTheKeysFromWhatItCovers() {
    QFETCH(QList<int>, keys);
    TShownWindow shown;
    TMainWindow& form = shown.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    FocusOn(form, "Button8");
    const QString before = Settings(form);
    Press(Qt::Key_Space);
    QVERIFY(form.Find<TPanel>("Panel3")->isVisible());
    QCOMPARE(Focused(), QStringLiteral("Button9"));
    for (const int key : keys) {
        Press(Qt::Key(key));
        QCOMPARE(Focused(), QStringLiteral("Button9"));
    }
    QCOMPARE(Settings(form), before);
    Press(Qt::Key_Space);
    QVERIFY(!form.Find<TPanel>("Panel3")->isVisible());
    QCOMPARE(Focused(), QStringLiteral("Button8"));
    QCOMPARE(Settings(form), before);
}

void TestFocus::theFocusWaitsDuringATurn_data() {
    QTest::addColumn<bool>("moveAway");
    QTest::addColumn<QString>("afterDrehen");
    QTest::addColumn<QString>("afterZurueckdrehen");
    QTest::newRow("left alone") << false << "Button11"
                                << "Button10";
    // Tab from the frame pair reaches "Kreisbahn"; there the focus stays.
    QTest::newRow("moved by Tab") << true << "RadioButton3"
                                  << "RadioButton3";
}

// Space on "Drehen": the focus waits on the frame pair while "Zurückdrehen" is disabled, and
// goes to it when the turn ends; the same on the way back, unless Tab moved it meanwhile.
void TestFocus::theFocusWaitsDuringATurn() {
    QFETCH(bool, moveAway);
    QFETCH(QString, afterDrehen);
    QFETCH(QString, afterZurueckdrehen);
    TShownWindow shown;
    TMainWindow& form = shown.form;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    struct TTurn {
        const char* Button;
        const char* Timer;
        void (core::TForm1::*Tick)();
        QString Expected;
    };
    const TTurn turns[] = {
        {"Button10", "Timer2", &core::TForm1::Timer2Timer, afterDrehen},
        {"Button11", "Timer3", &core::TForm1::Timer3Timer, afterZurueckdrehen},
    };
    for (const TTurn& turn : turns) {
        FocusOn(form, turn.Button);
        Press(Qt::Key_Space);
        QVERIFY(form.Find<QTimer>(turn.Timer)->isActive());
        QCOMPARE(Focused(), QStringLiteral("RadioButton2"));
        // Space on the checked "unsichtbar" changes nothing, and the focus stays there.
        Press(Qt::Key_Space);
        QCOMPARE(Focused(), QStringLiteral("RadioButton2"));
        if (moveAway) {
            Press(Qt::Key_Tab);
        }
        const QString waiting = Focused();
        form.Run(turn.Tick);
        QCOMPARE(Focused(), waiting);
        TurnToTheEnd(form, turn.Timer, turn.Tick);
        QCOMPARE(Focused(), turn.Expected);
    }
    QVERIFY(form.Find<QRadioButton>("RadioButton2")->isChecked());
}

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
