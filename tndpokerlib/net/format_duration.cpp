#include "tndpokerlib/net/format_duration.h"

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

constexpr uint64_t kHour = 3600;
constexpr uint64_t kDay = 24 * kHour;

TTndString<char> UnitText(const char* id, const char* fallback) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CLangLocalizer* localizer = boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
  if (localizer == nullptr) return fallback;
  TTndString<char> text = localizer->GetText(id, false);
  return text.empty() ? TTndString<char>(fallback) : text;
}

using TUnit = unsigned long long;

}  // namespace

TTndString<char>& TndFormatDuration(TTndString<char>& out, uint64_t seconds, bool clockForm, bool shortForm) {
  const TUnit hours = seconds / kHour;
  const TUnit minutes = seconds % kHour / 60;
  const TUnit secondsPart = seconds % 60;
  if (seconds < kHour) {
    if (clockForm) return out = TTndString<char>::Format("%02llu:%02llu", minutes, secondsPart);
    if (shortForm) return out = TTndString<char>::Format("%llu:%02llu", minutes, secondsPart);
    return out = TTndString<char>::Format("%llu%s", minutes, UnitText("units.minutesShorter", "min").c_str());
  }
  if (clockForm) return out = TTndString<char>::Format("%llu:%02llu:%02llu", hours, minutes, secondsPart);
  if (seconds < kDay) {
    return out = TTndString<char>::Format("%lluh %llu%s", hours, minutes,
                                          UnitText("units.minutesShorter", "min").c_str());
  }
  const TUnit days = seconds / kDay;
  const TUnit hoursPart = hours % 24;
  if (hoursPart == 0 || days >= 30) {
    return out = TTndString<char>::Format("%llu %s", days, UnitText("units.days", "days").c_str());
  }
  return out = TTndString<char>::Format("%llud %llu%s", days, hoursPart, UnitText("units.h", "h").c_str());
}

TTndString<char> TndFormatDuration(uint64_t seconds, bool clockForm, bool shortForm) {
  TTndString<char> text;
  return TndFormatDuration(text, seconds, clockForm, shortForm);
}

TTndString<char> TndFormatTimeUntil(uint64_t serverSeconds) {
  const int64_t now = TndGetServerTime();
  const uint64_t nowSeconds = now < 0 ? 0 : static_cast<uint64_t>(now);
  if (serverSeconds <= nowSeconds) return TTndString<char>();
  return TndFormatDuration(serverSeconds - nowSeconds, false, true);
}

}  // namespace tndpokerlib
