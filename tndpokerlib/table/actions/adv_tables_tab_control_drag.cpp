#include <algorithm>
#include <cmath>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/table/actions/adv_tables_tab_control.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

// The strip's dragging in portrait and its stored position.

namespace tndpokerlib {

namespace {

constexpr uint32_t kButtonDown = 513;
constexpr uint32_t kButtonUp = 514;
constexpr uint32_t kMouseMove = 512;
constexpr uint32_t kTimer = 275;
constexpr uint32_t kMouseLeave = 675;
constexpr int32_t kGravityTopLeft = 51;
constexpr int32_t kGravityTopRight = 53;
constexpr int32_t kGravityHorizontalMask = 7;
constexpr int32_t kGravityRight = 5;
constexpr int32_t kPressTimerOff = 0;

int32_t Coordinate(const CTndVariant& data, const char* key) {
  return TndViewReadInt(TndRecord::MemberPointer(data, key), 0);
}

void SetMarginFraction(int32_t& unit, float& value, int32_t newUnit, float fraction) {
  unit = newUnit;
  value = fraction;
}

}  // namespace

bool CAdvTablesTabControl::IsPortrait() const {
  return libvint::CDevice::GetInstance()->GetOrientation() == libvint::kOrientationPortrait;
}

void CAdvTablesTabControl::ReadDragConfiguration(const CTndVariant& record, SConfig& config) {
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "allowDragging"))
    config.allowDragging = value->ToBool();
  if (!config.allowDragging) return;
  if (const CTndVariant* limits = TndRecord::MemberPointer(record, "dragLimits")) {
    config.minTop = TndViewReadFloat(TndRecord::MemberPointer(*limits, "minTop"), 0.0f);
    config.maxTopCenter = TndViewReadFloat(TndRecord::MemberPointer(*limits, "maxTopCenter"), 0.0f);
  }
  config.touchTimeMs = TndViewReadInt(TndRecord::MemberPointer(record, "activateDraggingTouchTime"), 3000);
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "activateDraggingByLongTouch"))
    config.longPress = value->ToBool();
  config.startSpot = TndViewReadFloat(TndRecord::MemberPointer(record, "draggingStartSpotPointSize"), 0.0167f);
  config.leftEdgeMargin = TndViewReadFloat(TndRecord::MemberPointer(record, "leftEdgeAttachOriginalLeftMargin"), 0.0f);
  config.rightEdgeMargin =
      TndViewReadFloat(TndRecord::MemberPointer(record, "rightEdgeAttachOriginalRightMargin"), 0.0f);
}

void CAdvTablesTabControl::BuildSettingsKeys(const CTndVariant& record) {
  // Built once, with the first stage's prefix.
  if (!m_keyGravity.empty()) return;
  TTndString<char> prefix = "tridoTabControl";
  const CTndVariant* value = TndRecord::MemberPointer(record, "settingsKeyPrefix");
  if (value != nullptr && value->GetType() == CTndVariant::TYPE_STRING) prefix = value->GetStringRef();
  m_keyGravity = prefix + "HorizontalGravityPortrait";
  m_keyTop = prefix + "TopMarginPortrait";
  m_keyShowTip = prefix + "ShowTipPortrait";
}

void CAdvTablesTabControl::RestorePosition() {
  LoadPosition();
  if (m_stage == nullptr || m_config == nullptr || !m_config->allowDragging || !m_config->positionLoaded) return;
  std::weak_ptr<int> alive = m_alive;
  m_layoutListener = libvint::CEventListener::Create("stagelayoutrecalculated", [this, alive](libvint::IEvent* event) {
    if (alive.lock()) OnStageLayoutRecalculated(event);
  });
  if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) {
    stageObject->AddEventListener(m_layoutListener);
  }
}

void CAdvTablesTabControl::OnStageLayoutRecalculated(libvint::IEvent*) {
  m_layoutListener.reset();
  CTndStageLock lock(m_stage);
  if (m_layout == nullptr || m_layout->root == nullptr || m_layout->root->GetWidth() == 0) return;
  const bool wasDragging = m_dragging;
  const int32_t localX = m_localX;
  const int32_t localY = m_localY;
  m_dragging = true;
  m_localX = 0;
  m_localY = 0;
  libvint::SRect bounds;
  m_layout->root->GetBounds(nullptr, bounds);
  const int32_t mainY = m_layout->mainLayout != nullptr ? m_layout->mainLayout->GetY() : 0;
  DragTo(bounds.left, bounds.top - mainY, true, true);
  m_dragging = wasDragging;
  m_localX = localX;
  m_localY = localY;
}

void CAdvTablesTabControl::SavePosition() {
  if (m_layout == nullptr || m_layout->root == nullptr || m_settings == nullptr || !IsPortrait()) return;
  const libvint::CLayoutParams& params = *m_layout->root->GetLayoutParams();
  CTndVariant record(TndVariantMap{});
  record.SetKey(m_keyGravity.c_str(), params.m_gravity);
  record.SetKey(m_keyTop.c_str(), params.m_topMarginValue);
  m_settings->SetValues(record, true);
}

