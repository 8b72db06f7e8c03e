#include "app/mtt/talmir_lobby_mtt_specific.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/common/app_message_ids.h"
#include "app/mtt/lobby_mtt_specific_legend_view.h"
#include "app/mtt/mtt_hero_aliases.h"
#include "app/selectors/lobby_mtt_specific_sort_memory.h"
#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/services/ipoker_tournament_monitor_service.h"

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

namespace {

constexpr int32_t kRefreshDelayMs = 500;
constexpr int32_t kCountdownMs = 500;

uint64_t IdOf(const CTndVariant& value) {
  uint64_t id = 0;
  return TndRecord::ReadNumber(&value, id) == TndRecord::ENumberRead::FOUND ? id : 0;
}

int32_t MinutesToSeconds(const CTndVariant& minutes) {
  int64_t value = 0;
  if (TndRecord::ReadNumber(&minutes, value) != TndRecord::ENumberRead::FOUND) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(value, -1440, 1440) * 60);
}

bool IsEmptyRecord(const CTndVariant& record) {
  return !(TndRecord::IsMap(record) || TndRecord::IsArray(record)) || record.Count() == 0;
}

}  // namespace

CTalmirLobbyMttSpecific::CTalmirLobbyMttSpecific(SMttLobbyServices services) : m_services(std::move(services)) {
  CTndVariant threshold;
  if (m_services.appConfig != nullptr && m_services.appConfig->GetValue("tournamentViewTime2ShowCountdown", threshold))
    m_countdownThreshold = static_cast<int64_t>(IdOf(threshold));
}

CTalmirLobbyMttSpecific::~CTalmirLobbyMttSpecific() {
  m_imageLoader.reset();
  // Only the subscriptions: the stage may already be gone with its window.
  if (!m_shown || m_tournamentId == 0) return;
  if (m_services.tournaments != nullptr) m_services.tournaments->UnwatchTournament(m_tournamentId);
  if (m_services.selector.tournamentMonitor != nullptr)
    m_services.selector.tournamentMonitor->UnsubscribeDetails(m_tournamentId);
  if (m_services.hud != nullptr) m_services.hud->SetMttLobbySubscription(m_tournamentId, true);
}

libvint::CDisplayObject* CTalmirLobbyMttSpecific::StageObject() const {
  return m_stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTalmirLobbyMttSpecific::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

bool CTalmirLobbyMttSpecific::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                     const CTndVariant& definitions) {
  if (!container || container->GetStage() == nullptr) return false;
  m_rootName = container->GetName();
  if (m_rootName.empty()) return false;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(container.get())) object->SetVisible(false);
  m_shown = false;
  ReadConfiguration(Member(definitions, "defMttSpecificLobbyViewConfig"));
  m_blinds = std::make_shared<CTalmirLobbyMttSpecificBlindsListDataProvider>(m_services.selector.currencyFormatter,
                                                                             m_services.selector.localizer);
  if (!m_blinds->LoadDefinition(definitions, "defMttSpecificLobbyViewBlindsListDataProvider")) m_blinds.reset();
  m_players = std::make_shared<CTalmirLobbyMttSpecificPlayersListDataProvider>(
      m_services.selector.currencyFormatter, m_services.hud, [this] { return Now(); });
  if (!m_players->LoadDefinition(definitions, "defMttSpecificLobbyViewPlayersListDataProvider")) m_players.reset();
  m_stage = container->GetStage();
  CTalmirLobbyMttSpecificMyVisitedTournamentsView::SServices visited;
  visited.tournaments = m_services.tournaments;
  visited.userSettings = m_services.userSettings;
  visited.localizer = m_services.selector.localizer;
  visited.serverNow = [this] { return Now(); };
  visited.countdownThreshold = m_countdownThreshold;
  m_visited = std::make_unique<CTalmirLobbyMttSpecificMyVisitedTournamentsView>(std::move(visited));
  if (!m_visited->Create(m_stage->FindObjectByNameShared("mttMyVisitedTournamentsView"), definitions))
    m_visited.reset();
  return true;
}

void CTalmirLobbyMttSpecific::ReadConfiguration(const CTndVariant& configuration) {
  if (!IsMap(configuration)) return;
  m_configuration = configuration;
  static constexpr const char* kIcons[] = {"flip", "hyper", "qualifier", "slow", "turbo", "phased"};
  const CTndVariant* icons = TndRecord::MemberPointerAt(configuration, {"textures", "statusIcons"});
  if (icons == nullptr || !IsMap(*icons)) return;
  for (size_t i = 0; i < std::size(kIcons); ++i)
    if (icons->HasKey(kIcons[i])) m_texts[i] = TndRecord::Text(Member(*icons, kIcons[i]));
}

