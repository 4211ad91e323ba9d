// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls, each at its place with its look and initial state; the tab order;
// the binding of the controls' events to the handlers; and how the window is first shown.
#include "Unit1.h"
#include "pictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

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

// Outer bounds of the restored window, frame included.
const QRect RestoredBounds(50, 312, 1210, 1313);
// The controls reach from (8, 8) to (1008, 688): the client area is never smaller.
const QSize ControlsExtent(1009, 689);

const QString FontFamily = QStringLiteral("MS Sans Serif");

enum class TWeight { Regular, Bold };

QFont ControlFont(int pixelHeight, TWeight weight) {
    QFont font(FontFamily);
    font.setPixelSize(pixelHeight);
    font.setBold(weight == TWeight::Bold);
    return font;
}

QFont Bold13() {
    return ControlFont(13, TWeight::Bold);
}
QFont Regular13() {
    return ControlFont(13, TWeight::Regular);
}
QFont WindowFont() {
    return ControlFont(11, TWeight::Regular);
}

// A picture that is missing loads as a null image; the controls keep their own sizes.
QImage Picture(const char* resource) {
    return QImage(QLatin1String(resource));
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (const char* resource : {Pictures::Icon, Pictures::Icon48, Pictures::Icon64,
                                 Pictures::Icon128, Pictures::Icon256}) {
        const QImage picture = Picture(resource);
        if (!picture.isNull()) {
            icon.addPixmap(QPixmap::fromImage(picture));
        }
    }
    return icon;
}

template <class TControl> TControl* Placed(TControl* control, const char* name, QRect bounds) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(bounds);
    return control;
}

void SetRole(QWidget* control, QPalette::ColorRole role, QColor colour) {
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

// White text on the panel, top-aligned like the text it was laid out for. The label is at
// least as wide as its text, so that the substitute font never clips it.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect bounds, const QString& text,
                  const QFont& font) {
    auto* label = Placed(new QLabel(text, parent), name, bounds);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    SetRole(label, QPalette::WindowText, White);
    label->resize(std::max(bounds.width(), label->sizeHint().width()), bounds.height());
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect bounds, const QString& text,
                        const QFont& font) {
    auto* button = Placed(new TButton(text, parent), name, bounds);
    button->setFont(font);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    return button;
}

TScrollBar* MakeScrollBar(QWidget* parent, const char* name, QRect bounds, int minimum, int maximum,
                          int position) {
    auto* bar = Placed(new TScrollBar(parent), name, bounds);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(position);
    // Scroll bars here are inputs of their own and take the focus like the other controls.
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

TEdit* MakeEdit(QWidget* parent, const char* name, QRect bounds, bool readOnly) {
    auto* edit = Placed(new TEdit(parent), name, bounds);
    edit->setFont(Bold13());
    edit->setReadOnly(readOnly);
    edit->setFocusPolicy(Qt::StrongFocus);
    return edit;
}

QRadioButton* MakeRadioButton(QWidget* parent, const char* name, QRect bounds, const QString& text,
                              const QFont& font, QColor textColour,
                              std::optional<QColor> background) {
    auto* radio = Placed(new QRadioButton(text, parent), name, bounds);
    radio->setFont(font);
    SetRole(radio, QPalette::WindowText, textColour);
    if (background) {
        radio->setBackgroundRole(QPalette::Window);
        SetRole(radio, QPalette::Window, *background);
        radio->setAutoFillBackground(true);
    }
    return radio;
}

// A pair of radio buttons of which one is checked. An explicit group, because automatic
// exclusivity would also take in the buttons of a panel lying inside the same panel. Only the
// checked button is reached by Tab; the arrow keys move within the group.
void MakeRadioGroup(QWidget* panel, std::initializer_list<QRadioButton*> group) {
    auto* exclusive = new QButtonGroup(panel);
    exclusive->setExclusive(true);
    const std::vector<QRadioButton*> buttons(group);
    for (QRadioButton* button : buttons) {
        exclusive->addButton(button);
    }
    const auto update = [buttons] {
        for (QRadioButton* button : buttons) {
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
    for (QRadioButton* button : buttons) {
        QObject::connect(button, &QRadioButton::toggled, button, update);
    }
    update();
}

QTimer* MakeTimer(QObject* owner, const char* name, int interval) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval);
    return timer;
}

// Where a button of a pair hides itself while it has the focus, the focus goes to the button
// that takes its place, not to the next one in the chain (which may be "ENDE"). A partner that
// comes up disabled hands it on in the usual way.
class TFocusSuccessor : public QObject {
public:
    TFocusSuccessor(QPushButton* first, QPushButton* second) : QObject(first) {
        for (QPushButton* button : {first, second}) {
            button->installEventFilter(this);
        }
        Partner[0] = {first, second};
        Partner[1] = {second, first};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            // Sent before Qt moves the focus on, so the hidden button still has it here.
            auto* button = static_cast<QWidget*>(watched);
            if (button->hasFocus()) {
                Successor = PartnerOf(button);
                // A partner that is not shown by the same handler does not take the focus later.
                QTimer::singleShot(0, this, [this] { Successor = nullptr; });
            }
        } else if (event->type() == QEvent::Show && watched == Successor) {
            Successor = nullptr;
            static_cast<QWidget*>(watched)->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }

private:
    QWidget* PartnerOf(QObject* button) const {
        return Partner[0].first == button ? Partner[0].second : Partner[1].second;
    }

    std::pair<QWidget*, QWidget*> Partner[2];
    QWidget* Successor = nullptr;
};

} // namespace

