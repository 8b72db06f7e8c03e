#include "libvint/display/display_helpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/numeric_cast.h"
#include "libvint/core/device.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"

namespace libvint {

namespace {

constexpr double kPointsPerInch = 72.0;

// The number at the start of the text and the rest after it; false without one.
bool SplitNumber(std::string_view text, double& number, std::string_view& rest) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* const start = begin != end && *begin == '+' ? begin + 1 : begin;
  const std::from_chars_result result = std::from_chars(start, end, number);
  if (result.ec != std::errc() || !std::isfinite(number)) return false;
  rest = std::string_view(result.ptr, static_cast<size_t>(end - result.ptr));
  return true;
}

std::shared_ptr<IDisplayObject> ChildAt(const IDisplayObject* parent, int64_t index) {
  if (!parent || index < 0 || index >= parent->GetNumChildren()) return {};
  return parent->GetChildAt(static_cast<int32_t>(index));
}

int64_t LeadingInteger(std::string_view text) {
  int64_t value = 0;
  const char* begin = text.data();
  const char* const end = begin + text.size();
  while (begin != end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  if (begin != end && *begin == '+') ++begin;
  std::from_chars(begin, end, value);
  return value;
}

uint32_t ColorComponent(const TndVariantPtr& element) {
  const int64_t value = element ? element->ToInt64() : 0;
  return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 255));
}

bool IsIntegerType(int32_t type) { return type >= CTndVariant::TYPE_CHAR && type <= CTndVariant::TYPE_UINT64; }

}  // namespace

std::shared_ptr<IDisplayObject> TndGetChildByIndexPath(const IDisplayObject* root, const TTndString<char>& path) {
  if (!root || path.empty()) return {};
  std::shared_ptr<IDisplayObject> node;
  const IDisplayObject* parent = root;
  const std::string_view all(path);
  size_t start = 0;
  while (true) {
    const size_t slash = all.find('/', start);
    const std::string_view part = all.substr(start, slash == std::string_view::npos ? all.npos : slash - start);
    node = ChildAt(parent, LeadingInteger(part));
    if (!node || slash == std::string_view::npos) return node;
    parent = node.get();
    start = slash + 1;
  }
}

std::shared_ptr<IDisplayObject> TndGetChildByIndices(const IDisplayObject* root, const std::vector<int64_t>& indices) {
  if (!root || indices.empty()) return {};
  std::shared_ptr<IDisplayObject> node;
  const IDisplayObject* parent = root;
  for (const int64_t index : indices) {
    node = ChildAt(parent, index);
    if (!node) return {};
    parent = node.get();
  }
  return node;
}

uint32_t TndParseColor(const CTndVariant& value) {
  if (IsIntegerType(value.GetType())) {
    const uint32_t argb = static_cast<uint32_t>(value.ToUInt64() & 0xFFFFFFFFu);
    return (argb & 0xFF000000u) == 0 ? argb | 0xFF000000u : argb;
  }
  if (value.GetType() != CTndVariant::TYPE_VECTOR) return 0;
  const TndVariantVector& parts = value.GetVector();
  if (parts.size() == 3) {
    return 0xFF000000u | ColorComponent(parts[0]) << 16 | ColorComponent(parts[1]) << 8 | ColorComponent(parts[2]);
  }
  if (parts.size() == 4) {
    return ColorComponent(parts[0]) << 24 | ColorComponent(parts[1]) << 16 | ColorComponent(parts[2]) << 8 |
           ColorComponent(parts[3]);
  }
  return 0;
}

int32_t TndParseDimension(const TTndString<char>& text) {
  return TndParseDimension(text, CDevice::GetInstance()->GetDpi());
}

int32_t TndParseDimension(const TTndString<char>& text, int32_t dpi) {
  double number = 0.0;
  std::string_view unit;
  if (!SplitNumber(text, number, unit)) return 0;
  if (unit == "dp" || unit == "dip") number = number * dpi / kPointsPerInch;
  return TndClampToInteger<int32_t>(number);
}

int32_t TndParseTextAlign(const TTndString<char>& text) {
  static constexpr std::pair<std::string_view, int32_t> kWords[] = {
      {"left", kTextAlignLeft},        {"top", kTextAlignTop},       {"hcenter", kTextAlignHCenter},
      {"right", kTextAlignRight},      {"bottom", kTextAlignBottom}, {"vcenter", kTextAlignVCenter},
      {"hjustify", kTextAlignHJustify}};
  const std::string_view all(text);
  int32_t flags = 0;
  size_t start = 0;
  while (start <= all.size()) {
    const size_t bar = all.find('|', start);
    const std::string_view word = all.substr(start, bar == std::string_view::npos ? all.npos : bar - start);
    for (const auto& [name, flag] : kWords) {
      if (word == name) flags |= flag;
    }
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return flags;
}

int32_t TndParseScaleType(const TTndString<char>& text) {
  static constexpr std::string_view kNames[] = {"fitxy",      "fitstart",  "fitcenter", "fitend",      "center",
                                                "centercrop", "startcrop", "endcrop",   "centerinside"};
  TTndString<char> lower = text;
  lower.MakeLower();
  for (size_t index = 0; index < std::size(kNames); ++index) {
    if (std::string_view(lower) == kNames[index]) return static_cast<int32_t>(index);
  }
  return 2;
}

bool TndParseLayoutValue(const CTndVariant& value, int32_t& size, float& fraction) {
  int64_t pixels = 0;
  if (value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL) {
    pixels = TndClampToInteger<int64_t>(value.ToDouble());
  } else if (value.GetType() == CTndVariant::TYPE_STRING) {
    const TTndString<char>& text = value.GetStringRef();
    if (text == "match_parent" || text == "wrap_content") {
      size = text == "match_parent" ? kLayoutMatchParent : kLayoutWrapContent;
      return true;
    }
    double number = 0.0;
    std::string_view unit;
    if (!SplitNumber(text, number, unit)) return false;
    const int32_t code = unit == "%"    ? kLayoutPercentOfParent
                         : unit == "vw" ? kLayoutPercentOfViewportWidth
                         : unit == "vh" ? kLayoutPercentOfViewportHeight
                                        : 0;
    if (code != 0) {
      size = code;
      fraction = static_cast<float>(number / 100.0);
      return true;
    }
    pixels = TndParseDimension(text);
  } else {
    return false;
  }
  if (pixels < 0 || pixels > MEASURED_SIZE_MASK) return false;
  size = static_cast<int32_t>(pixels);
  return true;
}

}  // namespace libvint
