// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's controls under the wheel, the arrow keys of a radio pair and a scroll bar's own
// menu: the figures the browser edition's controls are held to (tests/web/test_controls.py has
// the same tables).
#include "main_window.h"
#include "shown_window.h"
#include "toolkit_texts.h"

#include <QMenu>
#include <QRadioButton>
#include <QtTest>

using support::TShownWindow;

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void wheelStepsAsTheSlidersDo_data();
    void wheelStepsAsTheSlidersDo();
    void arrowKeysInARadioPairGoNowherePastTheEnd_data();
    void arrowKeysInARadioPairGoNowherePastTheEnd();
    void scrollBarMenuHasTheseEntries();
};

void TestControls::wheelStepsAsTheSlidersDo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("angle"); // Qt's units, 120 a notch; positive y is up
    QTest::addColumn<bool>("control");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("changes");
    QTest::newRow("inclination up") << "ScrollBar1" << QPoint(0, 120) << false << 1 << 89 << 1;
    QTest::newRow("inclination down at its end") << "ScrollBar1" << QPoint(0, -120) << false << 1 << 90 << 0;
    QTest::newRow("scale up") << "TrackBar1" << QPoint(0, 120) << false << 1 << 1 << 1;
    QTest::newRow("scale down") << "TrackBar1" << QPoint(0, -120) << false << 1 << 5 << 1;
    QTest::newRow("scale a third up") << "TrackBar1" << QPoint(0, 40) << false << 1 << 2 << 1;
    QTest::newRow("mass a touchpad's sixths up") << "ScrollBar2" << QPoint(0, 20) << false << 6 << 7 << 3;
    QTest::newRow("scale a touchpad's sixths down") << "TrackBar1" << QPoint(0, -20) << false << 6 << 5 << 2;
    QTest::newRow("mass sideways right") << "ScrollBar2" << QPoint(-120, 0) << false << 1 << 11 << 1;
    QTest::newRow("scale sideways right") << "TrackBar1" << QPoint(-120, 0) << false << 1 << 1 << 1;
    QTest::newRow("scale a third up with Ctrl") << "TrackBar1" << QPoint(0, 40) << true << 1 << 3 << 1;
    QTest::newRow("scale up with Ctrl") << "TrackBar1" << QPoint(0, 120) << true << 1 << 1 << 1;
}

// Three single steps a notch, never more than a page step, small turns added up; each
// position change of a scroll bar is one change, each step of the track bar one notification.
void TestControls::wheelStepsAsTheSlidersDo() {
    QFETCH(QString, name);
    QFETCH(QPoint, angle);
    QFETCH(bool, control);
    QFETCH(int, times);
    QFETCH(int, expected);
    QFETCH(int, changes);
    TShownWindow shown;
    auto* slider = shown.form.findChild<QAbstractSlider*>(name);
    QVERIFY(slider != nullptr);
    int seen = 0;
    if (auto* bar = qobject_cast<TScrollBar*>(slider)) {
        connect(bar, &TScrollBar::Change, this, [&] { ++seen; });
    } else {
        connect(qobject_cast<TTrackBar*>(slider), &TTrackBar::Change, this, [&] { ++seen; });
    }
    const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
    for (int i = 0; i < times; ++i) {
        QWheelEvent event(at, slider->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                          control ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &event);
    }
    QCOMPARE(slider->value(), expected);
    QCOMPARE(seen, changes);
}

void TestControls::arrowKeysInARadioPairGoNowherePastTheEnd_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    const struct {
        const char* start;
        Qt::Key key;
        const char* after;
    } cases[] = {
        {"RadioButton2", Qt::Key_Down, "RadioButton2"}, {"RadioButton2", Qt::Key_Right, "RadioButton2"},
        {"RadioButton2", Qt::Key_Up, "RadioButton1"},   {"RadioButton2", Qt::Key_Left, "RadioButton1"},
        {"RadioButton1", Qt::Key_Up, "RadioButton1"},   {"RadioButton1", Qt::Key_Left, "RadioButton1"},
        {"RadioButton1", Qt::Key_Right, "RadioButton2"}, {"RadioButton1", Qt::Key_Down, "RadioButton2"},
        {"RadioButton3", Qt::Key_Up, "RadioButton3"},   {"RadioButton3", Qt::Key_Left, "RadioButton3"},
        {"RadioButton3", Qt::Key_Right, "RadioButton3"}, {"RadioButton3", Qt::Key_Down, "RadioButton4"},
        {"RadioButton4", Qt::Key_Down, "RadioButton4"}, {"RadioButton4", Qt::Key_Right, "RadioButton4"},
        {"RadioButton4", Qt::Key_Up, "RadioButton3"},
    };
    for (const auto& c : cases) {
        QTest::addRow("%s %s", c.start, qPrintable(QKeySequence(c.key).toString()))
            << c.start << int(c.key) << c.after;
    }
}

// An arrow leads to the button of the pair that lies that way, checks it and takes the focus
// there; past the end of the pair it does nothing.
void TestControls::arrowKeysInARadioPairGoNowherePastTheEnd() {
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, after);
    TShownWindow shown;
    auto* from = shown.form.Find<QRadioButton>(qPrintable(start));
    from->click();
    from->setFocus();
    QTRY_VERIFY(from->hasFocus());
    QTest::keyClick(from, Qt::Key(key));
    auto* to = shown.form.Find<QRadioButton>(qPrintable(after));
    QVERIFY(to->isChecked());
    QVERIFY(to->hasFocus());
}

// The German entries and the rules between them, as the browser edition's menu has them.
void TestControls::scrollBarMenuHasTheseEntries() {
    QVERIFY2(InstallGermanToolkitTexts(), "Qt's German translation is not installed");
    TShownWindow shown;
    auto* bar = shown.form.Find<TScrollBar>("ScrollBar1");
    QStringList entries;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        for (const QAction* action : menu->actions()) {
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        menu->close();
    });
    const QPoint at(50, bar->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &event);
    QCOMPARE(entries, (QStringList{"Hierher scrollen", "-", "Linker Rand", "Rechter Rand", "-",
                                   "Eine Seite nach links", "Eine Seite nach rechts", "-",
                                   "Nach links scrollen", "Nach rechts scrollen"}));
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
