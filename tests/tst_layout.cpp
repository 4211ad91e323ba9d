// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls: place, look and initial state of each, the tab order, the
// sliders and radio buttons as the handlers meet them, and the window as it is drawn.
#include "Unit1.h"
#include "toolkit_texts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include <memory>

namespace {

const QColor WindowColour(93, 93, 93);
const QColor PanelColour(65, 65, 65);
const QColor SliderPanelColour(195, 195, 195);
const QColor OrbitChoiceColour(170, 170, 170);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);
const QColor Yellow(255, 255, 0);
const QColor BevelShadow(160, 160, 160);
const QColor DiagramBackground(195, 195, 195);

QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// One control as the window is to have it right after it was created. Null or invalid
// fields are not checked.
struct TExpected {
    QString Kind;   // class name; for the scene's children Shape, PaintBox or Image
    QString Parent; // object name of the parent; Client is the window's client area
    QRect Bounds;
    QString Text;
    QString Font; // "bold 13", "regular 13" or "window" (11 pixels, regular)
    QColor Foreground;
    QColor Background;
    bool Shown = true; // for timers: running
    int Order = -1;    // place among its siblings from the bottom of the stacking order
    QSize Picture;
    QString State; // "checked", "unchecked", "read-only", "editable" or an interval in ms
};

QWidget* Widget(const TForm1& form, const QString& name) {
    return form.findChild<QWidget*>(name);
}

template <class T> T* As(const TForm1& form, const char* name) {
    return qobject_cast<T*>(Widget(form, QLatin1String(name)));
}

int OrderAmongSiblings(const QWidget* widget) {
    int order = 0;
    for (const QObject* sibling : widget->parent()->children()) {
        if (sibling == widget) {
            return order;
        }
        if (sibling->isWidgetType()) {
            ++order;
        }
    }
    return -1;
}

QString KindName(scene::TItemKind kind) {
    switch (kind) {
    case scene::TItemKind::Shape:
        return QStringLiteral("Shape");
    case scene::TItemKind::PaintBox:
        return QStringLiteral("PaintBox");
    case scene::TItemKind::Image:
        return QStringLiteral("Image");
    }
    return {};
}

QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    return {};
}

QColor ForegroundOf(const QWidget* widget) {
    if (const auto* shape = qobject_cast<const TRectShape*>(widget)) {
        return shape->Outline();
    }
    if (qobject_cast<const QPushButton*>(widget)) {
        return widget->palette().color(QPalette::ButtonText);
    }
    if (qobject_cast<const QLineEdit*>(widget)) {
        return widget->palette().color(QPalette::Text);
    }
    return widget->palette().color(QPalette::WindowText);
}

QColor BackgroundOf(const QWidget* widget) {
    if (const auto* panel = qobject_cast<const TPanel*>(widget)) {
        return panel->Colour();
    }
    if (qobject_cast<const QPushButton*>(widget)) {
        return widget->palette().color(QPalette::Button);
    }
    if (qobject_cast<const QLineEdit*>(widget)) {
        return widget->palette().color(QPalette::Base);
    }
    return widget->autoFillBackground() ? widget->palette().color(widget->backgroundRole())
                                        : QColor();
}

QSize PictureOf(const QWidget* widget) {
    if (const auto* image = qobject_cast<const TImage*>(widget)) {
        return image->Picture().size();
    }
    if (const auto* image = qobject_cast<const diagram::TDiagramImage*>(widget)) {
        return image->Picture().size();
    }
    return {};
}

void CompareFont(const QFont& font, const QString& expected) {
    QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(font.pixelSize(), expected == QLatin1String("window") ? 11 : 13);
    QCOMPARE(font.bold(), expected == QLatin1String("bold 13"));
}

void ShowAndWait(TForm1& form) {
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

QImage ClientImage(const TForm1& form) {
    return form.ClientArea()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The panels shown in a state of the window besides those shown at load.
void EnterState(TForm1& form, const QString& state) {
    form.Panel5->setVisible(state.contains(QLatin1String("ellipse")));
    form.Panel3->setVisible(state.contains(QLatin1String("info")));
}

} // namespace

Q_DECLARE_METATYPE(TExpected)

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void window();
    void restoredAndMaximised();
    void fitRestoredBounds_data();
    void fitRestoredBounds();
    void focusOpensOnStart();
    void focusStaysWithTheButtonInItsPlace_data();
    void focusStaysWithTheButtonInItsPlace();
    void returnPressesAButton_data();
    void returnPressesAButton();
    void focusFrame_data();
    void focusFrame();
    void thumbEdge();
    void scrollsInsteadOfSqueezing_data();
    void scrollsInsteadOfSqueezing();
    void tabOrder_data();
    void tabOrder();
    void trackBar();
    void trackBarChange_data();
    void trackBarChange();
    void scrollBars_data();
    void scrollBars();
    void scrollBarKeys_data();
    void scrollBarKeys();
    void toolkitTextsAreGerman();
    void radioGroups_data();
    void radioGroups();
    void renderedColours_data();
    void renderedColours();
    void renderedOnTop_data();
    void renderedOnTop();
};

