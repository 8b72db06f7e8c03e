#include "app/selectors/lobby_games_selector_mtt_schedule_page.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "app/selectors/lobby_games_selector_mtt_list_data_provider.h"
#include "app/selectors/lobby_games_selector_mtt_schedule_filter_view.h"
#include "app/selectors/lobby_games_selector_mtt_schedule_legend_view.h"
#include "app/selectors/selector_stage_root.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/command_senders.h"

namespace {

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr uint32_t kLeftButtonUp = 514;
constexpr int64_t kFirstRefreshMs = 2000;
constexpr int64_t kRefreshMs = 10000;

// Integers as the lobby reads them: integer types, truncated floating
// values, truth values, decimal texts; 0 for anything else.
int32_t ReadInt(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) return std::atoi(value.GetStringRef().c_str());
  return TndRecord::IsConvertible(value) ? value.ToInt32() : 0;
}

bool IsSender(libvint::IDisplayObject* sender, const libvint::CDisplayObject* object) {
  return object != nullptr && sender == static_cast<const libvint::IDisplayObject*>(object);
}

bool HasText(const CTndVariant& record, const char* key) {
  const CTndVariant* value = MemberPointer(record, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING && !value->GetStringRef().empty();
}

}  // namespace

CLobbyGamesSelectorMttSchedulePage::CLobbyGamesSelectorMttSchedulePage(STalmirSelectorServices services)
    : m_services(std::move(services)) {
  m_userSettings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      m_services.store, tndpokerlib::kUserSettingsTableGuid);
  m_playerProfile = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPlayerProfileTable>(
      m_services.store, tndpokerlib::kPlayerProfileTableGuid);
}

CLobbyGamesSelectorMttSchedulePage::~CLobbyGamesSelectorMttSchedulePage() {
  m_refreshCall.Stop();
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    if (m_pauseListener) boss->RemoveEventListener(m_pauseListener);
    if (m_resumeListener) boss->RemoveEventListener(m_resumeListener);
  }
  m_filterView.reset();
  m_legendView.reset();
  // The list view outlives the page in the display tree: it lets the
  // provider go, and the provider's worker stops before the page's members.
  if (m_currentSet != nullptr && m_currentSet->listView != nullptr) {
    const tndpokerlib::CTndStageLock lock(m_stage.load());
    m_currentSet->listView->SetDataProvider(nullptr);
  }
  if (m_provider) m_provider->SetActive(false);
  m_provider.reset();
}

std::shared_ptr<CLobbyGamesSelectorMttListDataProvider> CLobbyGamesSelectorMttSchedulePage::MakeProvider() {
  return std::make_shared<CLobbyGamesSelectorMttListDataProvider>(this, m_services);
}

