#include "tndpokerlib/controls/poker_player_turn_timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "libvint/display/create.h"
#include "libvint/display/query_kind.h"
#include "libvint/render/render_quad.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/internal/control_values.h"
#include "tndpokerlib/controls/internal/picture_coords.h"

namespace {

using tndpokerlib::TndIsRatio;

// The wall clock in ms: whole seconds from the clock seam, with the system
// clock's milliseconds while the seam reads the system's seconds.
int64_t WallMs() {
  const int64_t seconds = platform::clock::WallUnixSeconds();
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return now / 1000 == seconds ? now : seconds * 1000;
}

int32_t Channel(uint32_t rgb, int shift) { return static_cast<int32_t>((rgb >> shift) & 0xFF); }

}  // namespace

CTndPokerPlayerTurnTimer::CTndPokerPlayerTurnTimer()
    : m_anchorWallMs(WallMs()), m_anchorMonotonicNs(platform::clock::MonotonicNs()) {
  AdvanceEachFrame();
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerPlayerTurnTimer::Create(const CTndVariant& record) {
  return libvint::TndCreate<CTndPokerPlayerTurnTimer>(&record);
}

void* CTndPokerPlayerTurnTimer::QueryKind(int32_t kind) {
  if (kind == libvint::kQueryKindProgressBar) return static_cast<libvint::IProgressBar*>(this);
  return CImage::QueryKind(kind);
}

bool CTndPokerPlayerTurnTimer::SetRatio(float ratio) {
  if (!TndIsRatio(ratio)) return false;
  if (ratio == m_ratio && m_geometryBuilt) return true;
  m_ratio = ratio;
  UpdateBarColor();
  UpdateBarGeometry();
  Invalidate(true);
  return true;
}

void CTndPokerPlayerTurnTimer::SetAlign(bool rightAligned) {
  if (rightAligned == m_rightAligned) return;
  m_rightAligned = rightAligned;
  Invalidate(true);
}

void CTndPokerPlayerTurnTimer::SetBorderWidth(int32_t pixels) {
  if (pixels == m_borderWidth) return;
  m_borderWidth = pixels;
  UpdateLengths();
  UpdateBarGeometry();
  Invalidate(true);
}

void CTndPokerPlayerTurnTimer::SetStartOffset(int32_t pixels) {
  if (pixels == m_startOffset) return;
  m_startOffset = pixels;
  UpdateLengths();
  UpdateBarGeometry();
  Invalidate(true);
}

bool CTndPokerPlayerTurnTimer::SetDuration(int64_t durationMs) {
  if (m_running || durationMs == m_durationMs) return false;
  m_durationMs = durationMs;
  return true;
}

bool CTndPokerPlayerTurnTimer::Start() {
  if (m_running || !IsVisible()) return false;
  UpdateLengths();
  m_geometryBuilt = false;
  SetRatio(0.0f);
  m_running = true;
  m_startTimeMs = NowMs();
  return true;
}

bool CTndPokerPlayerTurnTimer::Stop() {
  if (!m_running || !IsVisible()) return false;
  m_running = false;
  m_startTimeMs = 0;
  return true;
}

void CTndPokerPlayerTurnTimer::SetStartTime(int64_t startTimeMs) {
  if (!IsVisible() || !m_running || startTimeMs <= 0) return;
  m_startTimeMs = startTimeMs;
  AdvanceTime(0);
}

int64_t CTndPokerPlayerTurnTimer::GetElapsed() const { return m_running ? NowMs() - m_startTimeMs : 0; }

int64_t CTndPokerPlayerTurnTimer::NowMs() const {
  return m_anchorWallMs + (platform::clock::MonotonicNs() - m_anchorMonotonicNs) / 1000000;
}

void CTndPokerPlayerTurnTimer::SetVisible(bool visible) {
  CImage::SetVisible(visible);
  if (!visible) m_running = false;
}

void CTndPokerPlayerTurnTimer::AdvanceTime(int64_t elapsedMs) {
  CImage::AdvanceTime(elapsedMs);
  if (!m_running) return;
  const auto duration = static_cast<int32_t>(m_durationMs);
  float elapsed = 0.0f;
  if (duration > 0) {
    elapsed = static_cast<float>(NowMs() - m_startTimeMs) / static_cast<float>(duration);
    if (elapsed >= 1.0f) m_running = false;
  }
  SetRatio(elapsed);
}

void CTndPokerPlayerTurnTimer::LoadDefinition(const CTndVariant& record) {
  CImage::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("ratio", &value) && tndpokerlib::TndIsFloatingValue(*value)) SetRatio(value->ToFloat());
  if (record.TryGet("align", &value)) {
    TTndString<char> align = value->ToString();
    align.MakeLower();
    if (align == "left" || align == "right") SetAlign(align == "right");
  }
  if (record.TryGet("color_bar", &value) && value->GetType() == CTndVariant::TYPE_VECTOR) LoadColourStops(*value);
  if (record.TryGet("border_width", &value)) SetBorderWidth(value->ToInt32());
  if (record.TryGet("start_offset", &value)) SetStartOffset(value->ToInt32());
}

