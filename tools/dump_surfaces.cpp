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
#include <map>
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

using THandler = void (core::TForm1::*)();
const std::map<std::string, THandler> Handlers = {
    {"Button1Click", &core::TForm1::Button1Click},   {"Button2Click", &core::TForm1::Button2Click},
    {"Button3Click", &core::TForm1::Button3Click},   {"Button4Click", &core::TForm1::Button4Click},
    {"Button7Click", &core::TForm1::Button7Click},   {"Button8Click", &core::TForm1::Button8Click},
    {"Button9Click", &core::TForm1::Button9Click},   {"Button10Click", &core::TForm1::Button10Click},
    {"Button11Click", &core::TForm1::Button11Click}, {"ScrollBar1Change", &core::TForm1::ScrollBar1Change},
    {"ScrollBar2Change", &core::TForm1::ScrollBar2Change},
    {"ScrollBar3Change", &core::TForm1::ScrollBar3Change},
    {"ScrollBar4Change", &core::TForm1::ScrollBar4Change},
    {"RadioButton1Click", &core::TForm1::RadioButton1Click},
    {"RadioButton2Click", &core::TForm1::RadioButton2Click},
    {"RadioButton3Click", &core::TForm1::RadioButton3Click},
    {"RadioButton4Click", &core::TForm1::RadioButton4Click},
    {"TrackBar1Change", &core::TForm1::TrackBar1Change}, {"Timer1Timer", &core::TForm1::Timer1Timer},
    {"Timer2Timer", &core::TForm1::Timer2Timer},     {"Timer3Timer", &core::TForm1::Timer3Timer},
    {"Timer4Timer", &core::TForm1::Timer4Timer},
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: dump-surfaces DIR [Handler|Handler*COUNT|Control=POSITION|Control!]...\n";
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
        const auto handler = Handlers.find(step);
        if (handler == Handlers.end()) {
            std::cerr << "no handler " << step << '\n';
            return 2;
        }
        for (int n = 0; n < count; ++n) {
            (form.*(handler->second))();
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
