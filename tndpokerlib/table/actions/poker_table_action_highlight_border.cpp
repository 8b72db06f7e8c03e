#include "tndpokerlib/table/actions/poker_table_action_highlight_border.h"

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kMouseMove = 512;
constexpr const char* kShortcutsSetting = "tableFeatureActionKeyboardShortcuts";
constexpr const char* kFocusOnHoverSetting = "tableWindowFocusOnHover";

void ReadSetting(ITndCommonDBUserSettingsTable* settings, const char* key, bool& out) {
  CTndVariant* value = nullptr;
  if (settings != nullptr && settings->GetValuePtr(key, &value) && value != nullptr) out = value->ToBool();
}

std::shared_ptr<libvint::CDisplayObject> ChildAt(libvint::CDisplayObject& border, const CTndVariant& path) {
  if (path.GetType() != CTndVariant::TYPE_STRING) return nullptr;
  if (path.GetStringRef().empty()) return TndViewObject(border.GetSharedPtr());
  return TndViewObject(libvint::TndGetChildByIndexPath(&border, path.GetStringRef()));
}

}  // namespace

bool CTndPokerTableActionHighlightBorder::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                                 const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  m_created = true;
  ITndCommonDBUserSettingsTable* settings = TndGetUserSettingsTable();
  ReadSetting(settings, kShortcutsSetting, m_keyboardShortcuts);
  ReadSetting(settings, kFocusOnHoverSetting, m_focusOnHover);
  m_mode = kModeFocused;
  BuildStageLayout(object->GetStage());
  m_stage = object->GetStage();
  // The definitions make the border visible; it shows only by Show.
  {
    const CTndStageLock lock(m_stage);
    object->SetVisible(false);
  }
  Show(IsFocusOnHoverOn());
  return true;
}

void CTndPokerTableActionHighlightBorder::BuildStageLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  SLayout& layout = m_layouts[stage];
  m_layout = &layout;
  if (!layout.border.expired()) return;
  const std::shared_ptr<libvint::CDisplayObject> border = TndViewFindOnStageShared(stage, m_name);
  if (!border) return;
  layout.border = border;
  const CTndVariant& record = border->GetTag();
  if (const CTndVariant* pattern = TndRecord::MemberPointer(record, "animationPattern")) {
    const std::shared_ptr<libvint::CDisplayObject> target = ChildAt(*border, *pattern);
    if (target && target->QueryKind(libvint::kQueryKindAnimation) != nullptr) layout.animation = target;
  }
  const CTndVariant* fill = TndRecord::MemberPointer(record, "objectsColorFill");
  if (fill != nullptr && fill->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const auto& path : fill->GetVector()) {
      layout.colorObjects.push_back(path ? ChildAt(*border, *path) : nullptr);
    }
  }
  TndViewReadColor(TndRecord::MemberPointer(record, "colorNormalState"), m_colorNormal);
  TndViewReadColor(TndRecord::MemberPointer(record, "colorTurnToActState"), m_colorTurnToAct);
  TndViewReadColor(TndRecord::MemberPointer(record, "colorAlertState"), m_colorAlert);
  TndViewReadColor(TndRecord::MemberPointer(record, "colorFocusedState"), m_colorFocused);
}

libvint::CDisplayObject* CTndPokerTableActionHighlightBorder::GetBorder() const {
  return m_layout ? m_layout->border.lock().get() : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableActionHighlightBorder::GetRootObject() {
  libvint::CDisplayObject* border = GetBorder();
  return border ? border->GetSharedPtr() : nullptr;
}

void CTndPokerTableActionHighlightBorder::ApplyMode(int32_t mode) {
  if (m_layout == nullptr) return;
  uint32_t color = m_colorNormal;
  if (mode == kModeFocused) color = m_colorFocused;
  if (mode == kModeAlert) color = m_colorAlert;
  if (mode == kModeTurnToAct) color = m_colorTurnToAct;
  const CTndStageLock lock(m_stage);
  for (const auto& part : m_layout->colorObjects) {
    if (const auto object = part.lock()) object->SetColor(color);
  }
}

void CTndPokerTableActionHighlightBorder::StopAnimation() {
  const auto target = m_layout ? m_layout->animation.lock() : nullptr;
  if (!target) return;
  if (auto* animation = static_cast<libvint::IAnimation*>(target->QueryKind(libvint::kQueryKindAnimation))) {
    animation->SetPlaying(false);
  }
}

bool CTndPokerTableActionHighlightBorder::Show(bool show) {
  if (show == m_shown || m_layout == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BuildStageLayout(m_stage);
    ApplyMode(m_mode);
    if (libvint::CDisplayObject* border = GetBorder()) border->SetVisible(true);
  } else {
    if (libvint::CDisplayObject* border = GetBorder()) border->SetVisible(false);
    StopAnimation();
  }
  m_shown = show;
  return true;
}

void CTndPokerTableActionHighlightBorder::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  StopAnimation();
  if (libvint::CDisplayObject* border = GetBorder()) border->SetVisible(false);
}

void CTndPokerTableActionHighlightBorder::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr || !m_shown) return;
  const CTndStageLock lock(stage);
  BuildStageLayout(stage);
  ApplyMode(m_mode);
  if (libvint::CDisplayObject* border = GetBorder()) border->SetVisible(true);
}

bool CTndPokerTableActionHighlightBorder::IsWindowInFront() const {
  libvint::IWindow* window = m_stage ? m_stage->GetWindow() : nullptr;
  return window != nullptr && window->IsForeground();
}

bool CTndPokerTableActionHighlightBorder::IsOwnWindow(const CTndVariant& handle) const {
  libvint::IWindow* window = m_stage ? m_stage->GetWindow() : nullptr;
  if (window == nullptr || window->GetNativeHandle() == 0) return false;
  const uint64_t value = handle.GetType() == CTndVariant::TYPE_OPAQUE ? handle.GetOpaque() : handle.ToUInt64();
  return value == static_cast<uint64_t>(window->GetNativeHandle());
}

void CTndPokerTableActionHighlightBorder::FollowForeground() { Show(IsFocusOnHoverOn() && IsWindowInFront()); }

int32_t CTndPokerTableActionHighlightBorder::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                       const CTndVariant& data) {
  if (m_stage == nullptr || m_layout == nullptr) return -1;
  if (id == kMouseMove && sender != nullptr) {
    libvint::IWindow* window = m_stage->GetWindow();
    if (IsFocusOnHoverOn() && window != nullptr && !window->IsForeground()) window->BringToFront(true);
    return -1;
  }
  if (sender != nullptr) return -1;
  if (id == libvint::VRM_LIBVINT_WINDOW_FOCUS_GAINED && IsFocusOnHoverOn() && IsOwnWindow(data)) {
    m_mode = kModeFocused;
    Show(true);
  } else if (id == libvint::VRM_LIBVINT_WINDOW_FOCUS_LOST && IsFocusOnHoverOn() && IsOwnWindow(data)) {
    Show(false);
  } else if (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED && data.GetType() == CTndVariant::TYPE_MAP) {
    CTndVariant* value = nullptr;
    if (data.TryGet(kShortcutsSetting, &value) && value != nullptr) {
      m_keyboardShortcuts = value->ToBool();
      FollowForeground();
    }
    value = nullptr;
    if (data.TryGet(kFocusOnHoverSetting, &value) && value != nullptr) {
      m_focusOnHover = m_keyboardShortcuts && value->ToBool();
      FollowForeground();
    }
  }
  return -1;
}

}  // namespace tndpokerlib