void TestLayout::controls_data() {
    QTest::addColumn<TExpected>("expected");
    const auto add = [](const char* name, const QString& kind, const QString& parent, QRect bounds,
                        const QString& text, const QString& font, QColor foreground,
                        QColor background, bool shown, int order, QSize picture = {},
                        const QString& state = {}) {
        QTest::newRow(name) << TExpected{kind,       parent, bounds, text,    font, foreground,
                                         background, shown,  order,  picture, state};
    };
    const QString client = QStringLiteral("Client");
    const QString panel1 = QStringLiteral("Panel1");
    const QString panel2 = QStringLiteral("Panel2");
    const QString panel3 = QStringLiteral("Panel3");
    const QString panel4 = QStringLiteral("Panel4");
    const QString panel5 = QStringLiteral("Panel5");
    const QString bold = QStringLiteral("bold 13");
    const QString regular = QStringLiteral("regular 13");
    const QString button = QStringLiteral("QPushButton");
    const QString label = QStringLiteral("QLabel");
    const QString panel = QStringLiteral("TPanel");
    const QString scrollBar = QStringLiteral("QScrollBar");
    const QString edit = QStringLiteral("TEdit");
    const QString radio = QStringLiteral("QRadioButton");
    const QString timer = QStringLiteral("QTimer");
    const QString form = QStringLiteral("Form1");

    // Children of the window, bottom to top.
    add("Image1", QStringLiteral("diagram::TDiagramImage"), client, {520, 8, 488, 409}, {}, {}, {},
        {}, true, 0, {488, 408});
    add("Button4", button, client, {928, 392, 67, 17}, QStringLiteral("Clipboard"),
        QStringLiteral("window"), Black, ButtonFace(), true, 1);
    add("Panel1", QStringLiteral("scene::TScenePanel"), client, {8, 8, 500, 680}, {}, {}, {}, {},
        true, 2);
    add("Panel2", panel, client, {520, 424, 488, 265}, {}, {}, {}, PanelColour, true, 3);
    add("Panel5", panel, client, {8, 613, 500, 76}, {}, {}, {}, PanelColour, false, 4);
    add("Panel6", panel, client, {552, 312, 25, 97}, {}, {}, {}, SliderPanelColour, true, 5);
    add("Panel3", panel, client, {520, 8, 489, 681}, {}, {}, {}, PanelColour, false, 6);
    add("Timer1", timer, form, {}, {}, {}, {}, {}, false, -1, {}, QStringLiteral("10"));
    add("Timer2", timer, form, {}, {}, {}, {}, {}, false, -1, {}, QStringLiteral("50"));
    add("Timer3", timer, form, {}, {}, {}, {}, {}, false, -1, {}, QStringLiteral("50"));
    add("Timer4", timer, form, {}, {}, {}, {}, {}, false, -1, {}, QStringLiteral("10"));

    // The scene's children; the discs are sized and moved at start-up.
    const QString shape = QStringLiteral("Shape");
    const QString image = QStringLiteral("Image");
    add("Shape1", shape, panel1, {}, {}, {}, Black, Yellow, true, 0);
    add("PaintBox1", QStringLiteral("PaintBox"), panel1, {0, 0, 500, 680}, {}, {}, {}, {}, true, 1);
    add("Shape2", shape, panel1, {}, {}, {}, Grey, Grey, true, 2);
    add("Image3", image, panel1, {188, 408, 120, 120}, {}, {}, {}, {}, false, 3, {120, 120});
    add("Image4", image, panel1, {188, 408, 120, 120}, {}, {}, {}, {}, false, 4, {120, 120});
    add("Image2", image, panel1, {81, 576, 321, 100}, {}, {}, {}, {}, true, 5, {326, 100});

    // The control panel: labels and frames below its windowed controls.
    add("Label1", label, panel2, {24, 16, 122, 16}, QStringLiteral("Inklinationswinkel"), bold,
        White, {}, true, 0);
    add("Label2", label, panel2, {152, 16, 44, 16}, QStringLiteral("( Grad )"), regular, White, {},
        true, 1);
    add("Label3", label, panel2, {24, 64, 116, 16}, QStringLiteral("Planetenmasse  "), bold, White,
        {}, true, 2);
    add("Label4", label, panel2, {24, 80, 182, 16}, QStringLiteral("in Prozent der Sternmasse"),
        bold, White, {}, true, 3);
    add("Label5", label, panel2, {24, 144, 97, 16}, QStringLiteral("Szene um 90° "), bold, White,
        {}, true, 4);
    add("Label6", label, panel2, {24, 212, 168, 16}, QStringLiteral("Rahmen der Bahnebene"), bold,
        White, {}, true, 5);
    add("Label7", label, panel2, {24, 160, 121, 16}, QStringLiteral("um die Hochachse"), bold,
        White, {}, true, 6);
    add("Shape3", QStringLiteral("TRectShape"), panel2, {16, 196, 289, 49}, {}, {}, Silver, {},
        true, 7);
    add("Shape4", QStringLiteral("TRectShape"), panel2, {16, 136, 289, 49}, {}, {}, Silver, {},
        true, 8);
    add("Button1", button, panel2, {336, 20, 129, 25}, QStringLiteral("Start"), bold, Black,
        ButtonFace(), true, 9);
    add("Button3", button, panel2, {336, 60, 129, 25}, QStringLiteral("Stop"), bold, Black,
        ButtonFace(), true, 10);
    add("Button2", button, panel2, {336, 140, 129, 25}, QStringLiteral("ENDE"), bold, Black,
        ButtonFace(), true, 11);
    add("ScrollBar2", scrollBar, panel2, {24, 104, 225, 12}, {}, {}, {}, {}, true, 12);
    add("ScrollBar1", scrollBar, panel2, {24, 40, 225, 12}, {}, {}, {}, {}, true, 13);
    add("Edit1", edit, panel2, {264, 36, 41, 22}, QStringLiteral(""), bold, Black, White, true, 14,
        {}, QStringLiteral("editable"));
    add("Edit2", edit, panel2, {264, 99, 41, 22}, QStringLiteral(""), bold, Black, White, true, 15,
        {}, QStringLiteral("editable"));
    add("Button7", button, panel2, {336, 60, 129, 25}, QStringLiteral("Weiter"), bold, Black,
        ButtonFace(), false, 16);
    add("Button8", button, panel2, {336, 100, 129, 25}, QStringLiteral("Info"), bold, Black,
        ButtonFace(), true, 17);
    add("Button10", button, panel2, {168, 148, 113, 25}, QStringLiteral("Drehen"), bold, Black,
        ButtonFace(), true, 18);
    add("Button11", button, panel2, {168, 148, 113, 25}, QStringLiteral("Zurückdrehen"), bold,
        Black, ButtonFace(), false, 19);
    add("RadioButton1", radio, panel2, {208, 200, 73, 17}, QStringLiteral("sichtbar"), regular,
        White, {}, true, 20, {}, QStringLiteral("unchecked"));
    add("RadioButton2", radio, panel2, {208, 224, 81, 17}, QStringLiteral("unsichtbar"), regular,
        White, {}, true, 21, {}, QStringLiteral("checked"));
    add("Panel4", panel, panel2, {336, 180, 129, 65}, {}, {}, {}, ButtonFace(), true, 22);
    add("RadioButton3", radio, panel4, {8, 8, 113, 25}, QStringLiteral("Kreisbahn"), bold, Black,
        OrbitChoiceColour, true, 0, {}, QStringLiteral("checked"));
    add("RadioButton4", radio, panel4, {8, 32, 113, 25}, QStringLiteral("Ellipsenbahn"), bold,
        Black, OrbitChoiceColour, true, 1, {}, QStringLiteral("unchecked"));

    // Ellipse parameters; the edit fields are filled at start-up.
    add("Label8", label, panel5, {240, 16, 251, 16},
        QStringLiteral("Lage der Ellipse ( Periastronwinkel )"), bold, White, {}, true, 0);
    add("Label9", label, panel5, {16, 16, 162, 16}, QStringLiteral("Exzentrizität der Ellipse"),
        bold, White, {}, true, 1);
    add("ScrollBar3", scrollBar, panel5, {16, 46, 169, 12}, {}, {}, {}, {}, true, 2);
    add("ScrollBar4", scrollBar, panel5, {256, 46, 185, 12}, {}, {}, {}, {}, true, 3);
    add("Edit3", edit, panel5, {192, 39, 33, 22}, {}, bold, Black, White, true, 4, {},
        QStringLiteral("read-only"));
    add("Edit4", edit, panel5, {448, 39, 33, 22}, {}, bold, Black, White, true, 5, {},
        QStringLiteral("read-only"));

    add("TrackBar1", QStringLiteral("TTrackBar"), QStringLiteral("Panel6"), {-5, 3, 30, 94}, {}, {},
        {}, {}, true, 0);

    // The info page; the credit line is as wide as its text.
    add("Image5", QStringLiteral("TImage"), panel3, {16, 40, 459, 545}, {}, {}, {}, {}, true, 0,
        {460, 533});
    add("Label10", label, panel3, {336, 656, 0, 16}, {}, regular, White, {}, true, 1);
    add("Button9", button, panel3, {192, 608, 129, 25}, QStringLiteral("Zurück"), bold, Black,
        ButtonFace(), true, 2);
}

