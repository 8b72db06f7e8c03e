#include "app/tickets/tournament_tickets_view_page.h"

#include <algorithm>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/tickets/ticket_activity.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/idisplay_object.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

CTournamentTicketsStacks::EKind StacksKind(CTournamentTicketsViewPage::EKind kind) {
  return kind == CTournamentTicketsViewPage::EKind::Tournament ? CTournamentTicketsStacks::EKind::Tournament
                                                               : CTournamentTicketsStacks::EKind::JackpotOrSitAndGo;
}

}  // namespace

CTournamentTicketsViewPage::CTournamentTicketsViewPage(EKind kind, const STalmirSelectorServices& services)
    : CTicketsCategoryViewPage(services, CategoryTypeOf(kind)),
      m_kind(kind),
      m_tickets(tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(
          services.store, tndpokerlib::kTournamentTicketsTableGuid)),
      m_queues(kind == EKind::Tournament ? nullptr
                                         : tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(
                                               services.store, tndpokerlib::kSngQueuesTableGuid)),
      m_stacks(StacksKind(kind)) {}

int32_t CTournamentTicketsViewPage::CategoryTypeOf(EKind kind) {
  switch (kind) {
    case EKind::Jackpot:
      return 1;
    case EKind::SitAndGo:
      return 3;
    case EKind::Tournament:
      return 4;
  }
  return 4;
}

std::shared_ptr<CTicketsListViewDataProvider> CTournamentTicketsViewPage::MakeProvider() {
  m_stacks.SetFilterItems(TndRecord::ListMember(m_pageData, "ticketsFilterItems"));
  return std::make_shared<CTournamentTicketsListViewDataProvider>(m_kind, this, m_services, nullptr);
}

CTournamentTicketsListViewDataProvider* CTournamentTicketsViewPage::Provider() const {
  return static_cast<CTournamentTicketsListViewDataProvider*>(m_provider.get());
}

void CTournamentTicketsViewPage::OnShowing(int32_t /*orientation*/) {
  if (m_kind == EKind::Jackpot && GetCurrentSet() != nullptr && GetCurrentSet()->listView != nullptr)
    Provider()->LocalizeGameTypeTexts();
}

void CTournamentTicketsViewPage::OnLanguageLoaded() {
  if (m_kind != EKind::Jackpot) {
    m_provider->NotifyDataSetChanged();
    return;
  }
  const tndpokerlib::CTndStageLock lock(GetStage());
  Provider()->LocalizeGameTypeTexts();
  m_provider->NotifyDataSetChanged();
}

uint32_t CTournamentTicketsViewPage::ShownMessage() const {
  switch (m_kind) {
    case EKind::Jackpot:
      return GM_TNDPOKER_TRIDORA_TICKETS_PAGE_SHOWN;
    case EKind::SitAndGo:
      return GM_TNDPOKER_SNG_TICKETS_PAGE_SHOWN;
    case EKind::Tournament:
      break;
  }
  return GM_TNDPOKER_MTT_TICKETS_PAGE_SHOWN;
}

uint32_t CTournamentTicketsViewPage::HiddenMessage() const {
  switch (m_kind) {
    case EKind::Jackpot:
      return GM_TNDPOKER_TRIDORA_TICKETS_PAGE_HIDDEN;
    case EKind::SitAndGo:
      return GM_TNDPOKER_SNG_TICKETS_PAGE_HIDDEN;
    case EKind::Tournament:
      break;
  }
  return GM_TNDPOKER_MTT_TICKETS_PAGE_HIDDEN;
}

uint32_t CTournamentTicketsViewPage::TicketsChangedMessage() const {
  return tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED;
}

const char* CTournamentTicketsViewPage::DetailsViewName() const {
  switch (m_kind) {
    case EKind::Jackpot:
      return "lobbyTridoraTicketDetailsView";
    case EKind::SitAndGo:
      return "lobbySngTicketDetailsView";
    case EKind::Tournament:
      break;
  }
  return "lobbyMttTicketDetailsView";
}

bool CTournamentTicketsViewPage::SetTournamentTicketsFilter(const TTournamentTicketList& tickets) {
  if (tickets == m_list) return true;
  m_list = tickets;
  if (!IsShown()) return true;
  RebuildStacks();
  HideShownDetails();
  return true;
}

void CTournamentTicketsViewPage::RebuildStacks() {
  if (!m_list) return;
  Publish(m_stacks.Build(*m_list, Now()));
}

bool CTournamentTicketsViewPage::ExpandStack(const CTournamentTicketsStacks::STicketsStack& stack) {
  std::vector<CTournamentTicketsStacks::STicketsStack> cards = m_stacks.Expand(stack, m_tickets);
  if (cards.empty()) return false;
  ShowExpanded(std::move(cards));
  return true;
}

uint32_t CTournamentTicketsViewPage::OnlyQueueFor(uint64_t ticketId) const {
  uint32_t id = 0;
  tndpokerlib::__STournamentTicketDBTableRecord__ ticket;
  if (m_tickets == nullptr || m_queues == nullptr || !TndNarrowTicketId(ticketId, id) ||
      !m_tickets->GetTicket(id, ticket))
    return 0;
  std::vector<uint32_t> queues;
  m_queues->GetQueueIdsByBuyIn(queues, m_kind == EKind::Jackpot ? "JPSNG" : "SNG", ticket.amount, ticket.tags);
  return queues.size() == 1 ? queues.front() : 0;
}

void CTournamentTicketsViewPage::TapStack(size_t index) {
  const CTournamentTicketsStacks::STicketsStack stack = GetDisplayedStacks()[index];
  if (stack.ticketIds.size() > 1) {
    ExpandStack(stack);
    UnlockStacks();
    return;
  }
  if (!TndIsTicketActive(stack.state, static_cast<uint64_t>(std::max<int64_t>(stack.expiry, 0)), Now(), false)) {
    UnlockStacks();
    return;
  }
  const uint32_t queue = m_kind == EKind::Tournament ? 0 : OnlyQueueFor(stack.ticketId);
  UnlockStacks();
  if (queue == 0) {
    ShowTicketDetails(stack.ticketId);
    return;
  }
  PostToStage(m_kind == EKind::Jackpot ? tndpokerlib::VRM_TNDPOKERLIB_SHOW_TRIDORA_BUYIN_POPUP
                                       : tndpokerlib::VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP,
              TndRecord::UInt32Value(queue));
}
