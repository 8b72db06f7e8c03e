#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// The assets-manager id under which a tournament's "image" link is loaded:
// "mtt-img-" and the SHA-1 of the whole link in hex, with the file's
// extension kept, so that two links ending in the same file name never share
// a texture. Only https links count (plain http to the loopback host, for the
// test servers); any other link gives the empty id and is not downloaded.
// Shared by the tournament lobby and the tournament buy-in popup. Any thread.
//   TndTournamentImageTextureId("https://cdn.example/a/banner.png");  // "mtt-img-3f…e1.png"
TTndString<char> TndTournamentImageTextureId(const TTndString<char>& link);

}  // namespace tndpokerlib
