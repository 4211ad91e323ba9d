// SPDX-License-Identifier: GPL-3.0-or-later
// TForm1: the one window of the program, its controls by their numbered names, and the
// handlers of their events. The window owns the simulation state for its whole life.
#pragma once

#include "controls.h"
#include "diagram.h"
#include "orbit_state.h"
#include "scene_panel.h"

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

// The restored window's outer bounds on a screen whose available area is given: the designed
// bounds where they fit, otherwise as large as fits and moved no further than needed.
QRect FitRestoredBounds(const QRect& designed, const QRect& available);

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Shows the window maximised, also where no window manager maximises it.
    void Show();

    // The widget that holds the controls; window coordinates are its coordinates.
    QWidget* ClientArea() const { return Client; }

    orbit::TOrbitState State;

    // The controls, in their order of declaration.
    scene::TScenePanel* Panel1 = nullptr;
    scene::TShape* Shape2 = nullptr;
    scene::TShape* Shape1 = nullptr;
    scene::TPaintBox* PaintBox1 = nullptr;
    QTimer* Timer1 = nullptr;
    diagram::TDiagramImage* Image1 = nullptr;
    TPanel* Panel2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;
    TScrollBar* ScrollBar2 = nullptr;
    TScrollBar* ScrollBar1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    scene::TImageItem* Image2 = nullptr;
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
    scene::TImageItem* Image3 = nullptr;
    scene::TImageItem* Image4 = nullptr;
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

    // The event handlers.
    void FormCreate();
    void FormActivate();
    void Button1Click();
    void Button3Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button2Click();
    void Button10Click();
    void Button11Click();
    void Button4Click();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();
    void ScrollBar4Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void TrackBar1Change();
    void PaintBox1Paint(QPainter& canvas);
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();

    // Whether the one-time activation step has run.
    bool Activated() const { return ActivationDone; }

    // Puts an image on the system clipboard; false when the clipboard could not be taken.
    // Replaceable, so that a refused clipboard can be shown without a real one.
    std::function<bool(const QImage&)> PutImageOnClipboard;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    orbit::OrbitKind SelectedOrbitKind() const;
    void RefreshScene();
    void PlacePlanet();
    void PlaceStar();
    void DrawOrbitPath();
    void DrawPlaneFrame();
    void SizePlanetDisc();
    void SnapViewAngleAndDrawFrame();
    void OrderBodies();
    void TurnStepCommon();
    std::string DecimalSeparator() const;

    // Builds every control with its place, look and initial state (Unit1_layout.cpp).
    void CreateControls();
    // Binds the controls' events to the handlers, after their initial positions are set.
    void BindEvents();
    void RunActivationOnce();

    QScrollArea* ScrollArea = nullptr;
    QWidget* Client = nullptr;
    bool ActivationDone = false;
};
