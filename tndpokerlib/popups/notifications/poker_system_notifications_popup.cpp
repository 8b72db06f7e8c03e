#include "tndpokerlib/popups/notifications/poker_system_notifications_popup.h"

#include <vector>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_server_notification_helper_table.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/notifications/notification_click_action.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {
namespace {

using Text = TTndString<char>;

constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kTimer = 275;
constexpr const char* kMarginTop = "layout_marginTop";

using TndRecord::MemberPointer;
using TndRecord::TextOf;

int64_t MonotonicMs() { return platform::clock::MonotonicNs() / 1000000; }

// Language texts without the fallback to the id: a missing text is empty.
Text Localized(const char* format, int32_t id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts != nullptr ? texts->GetText(Text::Format(format, id), false) : Text();
}

CTndVariant FloatOf(float value) {
  CTndVariant variant;
  variant.SetFloat(value);
  return variant;
}

}  // namespace

CTndPokerSystemNotificationsPopup::CTndPokerSystemNotificationsPopup()
    : m_helper(FindTable<ITndPokerDBServerNotificationHelperTable>(TndGetPokerDataStore(),
                                                                   kServerNotificationHelperTableGuid)) {
  TndQueryPokerService(kTndPokerSoundsManagerGuid, &m_sounds);
}

CTndPokerSystemNotificationsPopup::~CTndPokerSystemNotificationsPopup() {
  if (m_tween) m_tween->SetOnComplete(nullptr, CTndVariant());
  libvint::IWindow* window = Window();
  if (window == nullptr) return;
  if (m_frameStartsListener) window->RemoveEventListener(m_frameStartsListener);
  if (m_frameFinishedListener) window->RemoveEventListener(m_frameFinishedListener);
}

bool CTndPokerSystemNotificationsPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                               const CTndVariant& definitions) {
  if (!root || definitions.GetType() != CTndVariant::TYPE_MAP || definitions.Count() == 0) return false;
  libvint::IStage* stage = root->GetStage();
  if (stage == nullptr || root->GetName().empty()) return false;
  m_name = root->GetName();
  SetStage(stage);
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  const CTndStageLock lock(stage);
  AttachToStage(stage);
  if (Current() == nullptr || Current()->root == nullptr) return true;
  const CTndVariant& tag = Current()->root->GetTag();
  if (const CTndVariant* time = MemberPointer(tag, "moveAnimationTime")) m_moveAnimationMs = time->ToInt32();
  if (const CTndVariant* time = MemberPointer(tag, "popupVisibilityTime")) m_visibilityMs = time->ToInt32();
  return true;
}

void CTndPokerSystemNotificationsPopup::SetStage(libvint::IStage* stage) { m_stage.Reset(stage); }

void CTndPokerSystemNotificationsPopup::AttachToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_layouts.Bind(stage, [&](SLayout& layout) {
    layout.root = TndFindStageChild(stage, m_name, "");
    layout.closeButton = TndFindStageChild(stage, m_name, "ButtonClose");
    layout.iconLayout = TndFindStageChild(stage, m_name, "IconLayout");
    layout.icon = dynamic_cast<libvint::CImage*>(TndFindStageChild(stage, m_name, "Icon"));
    layout.subject = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_name, "TextSubject"));
    layout.body = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_name, "TextBody"));
    if (layout.root != nullptr) {
      if (const CTndVariant* margin = MemberPointer(layout.root->GetTag(), "layout_marginTop"))
        layout.hiddenMargin.DeepCopyFrom(*margin);
    }
    return layout.root != nullptr;
  });
}

bool CTndPokerSystemNotificationsPopup::IsShown() { return m_shown; }
bool CTndPokerSystemNotificationsPopup::Show(bool) { return false; }

void CTndPokerSystemNotificationsPopup::SetActionContext(const Text& context) { m_actionContext = context; }