void TestLayout::controls() {
    QFETCH(TExpected, expected);
    TForm1 form;
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    if (expected.Kind == QLatin1String("QTimer")) {
        const auto* timer = form.findChild<QTimer*>(name);
        QVERIFY(timer != nullptr);
        QCOMPARE(timer->parent(), &form);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QCOMPARE(timer->interval(), expected.State.toInt());
        QCOMPARE(timer->isActive(), expected.Shown);
        return;
    }

    if (expected.Parent == QLatin1String("Panel1")) {
        const scene::TSceneItem* item = form.Panel1->Child(name);
        QVERIFY(item != nullptr);
        QCOMPARE(KindName(item->Kind()), expected.Kind);
        if (!expected.Bounds.isNull()) {
            QCOMPARE(item->Bounds(), expected.Bounds);
        }
        QCOMPARE(item->Visible(), expected.Shown);
        const auto& stacking = form.Panel1->StackingOrder();
        QCOMPARE(std::find(stacking.begin(), stacking.end(), item) - stacking.begin(),
                 expected.Order);
        if (const auto* shape = dynamic_cast<const scene::TShape*>(item)) {
            QCOMPARE(shape->Outline(), expected.Foreground);
            QCOMPARE(shape->Fill(), expected.Background);
        }
        if (const auto* image = dynamic_cast<const scene::TImageItem*>(item)) {
            QCOMPARE(image->Picture().size(), expected.Picture);
        }
        return;
    }

    const QWidget* widget = Widget(form, name);
    QVERIFY(widget != nullptr);
    QVERIFY2(widget->inherits(expected.Kind.toLatin1()), widget->metaObject()->className());
    QCOMPARE(widget->parentWidget()->objectName(), expected.Parent);
    QCOMPARE(OrderAmongSiblings(widget), expected.Order);
    QCOMPARE(!widget->isHidden(), expected.Shown);
    QVERIFY(widget->isEnabled());

    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // Wide enough for the table and for its text in the substitute font, inside its panel.
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        QCOMPARE(widget->pos(), expected.Bounds.topLeft());
        QCOMPARE(widget->height(), expected.Bounds.height());
        QVERIFY(widget->width() >= std::max(expected.Bounds.width(), textWidth));
        QVERIFY(widget->geometry().right() < widget->parentWidget()->width());
        QVERIFY(!label->text().trimmed().isEmpty());
        if (expected.Bounds.width() == 0) {
            QVERIFY(widget->width() <= textWidth + 2);
        }
    } else {
        QCOMPARE(widget->geometry(), expected.Bounds);
    }
    if (!expected.Text.isNull()) {
        QCOMPARE(TextOf(widget), expected.Text);
    }
    if (!expected.Font.isEmpty()) {
        CompareFont(widget->font(), expected.Font);
    }
    if (expected.Foreground.isValid()) {
        QCOMPARE(ForegroundOf(widget), expected.Foreground);
    }
    // An invalid background means the parent shows through.
    QCOMPARE(BackgroundOf(widget), expected.Background);
    if (expected.Picture.isValid()) {
        QCOMPARE(PictureOf(widget), expected.Picture);
    }
    if (const auto* button = qobject_cast<const QRadioButton*>(widget)) {
        QCOMPARE(button->isChecked(), expected.State == QLatin1String("checked"));
        // One exclusive pair per panel, even where one panel holds the other.
        QVERIFY(button->group() != nullptr);
        QVERIFY(button->group()->exclusive());
        QCOMPARE(button->group()->buttons().size(), 2);
        QCOMPARE(button->group()->buttons()[0]->parentWidget(), widget->parentWidget());
        QCOMPARE(button->group()->buttons()[1]->parentWidget(), widget->parentWidget());
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        QCOMPARE(edit->isReadOnly(), expected.State == QLatin1String("read-only"));
    }
}

