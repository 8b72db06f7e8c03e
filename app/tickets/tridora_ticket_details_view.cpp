#include "app/tickets/tridora_ticket_details_view.h"

#include "app/common/app_message_ids.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

void CTridoraTicketDetailsView::CGamesListDataProvider::FillRow(libvint::CDisplayObject& row, int32_t position) {
  const tndpokerlib::TndSngQueueRecordPtr& queue = QueueAt(position);
  if (!queue) return;
  if (auto* text = dynamic_cast<libvint::CTextField*>(ChildAt(row, "0"))) {
    const TTndString<char> buyIn =
        m_services.currencyFormatter != nullptr
            ? m_services.currencyFormatter->FormatEuro(static_cast<int64_t>(queue->GetBuyIn()), 0)
            : TTndString<char>();
    CTndVariant tags;
    tags.SetVector(queue->GetTournamentTags());
    const TTndString<char> variant = tndpokerlib::TndGetJackpotSngVariantText(tags, m_services.localizer);
    text->SetText(TTndString<char>::Format("%s  %s", buyIn.c_str(), variant.c_str()));
  }
  BindPlayButton(ChildAt(row, "1"), queue->GetSngId());
}

std::shared_ptr<CTicketGamesListDataProvider> CTridoraTicketDetailsView::MakeProvider() {
  return std::make_shared<CGamesListDataProvider>(*this);
}

void CTridoraTicketDetailsView::Play(const CTndVariant& gameId) {
  PostToStage(tndpokerlib::VRM_TNDPOKERLIB_SHOW_TRIDORA_BUYIN_POPUP, gameId);
}

uint32_t CTridoraTicketDetailsView::ShownMessage() const { return GM_TNDPOKER_TRIDORA_TICKET_DETAILS_VIEW_SHOWN; }
uint32_t CTridoraTicketDetailsView::HiddenMessage() const { return GM_TNDPOKER_TRIDORA_TICKET_DETAILS_VIEW_HIDDEN; }
