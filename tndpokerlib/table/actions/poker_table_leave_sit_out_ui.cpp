#include "tndpokerlib/table/actions/poker_table_leave_sit_out_ui.h"

#include <algorithm>
#include <string>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/table/actions/poker_table_leave_sit_out_list_data_provider.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_tag_pturn.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kListItemClicked = 4098;
constexpr uint32_t kTimer = 275;
constexpr uint32_t kLeftButtonUp = 514;
constexpr int32_t kNoMode = 99;
constexpr int32_t kHeaderRelayoutMs = 50;
constexpr const char* kMarginTop = "layout_marginTop";

bool IsIntegerKind(const CTndVariant& value) {
  const int32_t type = value.GetType();
  return type >= CTndVariant::TYPE_CHAR && type <= CTndVariant::TYPE_UINT64;
}

CTndVariant FloatOf(float value) {
  CTndVariant variant;
  variant.SetFloat(value);
  return variant;
}

float FloatField(const CTndVariant* value, float fallback) {
  return value != nullptr && value->IsNumber() ? value->ToFloat() : fallback;
}

libvint::CDisplayObject* Find(libvint::IStage* stage, const TTndString<char>& name) {
  return name.empty() ? nullptr : TndViewFindOnStage(stage, name);
}

// Posted to the table window with the stage as sender.
void StagePost(libvint::IStage* stage, uint32_t id) {
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) {
    object->PostMessage(id, CTndVariant());
  }
}

void StopTimer(libvint::CDisplayObject* object) {
  if (object != nullptr) object->SetTimer(0, false);
}

}  // namespace

CTndPokerTableLeaveSitOutUI::CTndPokerTableLeaveSitOutUI(ITndPokerTable* table)
    : m_table(table), m_localizer(libvint::CBoss::GetInstance()->GetLocalizer(nullptr)) {
  CTndPokerDataTableState* state = table != nullptr ? table->GetDataTableState() : nullptr;
  if (state != nullptr) m_tableType = state->GetTableType();
}

CTndPokerTableLeaveSitOutUI::~CTndPokerTableLeaveSitOutUI() {
  // Kept alive for the scope, so that its window stays while the popup leaves it.
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  DropFrameListener(m_frameStartListener);
  DropFrameListener(m_frameEndListener);
  DropTween(m_popupTween);
  DropTween(m_boxTween);
}

std::shared_ptr<CTndPokerTableLeaveSitOutListDataProvider> CTndPokerTableLeaveSitOutUI::CreateListDataProvider() {
  return std::make_shared<CTndPokerTableLeaveSitOutListDataProvider>();
}

bool CTndPokerTableLeaveSitOutUI::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                         const CTndVariant& definitions) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
  if (object == nullptr || object->GetStage() == nullptr) return false;
  if (definitions.GetType() != CTndVariant::TYPE_MAP || definitions.Count() == 0) return false;
  if (object->GetName().empty()) return false;
  m_rootName = object->GetName();
  m_options = CreateListDataProvider();
  bool bound = false;
  if (m_options && m_options->Init(definitions, m_tableType)) {
    const CTndVariant* box = TndRecord::MemberPointer(object->GetTag(), "globalSitOutPopupContainerObjId");
    const CTndVariant* brief = TndRecord::MemberPointer(object->GetTag(), "briefInfoLabelContainerObjId");
    if (box != nullptr && box->GetType() == CTndVariant::TYPE_STRING) m_boxName = box->ToString();
    if (brief != nullptr && brief->GetType() == CTndVariant::TYPE_STRING) m_briefInfoName = brief->ToString();
    bound = BindStage(object->GetStage());
  }
  if (!bound) {
    m_options.reset();
    return false;
  }
  m_orientation = TndViewDeviceOrientation();
  m_options->SetSitOutDisabled(GetTableId() == 0);
  m_stage.Reset(object->GetStage());
  return true;
}