libvint::IDisplayObject* CLobbyGamesSelectorMttSchedulePage::GetPageObject() {
  return m_currentSet != nullptr ? m_currentSet->root.get() : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CLobbyGamesSelectorMttSchedulePage::GetRootObject() {
  return m_currentSet != nullptr ? m_currentSet->root : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CLobbyGamesSelectorMttSchedulePage::GetListStage() {
  libvint::IStage* stage = m_stage.load();
  if (stage == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->GetStageObject().GetSharedPtr());
}

bool CLobbyGamesSelectorMttSchedulePage::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                                const CTndVariant& config) {
  if (!container || !IsMap(config) || m_stage.load() != nullptr) return false;
  m_name = container->GetName();
  if (m_name.empty()) return false;
  if (IsMap(m_creationData) && m_creationData.HasKey("pageContainerDefPrefix"))
    m_pageContainerPrefix = Text(Member(m_creationData, "pageContainerDefPrefix"));
  if (m_pageContainerPrefix.empty()) return false;
  const CTndVariant* prefix = MemberPointer(m_creationData, "listViewDataProviderPrefix");
  if (prefix == nullptr) return false;
  m_provider = MakeProvider();
  if (!m_provider || !m_provider->Init(config, Text(*prefix))) {
    m_provider.reset();
    return false;
  }
  if (const CTndVariant* filter = MemberPointer(m_creationData, "dataProviderStaticFilter"))
    m_provider->SetStaticFilter(*filter);
  m_config = config;
  m_stage.store(container->GetStage());
  m_pauseListener = libvint::CEventListener::Create("app_pause", [this](libvint::IEvent*) { OnAppPause(); });
  m_resumeListener = libvint::CEventListener::Create("app_resume", [this](libvint::IEvent*) { OnAppResume(); });
  return true;
}

void CLobbyGamesSelectorMttSchedulePage::CreateStageLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  auto found = m_sets.find(stage);
  if (found != m_sets.end()) {
    m_currentSet = found->second.get();
    return;
  }
  m_currentSet = nullptr;
  std::shared_ptr<libvint::CDisplayObject> root =
      TalmirCreateSelectorStageRoot(m_config, m_pageContainerPrefix, orientation, stage, m_name, m_services.creator);
  if (!root) return;
  if (m_rootName.empty()) m_rootName = root->GetName();
  if (!m_filterView && HasText(m_creationData, "filterViewObjId")) {
    m_filterView = std::make_unique<CLobbyGamesSelectorMttScheduleFilterView>(m_services);
    if (!m_filterView->Create(stage->FindObjectByNameShared(Text(Member(m_creationData, "filterViewObjId"))), m_config))
      m_filterView.reset();
  }
  if (!m_legendView && HasText(root->GetTag(), "legendViewObjId")) {
    m_legendView = std::make_unique<CLobbyGamesSelectorMttScheduleLegendView>(m_services);
    m_legendView->SetSearchRoot(root.get());
    if (!m_legendView->Create(stage->FindObjectByNameShared(Text(Member(root->GetTag(), "legendViewObjId"))), m_config))
      m_legendView.reset();
  }
  auto set = std::make_unique<__SDisplayObjectsSet__>();
  set->root = root;
  for (int32_t i = 0;; ++i) {
    auto* header = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(
        TTndString<char>::Format("%sHeaderSortableColumn%d", m_rootName.c_str(), i), root.get()));
    if (header == nullptr) break;
    set->headers.push_back(header);
  }
  for (int32_t i = 0;; ++i) {
    auto* indicator = dynamic_cast<libvint::CImage*>(stage->FindObjectByNameUnder(
        TTndString<char>::Format("%sColumnSortOrderIndicator%d", m_rootName.c_str(), i), root.get()));
    if (indicator == nullptr) break;
    set->indicators.push_back(indicator);
  }
  set->listView = dynamic_cast<libvint::CListView*>(stage->FindObjectByNameUnder(m_rootName + "ListView", root.get()));
  set->scrollBar = dynamic_cast<libvint::CDisplayObject*>(
      stage->FindObjectByNameUnder(m_rootName + "ListViewScrollBar", root.get()));
  if (set->listView != nullptr && set->scrollBar != nullptr)
    set->listView->SetExternalScrollBar(
        std::dynamic_pointer_cast<libvint::CDisplayObject>(set->scrollBar->GetSharedPtr()));
  m_currentSet = set.get();
  m_sets[stage] = std::move(set);
}

