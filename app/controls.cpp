// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionSlider>

#include <utility>

TWindowStyle::TWindowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void TWindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        DrawFocusFrame(*painter, option->rect);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TWindowStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element != CE_PushButton || !(option->state & State_HasFocus)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Fusion would tint the outline; the frame below takes its place.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionButton unfocused(*button);
    unfocused.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &unfocused, painter, widget);
    DrawFocusFrame(*painter, option->rect.adjusted(ButtonFocusInset, ButtonFocusInset,
                                                   -ButtonFocusInset, -ButtonFocusInset));
}

void DrawFocusFrame(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(TWindowStyle::FocusColour));
    const int w = TWindowStyle::FocusWidth;
    painter.drawRect(area.left(), area.top(), area.width(), w);
    painter.drawRect(area.left(), area.bottom() - w + 1, area.width(), w);
    painter.drawRect(area.left(), area.top() + w, w, area.height() - 2 * w);
    painter.drawRect(area.right() - w + 1, area.top() + w, w, area.height() - 2 * w);
    painter.restore();
}

TButton::TButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void TButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // One press per key press: a held key does not repeat the click.
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    // Qt's arrows walk the focus along the whole chain from a push button, under the info page
    // on to the controls it covers; here they do nothing, as in the browser edition.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->accept();
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

TPanel::TPanel(QWidget* parent, QColor colour, TBevel bevel)
    : QWidget(parent), FillColour(colour), PanelBevel(bevel) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), FillColour);
    if (PanelBevel == TBevel::None) {
        return;
    }
    // Light edges first, so that the shadow owns the top-right and bottom-left corners.
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.setPen(QColor(BevelLight));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(QColor(BevelShadow));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
}

TImage::TImage(QWidget* parent, QImage picture)
    : QWidget(parent), PictureImage(std::move(picture)) {}

TImage::TImage(QWidget* parent, std::function<QImage()> source)
    : QWidget(parent), Source(std::move(source)) {}

const QImage& TImage::Picture() const {
    if (Source) {
        PictureImage = Source();
        Source = nullptr;
    }
    return PictureImage;
}

void TImage::SetPicture(const QImage& picture) {
    PictureImage = picture;
    Source = nullptr;
    update();
}

void TImage::paintEvent(QPaintEvent* event) {
    const QImage& picture = Picture();
    if (picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, picture);
}

TRectShape::TRectShape(QWidget* parent, QColor outline) : QWidget(parent), OutlineColour(outline) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TRectShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(OutlineColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    // Keeps the text clear of the border drawn over the frameless field.
    setTextMargins(2, 1, 2, 1);
}

void TEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    if (hasFocus()) {
        DrawFocusFrame(painter, rect());
        return;
    }
    painter.setPen(QColor(BorderColour));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {

// The style's own thumb is shorter than the track bar's.
class TTrackBarStyle : public TWindowStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_SliderLength) {
            return TTrackBar::ThumbLength;
        }
        return TWindowStyle::pixelMetric(metric, option, widget);
    }
};

bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool IsLeftOrRight(const QKeyEvent* event) {
    return event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
}

// The same key press with left as up and right as down.
QKeyEvent LeftRightAsUpDown(const QKeyEvent* event) {
    return QKeyEvent(event->type(), event->key() == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                     event->modifiers(), event->text(), event->isAutoRepeat(),
                     static_cast<ushort>(event->count()));
}

} // namespace

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Vertical, parent) {
    auto* thumbStyle = new TTrackBarStyle;
    thumbStyle->setParent(this);
    setStyle(thumbStyle);
    setRange(1, 5);
    setSingleStep(1);
    setPageStep(2);
    setTickPosition(QSlider::TicksRight);
    setTickInterval(1);
    // A vertical slider grows upwards; position 1 belongs at the top, and Up and Home lead
    // there.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, &TTrackBar::ActionTriggered);
    connect(this, &QAbstractSlider::sliderReleased, this, &TTrackBar::Change);
}

QRect TTrackBar::ThumbRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void TTrackBar::ActionTriggered() {
    // The action is reported before the slider takes over its new position; listeners read
    // the position, so it is committed first.
    setValue(sliderPosition());
    emit Change();
}

void TTrackBar::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    if (hasFocus()) {
        // Around the part of the track bar that its panel shows.
        QPainter painter(this);
        DrawFocusFrame(painter, rect().adjusted(HiddenColumns, 0, 0, 0));
    }
}

void TTrackBar::keyPressEvent(QKeyEvent* event) {
    // Left and right move like up and down: towards 1 and towards 5.
    if (IsLeftOrRight(event)) {
        QKeyEvent vertical = LeftRightAsUpDown(event);
        QSlider::keyPressEvent(&vertical);
        event->setAccepted(vertical.isAccepted());
    } else {
        QSlider::keyPressEvent(event);
    }
    if (IsNavigationKey(event->key())) {
        KeyStepping = true;
    }
}

void TTrackBar::keyReleaseEvent(QKeyEvent* event) {
    QSlider::keyReleaseEvent(event);
    if (KeyStepping && IsNavigationKey(event->key()) && !event->isAutoRepeat()) {
        KeyStepping = false;
        emit Change();
    }
}

void TTrackBar::mousePressEvent(QMouseEvent* event) {
    QSlider::mousePressEvent(event);
    // A press on the thumb ends with sliderReleased; one into the channel has no such end.
    ChannelPressed = event->isAccepted() && !isSliderDown();
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (ChannelPressed) {
        ChannelPressed = false;
        emit Change();
    }
}

TScrollBar::TScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent), Reported(value()) {
    connect(this, &QScrollBar::valueChanged, this, &TScrollBar::ValueChanged);
}

void TScrollBar::keyPressEvent(QKeyEvent* event) {
    // Qt's scroll bar inverts its controls so that Up and Page Up lead to the start, and that
    // turns Left and Right round as well. Right belongs with the right arrow: towards the
    // maximum, as Down is.
    if (IsLeftOrRight(event)) {
        QKeyEvent vertical = LeftRightAsUpDown(event);
        QScrollBar::keyPressEvent(&vertical);
        event->setAccepted(vertical.isAccepted());
        return;
    }
    QScrollBar::keyPressEvent(event);
}

QRect TScrollBar::ThumbRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void TScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(ThumbEdge));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ThumbRect().adjusted(0, 0, -1, -1));
    // The style draws no focus on a scroll bar, although the keys move it.
    if (hasFocus()) {
        DrawFocusFrame(painter, rect());
    }
}

void TScrollBar::ValueChanged(int value) {
    // A dragged thumb passes every position between two mouse moves; anything else (an arrow,
    // the trough, a key, Home, End, "Hierher scrollen") is one change to the new position.
    if (!isSliderDown()) {
        Reported = value;
        emit Change();
        return;
    }
    const int step = value > Reported ? 1 : -1;
    while (Reported != value) {
        Reported += step;
        emit Change();
    }
}
