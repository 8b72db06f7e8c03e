#include "tndpokerlib/popups/notifications/poker_notifications_list_popup.h"

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/device.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_notifications_list_table.h"
#include "tndpokerlib/data/ipoker_db_server_notification_helper_table.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/notifications/notification_click_action.h"
#include "tndpokerlib/popups/notifications/poker_notifications_list_popup_list_data_provider.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kLeftButtonUp = 514;
constexpr const char* kMarginTop = "layout_marginTop";

using TndRecord::MemberPointer;

void PostFromStage(libvint::IStage* stage, uint32_t id) {
  auto* stageObject = stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr;
  if (stageObject != nullptr) stageObject->PostMessage(id, CTndVariant());
}

CTndVariant FloatOf(float value) {
  CTndVariant variant;
  variant.SetFloat(value);
  return variant;
}

// The layout's margins are pixels; the popup's hidden place, -1.0, is read
// as one height of the container above its normal place.
float MarginOf(const libvint::CDisplayObject& container, float place) {
  const libvint::CLayoutParams* params = container.GetLayoutParams();
  const libvint::CDisplayObject* parent = container.GetParent();
  int32_t height = container.GetHeight();
  if (height <= 0 && params != nullptr) height = params->m_layoutHeight;
  // Not laid out yet while hidden: a popup that fills its parent is as high.
  if (height <= 0 && parent != nullptr) height = parent->GetHeight();
  return place * static_cast<float>(height > 0 ? height : 1);
}

}  // namespace

CTndPokerNotificationsListPopup::CTndPokerNotificationsListPopup()
    : m_list(FindTable<ITndPokerDBNotificationsListTable>(TndGetPokerDataStore(), kNotificationsListTableGuid)),
      m_helper(FindTable<ITndPokerDBServerNotificationHelperTable>(TndGetPokerDataStore(),
                                                                   kServerNotificationHelperTableGuid)) {}

// The juggler holds the slide weakly; its completion must not reach a popup
// that is gone.
CTndPokerNotificationsListPopup::~CTndPokerNotificationsListPopup() {
  if (m_tween) m_tween->SetOnComplete(nullptr, CTndVariant());
}

bool CTndPokerNotificationsListPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                             const CTndVariant& definitions) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
  if (object == nullptr || definitions.GetType() != CTndVariant::TYPE_MAP || definitions.Count() == 0) return false;
  libvint::IStage* stage = object->GetStage();
  const CTndVariant* prefix = MemberPointer(object->GetTag(), "itemsDefPrefix");
  if (stage == nullptr || prefix == nullptr || object->GetName().empty()) return false;
  auto provider = std::make_shared<CTndPokerNotificationsListPopupListDataProvider>(this);
  const TTndString<char> itemsPrefix =
      prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef() : TTndString<char>();
  if (!provider->Init(definitions, itemsPrefix)) return false;
  m_name = object->GetName();
  m_provider = provider;
  if (const CTndVariant* amount = MemberPointer(object->GetTag(), "numberOfMessagesPerRequest"))
    m_messagesPerRequest = amount->ToInt32();
  if (const CTndVariant* request = MemberPointer(object->GetTag(), "requestServerList"))
    m_requestServerList = request->ToBool();
  SetStage(stage);
  AttachToStage(stage);
  return true;
}

void CTndPokerNotificationsListPopup::SetStage(libvint::IStage* stage) { m_stage.Reset(stage); }

void CTndPokerNotificationsListPopup::AttachToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_layouts.Bind(stage, [&](SLayout& layout) {
    layout.container = TndFindStageChild(stage, m_name, "");
    layout.header = TndFindStageChild(stage, m_name, "HeaderContainer");
    layout.list = dynamic_cast<libvint::CListView*>(TndFindStageChild(stage, m_name, "ListView"));
    return layout.container != nullptr;
  });
}

bool CTndPokerNotificationsListPopup::IsShown() { return m_shown; }

