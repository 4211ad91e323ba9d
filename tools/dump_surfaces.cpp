// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the core without any toolkit through a list of handlers, as a front end would (each
// followed by the scene's repaint), and writes the scene and the diagram as PPM pictures. The
// browser edition's tests compare its canvases with these.
//   dump-surfaces DIR [Handler | Handler*COUNT | Control=POSITION | Control!] ...
// Control=POSITION sets a scroll bar's or the track bar's position; Control! checks a radio
// button. Handlers run on the window shown and activated as at start-up.
#include "form.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

class TFrontEnd : public core::TFrontEnd {
public:
    core::TScene* Scene = nullptr;
    void ProcessPendingEvents() override {
        if (Scene != nullptr) {
            Scene->Flush();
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
        std::cerr
            << "usage: dump-surfaces DIR [Handler|Handler*COUNT|Control=POSITION|Control!]...\n";
        return 2;
    }
    TFrontEnd frontEnd;
    core::TForm1 form(frontEnd);
    frontEnd.Scene = form.Panel1;
    form.Panel1->Shown();
    form.Activate();
    form.Panel1->Flush();
    for (int i = 2; i < argc; ++i) {
        std::string step = argv[i];
        if (const auto equals = step.find('='); equals != std::string::npos) {
            core::TControl* control = form.Control(step.substr(0, equals));
            if (control == nullptr) {
                std::cerr << "no control " << step << '\n';
                return 2;
            }
            control->Position = std::atoi(step.c_str() + equals + 1);
            continue;
        }
        if (!step.empty() && step.back() == '!') {
            core::TControl* control = form.Control(step.substr(0, step.size() - 1));
            if (control == nullptr || !form.CheckRadio(*control)) {
                std::cerr << "cannot check " << step << '\n';
                return 2;
            }
            continue;
        }
        int count = 1;
        if (const auto star = step.find('*'); star != std::string::npos) {
            count = std::atoi(step.c_str() + star + 1);
            step.resize(star);
        }
        const core::THandler handler = core::HandlerNamed(step);
        if (handler == nullptr) {
            std::cerr << "no handler " << step << '\n';
            return 2;
        }
        for (int n = 0; n < count; ++n) {
            (form.*handler)();
            form.Panel1->Flush();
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