void CTalmirLobbyMttSpecific::SetOwnWindowMode(bool ownWindow) {
  if (!m_shown) m_ownWindow = ownWindow;
}

void CTalmirLobbyMttSpecific::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SMttSpecificLobbyLayout>& slot = m_layouts[stage];
  if (!slot) slot = std::make_unique<SMttSpecificLobbyLayout>();
  m_layout = slot.get();
  if (m_layout->root) return;
  m_layout->Find(*stage, m_rootName, m_parent);
  auto listen = [this](const char* suffix, std::shared_ptr<libvint::CEventListener>& listener, auto handler) {
    libvint::CDisplayObject* object = m_layout->Object(suffix);
    if (object == nullptr) return;
    if (!listener)
      listener = libvint::CEventListener::Create("eventTouchEnd",
                                                 [this, handler](libvint::IEvent* event) { (this->*handler)(event); });
    object->AddEventListener(listener);
  };
  if (!m_services.desktop)
    listen("StatusIconsContainer", m_layout->linkListener, &CTalmirLobbyMttSpecific::OnExtraLinkClicked);
  listen("ImageTwitchOption", m_layout->linkListener, &CTalmirLobbyMttSpecific::OnExtraLinkClicked);
  listen("ImagePromoOption", m_layout->linkListener, &CTalmirLobbyMttSpecific::OnExtraLinkClicked);
  listen("ReadMoreLinkLayout", m_layout->readMoreListener, &CTalmirLobbyMttSpecific::OnReadMoreClicked);
  const std::pair<const char*, const char*> bars[] = {{"ListBlinds", "ListBlindsScrollBar"},
                                                      {"ListPlayers", "ListPlayersScrollBar"}};
  for (const auto& [list, bar] : bars) {
    libvint::CListView* view = m_layout->List(list);
    const auto found = m_layout->objects.find(bar);
    if (view != nullptr && found != m_layout->objects.end()) view->SetExternalScrollBar(found->second);
  }
  AttachLists(true);
}

void CTalmirLobbyMttSpecific::AttachLists(bool attach) {
  if (m_layout == nullptr) return;
  if (libvint::CListView* list = m_layout->List("ListBlinds"); list != nullptr && m_blinds) {
    if (attach) m_blinds->SetOrientation(2);
    list->SetDataProvider(attach ? m_blinds : nullptr);
  }
  if (libvint::CListView* list = m_layout->List("ListPlayers"); list != nullptr && m_players) {
    if (attach) m_players->SetOrientation(2);
    list->SetDataProvider(attach ? m_players : nullptr);
  }
}

void CTalmirLobbyMttSpecific::RefreshPlayersList() {
  if (m_players) m_players->NotifyDataSetChanged();
}

void CTalmirLobbyMttSpecific::ApplyPlayersSort() {
  if (m_players && m_players->SetSort(m_sortKey, m_sortAscending)) m_players->NotifyDataSetChanged();
}

// A click selects the player; a click on the selected one asks for the table where they sit.
void CTalmirLobbyMttSpecific::OnPlayersListClick(const CTndVariant& data) {
  if (!m_players) return;
  int32_t row = -1;
  if (TndRecord::ReadNumber(MemberPointer(data, "selection"), row) != TndRecord::ENumberRead::FOUND) return;
  const CTndVariant entry = m_players->GetItem(row);
  if (!TndRecord::IsArray(entry)) return;
  const TTndString<char>& alias = TndRecord::Text(TndRecord::Element(entry, 2));
  if (alias != m_players->GetSelectedAlias()) {
    m_players->SetSelectedAlias(alias);
    m_players->NotifyDataSetChanged();
    return;
  }
  if (m_tournamentId != 0 && m_services.sendGetRailInfo) m_services.sendGetRailInfo(m_tournamentId, alias);
}

void CTalmirLobbyMttSpecific::UpdateHeroPlayerRow() {
  if (m_layout == nullptr) return;
  const bool registered = IsMap(m_record) && m_record.HasKey("__registered");
  const bool eye = TndRecord::BoolMember(m_record, "__heroPlayerEyeMode", false);
  if (libvint::CDisplayObject* column = m_layout->Object("TabPagePlayersHeaderColumnWithEye"))
    column->SetTouchable(registered);
  if (libvint::CDisplayObject* icon = m_layout->Object("TabPagePlayersEyeIcon")) {
    icon->SetSelected(eye);
    icon->SetVisible(registered);
  }
  libvint::CDisplayObject* stick = m_layout->Object("HeroPlayerStickRow");
  if (stick == nullptr) return;
  if (!eye || !m_players) {
    ShowHeroRow(*stick, false);
    return;
  }
  if (m_players->GetCount() != 0) {
    std::shared_ptr<libvint::CDisplayObject> reuse =
        stick->GetNumChildren() > 0 ? stick->GetChildObjectAt(0)->shared_from_this() : nullptr;
    uint32_t color = 0;
    const bool custom =
        IsMap(stick->GetTag()) && TndRecord::TryUInt32(Member(stick->GetTag(), "itemCustomColor"), color);
    const std::shared_ptr<libvint::CDisplayObject> row =
        m_players->CreateHeroRow(m_services.profile, reuse, custom, color);
    if (!reuse && row) stick->AddChild(row, true);
  }
  ShowHeroRow(*stick, true);
}

