#include "app/tickets/cash_games_tickets_view_page.h"

#include <algorithm>

#include "app/common/app_message_ids.h"
#include "app/tickets/ticket_activity.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"
#include "tndpokerlib/poker_message_ids.h"

CCashGamesTicketsViewPage::CCashGamesTicketsViewPage(const STalmirSelectorServices& services)
    : CTicketsCategoryViewPage(services, kCategoryType),
      m_tickets(tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTicketsTable>(
          services.store, tndpokerlib::kCashGamesTicketsTableGuid)),
      m_games(tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(services.store,
                                                                             tndpokerlib::kCashGamesTableGuid)) {}

std::shared_ptr<CTicketsListViewDataProvider> CCashGamesTicketsViewPage::MakeProvider() {
  m_stacks.SetFilterItems(TndRecord::ListMember(m_pageData, "ticketsFilterItems"));
  return std::make_shared<CCashGamesTicketsListViewDataProvider>(this, m_services, nullptr);
}

uint32_t CCashGamesTicketsViewPage::ShownMessage() const { return GM_TNDPOKER_CASH_GAMES_TICKETS_PAGE_SHOWN; }
uint32_t CCashGamesTicketsViewPage::HiddenMessage() const { return GM_TNDPOKER_CASH_GAMES_TICKETS_PAGE_HIDDEN; }
uint32_t CCashGamesTicketsViewPage::TicketsChangedMessage() const {
  return tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED;
}

void CCashGamesTicketsViewPage::OnShowing(int32_t orientation) { m_provider->SetOrientation(orientation); }

bool CCashGamesTicketsViewPage::SetCashGamesTicketsFilter(const TCashTicketList& tickets) {
  if (tickets == m_list) return true;
  m_list = tickets;
  if (!IsShown()) return true;
  RebuildStacks();
  HideShownDetails();
  return true;
}

int32_t CCashGamesTicketsViewPage::GetTicketFilterMask(const CCashGamesTicketsStacks::TTicket& ticket) const {
  return m_stacks.GetTicketFilterMask(ticket);
}

void CCashGamesTicketsViewPage::RebuildStacks() {
  if (!m_list || m_games == nullptr) return;
  Publish(m_stacks.Build(*m_list, *m_games, m_services.currencyFormatter, Now()));
}

bool CCashGamesTicketsViewPage::ExpandStack(const CCashGamesTicketsStacks::STicketsStack& stack) {
  std::vector<CCashGamesTicketsStacks::STicketsStack> cards = CCashGamesTicketsStacks::Expand(stack, m_tickets);
  if (cards.empty()) return false;
  ShowExpanded(std::move(cards));
  return true;
}

void CCashGamesTicketsViewPage::TapStack(size_t index) {
  const CCashGamesTicketsStacks::STicketsStack stack = GetDisplayedStacks()[index];
  if (stack.ticketIds.size() > 1) {
    ExpandStack(stack);
    UnlockStacks();
    return;
  }
  UnlockStacks();
  if (stack.ticketIds.empty() ||
      !TndIsTicketActive(stack.state, static_cast<uint64_t>(std::max<int64_t>(stack.expiry, 0)), Now(), false))
    return;
  const uint32_t game = stack.cashGameIds.size() == 1 ? stack.cashGameIds.front() : 0;
  const uint64_t ticket = stack.ticketIds.front();
  if (game == 0) {
    ShowTicketDetails(ticket);
    return;
  }
  CTndVariant payload;
  payload.SetKey("id", TndRecord::UInt32Value(game));
  payload.SetKey("ticket", TndRecord::UInt64Value(ticket));
  PostToStage(GM_TNDPOKER_PLAY_CASH_GAME_TICKET, payload);
}
