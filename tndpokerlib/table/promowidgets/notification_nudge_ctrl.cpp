#include "tndpokerlib/table/promowidgets/notification_nudge_ctrl.h"

#include <utility>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kButtonUp = 514;

// The messages the promotions' notification records name for a click: the
// daily special's own message and the lobby's links to a game.
constexpr uint32_t kAllowedClickMessages[] = {
    VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED,     VRM_TNDPOKERLIB_SELECT_GAME,
    VRM_TNDPOKERLIB_SELECT_CASH_GAME,           VRM_TNDPOKERLIB_SELECT_LINKED_GAME_KIND2,
    VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED, VRM_TNDPOKERLIB_SELECT_LUMORA_GAME,
};

// Numbers by value (fractions cut), booleans as 0 or 1, texts as decimals,
// anything else 0.
int64_t ClickId(const CTndVariant& value) {
  if (value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL || value.GetType() == CTndVariant::TYPE_STRING)
    return value.ToInt64();
  return 0;
}

template <class T>
std::shared_ptr<T> FindPart(libvint::IStage* stage, const TTndString<char>& name) {
  return std::dynamic_pointer_cast<T>(TndViewFindOnStageShared(stage, name));
}

}  // namespace

CTndNotificationNudgeCtrl::CTndNotificationNudgeCtrl() = default;

CTndNotificationNudgeCtrl::~CTndNotificationNudgeCtrl() = default;

bool CTndNotificationNudgeCtrl::IsAllowedClickMessage(int64_t id) {
  for (uint32_t allowed : kAllowedClickMessages) {
    if (id == allowed) return true;
  }
  return false;
}

bool CTndNotificationNudgeCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(container);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  m_stage = object->GetStage();
  return true;
}

void CTndNotificationNudgeCtrl::Bind(libvint::IStage* stage) {
  if (stage == nullptr) return;
  if (!m_touchListener) {
    std::weak_ptr<CTndNotificationNudgeCtrl> self = weak_from_this();
    m_touchListener = libvint::CEventListener::Create("eventTouchEnd", [self](libvint::IEvent* event) {
      if (auto nudge = self.lock()) nudge->OpenDeeplink(event);
    });
  }
  m_records.Bind(stage, [&](SRecord& record) {
    record.container = TndViewFindOnStageShared(stage, m_name);
    record.animationObject = TndViewFindOnStageShared(stage, m_name + "ContainerAnimation");
    if (record.animationObject) {
      record.animation =
          static_cast<libvint::IAnimation*>(record.animationObject->QueryKind(libvint::kQueryKindAnimation));
    }
    record.content = TndViewFindOnStageShared(stage, m_name + "ContainerContent");
    record.closeButton = TndViewFindOnStageShared(stage, m_name + "ButtonClose");
    record.image = FindPart<libvint::CImage>(stage, m_name + "ImageObj");
    record.text = FindPart<libvint::CTextField>(stage, m_name + "TextObj");
    // Definitions carry no touch flag: the content and the close button take clicks.
    if (record.content) {
      record.content->SetTouchable(true);
      record.content->AddEventListener(m_touchListener);
    }
    if (record.closeButton) record.closeButton->SetTouchable(true);
    return record.container != nullptr;
  });
}

bool CTndNotificationNudgeCtrl::AddNotification(const CTndVariant& record) {
  if (m_stage == nullptr) return true;
  const int32_t type = record.GetType();
  if ((type != CTndVariant::TYPE_MAP && type != CTndVariant::TYPE_VECTOR) || record.Count() == 0) return true;
  bool opened = false;
  {
    const CTndStageLock lock(m_stage);
    Bind(m_stage);
    CTndVariant copy;
    copy.DeepCopyFrom(record);
    m_queue.push_back(std::move(copy));
    if (m_queue.size() > kMaxQueued) m_queue.pop_front();
    if (!m_shown) {
      ShowNext();
      SetContainerVisible(true);
      m_shown = true;
      opened = true;
    }
  }
  if (opened) PostThroughStage(VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_SHOWN, CTndVariant());
  return true;
}

void CTndNotificationNudgeCtrl::ShowNext() {
  {
    const CTndStageLock lock(m_stage);
    if (!m_queue.empty()) {
      m_current = std::move(m_queue.front());
      m_queue.pop_front();
      ApplyNotification(m_current);
      SRecord* record = m_records.Current();
      if (record != nullptr && record->animation != nullptr) {
        record->animation->SetCurrentFrame(0);
        record->animation->SetPlaying(true);
      }
      return;
    }
  }
  Show(false);
}

void CTndNotificationNudgeCtrl::ApplyNotification(const CTndVariant& notification) {
  SRecord* record = m_records.Current();
  if (record == nullptr) return;
  if (record->image) {
    if (const CTndVariant* texture = TndRecord::MemberPointer(notification, "textureId")) {
      record->image->SetTextureByName(TndRecord::Text(*texture));
    } else {
      record->image->ClearTexture();
    }
  }
  if (!record->text) return;
  if (const CTndVariant* langId = TndRecord::MemberPointer(notification, "textLangId")) {
    record->text->SetLangIdText(TndRecord::Text(*langId));
  } else if (const CTndVariant* text = TndRecord::MemberPointer(notification, "text")) {
    record->text->SetText(TndRecord::Text(*text));
  } else {
    record->text->SetText(TTndString<char>());
  }
}