void CTalmirLobbyMttSpecific::ShowHeroRow(libvint::CDisplayObject& stick, bool shown) {
  stick.SetVisible(shown);
  // The list starts under the pinned row while it shows, and keeps its bottom.
  libvint::CDisplayObject* list = m_layout->Object("ListPlayers");
  libvint::CLayoutParams* listParams = list != nullptr ? list->GetLayoutParams() : nullptr;
  const libvint::CLayoutParams* stickParams = stick.GetLayoutParams();
  if (listParams == nullptr || stickParams == nullptr || listParams->m_layoutHeight <= 0) return;
  const int32_t top = stickParams->m_topMargin + (shown ? stickParams->m_layoutHeight : 0);
  if (listParams->m_topMargin == top) return;
  listParams->m_layoutHeight += listParams->m_topMargin - top;
  listParams->m_topMargin = top;
  listParams->m_topMarginValue = static_cast<float>(top);
  listParams->m_changed = true;
  list->RequestLayout();
}

void CTalmirLobbyMttSpecific::FeedBlinds() {
  if (!m_blinds) return;
  if (m_record.HasKey("levelLength")) m_blinds->SetLevelLength(TndRecord::Int32Member(m_record, "levelLength"));
  if (m_record.HasKey("levelTimeUnits"))
    m_blinds->SetLevelLengthInSeconds(TndRecord::Text(Member(m_record, "levelTimeUnits")) == "seconds");
  m_blinds->SetTournamentData(&m_record);
  int64_t level = 0;
  if (TndRecord::ReadNumberMember(m_record, "level", level) != TndRecord::ENumberRead::FOUND) return;
  const int64_t row =
      std::clamp<int64_t>(level - m_blinds->GetFirstPlayedLevel(), -1, std::numeric_limits<int32_t>::max());
  if (row == m_blinds->GetHighlightedRow()) return;
  m_blinds->SetHighlightedRow(static_cast<int32_t>(row));
  m_blindsScrollPending = true;
}

void CTalmirLobbyMttSpecific::RefreshBlindsList() {
  if (!m_blinds) return;
  m_blinds->NotifyDataSetChanged();
  libvint::CListView* list = m_layout != nullptr ? m_layout->List("ListBlinds") : nullptr;
  if (list == nullptr || !m_blindsScrollPending) return;
  // One row of the level before stays above the current one.
  const std::shared_ptr<libvint::CDisplayObject> selected = list->GetSelectedItemView();
  const int32_t offset = selected && selected->GetHeight() > 0 ? static_cast<int32_t>(selected->GetHeight()) : 15;
  list->ShowPositionAtTop(std::max(m_blinds->GetHighlightedRow(), 0), offset);
  m_blindsScrollPending = false;
}

void CTalmirLobbyMttSpecific::ReadRememberedSort(uint64_t id) {
  CLobbyMttSpecificSortMemory::SSort sort;
  if (!CLobbyMttSpecificSortMemory::Find(id, sort)) return;
  m_sortKey = sort.column;
  m_sortAscending = sort.ascending;
}