void TestLayout::window() {
    TForm1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Exoplaneten  -  Sternpendelsmethode"));
    const auto* style = qobject_cast<const TWindowStyle*>(QApplication::style());
    QVERIFY(style != nullptr);
    QCOMPARE(style->baseStyle()->name(), QStringLiteral("fusion"));
    CompareFont(form.font(), QStringLiteral("window"));
    for (const int side : {32, 48, 64, 128, 256}) {
        QVERIFY2(form.windowIcon().availableSizes().contains(QSize(side, side)),
                 qPrintable(QString::number(side)));
    }
    QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint) &&
            !flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    // The client area holds every control and is never smaller than their extent.
    QWidget* client = form.ClientArea();
    QRect extent;
    for (const QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        extent |= control->geometry();
    }
    QCOMPARE(extent, QRect(8, 8, 1001, 681));
    QCOMPARE(client->minimumSize(), QSize(1009, 689));
    const auto* panel = qobject_cast<const TPanel*>(client);
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->Colour(), WindowColour);
    const auto* scrollArea =
        qobject_cast<const QScrollArea*>(client->parentWidget()->parentWidget());
    QVERIFY(scrollArea != nullptr);
    QCOMPARE(scrollArea->frameShape(), QFrame::NoFrame);
    QCOMPARE(scrollArea->parentWidget(), &form);
}

// Run on a screen that has room for the designed bounds and on school-sized screens that do
// not (see CMakeLists.txt): the restored window lies wholly on the screen either way.
void TestLayout::restoredAndMaximised() {
    TForm1 form;
    const QRect panel2 = form.Panel2->geometry();
    ShowAndWait(form);
    QTRY_VERIFY(form.isMaximized());
    const QRect available = form.screen()->availableGeometry();
    QTRY_COMPARE(form.frameGeometry(), available);

    form.showNormal();
    const QRect designed(50, 312, 1210, 1313);
    if (available.contains(designed)) {
        QTRY_COMPARE(form.frameGeometry(), designed);
    } else {
        const QSize fitted(std::min(designed.width(), available.width()),
                           std::min(designed.height(), available.height()));
        QTRY_COMPARE(form.frameGeometry().size(), fitted);
        QVERIFY2(available.contains(form.frameGeometry()),
                 qPrintable(
                     QString("%1,%2").arg(form.frameGeometry().x()).arg(form.frameGeometry().y())));
        // Where the controls do not fit any more, the scroll area shows the rest.
        auto* scrollArea =
            qobject_cast<QScrollArea*>(form.ClientArea()->parentWidget()->parentWidget());
        const QSize extent = form.ClientArea()->minimumSize();
        QTRY_COMPARE(scrollArea->horizontalScrollBar()->isVisible(), form.width() < extent.width());
        QTRY_COMPARE(scrollArea->verticalScrollBar()->isVisible() ||
                         scrollArea->horizontalScrollBar()->isVisible(),
                     form.width() < extent.width() || form.height() < extent.height());
    }
    QCOMPARE(form.Panel2->geometry(), panel2);
}

void TestLayout::fitRestoredBounds_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QRect designed(50, 312, 1210, 1313);
    QTest::newRow("room for it") << QRect(0, 0, 2560, 1700) << designed;
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768);
    QTest::newRow("1366x768 with a task bar") << QRect(0, 0, 1366, 728) << QRect(50, 0, 1210, 728);
    QTest::newRow("1024x768 with a top panel")
        << QRect(0, 27, 1024, 741) << QRect(0, 27, 1024, 741);
    QTest::newRow("1920x1200") << QRect(0, 0, 1920, 1200) << QRect(50, 0, 1210, 1200);
    QTest::newRow("4K at 150 %") << QRect(0, 0, 2560, 1440) << QRect(50, 127, 1210, 1313);
    QTest::newRow("4K at 200 %") << QRect(0, 0, 1920, 1080) << QRect(50, 0, 1210, 1080);
    QTest::newRow("a second screen on the right")
        << QRect(1920, 0, 1280, 1024) << QRect(1920, 0, 1210, 1024);
}

void TestLayout::fitRestoredBounds() {
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(FitRestoredBounds(QRect(50, 312, 1210, 1313), available), expected);
}

void TestLayout::focusOpensOnStart() {
    TForm1 form;
    ShowAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(QApplication::focusWidget(), form.Button1);
    // So the first Space starts the animation.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(form.Timer1->isActive());
    QVERIFY(form.Button3->isVisible());
}

