#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// The names the bonus-time scene gives its card art, texts and countdown,
// from the game definition's formats and the server's values. A server text
// is only ever an argument of a format, and a format fills in only when its
// conversions are exactly the ones expected, so neither a theme nor a
// definition can make printf read what it was not given. Pure; any thread.

// A theme enters file paths only when it is 1-32 of [a-z0-9_-].
bool TndIsBonusTimeTheme(const TTndString<char>& theme);

// `format` (one "%s", then one "%d"; "%%" allowed) filled with the theme and
// the card-art number; false, `file` emptied, for another format or a theme
// that may not enter a path.
bool TndBonusTimeCardTextureFile(const TTndString<char>& format, const TTndString<char>& theme, int32_t card,
                                 TTndString<char>& file);

// `format` (one "%s"; "%%" allowed) filled with the theme, as the theme's
// backgrounds and card backs name their files; false, `file` emptied, as above.
bool TndBonusTimeThemeFile(const TTndString<char>& format, const TTndString<char>& theme, TTndString<char>& file);

// `format` (one "%d"; "%%" allowed) filled with `number`: texture ids of card
// art, language ids of prizes. Empty for another format.
TTndString<char> TndBonusTimeNumberedId(const TTndString<char>& format, int32_t number);

// The countdown's digits: minutes and seconds, two digits each ("0115" for 75).
TTndString<char> TndBonusTimeTimeLeftText(int32_t seconds);

// The frame an animation resumes at on a stage with `frames` frames, from the
// position it had of `savedFrames`; 0 when no frame count was saved.
int32_t TndBonusTimeResumeFrame(int32_t savedPosition, int32_t savedFrames, int32_t frames);

}  // namespace tndpokerlib