bool CTalmirLobbyMttSpecific::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  if (show && m_tournamentId == 0) return false;
  if (!show) {
    {
      const tndpokerlib::CTndStageLock lock(m_stage);
      if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(false);
      ReleaseTournament(m_tournamentId);
      if (m_services.hud != nullptr && m_tournamentId != 0)
        m_services.hud->SetMttLobbySubscription(m_tournamentId, true);
      if (m_layout != nullptr)
        if (libvint::CDisplayObject* blinds = m_layout->Object("TextDataNextBlinds")) blinds->SetTimer(0, false);
      m_sortKey = 0;
      m_sortAscending = true;
      if (m_players) m_players->SetSelectedAlias("");
      m_tournamentId = 0;
      m_currentTab = 0;
      m_phase1 = m_phase2 = false;
      m_targetTournament = 0;
      m_lastPlayedLevel = 0;
      ClearFields();
      m_shown = false;
    }
    if (m_visited) m_visited->Show(false);
    PostThroughStage(GM_TNDPOKER_MTT_LOBBY_VIEW_HIDDEN, CTndVariant().SetUInt64(0));
    return true;
  }
  ReadRememberedSort(m_tournamentId);
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    BuildLayout(m_stage);
    LoadTexts();
    CTndVariant offset;
    if (m_services.userSettings != nullptr && m_services.userSettings->GetValue("timeZoneOffset", offset))
      m_timeZoneOffset = MinutesToSeconds(offset);
    m_blindsScrollPending = true;
    if (m_blinds) m_blinds->SetHighlightedRow(-1);
    UpdateTournamentData();
    FillHeader();
    UpdateRegistrationState();
    RefreshBlindsList();
    LoadTournamentImage();
    SelectTab(false);
    SetSortColumn(FindSortColumn(m_sortKey));
    ApplyPlayersSort();
    UpdateHeroPlayerRow();
    RefreshPlayersList();
    if (libvint::CDisplayObject* blinds = m_layout->Object("TextDataNextBlinds")) blinds->SetTimer(kCountdownMs, true);
    SubscribeTournamentDetails();
    if (m_services.selector.tournamentMonitor != nullptr)
      m_services.selector.tournamentMonitor->SubscribeDetails(m_tournamentId);
    if (m_layout->root) m_layout->root->SetVisible(true);
    m_shown = true;
  }
  // In a window of its own the lobby shows one tournament only.
  if (m_visited && !m_ownWindow) m_visited->Show(true);
  PostThroughStage(GM_TNDPOKER_MTT_LOBBY_VIEW_SHOWN, CTndVariant().SetUInt64(m_tournamentId));
  return true;
}

// The data-table interest, the monitor's details and the image of a tournament
// that stops being shown; each released on its own.
void CTalmirLobbyMttSpecific::ReleaseTournament(uint64_t id) {
  if (id == 0) return;
  if (m_services.tournaments != nullptr) m_services.tournaments->UnwatchTournament(id);
  if (m_services.selector.tournamentMonitor != nullptr) m_services.selector.tournamentMonitor->UnsubscribeDetails(id);
  // A busy loader takes no new list: the next picture gets a loader of its
  // own, and the old one's cancelled load reports to nobody.
  if (m_imageLoading) m_imageLoader.reset();
  m_imageLoading = false;
  ReleaseTournamentImage();
  HideSortIndicator();
}

void CTalmirLobbyMttSpecific::ReleaseTournamentImage() {
  libvint::CImage* image = m_layout != nullptr ? m_layout->Image("ImageTournamentSpecific") : nullptr;
  if (image == nullptr) return;
  image->SetVisible(false);
  std::shared_ptr<libvint::ITexture> texture = image->GetTexture();
  image->SetTexture(nullptr);
  // Ours and the assets manager's: nobody else shows it.
  if (texture && texture.use_count() <= 2 && !m_imageTextureId.empty() && m_services.assets != nullptr)
    m_services.assets->ReleaseTexture(m_imageTextureId);
  // Also while its load is under way: its end then names no texture.
  m_imageTextureId.clear();
  m_imageLink.clear();
  m_failedImageLink.clear();
}

void CTalmirLobbyMttSpecific::SetTournament(uint64_t id) {
  if (id == m_tournamentId) return;
  const uint64_t previous = m_tournamentId;
  if (previous != 0 && m_shown) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    ReleaseTournament(previous);
    // The HUD's lobby subscription moves with the others.
    if (m_services.hud != nullptr) m_services.hud->SetMttLobbySubscription(previous, true);
  }
  m_tournamentId = id;
  if (!m_shown) return;
  if (id == 0) {
    Show(false);
    return;
  }
  m_sortKey = 0;
  m_sortAscending = true;
  ReadRememberedSort(id);
  bool read = false;
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    ClearFields();
    // Another tournament's record never stays on screen under this id.
    m_record = CTndVariant();
    m_blindsScrollPending = true;
    if (m_blinds) m_blinds->SetHighlightedRow(-1);
    read = UpdateTournamentData();
    if (read) {
      FillHeader();
      FillTournamentData();
      UpdateRegistrationState();
      RefreshBlindsList();
      LoadTournamentImage();
      SelectTab(false);
      SetSortColumn(FindSortColumn(m_sortKey));
      if (m_players) m_players->SetSelectedAlias("");
      ApplyPlayersSort();
      UpdateHeroPlayerRow();
      RefreshPlayersList();
    }
  }
  if (!read) {
    // Nothing is held for the new id yet: the hide has nothing to release.
    m_tournamentId = 0;
    Show(false);
    return;
  }
  SubscribeTournamentDetails();
  if (m_services.selector.tournamentMonitor != nullptr) m_services.selector.tournamentMonitor->SubscribeDetails(id);
  PostThroughStage(GM_TNDPOKER_MTT_LOBBY_VIEW_SWITCHED, CTndVariant().SetUInt64(id));
}

