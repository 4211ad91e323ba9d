// SPDX-License-Identifier: GPL-3.0-or-later
// Sternpendel: creates the main window and runs the application, nothing more.
#include "Unit1.h"

#include <QApplication>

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

} // namespace

int main(int argc, char* argv[]) {
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argc, argv);
    applicationRunning = true;
    TForm1 Form1;
    Form1.Show();
    return application.exec();
}
