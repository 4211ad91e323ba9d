// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window's controls: each made as the layout table has it, the tab order, the
// sliders and radio buttons as the handlers meet them, and the window as it is drawn.
#include "core_types.h"
#include "layout.h"
#include "main_window.h"
#include "pictures.h"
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

// Read from the application's palette at the moment of the call, so the expectation follows
// whatever palette is in force instead of a fixed colour.
QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// A colour of the table: the fill of a control, or its ink.
QColor FillOf(const char* name) {
    const core::TLayoutRow& entry = core::LayoutOf(name);
    // The button face flag wins over Fill. A row with neither flag nor fill fails at value()
    // instead of being compared with an invented colour.
    return entry.FillIsButtonFace ? ButtonFace() : ToQColor(entry.Fill.value());
}

QColor InkOf(const char* name) {
    // Meant for rows that carry an ink of their own; value() does not return for a row without
    // one.
    return ToQColor(core::LayoutOf(name).Ink.value());
}

// Where a control lies in window coordinates, and a point at an offset from its top left
// (negative offsets count from its right or bottom edge).
QRect WindowBounds(const char* name) {
    return ToQRect(core::WindowBounds(name));
}

QPoint At(const char* name, int dx, int dy) {
    const QRect bounds = WindowBounds(name);
    // QRect::right() is the last column inside, left + width - 1, so the + 1 makes -1 name that
    // very pixel. With left 10 and width 100, right() is 109: dx = -1 gives 109, dx = -8 gives
    // 102, and dx = 0 still counts from the left and gives 10.
    return {dx >= 0 ? bounds.left() + dx : bounds.right() + 1 + dx,
            dy >= 0 ? bounds.top() + dy : bounds.bottom() + 1 + dy};
}

// The tests hold these bounds against frameGeometry(), so they stand for the window with its
// frame, not for its contents alone.
QRect DesignedBounds() {
    return ToQRect(core::LayoutOf("Form1").Bounds);
}

// Measured from the client area's origin, not from the first control, so the margin left of and
// above the controls is part of the size. Adding 1 turns the last column and row into a width and
// a height. The client area's minimum size must equal this.
QSize Extent() {
    const core::TRect extent = core::ControlsExtent();
    return {extent.Right() + 1, extent.Bottom() + 1};
}

// Searches the whole tree below the window by object name. The result is null when nothing has the
// name, or when its bearer is not a widget, such as a timer, so a test checks it before relying on
// it.
QWidget* Widget(const TMainWindow& form, const QString& name) {
    return form.findChild<QWidget*>(name);
}

// Gives the widget's index among its parent's child widgets. QObject::children() keeps the order
// of creation, which raise() and lower() change, so the index stands for the stacking too. The
// widget must have a parent, as the pointer is used unchecked.
int OrderAmongSiblings(const QWidget* widget) {
    int order = 0;
    for (const QObject* sibling : widget->parent()->children()) {
        if (sibling == widget) {
            return order;
        }
        // A parent also holds objects that are not widgets, such as timers and button groups. They
        // have no place in the stacking and do not count: in the order widget, button group,
        // widget, the second widget has index 1.
        if (sibling->isWidgetType()) {
            ++order;
        }
    }
    return -1;
}

// Where the row stands among the rows of the same parent: the order of creation and stacking.
int OrderInTable(const core::TLayoutRow& entry) {
    // The row is recognised by its address, so the argument must be a reference into
    // core::Layout() itself. A copy of a row matches nothing and ends at -1.
    int order = 0;
    for (const core::TLayoutRow& other : core::Layout()) {
        if (&other == &entry) {
            return order;
        }
        // Timers are skipped because they take no place in the stacking. With a button, a timer
        // and an edit field under one parent, the edit field has order 1, which is what
        // OrderAmongSiblings finds among the widgets.
        if (other.Parent == entry.Parent && other.Kind != core::TControlKind::Timer) {
            ++order;
        }
    }
    return -1;
}

// The widget class each kind of the table is made as.
const char* WidgetClass(const core::TLayoutRow& entry) {
    // The names go to QObject::inherits(), which compares with the class names of the meta-object,
    // hence the namespace written out for the two views. A kind not listed gives an empty name,
    // which no class matches, so such a row fails in controls() instead of passing unnoticed. The
    // scene's own children never get this far.
    switch (entry.Kind) {
    case core::TControlKind::Scene:
        return "desktop::TSceneView";
    case core::TControlKind::Diagram:
        return "desktop::TDiagramView";
    case core::TControlKind::Panel:
        return "TPanel";
    case core::TControlKind::Button:
        return "TButton";
    case core::TControlKind::ScrollBar:
        return "TScrollBar";
    case core::TControlKind::Edit:
        return "TEdit";
    case core::TControlKind::Label:
        return "QLabel";
    case core::TControlKind::Radio:
        return "QRadioButton";
    case core::TControlKind::Frame:
        return "TRectShape";
    case core::TControlKind::Image:
        return "TImage";
    case core::TControlKind::TrackBar:
        return "TTrackBar";
    default:
        return "";
    }
}

// Used for the rows under Panel1, which the core's scene holds as children of its own. Whatever is
// neither a shape nor a paint box is expected to be an image, so a row of another kind shows up as
// a mismatch.
core::TChildKind ChildKind(core::TControlKind kind) {
    switch (kind) {
    case core::TControlKind::Shape:
        return core::TChildKind::Shape;
    case core::TControlKind::PaintBox:
        return core::TChildKind::PaintBox;
    default:
        return core::TChildKind::Image;
    }
}

// QAbstractButton covers push buttons and radio buttons alike. A widget of another class gives an
// empty string, so a table row with a caption for it passes only if that caption is empty.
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

// The ink sits in a different place for each class: a shape has its outline, and the palette role
// differs between button text, edit text and the rest. Reading WindowText for all of them would
// miss a wrong colour on a button or an edit field.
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

// An invalid QColor is the answer for a widget that does not fill its background. controls() uses
// this to tell "the parent shows through" from "filled in the parent's colour", which would look
// the same on the screen.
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

