#include "tests/app/gallery/window_stillness.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tndpokerlib/controls/spine_animation.h"

namespace {

// The span over which a window at rest presents the same picture: longer
// than the pause between an easing slide's last steps, or between a resize
// and a list's second layout of its rows.
constexpr std::chrono::milliseconds kRestSpan{500};
// A screen still fading in changes much of its picture from one frame to the
// next; a turn timer's ring changes little.
constexpr double kChangedShare = 0.005;
// Below it an object draws nothing, as the layout check counts it.
constexpr float kInvisibleAlpha = 0.05f;
// The X server holds no alpha and may round a colour channel.
constexpr int32_t kServerTolerance = 2;

// A skeletal animation that plays until it is stopped (a tournament's
// bubbles while it is on the bubble): its box is left out of the pictures'
// comparison, the rest of the window comes to rest around it.
bool LoopsForever(const libvint::CDisplayObject& object) {
  auto* spine = dynamic_cast<tndpokerlib::CSpineAnimation*>(const_cast<libvint::CDisplayObject*>(&object));
  return spine != nullptr && spine->IsPlaying() && spine->GetRepeatCount() == 0;
}

// The stage's rectangle in the window's client pixels, through its viewport.
platform::SRect ClientRect(libvint::IStage& stage, const libvint::SRect& bounds) {
  const libvint::SRect viewport = stage.GetViewportRect();
  const libvint::SSize size = stage.GetStageObjectSize();
  if (size.width == 0 || size.height == 0) return {};
  const auto x = [&](int32_t at) {
    return viewport.left +
           static_cast<int32_t>(static_cast<float>(at) * static_cast<float>(viewport.right - viewport.left) /
                                static_cast<float>(size.width));
  };
  const auto y = [&](int32_t at) {
    return viewport.top +
           static_cast<int32_t>(static_cast<float>(at) * static_cast<float>(viewport.bottom - viewport.top) /
                                static_cast<float>(size.height));
  };
  return {x(bounds.left), y(bounds.top), x(bounds.right) + 1, y(bounds.bottom) + 1};
}

// Where each drawn object of the window lies, one line an object with its
// name, and the boxes of those that loop forever. A text that appears (its
// alpha set from 0) changes the list though it changes too few pixels to
// tell.
struct SLayout {
  std::string places;
  std::vector<platform::SRect> looping;
};

SLayout LayoutOf(libvint::IWindow* window) {
  SLayout layout;
  std::ostringstream out;
  for (libvint::IStage* stage : CGalleryScene::StagesOf(window)) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    std::vector<std::pair<const libvint::CDisplayObject*, float>> walk = {{root, 1.0f}};
    while (!walk.empty()) {
      const auto [object, parentAlpha] = walk.back();
      walk.pop_back();
      const float alpha = parentAlpha * object->GetAlpha();
      if (!object->IsVisible() || alpha < kInvisibleAlpha) continue;
      libvint::SRect bounds{};
      object->GetBounds(&stage->GetStageObject(), bounds);
      out << object->GetName().c_str() << " " << bounds.left << "," << bounds.top << "," << bounds.right << ","
          << bounds.bottom << "\n";
      if (LoopsForever(*object)) layout.looping.push_back(ClientRect(*stage, bounds));
      for (int32_t i = 0; i < object->GetNumChildren(); ++i) {
        if (const libvint::CDisplayObject* child = object->GetChildObjectAt(i)) walk.emplace_back(child, alpha);
      }
    }
    root->Unlock();
  }
  layout.places = out.str();
  return layout;
}

bool InAny(const std::vector<platform::SRect>& rects, int32_t x, int32_t y) {
  return std::any_of(rects.begin(), rects.end(), [&](const platform::SRect& rect) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
  });
}

// The pixels that differ between two pictures by more than `tolerance` in
// a colour channel, outside the boxes left out, as a share of them (1 for
// pictures of different sizes), and the box around them.
struct SPictureChange {
  double share = 1.0;
  platform::SRect box{};
};

