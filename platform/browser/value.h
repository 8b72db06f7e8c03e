#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform::browser {

enum class EValueType { kEmpty, kBool, kInt, kDouble, kString };

// One typed value of a process message's argument list or a preference:
// empty, bool, 32-bit integer, double or UTF-8 text. A getter asked for
// another type than the value holds returns that type's zero.
class CValue {
 public:
  CValue() = default;
  static CValue Bool(bool value);
  static CValue Int(int32_t value);
  static CValue Double(double value);
  static CValue String(std::string value);

  EValueType GetType() const { return static_cast<EValueType>(m_value.index()); }
  bool GetBool() const;
  int32_t GetInt() const;
  double GetDouble() const;
  std::string GetString() const;

 private:
  std::variant<std::monostate, bool, int32_t, double, std::string> m_value;
};

}  // namespace platform::browser
