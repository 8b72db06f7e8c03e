#include "app/selectors/lobby_games_selector_mtt_page.h"

#include <cstdlib>
#include <utility>

#include "app/selectors/detached_specific_mtt_lobby_service.h"
#include "app/selectors/lobby_game_selector_sub_page_factories.h"
#include "app/selectors/lobby_games_selector_mtt_schedule_page.h"
#include "app/selectors/lobby_mtt_specific_sort_memory.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr int32_t kFirstSchedule = 1;
constexpr int32_t kTicketsPage = 3;
constexpr int32_t kHistoryPage = 5;

bool IsSchedule(int32_t pageType) { return pageType != kTicketsPage && pageType != kHistoryPage; }

// Schedules a tag request may select: not the first kind, nor the hidden one.
bool IsTagSchedule(int32_t pageType) { return pageType == 2 || pageType > kHistoryPage; }

uint64_t TournamentIdOf(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) return std::strtoull(value.GetStringRef().c_str(), nullptr, 10);
  return TndRecord::IsConvertible(value) ? value.ToUInt64() : 0;
}

}  // namespace

CLobbyGamesSelectorMttPage::CLobbyGamesSelectorMttPage(STalmirSelectorServices services)
    : CLobbyGamesSelectorDynamicSubPagesContainerPageBase(std::move(services)) {}

CLobbyGamesSelectorMttPage::~CLobbyGamesSelectorMttPage() { m_lobbyView.reset(); }

void CLobbyGamesSelectorMttPage::BuildPageRecords() {
  CLobbyGamesSelectorDynamicSubPagesContainerPageBase::BuildPageRecords();
  UpdateTicketsCount();
}

void CLobbyGamesSelectorMttPage::UpdateTicketsCount() { CountTickets(kTicketsPage); }

bool CLobbyGamesSelectorMttPage::GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) {
  return TicketsPageTitle(record, kTicketsPage, out);
}

std::unique_ptr<ILobbyGameSelectorSubPage> CLobbyGamesSelectorMttPage::CreateSubPage(const __SPageRecord__& record) {
  std::unique_ptr<ILobbyGameSelectorSubPage> subPage;
  if (IsSchedule(record.pageType)) subPage = std::make_unique<CLobbyGamesSelectorMttSchedulePage>(Services());
  if (record.pageType == kTicketsPage)
    subPage = TalmirGetSelectorSubPageFactories().Make(CLobbyGameSelectorSubPageFactories::kTicketsView, Services());
  if (record.pageType == kHistoryPage)
    subPage = TalmirGetSelectorSubPageFactories().Make(CLobbyGameSelectorSubPageFactories::kHistoryPage, Services());
  if (!subPage) return nullptr;
  subPage->SetPageData(record.pageCreationData);
  if (!subPage->Create(SubPageContainer(), GetConfig())) return nullptr;
  return subPage;
}

void CLobbyGamesSelectorMttPage::OnPagerObjectsCreated(libvint::IStage* stage, __SPagerObjectsSet__& set) {
  if (stage == nullptr || !set.root || m_lobbyViewMade) return;
  m_lobbyViewMade = true;
  m_lobbyView = TalmirMakeLobbyMttSpecificView();
  if (!m_lobbyView) return;
  if (!m_lobbyView->Create(stage->FindObjectByNameUnderShared("mttSpecificLobbyView", set.root.get()), GetConfig()))
    m_lobbyView.reset();
}

void CLobbyGamesSelectorMttPage::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_lobbyView) m_lobbyView->SetOrientation(orientation, extra);
  CLobbyGamesSelectorDynamicSubPagesContainerPageBase::SetOrientation(orientation, extra);
}

void CLobbyGamesSelectorMttPage::Resize(int32_t orientation, libvint::IStage* stage) {
  CLobbyGamesSelectorDynamicSubPagesContainerPageBase::Resize(orientation, stage);
  if (!m_lobbyView) return;
  if (const __SPagerObjectsSet__* set = GetCurrentPagerObjects()) m_lobbyView->SetParentObject(set->root.get());
  m_lobbyView->Resize(orientation, stage);
}

