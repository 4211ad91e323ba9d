// SPDX-License-Identifier: GPL-3.0-or-later
// Sternpendel: keeps the session from starting a message bus for it, puts the toolkit's own
// texts into German, creates the main window and runs the application.
#include "main_window.h"
#include "toolkit_texts.h"

#include <QApplication>
#include <QThreadPool>

#include <sys/stat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace {

bool applicationRunning = false;
QtMessageHandler previousHandler = nullptr;

// Without a display Qt ends with a fatal message about its platform plugin; say it plainly.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (applicationRunning) {
        previousHandler(type, context, message);
        return;
    }
    if (type == QtFatalMsg) {
        std::fputs("Sternpendel: Es ist keine grafische Anzeige erreichbar, daher kann das "
                   "Programmfenster nicht geöffnet werden.\n",
                   stderr);
        std::_Exit(EXIT_FAILURE);
    }
    // While the application object is built, the platform plugin's complaints would only
    // precede the sentence above; a working start prints nothing here either.
}

// Qt's accessibility bridge asks the session bus whether a screen reader listens. Where the
// session has no bus, libdbus would start one through dbus-launch and leave that daemon
// running after the program ends; an address that leads nowhere keeps it from starting one.
// A session that has a bus keeps it, and with it the screen reader.
void KeepFromStartingASessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    // libdbus looks for the bus of a systemd user session here before it starts one.
    const QByteArray runtimeDirectory = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (!runtimeDirectory.isEmpty() && stat((runtimeDirectory + "/bus").constData(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode)) {
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

// Qt's raster engine shares a tall fill or blend out among the global pool's threads, one per
// processor, each keeping a stack and a heap of its own; the window's fills are a few scroll
// bars and panels, for which one helper thread is enough. glibc would give every thread an
// arena of its own too, which the program's few threads, allocating little, do not need.
void KeepThreadsFew() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

int main(int argc, char* argv[]) {
    KeepFromStartingASessionBus();
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    KeepThreadsFew();
    QApplication application(argc, argv);
    applicationRunning = true;
    InstallGermanToolkitTexts();
    TMainWindow Form1;
    Form1.Show();
    return application.exec();
}