// For a class that shows no picture the result is the default QSize, -1 by -1. It equals no real
// picture's size, so a table row that names a picture for such a widget fails.
QSize PictureOf(const QWidget* widget) {
    if (const auto* image = qobject_cast<const TImage*>(widget)) {
        return image->Picture().size();
    }
    if (const auto* image = qobject_cast<const desktop::TDiagramView*>(widget)) {
        return image->Picture().size();
    }
    return {};
}

// QFont::family() is the name asked for, QFontInfo the font Qt found for it. Both are checked, so
// the test needs the substitution to be set up and Liberation Sans to be installed. A failed
// QCOMPARE leaves this helper only: the test counts as failed, but its caller runs on.
void CompareFont(const QFont& font, core::TFontKind kind) {
    const core::TFontSize expected = core::FontOf(kind);
    QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(font.pixelSize(), expected.PixelHeight);
    QCOMPARE(font.bold(), expected.Bold);
}

// Show() brings the window up maximised, as restoredAndMaximised() expects, unlike
// QWidget::show(). Exposed means drawn on the screen, not active: a test that relies on the focus
// waits for qWaitForWindowActive() as well.
void ShowAndWait(TMainWindow& form) {
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

// The image has the client area's coordinates, the ones that At() and mapTo(ClientArea()) give.
// The fixed 32-bit format lets pixels be compared directly with constants and with the ARGB32
// image that renderedOnTop() draws.
QImage ClientImage(const TMainWindow& form) {
    return form.ClientArea()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The panels shown in a state of the window besides those shown at load.
void EnterState(TMainWindow& form, const QString& state) {
    // The state is searched for words: "info ellipse" shows both panels, while "load" or an empty
    // string shows neither. Each panel is set either way, so a state also hides what it does not
    // name. The panels are set directly, without the option handlers, so the checked radio buttons
    // stay as they are.
    form.Find<TPanel>("Panel5")->setVisible(state.contains(QLatin1String("ellipse")));
    form.Find<TPanel>("Panel3")->setVisible(state.contains(QLatin1String("info")));
}

} // namespace

// Compares the real window with the core's layout table. Each test builds a TMainWindow of its
// own, so no control carries its state into the next test; what they share is the application with
// its style, palette, fonts and translations. A slot ending in _data fills a table, and the slot
// of the same name without it runs once for each row, fetching the columns by name.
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

// Every row of the layout table, as the window has it right after it was created.
void TestLayout::controls_data() {
    QTest::addColumn<QString>("name");
    for (const core::TLayoutRow& entry : core::Layout()) {
        // The form's own row describes the window, which is no child of itself; window() checks it
        // instead.
        if (entry.Kind != core::TControlKind::Form) {
            QTest::newRow(entry.Name.c_str()) << QString::fromStdString(entry.Name);
        }
    }
}

// Takes one of three ways, by where the row's control lives: a timer is a QTimer owned by the
// window, a row under Panel1 is a child of the core's scene, and anything else is a widget below
// the client area. The window is never shown here, so the state checked is the one the constructor
// leaves.
void TestLayout::controls() {
    QFETCH(QString, name);
    TMainWindow form;
    const core::TLayoutRow& entry = core::LayoutOf(name.toStdString());

    // Looked up as a QTimer, since Widget() finds widgets only. The timer must be set to the
    // table's interval but not yet run: nothing may tick before the user starts something.
    if (entry.Kind == core::TControlKind::Timer) {
        const auto* timer = form.findChild<QTimer*>(name);
        QVERIFY(timer != nullptr);
        QCOMPARE(timer->parent(), &form);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QCOMPARE(timer->interval(), entry.Interval);
        QVERIFY(!timer->isActive());
        return;
    }

    // These rows have no widget. The scene draws them itself, so they are looked up in
    // form.Core.Panel1 and the widget checks further down are passed over.
    if (entry.Parent == "Panel1") {
        const core::TSceneChild* child = form.Core.Panel1->Child(entry.Name);
        QVERIFY(child != nullptr);
        QVERIFY(child->Kind() == ChildKind(entry.Kind));
        // The discs are sized and moved at start-up.
        if (entry.Kind != core::TControlKind::Shape) {
            QCOMPARE(ToQRect(child->Bounds()), ToQRect(entry.Bounds));
        }
        QCOMPARE(child->Visible(), !entry.Hidden);
        const auto& stacking = form.Core.Panel1->StackingOrder();
        // The index in the scene's stacking list must equal the number of earlier rows under
        // Panel1, so moving a row in the table also changes what lies over what in the scene.
        QCOMPARE(int(std::find(stacking.begin(), stacking.end(), child) - stacking.begin()),
                 OrderInTable(entry));
        if (entry.Kind == core::TControlKind::Shape) {
            QCOMPARE(child->Outline, entry.Ink.value());
            QCOMPARE(child->Fill, entry.Fill.value());
        }
        if (entry.Kind == core::TControlKind::Image) {
            QVERIFY(child->Picture != nullptr);
            // Compared as pointers: the child must refer to the very surface PictureNamed()
            // returns, and a copy with the same pixels would not do.
            QCOMPARE(child->Picture, core::PictureNamed(entry.Picture));
        }
        return;
    }

    const QWidget* widget = Widget(form, name);
    QVERIFY(widget != nullptr);
    QVERIFY2(widget->inherits(WidgetClass(entry)), widget->metaObject()->className());
    // Controls that the table puts on the form lie one level deeper in the widget tree, on the
    // "Client" panel inside the scroll area, because they have to scroll with it.
    const QString parent =
        entry.Parent == "Form1" ? QStringLiteral("Client") : QString::fromStdString(entry.Parent);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(OrderAmongSiblings(widget), OrderInTable(entry));
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for all
    // of them here, as the window has not been shown.
    QCOMPARE(widget->isHidden(), entry.Hidden);
    QVERIFY(widget->isEnabled());

    const QRect bounds = ToQRect(entry.Bounds);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // Wide enough for the table and for its text in the substitute font, inside its panel.
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        QCOMPARE(widget->pos(), bounds.topLeft());
        QCOMPARE(widget->height(), bounds.height());
        QVERIFY(widget->width() >= std::max(bounds.width(), textWidth));
        // Two pixels of slack over the measured text, and none over the table's width. With 50 in
        // the table, a text of 60 allows 60 to 62, while a text of 40 demands exactly 50.
        QVERIFY(widget->width() <= std::max(bounds.width(), textWidth + 2));
        QVERIFY(widget->geometry().right() < widget->parentWidget()->width());
        QVERIFY(!label->text().trimmed().isEmpty());
    } else {
        QCOMPARE(widget->geometry(), bounds);
    }
    // The edit fields show what the creation step wrote into them; the rest their captions.
    if (entry.Kind == core::TControlKind::Edit) {
        QCOMPARE(TextOf(widget), QString::fromStdString(form.Core.Control(entry.Name)->Text));
        // Checked in both directions: Edit1 and Edit2 must still be empty at this point, and the
        // other edit fields must not be. The first two get their text later, on the way to the
        // shown window.
        QCOMPARE(TextOf(widget).isEmpty(), entry.Name == "Edit1" || entry.Name == "Edit2");
    } else if (entry.Caption) {
        QCOMPARE(TextOf(widget), QString::fromStdString(*entry.Caption));
    }
    if (entry.Font != core::TFontKind::None) {
        CompareFont(widget->font(), entry.Font);
    }
    // Edit fields and buttons show the system's colours; the table's ink is the text elsewhere.
    if (entry.Ink && entry.Kind != core::TControlKind::Edit) {
        QCOMPARE(ForegroundOf(widget), ToQColor(*entry.Ink));
    }
    if (entry.Kind == core::TControlKind::Button) {
        QCOMPARE(BackgroundOf(widget), ButtonFace());
    } else if (entry.Kind == core::TControlKind::Edit) {
        QCOMPARE(BackgroundOf(widget), QApplication::palette().color(QPalette::Base));
    } else if (entry.Kind == core::TControlKind::Panel) {
        QCOMPARE(BackgroundOf(widget),
                 entry.FillIsButtonFace ? ButtonFace() : ToQColor(*entry.Fill));
        // The bevel follows from the table's Flat flag alone, whatever the panel's fill.
        QCOMPARE(qobject_cast<const TPanel*>(widget)->Bevel(),
                 entry.Flat ? TPanel::TBevel::None : TPanel::TBevel::Raised);
    } else if (entry.Kind == core::TControlKind::Radio || entry.Kind == core::TControlKind::Label) {
        // Without a fill of its own the parent shows through.
        QCOMPARE(BackgroundOf(widget), entry.Fill ? ToQColor(*entry.Fill) : QColor());
    }
    if (!entry.Picture.empty()) {
        const core::TSurface* picture = core::PictureNamed(entry.Picture);
        QVERIFY(picture != nullptr);
        // Only the size is compared here; renderedColours() samples the pixels.
        QCOMPARE(PictureOf(widget), QSize(picture->Width(), picture->Height()));
    }
    if (const auto* button = qobject_cast<const QRadioButton*>(widget)) {
        QCOMPARE(button->isChecked(), entry.Checked);
        // One exclusive pair per panel, even where one panel holds the other.
        QVERIFY(button->group() != nullptr);
        QVERIFY(button->group()->exclusive());
        // A pair must consist of exactly two buttons with the same parent. Qt's automatic
        // exclusivity goes by parent too, but the explicit group keeps the choice independent of
        // how the panels are nested.
        QCOMPARE(button->group()->buttons().size(), 2);
        QCOMPARE(button->group()->buttons()[0]->parentWidget(), widget->parentWidget());
        QCOMPARE(button->group()->buttons()[1]->parentWidget(), widget->parentWidget());
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        QCOMPARE(edit->isReadOnly(), entry.ReadOnly);
    }
    // QAbstractSlider is the common base of the scroll bars and the track bar, so one check covers
    // both kinds.
    if (const auto* bar = qobject_cast<const QAbstractSlider*>(widget)) {
        QCOMPARE(bar->minimum(), entry.Minimum);
        QCOMPARE(bar->maximum(), entry.Maximum);
        QCOMPARE(bar->value(), entry.Position);
    }
}