bool CTndPokerTableLeaveSitOutUI::BindStage(libvint::IStage* stage) {
  if (stage == nullptr) return false;
  SElements& record = m_elementsByStage[stage];
  if (record.root == nullptr) {
    SElements found;
    found.list = dynamic_cast<libvint::CListView*>(Find(stage, "tableLeaveSitOutPopupList"));
    if (found.list == nullptr) return false;
    found.root = Find(stage, m_rootName);
    found.box = Find(stage, m_boxName);
    found.boxHeader = Find(stage, m_boxName.empty() ? m_boxName : m_boxName + "HeaderText");
    found.boxRemaining =
        dynamic_cast<libvint::CTextField*>(Find(stage, m_boxName.empty() ? m_boxName : m_boxName + "RemainingText"));
    found.brief = Find(stage, m_briefInfoName);
    found.briefText = dynamic_cast<libvint::CTextField*>(
        Find(stage, m_briefInfoName.empty() ? m_briefInfoName : m_briefInfoName + "RemainingText"));
    found.sitInButton = Find(stage, "sit_in_button");
    if (found.root != nullptr) {
      if (const CTndVariant* margin = TndRecord::MemberPointer(found.root->GetTag(), kMarginTop))
        m_rootTopMargin = *margin;
      m_slideTimePerItem =
          std::max(0, TndViewReadInt(TndRecord::MemberPointer(found.root->GetTag(), "slideOneItemAnimationTime"), 40));
    }
    if (found.box != nullptr) {
      const CTndVariant& tag = found.box->GetTag();
      const CTndVariant* initial = TndRecord::MemberPointer(tag, "popupInitialPosition");
      const CTndVariant* margin = initial != nullptr && initial->GetType() == CTndVariant::TYPE_MAP
                                      ? TndRecord::MemberPointer(*initial, kMarginTop)
                                      : TndRecord::MemberPointer(tag, kMarginTop);
      m_boxStartMargin = FloatField(margin, m_boxStartMargin);
    }
    if (found.boxHeader != nullptr) {
      const CTndVariant& tag = found.boxHeader->GetTag();
      if (const CTndVariant* id = TndRecord::MemberPointer(tag, "sitoutModeLangId"))
        m_sitOutHeaderTextId = id->ToString();
      if (const CTndVariant* id = TndRecord::MemberPointer(tag, "leaveModeLangId"))
        m_leaveHeaderTextId = id->ToString();
    }
    if (found.brief != nullptr) {
      m_briefInfoDelay =
          std::max(0, TndViewReadInt(TndRecord::MemberPointer(found.brief->GetTag(), "showDelay"), 3000));
    }
    record = found;
  }
  m_elements = &record;
  return true;
}