size_t CTndPokerSystemNotificationsPopup::GetQueueSize() const {
  const std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
  return m_queue.size();
}

void CTndPokerSystemNotificationsPopup::AddNotification(const CTndVariant& data) {
  STndServerNotificationData record;
  if (const CTndVariant* id = MemberPointer(data, "clientFlashNotificationId")) record.flashId = id->ToInt64();
  if (const CTndVariant* id = MemberPointer(data, "idSubject")) record.subjectId = id->ToInt32();
  if (const CTndVariant* id = MemberPointer(data, "idBody")) record.bodyId = id->ToInt32();
  record.kind = TextOf(MemberPointer(data, "result"));
  record.subjectText = TextOf(MemberPointer(data, "textSubject"));
  record.bodyText = TextOf(MemberPointer(data, "textBody"));
  const CTndVariant* placeholders = MemberPointer(data, "placeHolders");
  if (placeholders != nullptr && placeholders->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& value : placeholders->GetVector())
      record.placeholders.push_back(value ? CTndVariant().DeepCopyFrom(*value) : CTndVariant());
  }
  if (const CTndVariant* sound = MemberPointer(data, "playSound")) record.playSound = sound->ToBool();
  // A table hands its flash pushes over with their own names: "category" and
  // "number" (the push's two message numbers), "ph" and "kind".
  if (MemberPointer(data, "idSubject") == nullptr) {
    if (const CTndVariant* id = MemberPointer(data, "category")) record.subjectId = id->ToInt32();
    if (const CTndVariant* id = MemberPointer(data, "number")) record.bodyId = id->ToInt32();
    if (record.kind.empty()) record.kind = TextOf(MemberPointer(data, "kind"));
    const CTndVariant* texts = MemberPointer(data, "ph");
    if (record.placeholders.empty() && texts != nullptr && texts->GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& value : texts->GetVector())
        record.placeholders.push_back(value ? CTndVariant().DeepCopyFrom(*value) : CTndVariant());
    }
  }
  Enqueue(record);
}

bool CTndPokerSystemNotificationsPopup::Enqueue(const STndServerNotificationData& record) {
  if (m_helper == nullptr || !m_helper->IsSubjectAllowed(record.subjectId)) return false;
  {
    const std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    if (m_queue.size() >= kMaxQueued) m_queue.erase(m_queue.begin() + 1);
    m_queue.push_back(record);
  }
  ShowNext();
  return true;
}

void CTndPokerSystemNotificationsPopup::ClearQueue() {
  {
    const std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    m_queue.clear();
  }
  if (m_stage.Get() != nullptr && Current() != nullptr) Hide(false);
}

libvint::IWindow* CTndPokerSystemNotificationsPopup::Window() const {
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  return stage != nullptr ? stage->GetWindow() : nullptr;
}

libvint::IJuggler* CTndPokerSystemNotificationsPopup::Juggler() const {
  if (m_jugglerOverride != nullptr) return m_jugglerOverride;
  libvint::IWindow* window = Window();
  return window != nullptr ? window->GetJuggler() : nullptr;
}

void CTndPokerSystemNotificationsPopup::ShowNext() {
  if (m_shown || m_movingIn || m_waitingForFrames) return;
  STndServerNotificationData front;
  {
    const std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    if (m_queue.empty()) return;
    front = m_queue.front();
  }
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return;
  // The render thread may have started the same record meanwhile.
  if (m_shown || m_movingIn || m_waitingForFrames) return;
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  AttachToStage(lock.Stage());
  SLayout* layout = Current();
  if (layout == nullptr || layout->root == nullptr) return;
  Fill(front);
  m_movingIn = true;
  libvint::IWindow* window = Window();
  // No frame comes on a hidden stage, nor on one without a window.
  if (!lock.Stage()->GetStageObject().IsVisible() || window == nullptr) {
    layout->root->SetProperty(kMarginTop, FloatOf(0.0f));
    layout->root->SetVisible(true);
    OnMoveComplete(CTndVariant(true));
    return;
  }
  m_waitingForFrames = true;
  std::weak_ptr<CTndPokerSystemNotificationsPopup> self = weak_from_this();
  m_frameStartsListener = libvint::CEventListener::Create("eventRenderFrameStarts", [self](libvint::IEvent* event) {
    if (const auto popup = self.lock()) popup->OnRenderFrameStarts(event);
  });
  window->AddEventListener(m_frameStartsListener);
  layout->root->Invalidate(true);
}

