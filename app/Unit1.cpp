// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"
TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Exoplaneten  -  Sternpendelsmethode"));
}
void TForm1::Show() { showMaximized(); }