bool CTndPokerTableLeaveSitOutUI::IsShown() {
  const CTndStageLock lock(m_stage.Get());
  return m_shown;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableLeaveSitOutUI::GetRootObject() {
  return m_elements != nullptr && m_elements->root != nullptr ? m_elements->root->GetSharedPtr() : nullptr;
}

libvint::IWindow* CTndPokerTableLeaveSitOutUI::Window() const {
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  return stage != nullptr ? stage->GetWindow() : nullptr;
}

libvint::IJuggler* CTndPokerTableLeaveSitOutUI::Juggler() const {
  if (m_jugglerOverride != nullptr) return m_jugglerOverride;
  libvint::IWindow* window = Window();
  return window != nullptr ? window->GetJuggler() : nullptr;
}

float CTndPokerTableLeaveSitOutUI::RootHeight() const {
  return m_elements != nullptr && m_elements->root != nullptr ? static_cast<float>(m_elements->root->GetHeight())
                                                              : 0.0f;
}

bool CTndPokerTableLeaveSitOutUI::BoxVisible() const {
  return m_elements != nullptr && m_elements->box != nullptr && m_elements->box->IsVisible();
}

void CTndPokerTableLeaveSitOutUI::DropTween(std::shared_ptr<libvint::CTween>& tween) {
  if (!tween) return;
  // A replaced or released slide stops where it is and never reports.
  tween->SetOnComplete(nullptr, CTndVariant());
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(tween);
  tween.reset();
}

void CTndPokerTableLeaveSitOutUI::DropFrameListener(std::shared_ptr<libvint::CEventListener>& listener) {
  if (!listener) return;
  if (libvint::IWindow* window = Window()) window->RemoveEventListener(listener);
  listener.reset();
}

void CTndPokerTableLeaveSitOutUI::StartPopupTween(int64_t durationMs, float target, bool opening) {
  DropTween(m_popupTween);
  if (m_elements == nullptr || m_elements->root == nullptr) return;
  m_popupTween = std::make_shared<libvint::CTween>(m_elements->root->GetSharedPtr(), durationMs, "linear");
  std::weak_ptr<CTndPokerTableLeaveSitOutUI> self = weak_from_this();
  m_popupTween->SetOnComplete(
      [self](const CTndVariant& value) {
        if (const auto popup = self.lock()) popup->OnSlideFinished(value.ToBool());
      },
      CTndVariant(opening));
  m_popupTween->Animate(kMarginTop, FloatOf(target));
  // Without a juggler the slide ends at once.
  if (libvint::IJuggler* juggler = Juggler()) {
    juggler->Add(m_popupTween);
  } else {
    std::shared_ptr<libvint::CTween> tween = m_popupTween;
    tween->Finish();
  }
}

void CTndPokerTableLeaveSitOutUI::StartBoxTween(int64_t durationMs, float target, bool opening) {
  DropTween(m_boxTween);
  if (m_elements == nullptr || m_elements->box == nullptr) return;
  m_boxTween = std::make_shared<libvint::CTween>(m_elements->box->GetSharedPtr(), durationMs, "linear");
  std::weak_ptr<CTndPokerTableLeaveSitOutUI> self = weak_from_this();
  m_boxTween->SetOnComplete(
      [self](const CTndVariant& value) {
        if (const auto popup = self.lock()) popup->OnContainerSlideFinished(value.ToBool());
      },
      CTndVariant(opening));
  m_boxTween->Animate(kMarginTop, FloatOf(target));
  // Without a juggler the slide ends at once.
  if (libvint::IJuggler* juggler = Juggler()) {
    juggler->Add(m_boxTween);
  } else {
    std::shared_ptr<libvint::CTween> tween = m_boxTween;
    tween->Finish();
  }
}

void CTndPokerTableLeaveSitOutUI::AttachAdapter() {
  if (m_elements != nullptr && m_elements->list != nullptr) m_elements->list->SetDataProvider(m_options);
}

void CTndPokerTableLeaveSitOutUI::DetachAdapter() {
  if (m_elements != nullptr && m_elements->list != nullptr) m_elements->list->SetDataProvider(nullptr);
}

bool CTndPokerTableLeaveSitOutUI::Show(bool show) {
  if (m_stage.Get() == nullptr || !m_options) return false;
  const CTndStageLock lock(m_stage.Get());
  if (m_animating) return false;
  const int32_t count = m_options->GetCount();
  if (show) {
    if (m_shown) return false;
    if (m_options->IsSitOutDisabled() || count < 1) {
#ifndef NDEBUG
      libvint::TndEngineLog(TTndString<char>::Format(
          "[CTndPokerTableLeaveSitOutUI::Show] Called Game exit: SitoutDisabled: %s, Items: %d",
          m_options->IsSitOutDisabled() ? "true" : "false", count));
#endif
      PostThroughStage(VRM_TNDPOKERLIB_GAME_EXIT_REQUEST);
      return false;
    }
    const int32_t orientation = TndViewDeviceOrientation();
    if (orientation != m_orientation) DetachAdapter();
    m_options->SetOrientation(orientation);
    m_orientation = orientation;
    BindStage(m_stage.Get());
    AttachAdapter();
    if (m_elements->brief != nullptr) StopTimer(m_elements->brief);
    m_animating = true;
    libvint::IWindow* window = Window();
    if (window == nullptr) {
      m_animating = false;
      return false;
    }
    std::weak_ptr<CTndPokerTableLeaveSitOutUI> self = weak_from_this();
    m_frameStartListener = libvint::CEventListener::Create("eventRenderFrameStarts", [self](libvint::IEvent* event) {
      if (const auto popup = self.lock()) popup->OnRenderFrameStarts(event);
    });
    window->AddEventListener(m_frameStartListener);
    if (m_elements->root != nullptr) m_elements->root->Invalidate(true);
    return true;
  }
  if (!m_shown) return false;
  if (m_elements->root == nullptr) return true;
  const float height = RootHeight();
  int64_t duration = static_cast<int64_t>(count) * m_slideTimePerItem;
  float target = -height;
  if (BoxVisible()) {
    duration -= m_slideTimePerItem;
    StartBoxTween(duration, m_boxStartMargin, false);
    target += m_boxStartMargin;
  }
  m_animating = true;
  StartPopupTween(std::max<int64_t>(duration, 0), target, false);
  m_elements->root->Invalidate(true);
  return true;
}

void CTndPokerTableLeaveSitOutUI::OnRenderFrameStarts(libvint::IEvent*) {
  const CTndSharedStageLock lock(m_stage);
  DropFrameListener(m_frameStartListener);
  if (lock.Gone()) return;
  if (m_elements == nullptr || m_elements->root == nullptr) return;
  if (m_elements->box != nullptr && m_elements->brief != nullptr && m_elements->brief->IsVisible()) {
    m_elements->box->SetVisible(true);
    m_elements->brief->SetVisible(false);
  }
  m_elements->root->SetVisible(true);
  libvint::IWindow* window = Window();
  if (window == nullptr) return;
  std::weak_ptr<CTndPokerTableLeaveSitOutUI> self = weak_from_this();
  m_frameEndListener = libvint::CEventListener::Create("eventRenderFrameFinished", [self](libvint::IEvent* event) {
    if (const auto popup = self.lock()) popup->OnRenderFrameFinished(event);
  });
  window->AddEventListener(m_frameEndListener);
  m_elements->root->Invalidate(true);
}

void CTndPokerTableLeaveSitOutUI::OnRenderFrameFinished(libvint::IEvent*) {
  const CTndSharedStageLock lock(m_stage);
  DropFrameListener(m_frameEndListener);
  if (lock.Gone()) return;
  if (m_elements == nullptr || m_elements->root == nullptr) return;
  int64_t duration = static_cast<int64_t>(m_options->GetCount()) * m_slideTimePerItem;
  float target = 0.0f;
  if (BoxVisible()) {
    // The popup first stops right above the box.
    duration = m_slideTimePerItem;
    target = static_cast<float>(m_elements->box->GetY()) - RootHeight();
  }
  StartPopupTween(duration, target, true);
  m_elements->root->Invalidate(true);
}

void CTndPokerTableLeaveSitOutUI::OnSlideFinished(bool opening) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  m_popupTween.reset();
  if (m_elements == nullptr) return;
  if (opening) {
    if (BoxVisible() && !m_boxTween) {
      const int64_t duration = static_cast<int64_t>(std::max(m_options->GetCount() - 1, 0)) * m_slideTimePerItem;
      StartPopupTween(duration, 0.0f, true);
      StartBoxTween(duration, RootHeight(), true);
    } else {
      m_shown = true;
      m_animating = false;
      PostThroughStage(VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED);
    }
  } else if (!BoxVisible() || !m_boxTween) {
    m_shown = false;
    m_animating = false;
    if (m_elements->root != nullptr) m_elements->root->SetVisible(false);
    PostThroughStage(VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED);
  }
  ApplyDeferredCountdown();
}

