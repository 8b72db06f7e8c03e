#include "platform/browser/v8_value.h"

namespace platform::browser {

std::shared_ptr<CV8Value> CV8Value::CreateUndefined() { return std::make_shared<CV8Value>(); }

std::shared_ptr<CV8Value> CV8Value::CreateNull() {
  auto value = std::make_shared<CV8Value>();
  value->m_kind = EKind::kNull;
  return value;
}

std::shared_ptr<CV8Value> CV8Value::CreateBool(bool flag) {
  auto value = std::make_shared<CV8Value>();
  value->m_kind = EKind::kBool;
  value->m_bool = flag;
  return value;
}

std::shared_ptr<CV8Value> CV8Value::CreateInt(int32_t number) {
  auto value = std::make_shared<CV8Value>();
  value->m_kind = EKind::kInt;
  value->m_int = number;
  return value;
}

std::shared_ptr<CV8Value> CV8Value::CreateDouble(double number) {
  auto value = std::make_shared<CV8Value>();
  value->m_kind = EKind::kDouble;
  value->m_double = number;
  return value;
}

std::shared_ptr<CV8Value> CV8Value::CreateString(std::string text) {
  auto value = std::make_shared<CV8Value>();
  value->m_kind = EKind::kString;
  value->m_string = std::move(text);
  return value;
}

std::shared_ptr<CV8Value> CV8Value::CreateObject() {
  auto value = std::make_shared<CV8Value>();
  value->m_kind = EKind::kObject;
  return value;
}

}  // namespace platform::browser
