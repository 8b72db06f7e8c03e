#include "platform/x11_dpi.h"

#include <charconv>
#include <optional>

#include "platform/numeric_cast.h"

namespace platform {

namespace {

constexpr uint32_t kDefaultDpi = 96;
constexpr double kMinDpi = 48;
constexpr double kMaxDpi = 960;
constexpr double kMmPerInch = 25.4;
constexpr std::string_view kDpiResource = "Xft.dpi";

std::optional<uint32_t> Plausible(double dpi) {
  if (!(dpi >= kMinDpi && dpi <= kMaxDpi)) return std::nullopt;
  return ClampToInteger<uint32_t>(dpi + 0.5);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The value of the resource's own line ("Xft.dpi:\t144"), read in the "C"
// locale whatever the program's is.
std::optional<uint32_t> FromResources(std::string_view resources) {
  while (!resources.empty()) {
    const size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || TrimBlanks(line.substr(0, colon)) != kDpiResource) continue;
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    double dpi = 0;
    const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
    if (error != std::errc() || rest != value.data() + value.size()) return std::nullopt;
    return Plausible(dpi);
  }
  return std::nullopt;
}

}  // namespace

uint32_t X11Dpi(std::string_view resources, int32_t screenWidthPixels, int32_t screenWidthMm) {
  if (const auto dpi = FromResources(resources)) return *dpi;
  if (screenWidthPixels <= 0 || screenWidthMm <= 0) return kDefaultDpi;
  return Plausible(screenWidthPixels * kMmPerInch / screenWidthMm).value_or(kDefaultDpi);
}

}  // namespace platform
