// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <utility>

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

void TImage::SetPicture(const QImage& picture) {
    PictureImage = picture;
    update();
}

void TImage::paintEvent(QPaintEvent* event) {
    if (PictureImage.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, PictureImage);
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
    painter.setPen(QColor(BorderColour));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {

// The style's own thumb is shorter than the track bar's.
class TTrackBarStyle : public QProxyStyle {
public:
    TTrackBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_SliderLength) {
            return TTrackBar::ThumbLength;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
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

void TScrollBar::ValueChanged(int value) {
    const int step = value > Reported ? 1 : -1;
    while (Reported != value) {
        Reported += step;
        emit Change();
    }
}