void CTalmirLobbyMttSpecific::SubscribeTournamentDetails() {
  if (m_tournamentId == 0) return;
  if (m_services.tournaments != nullptr) m_services.tournaments->WatchTournament(m_tournamentId);
  if (m_services.hud != nullptr) m_services.hud->SetMttLobbySubscription(m_tournamentId, false);
}

bool CTalmirLobbyMttSpecific::UpdateTournamentData() {
  if (m_tournamentId == 0 || m_services.tournaments == nullptr) return false;
  CTndVariant read;
  if (!m_services.tournaments->GetTournament(m_tournamentId, read) || IsEmptyRecord(read)) return false;
  // A removed tournament keeps its last record on screen.
  if (IsMap(read) && read.HasKey("removed")) return false;
  m_record.DeepCopyFrom(read);
  m_heroRank = -1;
  if (m_services.profile != nullptr && m_record.HasKey("players")) {
    const TTndString<char> alias = m_services.profile->GetAlias();
    const auto identities = m_services.profile->GetIdentities();
    const auto previous = m_services.profile->GetPreviousIdentities();
    const int64_t now = Now();
    auto isHero = [&](const TTndString<char>& name) {
      if (name.empty()) return false;
      if (name == alias) return true;
      for (const auto& identity : identities)
        if (identity.alias == name) return true;
      for (const auto& former : previous)
        if (former.alias == name && TndIsPreviousAliasValid(former, now)) return true;
      return false;
    };
    for (const TndVariantPtr& entryPtr : TndRecord::ListMember(m_record, "players")) {
      if (!entryPtr) continue;
      const CTndVariant& entry = *entryPtr;
      if (!isHero(TndRecord::Text(TndRecord::Element(entry, 2)))) continue;
      int32_t rank = -1;
      if (TndRecord::ReadNumber(&TndRecord::Element(entry, 3), rank) == TndRecord::ENumberRead::FOUND)
        m_heroRank = rank;
      break;
    }
  }
  m_lastPlayedLevel = TndRecord::Int32Member(m_record, "lastPlayedLevel", 0);
  m_targetTournament =
      m_record.HasKey("lastPlayedLevel") ? TndRecord::UInt64Member(m_record, "targetTournament", 0) : 0;
  m_phase1 = m_lastPlayedLevel > 0 && m_targetTournament != 0;
  m_phase2 = m_record.HasKey("firstPlayedLevel") && TndRecord::Int32Member(m_record, "firstPlayedLevel", -1) >= 0;
  FeedBlinds();
  if (m_players) m_players->SetTournamentData(&m_record);
  return true;
}

void CTalmirLobbyMttSpecific::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr) return;
  if (m_visited) m_visited->SetOrientation();
  const tndpokerlib::CTndStageLock lock(m_stage);
  HideSortIndicator();
  AttachLists(false);
  if (libvint::CDisplayObject* blinds = m_layout->Object("TextDataNextBlinds")) blinds->SetTimer(0, false);
  // The texture stays in the assets manager, so the re-attached layout puts it back without a download.
  if (libvint::CImage* image = m_layout->Image("ImageTournamentSpecific")) image->SetTexture(nullptr);
  if (m_layout->root) {
    m_layout->root->SetTimer(0, false);
    m_layout->root->SetVisible(false);
  }
}

void CTalmirLobbyMttSpecific::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (m_visited) m_visited->Resize(stage);
  if (stage == nullptr || !m_shown) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  BuildLayout(stage);
  UpdateTournamentData();
  FillHeader();
  FillTournamentData();
  UpdateRegistrationState();
  LoadTournamentImage();
  if (libvint::CDisplayObject* blinds = m_layout->Object("TextDataNextBlinds")) blinds->SetTimer(kCountdownMs, true);
  AttachLists(true);
  SetSortColumn(FindSortColumn(m_sortKey));
  ApplyPlayersSort();
  UpdateHeroPlayerRow();
  SelectTab(m_currentTab == 1);
  RefreshBlindsList();
  RefreshPlayersList();
  if (m_layout->root) m_layout->root->SetVisible(true);
}

void CTalmirLobbyMttSpecific::PostThroughStage(uint32_t id, const CTndVariant& data) const {
  if (libvint::CDisplayObject* stage = StageObject()) stage->PostMessage(id, data);
}

