#pragma once

#include "foundation/string.h"

// Whether the text may name a language file: two or three letters,
// optionally followed by '_' or '-' and two to four letters ("da_DK").
// Codes come from settings and configuration and end up in file paths.
bool TndIsLanguageCode(const TTndString<char>& code);
