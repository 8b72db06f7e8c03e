#include "app/tickets/cash_games_ticket_details_view.h"

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/promotions/views/poker_ticket_helper.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

CCashGamesTicketDetailsView::CGamesListDataProvider::CGamesListDataProvider(const CCashGamesTicketDetailsView& owner)
    : CTicketGamesListDataProvider(owner.GetServices()), m_owner(owner) {}

void CCashGamesTicketDetailsView::CGamesListDataProvider::RebuildList() {
  if (GetTicketId() == 0 || m_owner.GetTicketsTable() == nullptr || m_owner.GetGamesTable() == nullptr) return;
  tndpokerlib::__SCashGamesTicketDBTableRecord__ ticket;
  if (!m_owner.GetTicketsTable()->GetTicket(static_cast<int32_t>(GetTicketId() & 0xFFFFFFFFu), ticket)) return;
  std::vector<tndpokerlib::__SCashGameDBTableRecord__> games;
  m_owner.GetGamesTable()->GetCashGamesForTicket(ticket, games);
  {
    const std::lock_guard lock(m_mutex);
    m_games.swap(games);
  }
  NotifyDataSetChanged();
}

void CCashGamesTicketDetailsView::CGamesListDataProvider::FillRow(libvint::CDisplayObject& row, int32_t position) {
  const tndpokerlib::__SCashGameDBTableRecord__& game = m_games[static_cast<size_t>(position)];
  if (auto* type = dynamic_cast<libvint::CTextField*>(ChildAt(row, "0"))) {
    TTndString<char> text;
    type->SetText(tndpokerlib::TndGetGameTypeText(text, game, m_services.localizer));
  }
  if (auto* name = dynamic_cast<libvint::CTextField*>(ChildAt(row, "1"))) name->SetText(game.name);
  BindPlayButton(ChildAt(row, "2"), game.id);
}

CCashGamesTicketDetailsView::CCashGamesTicketDetailsView(const STalmirSelectorServices& services)
    : CTicketDetailsView(services),
      m_tickets(tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTicketsTable>(
          services.store, tndpokerlib::kCashGamesTicketsTableGuid)),
      m_games(tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(services.store,
                                                                             tndpokerlib::kCashGamesTableGuid)) {}

std::shared_ptr<CTicketGamesListDataProvider> CCashGamesTicketDetailsView::MakeProvider() {
  return std::make_shared<CGamesListDataProvider>(*this);
}

std::vector<const char*> CCashGamesTicketDetailsView::TextSuffixes() const {
  return {"TextCurrentValue", "TicketItemExpiredDateLabel", "TicketItemExpiredDateValue", "TextTicketName",
          "TextFlopsLeftValue"};
}

void CCashGamesTicketDetailsView::UpdateTicketDetails() {
  if (GetTicketId() == 0 || m_tickets == nullptr) return;
  tndpokerlib::__SCashGamesTicketDBTableRecord__ ticket;
  if (!m_tickets->GetTicket(static_cast<int32_t>(GetTicketId() & 0xFFFFFFFFu), ticket)) return;
  const STalmirSelectorServices& services = GetServices();
  if (services.currencyFormatter != nullptr)
    SetHeaderText("TextCurrentValue", services.currencyFormatter->FormatEuro(ticket.amount, 0));
  tndpokerlib::CTndPokerTicketHelper& helper = tndpokerlib::CTndPokerTicketHelper::GetInstance();
  SetHeaderText("TicketItemExpiredDateLabel", helper.GetExpirationLabel(ticket.expires));
  SetHeaderText("TicketItemExpiredDateValue", helper.GetExpirationText(ticket.expires));
  SetHeaderText("TextTicketName", ticket.name);
  const uint32_t left = ticket.flopsAllowed > ticket.flopsPlayed ? ticket.flopsAllowed - ticket.flopsPlayed : 0;
  const TTndString<char> format = services.LocalizedText("myProfile.ticketOverlay.flopsLeftWithNumber");
  SetHeaderText("TextFlopsLeftValue",
                TTndString<char>::FormatIndexedArgs(format.c_str(), TTndString<char>::Format("%u", left).c_str()));
  AttachList();
}

void CCashGamesTicketDetailsView::Play(const CTndVariant& gameId) {
  CTndVariant payload;
  payload.SetKey("id", gameId.ToUInt32());
  payload.SetKey("ticket", GetTicketId());
  PostToStage(GM_TNDPOKER_PLAY_CASH_GAME_TICKET, payload);
}

uint32_t CCashGamesTicketDetailsView::ShownMessage() const { return GM_TNDPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_SHOWN; }
uint32_t CCashGamesTicketDetailsView::HiddenMessage() const {
  return GM_TNDPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_HIDDEN;
}
