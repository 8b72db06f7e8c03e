#include "libvint/animation/reel_animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/numeric_cast.h"
#include "libvint/display/create.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/tree_lock.h"
#include "libvint/render/render_support.h"

namespace libvint {

namespace {

// The third slot from the top shows the symbol a frame names.
constexpr int64_t kShownSlot = 2;

int32_t NonNegativeRemainder(int64_t value, int64_t divisor) {
  return static_cast<int32_t>((value % divisor + divisor) % divisor);
}

}  // namespace

std::shared_ptr<CReelAnimation> CReelAnimation::Create() { return TndCreate<CReelAnimation>(); }

std::shared_ptr<CDisplayObject> CReelAnimation::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CReelAnimation>(&record);
}

CReelAnimation::CReelAnimation() = default;

void CReelAnimation::LoadDefinition(const CTndVariant& record) {
  if (record.GetType() == CTndVariant::TYPE_MAP) {
    CTndVariant* value = nullptr;
    if (record.TryGet("reverse", &value) && value->GetType() == CTndVariant::TYPE_BOOL) {
      SetReverse(value->ToBool());
    }
    if (record.TryGet("play", &value) && value->GetType() == CTndVariant::TYPE_BOOL) {
      SetPlaying(value->ToBool());
    }
  }
  CDisplayObject::LoadDefinition(record);
}

bool CReelAnimation::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  if (name != "frame") return CDisplayObject::GetProperty(name, value);
  value = CTndVariant(m_currentFrame);
  return true;
}

bool CReelAnimation::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  if (name != "frame") return CDisplayObject::SetProperty(name, value);
  SetCurrentFrame(value.ToInt32());
  return true;
}

void* CReelAnimation::QueryKind(int32_t kind) {
  if (kind == kQueryKindReelAnimation) return static_cast<IReelAnimation*>(this);
  if (kind == kQueryKindAnimation) return static_cast<IAnimation*>(this);
  if (kind == kQueryKindDisplayObject) return static_cast<CDisplayObject*>(this);
  return nullptr;
}

void CReelAnimation::OnAddedToParent() {
  CDisplayObject::OnAddedToParent();
  RegisterAsTimer(*this);
}

void CReelAnimation::OnSizeChanged() {
  CDisplayObject::OnSizeChanged();
  UpdateReelArea();
}

void CReelAnimation::AdvanceTime(int64_t elapsedMs) {
  const int64_t stepMs = m_playing ? StepMs() : 0;
  if (stepMs > 0) {
    m_playedMs += std::max<int64_t>(elapsedMs, 0);
    int32_t frame = m_currentFrame < 0 ? 0 : m_currentFrame;
    while (m_playing && m_stepClockMs + stepMs <= m_playedMs) {
      if (frame >= m_framesPerRevolution) frame = 0;
      if (frame == m_stopFrame) {
        SetPlaying(false);
        break;
      }
      m_stepClockMs += stepMs;
      frame = (frame + 1) % m_framesPerRevolution;
    }
    if (frame != m_currentFrame) {
      m_currentFrame = frame;
      MarkDirty();
    }
  }
  for (const auto& [id, symbol] : m_symbols) {
    if (symbol) symbol->AdvanceTime(elapsedMs);
  }
  CDisplayObject::AdvanceTime(elapsedMs);
}

void CReelAnimation::Render(CRenderSupport* renderSupport, float parentAlpha) {
  if (!renderSupport || parentAlpha == 0.0f) return;
  RunLayout();
  const std::lock_guard<std::recursive_mutex> lock(m_stripMutex);
  // Symbols cut by the area's edges are drawn only inside it.
  const bool hasArea = GetWidth() > 0 && GetHeight() > 0;
  const int32_t clip = ApplyClip(renderSupport, hasArea);
  if (clip < 0) return;
  const float alpha = parentAlpha * GetAlpha();
  for (size_t index = 0; index < m_visibleCount; ++index) {
    const SVisibleItem& item = m_visibleItems[index];
    item.symbol->SetPosition(item.x, item.y);
    RenderChild(item.symbol.get(), renderSupport, alpha);
  }
  SortChildrenIfDirty();
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    RenderChild(GetChildObjectAt(index), renderSupport, alpha);
  }
  if (clip > 0) renderSupport->PopClipRect();
}

void CReelAnimation::UpdateReelArea() {
  const SSize size = GetSize();
  const SRect clip = HasClipRect() ? GetClipRect() : SRect{};
  SRect area = clip;
  if (size.width > 0 && size.height > 0) {
    area = {0, 0, size.width, size.height};
    if (clip.right - clip.left > 0 || clip.bottom - clip.top > 0) {
      area = {std::max(0, clip.left), std::max(0, clip.top), std::min(size.width, clip.right),
              std::min(size.height, clip.bottom)};
    }
  }
  if (area == m_reelArea) return;
  m_reelArea = area;
  MarkDirty();
}