void TestLayout::focusStaysWithTheButtonInItsPlace_data() {
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Stop") << "Button3"
                          << "Button7";
    QTest::newRow("Weiter") << "Button7"
                            << "Button3";
    // "Zurückdrehen" comes up disabled until the turn has ended: the focus passes it by.
    QTest::newRow("Drehen") << "Button10"
                            << "RadioButton2";
    QTest::newRow("Zurückdrehen") << "Button11"
                                  << "RadioButton2";
}

void TestLayout::focusStaysWithTheButtonInItsPlace() {
    QFETCH(QString, pressed);
    QFETCH(QString, expected);
    TForm1 form;
    for (QTimer* timer : {form.Timer1, form.Timer2, form.Timer3, form.Timer4}) {
        timer->setInterval(1000000);
    }
    ShowAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(form.Activated());
    form.Button1->click();
    if (pressed == QLatin1String("Button7")) {
        form.Button3->click();
    } else if (pressed == QLatin1String("Button11")) {
        form.Button10->click();
        while (form.Timer2->isActive()) {
            form.Timer2Timer();
        }
    }
    auto* button = qobject_cast<QPushButton*>(Widget(form, pressed));
    QVERIFY(button->isVisible() && button->isEnabled());
    button->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Space);
    QVERIFY(!button->isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    // Not ENDE: a second Space must not end the program.
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget()->objectName(), expected);
}

void TestLayout::returnPressesAButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Enter on the keypad") << (int(Qt::Key_Enter) | int(Qt::KeypadModifier));
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestLayout::returnPressesAButton() {
    QFETCH(int, key);
    TForm1 form;
    ShowAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(form.Activated());
    int clicks = 0;
    connect(form.Button8, &QPushButton::clicked, this, [&] { ++clicks; });
    form.Button8->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form.Button8);
    QTest::keyClick(form.Button8, Qt::Key(key & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    QCOMPARE(clicks, 1);
    QVERIFY(form.Panel3->isVisible());
    // A held key presses once.
    if (key != Qt::Key_Space) {
        QKeyEvent repeat(QEvent::KeyPress, key & ~Qt::KeyboardModifierMask,
                         Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask), QString(), true);
        QApplication::sendEvent(form.Button8, &repeat);
        QCOMPARE(clicks, 1);
    }
}

// A focused control shows a frame of the focus colour, 2 pixels wide, that a projector keeps;
// the same control without the focus shows none.
void TestLayout::focusFrame_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("frame"); // in the control's coordinates
    QTest::newRow("Start") << "Button1" << QRect(3, 3, 123, 19);
    QTest::newRow("Drehen") << "Button10" << QRect(3, 3, 107, 19);
    QTest::newRow("inclination bar") << "ScrollBar1" << QRect(0, 0, 225, 12);
    QTest::newRow("mass bar") << "ScrollBar2" << QRect(0, 0, 225, 12);
    QTest::newRow("scale slider") << "TrackBar1" << QRect(5, 0, 25, 94);
    QTest::newRow("inclination field") << "Edit1" << QRect(0, 0, 41, 22);
}

void TestLayout::focusFrame() {
    QFETCH(QString, name);
    QFETCH(QRect, frame);
    TForm1 form;
    ShowAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget* control = Widget(form, name);
    const auto ring = [&](const QImage& image) {
        int framed = 0;
        int all = 0;
        const QPoint at = control->mapTo(form.ClientArea(), frame.topLeft());
        const QRect outer(at, frame.size());
        const QRect inner = outer.adjusted(2, 2, -2, -2);
        for (int y = outer.top(); y <= outer.bottom(); ++y) {
            for (int x = outer.left(); x <= outer.right(); ++x) {
                if (!inner.contains(x, y)) {
                    ++all;
                    framed += image.pixel(x, y) == TWindowStyle::FocusColour;
                }
            }
        }
        return std::pair(framed, all);
    };
    form.Button8->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form.Button8);
    const auto [before, all] = ring(ClientImage(form));
    QVERIFY2(before < all, qPrintable(QString("%1 of %2").arg(before).arg(all)));
    control->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), control);
    const auto [after, total] = ring(ClientImage(form));
    QCOMPARE(after, total);
}

// The scroll bar's thumb stands out from its trough by an edge of its own.
void TestLayout::thumbEdge() {
    TForm1 form;
    ShowAndWait(form);
    const QImage image = ClientImage(form);
    for (TScrollBar* bar : {form.ScrollBar1, form.ScrollBar2}) {
        const QRect thumb(bar->mapTo(form.ClientArea(), bar->ThumbRect().topLeft()),
                          bar->ThumbRect().size());
        QVERIFY(thumb.width() > 10);
        const int y = thumb.center().y();
        QCOMPARE(image.pixel(thumb.left(), y), TScrollBar::ThumbEdge);
        QCOMPARE(image.pixel(thumb.right(), y), TScrollBar::ThumbEdge);
        // Against the trough beside it, a difference a projector keeps.
        const QColor trough = image.pixelColor(thumb.right() + 4, y);
        QVERIFY2(trough.value() - QColor(TScrollBar::ThumbEdge).value() >= 80,
                 qPrintable(trough.name()));
    }
}

void TestLayout::scrollsInsteadOfSqueezing_data() {
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<bool>("horizontalBar");
    QTest::addColumn<bool>("verticalBar");
    QTest::newRow("smaller than the controls") << QSize(600, 400) << true << true;
    QTest::newRow("only lower than the controls") << QSize(1300, 500) << false << true;
    QTest::newRow("larger than the controls") << QSize(1300, 900) << false << false;
}

