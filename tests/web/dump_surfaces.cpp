// SPDX-License-Identifier: GPL-3.0-or-later
// A front end that only records: runs the core without any toolkit through a list of inputs,
// each followed by taking its changes as a front end would, and writes the scene and the
// diagram as PPM pictures. The browser edition's tests compare its canvases with these.
//   dump-surfaces DIR [Control | Control*COUNT | Control=POSITION | wait=MS] ...
// Control clicks a button or a radio button, or ticks a timer (COUNT times); Control=POSITION
// moves a scroll bar or the track bar there; wait=MS idles that many milliseconds, as a page
// does between its tasks. The window is shown and activated as at start-up.
#include "form.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

class TFrontEnd : public core::TFrontEnd {
public:
    core::TForm1* Form = nullptr;
    void ProcessPendingEvents() override {
        if (Form != nullptr) {
            Form->TakeChanges();
        }
    }
    bool PutPictureOnClipboard(const core::TSurface&) override { return true; }
    void ShowClipboardError(std::string_view) override {}
    void CloseWindow() override {}
};

bool WritePpm(const std::string& path, const core::TSurface& surface) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << surface.Width() << ' ' << surface.Height() << "\n255\n";
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const core::TColour pixel = surface.Pixel(x, y);
            const char rgb[3] = {char(core::Red(pixel)), char(core::Green(pixel)),
                                 char(core::Blue(pixel))};
            out.write(rgb, 3);
        }
    }
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: dump-surfaces DIR [Control|Control*COUNT|Control=POSITION|wait=MS]...\n";
        return 2;
    }
    TFrontEnd frontEnd;
    core::TForm1 form(frontEnd);
    form.Panel1->Shown();
    frontEnd.Form = &form;
    form.Activate();
    form.TakeChanges();
    for (int i = 2; i < argc; ++i) {
        std::string step = argv[i];
        if (step.rfind("wait=", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(step.c_str() + 5)));
            continue;
        }
        int position = 0;
        int count = 1;
        const auto equals = step.find('=');
        if (equals != std::string::npos) {
            position = std::atoi(step.c_str() + equals + 1);
            step.resize(equals);
        } else if (const auto star = step.find('*'); star != std::string::npos) {
            count = std::atoi(step.c_str() + star + 1);
            step.resize(star);
        }
        const int control = core::LayoutIndex(step);
        const core::TControl* input = form.ControlAt(control);
        if (input == nullptr) {
            std::cerr << "no control " << step << '\n';
            return 2;
        }
        for (int n = 0; n < count; ++n) {
            const bool ran = equals != std::string::npos ? form.Move(control, position)
                             : input->Row.Kind == core::TControlKind::Timer ? form.Tick(control)
                                                                            : form.Click(control);
            if (!ran && input->Row.Kind != core::TControlKind::Radio) {
                std::cerr << "no handler ran for " << argv[i] << '\n';
                return 2;
            }
            form.TakeChanges();
        }
    }
    const std::string dir = argv[1];
    if (!WritePpm(dir + "/scene.ppm", form.Panel1->Surface()) ||
        !WritePpm(dir + "/diagram.ppm", form.Image1->Picture())) {
        std::cerr << "cannot write into " << dir << '\n';
        return 1;
    }
    return 0;
}