bool CLobbyGamesSelectorMttSchedulePage::Show(bool show) {
  libvint::IStage* stage = m_stage.load();
  if (stage == nullptr || show == m_shown.load()) return false;
  if (!show) {
    {
      const tndpokerlib::CTndStageLock lock(stage);
      if (m_currentSet != nullptr) m_currentSet->root->SetVisible(false);
      m_shown.store(false);
      m_active.store(false);
      m_buyInPending = false;
      m_unregisterPending = false;
      m_lobbyViewShown = false;
      ReleaseRefresh();
      if (!IsMap(m_favorites)) m_favorites = CTndVariant(TndVariantMap{});
      if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
        boss->RemoveEventListener(m_pauseListener);
        boss->RemoveEventListener(m_resumeListener);
      }
      if (m_filterView) m_filterView->Show(false);
      if (m_legendView) m_legendView->Show(false);
      if (m_currentSet != nullptr && m_currentSet->listView != nullptr)
        m_currentSet->listView->SetDataProvider(nullptr);
      if (m_hideMessageId > 0) PostThroughStage(static_cast<uint32_t>(m_hideMessageId), CTndVariant());
    }
    if (m_currentSet != nullptr) m_currentSet->root->PostMessage(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESET, CTndVariant());
    return true;
  }
  const tndpokerlib::CTndStageLock lock(stage);
  CTndVariant externalParams;
  if (m_showData.GetType() != CTndVariant::TYPE_EMPTY) {
    m_showMessageId = ReadInt(Member(m_showData, "msgIdPageShow"));
    m_hideMessageId = ReadInt(Member(m_showData, "msgIdPageHide"));
    if (const CTndVariant* params = MemberPointer(m_showData, "externalParams")) externalParams = *params;
  }
  const int32_t orientation = m_services.Orientation();
  CreateStageLayout(stage, orientation);
  m_active.store(true);
  SelectSortColumn(FindSortColumn(m_sortValue));
  if (m_provider) {
    m_provider->ReloadTexts();
    m_provider->SetOrientation(orientation);
    m_provider->SetSortOrder(m_sortValue, m_ascending);
    if (m_userSettings != nullptr) {
      CTndVariant value;
      if (m_userSettings->GetValue("timeZoneOffset", value)) m_provider->SetTimeZoneOffset(ReadInt(value) * 60);
      if (m_userSettings->GetValue("userFavoritesMTTList", value)) m_favorites.DeepCopyFrom(value);
    }
    m_provider->SetFavorites(m_favorites);
    m_provider->ToggleExpandedAt(-1);
    StartWorker();
    if (m_currentSet != nullptr && m_currentSet->listView != nullptr) {
      m_currentSet->listView->SetDataProvider(m_provider);
      m_currentSet->listView->SetFocusable(true);
      m_currentSet->listView->SetFocused(true);
      ScheduleRefresh(kFirstRefreshMs);
    }
    if (m_filterView) m_filterView->Show(true);
    if (m_legendView) m_legendView->Show(true);
  }
  // A request in the show data reaches the filter view once it is shown: a
  // schedule shown for the first time has its filter view only now, and the
  // view's first showing starts from cleared buttons.
  if (externalParams.GetType() != CTndVariant::TYPE_EMPTY) ApplyExternalParams(externalParams);
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    boss->AddEventListener(m_pauseListener);
    boss->AddEventListener(m_resumeListener);
  }
  if (m_showMessageId > 0) PostThroughStage(static_cast<uint32_t>(m_showMessageId), CTndVariant());
  if (m_currentSet != nullptr) m_currentSet->root->SetVisible(true);
  m_shown.store(true);
  return true;
}

void CLobbyGamesSelectorMttSchedulePage::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_shown.load() && m_currentSet != nullptr) {
    const tndpokerlib::CTndStageLock lock(m_stage.load());
    if (m_currentSet->listView != nullptr) {
      m_savedListPosition = m_currentSet->listView->GetFirstShownPosition();
      m_currentSet->listView->SetDataProvider(nullptr);
    }
    m_currentSet->root->SetVisible(false);
    if (m_sortColumn < m_currentSet->indicators.size()) m_currentSet->indicators[m_sortColumn]->SetVisible(false);
  }
  if (m_filterView) m_filterView->SetOrientation(orientation, extra);
  if (m_legendView) m_legendView->SetOrientation(orientation, extra);
}

void CLobbyGamesSelectorMttSchedulePage::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage.store(stage);
  if (m_shown.load() && stage != nullptr) {
    const tndpokerlib::CTndStageLock lock(stage);
    CreateStageLayout(stage, orientation);
    const bool selected = SelectSortColumn(FindSortColumn(m_sortValue));
    if (m_provider) {
      if (!selected) m_provider->SetSortOrder(m_sortValue, m_ascending);
      m_provider->SetOrientation(orientation);
      if (m_currentSet != nullptr && m_currentSet->listView != nullptr) {
        m_currentSet->listView->SetDataProvider(m_provider);
        // Only a position saved by an orientation change: a resize without one keeps the top.
        if (m_savedListPosition >= 0) m_currentSet->listView->ShowPositionAtTop(m_savedListPosition, 0);
      }
    }
    if (m_currentSet != nullptr) m_currentSet->root->SetVisible(true);
  }
  if (m_filterView) m_filterView->Resize(orientation, stage);
  if (m_legendView) {
    if (m_currentSet != nullptr) m_legendView->SetSearchRoot(m_currentSet->root.get());
    m_legendView->Resize(orientation, stage);
  }
}

uint64_t CLobbyGamesSelectorMttSchedulePage::FindSortColumn(int32_t sortValue) {
  if (m_currentSet == nullptr) return 0;
  for (size_t i = 0; i < m_currentSet->headers.size(); ++i) {
    const CTndVariant* value = MemberPointer(m_currentSet->headers[i]->GetTag(), "sortByInternalValue");
    if (value != nullptr && ReadInt(*value) == sortValue) return i;
  }
  return 0;
}