// Checks what belongs to the window as a whole: title, style, font, icon, flags and the scrolled
// client area that carries the controls.
void TestLayout::window() {
    TMainWindow form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Exoplaneten  -  Sternpendelsmethode"));
    // The title is checked against the literal and against the table, so a change in the table
    // alone is noticed as well.
    QCOMPARE(form.windowTitle().toStdString(), core::LayoutOf("Form1").Caption.value());
    const auto* style = qobject_cast<const TWindowStyle*>(QApplication::style());
    QVERIFY(style != nullptr);
    // The window's style wraps Fusion instead of the platform's own style, which keeps sizes and
    // colours the same on each desktop. The pixel tests below rest on that.
    QCOMPARE(style->baseStyle()->name(), QStringLiteral("fusion"));
    CompareFont(form.font(), core::TFontKind::Window);
    for (const int side : {32, 48, 64, 128, 256}) {
        QVERIFY2(form.windowIcon().availableSizes().contains(QSize(side, side)),
                 qPrintable(QString::number(side)));
    }
    QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint) &&
            !flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // QWIDGETSIZE_MAX is Qt's value for "no limit": together with the flags above it says that the
    // window can be resized and maximised.
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    // The client area holds every control and is never smaller than their extent.
    QWidget* client = form.ClientArea();
    QRect extent;
    // Direct children only: the geometry of a deeper widget is relative to its own panel and would
    // spoil the union. The union starts from a null rectangle, which adds nothing to it.
    for (const QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        extent |= control->geometry();
    }
    QCOMPARE(extent, ToQRect(core::ControlsExtent()));
    QCOMPARE(client->minimumSize(), Extent());
    const auto* panel = qobject_cast<const TPanel*>(client);
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->Colour(), FillOf("Form1"));
    // Two steps up, because QScrollArea puts its widget into its viewport: the client's parent is
    // the viewport, and the viewport's parent is the scroll area.
    const auto* scrollArea =
        qobject_cast<const QScrollArea*>(client->parentWidget()->parentWidget());
    QVERIFY(scrollArea != nullptr);
    QCOMPARE(scrollArea->frameShape(), QFrame::NoFrame);
    QCOMPARE(scrollArea->parentWidget(), &form);
}