QRect FitRestoredBounds(const QRect& designed, const QRect& available) {
    if (available.isEmpty() || available.contains(designed)) {
        return designed;
    }
    const QSize size = designed.size().boundedTo(available.size());
    const int left =
        std::clamp(designed.left(), available.left(), available.right() + 1 - size.width());
    const int top =
        std::clamp(designed.top(), available.top(), available.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}

namespace {

// Keeps the restored bounds including the window manager's frame, which is known only once the
// window is on screen, and maximises the window itself where no window manager does.
class TWindowPlacement : public QObject {
public:
    explicit TWindowPlacement(QWidget& window) : QObject(&window), Window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == Window.windowHandle() && !Exposed &&
            Window.windowHandle()->isExposed()) {
            Exposed = true;
            MaximiseWithoutWindowManager();
        } else if (event->type() == QEvent::WindowStateChange && watched == &Window && !Restored) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const Qt::WindowStates notNormal =
                Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
            if ((change->oldState() & Qt::WindowMaximized) && !(Window.windowState() & notNormal)) {
                Restored = true;
                CorrectionsLeft = 5;
                // After the window manager's own restoring, which would otherwise undo this.
                QTimer::singleShot(0, &Window, [this] { ApplyRestoredBounds(); });
            }
        }
        return false;
    }

private:
    void MaximiseWithoutWindowManager() {
        // A window manager that maximises has changed the bounds by now; without one the window
        // still has exactly the restored bounds it was created with.
        if (Window.frameGeometry() == RestoredBounds && Window.screen() != nullptr) {
            Window.setGeometry(Window.screen()->availableGeometry());
        }
    }

    // The frame of a restored window may differ from the maximised one and becomes known a
    // little later, so the bounds are checked again until they hold.
    void ApplyRestoredBounds() {
        // The designed bounds where the screen has room for them; on a smaller screen the
        // window stays within it, with its title bar in reach, and its scroll area scrolls.
        const QRect available =
            Window.screen() != nullptr ? Window.screen()->availableGeometry() : QRect();
        const QRect client = FitRestoredBounds(RestoredBounds, available)
                                 .marginsRemoved(Window.windowHandle()->frameMargins());
        if (CorrectionsLeft == 0 || Window.isMaximized()) {
            return;
        }
        --CorrectionsLeft;
        if (Window.geometry() != client) {
            Window.setGeometry(client);
        }
        QTimer::singleShot(100, &Window, [this] { ApplyRestoredBounds(); });
    }

    QWidget& Window;
    bool Exposed = false;
    bool Restored = false;
    int CorrectionsLeft = 0;
};

} // namespace

