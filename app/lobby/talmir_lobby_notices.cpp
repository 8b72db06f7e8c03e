#include "app/lobby/lobby_priority_errors_view.h"
#include "app/lobby/lobby_reality_check_nl_view.h"
#include "app/lobby/lobby_server_notifications_view.h"
#include "app/lobby/lobby_view_factories.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/engine_log.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/helpers/lobby_open_table_result.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/popups/compliance/priority_error_kind.h"
#include "tndpokerlib/popups/server_notification_data.h"

namespace {

using namespace tndpokerlib;
using TText = TTndString<char>;

using TndRecord::MemberPointer;
using TndRecord::Resolved;

// Numbers converted; text read as a decimal number.
int64_t NumberOf(const CTndVariant* value) { return value == nullptr ? 0 : value->ToInt64(); }

bool Lists(const CTndVariant* list, const TText& text) {
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return false;
  for (const TndVariantPtr& element : list->GetVector()) {
    if (element && element->GetType() == CTndVariant::TYPE_STRING && element->GetStringRef() == text) return true;
  }
  return false;
}

}  // namespace

void CTalmirLobby::OnServerNotify(const tndpokerlib::STndRoutedServerMessage& message) {
  if (IsClosing()) return;
  const std::lock_guard lock(GetModuleMutex());
  if (m_closing) return;
  if (const CTndVariant* payLoad = MemberPointer(message.body, "payLoad")) OnNotifyPush(*payLoad, message.subTag);
}

bool CTalmirLobby::OnNotifyPush(const CTndVariant& payload, const TTndString<char>& kind) {
  const CTndVariant* popup = MemberPointer(payload, "popup");
  if (popup == nullptr) return false;
  const CTndVariant* type = MemberPointer(*popup, "type");
  const CTndVariant* scope = MemberPointer(*popup, "scope");
  if (type == nullptr || type->GetType() != CTndVariant::TYPE_STRING || type->GetStringRef() != "flash") return false;
  if (scope == nullptr || scope->GetType() != CTndVariant::TYPE_VECTOR) return false;
  // An empty scope is handled, with no effect.
  if (scope->Count() == 0) return true;
  const TndVariantPtr& first = scope->GetVector()[0];
  if (!first || first->GetType() != CTndVariant::TYPE_STRING) return false;
  if (first->GetStringRef() != "all" && first->GetStringRef() != "lobby") return false;
  const CTndVariant* messages = MemberPointer(payload, "msg");
  if (messages == nullptr) return true;
  std::vector<TndVariantPtr> numbers;
  if (messages->GetType() == CTndVariant::TYPE_VECTOR) {
    numbers = messages->GetVector();
  } else if (messages->GetType() == CTndVariant::TYPE_MAP) {
    for (const auto& [key, value] : messages->GetMap()) numbers.push_back(value);
  }
  if (numbers.empty() || !numbers[0]) return true;
  ITalmirLobbyServerNotificationsView* notifications = EnsureServerNotificationsPopup();
  if (notifications == nullptr) return true;
  STndServerNotificationData notification;
  notification.flashId = NumberOf(MemberPointer(payload, "clientFlashNotificationId"));
  notification.subjectId = static_cast<int32_t>(NumberOf(numbers[0].get()));
  if (numbers.size() > 1 && numbers[1]) notification.bodyId = static_cast<int32_t>(NumberOf(numbers[1].get()));
  notification.kind = kind;
  if (const CTndVariant* props = MemberPointer(payload, "props")) {
    notification.props.DeepCopyFrom(*props);
    const CTndVariant* placeholders = MemberPointer(*props, "ph");
    if (placeholders != nullptr && placeholders->GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& entry : placeholders->GetVector()) {
        if (entry) notification.placeholders.push_back(CTndVariant().DeepCopyFrom(*entry));
      }
    }
    ITndPokerTokenData* session =
        FindTable<ITndPokerTokenData>(m_context.dataStore ? m_context.dataStore() : nullptr, kPokerTokenDataTableGuid);
    if (session != nullptr) {
      // Without a jurisdiction or country text nothing is excluded.
      const TText jurisdiction = session->GetJurisdiction();
      const TText country = session->GetCountry();
      if (!jurisdiction.empty() && Lists(MemberPointer(*props, "excluded"), jurisdiction)) return true;
      if (!country.empty() && Lists(MemberPointer(*props, "excludedcountries"), country)) return true;
    }
  }
  notifications->Enqueue(notification);
  return true;
}

ITalmirLobbyServerNotificationsView* CTalmirLobby::EnsureServerNotificationsPopup() {
  if (m_serverNotifications) return dynamic_cast<ITalmirLobbyServerNotificationsView*>(m_serverNotifications.get());
  if (m_serverNotificationsFailed || m_context.views == nullptr) return nullptr;
  libvint::IStage* stage = GetModalStage();
  std::shared_ptr<ITndAppCommonUIView> view = m_context.views->Make("CTndPokerSystemNotificationsPopup");
  auto* notifications = dynamic_cast<ITalmirLobbyServerNotificationsView*>(view.get());
  std::shared_ptr<libvint::IDisplayObject> parent =
      stage != nullptr ? stage->FindObjectByNameShared("genericServerNotificationsPopup") : nullptr;
  if (notifications == nullptr || !parent) {
    m_serverNotificationsFailed = true;
    return nullptr;
  }
  notifications->SetScope("lobby");
  const CTndStageLock lock(stage);
  if (!view->Create(parent, m_definition)) {
    libvint::TndEngineLog(
        "[CTalmirLobby::EnsureServerNotificationsPopup] The notifications popup could not be created");
    m_serverNotificationsFailed = true;
    return nullptr;
  }
  m_serverNotifications = view;
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view)) AddMessageCallback(callback);
  return notifications;
}

