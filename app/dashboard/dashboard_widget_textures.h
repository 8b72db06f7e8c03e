#pragma once

#include "foundation/string.h"

class CTndVariant;

// The texture list a widget loads from its definition's "textures": the
// value itself when it is a list; for a record keyed by a promotion variant
// or theme, the entry of `key` (none for an empty key or a key it lacks).
// The definition is read at every load, so a changed key brings its own.
const CTndVariant* TndDashboardTexturesFor(const CTndVariant* textures, const TTndString<char>& key);
