#include "app/tickets/sng_ticket_details_view.h"

#include "app/common/app_message_ids.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/poker_message_ids.h"

void CSngTicketDetailsView::CGamesListDataProvider::FillRow(libvint::CDisplayObject& row, int32_t position) {
  const tndpokerlib::TndSngQueueRecordPtr& queue = QueueAt(position);
  if (!queue) return;
  if (auto* seats = dynamic_cast<libvint::CTextField*>(ChildAt(row, "1")))
    seats->SetText(Localized(queue->GetMinimumPlayers() == 2 ? "bonusShop.2seat" : "bonusShop.5seat"));
  BindPlayButton(ChildAt(row, "2"), queue->GetSngId());
}

std::shared_ptr<CTicketGamesListDataProvider> CSngTicketDetailsView::MakeProvider() {
  return std::make_shared<CGamesListDataProvider>(*this);
}

std::vector<const char*> CSngTicketDetailsView::ObjectSuffixes() const {
  return {"TicketItemGameTypeIcon0", "TicketItemGameTypeIcon1", "TicketItemGameTypeSeparator"};
}

void CSngTicketDetailsView::UpdateKindDetails(const tndpokerlib::__STournamentTicketDBTableRecord__& ticket) {
  uint32_t reference = 0;
  bool mixed = false;
  for (const tndpokerlib::TndSngQueueRecordPtr& queue : QueuesFor(ticket)) {
    if (!queue) continue;
    const uint32_t players = queue->GetMinimumPlayers();
    if (reference == 0) {
      reference = players;
    } else if (players != reference) {
      mixed = true;
      break;
    }
  }
  auto show = [this](const char* suffix, bool visible) {
    if (libvint::CDisplayObject* object = HeaderObject(suffix)) object->SetVisible(visible);
  };
  show("TicketItemGameTypeSeparator", mixed);
  show("TicketItemGameTypeIcon0", mixed || reference == 5);
  show("TicketItemGameTypeIcon1", mixed || reference == 2);
}

void CSngTicketDetailsView::Play(const CTndVariant& gameId) {
  PostToStage(tndpokerlib::VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP, gameId);
}

uint32_t CSngTicketDetailsView::ShownMessage() const { return GM_TNDPOKER_SNG_TICKET_DETAILS_VIEW_SHOWN; }
uint32_t CSngTicketDetailsView::HiddenMessage() const { return GM_TNDPOKER_SNG_TICKET_DETAILS_VIEW_HIDDEN; }
