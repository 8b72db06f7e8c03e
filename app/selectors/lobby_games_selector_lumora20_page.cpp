#include "app/selectors/lobby_games_selector_lumora20_page.h"

#include <cstdlib>
#include <utility>

#include "app/selectors/lobby_game_selector_lumora20_play_sub_page.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace {

using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr int32_t kPlayPage = 1;
constexpr int32_t kTicketsPage = 2;

}  // namespace

CLobbyGamesSelectorLumora20Page::CLobbyGamesSelectorLumora20Page(STalmirSelectorServices services)
    : CLobbyGamesSelectorDynamicSubPagesContainerPageBase(std::move(services)) {
  using namespace tndpokerlib;
  m_cashGames = FindTable<ITndPokerDBCashGamesTable>(Services().store, kCashGamesTableGuid);
  m_tickets = FindTable<ITndPokerDBCashGamesTicketsTable>(Services().store, kCashGamesTicketsTableGuid);
}

void CLobbyGamesSelectorLumora20Page::OnPagesSetupData(const CTndVariant& section) {
  const CTndVariant& filter = Member(section, "ticketsIndicatorFilterValue");
  if (const CTndVariant* buyIn = MemberPointer(filter, "buyIn")) {
    if (buyIn->GetType() == CTndVariant::TYPE_STRING) {
      m_ticketFilterBuyIn = std::strtoll(buyIn->GetStringRef().c_str(), nullptr, 10);
    } else if (buyIn->IsNumber()) {
      m_ticketFilterBuyIn = buyIn->ToInt64();
    }
  }
  if (const CTndVariant* game = MemberPointer(filter, "game")) m_ticketFilterGame = TndRecord::Text(*game);
  if (const CTndVariant* variant = MemberPointer(filter, "variant")) m_ticketFilterVariant = TndRecord::Text(*variant);
  if (const CTndVariant* active = MemberPointer(filter, "active")) m_ticketFilterActive = active->ToBool();
}

void CLobbyGamesSelectorLumora20Page::BuildPageRecords() {
  CLobbyGamesSelectorDynamicSubPagesContainerPageBase::BuildPageRecords();
  UpdateTicketsCount();
}

void CLobbyGamesSelectorLumora20Page::UpdateTicketsCount() {
  SetTicketsCount(m_tickets == nullptr
                      ? 0
                      : static_cast<int32_t>(m_tickets->CountTickets(m_ticketFilterBuyIn, m_ticketFilterGame,
                                                                     m_ticketFilterVariant, m_ticketFilterActive)));
}

bool CLobbyGamesSelectorLumora20Page::GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) {
  return TicketsPageTitle(record, kTicketsPage, out);
}

std::unique_ptr<ILobbyGameSelectorSubPage> CLobbyGamesSelectorLumora20Page::CreateSubPage(
    const __SPageRecord__& record) {
  return CreatePlayTicketsOrHistorySubPage(
      record, [this] { return std::make_unique<CLobbyGameSelectorLumora20PlaySubPage>(Services()); });
}

bool CLobbyGamesSelectorLumora20Page::Show(bool show) {
  // Only a change of the shown state moves the subscription, so that a show
  // that does not happen (no stage yet) leaves none behind.
  const bool changed = CLobbyGamesSelectorDynamicSubPagesContainerPageBase::Show(show);
  if (!changed || Services().tablesManager == nullptr) return changed;
  if (show) {
    Services().tablesManager->SubscribeCashGamesTopScoresUpdate(kTopScoresSubscriber);
  } else {
    Services().tablesManager->UnsubscribeCashGamesTopScoresUpdate(kTopScoresSubscriber);
  }
  return changed;
}

int32_t CLobbyGamesSelectorLumora20Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  const int32_t result = CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnMessage(sender, id, data);
  if (result == 0) return 0;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED && sender == nullptr && IsShown()) {
    UpdateTicketsCount();
    const tndpokerlib::CTndStageLock lock(GetStage());
    if (GetPagerDataProvider()) GetPagerDataProvider()->NotifyDataSetChanged();
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_SELECT_LUMORA_GAME) {
    const int32_t current = GetCurrentPageIndex();
    const std::vector<__SPageRecord__>& records = GetPageRecords();
    const bool onPlayPage = current >= 0 && current < static_cast<int32_t>(records.size()) &&
                            records[static_cast<size_t>(current)].pageType == kPlayPage;
    if (!onPlayPage) ChoosePage(FirstRecordOfType(kPlayPage));
  }
  return result;
}