// Run on a screen that has room for the designed bounds and on school-sized screens that do
// not (see CMakeLists.txt): the restored window lies wholly on the screen either way.
void TestLayout::restoredAndMaximised() {
    TMainWindow form;
    // Taken before the window is shown, to prove at the end that neither maximising nor restoring
    // moves a control.
    const QRect panel2 = form.Find<TPanel>("Panel2")->geometry();
    ShowAndWait(form);
    // The window system applies the state and the geometry some time after the request, so these
    // checks are repeated until they hold or time out.
    QTRY_VERIFY(form.isMaximized());
    const QRect available = form.screen()->availableGeometry();
    QTRY_COMPARE(form.frameGeometry(), available);

    form.showNormal();
    const QRect designed = DesignedBounds();
    // Both the position and the size have to fit. Bounds that are small enough but stick out at
    // one side take the other branch, where the window may be moved.
    if (available.contains(designed)) {
        QTRY_COMPARE(form.frameGeometry(), designed);
    } else {
        // Each direction is cut separately and only where the screen is smaller: a design wider
        // but lower than the screen loses width and keeps its height.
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
        // Checked together with the horizontal bar, because that bar takes height from the
        // viewport. The vertical bar can therefore appear although the window alone would be high
        // enough.
        QTRY_COMPARE(scrollArea->verticalScrollBar()->isVisible() ||
                         scrollArea->horizontalScrollBar()->isVisible(),
                     form.width() < extent.width() || form.height() < extent.height());
    }
    QCOMPARE(form.Find<TPanel>("Panel2")->geometry(), panel2);
}

// The rows show the rule for each direction separately: keep the position if the window fits
// there, move it back if it sticks out, and cut the length only if the space is shorter than the
// design. In the row with the task bar the left edge and the width stay, while the height becomes
// 728 and the top 0.
void TestLayout::fitRestoredBounds_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    // The designed bounds, as the layout table gives them.
    const QRect designed = DesignedBounds();
    const int left = designed.left();
    const int width = designed.width();
    QTest::newRow("room for it") << QRect(0, 0, 2560, 1700) << designed;
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768);
    QTest::newRow("1366x768 with a task bar")
        << QRect(0, 0, 1366, 728) << QRect(left, 0, width, 728);
    QTest::newRow("1024x768 with a top panel")
        << QRect(0, 27, 1024, 741) << QRect(0, 27, 1024, 741);
    QTest::newRow("1920x1200") << QRect(0, 0, 1920, 1200) << QRect(left, 0, width, 1200);
    // High enough but placed too low: nothing is cut, and the window moves up until its bottom
    // lies on the screen's. With 1440 rows the top becomes 1440 minus the designed height.
    QTest::newRow("4K at 150 %") << QRect(0, 0, 2560, 1440)
                                 << QRect(left, 1440 - designed.height(), width, designed.height());
    QTest::newRow("4K at 200 %") << QRect(0, 0, 1920, 1080) << QRect(left, 0, width, 1080);
    // The space does not start at 0 here. The left edge is brought in to 1920, the width stays
    // because 1280 columns hold it, and the height is cut to 1024.
    QTest::newRow("a second screen on the right")
        << QRect(1920, 0, 1280, 1024) << QRect(1920, 0, width, 1024);
}

void TestLayout::fitRestoredBounds() {
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    // FitRestoredBounds() works on rectangles alone, so screens of any size can be tried without a
    // window and whatever the real screen is.
    QCOMPARE(FitRestoredBounds(DesignedBounds(), available), expected);
}

void TestLayout::focusOpensOnStart() {
    TMainWindow form;
    ShowAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The focus arrives after the activation, hence the repeated check. Nothing has been clicked
    // yet, so it is the window that put the focus on Button1.
    QTRY_COMPARE(QApplication::focusWidget(), form.Find<QPushButton>("Button1"));
    // So the first Space starts the animation.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(form.Find<QTimer>("Timer1")->isActive());
    QVERIFY(form.Find<QPushButton>("Button3")->isVisible());
}

void TestLayout::focusStaysWithTheButtonInItsPlace_data() {
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("expected");
    // Stop and Weiter take each other's place, and the one that appears can be used at once, so
    // the focus goes straight to it.
    QTest::newRow("Stop") << "Button3"
                          << "Button7";
    QTest::newRow("Weiter") << "Button7"
                            << "Button3";
    // "Zurückdrehen" comes up disabled until the turn has ended: the focus passes it by.
    QTest::newRow("Drehen") << "Button10"
                            << "RadioButton2";
    // The same on the way back: Button10 reappears disabled while Timer3 runs, so the focus waits
    // on the checked radio button of the frame pair.
    QTest::newRow("Zurückdrehen") << "Button11"
                                  << "RadioButton2";
}

