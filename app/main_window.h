// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop front end: the one window of the program as Qt widgets made from the layout
// table, over the core's TForm1. Each input sets the control's new state in the core and runs
// its handler; afterwards the window shows what the handler changed.
#pragma once

#include "controls.h"
#include "diagram_view.h"
#include "form.h"
#include "scene_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// The restored window's outer bounds on a screen whose available area is given: the designed
// bounds where they fit, otherwise as large as fits and moved no further than needed.
QRect FitRestoredBounds(const QRect& designed, const QRect& available);

class TMainWindow : public QWidget, private core::TFrontEnd {
    Q_OBJECT
public:
    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Shows the window maximised, also where no window manager maximises it.
    void Show();

    // The widget that holds the controls; window coordinates are its coordinates.
    QWidget* ClientArea() const { return Client; }

    // The window without a toolkit: its state, its controls as data, its handlers.
    core::TForm1 Core;

    // The controls' widgets, named as the core's controls. The scene's children have none:
    // they are drawn into the scene's surface.
    desktop::TSceneView* Panel1 = nullptr;
    QTimer* Timer1 = nullptr;
    desktop::TDiagramView* Image1 = nullptr;
    TPanel* Panel2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;
    TScrollBar* ScrollBar2 = nullptr;
    TScrollBar* ScrollBar1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    TPanel* Panel3 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QLabel* Label5 = nullptr;
    TImage* Image5 = nullptr;
    QLabel* Label6 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLabel* Label7 = nullptr;
    TRectShape* Shape3 = nullptr;
    TRectShape* Shape4 = nullptr;
    QTimer* Timer4 = nullptr;
    TPanel* Panel4 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    TPanel* Panel5 = nullptr;
    TScrollBar* ScrollBar3 = nullptr;
    TScrollBar* ScrollBar4 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    TPanel* Panel6 = nullptr;
    TTrackBar* TrackBar1 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label10 = nullptr;

    // The widget of a core control (nullptr for timers and the scene's children).
    QWidget* WidgetOf(std::string_view name) const;

    // Whether the one-time activation step has run.
    bool Activated() const { return Core.Activated(); }

    // Runs a handler of the core and shows what it changed.
    void Run(void (core::TForm1::*handler)());
    // Shows what the core's handlers changed: visibility, enabled state, texts, the timers,
    // the scene's and the diagram's changed areas.
    void ShowCoreState();

    // Puts an image on the system clipboard; false when the clipboard could not be taken.
    // Replaceable, so that a refused clipboard can be shown without a real one.
    std::function<bool(const QImage&)> PutImageOnClipboard;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // core::TFrontEnd
    void ProcessPendingEvents() override;
    bool PutPictureOnClipboard(const core::TSurface& picture) override;
    void ShowClipboardError(std::string_view text) override;
    void CloseWindow() override;
    std::string DecimalSeparator() const override;

    // Builds every control's widget from the layout table (main_window_layout.cpp).
    void CreateControls();
    // Binds the widgets' events to the handlers, after their initial states are set.
    void BindEvents();
    void RunActivationOnce();

    // What the window shows of a core control, to tell the core's changes from the user's.
    struct TMirror {
        core::TControl* Control;
        QWidget* Widget;
        QTimer* Timer;
        bool Visible;
        bool Enabled;
        unsigned TextWrites;
        unsigned Starts;
    };
    std::vector<TMirror> Mirrors;
    TMirror* MirrorOf(const core::TControl* control);

    QScrollArea* ScrollArea = nullptr;
    QWidget* Client = nullptr;
};