void CTndPokerTableLeaveSitOutUI::OnContainerSlideFinished(bool opening) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  m_boxTween.reset();
  if (opening) return;
  StartPopupTween(m_slideTimePerItem, -RootHeight(), false);
  ScheduleBriefInfo();
}

void CTndPokerTableLeaveSitOutUI::ApplyDeferredCountdown() {
  if (!m_countdownDeferred) return;
  m_countdownDeferred = false;
  if (m_elements == nullptr || m_elements->box == nullptr) return;
  SetBoxMargin(m_shown ? RootHeight() : m_boxStartMargin);
  UpdateCountdown(m_deadline - TndGetServerTime());
  if (!m_shown) ScheduleBriefInfo();
}

void CTndPokerTableLeaveSitOutUI::SetBoxMargin(float margin) {
  if (m_elements == nullptr || m_elements->box == nullptr) return;
  m_elements->box->SetProperty(kMarginTop, FloatOf(margin));
  m_elements->box->RequestLayout();
}

bool CTndPokerTableLeaveSitOutUI::ContainsObject(libvint::IDisplayObject* object) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return false;
  if (!m_shown || m_animating || m_elements == nullptr || object == nullptr) return false;
  return object == m_elements->list || object == m_elements->root;
}

libvint::IDisplayObject* CTndPokerTableLeaveSitOutUI::GetSitInButton() {
  return m_elements != nullptr ? m_elements->sitInButton : nullptr;
}

