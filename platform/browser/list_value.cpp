#include "platform/browser/list_value.h"

namespace platform::browser {

std::shared_ptr<CListValue> CListValue::Create() { return std::make_shared<CListValue>(); }

EValueType CListValue::GetType(size_t index) const { return GetValue(index).GetType(); }

const CValue& CListValue::GetValue(size_t index) const {
  static const CValue kEmpty;
  return index < m_values.size() ? m_values[index] : kEmpty;
}

void CListValue::SetValue(size_t index, CValue value) {
  if (index >= m_values.size()) {
    m_values.resize(index + 1);
  }
  m_values[index] = std::move(value);
}

}  // namespace platform::browser
