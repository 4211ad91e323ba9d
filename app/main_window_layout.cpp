// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls, each at its place with its look and initial state; the tab order;
// the binding of the controls' events to the handlers; and how the window is first shown.
#include "main_window.h"
#include "picture_image.h"

#include "accessible.h"
#include "core_types.h"
#include "info_text.h"
#include "layout.h"
#include "pictures.h"
#include "resources.h"
#include "scene_view.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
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

// Outer bounds of the restored window, frame included.
QRect RestoredBounds() {
    return ToQRect(core::LayoutOf("Form1").Bounds);
}

const QString FontFamily = QStringLiteral("MS Sans Serif");

enum class TWeight { Regular, Bold };

QFont ControlFont(int pixelHeight, TWeight weight) {
    QFont font(FontFamily);
    font.setPixelSize(pixelHeight);
    font.setBold(weight == TWeight::Bold);
    return font;
}

QFont WindowFont() {
    return ControlFont(11, TWeight::Regular);
}

QFont QtFontOf(core::TFontKind kind) {
    const core::TFontSize font = core::FontOf(kind);
    if (font.PixelHeight == 0) {
        return WindowFont();
    }
    return ControlFont(font.PixelHeight, font.Bold ? TWeight::Bold : TWeight::Regular);
}

// The application icon, unpacked from its pictures only while a size of it is asked for: the
// window system keeps its own copy of what it shows, so the program need hold none of the
// pixels (a third of a megabyte). Each size is read as the PNG it is: probing every image format
// would load Qt's other image plugins as well.
class TIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        for (const auto& [resource, side] : Sizes) {
            if (mode == QIcon::Normal && size == QSize(side, side)) {
                return QPixmap::fromImage(Png(resource));
            }
        }
        // Any other size or look: Qt's own icon over the pictures picks, scales and styles it.
        QIcon icon;
        for (const TPicture& picture : Sizes) {
            const QImage image = Png(picture.Resource);
            if (!image.isNull()) {
                icon.addPixmap(QPixmap::fromImage(image));
            }
        }
        return icon.pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const TPicture& picture : Sizes) {
            sizes.append(QSize(picture.Side, picture.Side));
        }
        return sizes;
    }
    QIconEngine* clone() const override { return new TIconEngine; }

