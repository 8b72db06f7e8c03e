#include "platform/spine/atlas.h"

#include <charconv>
#include <cstdlib>

namespace platform::spine {

namespace {

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Values(std::string_view text) {
  std::vector<std::string_view> values;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    values.push_back(Trim(text.substr(start, end - start)));
    start = end + 1;
  }
  return values;
}

// Whole numbers saturate nowhere: an unreadable one counts as 0.
int32_t Int(const std::vector<std::string_view>& values, size_t at) {
  if (at >= values.size()) return 0;
  int32_t value = 0;
  const std::string_view text = values[at];
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

float Float(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const float value = std::strtof(copy.c_str(), &end);
  return end == copy.c_str() ? 0.0f : value;
}

int32_t Degrees(std::string_view text) {
  if (text == "true") return 90;
  if (text == "false") return 0;
  int32_t degrees = 0;
  std::from_chars(text.data(), text.data() + text.size(), degrees);
  degrees %= 360;
  return degrees < 0 ? degrees + 360 : degrees;
}

void ComputeUvs(const SAtlasPage& page, SAtlasRegion& region) {
  if (page.width <= 0 || page.height <= 0) return;
  const bool turned = region.degrees == 90 || region.degrees == 270;
  const double packedWidth = turned ? region.height : region.width;
  const double packedHeight = turned ? region.width : region.height;
  region.u = static_cast<float>(region.x / static_cast<double>(page.width));
  region.v = static_cast<float>(region.y / static_cast<double>(page.height));
  region.u2 = static_cast<float>((region.x + packedWidth) / page.width);
  region.v2 = static_cast<float>((region.y + packedHeight) / page.height);
}

}  // namespace

bool CAtlas::Load(std::string_view text, const TPageCallback& pageCallback) {
  std::vector<SAtlasPage> pages;
  std::vector<SAtlasRegion> regions;
  bool startsPage = true;
  // The page whose header is being read; its callback has not run yet.
  bool inHeader = false;
  // The region whose keys are being read, or none.
  bool inRegion = false;
  bool offsetsGiven = false;
  const auto finishHeader = [&] {
    if (!inHeader) return;
    inHeader = false;
    if (pageCallback) pageCallback(pages.back());
  };
  const auto finishRegion = [&] {
    if (!inRegion) return;
    inRegion = false;
    SAtlasRegion& region = regions.back();
    if (!offsetsGiven) {
      region.originalWidth = region.width;
      region.originalHeight = region.height;
    }
    ComputeUvs(pages.back(), region);
  };
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty()) {
      finishHeader();
      finishRegion();
      startsPage = true;
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      finishHeader();
      finishRegion();
      if (startsPage) {
        pages.push_back({});
        pages.back().name = std::string(line);
        startsPage = false;
        inHeader = true;
        continue;
      }
      if (pages.empty()) continue;
      regions.push_back({});
      regions.back().name = std::string(line);
      regions.back().page = static_cast<int32_t>(pages.size()) - 1;
      inRegion = true;
      offsetsGiven = false;
      continue;
    }
    const std::string_view key = Trim(line.substr(0, colon));
    const std::vector<std::string_view> values = Values(line.substr(colon + 1));
    if (inHeader) {
      SAtlasPage& page = pages.back();
      if (key == "size") {
        page.width = Int(values, 0);
        page.height = Int(values, 1);
      } else if (key == "pma") {
        page.premultipliedAlpha = values[0] == "true";
      } else if (key == "scale") {
        page.scale = Float(values[0]);
      }
      continue;
    }
    if (!inRegion) continue;
    SAtlasRegion& region = regions.back();
    if (key == "bounds") {
      region.x = Int(values, 0);
      region.y = Int(values, 1);
      region.width = Int(values, 2);
      region.height = Int(values, 3);
    } else if (key == "xy") {
      region.x = Int(values, 0);
      region.y = Int(values, 1);
    } else if (key == "size") {
      region.width = Int(values, 0);
      region.height = Int(values, 1);
    } else if (key == "offsets") {
      region.offsetX = Int(values, 0);
      region.offsetY = Int(values, 1);
      region.originalWidth = Int(values, 2);
      region.originalHeight = Int(values, 3);
      offsetsGiven = true;
    } else if (key == "offset") {
      region.offsetX = Int(values, 0);
      region.offsetY = Int(values, 1);
    } else if (key == "orig") {
      region.originalWidth = Int(values, 0);
      region.originalHeight = Int(values, 1);
      offsetsGiven = true;
    } else if (key == "rotate") {
      region.degrees = Degrees(values[0]);
    } else if (key == "index") {
      region.index = Int(values, 0);
    }
  }
  finishHeader();
  finishRegion();
  if (pages.empty()) return false;
  m_pages = std::move(pages);
  m_regions = std::move(regions);
  return true;
}

const SAtlasRegion* CAtlas::FindRegion(std::string_view name, int32_t index) const {
  for (const SAtlasRegion& region : m_regions) {
    if (region.name == name && (index == -1 || region.index == index)) return &region;
  }
  return nullptr;
}

void CAtlas::GetCornerUvs(const SAtlasRegion& region, float uvs[8]) {
  // Corners of the page rectangle, from its top-left clockwise.
  const float page[4][2] = {{region.u, region.v}, {region.u2, region.v}, {region.u2, region.v2}, {region.u, region.v2}};
  // A turn of 90 degrees counter-clockwise puts the image's top-left on the
  // page's bottom-left corner.
  const int32_t shift = region.degrees / 90;
  for (int32_t corner = 0; corner < 4; ++corner) {
    const float* uv = page[(corner + 4 - shift) % 4];
    uvs[corner * 2] = uv[0];
    uvs[corner * 2 + 1] = uv[1];
  }
}

}  // namespace platform::spine
