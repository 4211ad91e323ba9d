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
#include <type_traits>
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

    // The scene's and the diagram's views.
    desktop::TSceneView* Scene() const { return SceneView; }
    desktop::TDiagramView* Diagram() const { return DiagramView; }

    // The widget of a row of the layout table (nullptr for timers, the scene's children and
    // the window), and the timer of a timer's row (nullptr for any other).
    QWidget* WidgetAt(int row) const;
    QTimer* TimerAt(int row) const;
    // The same by the control's name, as the class the window makes of its kind: for the
    // tests and the benchmarks, which speak of controls by name.
    template <class TWidget> TWidget* Find(std::string_view name) const {
        const int row = core::LayoutIndex(name);
        if constexpr (std::is_base_of_v<QTimer, TWidget>) {
            return TimerAt(row);
        } else {
            return qobject_cast<TWidget*>(WidgetAt(row));
        }
    }
    // The row of a widget of the window, or -1.
    int RowOf(const QWidget* widget) const;

    // Whether the one-time activation step has run.
    bool Activated() const { return Core.Activated(); }

    // Runs a handler of the core directly and applies what it changed (for the tests and the
    // benchmarks; the window's own input goes through the core's event table).
    void Run(void (core::TForm1::*handler)());
    // Applies what the core changed since the last time: see core::TChanges.
    void ApplyChanges();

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
    // Forwards the widgets' input to the core, after their initial states are set.
    void BindEvents();
    void Input(bool ran);
    void RunActivationOnce();

    std::vector<QWidget*> Widgets; // by row of the layout table
    std::vector<QTimer*> Timers;   // by row
    desktop::TSceneView* SceneView = nullptr;
    desktop::TDiagramView* DiagramView = nullptr;
    // While the core's changes are applied, the widgets' own signals are not input.
    bool Applying = false;
    // Ended with the window: the widgets it destroys hand the focus on after it is gone.
    QMetaObject::Connection FocusWatch;

    QScrollArea* ScrollArea = nullptr;
    QWidget* Client = nullptr;
};
