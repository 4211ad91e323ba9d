// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window over the core: input forwarded to the handlers, their changes shown.
#include "main_window.h"

#include "picture_image.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMessageBox>

TMainWindow::TMainWindow(QWidget* parent)
    : QWidget(parent), Core(static_cast<core::TFrontEnd&>(*this)),
      PutImageOnClipboard(desktop::PutImageOnClipboard) {
    CreateControls();
    ShowCoreState();
    BindEvents();
    // A bare X server never activates the window unless it is clicked; then the activation
    // step follows the first paint of the scene instead.
    Panel1->installEventFilter(this);
}

TMainWindow::~TMainWindow() = default;

bool TMainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        RunActivationOnce();
    }
    return QWidget::event(event);
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::Paint && !Core.Activated()) {
        QTimer::singleShot(0, this, [this] { RunActivationOnce(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TMainWindow::RunActivationOnce() {
    if (!Core.Activated()) {
        Core.Activate();
        ShowCoreState();
    }
}

void TMainWindow::Run(void (core::TForm1::*handler)()) {
    (Core.*handler)();
    ShowCoreState();
}

TMainWindow::TMirror* TMainWindow::MirrorOf(const core::TControl* control) {
    for (TMirror& mirror : Mirrors) {
        if (mirror.Control == control) {
            return &mirror;
        }
    }
    return nullptr;
}

void TMainWindow::ShowCoreState() {
    // Hidden first, then shown: a button that hides itself with the focus hands it to the one
    // that takes its place, which must still be hidden then.
    for (TMirror& mirror : Mirrors) {
        if (mirror.Widget != nullptr && mirror.Visible && !mirror.Control->Visible) {
            mirror.Visible = false;
            mirror.Widget->hide();
        }
    }
    for (TMirror& mirror : Mirrors) {
        const core::TControl& control = *mirror.Control;
        if (mirror.Timer != nullptr) {
            // A running timer enabled again keeps its interval; one stopped and started within
            // the handler starts afresh.
            if (!control.Enabled) {
                if (mirror.Timer->isActive()) {
                    mirror.Timer->stop();
                }
            } else if (!mirror.Timer->isActive() || control.Starts != mirror.Starts) {
                mirror.Timer->start();
            }
            mirror.Starts = control.Starts;
            continue;
        }
        if (mirror.Widget == nullptr) {
            continue;
        }
        if (!mirror.Visible && control.Visible) {
            mirror.Visible = true;
            mirror.Widget->show();
        }
        if (mirror.Enabled != control.Enabled) {
            mirror.Enabled = control.Enabled;
            mirror.Widget->setEnabled(control.Enabled);
        }
        // Typed text stays until a handler writes the field again.
        if (mirror.TextWrites != control.TextWrites) {
            mirror.TextWrites = control.TextWrites;
            if (auto* edit = qobject_cast<QLineEdit*>(mirror.Widget)) {
                edit->setText(QString::fromStdString(control.Text));
            }
        }
    }
    Panel1->ShowDirty();
    Image1->ShowDirty();
}

QWidget* TMainWindow::WidgetOf(std::string_view name) const {
    for (const TMirror& mirror : Mirrors) {
        if (mirror.Control->Row.Name == name) {
            return mirror.Widget;
        }
    }
    if (name == "Panel1") {
        return Panel1;
    }
    if (name == "Image1") {
        return Image1;
    }
    return nullptr;
}

void TMainWindow::ProcessPendingEvents() {
    // The window must show the handler's state so far, the stopped timers among it, before
    // other events run.
    ShowCoreState();
    QApplication::processEvents();
}

bool TMainWindow::PutPictureOnClipboard(const core::TSurface& picture) {
    return PutImageOnClipboard(PictureImage(picture));
}

void TMainWindow::ShowClipboardError(std::string_view text) {
    QMessageBox::critical(this, QStringLiteral("Sternpendel"),
                          QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void TMainWindow::CloseWindow() {
    ShowCoreState();
    close();
}

std::string TMainWindow::DecimalSeparator() const {
    return QLocale().decimalPoint().toStdString();
}