bool CLobbyGamesSelectorMttSchedulePage::SelectSortColumn(uint64_t index) {
  if (m_currentSet == nullptr || m_currentSet->headers.empty()) return false;
  bool result = true;
  if (index >= m_currentSet->headers.size()) {
    m_ascending = true;
    index = 0;
    result = false;
  }
  m_sortColumn = index;
  const auto reset = [&] {
    m_ascending = true;
    m_sortValue = 0;
    m_sortColumn = 0;
  };
  const CTndVariant* value = MemberPointer(m_currentSet->headers[index]->GetTag(), "sortByInternalValue");
  if (value == nullptr) {
    reset();
  } else if (!TndRecord::IsConvertible(*value)) {
    m_sortValue = 0;
  } else if (const int32_t column = ReadInt(*value); column >= 0 && column <= 5) {
    m_sortValue = column;
  } else {
    reset();
  }
  if (m_sortColumn < m_currentSet->indicators.size()) {
    libvint::CImage* indicator = m_currentSet->indicators[m_sortColumn];
    indicator->SetFlipTextureV(m_ascending);
    indicator->SetVisible(true);
  }
  return result;
}

bool CLobbyGamesSelectorMttSchedulePage::ApplyExternalParams(const CTndVariant& params) {
  const CTndVariant* filter = MemberPointer(params, "externalFilterSetupData");
  if (filter == nullptr) return false;
  if (m_filterView) m_filterView->ApplyExternalFilter(*filter);
  return true;
}

void CLobbyGamesSelectorMttSchedulePage::ScheduleRefresh(int64_t delayMs) {
  libvint::IStage* stage = m_stage.load();
  libvint::IWindow* window = stage != nullptr ? stage->GetWindow() : nullptr;
  if (window == nullptr) return;
  m_refreshCall.Arm(window->GetJuggler(), delayMs, [this] { OnRefreshTimer(); });
}

void CLobbyGamesSelectorMttSchedulePage::OnRefreshTimer() {
  ReleaseRefresh();
  if (m_shown.load() && m_stage.load() != nullptr)
    PostThroughStage(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE, CTndVariant());
}

void CLobbyGamesSelectorMttSchedulePage::OnAppPause() {
  if (!m_shown.load() || !m_active.load()) return;
  ReleaseRefresh();
  if (m_provider) m_provider->SetActive(false);
}

void CLobbyGamesSelectorMttSchedulePage::OnAppResume() {
  if (!m_shown.load() || !m_active.load() || !m_provider) return;
  m_provider->SetActive(true);
  StartWorker();
}

void CLobbyGamesSelectorMttSchedulePage::StartWorker() {
  if (!m_provider) return;
  try {
    m_provider->StartWorker();
  } catch (const std::system_error& error) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CLobbyGamesSelectorMttSchedulePage::StartWorker] The list worker could not start: %s", error.what()));
  }
}

void CLobbyGamesSelectorMttSchedulePage::PostThroughStage(uint32_t id, const CTndVariant& data) {
  libvint::IStage* stage = m_stage.load();
  if (stage == nullptr) return;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) object->PostMessage(id, data);
}

void CLobbyGamesSelectorMttSchedulePage::NotifyList() {
  const tndpokerlib::CTndStageLock lock(m_stage.load());
  if (m_provider) m_provider->NotifyDataSetChanged();
}

void CLobbyGamesSelectorMttSchedulePage::RefreshRows(const CTndVariant* tournament) {
  const tndpokerlib::CTndStageLock lock(m_stage.load());
  if (!m_provider) return;
  if (tournament != nullptr) m_provider->RefreshTournament(tournament->ToUInt64());
  m_provider->NotifyDataSetChanged();
}