std::vector<CReelAnimation::SPlacedSymbol> CReelAnimation::GetPlacedSymbols() {
  RunLayout();
  const std::lock_guard<std::recursive_mutex> lock(m_stripMutex);
  std::vector<SPlacedSymbol> placed;
  for (size_t index = 0; index < m_visibleCount; ++index) {
    const SVisibleItem& item = m_visibleItems[index];
    placed.push_back({item.id, item.x, item.y});
  }
  return placed;
}

int32_t CReelAnimation::SetCurrentFrame(int32_t frame) {
  if (frame == m_currentFrame) return 0;
  m_currentFrame = frame;
  MarkDirty();
  return 0;
}

int32_t CReelAnimation::SetStopFrame(int32_t frame) {
  m_stopFrame = frame;
  return 0;
}

bool CReelAnimation::SetPlaying(bool playing) {
  if (playing == m_playing) return true;
  m_playing = playing;
  if (playing) {
    m_stepClockMs = 0;
    m_playedMs = 0;
    if (m_currentFrame == -1) SetCurrentFrame(0);
    return true;
  }
  CTndVariant payload;
  payload.SetKey("id", GetName());
  CTndVariant object;
  object.SetOpaque(reinterpret_cast<std::uintptr_t>(static_cast<CDisplayObject*>(this)));
  payload.SetKey("object", object);
  PostMessage(VRM_LIBVINT_ANIMATION_COMPLETE, payload);
  DispatchEventWith("animation_stop", false, nullptr);
  return true;
}

int32_t CReelAnimation::GetStripLength() {
  const std::lock_guard<std::recursive_mutex> lock(m_stripMutex);
  return static_cast<int32_t>(m_strip.size());
}

bool CReelAnimation::SetFramesPerRevolution(int32_t frames) {
  if (m_playing) return false;
  if (frames == m_framesPerRevolution) return true;
  m_framesPerRevolution = frames;
  Relocate();
  return true;
}

bool CReelAnimation::SetRevolutionDuration(int64_t durationMs) {
  if (m_playing) return false;
  if (durationMs == m_revolutionDurationMs) return true;
  m_revolutionDurationMs = durationMs;
  MarkDirty();
  return true;
}

bool CReelAnimation::SetStripOffset(float offset) {
  if (m_playing) return false;
  if (offset == m_stripOffset) return true;
  m_stripOffset = offset;
  Relocate();
  return true;
}

bool CReelAnimation::SetSymbolText(const TTndString<char>& text, int32_t id) {
  m_symbolTexts[id] = text;
  return true;
}

bool CReelAnimation::SetStrip(const std::vector<int32_t>& strip) {
  if (m_playing) return false;
  const std::lock_guard<std::recursive_mutex> lock(m_stripMutex);
  m_strip = strip;
  m_baseStrip = strip;
  MarkDirty();
  return true;
}

bool CReelAnimation::ShowSymbol(int32_t index) {
  if (GetStripLength() == 0) return false;
  m_currentFrame = GetFrameOfSymbol(index);
  m_laidOutFrame = -1;
  MarkDirty();
  return true;
}

int32_t CReelAnimation::GetSymbolAtFrame(int32_t frame) {
  const int64_t length = GetStripLength();
  if (length == 0 || m_framesPerRevolution == 0) return 0;
  const int64_t passed = static_cast<int64_t>(frame) * length / m_framesPerRevolution;
  return NonNegativeRemainder(kShownSlot - passed, length);
}

int32_t CReelAnimation::GetFrameOfSymbol(int32_t index) {
  const int64_t length = GetStripLength();
  if (length == 0 || m_framesPerRevolution <= 0) return 0;
  const int64_t frame = (kShownSlot - index) * m_framesPerRevolution / length;
  return NonNegativeRemainder(frame, m_framesPerRevolution);
}

bool CReelAnimation::SetStripEntry(int32_t index, int32_t id) {
  {
    const std::lock_guard<std::recursive_mutex> lock(m_stripMutex);
    if (index < 0 || static_cast<size_t>(index) >= m_strip.size()) return false;
    m_strip[static_cast<size_t>(index)] = id;
  }
  MarkDirty();
  return true;
}

bool CReelAnimation::ResetStripAndShow(int32_t index) {
  if (m_playing) return false;
  const CTreeLock stageLock(*this);
  {
    const std::lock_guard<std::recursive_mutex> lock(m_stripMutex);
    if (index < 0 || static_cast<size_t>(index) >= m_baseStrip.size()) return false;
    m_strip = m_baseStrip;
  }
  return ShowSymbol(index);
}

bool CReelAnimation::SetSymbolSize(int32_t width, int32_t height) {
  m_symbolWidth = width;
  m_symbolHeight = height;
  Relocate();
  return true;
}

bool CReelAnimation::SetCurrentStrip(const std::vector<int32_t>& strip) {
  const std::lock_guard<std::recursive_mutex> lock(m_stripMutex);
  m_strip = strip;
  MarkDirty();
  return true;
}