void CTndPokerPlayerTurnTimer::LoadColourStops(const CTndVariant& stops) {
  m_stops.clear();
  for (const TndVariantPtr& stop : stops.GetVector()) {
    CTndVariant* ratio = nullptr;
    CTndVariant* colour = nullptr;
    if (!stop || !stop->TryGet("ratio", &ratio) || !stop->TryGet("color", &colour)) continue;
    SColourStop entry;
    entry.ratio = ratio->ToFloat();
    if (!TndIsRatio(entry.ratio)) continue;
    entry.colour = tndpokerlib::TndReadUInt32Logged(*colour, "CTndPokerPlayerTurnTimer", "color");
    CTndVariant* transition = nullptr;
    if (stop->TryGet("transition", &transition))
      entry.easing = libvint::CTween::GetTransitionSlot(transition->ToString());
    m_stops.push_back(std::move(entry));
  }
  std::stable_sort(m_stops.begin(), m_stops.end(),
                   [](const SColourStop& a, const SColourStop& b) { return a.ratio < b.ratio; });
  UpdateBarColor();
}

void CTndPokerPlayerTurnTimer::UpdateLengths() {
  m_halfHeight = GetHeight() >> 1;
  // A bar narrower than its offset and end piece has no straight part.
  m_straightLength = std::max(0, GetWidth() - m_startOffset - m_borderWidth);
  m_totalLength = m_straightLength + m_halfHeight;
}

void CTndPokerPlayerTurnTimer::UpdateBarColor() {
  m_barColour = 0xFF000000;
  for (size_t i = 0; i + 1 < m_stops.size(); ++i) {
    const SColourStop& low = m_stops[i];
    const SColourStop& high = m_stops[i + 1];
    if (m_ratio < low.ratio || m_ratio > high.ratio) continue;
    // Two stops at one ratio: the upper one's colour, instead of dividing by 0.
    const double span = static_cast<double>(high.ratio) - low.ratio;
    const double t = span > 0.0 ? (m_ratio - low.ratio) / span : 1.0;
    const double eased = low.easing ? low.easing(t) : t;
    uint32_t colour = 0xFF000000;
    for (int shift : {16, 8, 0}) {
      const double from = Channel(low.colour, shift);
      const double value = std::floor(eased * (Channel(high.colour, shift) - from) + from + 0.5);
      colour |= (static_cast<uint32_t>(std::clamp(value, 0.0, 255.0)) & 0xFF) << shift;
    }
    m_barColour = colour;
    break;
  }
  Invalidate(true);
}

void CTndPokerPlayerTurnTimer::UpdateBarGeometry() {
  m_geometryBuilt = true;
  const auto width = static_cast<float>(GetWidth());
  const auto height = static_cast<float>(GetHeight());
  const float cur =
      std::min(std::floor(static_cast<float>(m_totalLength) * m_ratio + 0.5f), static_cast<float>(m_totalLength));
  float x0 = 0.0f;
  float x1 = 0.0f;
  float top = 0.0f;
  float bottom = height;
  if (cur <= static_cast<float>(m_straightLength)) {
    const float cut = cur + static_cast<float>(m_startOffset);
    x0 = m_rightAligned ? 0.0f : cut;
    x1 = m_rightAligned ? width - cut : width;
  } else {
    const float closed = cur - static_cast<float>(m_straightLength);
    const auto border = static_cast<float>(m_borderWidth);
    x0 = m_rightAligned ? 0.0f : width - border;
    x1 = m_rightAligned ? border : width;
    top = closed;
    bottom = height - closed;
  }
  m_corners = {{{x0, bottom}, {x1, bottom}, {x0, top}, {x1, top}}};
  Invalidate(true);
}

void CTndPokerPlayerTurnTimer::RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport) return;
  const std::shared_ptr<libvint::ITexture> texture = GetTexture();
  if (!texture || !texture->IsValid() || GetWidth() <= 0 || GetHeight() <= 0) return;
  if (!m_geometryBuilt) UpdateBarGeometry();
  const auto width = static_cast<float>(GetWidth());
  const auto height = static_cast<float>(GetHeight());
  const float red = static_cast<float>(Channel(m_barColour, 16)) / 255.0f;
  const float green = static_cast<float>(Channel(m_barColour, 8)) / 255.0f;
  const float blue = static_cast<float>(Channel(m_barColour, 0)) / 255.0f;
  // Render-quad order: top-left, top-right, bottom-left, bottom-right.
  constexpr size_t kCorner[4] = {2, 3, 0, 1};
  libvint::TRenderQuad quad;
  for (size_t i = 0; i < quad.size(); ++i) {
    const platform::gpu::SFloat2& at = m_corners[kCorner[i]];
    const platform::gpu::SFloat2 uv = tndpokerlib::TndPictureTexCoord(*texture, at.x / width, at.y / height);
    quad[i] = {at.x, at.y, red, green, blue, 1.0f, uv.x, uv.y};
  }
  renderSupport->BatchTexturedQuad(quad, GetGPUProgramName(), texture.get(), GetBlendFunc(), alpha);
}