uint64_t CTndPokerTableLeaveSitOutUI::GetTableId() {
  const auto parameters = m_table != nullptr ? m_table->GetTableParameters() : nullptr;
  return parameters ? parameters->tableId : 0;
}

void CTndPokerTableLeaveSitOutUI::DisableSitOut() {
  Show(false);
  if (m_options) m_options->SetSitOutDisabled(true);
  UpdateCountdown(0);
}

void CTndPokerTableLeaveSitOutUI::ResetSitOut() {
  Show(false);
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  if (m_currentState != nullptr) m_currentState->Leave(*this);
  m_sitOutMode = kNoMode;
  m_currentState = nullptr;
}

void CTndPokerTableLeaveSitOutUI::PostThroughStage(uint32_t id) {
  if (m_stage.Get() != nullptr) StagePost(m_stage.Get(), id);
}

bool CTndPokerTableLeaveSitOutUI::SendSitIn() {
  const auto parameters = m_table != nullptr ? m_table->GetTableParameters() : nullptr;
  return parameters && TndSendSitIn(parameters->tableId, parameters->instance, parameters->tableJid);
}

bool CTndPokerTableLeaveSitOutUI::SendSitOut(int32_t mode) {
  const auto parameters = m_table != nullptr ? m_table->GetTableParameters() : nullptr;
  return parameters && TndSendSitOut(parameters->tableId, parameters->instance, parameters->tableJid, mode);
}

void CTndPokerTableLeaveSitOutUI::ApplySitOutOption(int32_t mode) {
  libvint::CBoss* boss = libvint::CBoss::GetInstance();
  if (mode == 4) {
    boss->PostMessage(VRM_TNDPOKERLIB_ALL_TABLES_SITIN_CHANGED, CTndVariant(false));
  } else if (mode == 0 && m_sitOutMode == 4) {
    boss->PostMessage(VRM_TNDPOKERLIB_ALL_TABLES_SITIN_CHANGED, CTndVariant(true));
  } else if (mode == 5) {
    boss->PostMessage(VRM_TNDPOKERLIB_TABLE_SIT_OUT_CHOSEN, CTndVariant());
  } else if (mode == 6) {
    boss->PostMessage(VRM_TNDPOKERLIB_TABLE_LEAVE_CANCELED, CTndVariant());
  } else if (mode == 0) {
    if (SendSitIn()) m_sitOutMode = 0;
  } else if (SendSitOut(mode)) {
    m_sitOutMode = mode;
  }
}

const CTndPokerTableStateBaseSitOutUI* CTndPokerTableLeaveSitOutUI::GetState(int32_t code) const {
  switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
      return &m_inPlay;
    case 4:
      return &m_sittingOut;
    case 5:
      return &m_sittingIn;
    case 6:
      return &m_waitingForBigBlind;
    default:
      return nullptr;
  }
}

void CTndPokerTableLeaveSitOutUI::SetSeatState(int32_t code) {
  if (m_stage.IsGone()) return;
  const int32_t orientation = TndViewDeviceOrientation();
  if (orientation != m_orientation) {
    m_orientation = orientation;
    BindStage(m_stage.Get());
    AttachAdapter();
    if (m_options) m_options->SetOrientation(orientation);
  }
  CTndPokerTableStateBaseSitOutUI* target = nullptr;
  switch (code) {
    case 0:
    case 1:
    case 2:
      target = &m_inPlay;
      break;
    case 3:
      target = m_currentState == &m_sittingOut ? m_currentState : &m_inPlay;
      break;
    case 4:
      target = &m_sittingOut;
      break;
    case 5:
      target = &m_sittingIn;
      m_sitOutMode = 0;
      break;
    case 6:
      target = &m_waitingForBigBlind;
      break;
    default:
      return;
  }
  if (target == m_currentState || (target == &m_inPlay && m_sitOutMode != 0)) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  if (m_currentState != nullptr) m_currentState->Leave(*this);
  m_currentState = target;
  m_currentState->Enter(*this);
}

