#include "platform/browser/value.h"

namespace platform::browser {

CValue CValue::Bool(bool value) {
  CValue made;
  made.m_value = value;
  return made;
}

CValue CValue::Int(int32_t value) {
  CValue made;
  made.m_value = value;
  return made;
}

CValue CValue::Double(double value) {
  CValue made;
  made.m_value = value;
  return made;
}

CValue CValue::String(std::string value) {
  CValue made;
  made.m_value = std::move(value);
  return made;
}

bool CValue::GetBool() const {
  const bool* value = std::get_if<bool>(&m_value);
  return value ? *value : false;
}

int32_t CValue::GetInt() const {
  const int32_t* value = std::get_if<int32_t>(&m_value);
  return value ? *value : 0;
}

double CValue::GetDouble() const {
  const double* value = std::get_if<double>(&m_value);
  return value ? *value : 0.0;
}

std::string CValue::GetString() const {
  const std::string* value = std::get_if<std::string>(&m_value);
  return value ? *value : std::string();
}

}  // namespace platform::browser
