#pragma once

#include "foundation/string.h"

// Switches the client's texts to the language the player picked: the
// start-up texts of that language, then the lobby's, into the default
// localizer, and every window is told (4108) once both are in. False,
// changing nothing, for a code that is not a language code or a language
// the client has no start-up texts of, and for the language already shown.
// Called by the shell on the user settings' announcement of "language", on
// the main window's message thread.
bool TndSwitchLanguage(const TTndString<char>& code);