private:
    static QImage Png(const char* resource) {
        QImageReader reader(QLatin1String(resource), "png");
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    }

    struct TPicture {
        const char* Resource;
        int Side;
    };
    static constexpr TPicture Sizes[] = {{Pictures::Icon, 32},
                                         {Pictures::Icon48, 48},
                                         {Pictures::Icon64, 64},
                                         {Pictures::Icon128, 128},
                                         {Pictures::Icon256, 256}};
};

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
                  const QFont& font, QColor colour, bool fitText) {
    auto* label = Placed(new QLabel(text, parent), name, bounds);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    SetRole(label, QPalette::WindowText, colour);
    if (fitText) {
        label->resize(std::max(bounds.width(), label->sizeHint().width()), bounds.height());
    }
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

TEdit* MakeEdit(QWidget* parent, const char* name, QRect bounds, const QFont& font, bool readOnly) {
    auto* edit = Placed(new TEdit(parent), name, bounds);
    edit->setFont(font);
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
void MakeRadioGroup(QWidget* panel, const std::vector<QRadioButton*>& group) {
    auto* exclusive = new QButtonGroup(panel);
    exclusive->setExclusive(true);
    const std::vector<QRadioButton*> buttons = group;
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

// What a screen reader says of each control, the same as in the page: the labels above a
// scroll bar are its buddies, and the core's name is set where no single label says it all
// (two-line labels, the edit fields, the track bar, the surfaces, the info picture). A radio
// button's description names its pair.
void NameForScreenReaders(const std::vector<QWidget*>& widgets) {
    for (std::size_t row = 0; row < widgets.size(); ++row) {
        QWidget* widget = widgets[row];
        if (widget == nullptr) {
            continue;
        }
        const core::TLayoutRow& entry = core::Layout()[row];
        if (entry.Kind == core::TControlKind::ScrollBar || entry.Kind == core::TControlKind::Edit) {
            for (const core::TLayoutRow* label : core::NamingLabels(entry)) {
                const auto at = std::size_t(core::LayoutIndex(label->Name));
                auto* shown = qobject_cast<QLabel*>(widgets[at]);
                if (shown != nullptr && shown->buddy() == nullptr) {
                    shown->setBuddy(widget);
                }
            }
        }
        if (const std::string name = core::AccessibleName(entry); !name.empty()) {
            widget->setAccessibleName(QString::fromStdString(name));
        }
        if (entry.Kind == core::TControlKind::Radio) {
            widget->setAccessibleDescription(QString::fromStdString(core::GroupName(entry)));
        }
        // The info picture's words, after its title line, which is its name.
        if (entry.Kind == core::TControlKind::Image && entry.Picture == "info") {
            const std::string text = core::InfoText();
            widget->setAccessibleDescription(
                QString::fromStdString(text.substr(text.find('\n') + 1)));
        }
    }
}

QTimer* MakeTimer(QObject* owner, const char* name, int interval) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval);
    return timer;
}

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
        if (Window.frameGeometry() == RestoredBounds() && Window.screen() != nullptr) {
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
        const QRect client = FitRestoredBounds(RestoredBounds(), available)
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

void TMainWindow::CreateControls() {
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

    const core::TLayoutRow& window = core::Layout().front();
    setObjectName(QString::fromStdString(window.Name));
    setWindowTitle(QString::fromStdString(window.Caption.value_or(std::string())));
    InitPictures();
    const QIcon icon(new TIconEngine);
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
    setFont(QtFontOf(window.Font));
    move(RestoredBounds().topLeft());
    resize(RestoredBounds().size());

    // The controls keep their places; a window smaller than their extent scrolls.
    ScrollArea = new QScrollArea(this);
    ScrollArea->setObjectName(QStringLiteral("ScrollArea"));
    ScrollArea->setFrameShape(QFrame::NoFrame);
    ScrollArea->setFocusPolicy(Qt::NoFocus);
    ScrollArea->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollArea);
    Client = new TPanel(nullptr, ToQColor(window.Fill.value_or(core::Rgb(0, 0, 0))),
                        TPanel::TBevel::None);
    Client->setObjectName(QStringLiteral("Client"));
    const core::TRect extent = core::ControlsExtent();
    Client->setMinimumSize(extent.Right() + 1, extent.Bottom() + 1);
    ScrollArea->setWidget(Client);

    // Every row of the table in its order, which is the order of creation and of stacking
    // within each parent. The scene draws its own children into its surface.
    Widgets.assign(core::Layout().size(), nullptr);
    Timers.assign(core::Layout().size(), nullptr);
    const auto parentOf = [&](const core::TLayoutRow& entry) -> QWidget* {
        if (entry.Parent == window.Name) {
            return Client;
        }
        const QWidget* scene = SceneView;
        QWidget* parent = WidgetAt(core::LayoutIndex(entry.Parent));
        return parent == scene ? nullptr : parent;
    };
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    std::vector<std::vector<QRadioButton*>> radioGroups;
    std::vector<QWidget*> radioParents;
    for (std::size_t row = 0; row < core::Layout().size(); ++row) {
        const core::TLayoutRow& entry = core::Layout()[row];
        if (&entry == &window) {
            continue;
        }
        if (entry.Kind == core::TControlKind::Timer) {
            Timers[row] = MakeTimer(this, entry.Name.c_str(), entry.Interval);
            continue;
        }
        QWidget* parent = parentOf(entry);
        if (parent == nullptr) {
            // The scene's children, and nothing else: the table gives every parent first.
            continue;
        }
        const char* name = entry.Name.c_str();
        const QRect bounds = ToQRect(entry.Bounds);
        const QString caption = QString::fromStdString(entry.Caption.value_or(std::string()));
        const QFont font = QtFontOf(entry.Font);
        const QColor fill =
            entry.FillIsButtonFace ? buttonFace : ToQColor(entry.Fill.value_or(core::Rgb(0, 0, 0)));
        const QColor ink = ToQColor(entry.Ink.value_or(core::Rgb(0, 0, 0)));
        QWidget* widget = nullptr;
        switch (entry.Kind) {
        case core::TControlKind::Scene:
            SceneView = Placed(new desktop::TSceneView(*Core.Panel1, parent), name, bounds);
            widget = SceneView;
            break;
        case core::TControlKind::Diagram:
            DiagramView = Placed(new desktop::TDiagramView(*Core.Image1, parent), name, bounds);
            widget = DiagramView;
            break;
        case core::TControlKind::Panel:
            widget = Placed(new TPanel(parent, fill,
                                       entry.Flat ? TPanel::TBevel::None : TPanel::TBevel::Raised),
                            name, bounds);
            break;
        case core::TControlKind::Image: {
            // The core unpacks a picture on first use: a hidden one not before it is shown.
            widget = Placed(new TImage(parent,
                                       [pictureName = entry.Picture] {
                                           const core::TSurface* picture =
                                               core::PictureNamed(pictureName);
                                           return picture != nullptr ? PictureView(*picture)
                                                                     : QImage();
                                       }),
                            name, bounds);
            break;
        }
        case core::TControlKind::Button:
            widget = MakeButton(parent, name, bounds, caption, font);
            break;
        case core::TControlKind::Label:
            widget = MakeLabel(parent, name, bounds, caption, font, ink, entry.FitText);
            break;
        case core::TControlKind::Frame:
            widget = Placed(new TRectShape(parent, ink), name, bounds);
            break;
        case core::TControlKind::ScrollBar:
            widget =
                MakeScrollBar(parent, name, bounds, entry.Minimum, entry.Maximum, entry.Position);
            break;
        case core::TControlKind::Edit:
            widget = MakeEdit(parent, name, bounds, font, entry.ReadOnly);
            break;
        case core::TControlKind::Radio: {
            auto* radio = MakeRadioButton(parent, name, bounds, caption, font, ink,
                                          entry.Fill ? std::optional<QColor>(fill) : std::nullopt);
            radio->setChecked(entry.Checked);
            const auto at = std::find(radioParents.begin(), radioParents.end(), parent);
            if (at == radioParents.end()) {
                radioParents.push_back(parent);
                radioGroups.push_back({radio});
            } else {
                radioGroups[std::size_t(at - radioParents.begin())].push_back(radio);
            }
            widget = radio;
            break;
        }
        case core::TControlKind::TrackBar: {
            auto* track = Placed(new TTrackBar(parent), name, bounds);
            track->setRange(entry.Minimum, entry.Maximum);
            track->setValue(entry.Position);
            widget = track;
            break;
        }
        case core::TControlKind::Form:
        case core::TControlKind::Shape:
        case core::TControlKind::PaintBox:
        case core::TControlKind::Timer:
            break;
        }
        if (widget == nullptr) {
            continue;
        }
        widget->setHidden(entry.Hidden);
        Widgets[row] = widget;
    }
    for (std::size_t i = 0; i < radioGroups.size(); ++i) {
        MakeRadioGroup(radioParents[i], radioGroups[i]);
    }
    NameForScreenReaders(Widgets);

    if (SceneView == nullptr || DiagramView == nullptr) {
        qFatal("the layout has no scene or no diagram");
    }

    // Tab order: the control panel, the info page, the ellipse parameters, the scale slider
    // and the clipboard button; hidden controls are passed over.
    QWidget* previous = nullptr;
    for (const core::TLayoutRow* entry : core::TabChain()) {
        QWidget* widget = WidgetAt(core::LayoutIndex(entry->Name));
        if (widget == nullptr || widget == SceneView) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
    // The window opens with the focus on the first control of the tab order, not on the
    // control created first.
    for (const core::TLayoutRow* entry : core::TabChain()) {
        if (QWidget* first = WidgetAt(core::LayoutIndex(entry->Name)); first != SceneView) {
            first->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void TMainWindow::BindEvents() {
    // Each widget says what happened to its control; the core's event table knows the rest.
    // Only changes after this point are input: the initial positions were set before.
    for (std::size_t i = 0; i < core::Layout().size(); ++i) {
        const int row = int(i);
        if (QTimer* timer = TimerAt(row)) {
            connect(timer, &QTimer::timeout, this, [this, row] { Input(Core.Tick(row)); });
        } else if (auto* button = qobject_cast<QPushButton*>(WidgetAt(row))) {
            connect(button, &QPushButton::clicked, this, [this, row] {
                if (!Applying) {
                    Input(Core.Click(row));
                }
            });
        } else if (auto* radio = qobject_cast<QRadioButton*>(WidgetAt(row))) {
            // Only the button that becomes checked is clicked; the checked one clicked again
            // raises nothing.
            connect(radio, &QRadioButton::toggled, this, [this, row](bool checked) {
                if (checked && !Applying) {
                    Input(Core.Click(row));
                }
            });
        } else if (auto* bar = qobject_cast<TScrollBar*>(WidgetAt(row))) {
            connect(bar, &TScrollBar::Change, this, [this, row, bar] {
                if (!Applying) {
                    Input(Core.Move(row, bar->Position()));
                }
            });
        } else if (auto* track = qobject_cast<TTrackBar*>(WidgetAt(row))) {
            connect(track, &TTrackBar::Change, this, [this, row, track] {
                if (!Applying) {
                    Input(Core.Move(row, track->value()));
                }
            });
        }
    }
    FocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!Applying && now != nullptr && isAncestorOf(now)) {
            Core.Focus(RowOf(now));
        }
    });
}

void TMainWindow::Show() {
    // The placement watcher must see the window's first exposure.
    create();
    auto* placement = new TWindowPlacement(*this);
    installEventFilter(placement);
    windowHandle()->installEventFilter(placement);
    showMaximized();
}
