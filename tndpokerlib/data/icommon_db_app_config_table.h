#pragma once

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

inline constexpr const char* kAppConfigTableGuid = "dc21a8cd-8ec5-465e-9a6c-5bebb4cfee4e";

// The client configuration and the links configuration of the user's
// language, read from any thread.
class ITndCommonDBAppConfigTable {
 public:
  virtual ~ITndCommonDBAppConfigTable() = default;

  // Replaces the configuration by the JSON object in `text`; false, keeping
  // the previous one, when the text is no object with at least one key.
  virtual bool Update(const TTndString<char>& text) = 0;
  virtual void RequestLinksConfiguration() = 0;
  virtual bool GetValue(const TTndString<char>& key, CTndVariant& out) = 0;
  // The stored value; valid until the key is set again or the next Update.
  virtual bool GetValuePtr(const TTndString<char>& key, CTndVariant** out) = 0;
  // From the links configuration when it has the key, else from the configuration.
  virtual bool GetLink(const TTndString<char>& key, CTndVariant& out) = 0;
  virtual bool IsAnySeatSngEnabled() = 0;
  virtual bool IsSngGameTypeEnabled(const TTndString<char>& name) = 0;
  virtual bool IsLumoraEnabled() = 0;
  virtual bool SetValue(const TTndString<char>& key, const CTndVariant& value) = 0;
};

}  // namespace tndpokerlib