void CAdvTablesTabControl::LoadPosition() {
  if (m_layout == nullptr || m_config == nullptr || m_settings == nullptr || m_layout->root == nullptr ||
      !m_config->allowDragging) {
    return;
  }
  libvint::CLayoutParams& params = *m_layout->root->GetLayoutParams();
  CTndVariant gravity;
  const bool hasGravity = m_settings->GetValue(m_keyGravity.c_str(), gravity);
  if (hasGravity) {
    const bool readable = gravity.IsNumber() || gravity.GetType() == CTndVariant::TYPE_BOOL ||
                          gravity.GetType() == CTndVariant::TYPE_STRING;
    const int32_t value =
        readable
            ? TndViewReadInt(&gravity, gravity.GetType() == CTndVariant::TYPE_BOOL ? (gravity.ToBool() ? 1 : 0) : 0)
            : 0;
    params.m_gravity = value;
    const bool right = (value & kGravityHorizontalMask) == kGravityRight;
    SetMarginFraction(params.m_leftMarginUnit, params.m_leftMarginValue, libvint::kMarginUnitViewportWidth,
                      right ? 0.0f : m_config->leftEdgeMargin);
    SetMarginFraction(params.m_rightMarginUnit, params.m_rightMarginValue, libvint::kMarginUnitViewportWidth,
                      right ? m_config->rightEdgeMargin : 0.0f);
    SetTabsGravity(value);
  }
  CTndVariant top;
  const bool hasTop = m_settings->GetValue(m_keyTop.c_str(), top);
  if (hasTop) {
    SetMarginFraction(params.m_topMarginUnit, params.m_topMarginValue, libvint::kMarginUnitViewportHeight,
                      TndViewReadFloat(&top, 0.0f));
  }
  m_config->positionLoaded = hasTop || hasGravity;
  if (!hasTop && !hasGravity) return;
  params.m_changed = true;
  CTndStageLock lock(m_stage);
  m_layout->root->RequestLayout();
  m_layout->root->Invalidate(true);
}

void CAdvTablesTabControl::SaveShowTip(bool show) {
  if (m_settings == nullptr || !IsPortrait()) return;
  m_settings->SetValue(m_keyShowTip.c_str(), CTndVariant(show));
}

bool CAdvTablesTabControl::GetShowTip() {
  if (m_settings == nullptr || m_config == nullptr || !m_config->allowDragging) return false;
  {
    const std::lock_guard lock(m_itemsMutex);
    if (m_count == 0 || !m_items[0].visible) return false;
  }
  CTndVariant value;
  if (!m_settings->GetValue(m_keyShowTip.c_str(), value)) return true;
  return value.ToBool();
}

void CAdvTablesTabControl::SetTabsGravity(int32_t gravity) {
  if (m_layout == nullptr) return;
  for (STabSlot& slot : m_layout->tabs) {
    if (slot.tab == nullptr) continue;
    slot.tab->GetLayoutParams()->m_gravity = gravity;
    slot.tab->GetLayoutParams()->m_changed = true;
  }
}

void CAdvTablesTabControl::DragTo(int32_t px, int32_t py, bool drop, bool keepGravity) {
  if (!m_dragging || m_layout == nullptr || m_layout->root == nullptr || m_stage == nullptr || m_config == nullptr) {
    return;
  }
  const auto size = m_stage->GetStageSize();
  const int32_t W = size.width;
  const int32_t H = size.height;
  // Portrait only: a stage taller than wide on a device held upright.
  if (!(W < H) || !IsPortrait() || H <= 0 || W <= 0) return;
  libvint::CDisplayObject& root = *m_layout->root;
  const int32_t x0 = px - m_localX;
  const int32_t y = py - m_localY + (m_layout->mainLayout != nullptr ? m_layout->mainLayout->GetY() : 0);
  const int32_t rootW = root.GetWidth();
  float k = 1.0f;
  float c = m_config->maxTopCenter;
  const float s = m_stage->GetScaleFactor();
  const float a = static_cast<float>(W) / static_cast<float>(H);
  if (s > a) {
    k = s / a;
    c *= k;
  }
  const int32_t minTop = TndClampToInteger<int32_t>(static_cast<double>(H) * m_config->minTop);
  const int32_t maxTop = TndClampToInteger<int32_t>(static_cast<double>(H) * c) + H / 2;
  const bool arrows[8] = {
      !drop && x0 + rootW > W / 2,  !drop && x0 + rootW > W / 2,  !drop && y > minTop, !drop && y > minTop,
      !drop && x0 + rootW <= W / 2, !drop && x0 + rootW <= W / 2, !drop && y < maxTop, !drop && y < maxTop,
  };
  const int32_t top = y < minTop ? minTop : std::min(y, maxTop);
  int32_t x = std::max(0, x0);
  if (x + rootW > W) x = W - rootW;
  libvint::CLayoutParams& params = root.GetLayoutParams()[0];
  if (!keepGravity) {
    int32_t gravity = kGravityTopLeft;
    if (drop && x + rootW / 2 >= W / 2) {
      gravity = kGravityTopRight;
      SetMarginFraction(params.m_leftMarginUnit, params.m_leftMarginValue, libvint::kMarginUnitViewportWidth, 0.0f);
      SetMarginFraction(params.m_rightMarginUnit, params.m_rightMarginValue, libvint::kMarginUnitViewportWidth,
                        m_config->rightEdgeMargin);
    } else {
      SetMarginFraction(params.m_rightMarginUnit, params.m_rightMarginValue, libvint::kMarginUnitViewportWidth, 0.0f);
      if (drop) {
        SetMarginFraction(params.m_leftMarginUnit, params.m_leftMarginValue, libvint::kMarginUnitViewportWidth,
                          m_config->leftEdgeMargin);
      } else {
        params.m_leftMargin = 0;
        SetMarginFraction(params.m_leftMarginUnit, params.m_leftMarginValue, libvint::kMarginUnitViewportWidth,
                          static_cast<float>(x) / static_cast<float>(W));
      }
    }
    params.m_gravity = gravity;
    SetTabsGravity(gravity);
  }
  SetMarginFraction(params.m_topMarginUnit, params.m_topMarginValue, libvint::kMarginUnitViewportHeight,
                    static_cast<float>(top) * k / static_cast<float>(H));
  params.m_changed = true;
  CTndStageLock lock(m_stage);
  for (int32_t i = 0; i < 8; ++i) {
    if (m_layout->arrows[i] != nullptr) m_layout->arrows[i]->SetVisible(arrows[i]);
  }
  if (m_layout->dragIndicator != nullptr) m_layout->dragIndicator->SetVisible(!drop);
  root.RequestLayout();
  root.Invalidate(true);
}