bool CReelAnimation::SetSymbol(int32_t id, const std::shared_ptr<CDisplayObject>& symbol) {
  const std::lock_guard<std::recursive_mutex> lock(m_stripMutex);
  m_symbols[id] = symbol;
  MarkDirty();
  return true;
}

void CReelAnimation::MarkDirty() {
  m_dirty.exchange(true);
  Invalidate(true);
}

void CReelAnimation::Relocate() {
  m_laidOutFrame = -1;
  MarkDirty();
}

void CReelAnimation::RunLayout() {
  UpdateReelArea();
  const std::lock_guard<std::recursive_mutex> lock(m_stripMutex);
  if (m_strip.empty() || m_symbols.empty()) {
    m_visibleCount = 0;
    return;
  }
  if (m_visibleCount > 0 && !m_dirty.load()) return;
  if (m_laidOutFrame != m_currentFrame) LocateFirstSymbol();
  RebuildVisibleItems();
  m_dirty.exchange(false);
}

void CReelAnimation::LocateFirstSymbol() {
  const auto length = static_cast<int64_t>(m_strip.size());
  const int32_t slotHeight = SlotHeightOf(m_symbols.begin()->second.get());
  const float revolution = m_framesPerRevolution != 0
                               ? static_cast<float>(m_currentFrame) / static_cast<float>(m_framesPerRevolution)
                               : 0.0f;
  float turned = revolution + m_stripOffset;
  turned = std::isfinite(turned) ? turned - std::floor(turned) : 0.0f;
  const auto stripHeight = static_cast<float>(length * slotHeight);
  // A quarter pixel keeps a position on a symbol boundary in the symbol
  // below it.
  const float position = (0.25f / stripHeight + std::fmod(1.0f - turned, stripHeight)) * stripHeight;
  const auto slotPixels = static_cast<float>(slotHeight);
  const int64_t wholeSlots = TndClampToInteger<int64_t>(std::floor(position / slotPixels));
  m_firstVisibleIndex = NonNegativeRemainder(wholeSlots, length);
  m_firstSymbolOffset = position - static_cast<float>(wholeSlots) * slotPixels;
  m_laidOutFrame = m_currentFrame;
  m_dirty.exchange(true);
}

void CReelAnimation::RebuildVisibleItems() {
  const size_t length = m_strip.size();
  const int32_t areaHeight = m_reelArea.bottom - m_reelArea.top;
  const int32_t middle = (m_reelArea.right - m_reelArea.left) >> 1;
  const int32_t firstHeight = SlotHeightOf(SymbolOf(m_strip[static_cast<size_t>(m_firstVisibleIndex) % length]));
  int32_t allotment = firstHeight - TndClampToInteger<int32_t>(m_firstSymbolOffset);
  // Every slot after the first is at least a pixel high, so the area fills
  // within this many slots.
  const int64_t maxItems = static_cast<int64_t>(length) + std::max(areaHeight, 0) + 2;
  int64_t y = 0;
  size_t index = static_cast<size_t>(m_firstVisibleIndex) % length;
  m_visibleCount = 0;
  for (int64_t slot = 0; slot < maxItems; ++slot) {
    const int32_t id = m_strip[index];
    CDisplayObject* const symbol = SymbolOf(id);
    if (symbol && symbol->GetWidth() > 0 && symbol->GetHeight() > 0) {
      if (m_visibleItems.size() <= m_visibleCount) m_visibleItems.emplace_back();
      SVisibleItem& item = m_visibleItems[m_visibleCount++];
      const int32_t shift = (symbol->GetHeight() - allotment) >> 1;
      item.y = TndClampToInteger<int32_t>(static_cast<double>(y) + (allotment >> 1) - shift);
      item.x = middle;
      item.symbol = m_symbols[id];
      item.id = id;
    }
    y += allotment;
    if (y >= areaHeight) break;
    index = (index + 1) % length;
    allotment = SlotHeightOf(symbol);
  }
  for (size_t unused = m_visibleCount; unused < m_visibleItems.size(); ++unused) {
    m_visibleItems[unused].symbol.reset();
  }
}

int32_t CReelAnimation::SlotHeightOf(const CDisplayObject* symbol) const {
  if (m_symbolHeight > 0) return m_symbolHeight;
  if (symbol && symbol->GetWidth() > 0 && symbol->GetHeight() > 0) return symbol->GetHeight();
  return 1;
}

CDisplayObject* CReelAnimation::SymbolOf(int32_t id) const {
  const auto found = m_symbols.find(id);
  return found == m_symbols.end() ? nullptr : found->second.get();
}

int64_t CReelAnimation::StepMs() const {
  if (m_framesPerRevolution <= 0) return 0;
  const int32_t stepsPerRevolution = TndClampToInteger<int32_t>(static_cast<float>(m_framesPerRevolution) * m_speed);
  if (stepsPerRevolution < 1) return 0;
  const int32_t durationMs = TndClampToInteger<int32_t>(static_cast<double>(m_revolutionDurationMs));
  return durationMs / stepsPerRevolution;
}

}  // namespace libvint
