#include "tndpokerlib/net/time_zone_info.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tndpokerlib/net/tzif_zone.h"

namespace tndpokerlib {

namespace {

std::string ZoneInfoFolder() {
  const char* configured = std::getenv("TZDIR");
  std::string folder = configured != nullptr && *configured != '\0' ? configured : "/usr/share/zoneinfo";
  if (folder.back() != '/') folder += '/';
  return folder;
}

// Zone names come from settings and server data: only relative paths of
// letters, digits, '_', '+' and '-' between single slashes are looked up, so
// that no name reaches a file outside the database.
bool IsZoneName(const TTndString<char>& zone) {
  if (zone.empty() || zone.size() > 255 || zone.front() == '/' || zone.back() == '/') return false;
  char previous = '/';
  for (const char c : zone) {
    const bool nameCharacter =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
    if (!nameCharacter && (c != '/' || previous == '/')) return false;
    previous = c;
  }
  return true;
}

// Loaded zones by name; a zone that failed to load is not kept, so that it is
// read again on the next request.
std::shared_ptr<const CTndTzifZone> FindZone(const TTndString<char>& zone) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const CTndTzifZone>> zones;
  {
    const std::lock_guard lock(mutex);
    const auto found = zones.find(zone);
    if (found != zones.end()) return found->second;
  }
  auto loaded = std::make_shared<CTndTzifZone>();
  if (!loaded->LoadFile(ZoneInfoFolder() + zone)) return nullptr;
  const std::lock_guard lock(mutex);
  return zones.emplace(zone, std::move(loaded)).first->second;
}

}  // namespace

bool TndGetTimeZoneInfoAt(const TTndString<char>& zone, uint64_t instant, int& offsetMinutes,
                          TTndString<char>& abbreviation) {
  if (!IsZoneName(zone)) return false;
  const std::shared_ptr<const CTndTzifZone> found = FindZone(zone);
  if (!found) return false;
  constexpr uint64_t kLatest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  int32_t offsetSeconds = 0;
  std::string designation;
  found->Evaluate(static_cast<int64_t>(std::min(instant, kLatest)), offsetSeconds, designation);
  offsetMinutes = offsetSeconds / 60;
  abbreviation = designation;
  return true;
}

}  // namespace tndpokerlib