void CTndNotificationNudgeCtrl::OpenDeeplink(libvint::IEvent* event) {
  // Runs where touches are dispatched, while the message thread may replace
  // the notification: the link id is copied under the lock and opened there.
  auto* target = event != nullptr ? dynamic_cast<libvint::CDisplayObject*>(event->GetTarget()) : nullptr;
  libvint::IStage* stage = target != nullptr ? target->GetStage() : nullptr;
  if (stage == nullptr) return;
  TTndString<char> link;
  {
    const CTndStageLock lock(stage);
    const CTndVariant* deeplink = TndRecord::MemberPointer(m_current, "deeplinkId");
    if (deeplink == nullptr) return;
    link = TndRecord::Text(*deeplink);
  }
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()))
    object->PostMessage(VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_OPEN_LINK, CTndVariant(link.c_str()));
}

void CTndNotificationNudgeCtrl::OpenConfiguredLink(const CTndVariant& data) {
  const TTndString<char> link = TndRecord::Text(data);
  if (link.empty()) return;
  // A text that names no configured link is not opened as an address.
  auto* config = FindTable<ITndCommonDBAppConfigTable>(TndGetPokerDataStore(), kAppConfigTableGuid);
  CTndVariant configured;
  if (config == nullptr || !config->GetLink(link, configured)) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTndNotificationNudgeCtrl::OpenConfiguredLink] No configured link \"%s\"", link.c_str()));
    return;
  }
  TndOpenLink(link, false);
}

bool CTndNotificationNudgeCtrl::Show(bool show) {
  if (show || m_stage == nullptr || !m_shown) return false;
  {
    const CTndStageLock lock(m_stage);
    SetContainerVisible(false);
    m_shown = false;
    m_queue.clear();
    m_current = CTndVariant();
  }
  PostThroughStage(VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_HIDDEN, CTndVariant());
  return true;
}

void CTndNotificationNudgeCtrl::SetOrientation(int32_t, int32_t) {
  SRecord* record = m_records.Current();
  if (!m_shown || record == nullptr) return;
  const CTndStageLock lock(m_stage);
  if (record->animation != nullptr) {
    record->animation->SetPlaying(false);
    m_savedAnimationTime = record->animation->GetCurrentFrame();
    record->animation->SetCurrentFrame(0);
  }
  SetContainerVisible(false);
}

void CTndNotificationNudgeCtrl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  Bind(stage);
  ApplyNotification(m_current);
  SRecord* record = m_records.Current();
  if (record->animation != nullptr) {
    record->animation->SetCurrentFrame(m_savedAnimationTime);
    record->animation->SetPlaying(true);
  }
  SetContainerVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndNotificationNudgeCtrl::GetRootObject() {
  SRecord* record = m_records.Current();
  return record != nullptr ? record->container : nullptr;
}

int32_t CTndNotificationNudgeCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_OPEN_LINK) {
    if (sender == nullptr || m_stage == nullptr || sender != &m_stage->GetStageObject()) return -1;
    OpenConfiguredLink(data);
    return 0;
  }
  if (m_stage == nullptr) return -1;
  const CTndStageLock lock(m_stage);
  SRecord* record = m_records.Current();
  if (!m_shown || record == nullptr) return -1;
  if (id == kButtonUp && sender != nullptr) {
    const bool content = record->content && sender == record->content.get();
    const bool close = record->closeButton && sender == record->closeButton.get();
    if (!content && !close) return -1;
    if (content) PostClickMessage();
    PostClicked();
    ShowNext();
    return 0;
  }
  if (id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE) {
    if (sender == nullptr || sender != record->animationObject.get()) return -1;
    // Stopping the animation for a layout change reports a completion too;
    // only one that reached its end advances.
    libvint::IAnimation* animation = record->animation;
    if (animation != nullptr && (animation->IsPlaying() || animation->GetCurrentFrame() < animation->GetDuration()))
      return 0;
    ShowNext();
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_CLICKED && sender == nullptr) {
    const CTndVariant* current = TndRecord::MemberPointer(m_current, "id");
    if (current != nullptr && current->ToInt64() == data.ToInt64()) ShowNext();
  }
  return -1;
}

void CTndNotificationNudgeCtrl::PostClickMessage() {
  const CTndVariant* value = TndRecord::MemberPointer(m_current, "clickMsgId");
  if (value == nullptr) return;
  const int64_t id = ClickId(*value);
  if (!IsAllowedClickMessage(id)) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTndNotificationNudgeCtrl::PostClickMessage] Message %lld is not a notification's",
                                 static_cast<long long>(id)));
    return;
  }
  CTndVariant param;
  if (const CTndVariant* given = TndRecord::MemberPointer(m_current, "clickMsgParam")) param.DeepCopyFrom(*given);
  const CTndVariant* own = TndRecord::MemberPointer(m_current, "postMessage");
  if (own != nullptr && own->ToBool()) {
    PostThroughStage(static_cast<uint32_t>(id), param);
  } else if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    boss->PostMessage(static_cast<uint32_t>(id), param);
  }
}

void CTndNotificationNudgeCtrl::PostClicked() {
  const CTndVariant* value = TndRecord::MemberPointer(m_current, "id");
  if (value == nullptr) return;
  CTndVariant id;
  id.SetInt64(value->ToInt64());
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance())
    boss->PostMessage(VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_CLICKED, id);
}

void CTndNotificationNudgeCtrl::PostThroughStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) object->PostMessage(id, data);
}

void CTndNotificationNudgeCtrl::SetContainerVisible(bool visible) {
  SRecord* record = m_records.Current();
  if (record != nullptr && record->container) record->container->SetVisible(visible);
}

}  // namespace tndpokerlib