void TestLayout::scrollsInsteadOfSqueezing() {
    QFETCH(QSize, windowSize);
    QFETCH(bool, horizontalBar);
    QFETCH(bool, verticalBar);
    TForm1 form;
    QHash<QString, QRect> designed;
    for (const QWidget* control : form.ClientArea()->findChildren<QWidget*>()) {
        designed.insert(control->objectName(), control->geometry());
    }
    form.show();
    form.resize(windowSize);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.size(), windowSize);

    auto* scrollArea =
        qobject_cast<QScrollArea*>(form.ClientArea()->parentWidget()->parentWidget());
    QVERIFY(scrollArea != nullptr);
    QTRY_COMPARE(scrollArea->horizontalScrollBar()->isVisible(), horizontalBar);
    QCOMPARE(scrollArea->verticalScrollBar()->isVisible(), verticalBar);
    // Beyond the controls the client area grows with the window.
    const QSize viewport = scrollArea->viewport()->size();
    QCOMPARE(form.ClientArea()->size(), viewport.expandedTo(QSize(1009, 689)));
    for (const QWidget* control : form.ClientArea()->findChildren<QWidget*>()) {
        QCOMPARE(control->geometry(), designed.value(control->objectName()));
    }
}

void TestLayout::tabOrder_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("frameVisible");
    QTest::addColumn<QStringList>("expected");
    const QStringList controlPanel = {
        QStringLiteral("Button1"),    QStringLiteral("Button3"),    QStringLiteral("Button2"),
        QStringLiteral("ScrollBar2"), QStringLiteral("ScrollBar1"), QStringLiteral("Edit1"),
        QStringLiteral("Edit2"),      QStringLiteral("Button8"),    QStringLiteral("Button10")};
    const QStringList last = {QStringLiteral("TrackBar1"), QStringLiteral("Button4"),
                              QStringLiteral("Button1")};
    QTest::newRow("at load") << QString() << false
                             << controlPanel +
                                    QStringList{QStringLiteral("RadioButton2"),
                                                QStringLiteral("RadioButton3")} +
                                    last;
    QTest::newRow("sichtbar checked")
        << QString() << true
        << controlPanel +
               QStringList{QStringLiteral("RadioButton1"), QStringLiteral("RadioButton3")} + last;
    QTest::newRow("info page and ellipse parameters shown")
        << QStringLiteral("info ellipse") << false
        << controlPanel +
               QStringList{QStringLiteral("RadioButton2"), QStringLiteral("RadioButton3"),
                           QStringLiteral("Button9"),      QStringLiteral("ScrollBar3"),
                           QStringLiteral("ScrollBar4"),   QStringLiteral("Edit3"),
                           QStringLiteral("Edit4")} +
               last;
}

void TestLayout::tabOrder() {
    QFETCH(QString, state);
    QFETCH(bool, frameVisible);
    QFETCH(QStringList, expected);
    TForm1 form;
    ShowAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (frameVisible) {
        QTest::mouseClick(form.RadioButton1, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(form.RadioButton1->isChecked());
    }
    EnterState(form, state);
    form.Button1->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form.Button1);

    QStringList visited = {QApplication::focusWidget()->objectName()};
    while (visited.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void TestLayout::trackBar() {
    TForm1 form;
    TTrackBar* bar = form.TrackBar1;
    QCOMPARE(bar->orientation(), Qt::Vertical);
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(bar->maximum(), 5);
    QCOMPARE(bar->value(), 3);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 2);
    QCOMPARE(bar->tickPosition(), QSlider::TicksRight);
    QCOMPARE(bar->tickInterval(), 1);
    QVERIFY(bar->focusPolicy() & Qt::TabFocus);
    ShowAndWait(form);

    // Position 1 at the top, 5 at the bottom, and a thumb of about 20 pixels.
    QMap<int, QRect> thumbs;
    for (int position = 1; position <= 5; ++position) {
        bar->setValue(position);
        thumbs.insert(position, bar->ThumbRect());
    }
    QCOMPARE(thumbs[1].top(), 0);
    QCOMPARE(thumbs[5].bottom(), bar->height() - 1);
    for (int position = 2; position <= 5; ++position) {
        QVERIFY(thumbs[position].top() > thumbs[position - 1].top());
    }
    QVERIFY(std::abs(thumbs[3].height() - 20) <= 1);
}

void TestLayout::trackBarChange_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("minimumChanges");
    QTest::newRow("arrow down") << 3 << "Down" << 4 << 2;
    QTest::newRow("arrow up") << 3 << "Up" << 2 << 2;
    QTest::newRow("arrow left goes up") << 3 << "Left" << 2 << 2;
    QTest::newRow("arrow right goes down") << 3 << "Right" << 4 << 2;
    QTest::newRow("arrow up at the top") << 1 << "Up" << 1 << 2;
    QTest::newRow("page down") << 3 << "PageDown" << 5 << 2;
    QTest::newRow("page up") << 3 << "PageUp" << 1 << 2;
    QTest::newRow("home") << 4 << "Home" << 1 << 2;
    QTest::newRow("end") << 2 << "End" << 5 << 2;
    QTest::newRow("click into the channel above") << 3 << "click above" << 1 << 2;
    QTest::newRow("click into the channel below") << 3 << "click below" << 5 << 2;
    QTest::newRow("click on the thumb") << 3 << "click thumb" << 3 << 1;
    QTest::newRow("drag to the bottom") << 2 << "drag bottom" << 5 << 2;
}