void TForm1::CreateControls() {
    // The same look on every desktop, and a plain sans-serif face where the window's font is
    // not installed.
    if (qobject_cast<TWindowStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new TWindowStyle);
    }
    QFont::insertSubstitutions(FontFamily,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // Whatever draws text outside the window's own fonts (the style, a message box) uses the
    // window font too, not the desktop's default face.
    QApplication::setFont(WindowFont());

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Exoplaneten  -  Sternpendelsmethode"));
    InitPictures();
    const QIcon icon = ApplicationIcon();
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
    setFont(WindowFont());
    move(RestoredBounds.topLeft());
    resize(RestoredBounds.size());

    // The controls keep their places; a window smaller than their extent scrolls.
    ScrollArea = new QScrollArea(this);
    ScrollArea->setObjectName(QStringLiteral("ScrollArea"));
    ScrollArea->setFrameShape(QFrame::NoFrame);
    ScrollArea->setFocusPolicy(Qt::NoFocus);
    ScrollArea->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollArea);
    Client = new TPanel(nullptr, WindowColour, TPanel::TBevel::None);
    Client->setObjectName(QStringLiteral("Client"));
    Client->setMinimumSize(ControlsExtent);
    ScrollArea->setWidget(Client);

    // Children of the window, bottom to top: the diagram picture lies below every windowed
    // control, so that the slider panel and the clipboard button stand on it.
    Image1 = Placed(new diagram::TDiagramImage(Client), "Image1", QRect(520, 8, 488, 409));
    Image1->SetPicture(Picture(Pictures::Diagram));
    Button4 = MakeButton(Client, "Button4", QRect(928, 392, 67, 17), QStringLiteral("Clipboard"),
                         WindowFont());

    Panel1 = Placed(new scene::TScenePanel(Client), "Panel1", QRect(8, 8, 500, 680));
    Shape1 = Panel1->AddShape(QStringLiteral("Shape1"), QRect(220, 220, 60, 60), Yellow, Black);
    PaintBox1 = Panel1->AddPaintBox(QStringLiteral("PaintBox1"), QRect(0, 0, 500, 680));
    PaintBox1->OnPaint = [this](QPainter& canvas) { PaintBox1Paint(canvas); };
    Shape2 = Panel1->AddShape(QStringLiteral("Shape2"), QRect(32, 40, 30, 30), Grey, Grey);
    Image3 = Panel1->AddImage(QStringLiteral("Image3"), QRect(188, 408, 120, 120),
                              Picture(Pictures::TurnForward));
    Image3->SetVisible(false);
    Image4 = Panel1->AddImage(QStringLiteral("Image4"), QRect(188, 408, 120, 120),
                              Picture(Pictures::TurnBackward));
    Image4->SetVisible(false);
    Image2 = Panel1->AddImage(QStringLiteral("Image2"), QRect(81, 576, 321, 100),
                              Picture(Pictures::Telescope));

    // The control panel: labels and frames first, below its windowed controls.
    Panel2 = Placed(new TPanel(Client, PanelColour), "Panel2", QRect(520, 424, 488, 265));
    Label1 = MakeLabel(Panel2, "Label1", QRect(24, 16, 122, 16),
                       QStringLiteral("Inklinationswinkel"), Bold13());
    Label2 = MakeLabel(Panel2, "Label2", QRect(152, 16, 44, 16), QStringLiteral("( Grad )"),
                       Regular13());
    Label3 = MakeLabel(Panel2, "Label3", QRect(24, 64, 116, 16), QStringLiteral("Planetenmasse  "),
                       Bold13());
    Label4 = MakeLabel(Panel2, "Label4", QRect(24, 80, 182, 16),
                       QStringLiteral("in Prozent der Sternmasse"), Bold13());
    Label5 = MakeLabel(Panel2, "Label5", QRect(24, 144, 97, 16), QStringLiteral("Szene um 90° "),
                       Bold13());
    Label6 = MakeLabel(Panel2, "Label6", QRect(24, 212, 168, 16),
                       QStringLiteral("Rahmen der Bahnebene"), Bold13());
    Label7 = MakeLabel(Panel2, "Label7", QRect(24, 160, 121, 16),
                       QStringLiteral("um die Hochachse"), Bold13());
    Shape3 = Placed(new TRectShape(Panel2, Silver), "Shape3", QRect(16, 196, 289, 49));
    Shape4 = Placed(new TRectShape(Panel2, Silver), "Shape4", QRect(16, 136, 289, 49));
    Button1 =
        MakeButton(Panel2, "Button1", QRect(336, 20, 129, 25), QStringLiteral("Start"), Bold13());
    Button3 =
        MakeButton(Panel2, "Button3", QRect(336, 60, 129, 25), QStringLiteral("Stop"), Bold13());
    Button2 =
        MakeButton(Panel2, "Button2", QRect(336, 140, 129, 25), QStringLiteral("ENDE"), Bold13());
    ScrollBar2 = MakeScrollBar(Panel2, "ScrollBar2", QRect(24, 104, 225, 12), 1, 100, 10);
    ScrollBar1 = MakeScrollBar(Panel2, "ScrollBar1", QRect(24, 40, 225, 12), -90, 90, 90);
    Edit1 = MakeEdit(Panel2, "Edit1", QRect(264, 36, 41, 22), false);
    Edit2 = MakeEdit(Panel2, "Edit2", QRect(264, 99, 41, 22), false);
    Button7 =
        MakeButton(Panel2, "Button7", QRect(336, 60, 129, 25), QStringLiteral("Weiter"), Bold13());
    Button7->hide();
    Button8 =
        MakeButton(Panel2, "Button8", QRect(336, 100, 129, 25), QStringLiteral("Info"), Bold13());
    Button10 = MakeButton(Panel2, "Button10", QRect(168, 148, 113, 25), QStringLiteral("Drehen"),
                          Bold13());
    Button11 = MakeButton(Panel2, "Button11", QRect(168, 148, 113, 25),
                          QStringLiteral("Zurückdrehen"), Bold13());
    Button11->hide();
    RadioButton1 = MakeRadioButton(Panel2, "RadioButton1", QRect(208, 200, 73, 17),
                                   QStringLiteral("sichtbar"), Regular13(), White, std::nullopt);
    RadioButton2 = MakeRadioButton(Panel2, "RadioButton2", QRect(208, 224, 81, 17),
                                   QStringLiteral("unsichtbar"), Regular13(), White, std::nullopt);
    RadioButton2->setChecked(true);
    MakeRadioGroup(Panel2, {RadioButton1, RadioButton2});

    Panel4 = Placed(new TPanel(Panel2, QApplication::palette().color(QPalette::Button)), "Panel4",
                    QRect(336, 180, 129, 65));
    RadioButton3 = MakeRadioButton(Panel4, "RadioButton3", QRect(8, 8, 113, 25),
                                   QStringLiteral("Kreisbahn"), Bold13(), Black, OrbitChoiceColour);
    RadioButton4 =
        MakeRadioButton(Panel4, "RadioButton4", QRect(8, 32, 113, 25),
                        QStringLiteral("Ellipsenbahn"), Bold13(), Black, OrbitChoiceColour);
    RadioButton3->setChecked(true);
    MakeRadioGroup(Panel4, {RadioButton3, RadioButton4});

    // Ellipse parameters, shown over the bottom of the scene.
    Panel5 = Placed(new TPanel(Client, PanelColour), "Panel5", QRect(8, 613, 500, 76));
    Label8 = MakeLabel(Panel5, "Label8", QRect(240, 16, 251, 16),
                       QStringLiteral("Lage der Ellipse ( Periastronwinkel )"), Bold13());
    Label9 = MakeLabel(Panel5, "Label9", QRect(16, 16, 162, 16),
                       QStringLiteral("Exzentrizität der Ellipse"), Bold13());
    ScrollBar3 = MakeScrollBar(Panel5, "ScrollBar3", QRect(16, 46, 169, 12), 20, 70, 40);
    ScrollBar4 = MakeScrollBar(Panel5, "ScrollBar4", QRect(256, 46, 185, 12), -314, 314, -314);
    Edit3 = MakeEdit(Panel5, "Edit3", QRect(192, 39, 33, 22), true);
    Edit4 = MakeEdit(Panel5, "Edit4", QRect(448, 39, 33, 22), true);
    Panel5->hide();

    // The scale slider stands on the diagram in the diagram's own background colour; its left
    // columns lie outside the panel and are cut off.
    Panel6 = Placed(new TPanel(Client, SliderPanelColour, TPanel::TBevel::None), "Panel6",
                    QRect(552, 312, 25, 97));
    TrackBar1 = Placed(new TTrackBar(Panel6), "TrackBar1", QRect(-5, 3, 30, 94));
    TrackBar1->setValue(3);

    // The info page covers the whole right column.
    Panel3 = Placed(new TPanel(Client, PanelColour), "Panel3", QRect(520, 8, 489, 681));
    Image5 = Placed(new TImage(Panel3, Picture(Pictures::Info)), "Image5", QRect(16, 40, 459, 545));
    Label10 = MakeLabel(Panel3, "Label10", QRect(336, 656, 0, 16),
                        QStringLiteral("Sternpendel · GNU GPL"), Regular13());
    Button9 =
        MakeButton(Panel3, "Button9", QRect(192, 608, 129, 25), QStringLiteral("Zurück"), Bold13());
    Panel3->hide();

    Timer1 = MakeTimer(this, "Timer1", 10);
    Timer2 = MakeTimer(this, "Timer2", 50);
    Timer3 = MakeTimer(this, "Timer3", 50);
    Timer4 = MakeTimer(this, "Timer4", 10);

    // Tab order: the control panel, the info page, the ellipse parameters, the scale slider
    // and the clipboard button; hidden controls are passed over.
    const std::initializer_list<QWidget*> tabOrder = {
        Button1,      Button3,      Button2,      ScrollBar2, ScrollBar1, Edit1,
        Edit2,        Button7,      Button8,      Button10,   Button11,   RadioButton1,
        RadioButton2, RadioButton3, RadioButton4, Button9,    ScrollBar3, ScrollBar4,
        Edit3,        Edit4,        TrackBar1,    Button4};
    for (auto at = tabOrder.begin(); at + 1 != tabOrder.end(); ++at) {
        QWidget::setTabOrder(*at, *(at + 1));
    }
    new TFocusSuccessor(Button3, Button7);
    new TFocusSuccessor(Button10, Button11);
    // The window opens with the focus on the first control of the tab order, not on the
    // control created first.
    Button1->setFocus(Qt::OtherFocusReason);
}

