// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "orbit_state.h"
#include <QWidget>
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    void Show();
    orbit::TOrbitState State;
};
