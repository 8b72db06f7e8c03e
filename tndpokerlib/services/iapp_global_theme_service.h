#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

class CTndVariant;

namespace tndpokerlib {

inline constexpr const char* kAppGlobalThemeServiceGuid = "5119d369-8878-4a0d-b93f-802279604fc1";

// The application themes of the configuration, the one active now and its
// properties. Found by kAppGlobalThemeServiceGuid; lookups from any thread.
// Property pointers are borrowed until the next theme change.
class ITndAppGlobalThemeService : public ITndPokerLibService {
 public:
  ~ITndAppGlobalThemeService() override = default;

  // False when not started or no theme is active.
  virtual bool GetActiveThemeId(TTndString<char>& out) = 0;
  // The first theme in id order whose window holds the time; any state.
  virtual bool GetThemeIdAt(uint64_t time, TTndString<char>& out) = 0;
  // A property of the active theme: its "customProperties", then the service definition's.
  virtual bool GetThemeProperty(const TTndString<char>& key, CTndVariant** out) = 0;
  virtual bool GetThemePropertyAt(uint64_t time, const TTndString<char>& key, CTndVariant** out) = 0;
  virtual bool GetThemePropertyById(const TTndString<char>& themeId, const TTndString<char>& key,
                                    CTndVariant** out) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // GetActiveThemeId.
  bool GetActiveThemeName(TTndString<char>& out) { return GetActiveThemeId(out); }
  // GetThemeProperty (key, out).
  bool GetActiveThemeProperty(const TTndString<char>& key, CTndVariant** out) { return GetThemeProperty(key, out); }
  // GetThemePropertyById.
  bool GetThemeProperty(const TTndString<char>& themeId, const TTndString<char>& key, CTndVariant** out) {
    return GetThemePropertyById(themeId, key, out);
  }
  // GetThemePropertyById.
  bool GetThemeSection(const TTndString<char>& themeId, const TTndString<char>& section, CTndVariant** out) {
    return GetThemePropertyById(themeId, section, out);
  }
};

}  // namespace tndpokerlib
