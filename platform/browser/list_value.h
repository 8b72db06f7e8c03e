#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser/value.h"

namespace platform::browser {

// The argument list of a process message: values by index. Setting past the
// end grows the list with empty values; reading past the end gives an empty
// value's zero. Not thread-safe; a message is built on one thread and read
// on another only after it was handed over.
class CListValue {
 public:
  static std::shared_ptr<CListValue> Create();

  size_t GetSize() const { return m_values.size(); }
  void SetSize(size_t size) { m_values.resize(size); }
  EValueType GetType(size_t index) const;
  const CValue& GetValue(size_t index) const;
  bool GetBool(size_t index) const { return GetValue(index).GetBool(); }
  int32_t GetInt(size_t index) const { return GetValue(index).GetInt(); }
  double GetDouble(size_t index) const { return GetValue(index).GetDouble(); }
  std::string GetString(size_t index) const { return GetValue(index).GetString(); }

  void SetValue(size_t index, CValue value);
  void SetNull(size_t index) { SetValue(index, CValue()); }
  void SetBool(size_t index, bool value) { SetValue(index, CValue::Bool(value)); }
  void SetInt(size_t index, int32_t value) { SetValue(index, CValue::Int(value)); }
  void SetDouble(size_t index, double value) { SetValue(index, CValue::Double(value)); }
  void SetString(size_t index, std::string value) { SetValue(index, CValue::String(std::move(value))); }

 private:
  std::vector<CValue> m_values;
};

}  // namespace platform::browser