void TForm1::BindEvents() {
    const auto onClick = [this](QPushButton* button, void (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    onClick(Button1, &TForm1::Button1Click);
    onClick(Button3, &TForm1::Button3Click);
    onClick(Button7, &TForm1::Button7Click);
    onClick(Button8, &TForm1::Button8Click);
    onClick(Button9, &TForm1::Button9Click);
    onClick(Button2, &TForm1::Button2Click);
    onClick(Button10, &TForm1::Button10Click);
    onClick(Button11, &TForm1::Button11Click);
    onClick(Button4, &TForm1::Button4Click);

    // Changes only: the initial positions were set before this.
    const auto onChange = [this](TScrollBar* bar, void (TForm1::*handler)()) {
        connect(bar, &TScrollBar::Change, this, handler);
    };
    onChange(ScrollBar1, &TForm1::ScrollBar1Change);
    onChange(ScrollBar2, &TForm1::ScrollBar2Change);
    onChange(ScrollBar3, &TForm1::ScrollBar3Change);
    onChange(ScrollBar4, &TForm1::ScrollBar4Change);

    // Only the button that becomes checked raises its click; the checked one clicked again
    // raises nothing.
    const auto onCheck = [this](QRadioButton* radio, void (TForm1::*handler)()) {
        connect(radio, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked) {
                (this->*handler)();
            }
        });
    };
    onCheck(RadioButton1, &TForm1::RadioButton1Click);
    onCheck(RadioButton2, &TForm1::RadioButton2Click);
    onCheck(RadioButton3, &TForm1::RadioButton3Click);
    onCheck(RadioButton4, &TForm1::RadioButton4Click);

    connect(TrackBar1, &TTrackBar::Change, this, &TForm1::TrackBar1Change);

    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
    connect(Timer4, &QTimer::timeout, this, &TForm1::Timer4Timer);
}

void TForm1::Show() {
    // The placement watcher must see the window's first exposure.
    create();
    auto* placement = new TWindowPlacement(*this);
    installEventFilter(placement);
    windowHandle()->installEventFilter(placement);
    showMaximized();
}
