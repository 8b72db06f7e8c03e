#include "tndpokerlib/net/user_time_zone.h"

#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/net/time_zone_info.h"

namespace tndpokerlib {

namespace {

constexpr const char* kZoneKey = "timeZone";
constexpr const char* kOffsetKey = "timeZoneOffset";
constexpr const char* kAbbreviationKey = "timeZoneAbbreviation";

struct SUserTimeZone {
  TTndString<char> name;
  int32_t offsetMinutes = 60;
  TTndString<char> abbreviation = "CET";
};

// Guards the kept zone and the settings source; never held while the
// settings are called.
std::mutex& StateMutex() {
  static std::mutex mutex;
  return mutex;
}

SUserTimeZone& Kept() {
  static SUserTimeZone zone;
  return zone;
}

TndUserTimeZoneSettingsSource& Source() {
  static TndUserTimeZoneSettingsSource source;
  return source;
}

ITndUserTimeZoneSettings* Settings() {
  TndUserTimeZoneSettingsSource source;
  {
    const std::lock_guard lock(StateMutex());
    source = Source();
  }
  return source ? source() : nullptr;
}

uint64_t ServerNow() {
  const int64_t now = TndGetServerTime();
  return now < 0 ? 0 : static_cast<uint64_t>(now);
}

// The zone evaluated at the server's now; false for a zone the database does not know.
bool Evaluate(const TTndString<char>& name, SUserTimeZone& zone) {
  int offsetMinutes = 0;
  TTndString<char> abbreviation;
  if (!TndGetTimeZoneInfoAt(name, ServerNow(), offsetMinutes, abbreviation)) return false;
  zone = {name, offsetMinutes, abbreviation};
  return true;
}

void Keep(const SUserTimeZone& zone) {
  const std::lock_guard lock(StateMutex());
  Kept() = zone;
}

SUserTimeZone KeptCopy() {
  const std::lock_guard lock(StateMutex());
  return Kept();
}

void StoreWhereDifferent(ITndUserTimeZoneSettings& settings, const char* key, const CTndVariant& value) {
  CTndVariant stored;
  // By value: the settings may hold the number in another integer type after a server merge.
  if (settings.GetValue(key, stored) && stored.Equals(value)) return;
  settings.SetValue(key, value);
}

}  // namespace

void TndSetUserTimeZoneSettingsSource(TndUserTimeZoneSettingsSource source) {
  const std::lock_guard lock(StateMutex());
  Source() = std::move(source);
}

void TndUpdateUserTimeZone() {
  ITndUserTimeZoneSettings* settings = Settings();
  if (settings == nullptr) return;
  CTndVariant name;
  if (!settings->GetValue(kZoneKey, name) || name.GetType() != CTndVariant::TYPE_STRING) return;
  SUserTimeZone zone;
  if (!Evaluate(name.GetStringRef(), zone)) return;
  Keep(zone);
  CTndVariant offset;
  offset.SetInt32(zone.offsetMinutes);
  StoreWhereDifferent(*settings, kOffsetKey, offset);
  StoreWhereDifferent(*settings, kAbbreviationKey, CTndVariant(zone.abbreviation));
}

bool TndSetUserTimeZone(const TTndString<char>& zone) {
  if (zone == KeptCopy().name) return false;
  SUserTimeZone evaluated;
  if (!Evaluate(zone, evaluated)) return false;
  ITndUserTimeZoneSettings* settings = Settings();
  if (settings == nullptr) return false;
  Keep(evaluated);
  CTndVariant values;
  values.SetKey(kZoneKey, zone);
  values.SetKey(kOffsetKey, evaluated.offsetMinutes);
  values.SetKey(kAbbreviationKey, evaluated.abbreviation);
  settings->SetValues(values);
  return true;
}

void TndGetUserTimeZoneOffset(uint64_t instant, int32_t& offsetMinutes, TTndString<char>& abbreviation) {
  const SUserTimeZone kept = KeptCopy();
  int offsetAtInstant = 0;
  if (!kept.name.empty() && TndGetTimeZoneInfoAt(kept.name, instant, offsetAtInstant, abbreviation)) {
    offsetMinutes = offsetAtInstant;
    return;
  }
  offsetMinutes = kept.offsetMinutes;
  abbreviation = kept.abbreviation;
}

int32_t TndGetUserTimeZoneOffsetMinutes() { return KeptCopy().offsetMinutes; }

TTndString<char> TndGetUserTimeZoneAbbreviation() { return KeptCopy().abbreviation; }

TTndString<char> TndGetUserTimeZoneName() { return KeptCopy().name; }

void TndResetUserTimeZone() { Keep(SUserTimeZone()); }

}  // namespace tndpokerlib
