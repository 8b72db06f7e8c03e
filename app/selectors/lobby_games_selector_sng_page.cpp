#include "app/selectors/lobby_games_selector_sng_page.h"

#include <utility>

#include "app/selectors/lobby_game_selector_sng_play_sub_page.h"
#include "app/selectors/lobby_game_selector_sub_page_factories.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/internal/payload_reading.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/lobby/stage_lock.h"

namespace {

using tndpokerlib::payload::IsArray;
using tndpokerlib::payload::Member;

constexpr int32_t kPlayPage = 1;
constexpr int32_t kTicketsPage = 2;
constexpr int32_t kHistoryPage = 3;

CTndVariant ListOr(const CTndVariant& value) {
  if (IsArray(value)) return value;
  CTndVariant empty;
  empty.SetVector(TndVariantVector{});
  return empty;
}

}  // namespace

CLobbyGamesSelectorSngPage::CLobbyGamesSelectorSngPage(STalmirSelectorServices services)
    : CLobbyGamesSelectorDynamicSubPagesContainerPageBase(std::move(services)) {
  m_tickets = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(
      Services().store, tndpokerlib::kTournamentTicketsTableGuid);
}

void CLobbyGamesSelectorSngPage::BuildPageRecords() {
  CLobbyGamesSelectorDynamicSubPagesContainerPageBase::BuildPageRecords();
  UpdateTicketsCount();
}

void CLobbyGamesSelectorSngPage::UpdateTicketsCount() {
  m_ticketsCount = 0;
  if (m_tickets == nullptr) return;
  const __SPageRecord__* record = FindRecordOfType(kTicketsPage);
  if (record == nullptr) return;
  const CTndVariant& data = record->pageCreationData;
  m_ticketsCount = static_cast<int32_t>(m_tickets->CountTicketsByTags(
      ListOr(Member(data, "ticketsInclusiveTags")), ListOr(Member(data, "ticketsExclusiveTags")), true));
}

bool CLobbyGamesSelectorSngPage::GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) {
  if (record.pageType != kTicketsPage) return false;
  out = Services().LocalizedText(record.menuDynamicTitleLangId);
  if (m_ticketsCount <= 0) return false;
  out += TTndString<char>::Format(" (%d)", static_cast<int>(m_ticketsCount));
  return true;
}

std::unique_ptr<ILobbyGameSelectorSubPage> CLobbyGamesSelectorSngPage::CreateSubPage(const __SPageRecord__& record) {
  std::unique_ptr<ILobbyGameSelectorSubPage> subPage;
  if (record.pageType == kPlayPage) subPage = std::make_unique<CLobbyGameSelectorSngPlaySubPage>(Services());
  // The tickets view and the hand-history page come with their own
  // subsystems' factories.
  if (record.pageType == kTicketsPage)
    subPage = TalmirGetSelectorSubPageFactories().Make(CLobbyGameSelectorSubPageFactories::kTicketsView, Services());
  if (record.pageType == kHistoryPage)
    subPage = TalmirGetSelectorSubPageFactories().Make(CLobbyGameSelectorSubPageFactories::kHistoryPage, Services());
  if (!subPage) return nullptr;
  subPage->SetPageData(record.pageCreationData);
  if (!subPage->Create(SubPageContainer(), GetConfig())) return nullptr;
  return subPage;
}

int32_t CLobbyGamesSelectorSngPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const int32_t result = CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnMessage(sender, id, data);
  if (result == 0) return 0;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED && sender == nullptr && IsShown()) {
    UpdateTicketsCount();
    const tndpokerlib::CTndStageLock lock(GetStage());
    if (GetPagerDataProvider()) GetPagerDataProvider()->NotifyDataSetChanged();
  }
  return result;
}
