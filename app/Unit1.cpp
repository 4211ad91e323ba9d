// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QCloseEvent>
#include <QEvent>

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    CreateControls();
    FormCreate();
    BindEvents();
}

TForm1::~TForm1() = default;

bool TForm1::event(QEvent* event) { return QWidget::event(event); }

void TForm1::closeEvent(QCloseEvent* event) { QWidget::closeEvent(event); }

void TForm1::RunActivationOnce() {}
void TForm1::FormCreate() {}
void TForm1::FormActivate() {}
void TForm1::Button1Click() {}
void TForm1::Button3Click() {}
void TForm1::Button7Click() {}
void TForm1::Button8Click() {}
void TForm1::Button9Click() {}
void TForm1::Button2Click() {}
void TForm1::Button10Click() {}
void TForm1::Button11Click() {}
void TForm1::Button4Click() {}
void TForm1::ScrollBar1Change() {}
void TForm1::ScrollBar2Change() {}
void TForm1::ScrollBar3Change() {}
void TForm1::ScrollBar4Change() {}
void TForm1::RadioButton1Click() {}
void TForm1::RadioButton2Click() {}
void TForm1::RadioButton3Click() {}
void TForm1::RadioButton4Click() {}
void TForm1::TrackBar1Change() {}
void TForm1::PaintBox1Paint(QPainter&) {}
void TForm1::Timer1Timer() {}
void TForm1::Timer2Timer() {}
void TForm1::Timer3Timer() {}
void TForm1::Timer4Timer() {}