int64_t CTalmirLobbyMttSpecific::Now() const { return m_services.selector.ServerNow(); }

void CTalmirLobbyMttSpecific::FullRefresh() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  UpdateTournamentData();
  if (IsEmptyRecord(m_record) || (IsMap(m_record) && m_record.HasKey("removed"))) return;
  FillTournamentData();
  UpdateRegistrationState();
  RefreshBlindsList();
  RefreshPlayersList();
  LoadTournamentImage();
  UpdateHeroPlayerRow();
}

int32_t CTalmirLobbyMttSpecific::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  // The lost connection empties the visited list also while the lobby is hidden.
  if (m_visited && (m_shown || id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) &&
      m_visited->OnMessage(sender, id, data) == 0)
    return 0;
  if (!m_shown || m_stage == nullptr || m_layout == nullptr) return -1;
  return sender == nullptr ? OnMessageWithoutSender(id, data) : OnMessageFromObject(sender, id, data);
}

void CTalmirLobbyMttSpecific::OnImageLoadEnded() {
  m_imageLoading = false;
  // A load started for another tournament's image applies nothing here.
  if (m_imageLink.empty() || TndRecord::Text(Member(m_record, "image")) != m_imageLink) return;
  if (!ApplyTournamentImage()) m_failedImageLink = m_imageLink;
}

int32_t CTalmirLobbyMttSpecific::OnMessageWithoutSender(uint32_t id, const CTndVariant& data) {
  using namespace tndpokerlib;
  auto refreshRegistration = [this] {
    const CTndStageLock lock(m_stage);
    UpdateTournamentData();
    UpdateRegistrationState();
    RefreshBlindsList();
    RefreshPlayersList();
  };
  switch (id) {
    case libvint::VRM_LIBVINT_ASSETS_LOADED:
    case libvint::VRM_LIBVINT_ASSETS_CANCELED: {
      int64_t request = -2;
      if (!m_imageLoader || TndRecord::ReadNumber(&data, request) != TndRecord::ENumberRead::FOUND ||
          request != m_imageLoader->GetRequestId())
        return -1;
      OnImageLoadEnded();
      return 0;
    }
    case libvint::VRM_LIBVINT_LANGUAGE_LOADED: {
      const CTndStageLock lock(m_stage);
      LoadTexts();
      FillHeader();
      FillTournamentData();
      UpdateRegistrationState();
      UpdateHeroPlayerRow();
      if (m_blinds) m_blinds->NotifyDataSetChanged();
      return -1;
    }
    case VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
      if (IsMap(data) && data.HasKey("timeZoneOffset")) {
        m_timeZoneOffset = MinutesToSeconds(Member(data, "timeZoneOffset"));
        const CTndStageLock lock(m_stage);
        FillTournamentData();
      }
      return -1;
    case VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED:
    case VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED:
      if (IsMap(data) && IdOf(Member(data, "trid")) == m_tournamentId) refreshRegistration();
      return -1;
    case VRM_TNDPOKERLIB_TOURNAMENT_CANCELED:
      if (IdOf(data) == m_tournamentId) refreshRegistration();
      return -1;
    case VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED:
      // Re-arming postpones the refresh, so that a burst of updates gives one.
      if (IdOf(data) == m_tournamentId && m_layout->root) {
        const CTndStageLock lock(m_stage);
        m_layout->root->SetTimer(kRefreshDelayMs, false);
      }
      return -1;
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      Show(false);
      return -1;
    case VRM_TNDPOKERLIB_HUD_NOTES_UPDATED: {
      const CTndStageLock lock(m_stage);
      RefreshPlayersList();
      return -1;
    }
    default:
      return -1;
  }
}

