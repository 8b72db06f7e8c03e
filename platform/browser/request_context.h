#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/browser/value.h"

namespace platform::browser {

// The browser-wide request context and its preferences. The layer keeps
// every preference set, so that tests can read what the client chose.
class CRequestContext {
 public:
  static std::shared_ptr<CRequestContext> GetGlobalContext();

  // False with a reason in `error` for an empty name.
  bool SetPreference(const std::string& name, const CValue& value, std::string& error);
  bool HasPreference(const std::string& name) const;
  CValue GetPreference(const std::string& name) const;
  void ClearPreferences();

 private:
  mutable std::mutex m_lock;
  std::map<std::string, CValue> m_preferences;
};

}  // namespace platform::browser