// Brings the window into the state in which the button under test can be pressed, presses it by
// Space, and checks that the focus lands where expected when the button hides itself.
void TestLayout::focusStaysWithTheButtonInItsPlace() {
    QFETCH(QString, pressed);
    QFETCH(QString, expected);
    TMainWindow form;
    for (QTimer* timer : {form.Find<QTimer>("Timer1"), form.Find<QTimer>("Timer2"), form.Find<QTimer>("Timer3"), form.Find<QTimer>("Timer4")}) {
        // A million milliseconds is about 17 minutes, so no timer ticks by itself while the waits
        // below run the event loop. The turn advances only through form.Run().
        timer->setInterval(1000000);
    }
    ShowAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The window gives Button1 the focus when it starts. Waiting for its own report of the
    // activation keeps that from coming after the setFocus() below and taking the focus away
    // again.
    QTRY_VERIFY(form.Activated());
    // The start makes Button3 available. Button7 needs one more click on Button3, and Button11 a
    // complete turn.
    form.Find<QPushButton>("Button1")->click();
    if (pressed == QLatin1String("Button7")) {
        form.Find<QPushButton>("Button3")->click();
    } else if (pressed == QLatin1String("Button11")) {
        form.Find<QPushButton>("Button10")->click();
        // Ticks are run by hand until the handler stops its timer. Only then is Button11 enabled
        // and able to take the focus.
        while (form.Find<QTimer>("Timer2")->isActive()) {
            form.Run(&core::TForm1::Timer2Timer);
        }
    }
    auto* button = qobject_cast<QPushButton*>(Widget(form, pressed));
    // A hidden or disabled button would not take the focus, and the wait after setFocus() would
    // merely time out; this check names the cause.
    QVERIFY(button->isVisible() && button->isEnabled());
    button->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Space);
    QVERIFY(!button->isVisible());
    // When a focused widget is hidden, Qt itself passes the focus along the tab chain. The window
    // has to send it to the right place instead, already by the time the key click returns.
    QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    // Not ENDE: a second Space must not end the program.
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget()->objectName(), expected);
}

void TestLayout::returnPressesAButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    // Key and modifier share one int: the modifiers occupy the high bits that KeyboardModifierMask
    // covers. The test takes them apart again, and for the other rows the modifier part is 0.
    QTest::newRow("Enter on the keypad") << (int(Qt::Key_Enter) | int(Qt::KeypadModifier));
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Button8 serves as the example because its click has an effect that can be seen, the info page.
// The counter tells one click from several, which the visible page alone could not.
void TestLayout::returnPressesAButton() {
    QFETCH(int, key);
    TMainWindow form;
    ShowAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(form.Activated());
    int clicks = 0;
    connect(form.Find<QPushButton>("Button8"), &QPushButton::clicked, this, [&] { ++clicks; });
    form.Find<QPushButton>("Button8")->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form.Find<QPushButton>("Button8"));
    QTest::keyClick(form.Find<QPushButton>("Button8"), Qt::Key(key & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    QCOMPARE(clicks, 1);
    QVERIFY(form.Find<TPanel>("Panel3")->isVisible());
    // A held key presses once.
    if (key != Qt::Key_Space) {
        // The last argument marks the event as an auto-repeat. It is sent straight to Button8,
        // since opening the info page moves the focus to Button9 and a normal key would go there.
        QKeyEvent repeat(QEvent::KeyPress, key & ~Qt::KeyboardModifierMask,
                         Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask), QString(), true);
        QApplication::sendEvent(form.Find<QPushButton>("Button8"), &repeat);
        QCOMPARE(clicks, 1);
    }
}

// A focused control shows a frame of the focus colour, 2 pixels wide, that a projector keeps;
// the same control without the focus shows none.
void TestLayout::focusFrame_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("frame"); // in the control's coordinates
    // Inside a button, around the whole of a scroll bar or an edit field, and around the part
    // of the track bar that its panel does not cut off.
    const auto inset = [](const char* name, int by) {
        // Starts from the control's size at origin 0,0, not from its place in the window. A
        // control of 100 by 30 with an inset of 3 gives a frame at 3,3 of 94 by 24.
        const QRect bounds = ToQRect(core::LayoutOf(name).Bounds);
        return QRect(QPoint(0, 0), bounds.size()).adjusted(by, by, -by, -by);
    };
    const int inButton = TWindowStyle::ButtonFocusInset;
    QTest::newRow("Start") << "Button1" << inset("Button1", inButton);
    QTest::newRow("Drehen") << "Button10" << inset("Button10", inButton);
    QTest::newRow("inclination bar") << "ScrollBar1" << inset("ScrollBar1", 0);
    QTest::newRow("mass bar") << "ScrollBar2" << inset("ScrollBar2", 0);
    // The panel cuts off the track bar's first HiddenColumns columns, so the frame's left edge
    // moves right by as many and the other three edges stay.
    QTest::newRow("scale slider")
        << "TrackBar1" << inset("TrackBar1", 0).adjusted(TTrackBar::HiddenColumns, 0, 0, 0);
    QTest::newRow("inclination field") << "Edit1" << inset("Edit1", 0);
}

// Counts the pixels of the focus colour in a ring 2 pixels wide, once with the focus elsewhere and
// once with it on the control. The second time the whole ring must have the colour.
void TestLayout::focusFrame() {
    QFETCH(QString, name);
    QFETCH(QRect, frame);
    TMainWindow form;
    ShowAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget* control = Widget(form, name);
    // Returns how many pixels of the ring have the focus colour, and how many pixels the ring has.
    // A frame of 100 by 30 leaves an inner part of 96 by 26, so its ring has 3000 - 2496 = 504
    // pixels.
    const auto ring = [&](const QImage& image) {
        int framed = 0;
        int all = 0;
        // The frame is given in the control's coordinates and the image in the client area's, so
        // the corner has to be mapped before pixels are read.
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
    // The focus is first parked on a button that is not among the rows. At the start it is on
    // Button1, which is one of them and would show its frame in the first picture.
    form.Find<QPushButton>("Button8")->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form.Find<QPushButton>("Button8"));
    const auto [before, all] = ring(ClientImage(form));
    // Demands an incomplete ring, not an empty one: single pixels of the control may happen to
    // have the same colour.
    QVERIFY2(before < all, qPrintable(QString("%1 of %2").arg(before).arg(all)));
    control->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), control);
    const auto [after, total] = ring(ClientImage(form));
    QCOMPARE(after, total);
}

