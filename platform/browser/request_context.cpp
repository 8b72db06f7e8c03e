#include "platform/browser/request_context.h"

namespace platform::browser {

std::shared_ptr<CRequestContext> CRequestContext::GetGlobalContext() {
  static const std::shared_ptr<CRequestContext> context = std::make_shared<CRequestContext>();
  return context;
}

bool CRequestContext::SetPreference(const std::string& name, const CValue& value, std::string& error) {
  if (name.empty()) {
    error = "empty preference name";
    return false;
  }
  const std::lock_guard<std::mutex> hold(m_lock);
  m_preferences[name] = value;
  return true;
}

bool CRequestContext::HasPreference(const std::string& name) const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_preferences.count(name) != 0;
}

CValue CRequestContext::GetPreference(const std::string& name) const {
  const std::lock_guard<std::mutex> hold(m_lock);
  const auto found = m_preferences.find(name);
  return found == m_preferences.end() ? CValue() : found->second;
}

void CRequestContext::ClearPreferences() {
  const std::lock_guard<std::mutex> hold(m_lock);
  m_preferences.clear();
}

}  // namespace platform::browser