bool CLobbyGamesSelectorMttSchedulePage::OnExpandedRowButton(const TTndString<char>& name) {
  if (!m_provider) return name.rfind("mttScheduleExpandedRowButton", 0) == 0;
  if (name == "mttScheduleExpandedRowButtonLobby") {
    const tndpokerlib::CTndStageLock lock(m_stage.load());
    if (const uint64_t id = m_provider->GetExpandedTournamentId(); id != 0)
      PostThroughStage(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, TndRecord::UInt64Value(id));
    return true;
  }
  if (name == "mttScheduleExpandedRowButtonRegister") {
    if (m_buyInPending) return true;
    const tndpokerlib::CTndStageLock lock(m_stage.load());
    if (const uint64_t id = m_provider->GetExpandedTournamentId(); id != 0) {
      m_buyInPending = true;
      PostThroughStage(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP, TndRecord::UInt64Value(id));
    }
    return true;
  }
  const bool unregister = name == "mttScheduleExpandedRowButtonUnregister";
  if (!unregister && name != "mttScheduleExpandedRowButtonOpenTable") return false;
  if (unregister && m_unregisterPending) return true;
  CTndVariant record;
  {
    const tndpokerlib::CTndStageLock lock(m_stage.load());
    record = m_provider->GetExpandedItem();
  }
  if (!IsMap(record) || record.Count() == 0) return true;
  const CTndVariant* trid = MemberPointer(record, "trid");
  const uint64_t id = trid != nullptr ? trid->ToUInt64() : 0;
  if (id == 0) return true;
  if (unregister) {
    const CTndVariant* instance = MemberPointer(record, "__registered");
    if (instance == nullptr || instance->GetType() != CTndVariant::TYPE_STRING || instance->GetStringRef().empty())
      return true;
    m_unregisterPending = true;
    tndpokerlib::TndSendRemovePlayer(id, instance->GetStringRef());
    return true;
  }
  if (record.HasKey("__registered") && m_playerProfile != nullptr)
    tndpokerlib::TndSendGetRailInfo(id, m_playerProfile->GetAlias());
  return true;
}

void CLobbyGamesSelectorMttSchedulePage::OnFavoritesClick(libvint::CDisplayObject* sender) {
  const CTndVariant* templateId = MemberPointer(sender->GetTag(), "templateId");
  if (templateId == nullptr) return;
  const int32_t value = ReadInt(*templateId);
  const TTndString<char> key = TTndString<char>::Format("%d", value);
  {
    const tndpokerlib::CTndStageLock lock(m_stage.load());
    if (!IsMap(m_favorites)) m_favorites = CTndVariant(TndVariantMap{});
    if (m_favorites.HasKey(key.c_str())) {
      TndRecord::Erase(m_favorites, key.c_str());
    } else {
      m_favorites.SetKey(key.c_str(), true);
      PostThroughStage(GM_TNDPOKER_MTT_FAVORITE_ADDED, CTndVariant(value));
    }
    if (m_provider) m_provider->SetFavorites(m_favorites);
  }
  StoreFavorites();
  NotifyList();
}

void CLobbyGamesSelectorMttSchedulePage::StoreFavorites() {
  if (m_userSettings != nullptr) m_userSettings->SetValue("userFavoritesMTTList", m_favorites);
}

bool CLobbyGamesSelectorMttSchedulePage::OnClick(libvint::IDisplayObject* sender) {
  for (size_t i = 0; i < m_currentSet->headers.size(); ++i) {
    if (!IsSender(sender, m_currentSet->headers[i])) continue;
    const tndpokerlib::CTndStageLock lock(m_stage.load());
    if (i == m_sortColumn) {
      m_ascending = !m_ascending;
      if (i < m_currentSet->indicators.size()) m_currentSet->indicators[i]->SetFlipTextureV(m_ascending);
    } else {
      if (m_sortColumn < m_currentSet->indicators.size()) m_currentSet->indicators[m_sortColumn]->SetVisible(false);
      m_ascending = true;
      SelectSortColumn(i);
    }
    if (m_provider) {
      m_provider->SetSortOrder(m_sortValue, m_ascending);
      m_provider->NotifyDataSetChanged();
    }
    return true;
  }
  const TTndString<char>& name = sender->GetName();
  if (OnExpandedRowButton(name)) return true;
  if (!m_rootName.empty() && name == m_rootName + "ListItemFavorites") {
    if (auto* object = dynamic_cast<libvint::CDisplayObject*>(sender)) OnFavoritesClick(object);
    return true;
  }
  return false;
}