int32_t CTndPokerTableLeaveSitOutUI::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_stage.Get() == nullptr || m_elements == nullptr) return -1;
  if (sender == nullptr) {
    switch (id) {
      case VRM_TNDPOKERLIB_ALL_TABLES_SITIN_CHANGED:
        OnAllTablesSitIn(data.ToBool());
        return -1;
      case VRM_TNDPOKERLIB_TABLE_SIT_OUT_CHOSEN:
        if (SendSitOut(1)) m_sitOutMode = 5;
        return -1;
      case VRM_TNDPOKERLIB_TABLE_LEAVE_CANCELED:
        if (SendSitIn()) m_sitOutMode = 6;
        return -1;
      default:
        return -1;
    }
  }
  switch (id) {
    case kListItemClicked: {
      bool chosen = false;
      {
        const CTndStageLock lock(m_stage.Get());
        chosen = m_shown && !m_animating && sender == m_elements->list;
      }
      if (!chosen) return -1;
      OnOptionChosen(data);
      return 0;
    }
    case kTimer:
      if (sender == m_elements->box && m_elements->box != nullptr) {
        UpdateCountdown(m_deadline - TndGetServerTime());
        return 0;
      }
      if (sender == m_elements->boxHeader && m_elements->boxHeader != nullptr) {
        const CTndStageLock lock(m_stage.Get());
        StopTimer(m_elements->boxHeader);
        SetBoxMargin(RootHeight());
        UpdateCountdown(m_deadline - TndGetServerTime());
        return 0;
      }
      if (sender == m_elements->brief && m_elements->brief != nullptr) {
        const CTndStageLock lock(m_stage.Get());
        StopTimer(m_elements->brief);
        m_elements->brief->SetVisible(m_pendingCountdown);
        if (m_elements->box != nullptr) m_elements->box->SetVisible(false);
        return 0;
      }
      return -1;
    case kLeftButtonUp:
      if (sender == m_elements->sitInButton && m_elements->sitInButton != nullptr) {
        ApplySitOutOption(0);
        return 0;
      }
      if (m_elements->box != nullptr &&
          (sender == m_elements->box || (sender == m_elements->brief && m_elements->brief))) {
        Show(true);
        return 0;
      }
      return -1;
    case VRM_TNDPOKERLIB_TABLE_SITOUT_MODE:
      if (IsIntegerKind(data)) OnSitOutMode(data.ToInt32());
      return -1;
    case VRM_TNDPOKERLIB_TABLE_SITOUT_TIME:
      OnSitOutTime(data);
      return -1;
    case VRM_TNDPOKERLIB_TABLE_ID_CHANGED:
      if (m_options) m_options->SetSitOutDisabled(false);
      return -1;
    case VRM_TNDPOKERLIB_TABLE_SITIN_RESULT:
      if (IsIntegerKind(data)) SetSeatState(data.ToInt32());
      return -1;
    case VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED:
      SwapToBriefInfo();
      return -1;
    default:
      return -1;
  }
}

void CTndPokerTableLeaveSitOutUI::OnOptionChosen(const CTndVariant& data) {
  const int32_t index = TndTableReadInt32(TndRecord::MemberPointer(data, "selection"));
  int32_t action = 0;
  bool broadcast = false;
  if (m_options->GetItemAction(index, action, broadcast)) {
    if (broadcast) {
      libvint::CBoss::GetInstance()->PostMessage(static_cast<uint32_t>(action), CTndVariant());
    } else {
      PostThroughStage(static_cast<uint32_t>(action));
    }
    Show(false);
    return;
  }
  int32_t mode = kNoMode;
  if (m_options->GetItemSitOutTargetMode(index, mode) && mode != kNoMode) {
    if (m_options->IsItemSelected(index)) mode = 0;
    ApplySitOutOption(mode);
  }
  Show(false);
}

void CTndPokerTableLeaveSitOutUI::OnAllTablesSitIn(bool sitIn) {
  const auto parameters = m_table != nullptr ? m_table->GetTableParameters() : nullptr;
  if (!parameters || parameters->cashGameId == 0) return;
  const int32_t saved = m_sitOutMode;
  bool sent = false;
  if (sitIn) {
    m_sitOutMode = 0;
    sent = SendSitIn();
  } else {
    m_sitOutMode = 4;
    sent = SendSitOut(3);
  }
  if (sent) {
    m_options->SetSitOutMode(m_sitOutMode);
  } else {
    m_sitOutMode = saved;
  }
}

