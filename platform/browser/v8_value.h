#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::browser {

// A page-script value as a native function sees it: undefined, null, bool,
// integer (a whole number within 32 bits), double, string, or any object
// (arrays and functions included, their content not carried).
class CV8Value {
 public:
  enum class EKind { kUndefined, kNull, kBool, kInt, kDouble, kString, kObject };

  static std::shared_ptr<CV8Value> CreateUndefined();
  static std::shared_ptr<CV8Value> CreateNull();
  static std::shared_ptr<CV8Value> CreateBool(bool value);
  static std::shared_ptr<CV8Value> CreateInt(int32_t value);
  static std::shared_ptr<CV8Value> CreateDouble(double value);
  static std::shared_ptr<CV8Value> CreateString(std::string value);
  static std::shared_ptr<CV8Value> CreateObject();

  EKind GetKind() const { return m_kind; }
  bool IsUndefined() const { return m_kind == EKind::kUndefined; }
  bool IsNull() const { return m_kind == EKind::kNull; }
  bool IsBool() const { return m_kind == EKind::kBool; }
  bool IsInt() const { return m_kind == EKind::kInt; }
  bool IsDouble() const { return m_kind == EKind::kDouble || m_kind == EKind::kInt; }
  bool IsString() const { return m_kind == EKind::kString; }
  bool IsObject() const { return m_kind == EKind::kObject; }
  bool GetBoolValue() const { return m_bool; }
  int32_t GetIntValue() const { return m_int; }
  double GetDoubleValue() const { return m_kind == EKind::kInt ? m_int : m_double; }
  const std::string& GetStringValue() const { return m_string; }

 private:
  EKind m_kind = EKind::kUndefined;
  bool m_bool = false;
  int32_t m_int = 0;
  double m_double = 0.0;
  std::string m_string;
};

}  // namespace platform::browser
