#include <cstdlib>
#include <string>

#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "platform/clock.h"

namespace libvint {

namespace {

constexpr uint32_t kWmKeyDown = 256;
constexpr uint32_t kWmKeyUp = 257;
constexpr uint32_t kWmTimer = 275;
constexpr uint32_t kWmMouseMove = 512;
constexpr uint32_t kWmLButtonDown = 513;
constexpr uint32_t kWmLButtonUp = 514;
constexpr uint32_t kWmRButtonDown = 516;
constexpr uint32_t kWmRButtonUp = 517;
constexpr uint32_t kWmMButtonDown = 519;
constexpr uint32_t kWmMButtonUp = 520;
constexpr uint32_t kWmMouseWheel = 522;
constexpr uint32_t kWmMouseLeave = 675;
constexpr uint32_t kMouseEnterMessage = 2304;
constexpr int32_t kTimerMinimumMs = 15;
constexpr int64_t kNsPerMs = 1'000'000;
// How long the pointer rests on an object before its tooltip shows.
constexpr int64_t kTooltipDelayMs = 500;

int32_t ReadInt(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value->ToInt32() : 0;
}

// The record as event data: listeners read it during the dispatch only.
void* AsEventData(const CTndVariant& record) { return const_cast<CTndVariant*>(&record); }

}  // namespace

bool CDisplayObject::SetTimer(int32_t intervalMs, bool repeat) {
  if (intervalMs < 0) return false;
  // Games arm timers on their own threads while the render thread steps the
  // tree under this lock: a step between the interval and the start would
  // fire a new timer at once on the start of an old one, and the stepping
  // counts it changes are the tree's.
  const std::lock_guard lock(TreeMutex());
  if (intervalMs <= kTimerMinimumMs) {
    m_timerIntervalMs = 0;
    UpdateStepping();
    return true;
  }
  m_timerIntervalMs = intervalMs;
  m_timerRepeats = repeat;
  m_timerStartNs = platform::clock::MonotonicNs();
  UpdateStepping();
  RegisterAsTimerObject();
  return true;
}

int32_t CDisplayObject::PostMessage(uint32_t id, const CTndVariant& data) {
  CStage* const stage = m_stage.load();
  IWindow* const window = stage ? stage->GetWindow() : nullptr;
  if (!window) return 0;
  return window->PostMessage(GetSharedPtr(), id, data);
}

void CDisplayObject::SetTooltip(const TTndString<char>& text) {
  m_tooltip = text;
  if (text.empty()) HideTooltip();
}

void CDisplayObject::HideTooltip() {
  m_tooltipTiming = false;
  UpdateStepping();
  if (!m_tooltipShown) return;
  m_tooltipShown = false;
  CStage* const stage = m_stage.load();
  if (IWindow* window = stage ? stage->GetWindow() : nullptr) window->HideTooltip();
}

void CDisplayObject::AdvanceTimer() {
  if (m_timerIntervalMs <= 0) return;
  const int64_t nowNs = platform::clock::MonotonicNs();
  if (nowNs - m_timerStartNs < int64_t{m_timerIntervalMs} * kNsPerMs) return;
  if (m_timerRepeats) {
    m_timerStartNs = nowNs;
  } else {
    m_timerIntervalMs = 0;
    UpdateStepping();
  }
  if (HasEventListener("timer")) {
    DispatchEventWith("timer", false, nullptr);
    return;
  }
  PostMessage(kWmTimer, CTndVariant());
}

void CDisplayObject::AdvanceTooltip(int64_t elapsedMs) {
  if (!m_tooltipTiming) return;
  m_tooltipElapsedMs += elapsedMs;
  if (m_tooltipElapsedMs < kTooltipDelayMs) return;
  m_tooltipTiming = false;
  UpdateStepping();
  CStage* const stage = m_stage.load();
  IWindow* const window = stage ? stage->GetWindow() : nullptr;
  if (!window || m_tooltip.empty()) return;
  m_tooltipShown = true;
  window->ShowTooltip(m_tooltip, m_tooltipPoint.x, m_tooltipPoint.y);
}

void CDisplayObject::StartTooltipTiming(const CTndVariant& record) {
  if (m_tooltip.empty()) return;
  m_tooltipTiming = true;
  UpdateStepping();
  m_tooltipElapsedMs = 0;
  m_tooltipPoint = SPoint{ReadInt(record, "x"), ReadInt(record, "y")};
  RegisterAsTimerObject();
}

void CDisplayObject::RegisterAsTimerObject() {
  CStage* const stage = m_stage.load();
  if (!stage || IsStageRoot()) return;
  if (const std::shared_ptr<CDisplayObject> self = weak_from_this().lock()) {
    stage->AddTimerObject(self);
  }
}

bool CDisplayObject::IsPointerTarget() const { return m_enabled && m_touchable && m_visible; }

bool CDisplayObject::OnTouchBegin(const CTndVariant& record) {
  HideTooltip();
  if (!IsPointerTarget()) return false;
  if (m_spotTouchMode) {
    m_pressPoint = SPoint{ReadInt(record, "xstage"), ReadInt(record, "ystage")};
    m_pressed = true;
  }
  PostMessage(kWmLButtonDown, record);
  DispatchEventWith("eventTouchBegin", false, AsEventData(record));
  return true;
}

bool CDisplayObject::OnTouchMove(const CTndVariant& record) {
  if (!IsPointerTarget()) return false;
  if (m_spotTouchMode && m_pressed) {
    const int32_t dx = ReadInt(record, "xstage") - m_pressPoint.x;
    const int32_t dy = ReadInt(record, "ystage") - m_pressPoint.y;
    if (std::abs(int64_t{dx}) > m_touchSlop || std::abs(int64_t{dy}) > m_touchSlop) {
      OnTouchCancel(record);
    }
  }
  PostMessage(kWmMouseMove, record);
  DispatchEventWith("eventTouchMove", false, AsEventData(record));
  if (m_tooltipTiming) StartTooltipTiming(record);
  return true;
}

bool CDisplayObject::OnTouchEnd(const CTndVariant& record) {
  HideTooltip();
  if (!IsPointerTarget()) return false;
  if (m_spotTouchMode) {
    if (!m_pressed) return true;
    m_pressed = false;
  }
  PostMessage(kWmLButtonUp, record);
  DispatchEventWith("eventTouchEnd", false, AsEventData(record));
  return true;
}

bool CDisplayObject::OnTouchCancel(const CTndVariant& record) {
  if (!IsPointerTarget()) return false;
  m_pressed = false;
  DispatchEventWith("eventTouchCancel", false, AsEventData(record));
  return true;
}

bool CDisplayObject::OnMouseEnter(const CTndVariant& record) {
  PostMessage(kMouseEnterMessage, record);
  StartTooltipTiming(record);
  return true;
}

bool CDisplayObject::OnMouseLeave(const CTndVariant& record) {
  PostMessage(kWmMouseLeave, record);
  HideTooltip();
  return true;
}

bool CDisplayObject::OnMouseWheel(const CTndVariant& record) {
  PostMessage(kWmMouseWheel, record);
  HideTooltip();
  return true;
}

bool CDisplayObject::OnDoubleClick(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnMiddleDoubleClick(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnRightDoubleClick(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnMiddleDown(const CTndVariant& record) { return PostButtonMessage(kWmMButtonDown, record); }
bool CDisplayObject::OnMiddleUp(const CTndVariant& record) { return PostButtonMessage(kWmMButtonUp, record); }
bool CDisplayObject::OnRightDown(const CTndVariant& record) { return PostButtonMessage(kWmRButtonDown, record); }
bool CDisplayObject::OnRightUp(const CTndVariant& record) { return PostButtonMessage(kWmRButtonUp, record); }
bool CDisplayObject::OnKeyDown(const CTndVariant& record) { return PostKeyMessage(kWmKeyDown, record); }
bool CDisplayObject::OnKeyUp(const CTndVariant& record) { return PostKeyMessage(kWmKeyUp, record); }
bool CDisplayObject::OnChar(const CTndVariant&) { return false; }

bool CDisplayObject::PostButtonMessage(uint32_t message, const CTndVariant& record) {
  HideTooltip();
  if (!IsPointerTarget()) return false;
  PostMessage(message, record);
  return true;
}

bool CDisplayObject::PostKeyMessage(uint32_t message, const CTndVariant& record) {
  if (!m_touchable || !m_enabled) return false;
  if (!m_acceptsKeyboard && !(m_focusable && m_focused)) return false;
  PostMessage(message, record);
  return true;
}

}  // namespace libvint
