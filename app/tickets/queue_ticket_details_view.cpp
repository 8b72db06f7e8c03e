#include "app/tickets/queue_ticket_details_view.h"

#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/promotions/views/poker_ticket_helper.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

CQueueTicketDetailsView::CQueuesListDataProvider::CQueuesListDataProvider(const CQueueTicketDetailsView& owner)
    : CTicketGamesListDataProvider(owner.GetServices()), m_owner(owner) {}

void CQueueTicketDetailsView::CQueuesListDataProvider::RebuildList() {
  if (GetTicketId() == 0 || m_owner.GetTicketsTable() == nullptr || m_owner.GetQueuesTable() == nullptr) return;
  tndpokerlib::__STournamentTicketDBTableRecord__ ticket;
  if (!m_owner.GetTicketsTable()->GetTicket(static_cast<uint32_t>(GetTicketId() & 0xFFFFFFFFu), ticket)) return;
  std::vector<tndpokerlib::TndSngQueueRecordPtr> queues = m_owner.QueuesFor(ticket);
  {
    const std::lock_guard lock(m_mutex);
    m_queues.swap(queues);
  }
  NotifyDataSetChanged();
}

CQueueTicketDetailsView::CQueueTicketDetailsView(const STalmirSelectorServices& services)
    : CTicketDetailsView(services),
      m_tickets(tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(
          services.store, tndpokerlib::kTournamentTicketsTableGuid)),
      m_queues(tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(services.store,
                                                                              tndpokerlib::kSngQueuesTableGuid)) {}

std::vector<tndpokerlib::TndSngQueueRecordPtr> CQueueTicketDetailsView::QueuesFor(
    const tndpokerlib::__STournamentTicketDBTableRecord__& ticket) const {
  std::vector<tndpokerlib::TndSngQueueRecordPtr> queues;
  if (m_queues != nullptr) m_queues->GetQueuesByBuyIn(queues, QueueType(), ticket.amount, ticket.tags);
  return queues;
}

std::vector<const char*> CQueueTicketDetailsView::TextSuffixes() const {
  return {"TicketItemBuyInText", "TicketItemExpiredDateLabel", "TicketItemExpiredDateValue"};
}

void CQueueTicketDetailsView::UpdateTicketDetails() {
  if (GetTicketId() == 0 || m_tickets == nullptr) return;
  tndpokerlib::__STournamentTicketDBTableRecord__ ticket;
  if (!m_tickets->GetTicket(static_cast<uint32_t>(GetTicketId() & 0xFFFFFFFFu), ticket)) return;
  const STalmirSelectorServices& services = GetServices();
  if (services.currencyFormatter != nullptr)
    SetHeaderText("TicketItemBuyInText", services.currencyFormatter->FormatEuro(ticket.amount, 0));
  tndpokerlib::CTndPokerTicketHelper& helper = tndpokerlib::CTndPokerTicketHelper::GetInstance();
  SetHeaderText("TicketItemExpiredDateLabel", helper.GetExpirationLabel(ticket.expires));
  SetHeaderText("TicketItemExpiredDateValue", helper.GetExpirationText(ticket.expires));
  AttachList();
  UpdateKindDetails(ticket);
}