void TestLayout::trackBarChange() {
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, expected);
    QFETCH(int, minimumChanges);
    TForm1 form;
    ShowAndWait(form);
    TTrackBar* bar = form.TrackBar1;
    bar->setValue(start);
    QList<int> seen; // the position each Change finds
    connect(bar, &TTrackBar::Change, this, [&] { seen << bar->value(); });

    const QRect thumb = bar->ThumbRect();
    const QMap<QString, Qt::Key> keys = {
        {QStringLiteral("Down"), Qt::Key_Down},         {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Left"), Qt::Key_Left},         {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("PageDown"), Qt::Key_PageDown}, {QStringLiteral("PageUp"), Qt::Key_PageUp},
        {QStringLiteral("Home"), Qt::Key_Home},         {QStringLiteral("End"), Qt::Key_End}};
    if (keys.contains(action)) {
        QTest::keyClick(bar, keys.value(action));
    } else if (action == QLatin1String("click above")) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(thumb.center().x(), thumb.top() - 4));
    } else if (action == QLatin1String("click below")) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(thumb.center().x(), thumb.bottom() + 4));
    } else if (action == QLatin1String("click thumb")) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, thumb.center());
    } else if (action == QLatin1String("drag bottom")) {
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
        QTest::mouseMove(bar, QPoint(thumb.center().x(), bar->height() + 10));
        QTest::mouseRelease(bar, Qt::LeftButton, {},
                            QPoint(thumb.center().x(), bar->height() + 10));
    }

    QCOMPARE(bar->value(), expected);
    QVERIFY2(seen.size() >= minimumChanges, qPrintable(QString::number(seen.size())));
    QCOMPARE(seen.first(), expected);
    QCOMPARE(seen.last(), expected);
}

void TestLayout::scrollBars_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::newRow("inclination") << "ScrollBar1" << -90 << 90 << 90;
    QTest::newRow("planet mass") << "ScrollBar2" << 1 << 100 << 10;
    QTest::newRow("eccentricity") << "ScrollBar3" << 20 << 70 << 40;
    QTest::newRow("periastron angle") << "ScrollBar4" << -314 << 314 << -314;
}

void TestLayout::scrollBars() {
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);
    TForm1 form;
    auto* bar = qobject_cast<QScrollBar*>(Widget(form, name));
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->orientation(), Qt::Horizontal);
    QCOMPARE(bar->minimum(), minimum);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->value(), position);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 1);
    QVERIFY(bar->focusPolicy() & Qt::TabFocus);

    EnterState(form, QStringLiteral("ellipse"));
    ShowAndWait(form);
    // An arrow and the trough each move by 1, towards the side there is room on, and each
    // change is reported once.
    const int step = position < maximum ? 1 : -1;
    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    const int arrowX = step > 0 ? bar->width() - 3 : 2;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(arrowX, bar->height() / 2));
    QCOMPARE(bar->value(), position + step);
    const int troughX = step > 0 ? bar->width() * 3 / 4 : bar->width() / 4;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(troughX, bar->height() / 2));
    QCOMPARE(bar->value(), position + 2 * step);
    QCOMPARE(changes.size(), 2);
}

// A focused scroll bar answers the keys as the arrows and the ends of the bar lie: right and
// down towards the maximum, left and up towards the minimum.
void TestLayout::scrollBarKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("right") << int(Qt::Key_Right) << 11;
    QTest::newRow("left") << int(Qt::Key_Left) << 9;
    QTest::newRow("down") << int(Qt::Key_Down) << 11;
    QTest::newRow("up") << int(Qt::Key_Up) << 9;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 11;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 9;
    QTest::newRow("end") << int(Qt::Key_End) << 100;
    QTest::newRow("home") << int(Qt::Key_Home) << 1;
}

void TestLayout::scrollBarKeys() {
    QFETCH(int, key);
    QFETCH(int, expected);
    TForm1 form;
    ShowAndWait(form);
    TScrollBar* bar = form.ScrollBar2;
    QCOMPARE(bar->value(), 10);
    QTest::keyClick(bar, Qt::Key(key));
    QCOMPARE(bar->value(), expected);
    QCOMPARE(bar->Position(), expected);
}

