// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window over the core: input forwarded to the handlers, their changes shown.
#include "main_window.h"

#include "picture_image.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMessageBox>
#include <QSignalBlocker>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

TMainWindow::TMainWindow(QWidget* parent)
    : QWidget(parent), Core(static_cast<core::TFrontEnd&>(*this)),
      PutImageOnClipboard(desktop::PutImageOnClipboard) {
    CreateControls();
    ApplyChanges();
    BindEvents();
    // A bare X server never activates the window unless it is clicked; then the activation
    // step follows the first paint of the scene instead.
    SceneView->installEventFilter(this);
}

TMainWindow::~TMainWindow() {
    disconnect(FocusWatch);
}

bool TMainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        RunActivationOnce();
    }
    return QWidget::event(event);
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SceneView && event->type() == QEvent::Paint && !Core.Activated()) {
        QTimer::singleShot(0, this, [this] { RunActivationOnce(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TMainWindow::RunActivationOnce() {
    if (!Core.Activated()) {
        // The scene's paints need watching no longer.
        SceneView->removeEventFilter(this);
        Core.Activate();
        ApplyChanges();
#if defined(__GLIBC__)
        // Start-up frees far more than the running window ever takes again (the table's parse,
        // the font look-ups, the first paint's temporaries); glibc keeps such memory resident
        // unless it is asked to give it back. A second later, off the way to a usable window.
        QTimer::singleShot(1000, this, [] { malloc_trim(0); });
#endif
    }
}

void TMainWindow::Run(void (core::TForm1::*handler)()) {
    (Core.*handler)();
    ApplyChanges();
}

void TMainWindow::Input(bool ran) {
    if (ran) {
        ApplyChanges();
    }
}

void TMainWindow::ApplyChanges() {
    const core::TChanges& changes = Core.TakeChanges();
    Applying = true;
    for (const core::TControlChange& change : changes.Controls) {
        if (QTimer* timer = TimerAt(change.Control)) {
            if (change.What & core::TimerStopped) {
                timer->stop();
            } else if (change.What & core::TimerStarted) {
                timer->start();
            }
            continue;
        }
        QWidget* widget = WidgetAt(change.Control);
        if (widget == nullptr) {
            continue;
        }
        if (change.What & core::ChangeVisible) {
            widget->setVisible(change.Visible);
        }
        if (change.What & core::ChangeEnabled) {
            widget->setEnabled(change.Enabled);
        }
        if (change.What & core::ChangeText) {
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                edit->setText(QString::fromUtf8(change.Text.data(), qsizetype(change.Text.size())));
            }
        }
        if (change.What & core::ChangePosition) {
            if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
                const QSignalBlocker quiet(slider);
                slider->setValue(change.Position);
            }
        }
        if (change.What & core::ChangeChecked) {
            if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
                radio->setChecked(change.Checked);
            }
        }
    }
    // A tick's segment of the diagram goes out with the scene's discs, in one pass of Qt's
    // repaint for both views.
    DiagramView->Repaint(changes.DiagramDirty, true);
    SceneView->Repaint(changes.SceneDirty);
    DiagramView->ShowWaiting();
    if (QWidget* focus = WidgetAt(changes.Focus)) {
        focus->setFocus(Qt::OtherFocusReason);
    }
    Applying = false;
    // What the toolkit did with the focus meanwhile (a hidden widget hands it on by itself)
    // is settled now; the core hears where it is.
    Core.Focus(RowOf(focusWidget()));
}

QWidget* TMainWindow::WidgetAt(int row) const {
    return row >= 0 && std::size_t(row) < Widgets.size() ? Widgets[std::size_t(row)] : nullptr;
}

QTimer* TMainWindow::TimerAt(int row) const {
    return row >= 0 && std::size_t(row) < Timers.size() ? Timers[std::size_t(row)] : nullptr;
}

int TMainWindow::RowOf(const QWidget* widget) const {
    if (widget == nullptr) {
        return -1;
    }
    const auto at = std::find(Widgets.begin(), Widgets.end(), widget);
    return at == Widgets.end() ? -1 : int(at - Widgets.begin());
}

void TMainWindow::ProcessPendingEvents() {
    // The window must show the handler's state so far, the stopped timers among it, before
    // other events run.
    ApplyChanges();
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
    ApplyChanges();
    close();
}

std::string TMainWindow::DecimalSeparator() const {
    return QLocale().decimalPoint().toStdString();
}
