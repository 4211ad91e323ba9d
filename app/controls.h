// SPDX-License-Identifier: GPL-3.0-or-later
// The window's small controls that Qt has no exact counterpart for: colour panels with a
// bevel, pictures shown unscaled, hollow frames, flat edit fields and the scale slider.
#pragma once

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QWidget>

#include <functional>

// The Fusion style with a focus frame that a projector still shows: 2 pixels wide, in the
// window's darkest grey, where Fusion draws a thin line in its highlight colour. It is shown
// whenever a control has the focus, also before the keyboard was first used, so that the
// control a first Space presses can be seen.
class TWindowStyle : public QProxyStyle {
    Q_OBJECT
public:
    TWindowStyle();

    static constexpr QRgb FocusColour = 0xff000000;
    static constexpr int FocusWidth = 2;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

    // How far inside a push button its focus frame lies.
    static constexpr int ButtonFocusInset = 3;
};

// Draws the focus frame of TWindowStyle just inside the rectangle given.
void DrawFocusFrame(QPainter& painter, const QRect& area);

// A push button that Return and Enter press as well as Space, as on every desktop, and that the
// arrow keys leave alone.
class TButton : public QPushButton {
    Q_OBJECT
public:
    TButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A rectangle in its own colour, with a 1-pixel raised bevel unless it is flat. The colour is
// painted here rather than put into the palette, so that the panel's children keep the
// standard look instead of inheriting the panel's colour.
class TPanel : public QWidget {
    Q_OBJECT
public:
    enum class TBevel { Raised, None };

    TPanel(QWidget* parent, QColor colour, TBevel bevel = TBevel::Raised);

    QColor Colour() const { return FillColour; }
    TBevel Bevel() const { return PanelBevel; }

    static constexpr QRgb BevelLight = 0xffffffff;  // top and left edge
    static constexpr QRgb BevelShadow = 0xffa0a0a0; // bottom and right edge

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FillColour;
    TBevel PanelBevel;
};

// A picture shown unscaled at the top left corner and clipped to the control; where the
// picture is smaller (or missing) the parent shows through.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent, QImage picture = {});
    // The picture is taken from `source` when it is first painted or asked for, so that a
    // picture that is never shown is never unpacked.
    TImage(QWidget* parent, std::function<QImage()> source);

    const QImage& Picture() const;
    void SetPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable QImage PictureImage;
    mutable std::function<QImage()> Source;
};

// A hollow rectangle with a 1-pixel outline. Clicks pass through to whatever it frames.
class TRectShape : public QWidget {
    Q_OBJECT
public:
    TRectShape(QWidget* parent, QColor outline);

    QColor Outline() const { return OutlineColour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor OutlineColour;
};

// A single-line edit field on the window colour with a flat 1-pixel border instead of the
// style's sunken frame.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent);

    static constexpr QRgb BorderColour = 0xff000000;

protected:
    // The border is as wide as the focus frame while the field has the focus.
    void paintEvent(QPaintEvent* event) override;
};

// A horizontal scroll bar that raises Change() once for each change of its position, and
// while its thumb is dragged for every position passed: a drag that jumps from 10 to 14
// raises it for 11, 12, 13 and 14, each time with Position() on that value. End or Home
// jump with a single Change().
class TScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TScrollBar(QWidget* parent = nullptr);
    int Position() const { return Reported; }

    // The thumb's edge, which sets it off from the trough.
    static constexpr QRgb ThumbEdge = 0xff6e6e6e;

    // Where the thumb is drawn at the current position, in the scroll bar's coordinates.
    QRect ThumbRect() const;

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ValueChanged(int value);
    int Reported = 0;
};

// The vertical scale slider: positions 1 (top) to 5 (bottom), a tick at every position on the
// right. Change() is raised for every notification of the slider, also one that leaves the
// position as it was: each step of a drag, key press or click into the channel, and once more
// when the drag, key press or click ends. The position has been updated when it is raised.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent);

    static constexpr int ThumbLength = 20;
    // The track bar's left columns lie outside its panel.
    static constexpr int HiddenColumns = 5;

    // Where the thumb is drawn at the current position, in the track bar's coordinates.
    QRect ThumbRect() const;

signals:
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ActionTriggered();

    bool KeyStepping = false;
    bool ChannelPressed = false;
};