// The scroll bar's thumb stands out from its trough by an edge of its own.
void TestLayout::thumbEdge() {
    TMainWindow form;
    ShowAndWait(form);
    const QImage image = ClientImage(form);
    for (TScrollBar* bar : {form.Find<TScrollBar>("ScrollBar1"), form.Find<TScrollBar>("ScrollBar2")}) {
        const QRect thumb(bar->mapTo(form.ClientArea(), bar->ThumbRect().topLeft()),
                          bar->ThumbRect().size());
        // A thumb this wide has two separate edges, so the checks of the left and the right column
        // look at different pixels.
        QVERIFY(thumb.width() > 10);
        const int y = thumb.center().y();
        QCOMPARE(image.pixel(thumb.left(), y), TScrollBar::ThumbEdge);
        QCOMPARE(image.pixel(thumb.right(), y), TScrollBar::ThumbEdge);
        // Against the trough beside it, a difference a projector keeps.
        const QColor trough = image.pixelColor(thumb.right() + 4, y);
        // QColor::value() is the brightness from 0 to 255. With a trough of 200, the edge may be
        // at most 120.
        QVERIFY2(trough.value() - QColor(TScrollBar::ThumbEdge).value() >= 80,
                 qPrintable(trough.name()));
    }
}

void TestLayout::scrollsInsteadOfSqueezing_data() {
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<bool>("horizontalBar");
    QTest::addColumn<bool>("verticalBar");
    QTest::newRow("smaller than the controls") << QSize(600, 400) << true << true;
    // The window is wide enough even after the vertical bar has taken its share of the width, so
    // the second bar does not appear in its wake.
    QTest::newRow("only lower than the controls") << QSize(1300, 500) << false << true;
    QTest::newRow("larger than the controls") << QSize(1300, 900) << false << false;
}

void TestLayout::scrollsInsteadOfSqueezing() {
    QFETCH(QSize, windowSize);
    QFETCH(bool, horizontalBar);
    QFETCH(bool, verticalBar);
    TMainWindow form;
    // Taken before the window is shown: each control must keep this place whether the window ends
    // up smaller or larger than the design.
    QHash<QString, QRect> designed;
    for (const QWidget* control : form.ClientArea()->findChildren<QWidget*>()) {
        designed.insert(control->objectName(), control->geometry());
    }
    // QWidget::show() and not Show(), because a maximised window would not take the size given
    // next.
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
    // expandedTo() takes the larger value in each direction separately. In a window that is wide
    // but low, the client area is as wide as the viewport and as high as the controls need.
    QCOMPARE(form.ClientArea()->size(), viewport.expandedTo(Extent()));
    for (const QWidget* control : form.ClientArea()->findChildren<QWidget*>()) {
        QCOMPARE(control->geometry(), designed.value(control->objectName()));
    }
}

void TestLayout::tabOrder_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("frameVisible");
    QTest::addColumn<QStringList>("expected");
    // The order in which Tab visits the controls, which is not the order of their numbers:
    // ScrollBar2 comes before ScrollBar1. Of each radio pair only the checked button is a stop,
    // hence the separate row for RadioButton1.
    const QStringList controlPanel = {
        QStringLiteral("Button1"),    QStringLiteral("Button3"),    QStringLiteral("Button2"),
        QStringLiteral("ScrollBar2"), QStringLiteral("ScrollBar1"), QStringLiteral("Edit1"),
        QStringLiteral("Edit2"),      QStringLiteral("Button8"),    QStringLiteral("Button10")};
    // Ends with Button1 again, so the test also checks that the chain closes after the last
    // control.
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
    // Button9 from the info page and the ellipse controls come between the radio buttons and the
    // track bar. In the other rows their panels are hidden, and Tab passes them by.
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
    TMainWindow form;
    ShowAndWait(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (frameVisible) {
        // A click near the left edge hits the button's indicator. A real click, unlike
        // setChecked(), takes the same way through the widget as the user's.
        QTest::mouseClick(form.Find<QRadioButton>("RadioButton1"), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(form.Find<QRadioButton>("RadioButton1")->isChecked());
    }
    EnterState(form, state);
    form.Find<QPushButton>("Button1")->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), form.Find<QPushButton>("Button1"));

    QStringList visited = {QApplication::focusWidget()->objectName()};
    // Goes on for as many stops as are expected and compares at the end, so a failure is reported
    // on the complete path and not just on the first wrong stop.
    while (visited.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void TestLayout::trackBar() {
    TMainWindow form;
    TTrackBar* bar = form.Find<TTrackBar>("TrackBar1");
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
    // The thumb's place is recorded for all five positions first; the checks below then compare
    // the positions with one another.
    for (int position = 1; position <= 5; ++position) {
        bar->setValue(position);
        thumbs.insert(position, bar->ThumbRect());
    }
    QCOMPARE(thumbs[1].top(), 0);
    // bottom() is the last row inside, so at position 5 the thumb ends flush with the bar, at
    // height - 1.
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
    // A lower limit and not an exact number, since one action may raise Change more than once.
    // What matters is the position that the first and the last Change find.
    QTest::addColumn<int>("minimumChanges");
    QTest::newRow("arrow down") << 3 << "Down" << 4 << 2;
    QTest::newRow("arrow up") << 3 << "Up" << 2 << 2;
    QTest::newRow("arrow left goes up") << 3 << "Left" << 2 << 2;
    QTest::newRow("arrow right goes down") << 3 << "Right" << 4 << 2;
    // The position cannot go below 1, yet Change must still be raised: it reports the user's
    // action, not only a new value.
    QTest::newRow("arrow up at the top") << 1 << "Up" << 1 << 2;
    // One page is 2 positions, so from 3 it reaches 5 downwards and 1 upwards; the clicks into the
    // channel move by the same step.
    QTest::newRow("page down") << 3 << "PageDown" << 5 << 2;
    QTest::newRow("page up") << 3 << "PageUp" << 1 << 2;
    QTest::newRow("home") << 4 << "Home" << 1 << 2;
    QTest::newRow("end") << 2 << "End" << 5 << 2;
    QTest::newRow("click into the channel above") << 3 << "click above" << 1 << 2;
    QTest::newRow("click into the channel below") << 3 << "click below" << 5 << 2;
    QTest::newRow("click on the thumb") << 3 << "click thumb" << 3 << 1;
    QTest::newRow("drag to the bottom") << 2 << "drag bottom" << 5 << 2;
}

// Sets the start position, performs one action by key or mouse, and records the position that each
// Change finds.
void TestLayout::trackBarChange() {
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, expected);
    QFETCH(int, minimumChanges);
    TMainWindow form;
    ShowAndWait(form);
    TTrackBar* bar = form.Find<TTrackBar>("TrackBar1");
    // Set before the connection is made, so that a Change from this step is not counted.
    bar->setValue(start);
    QList<int> seen; // the position each Change finds
    connect(bar, &TTrackBar::Change, this, [&] { seen << bar->value(); });

    // The thumb's place at the start position; the clicks aim at it, or 4 pixels above or below it
    // to hit the channel.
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
        // The pointer leaves the bar while the button is held. The bar still follows it and stops
        // at its maximum.
        QTest::mouseMove(bar, QPoint(thumb.center().x(), bar->height() + 10));
        QTest::mouseRelease(bar, Qt::LeftButton, {},
                            QPoint(thumb.center().x(), bar->height() + 10));
    }

    QCOMPARE(bar->value(), expected);
    // Must come before first() and last(), which need a list that is not empty. A failed check
    // returns at once.
    QVERIFY2(seen.size() >= minimumChanges, qPrintable(QString::number(seen.size())));
    // The very first Change already finds the final position, so a handler never works with the
    // old one.
    QCOMPARE(seen.first(), expected);
    QCOMPARE(seen.last(), expected);
}

