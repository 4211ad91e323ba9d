// SPDX-License-Identifier: GPL-3.0-or-later
// The core's window as a front end would show it, without a toolkit: a front end that records
// what the core asks of it, and a form built, shown and activated like the desktop's.
#pragma once

#include "form.h"

#include <string>
#include <utility>
#include <vector>

namespace support {

class TRecordingFrontEnd : public core::TFrontEnd {
public:
    explicit TRecordingFrontEnd(std::string separator = ",") : Separator(std::move(separator)) {}

    // What the core asked for, in order.
    int PendingEventRuns = 0;
    std::vector<std::string> Errors;
    std::vector<core::TSurface> Clipboard;
    int ClipboardRequests = 0; // taken or refused
    bool ClipboardRefuses = false;
    bool Closed = false;
    std::string Separator;
    // The scene whose pending repaints run with the pending events.
    core::TScene* Scene = nullptr;

    void ProcessPendingEvents() override {
        ++PendingEventRuns;
        if (Scene != nullptr) {
            Scene->Flush();
        }
    }
    bool PutPictureOnClipboard(const core::TSurface& picture) override {
        ++ClipboardRequests;
        if (ClipboardRefuses) {
            return false;
        }
        Clipboard.push_back(picture);
        return true;
    }
    void ShowClipboardError(std::string_view text) override { Errors.emplace_back(text); }
    void CloseWindow() override { Closed = true; }
    std::string DecimalSeparator() const override { return Separator; }
};

// The system's decimal separator a form is built with.
struct TSeparator {
    std::string Text;
};

// Built (FormCreate ran), shown (the scene's first show) and activated (FormActivate ran), as
// the window is when a user first sees it. Run(handler) runs a handler and the repaint after it.
struct TShownForm {
    TRecordingFrontEnd FrontEnd;
    core::TForm1 Form{FrontEnd};

    explicit TShownForm(bool activate = true) { ShowFirstTime(activate); }
    // With the user's decimal separator, which the create step already reads.
    explicit TShownForm(const TSeparator& separator, bool activate = true)
        : FrontEnd(separator.Text) {
        ShowFirstTime(activate);
    }

    void Run(void (core::TForm1::*handler)()) {
        (Form.*handler)();
        Form.Panel1->Flush();
    }
    // A scroll bar or the track bar moved to `position`, and its change handler.
    void Move(core::TControl& control, int position, void (core::TForm1::*handler)()) {
        control.Position = position;
        Run(handler);
    }
    // A radio button clicked: its handler runs only when it becomes checked.
    bool Click(core::TControl& radio, void (core::TForm1::*handler)()) {
        if (!Form.CheckRadio(radio)) {
            return false;
        }
        Run(handler);
        return true;
    }
    // Ticks of a timer while it is enabled, as a front end runs them.
    int Tick(core::TControl& timer, void (core::TForm1::*handler)(), int ticks) {
        int ran = 0;
        for (; ran < ticks && timer.Enabled; ++ran) {
            Run(handler);
        }
        return ran;
    }
    const core::TSurface& Scene() const { return Form.Panel1->Surface(); }

private:
    void ShowFirstTime(bool activate) {
        FrontEnd.Scene = Form.Panel1;
        Form.Panel1->Shown();
        if (activate) {
            Form.Activate();
        }
        Form.Panel1->Flush();
    }
};

} // namespace support