int32_t CLobbyGamesSelectorMttSchedulePage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                      const CTndVariant& data) {
  libvint::IStage* stage = m_stage.load();
  if (m_shown.load() && stage != nullptr && m_currentSet != nullptr) {
    if (m_filterView && m_filterView->OnMessage(sender, id, data) == 0) return 0;
    if (m_legendView && m_legendView->OnMessage(sender, id, data) == 0) return 0;
    switch (id) {
      case kLeftButtonUp:
        if (sender != nullptr && OnClick(sender)) return 0;
        break;
      case libvint::CListView::kMessageSelectedItemClicked:
        if (IsSender(sender, m_currentSet->listView) && m_provider) {
          const tndpokerlib::CTndStageLock lock(stage);
          m_provider->ToggleExpandedAt(ReadInt(Member(data, "selection")));
          m_provider->NotifyDataSetChanged();
          PostThroughStage(GM_TNDPOKER_MTT_SCHEDULE_SELECTION_CHANGED, CTndVariant());
        }
        break;
      case tndpokerlib::VRM_TNDPOKERLIB_MTT_BUYIN_DONE: {
        m_buyInPending = false;
        const tndpokerlib::CTndStageLock lock(stage);
        if (m_currentSet->listView != nullptr) m_currentSet->listView->SetFocused(true);
        break;
      }
      case GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE:
        if (!m_lobbyViewShown) StartWorker();
        return 0;
      case GM_TNDPOKER_MTT_LIST_REFRESHED:
        if (!IsMap(data) || !Member(data, "refreshed").ToBool()) NotifyList();
        if (!m_refreshCall.IsArmed()) ScheduleRefresh(kRefreshMs);
        break;
      case GM_TNDPOKER_MTT_SCHEDULE_FILTER_CHANGED: {
        const tndpokerlib::CTndStageLock lock(stage);
        if (m_provider && m_provider->SetFilter(data, true)) {
          ReleaseRefresh();
        } else if (m_provider) {
          m_provider->NotifyDataSetChanged();
        }
        break;
      }
      case GM_TNDPOKER_MTT_LOBBY_VIEW_SHOWN: {
        const tndpokerlib::CTndStageLock lock(stage);
        ReleaseRefresh();
        m_lobbyViewShown = true;
        break;
      }
      case GM_TNDPOKER_MTT_LOBBY_VIEW_HIDDEN: {
        const tndpokerlib::CTndStageLock lock(stage);
        m_lobbyViewShown = false;
        if (m_currentSet->listView != nullptr) m_currentSet->listView->SetFocused(true);
        PostThroughStage(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE, CTndVariant());
        break;
      }
      default:
        break;
    }
    if (sender == nullptr) {
      switch (id) {
        case libvint::VRM_LIBVINT_LANGUAGE_LOADED: {
          const tndpokerlib::CTndStageLock lock(stage);
          if (m_provider) {
            m_provider->ReloadTexts();
            m_provider->NotifyDataSetChanged();
          }
          break;
        }
        case tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
          if (const CTndVariant* offset = MemberPointer(data, "timeZoneOffset"); offset != nullptr && m_provider) {
            const tndpokerlib::CTndStageLock lock(stage);
            if (m_provider->SetTimeZoneOffset(ReadInt(*offset) * 60)) m_provider->NotifyDataSetChanged();
          }
          break;
        case tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED:
        case tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED:
          RefreshRows(MemberPointer(data, "trid"));
          m_buyInPending = false;
          if (id == tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED) m_unregisterPending = false;
          break;
        case tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED:
        case tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED:
          RefreshRows(nullptr);
          m_buyInPending = false;
          if (id == tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED) m_unregisterPending = false;
          break;
        case tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_CANCELED:
          RefreshRows(&data);
          break;
        case tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED:
          ApplyExternalParams(data);
          break;
        case tndpokerlib::VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE:
          m_active.store(data.ToBool());
          if (!m_active.load()) ReleaseRefresh();
          if (m_provider) {
            m_provider->SetActive(m_active.load());
            if (m_active.load()) StartWorker();
          }
          break;
        default:
          break;
      }
    }
  }
  if (id == GM_TNDPOKER_MTT_SCHEDULE_LIST_RESET && m_currentSet != nullptr && m_provider &&
      IsSender(sender, m_currentSet->root.get())) {
    m_provider->SetActive(false);
    m_provider->SetFilter(CTndVariant(), false);
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    m_ascending = true;
    m_sortColumn = 0;
    m_sortValue = 0;
  }
  return -1;
}