int32_t CTalmirLobbyMttSpecific::OnMessageFromObject(libvint::IDisplayObject* sender, uint32_t id,
                                                     const CTndVariant& data) {
  using namespace tndpokerlib;
  libvint::CDisplayObject* legend = m_layout->Object("ButtonLegend");
  switch (id) {
    case platform::kMsgTimer:
      if (sender == m_layout->root.get()) {
        PostThroughStage(GM_TNDPOKER_MTT_LOBBY_FULL_REFRESH, CTndVariant());
        return 0;
      }
      if (sender != m_layout->Object("TextDataNextBlinds")) return -1;
      {
        const CTndStageLock lock(m_stage);
        UpdateLevelCountdown();
      }
      return 0;
    case platform::kMsgLeftButtonDown:
    case libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER:
      if (sender != legend || legend == nullptr) return -1;
      if (id == platform::kMsgLeftButtonDown || m_services.desktop)
        PostThroughStage(GM_TNDPOKER_SHOW_MTT_LOBBY_LEGEND, CTndVariant().SetUInt64(m_tournamentId));
      return 0;
    case platform::kMsgMouseLeave:
      if (sender != legend || legend == nullptr) return -1;
      if (m_services.desktop) PostThroughStage(GM_TNDPOKER_HIDE_MTT_LOBBY_LEGEND, CTndVariant());
      return 0;
    case platform::kMsgLeftButtonUp:
      return OnButton(sender) ? 0 : -1;
    case libvint::CListView::kMessageSelectedItemClicked:
      if (sender != m_layout->Object("ListPlayers")) return -1;
      OnPlayersListClick(data);
      return 0;
    case VRM_TNDPOKERLIB_CACHED_ASSETS_READY:
      // A new loader may sit where a dropped one did: a loader still busy has not ended.
      if (m_imageLoader && !m_imageLoader->IsBusy() && IdOf(data) == reinterpret_cast<uintptr_t>(m_imageLoader.get()))
        OnImageLoadEnded();
      return -1;
    case GM_TNDPOKER_MTT_LOBBY_FULL_REFRESH:
      FullRefresh();
      return 0;
    case GM_TNDPOKER_MTT_LOBBY_VISITED_LIST_EMPTY:
      Show(false);
      return -1;
    default:
      return -1;
  }
}

bool CTalmirLobbyMttSpecific::OnButton(libvint::IDisplayObject* sender) {
  using namespace tndpokerlib;
  const SMttSpecificLobbyLayout& layout = *m_layout;
  if (sender == layout.Object("ButtonClose")) {
    Show(false);
  } else if (sender == layout.Object("ButtonRegister")) {
    if (m_tournamentId != 0)
      PostThroughStage(VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP, CTndVariant().SetUInt64(m_tournamentId));
  } else if (sender == layout.Object("ButtonUnregister")) {
    const CTndVariant& instance = Member(m_record, "__registered");
    if (m_tournamentId != 0 && instance.GetType() == CTndVariant::TYPE_STRING && !instance.GetStringRef().empty() &&
        m_services.sendRemovePlayer)
      m_services.sendRemovePlayer(m_tournamentId, instance.GetStringRef());
  } else if (sender == layout.Object("ButtonOpenTable")) {
    if (m_tournamentId != 0 && IsMap(m_record) && m_record.HasKey("__registered") && m_services.profile != nullptr &&
        m_services.sendGetRailInfo)
      m_services.sendGetRailInfo(m_tournamentId, m_services.profile->GetAlias());
  } else if (sender == layout.Object("TabPageButtonPlayers") || sender == layout.Object("TabPageButtonBlinds")) {
    const CTndStageLock lock(m_stage);
    SelectTab(sender == layout.Object("TabPageButtonBlinds"));
  } else if (sender == layout.Object("TabPagePlayersHeaderColumnWithEye") ||
             sender == layout.Object("TabPagePlayersEyeIcon")) {
    OnEyeToggle();
  } else if (sender == layout.Object("ButtonOpenInNewWindow")) {
    const uint64_t id = m_tournamentId;
    if (m_services.postToEveryWindow)
      m_services.postToEveryWindow(GM_TNDPOKER_DETACH_MTT_LOBBY, CTndVariant().SetUInt64(id));
    Show(false);
  } else if (sender == layout.Object("ContainerPhaseSpecificAction")) {
    OnPhaseAction();
  } else if (const int32_t header = layout.SortHeaderIndex(sender); header >= 0) {
    OnSortHeader(header);
  } else {
    return false;
  }
  return true;
}

void CTalmirLobbyMttSpecific::OnPhaseAction() {
  if (m_targetTournament != 0) {
    const CTndVariant target = CTndVariant().SetUInt64(m_targetTournament);
    if (!m_ownWindow) {
      PostThroughStage(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, target);
    } else if (m_services.postToMainWindow) {
      m_services.postToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, target);
    }
    return;
  }
  if (!m_phase2) return;
  CTndVariant setup(TndVariantMap{});
  const CTndVariant* tags = MemberPointer(m_configuration, "phase1TournamentScheduleTabTags");
  // Without configured tags the schedule still gets a list to filter by.
  setup.SetKey("tags", tags != nullptr ? *tags : CTndVariant().SetVector({}));
  setup.SetKey("targetTournamentId", CTndVariant().SetUInt64(m_tournamentId));
  CTndVariant request(TndVariantMap{});
  request.SetKey("externalFilterSetupData", setup);
  if (m_services.postToMainWindow)
    m_services.postToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED, request);
  if (!m_ownWindow) Show(false);
}

