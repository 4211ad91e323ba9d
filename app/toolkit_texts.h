// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's own texts (the edit fields' and scroll bars' context menus, the buttons of a
// message box) in German, like every other text of the window.
#pragma once

// Installs Qt's German translation where the system has it (Debian: qt6-translations-l10n);
// without it those few texts stay English. Call it once the application object exists.
// Returns whether the translation was found.
bool InstallGermanToolkitTexts();