void CTndPokerTableLeaveSitOutUI::OnSitOutMode(int32_t mode) {
  // A sit-out on every table stays marked as such.
  if (m_sitOutMode == 4 && mode == 3) mode = 4;
  m_sitOutMode = mode;
  m_options->SetSitOutMode(m_sitOutMode);
  if (m_elements->box == nullptr) return;
  if (mode == 3) {
    UpdateHeaderMode(false);
    UpdateCountdown(1);
    ScheduleBriefInfo();
  } else if (mode == 0) {
    UpdateCountdown(0);
  }
}

void CTndPokerTableLeaveSitOutUI::OnSitOutTime(const CTndVariant& data) {
  if (m_stage.IsGone()) return;
  if (m_elements->box == nullptr) return;
  const CTndVariant* secondsValue = TndRecord::MemberPointer(data, "seconds");
  const int64_t seconds = secondsValue != nullptr ? TndTableReadInt32(secondsValue) : 0;
  if (const CTndVariant* received = TndRecord::MemberPointer(data, "timeReceived")) {
    m_deadline = TndAddSaturated(TndTableReadInt64(received), seconds);
  }
  {
    const CTndSharedStageLock lock(m_stage);
    if (lock.Gone()) return;
    if (!m_elements->box->IsVisible()) m_countdownDeferred = m_animating;
  }
  UpdateHeaderMode(false);
  if (m_countdownDeferred) return;
  UpdateCountdown(seconds);
  ScheduleBriefInfo();
}

void CTndPokerTableLeaveSitOutUI::UpdateCountdown(int64_t seconds) {
  if (m_elements == nullptr || m_elements->box == nullptr) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  SElements& parts = *m_elements;
  if (seconds <= 0) {
    StopTimer(parts.box);
    parts.box->SetVisible(false);
    m_ticking = false;
    if (parts.brief != nullptr) {
      StopTimer(parts.brief);
      parts.brief->SetVisible(false);
    }
    m_deadline = 0;
    return;
  }
  if (parts.boxRemaining != nullptr && m_pendingCountdown) {
    const TTndString<char> left = m_deadline > 0 ? TndFormatTimeUntil(static_cast<uint64_t>(m_deadline)) : "";
    std::string line = m_localizer != nullptr ? m_localizer->GetText("table.sitout.removedTimer", true).c_str() : "";
    const size_t placeholder = line.find("{0}");
    if (placeholder != std::string::npos) line.replace(placeholder, 3, left.c_str());
    parts.boxRemaining->SetText(line.c_str());
    if (parts.briefText != nullptr) parts.briefText->SetText(left);
  }
  if (!parts.box->IsVisible() && (parts.brief == nullptr || !parts.brief->IsVisible())) parts.box->SetVisible(true);
  if (!m_ticking && m_pendingCountdown) {
    parts.box->SetTimer(1000, true);
    m_ticking = true;
  }
}

void CTndPokerTableLeaveSitOutUI::UpdateHeaderMode(bool force) {
  if (m_elements == nullptr) return;
  const bool pending = (m_sitOutMode == 1 || m_sitOutMode == 2) && m_deadline > 0;
  if (!force && (pending == m_pendingCountdown || m_elements->box == nullptr)) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  SElements& parts = *m_elements;
  if (!pending) {
    StopTimer(parts.box);
    m_ticking = false;
    if (parts.brief != nullptr) {
      StopTimer(parts.brief);
      parts.brief->SetVisible(false);
    }
  }
  if (auto* header = dynamic_cast<libvint::CTextField*>(parts.boxHeader)) {
    header->SetLangIdText(pending ? m_sitOutHeaderTextId : m_leaveHeaderTextId);
  }
  if (parts.boxRemaining != nullptr) parts.boxRemaining->SetVisible(pending);
  m_pendingCountdown = pending;
}

