#include "tndpokerlib/promogames/bonus_time_card_art.h"

#include <cmath>

namespace tndpokerlib {

namespace {

constexpr size_t kMaxThemeLength = 32;

// The format's conversions, in order, are exactly `expected` ("sd": one %s,
// then one %d), with no flags, widths or lengths; "%%" is no conversion.
bool TakesExactly(const TTndString<char>& format, const char* expected) {
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 >= format.size()) return false;
    const char conversion = format[++i];
    if (conversion == '%') continue;
    if (expected[next] == '\0' || conversion != expected[next]) return false;
    ++next;
  }
  return expected[next] == '\0';
}

}  // namespace

bool TndIsBonusTimeTheme(const TTndString<char>& theme) {
  if (theme.empty() || theme.size() > kMaxThemeLength) return false;
  for (const char c : theme) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

bool TndBonusTimeCardTextureFile(const TTndString<char>& format, const TTndString<char>& theme, int32_t card,
                                 TTndString<char>& file) {
  file.clear();
  if (!TndIsBonusTimeTheme(theme) || !TakesExactly(format, "sd")) return false;
  file = TTndString<char>::Format(format.c_str(), theme.c_str(), card);
  return true;
}

bool TndBonusTimeThemeFile(const TTndString<char>& format, const TTndString<char>& theme, TTndString<char>& file) {
  file.clear();
  if (!TndIsBonusTimeTheme(theme) || !TakesExactly(format, "s")) return false;
  file = TTndString<char>::Format(format.c_str(), theme.c_str());
  return true;
}

TTndString<char> TndBonusTimeNumberedId(const TTndString<char>& format, int32_t number) {
  if (!TakesExactly(format, "d")) return {};
  return TTndString<char>::Format(format.c_str(), number);
}

TTndString<char> TndBonusTimeTimeLeftText(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  return TTndString<char>::Format("%02d%02d", seconds / 60, seconds % 60);
}

int32_t TndBonusTimeResumeFrame(int32_t savedPosition, int32_t savedFrames, int32_t frames) {
  if (savedFrames <= 0 || frames <= 0) return 0;
  return static_cast<int32_t>(std::floor(static_cast<double>(savedPosition) / savedFrames * frames + 0.5));
}

}  // namespace tndpokerlib