void CTndPokerSystemNotificationsPopup::OnRenderFrameStarts(libvint::IEvent*) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return;
  libvint::IWindow* window = lock.Stage()->GetWindow();
  if (m_frameStartsListener && window != nullptr) window->RemoveEventListener(m_frameStartsListener);
  m_frameStartsListener.reset();
  SLayout* layout = Current();
  if (layout == nullptr || layout->root == nullptr || window == nullptr) return;
  // The root takes part in one full frame, and its layout, before it moves.
  layout->root->SetVisible(true);
  layout->root->Invalidate(true);
  std::weak_ptr<CTndPokerSystemNotificationsPopup> self = weak_from_this();
  m_frameFinishedListener = libvint::CEventListener::Create("eventRenderFrameFinished", [self](libvint::IEvent* event) {
    if (const auto popup = self.lock()) popup->OnRenderFrameFinished(event);
  });
  window->AddEventListener(m_frameFinishedListener);
}

void CTndPokerSystemNotificationsPopup::OnRenderFrameFinished(libvint::IEvent*) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return;
  libvint::IWindow* window = lock.Stage()->GetWindow();
  if (m_frameFinishedListener && window != nullptr) window->RemoveEventListener(m_frameFinishedListener);
  m_frameFinishedListener.reset();
  SLayout* layout = Current();
  if (layout == nullptr || layout->root == nullptr) return;
  if (layout->hiddenMargin.IsNumber()) layout->root->SetProperty(kMarginTop, layout->hiddenMargin);
  StartTween(CTndVariant(0), "linear", true);
  layout->root->Invalidate(true);
}

void CTndPokerSystemNotificationsPopup::StartTween(const CTndVariant& endMargin, const char* transition, bool shown) {
  DropTween();
  m_tween = std::make_shared<libvint::CTween>(Current()->root->GetSharedPtr(), m_moveAnimationMs, transition);
  std::weak_ptr<CTndPokerSystemNotificationsPopup> self = weak_from_this();
  m_tween->SetOnComplete(
      [self](const CTndVariant& value) {
        if (const auto popup = self.lock()) popup->OnMoveComplete(value);
      },
      CTndVariant(shown));
  m_tween->Animate(kMarginTop, endMargin);
  libvint::IJuggler* juggler = Juggler();
  if (juggler == nullptr) {
    m_tween->Finish();
    return;
  }
  juggler->Add(m_tween);
  m_sliding = m_tween != nullptr;
}

void CTndPokerSystemNotificationsPopup::DropTween() {
  m_sliding = false;
  if (!m_tween) return;
  m_tween->SetOnComplete(nullptr, CTndVariant());
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_tween);
  m_tween.reset();
}

void CTndPokerSystemNotificationsPopup::DropListeners() {
  libvint::IWindow* window = Window();
  if (window != nullptr) {
    if (m_frameStartsListener) window->RemoveEventListener(m_frameStartsListener);
    if (m_frameFinishedListener) window->RemoveEventListener(m_frameFinishedListener);
  }
  m_frameStartsListener.reset();
  m_frameFinishedListener.reset();
}