// The menus Qt itself offers on a right click speak German like the rest of the window.
void TestLayout::toolkitTextsAreGerman() {
    QVERIFY2(InstallGermanToolkitTexts(), "Qt's German translation is not installed");
    TForm1 form;
    std::unique_ptr<QMenu> editMenu(form.Edit1->createStandardContextMenu());
    QStringList editTexts;
    for (const QAction* action : editMenu->actions()) {
        editTexts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    QVERIFY2(editTexts.contains(QStringLiteral("Einf&ügen")), qPrintable(editTexts.join('|')));
    QVERIFY2(!editTexts.contains(QStringLiteral("&Paste")), qPrintable(editTexts.join('|')));

    // The scroll bar builds its menu on the event and runs it; the first of its texts shows
    // which language it speaks.
    QCOMPARE(QScrollBar::tr("Scroll here"), QStringLiteral("Hierher scrollen"));
}

void TestLayout::radioGroups_data() {
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QStringList>("otherGroup");
    QTest::newRow("plane frame") << "RadioButton2"
                                 << "RadioButton1" << QStringList{"RadioButton3", "RadioButton4"};
    QTest::newRow("orbit kind") << "RadioButton3"
                                << "RadioButton4" << QStringList{"RadioButton2", "RadioButton1"};
}

void TestLayout::radioGroups() {
    QFETCH(QString, checked);
    QFETCH(QString, other);
    QFETCH(QStringList, otherGroup);
    TForm1 form;
    ShowAndWait(form);
    auto* first = qobject_cast<QRadioButton*>(Widget(form, checked));
    auto* second = qobject_cast<QRadioButton*>(Widget(form, other));
    QVERIFY(first != nullptr && second != nullptr);
    QSignalSpy firstToggled(first, &QRadioButton::toggled);
    QSignalSpy secondToggled(second, &QRadioButton::toggled);
    const QPoint indicator(8, first->height() / 2);

    // The checked one clicked again: nothing changes, nothing is raised.
    QTest::mouseClick(first, Qt::LeftButton, {}, indicator);
    QVERIFY(first->isChecked() && !second->isChecked());
    QCOMPARE(firstToggled.size() + secondToggled.size(), 0);

    // The other one: it is checked, the first cleared, and it becomes the group's tab stop.
    QTest::mouseClick(second, Qt::LeftButton, {}, indicator);
    QVERIFY(second->isChecked() && !first->isChecked());
    QCOMPARE(secondToggled.size(), 1);
    QCOMPARE(secondToggled.first().first().toBool(), true);
    QCOMPARE(firstToggled.size(), 1);
    QVERIFY(second->focusPolicy() & Qt::TabFocus);
    QVERIFY(!(first->focusPolicy() & Qt::TabFocus));

    // The other group keeps its choice.
    QVERIFY(qobject_cast<QRadioButton*>(Widget(form, otherGroup[0]))->isChecked());
    QVERIFY(!qobject_cast<QRadioButton*>(Widget(form, otherGroup[1]))->isChecked());
}

void TestLayout::renderedColours_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QPoint>("at"); // window coordinates
    QTest::addColumn<QColor>("colour");
    const QString load = QStringLiteral("load");
    const QString info = QStringLiteral("info");
    const QString ellipse = QStringLiteral("ellipse");
    const auto add = [](const char* what, const QString& state, QPoint at, QColor colour) {
        QTest::newRow(what) << state << at << colour;
    };
    add("window colour left of the scene", load, {4, 300}, WindowColour);
    add("window colour between scene and right column", load, {514, 300}, WindowColour);
    add("window colour right of the diagram", load, {1008, 200}, WindowColour);
    add("window colour in the diagram's bottom row", load, {700, 416}, WindowColour);
    add("window colour above the control panel", load, {700, 421}, WindowColour);
    add("scene background", load, {20, 660}, Black);
    add("scene bevel, top left", load, {8, 8}, White);
    add("scene bevel, bottom right", load, {507, 687}, BevelShadow);
    add("control panel colour", load, {1000, 674}, PanelColour);
    add("control panel bevel, top", load, {700, 424}, White);
    add("control panel bevel, right", load, {1007, 600}, BevelShadow);
    add("orbit choice panel", load, {859, 607}, ButtonFace());
    add("orbit choice behind Kreisbahn", load, {974, 616}, OrbitChoiceColour);
    add("frame of the turn option", load, {600, 560}, Silver);
    add("inside the frame of the turn option", load, {538, 600}, PanelColour);
    add("edit field", load, {821, 475}, White);
    add("edit field border", load, {784, 460}, Black);
    add("slider panel above the diagram", load, {564, 313}, SliderPanelColour);
    add("diagram's velocity axis", load, {547, 108}, Black);
    add("diagram background", load, {800, 100}, DiagramBackground);
    add("telescope opening", load, {257, 592}, Grey);
    add("info page colour", info, {525, 13}, PanelColour);
    add("info page bevel", info, {520, 8}, White);
    add("info picture", info, {541, 93}, White);
    add("info page colour below its picture", info, {620, 588}, PanelColour);
    add("scene beside the info page", info, {20, 660}, Black);
    add("ellipse panel colour over the scene", ellipse, {257, 650}, PanelColour);
    add("ellipse panel bevel", ellipse, {100, 613}, White);
    add("telescope opening above the ellipse panel", ellipse, {257, 592}, Grey);
}

void TestLayout::renderedColours() {
    QFETCH(QString, state);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    TForm1 form;
    ShowAndWait(form);
    EnterState(form, state);
    QCOMPARE(QColor(ClientImage(form).pixel(at)), colour);
}

void TestLayout::renderedOnTop_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("unobstructed");
    QTest::newRow("load") << "load" << QStringList{"Panel1", "Panel2", "Panel6", "Button4"};
    QTest::newRow("ellipse parameters")
        << "ellipse" << QStringList{"Panel5", "Panel2", "Panel6", "Button4"};
    QTest::newRow("info page") << "info" << QStringList{"Panel3", "Panel1", "Button9"};
    QTest::newRow("info page and ellipse parameters")
        << "info ellipse" << QStringList{"Panel3", "Panel5"};
}

// Every opaque pixel a control draws of itself must show in the window: nothing covers it.
void TestLayout::renderedOnTop() {
    QFETCH(QString, state);
    QFETCH(QStringList, unobstructed);
    TForm1 form;
    ShowAndWait(form);
    EnterState(form, state);
    const QImage window = ClientImage(form);
    for (const QString& name : unobstructed) {
        QWidget* control = Widget(form, name);
        QVERIFY(control != nullptr);
        // Without a background of its own, so that only what it draws is opaque.
        QImage own(control->size(), QImage::Format_ARGB32);
        own.fill(Qt::transparent);
        control->render(&own, QPoint(), QRegion(), QWidget::DrawChildren);
        const QPoint origin = control->mapTo(form.ClientArea(), QPoint(0, 0));
        int opaque = 0;
        int differing = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                const QRgb pixel = own.pixel(x, y);
                if (qAlpha(pixel) != 255 || !window.rect().contains(origin + QPoint(x, y))) {
                    continue;
                }
                ++opaque;
                differing += window.pixel(origin + QPoint(x, y)) != pixel;
            }
        }
        QVERIFY2(opaque > own.width() * own.height() / 4, qPrintable(name));
        QVERIFY2(differing == 0,
                 qPrintable(name + QStringLiteral(": ") + QString::number(differing) +
                            QStringLiteral(" pixels covered")));
    }
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