void TestLayout::scrollBars_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    for (const char* name : {"ScrollBar1", "ScrollBar2", "ScrollBar3", "ScrollBar4"}) {
        const core::TLayoutRow& entry = core::LayoutOf(name);
        // Range and position come from the layout table, so these rows follow a change there by
        // themselves.
        QTest::newRow(name) << QString(name) << entry.Minimum << entry.Maximum << entry.Position;
    }
}

void TestLayout::scrollBars() {
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);
    TMainWindow form;
    auto* bar = qobject_cast<QScrollBar*>(Widget(form, name));
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->orientation(), Qt::Horizontal);
    QCOMPARE(bar->minimum(), minimum);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->value(), position);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 1);
    QVERIFY(bar->focusPolicy() & Qt::TabFocus);

    // ScrollBar3 and ScrollBar4 belong to the ellipse parameters, which are hidden at load and
    // could not be clicked.
    EnterState(form, QStringLiteral("ellipse"));
    ShowAndWait(form);
    // An arrow and the trough each move by 1, towards the side there is room on, and each
    // change is reported once.
    const int step = position < maximum ? 1 : -1;
    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    // Just inside the right or the left end of the bar, where the arrow button lies.
    const int arrowX = step > 0 ? bar->width() - 3 : 2;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(arrowX, bar->height() / 2));
    QCOMPARE(bar->value(), position + step);
    // Three quarters along for a step up and one quarter for a step down. The click must land
    // beside the thumb, on the side towards which the bar has room.
    const int troughX = step > 0 ? bar->width() * 3 / 4 : bar->width() / 4;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(troughX, bar->height() / 2));
    QCOMPARE(bar->value(), position + 2 * step);
    // Two clicks, two signals: a step reported twice would run the handler twice for one position.
    QCOMPARE(changes.size(), 2);
}

// A focused scroll bar answers the keys as the arrows and the ends of the bar lie: right and
// down towards the maximum, left and up towards the minimum.
void TestLayout::scrollBarKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    // The mass bar stands at 10 in a range from 1 to 100, so the rows expect 11 or 9, 100 for End
    // and 1 for Home. The page keys move by 1 like the arrows, since the page step is 1.
    const core::TLayoutRow& mass = core::LayoutOf("ScrollBar2");
    QTest::newRow("right") << int(Qt::Key_Right) << mass.Position + 1;
    QTest::newRow("left") << int(Qt::Key_Left) << mass.Position - 1;
    QTest::newRow("down") << int(Qt::Key_Down) << mass.Position + 1;
    QTest::newRow("up") << int(Qt::Key_Up) << mass.Position - 1;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << mass.Position + 1;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << mass.Position - 1;
    QTest::newRow("end") << int(Qt::Key_End) << mass.Maximum;
    QTest::newRow("home") << int(Qt::Key_Home) << mass.Minimum;
}

void TestLayout::scrollBarKeys() {
    QFETCH(int, key);
    QFETCH(int, expected);
    TMainWindow form;
    ShowAndWait(form);
    TScrollBar* bar = form.Find<TScrollBar>("ScrollBar2");
    QCOMPARE(bar->value(), core::LayoutOf("ScrollBar2").Position);
    QTest::keyClick(bar, Qt::Key(key));
    QCOMPARE(bar->value(), expected);
    // The widget's own Position() must agree with Qt's value once the key has been handled; the
    // handlers' side is compared with Position().
    QCOMPARE(bar->Position(), expected);
}