bool CTndPokerTableLeaveSitOutUI::HeroHasChoice() const {
  CTndPokerDataTableState* state = m_table != nullptr ? m_table->GetDataTableState() : nullptr;
  const auto tags = state != nullptr ? state->GetTagData() : nullptr;
  const CTndPokerTableTagPturn* turn = tags ? tags->GetPturn() : nullptr;
  return turn != nullptr && !turn->GetAllowedActions().empty();
}

void CTndPokerTableLeaveSitOutUI::ScheduleBriefInfo() {
  if (m_elements == nullptr || m_elements->brief == nullptr) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  SElements& parts = *m_elements;
  if (parts.brief->IsVisible() || !BoxVisible()) return;
  if (HeroHasChoice()) {
    parts.brief->SetVisible(m_pendingCountdown);
    parts.box->SetVisible(false);
    return;
  }
  parts.brief->SetTimer(m_briefInfoDelay, false);
}

void CTndPokerTableLeaveSitOutUI::SwapToBriefInfo() {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  if (m_animating || m_shown || m_elements->brief == nullptr || !BoxVisible()) return;
  StopTimer(m_elements->brief);
  m_elements->brief->SetVisible(m_pendingCountdown);
  m_elements->box->SetVisible(false);
}

void CTndPokerTableLeaveSitOutUI::SetOrientation(int32_t orientation, int32_t) {
  if (orientation != 1 && orientation != 2) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  m_countdownDeferred = false;
  if (m_elements == nullptr) return;
  SElements& parts = *m_elements;
  if (m_shown || m_animating) {
    if (m_animating) {
      if (m_frameStartListener || m_frameEndListener) {
        DropFrameListener(m_frameStartListener ? m_frameStartListener : m_frameEndListener);
        m_shown = true;
      } else if (m_popupTween) {
        DropTween(m_popupTween);
        m_shown = !m_shown;
      }
      DropTween(m_boxTween);
      m_animating = false;
    }
    if (parts.root != nullptr) {
      if (m_rootTopMargin.IsNumber()) parts.root->SetProperty(kMarginTop, m_rootTopMargin);
      parts.root->SetVisible(false);
    }
    DetachAdapter();
  }
  if (parts.box != nullptr) {
    StopTimer(parts.box);
    m_ticking = false;
    m_savedBoxVisible = parts.box->IsVisible();
    parts.box->SetVisible(false);
    parts.box->SetProperty(kMarginTop, FloatOf(0.0f));
  }
  if (parts.brief != nullptr) {
    StopTimer(parts.brief);
    m_savedBriefVisible = parts.brief->IsVisible();
    parts.brief->SetVisible(false);
  }
  if (parts.sitInButton != nullptr) {
    m_savedSitInVisible = parts.sitInButton->IsVisible();
    parts.sitInButton->SetVisible(false);
  }
}

void CTndPokerTableLeaveSitOutUI::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage == nullptr) return;
  if (orientation != m_orientation) {
    const CTndStageLock lock(stage);
    if (BindStage(stage)) {
      m_stage.Reset(stage);
      m_orientation = orientation;
      m_options->SetOrientation(orientation);
      m_options->SetSitOutMode(m_sitOutMode);
      SElements& parts = *m_elements;
      if (m_shown && parts.root != nullptr) {
        AttachAdapter();
        parts.root->SetProperty(kMarginTop, FloatOf(0.0f));
        parts.root->SetVisible(true);
      }
      if (parts.box != nullptr && m_savedBoxVisible) {
        UpdateHeaderMode(true);
        if (m_shown) {
          if (parts.boxHeader != nullptr) parts.boxHeader->SetTimer(kHeaderRelayoutMs, false);
        } else {
          SetBoxMargin(m_boxStartMargin);
          if (m_sitOutMode == 3) {
            UpdateCountdown(1);
            ScheduleBriefInfo();
          } else {
            UpdateCountdown(m_deadline - TndGetServerTime());
          }
        }
      }
      if (parts.brief != nullptr && m_savedBriefVisible) {
        parts.brief->SetVisible(true);
        UpdateCountdown(m_deadline - TndGetServerTime());
      }
      if (parts.sitInButton != nullptr) parts.sitInButton->SetVisible(m_savedSitInVisible);
    }
  }
  m_stage.Reset(stage);
}

}  // namespace tndpokerlib