bool CTndPokerNotificationsListPopup::Show(bool show) {
  if (m_stage.Get() == nullptr || Current() == nullptr || show == m_shown) return false;
  // Each opening asks once; the list is not paged further while it is open.
  if (show && m_requestServerList) TndSendGetNotis(m_messagesPerRequest);
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return false;
  if (show) {
    AttachToStage(lock.Stage());
    if (m_provider && Current()->list != nullptr) {
      m_provider->SetOrientation(libvint::CDevice::GetInstance()->GetOrientation());
      Current()->list->SetDataProvider(m_provider);
      Current()->list->SetSelection(0);
    }
    AcknowledgeUnread();
  }
  libvint::CDisplayObject* container = Current()->container;
  if (container == nullptr) return false;
  // A hidden popup (not shown, no slide running) comes in from its hidden place.
  if (show && !m_tween) container->SetProperty(kMarginTop, FloatOf(MarginOf(*container, -1.0f)));
  DropTween();
  m_tween = std::make_shared<libvint::CTween>(container->GetSharedPtr(), m_slideDurationMs, "linear");
  // The render thread may end the slide while the lobby lets the popup go.
  std::weak_ptr<CTndPokerNotificationsListPopup> self = weak_from_this();
  m_tween->SetOnComplete(
      [self](const CTndVariant& shown) {
        if (const auto popup = self.lock()) popup->OnSlideComplete(shown);
      },
      CTndVariant(show));
  m_tween->Animate(kMarginTop, FloatOf(MarginOf(*container, show ? 0.0f : -1.0f)));
  if (libvint::IJuggler* juggler = Juggler()) {
    juggler->Add(m_tween);
  } else {
    m_tween->Finish();
  }
  // It stays visible while it slides out.
  if (Current() != nullptr && Current()->container != nullptr) Current()->container->SetVisible(true);
  return true;
}

void CTndPokerNotificationsListPopup::AcknowledgeUnread() {
  if (m_list == nullptr) return;
  const CTndVariant ids = m_list->GetUnreadNotificationIds();
  // The server is never sent an empty "nid".
  if (ids.GetType() == CTndVariant::TYPE_VECTOR && ids.Count() > 0) TndSendAckNotis(ids);
}

void CTndPokerNotificationsListPopup::DropTween() {
  if (!m_tween) return;
  m_tween->SetOnComplete(nullptr, CTndVariant());
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_tween);
  m_tween.reset();
}

libvint::IJuggler* CTndPokerNotificationsListPopup::Juggler() const {
  if (m_jugglerOverride != nullptr) return m_jugglerOverride;
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  libvint::IWindow* window = stage != nullptr ? stage->GetWindow() : nullptr;
  return window != nullptr ? window->GetJuggler() : nullptr;
}

void CTndPokerNotificationsListPopup::OnSlideComplete(const CTndVariant& shown) {
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  if (!stage) {
    m_tween.reset();
    m_shown = shown.ToBool();
    return;
  }
  {
    const CTndStageLock lock(stage.get());
    m_tween.reset();
    m_shown = shown.ToBool();
    if (Current() != nullptr) {
      if (Current()->container != nullptr) Current()->container->SetVisible(m_shown);
      if (!m_shown && Current()->list != nullptr) Current()->list->SetDataProvider(nullptr);
    }
  }
  PostFromStage(stage.get(), m_shown ? VRM_TNDPOKERLIB_OPEN_NOTIFICATIONS_POPUP : VRM_TNDPOKERLIB_CLOSE_LOBBY_POPUP);
}

bool CTndPokerNotificationsListPopup::PerformAction(const CTndVariant& rowTag) {
  const CTndVariant* action = MemberPointer(rowTag, "notisAction");
  if (action == nullptr) return false;
  TndPostNotificationAction(*action, m_stage.Get(), "CTndPokerNotificationsListPopup::PerformAction");
  return true;
}

int32_t CTndPokerNotificationsListPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (m_stage.Get() == nullptr || Current() == nullptr) return -1;
  bool shown = false;
  bool active = false;
  {
    // The slide's end sets them on the render thread under the stage's lock.
    const CTndSharedStageLock lock(m_stage);
    if (lock.Gone()) return -1;
    shown = m_shown;
    active = shown || m_tween != nullptr;
  }
  switch (id) {
    case VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED: {
      if (sender != nullptr || !active) return -1;
      const CTndSharedStageLock lock(m_stage);
      if (lock.Gone()) return -1;
      if (m_provider) m_provider->NotifyDataSetChanged();
      AcknowledgeUnread();
      return -1;
    }
    case libvint::VRM_LIBVINT_LANGUAGE_LOADED: {
      if (sender != nullptr || !active || !m_provider) return -1;
      const CTndSharedStageLock lock(m_stage);
      if (lock.Gone()) return -1;
      m_provider->NotifyDataSetChanged();
      return -1;
    }
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED: {
      if (sender != nullptr || !active) return -1;
      {
        const CTndSharedStageLock lock(m_stage);
        if (lock.Gone()) return -1;
        if (Current()->list != nullptr) Current()->list->SetDataProvider(nullptr);
      }
      Show(false);
      return -1;
    }
    case kLeftButtonUp:
      // Rows act through the list's own click message only.
      if (!shown || sender == nullptr || sender != Current()->header) return -1;
      Show(false);
      return 0;
    case libvint::CListView::kMessageSelectedItemClicked: {
      if (!shown || sender == nullptr || sender != static_cast<libvint::IDisplayObject*>(Current()->list)) return -1;
      bool close = false;
      {
        const CTndSharedStageLock lock(m_stage);
        if (lock.Gone()) return -1;
        const std::shared_ptr<libvint::CDisplayObject> row = Current()->list->GetSelectedItemView();
        close = row && PerformAction(row->GetTag());
      }
      if (close) Show(false);
      return 0;
    }
    default:
      return -1;
  }
}

void CTndPokerNotificationsListPopup::SetOrientation(int32_t, int32_t) {
  if (Current() == nullptr) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return;
  SLayout* layout = Current();
  if (m_tween) {
    // The interrupted slide ends at once where it was going.
    DropTween();
    if (layout->container != nullptr && layout->container->GetLayoutParams() != nullptr) {
      layout->container->SetProperty(kMarginTop, FloatOf(MarginOf(*layout->container, m_shown ? -1.0f : 0.0f)));
      layout->container->RequestLayout();
    }
    OnSlideComplete(CTndVariant(!m_shown));
  }
  if (layout->list != nullptr) {
    m_savedListPosition = layout->list->GetFirstShownPosition();
    layout->list->SetDataProvider(nullptr);
  }
  if (layout->container != nullptr) layout->container->SetVisible(false);
}

void CTndPokerNotificationsListPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  SetStage(stage);
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  AttachToStage(stage);
  SLayout* layout = Current();
  if (m_provider && layout->list != nullptr) {
    m_provider->SetOrientation(orientation);
    layout->list->SetDataProvider(m_provider);
    if (m_savedListPosition >= 0) layout->list->ShowPositionAtTop(m_savedListPosition, 0);
  }
  if (layout->container == nullptr) return;
  layout->container->SetProperty(kMarginTop, FloatOf(MarginOf(*layout->container, m_shown ? 0.0f : -1.0f)));
  layout->container->RequestLayout();
  layout->container->SetVisible(m_shown);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerNotificationsListPopup::GetRootObject() {
  return Current() != nullptr && Current()->container != nullptr ? Current()->container->GetSharedPtr() : nullptr;
}

void CTndPokerNotificationsListPopup::CloseByOutsideTouch() { Show(false); }

bool CTndPokerNotificationsListPopup::ContainsObject(libvint::IDisplayObject* object) {
  if (object == nullptr || !m_shown || Current() == nullptr) return false;
  return object == Current()->container || object == Current()->header ||
         object == static_cast<libvint::IDisplayObject*>(Current()->list);
}

}  // namespace tndpokerlib