// The menus Qt itself offers on a right click speak German like the rest of the window.
void TestLayout::toolkitTextsAreGerman() {
    // Installed before the window and its menus are made, so their texts are looked up in German.
    // A missing translation fails the test instead of leaving it to compare English texts.
    QVERIFY2(InstallGermanToolkitTexts(), "Qt's German translation is not installed");
    TMainWindow form;
    // createStandardContextMenu() hands the menu over to its caller, so it is deleted here, before
    // the window.
    std::unique_ptr<QMenu> editMenu(form.Find<QLineEdit>("Edit1")->createStandardContextMenu());
    QStringList editTexts;
    for (const QAction* action : editMenu->actions()) {
        // Qt may append the shortcut after a tab: of "Einf&ügen\tCtrl+V" only "Einf&ügen" is kept.
        // The ampersand marks the access key and stays.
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
    // The order matters: first the button that is checked in the other pair, then the one that is
    // not.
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
    TMainWindow form;
    ShowAndWait(form);
    auto* first = qobject_cast<QRadioButton*>(Widget(form, checked));
    auto* second = qobject_cast<QRadioButton*>(Widget(form, other));
    QVERIFY(first != nullptr && second != nullptr);
    // toggled() is emitted only when the state changes, unlike clicked(), so the spies stay empty
    // when the checked button is clicked again.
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
    // The tab stop has to move with the choice. If both buttons kept it, Tab would stop twice in
    // one pair; if neither did, the pair could not be reached by Tab.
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
    // Expected colours that belong to the design come from the table, the palette or the constants
    // of the drawing classes. The literal ones further down are those of the pictures.
    const QColor window = FillOf("Form1");
    const QColor panel = FillOf("Panel2");
    const QColor light(TPanel::BevelLight);
    const QColor shadow(TPanel::BevelShadow);
    const QColor scene = ToQColor(core::TScene::Background);
    // What the pictures hold there.
    const QColor telescopeOpening(128, 128, 128);
    const QColor axis(0, 0, 0);
    const QColor diagramBackground(195, 195, 195);
    const QColor infoBackground(255, 255, 255);
    const QRect sceneBounds = WindowBounds("Panel1");
    const QRect diagram = WindowBounds("Image1");
    const QRect controlPanel = WindowBounds("Panel2");
    add("window colour left of the scene", load, {sceneBounds.left() - 4, 300}, window);
    add("window colour between scene and right column", load,
        {(sceneBounds.right() + controlPanel.left()) / 2, 300}, window);
    // The first column outside the diagram's bounds, as right() still belongs to it.
    add("window colour right of the diagram", load, {diagram.right() + 1, 200}, window);
    // The last row inside Image1's bounds must still show the window's colour, so the diagram as
    // drawn ends above it.
    add("window colour in the diagram's bottom row", load, {700, diagram.bottom()}, window);
    add("window colour above the control panel", load, {700, controlPanel.top() - 3}, window);
    add("scene background", load, At("Panel1", 12, 652), scene);
    add("scene bevel, top left", load, At("Panel1", 0, 0), ToQColor(core::TScene::BevelLight));
    add("scene bevel, bottom right", load, At("Panel1", -1, -1),
        ToQColor(core::TScene::BevelShadow));
    add("control panel colour", load, At("Panel2", -8, -15), panel);
    add("control panel bevel, top", load, {700, controlPanel.top()}, light);
    add("control panel bevel, right", load, At("Panel2", -1, 176), shadow);
    add("orbit choice panel", load, At("Panel4", 3, 3), ButtonFace());
    add("orbit choice behind Kreisbahn", load, At("RadioButton3", 110, 4), FillOf("RadioButton3"));
    add("frame of the turn option", load, At("Shape4", 64, 0), InkOf("Shape4"));
    add("inside the frame of the turn option", load, At("Shape4", 2, 40), panel);
    add("edit field", load, At("Edit1", 37, 15), QApplication::palette().color(QPalette::Base));
    add("edit field border", load, At("Edit1", 0, 0), QColor(TEdit::BorderColour));
    add("slider panel above the diagram", load, At("Panel6", 12, 1), FillOf("Panel6"));
    add("diagram's velocity axis", load, At("Image1", core::DiagramOrigin.X, 100), axis);
    add("diagram background", load, At("Image1", 280, 92), diagramBackground);
    add("telescope opening", load, At("Image2", 168, 8), telescopeOpening);
    add("info page colour", info, At("Panel3", 5, 5), FillOf("Panel3"));
    add("info page bevel", info, At("Panel3", 0, 0), light);
    add("info picture", info, At("Image5", 5, 45), infoBackground);
    add("info page colour below its picture", info, At("Image5", 84, -5), FillOf("Panel3"));
    add("scene beside the info page", info, At("Panel1", 12, 652), scene);
    add("ellipse panel colour over the scene", ellipse, At("Panel5", 249, 37), FillOf("Panel5"));
    add("ellipse panel bevel", ellipse, At("Panel5", 92, 0), light);
    add("telescope opening above the ellipse panel", ellipse, At("Image2", 168, 8),
        telescopeOpening);
}

void TestLayout::renderedColours() {
    QFETCH(QString, state);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    TMainWindow form;
    ShowAndWait(form);
    EnterState(form, state);
    // The comparison is exact, without tolerance, so a sample point has to lie clear of text and
    // of smoothed edges.
    QCOMPARE(QColor(ClientImage(form).pixel(at)), colour);
}

void TestLayout::renderedOnTop_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("unobstructed");
    // A row names the controls that nothing may cover in its state. Panel1 is missing from the
    // ellipse rows because Panel5 then lies over the scene.
    QTest::newRow("load") << "load" << QStringList{"Panel1", "Panel2", "Panel6", "Button4"};
    QTest::newRow("ellipse parameters")
        << "ellipse" << QStringList{"Panel5", "Panel2", "Panel6", "Button4"};
    QTest::newRow("info page") << "info" << QStringList{"Panel3", "Panel1", "Button9"};
    QTest::newRow("info page and ellipse parameters")
        << "info ellipse" << QStringList{"Panel3", "Panel5"};
}

// Every opaque pixel a control draws of itself must show in the window: nothing covers it.
void TestLayout::renderedOnTop() {
    // Draws each named control by itself into an image and compares it with the same area of the
    // whole window. A pixel that differs belongs to something lying over the control.
    QFETCH(QString, state);
    QFETCH(QStringList, unobstructed);
    TMainWindow form;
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
                // Half-transparent pixels mix with what lies beneath and cannot be compared, and
                // pixels outside the window have no counterpart.
                if (qAlpha(pixel) != 255 || !window.rect().contains(origin + QPoint(x, y))) {
                    continue;
                }
                ++opaque;
                differing += window.pixel(origin + QPoint(x, y)) != pixel;
            }
        }
        // Guards against passing without having compared anything: more than a quarter of the
        // control must be opaque, for 100 by 40 more than 1000 pixels.
        QVERIFY2(opaque > own.width() * own.height() / 4, qPrintable(name));
        QVERIFY2(differing == 0,
                 qPrintable(name + QStringLiteral(": ") + QString::number(differing) +
                            QStringLiteral(" pixels covered")));
    }
}

// Creates the QApplication, which has to exist before the first widget, and runs the slots. The
// moc output is included below because the class with Q_OBJECT is declared in this source and not
// in a header.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