void CTalmirLobby::ShowOpenTableError(int32_t result, int32_t tableKind) {
  ITalmirLobbyOneWindowMode* mode = m_context.oneWindowMode ? m_context.oneWindowMode() : nullptr;
  int64_t openTables = 0;
  if (mode != nullptr) {
    openTables = mode->GetActiveTablesCount();
  } else if (m_context.openTablesCount) {
    openTables = m_context.openTablesCount();
  }
  const int64_t limit = m_context.specificTablesLimit ? m_context.specificTablesLimit() : -1;
  TText text;
  if (!TndGetOpenTableResultText(result, tableKind, openTables, limit, m_context.texts ? m_context.texts() : nullptr,
                                 text)) {
    return;
  }
  QueueLobbyText(text);
}

void CTalmirLobby::StartPromoGame(const CTndVariant& request) {
  if (!m_context.startPromoGame) return;
  const int32_t result = m_context.startPromoGame(request);
  TText text;
  const int64_t maxWindows = m_context.maxAppWindows ? m_context.maxAppWindows() : 0;
  if (TndGetPromoGameStartResultText(result, maxWindows, m_context.texts ? m_context.texts() : nullptr, text)) {
    QueueLobbyText(text);
  }
}

void CTalmirLobby::OnTournamentRegistrationResult(uint32_t id, const CTndVariant& data) {
  if (id == VRM_TNDPOKERLIB_TOURNAMENT_CANCELED) {
    QueueLobbyBox("message.TOURCANCEL", 1, nullptr);
    return;
  }
  if (id == VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED) {
    const bool oneWindowMode = m_context.oneWindowMode && m_context.oneWindowMode() != nullptr;
    const CTndVariant* code = MemberPointer(data, "errorcode");
    const uint32_t kind = code != nullptr ? TndPriorityErrorKind(code->ToString()) : kTndPriorityErrorNone;
    if (!oneWindowMode && kind != kTndPriorityErrorNone) ShowPriorityError(kind);
    return;
  }
  const uint64_t tournamentId = MemberPointer(data, "trid") != nullptr ? MemberPointer(data, "trid")->ToUInt64() : 0;
  // The tournament's own lobby window tells the player itself.
  if (m_context.tournamentLobbyDetached && m_context.tournamentLobbyDetached(tournamentId)) return;
  if (id == VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED) {
    QueueLobbyBox("registerButton.registerSuccessMessage", 1, nullptr);
  } else if (id == VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED) {
    QueueLobbyBox("registerButton.unregisterSuccessMessage", 1, nullptr);
  } else if (id == VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED) {
    const CTndVariant* code = MemberPointer(data, "errorcode");
    TText text;
    if (code != nullptr && code->ToString() != "UNHANDLED") {
      libvint::CLangLocalizer* texts = m_context.texts ? m_context.texts() : nullptr;
      if (texts != nullptr) text = texts->GetText("message." + code->ToString(), false);
    }
    if (text.empty()) {
      QueueLobbyBox("registerButton.unregisterFailedMessage", 1, nullptr);
    } else {
      QueueLobbyText(text);
    }
  }
}

void CTalmirLobby::ShowPriorityError(uint32_t kind) {
  const auto view = EnsureView("CPriorityErrorsFrMessageBox", "priorityErrorsFrMsgBox", kModalLayer);
  auto* box = dynamic_cast<ITalmirLobbyPriorityErrorsView*>(view.get());
  if (box == nullptr) return;
  const CTndStageLock lock(GetModalStage());
  if (box->SetErrorKind(kind)) view->Show(true);
}

void CTalmirLobby::ShowRealityCheckNl(const CTndVariant& data, bool periodic) {
  const int32_t value = data.IsNumber() ? data.ToInt32() : 0;
  if (value <= 0) return;
  const auto view = EnsureView("CRealityCheckNlOriginPopup", "realityCheckNlOriginPopup", kModalLayer);
  auto* popup = dynamic_cast<ITalmirLobbyRealityCheckNlView*>(view.get());
  if (popup == nullptr) return;
  const CTndStageLock lock(GetModalStage());
  popup->Open(value, periodic);
}

void CTalmirLobby::ShowOneTouchPopup(const char* className, const char* childName) {
  const auto view = EnsureView(className, childName, kModalLayer);
  if (!view || !view->Show(true)) return;
  if (auto item = std::dynamic_pointer_cast<tndpokerlib::ITndOneTouchCloseLayerUIItem>(view))
    RegisterOneTouchCloseItem(item);
}

void CTalmirLobby::ShowHistoryFilterPopup(const char* className, const char* childName, const CTndVariant& data) {
  const auto view = EnsureView(className, childName, kModalLayer);
  auto* receiver = dynamic_cast<ITalmirLobbyDataView*>(view.get());
  if (receiver == nullptr) return;
  {
    const CTndStageLock lock(GetModalStage());
    receiver->SetViewData(data);
  }
  ShowOneTouchPopup(className, childName);
}