void CLobbyGamesSelectorMttPage::OpenTournamentLobby(const CTndVariant& data) {
  uint64_t id = 0;
  if (IsMap(data) && data.Count() > 0) {
    const CTndVariant* tourId = MemberPointer(data, "tourId");
    if (tourId == nullptr) return;
    id = TournamentIdOf(*tourId);
  } else if (IsArray(data) && data.Count() > 0) {
    return;
  } else {
    id = TournamentIdOf(data);
  }
  if (id == 0) return;
  IDetachedSpecificMttLobbyService* detached = Services().detachedMttLobby;
  if (detached != nullptr && detached->IsLobbyOpen(id)) {
    detached->OpenLobby(id);
    return;
  }
  if (!m_lobbyView) return;
  m_lobbyView->SetTournamentId(id);
  const __SPagerObjectsSet__* set = GetCurrentPagerObjects();
  if (m_lobbyView->IsShown() || set == nullptr) return;
  m_lobbyView->SetParentObject(set->root.get());
  m_lobbyView->Show(true);
}

void CLobbyGamesSelectorMttPage::ShowFilteredSchedule(const CTndVariant& data) {
  int32_t target = -1;
  std::vector<__SPageRecord__>& records = MutablePageRecords();
  if (IsMap(data) && data.HasKey("tags")) {
    const CTndVariant& tags = Member(data, "tags");
    for (size_t i = 0; IsArray(tags) && tags.Count() > 0 && i < records.size() && target < 0; ++i) {
      if (!IsTagSchedule(records[i].pageType)) continue;
      const CTndVariant& filter = Member(records[i].pageCreationData, "dataProviderStaticFilter");
      if (!IsMap(filter) || !filter.HasKey("tags")) continue;
      const CTndVariant& own = Member(filter, "tags");
      if (!IsArray(own)) continue;
      const std::vector<TTndString<char>> wanted = TndRecord::Texts(tags);
      size_t found = 0;
      for (const TTndString<char>& tag : wanted)
        for (const TTndString<char>& mine : TndRecord::Texts(own)) found += tag == mine ? 1 : 0;
      if (found == own.Count()) target = static_cast<int32_t>(i);
    }
  } else if (const CTndVariant* setup = MemberPointer(data, "externalFilterSetupData")) {
    target = FirstRecordOfType(kFirstSchedule);
    // Kept in the record even for a schedule not made yet: the schedule
    // applies it when it is next shown.
    if (target >= 0 && !(target == GetCurrentPageIndex() && IsShown())) {
      CTndVariant params(TndVariantMap{});
      params.SetKey("externalFilterSetupData", *setup);
      records[static_cast<size_t>(target)].externalParams = params;
    }
  }
  if (target >= 0) {
    ChoosePage(target);
    return;
  }
  const int32_t current = GetCurrentPageIndex();
  if (current < 0 || current >= static_cast<int32_t>(records.size()) ||
      records[static_cast<size_t>(current)].pageType != kFirstSchedule)
    ChoosePage(FirstRecordOfType(kFirstSchedule));
}

int32_t CLobbyGamesSelectorMttPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_lobbyView && m_lobbyView->OnMessage(sender, id, data) == 0) return 0;
  const int32_t result = CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnMessage(sender, id, data);
  if (result == 0) return 0;
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY:
      OpenTournamentLobby(data);
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED:
      ShowFilteredSchedule(data);
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED:
      RebuildPages();
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      CLobbyMttSpecificSortMemory::Clear();
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED:
      if (sender == nullptr && IsShown()) {
        UpdateTicketsCount();
        const tndpokerlib::CTndStageLock lock(GetStage());
        if (GetPagerDataProvider()) GetPagerDataProvider()->NotifyDataSetChanged();
      }
      break;
    default:
      break;
  }
  return result;
}