void CTalmirLobbyMttSpecific::OnEyeToggle() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (libvint::CDisplayObject* eye = m_layout->Object("TabPagePlayersEyeIcon")) {
    const bool selected = eye->IsSelected();
    if (m_services.tournaments != nullptr) {
      m_services.tournaments->SetHeroEyeMode(m_tournamentId, !selected);
      PostThroughStage(GM_TNDPOKER_MTT_LOBBY_FULL_REFRESH, CTndVariant());
    }
    eye->SetSelected(!selected);
  }
  if (libvint::CDisplayObject* list = m_layout->Object("ListPlayers")) list->SetFocused(true);
}

void CTalmirLobbyMttSpecific::OnSortHeader(int32_t index) {
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (index == m_sortColumn) {
      m_sortAscending = !m_sortAscending;
      if (static_cast<size_t>(index) < m_layout->sortIndicators.size())
        m_layout->sortIndicators[static_cast<size_t>(index)]->SetFlipTextureV(m_sortAscending);
    } else {
      m_sortAscending = true;
      HideSortIndicator();
      SetSortColumn(index);
    }
    ApplyPlayersSort();
  }
  CLobbyMttSpecificSortMemory::Remember(m_tournamentId, m_sortKey, m_sortAscending);
}

bool CTalmirLobbyMttSpecific::SetSortColumn(int32_t index) {
  if (m_layout == nullptr || m_layout->sortHeaders.empty()) return false;
  bool result = true;
  if (index < 0 || static_cast<size_t>(index) >= m_layout->sortHeaders.size()) {
    m_sortAscending = true;
    index = 0;
    result = false;
  }
  m_sortColumn = index;
  const CTndVariant& tag = m_layout->sortHeaders[static_cast<size_t>(index)]->GetTag();
  int32_t key = -1;
  if (!IsMap(tag) ||
      TndRecord::ReadNumber(MemberPointer(tag, "sortByInternalValue"), key) != TndRecord::ENumberRead::FOUND ||
      key < 0 || key > 4) {
    m_sortColumn = 0;
    m_sortKey = 0;
    m_sortAscending = true;
  } else {
    m_sortKey = key;
    if (tag.HasKey("ascendingByDefault")) m_sortAscending = TndRecord::BoolMember(tag, "ascendingByDefault", true);
  }
  if (static_cast<size_t>(m_sortColumn) < m_layout->sortIndicators.size()) {
    libvint::CImage* indicator = m_layout->sortIndicators[static_cast<size_t>(m_sortColumn)].get();
    indicator->SetFlipTextureV(m_sortAscending);
    indicator->SetVisible(true);
  }
  return result;
}

void CTalmirLobbyMttSpecific::HideSortIndicator() {
  if (m_layout == nullptr || m_sortColumn < 0 || static_cast<size_t>(m_sortColumn) >= m_layout->sortIndicators.size())
    return;
  m_layout->sortIndicators[static_cast<size_t>(m_sortColumn)]->SetVisible(false);
}

int32_t CTalmirLobbyMttSpecific::FindSortColumn(int32_t key) const {
  if (m_layout == nullptr) return -1;
  for (size_t i = 0; i < m_layout->sortHeaders.size(); ++i) {
    int32_t value = -1;
    const CTndVariant& tag = m_layout->sortHeaders[i]->GetTag();
    if (IsMap(tag) &&
        TndRecord::ReadNumber(MemberPointer(tag, "sortByInternalValue"), value) == TndRecord::ENumberRead::FOUND &&
        value == key)
      return static_cast<int32_t>(i);
  }
  return -1;
}

void CTalmirLobbyMttSpecific::SelectTab(bool blinds) {
  if (m_layout == nullptr) return;
  if (libvint::CDisplayObject* players = m_layout->Object("TabPageButtonPlayers")) players->SetSelected(!blinds);
  if (libvint::CDisplayObject* button = m_layout->Object("TabPageButtonBlinds")) button->SetSelected(blinds);
  m_layout->SetVisible("ContainerTabPagePlayers", !blinds);
  m_layout->SetVisible("ContainerTabPageBlinds", blinds);
  if (libvint::CDisplayObject* list = m_layout->Object(blinds ? "ListBlinds" : "ListPlayers")) list->SetFocused(true);
  m_currentTab = blinds ? 1 : 0;
}

void RegisterMttLobbyViews() {
  TalmirSetLobbyMttSpecificViewFactory([]() -> std::unique_ptr<ILobbyMttSpecificView> {
    return std::make_unique<CTalmirLobbyMttSpecific>(MttLobbyServicesFrom(TalmirDefaultSelectorServices()));
  });
  RegisterMttLobbyLegendView(TalmirGetLobbyViewFactories());
}