void CTndPokerSystemNotificationsPopup::OnMoveComplete(const CTndVariant& shown) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return;
  m_tween.reset();
  m_sliding = false;
  if (shown.GetType() == CTndVariant::TYPE_EMPTY) return;
  m_waitingForFrames = false;
  m_shown = shown.ToBool();
  if (!m_shown) {
    FinishCurrent();
    return;
  }
  m_movingIn = false;
  m_shownAtMs = MonotonicMs();
  ArmTimer(m_visibilityMs);
  if (m_playSound && m_sounds != nullptr) m_sounds->PlayNotificationSound(lock.Stage());
}

void CTndPokerSystemNotificationsPopup::ArmTimer(int64_t remainingMs) {
  SLayout* layout = Current();
  if (layout == nullptr || layout->root == nullptr || remainingMs <= 0) return;
  layout->root->SetTimer(static_cast<int32_t>(remainingMs), false);
}

void CTndPokerSystemNotificationsPopup::FinishCurrent() {
  if (const std::shared_ptr<libvint::IStage> stage = m_stage.Share()) {
    const CTndStageLock lock(stage.get());
    if (Current() != nullptr && Current()->root != nullptr) {
      Current()->root->SetVisible(false);
      Current()->root->SetTimer(0, false);
    }
    DropListeners();
    DropTween();
    m_shown = false;
    m_movingIn = false;
    m_action.Clear();
    m_playSound = false;
    m_waitingForFrames = false;
  }
  {
    const std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    if (!m_queue.empty()) m_queue.pop_front();
  }
  // Never with the queue lock held: it takes the stage lock.
  ShowNext();
}

void CTndPokerSystemNotificationsPopup::Fill(const STndServerNotificationData& record) {
  SLayout* layout = Current();
  if (layout == nullptr) return;
  const Text icon = m_helper != nullptr ? m_helper->GetIcon(record.subjectId, record.placeholders) : Text();
  Text subject = record.subjectId > 0 ? Localized("srv.notify.subject.%d", record.subjectId) : record.subjectText;
  Text body = record.bodyId > 0 ? Localized("srv.notify.body.%d", record.bodyId) : record.bodyText;
  if (!record.placeholders.empty()) {
    TndVariantVector values;
    for (const CTndVariant& value : record.placeholders) values.push_back(TndMakeVariant(CTndVariant(value)));
    subject = Text::FormatIndexed(subject.c_str(), values);
    body = Text::FormatIndexed(body.c_str(), values);
  }
  m_playSound = record.playSound;
  m_displayedFlashId = record.flashId;
  m_action.Clear();
  if (m_helper != nullptr)
    m_helper->GetClickAction(record.subjectId, record.bodyId, record.kind, record.placeholders, m_actionContext.c_str(),
                             m_action);
  if (layout->icon != nullptr) {
    if (!icon.empty()) layout->icon->SetTextureByName(icon);
    layout->icon->SetVisible(!icon.empty());
  }
  if (layout->iconLayout != nullptr) layout->iconLayout->SetVisible(!icon.empty());
  if (layout->subject != nullptr) {
    if (!subject.empty()) layout->subject->SetText(subject);
    layout->subject->SetVisible(!subject.empty());
  }
  if (layout->body != nullptr) layout->body->SetText(body);
}

void CTndPokerSystemNotificationsPopup::Hide(bool animated) {
  m_displayedFlashId = 0;
  if (!animated) {
    FinishCurrent();
    return;
  }
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return;
  m_action.Clear();
  SLayout* layout = Current();
  if (layout == nullptr || layout->root == nullptr) return;
  if (!lock.Stage()->GetStageObject().IsVisible()) {
    OnMoveComplete(CTndVariant(false));
    return;
  }
  StartTween(layout->hiddenMargin, "easeIn", false);
}

void CTndPokerSystemNotificationsPopup::PerformAction() {
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  if (!stage) return;
  CTndVariant action;
  {
    const CTndStageLock lock(stage.get());
    action.DeepCopyFrom(m_action);
  }
  TndPostNotificationAction(action, stage.get(), "CTndPokerSystemNotificationsPopup::PerformAction");
}

