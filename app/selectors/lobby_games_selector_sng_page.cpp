#include "app/selectors/lobby_games_selector_sng_page.h"

#include <utility>

#include "app/selectors/lobby_game_selector_sng_play_sub_page.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

constexpr int32_t kTicketsPage = 2;

}  // namespace

CLobbyGamesSelectorSngPage::CLobbyGamesSelectorSngPage(STalmirSelectorServices services)
    : CLobbyGamesSelectorDynamicSubPagesContainerPageBase(std::move(services)) {}

void CLobbyGamesSelectorSngPage::BuildPageRecords() {
  CLobbyGamesSelectorDynamicSubPagesContainerPageBase::BuildPageRecords();
  UpdateTicketsCount();
}

void CLobbyGamesSelectorSngPage::UpdateTicketsCount() { CountTickets(kTicketsPage); }

bool CLobbyGamesSelectorSngPage::GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) {
  return TicketsPageTitle(record, kTicketsPage, out);
}

std::unique_ptr<ILobbyGameSelectorSubPage> CLobbyGamesSelectorSngPage::CreateSubPage(const __SPageRecord__& record) {
  return CreatePlayTicketsOrHistorySubPage(
      record, [this] { return std::make_unique<CLobbyGameSelectorSngPlaySubPage>(Services()); });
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