void CAdvTablesTabControl::StopPress() {
  if (m_pressedTab != nullptr) m_pressedTab->SetTimer(kPressTimerOff, false);
  m_pressedTab = nullptr;
}

int32_t CAdvTablesTabControl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender == nullptr) {
    if (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
      if (data.GetType() == CTndVariant::TYPE_MAP && (TndRecord::MemberPointer(data, m_keyGravity.c_str()) != nullptr ||
                                                      TndRecord::MemberPointer(data, m_keyTop.c_str()) != nullptr)) {
        CTndStageLock lock(m_stage);
        RestorePosition();
      }
      return -1;
    }
    if (id == VRM_TNDPOKERLIB_GAME_MODULE_SHOWN) {
      SetTipVisible(false);
      SaveShowTip(false);
    }
    if (id == VRM_TNDPOKERLIB_CARD_DECK_CHANGED || id == VRM_TNDPOKERLIB_CARD_BACK_CHANGED) OnCardsChanged(id);
    return -1;
  }
  if (id == kMouseLeave) {
    // No drop: the strip stays where the last move put it, nothing is stored.
    m_dragging = false;
    StopPress();
    return -1;
  }
  const int32_t tab = TabIndexOf(sender);
  if (tab < 0) return -1;
  auto* tabObject = m_layout->tabs[static_cast<size_t>(tab)].tab;
  const int32_t x = Coordinate(data, "xstage");
  const int32_t y = Coordinate(data, "ystage");
  switch (id) {
    case kButtonDown: {
      m_dragging = false;
      if (m_layout == nullptr || m_config == nullptr) return -1;
      m_pressedTab = tabObject;
      m_pressX = x;
      m_pressY = y;
      libvint::SRect bounds;
      if (m_layout->root != nullptr) m_layout->root->GetBounds(nullptr, bounds);
      m_localX = x - bounds.left;
      m_localY = y - bounds.top;
      m_lastX = x;
      m_lastY = y;
      if (m_config->longPress) tabObject->SetTimer(m_config->touchTimeMs, false);
      SetTipVisible(false);
      SaveShowTip(false);
      return 0;
    }
    case kTimer:
      if (tabObject != m_pressedTab) return -1;
      m_dragging = true;
      DragTo(m_pressX, m_pressY, false, false);
      return 0;
    case kMouseMove: {
      if (tabObject != m_pressedTab) return -1;
      if (m_dragging) {
        DragTo(x, y, false, false);
        m_lastX = x;
        m_lastY = y;
        return 0;
      }
      if (m_config->longPress || m_stage == nullptr) return 0;
      const double spot = static_cast<double>(m_stage->GetStageSize().width) * m_config->startSpot + 0.5;
      const int32_t t = TndClampToInteger<int32_t>(std::ceil(spot));
      if (std::abs(x - m_lastX) > t || std::abs(y - m_lastY) > t) {
        m_dragging = true;
        DragTo(x, y, false, false);
      }
      return 0;
    }
    case kButtonUp:
      if (m_dragging && tabObject == m_pressedTab) {
        DragTo(x, y, true, false);
        if (m_config != nullptr) m_config->positionLoaded = true;
        SavePosition();
        m_dragging = false;
        StopPress();
        // A release after a drag is no click.
        return 0;
      }
      StopPress();
      OnClick(tab);
      return 0;
    default:
      return -1;
  }
}

}  // namespace tndpokerlib