void CTndPokerSystemNotificationsPopup::BroadcastDismissal() {
  const int64_t flashId = m_displayedFlashId;
  if (flashId <= 0) return;
  CTndVariant id;
  id.SetInt64(flashId);
  libvint::CBoss::GetInstance()->PostMessage(VRM_TNDPOKERLIB_SYSTEM_NOTIFICATION_DISMISSED, id);
}

int32_t CTndPokerSystemNotificationsPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                     const CTndVariant& data) {
  if (m_stage.Get() == nullptr || Current() == nullptr) return -1;
  if (sender != nullptr && sender->GetStage() != m_stage.Address()) return -1;
  SLayout* layout = Current();
  switch (id) {
    case VRM_TNDPOKERLIB_SYSTEM_NOTIFICATION_DISMISSED: {
      if (sender != nullptr) return -1;
      // Integers by value, decimal text, floating values truncated: ToInt64.
      const int64_t flashId = data.ToInt64();
      if (flashId <= 0) return 0;
      if (flashId == m_displayedFlashId) {
        if (m_shown) Hide(false);
        return 0;
      }
      const std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
      for (size_t i = 1; i < m_queue.size(); ++i) {
        if (m_queue[i].flashId != flashId) continue;
        m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      return 0;
    }
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      if (sender == nullptr) ClearQueue();
      return -1;
    case VRM_TNDPOKERLIB_SHOW_NOTIFICATION:
      if (sender == nullptr) AddNotification(data);
      return -1;
    case kTimer:
      if (sender == nullptr || sender != layout->root) return -1;
      Hide(true);
      return 0;
    case kLeftButtonUp:
      if (sender == nullptr || (sender != layout->root && sender != layout->closeButton)) return -1;
      if (!m_shown) return 0;
      if (sender == layout->root) PerformAction();
      BroadcastDismissal();
      Hide(false);
      return 0;
    default:
      return -1;
  }
}

void CTndPokerSystemNotificationsPopup::SetOrientation(int32_t orientation, int32_t) {
  if (orientation != m_orientation || (!m_shown && !m_waitingForFrames)) return;
  SLayout* layout = nullptr;
  {
    const CTndSharedStageLock lock(m_stage);
    if (lock.Stage() == nullptr) return;
    if (m_waitingForFrames) {
      DropListeners();
      m_shown = true;
    } else if (m_tween) {
      DropTween();
      m_shown = !m_shown;
    }
    m_movingIn = false;
    m_waitingForFrames = false;
    layout = Current();
  }
  if (layout == nullptr || layout->root == nullptr) return;
  if (layout->hiddenMargin.IsNumber()) layout->root->SetProperty(kMarginTop, layout->hiddenMargin);
  layout->root->SetTimer(0, false);
  layout->root->SetVisible(false);
}

void CTndPokerSystemNotificationsPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  SetStage(stage);
  if (stage == nullptr || orientation == m_orientation) return;
  m_orientation = orientation;
  {
    const CTndStageLock lock(stage);
    AttachToStage(stage);
  }
  if (!m_shown) {
    ShowNext();
    return;
  }
  STndServerNotificationData front;
  {
    const std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    if (!m_queue.empty()) front = m_queue.front();
  }
  const CTndStageLock lock(stage);
  Fill(front);
  SLayout* layout = Current();
  if (layout == nullptr || layout->root == nullptr) return;
  if (m_visibilityMs > 0) {
    // What is left of the visibility time, from the monotonic clock; 15 ms
    // or less arm no timer, so the notification leaves at once then.
    const int64_t remaining = m_visibilityMs - (MonotonicMs() - m_shownAtMs);
    if (remaining <= 15) {
      Hide(true);
      return;
    }
    ArmTimer(remaining);
  }
  layout->root->SetProperty(kMarginTop, FloatOf(0.0f));
  layout->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerSystemNotificationsPopup::GetRootObject() {
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

}  // namespace tndpokerlib