SPictureChange ChangeBetween(const platform::gpu::SRgbaImage& a, const platform::gpu::SRgbaImage& b,
                             const std::vector<platform::SRect>& leftOut, int32_t tolerance) {
  SPictureChange change;
  if (a.width != b.width || a.height != b.height || a.pixels.empty() || a.pixels.size() != b.pixels.size())
    return change;
  size_t changed = 0;
  change.box = {a.width, a.height, 0, 0};
  for (size_t i = 0; i + 4 <= a.pixels.size(); i += 4) {
    bool differs = false;
    for (size_t c = 0; c < 3 && !differs; ++c)
      differs = std::abs(int32_t{a.pixels[i + c]} - int32_t{b.pixels[i + c]}) > tolerance;
    if (!differs) continue;
    const auto x = static_cast<int32_t>((i / 4) % static_cast<size_t>(a.width));
    const auto y = static_cast<int32_t>((i / 4) / static_cast<size_t>(a.width));
    if (InAny(leftOut, x, y)) continue;
    ++changed;
    change.box = {std::min(change.box.left, x), std::min(change.box.top, y), std::max(change.box.right, x + 1),
                  std::max(change.box.bottom, y + 1)};
  }
  change.share = static_cast<double>(changed) / static_cast<double>(a.pixels.size() / 4);
  return change;
}

// The first line of `now` that `before` does not have, for a report.
std::string FirstNewLine(const std::string& before, const std::string& now) {
  std::istringstream lines(now);
  for (std::string line; std::getline(lines, line);) {
    if (before.find(line + "\n") == std::string::npos) return line;
  }
  return "an object gone";
}

bool AssetsLoading() {
  const libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  return assets != nullptr && assets->IsLoading();
}

}  // namespace

void CWindowStillness::Restart() {
  m_layout.clear();
  m_looping.clear();
  m_picture = {};
  m_asked = false;
  m_samePictures = 0;
  m_lastChange.clear();
  m_since = std::chrono::steady_clock::now();
  m_changedAt = m_since;
}

bool CWindowStillness::IsStill(libvint::IWindow* window) {
  if (window == nullptr) return false;
  const auto now = std::chrono::steady_clock::now();
  // Read at every pass: an object that moves and comes back between two
  // presented frames the watch compares still moved. A layout pass that a
  // stage keeps asking for (a tab's badge counting down) moves nothing.
  SLayout layout = LayoutOf(window);
  if (layout.places != m_layout || AssetsLoading()) {
    if (!m_layout.empty()) {
      m_lastChange = layout.places != m_layout ? "moved: " + FirstNewLine(m_layout, layout.places) : "assets loading";
    }
    m_layout = std::move(layout.places);
    m_samePictures = 0;
    m_changedAt = now;
  }
  m_looping = std::move(layout.looping);
  if (TakePicture(window)) {
    platform::gpu::SRgbaImage picture = m_run.Client().Picture();
    const SPictureChange change = ChangeBetween(picture, m_picture, m_looping, 0);
    if (change.share > kChangedShare) {
      if (!m_picture.pixels.empty()) {
        m_lastChange = "its picture changed, " + std::to_string(change.share * 100) + " % of it, in " +
                       std::to_string(change.box.left) + "," + std::to_string(change.box.top) + "," +
                       std::to_string(change.box.right) + "," + std::to_string(change.box.bottom);
      }
      m_samePictures = 0;
      m_changedAt = now;
    }
    m_picture = std::move(picture);
    m_pictureAt = now;
    ++m_samePictures;
  }
  // The first picture after a change may be of a frame begun before it.
  return m_samePictures >= 2 && m_pictureAt - m_changedAt >= kRestSpan;
}

bool CWindowStillness::TakePicture(libvint::IWindow* window) {
  if (m_asked && !m_run.Client().HasPicture()) return false;
  const bool taken = m_asked;
  m_run.Client().RequestPicture(window);
  m_asked = true;
  return taken;
}

bool CWindowStillness::IsUnchanged(libvint::IWindow* window) const {
  if (window == nullptr) return false;
  return LayoutOf(window).places == m_layout;
}

bool CWindowStillness::ServerShows(const platform::gpu::SRgbaImage& shown) const {
  return ChangeBetween(shown, m_picture, m_looping, kServerTolerance).share <= kChangedShare;
}
