#pragma once

#include "app/tickets/queue_ticket_details_view.h"

// The details of a jackpot sit-and-go ticket: its value, expiry and the
// "JPSNG" queues it buys into; a row's play button opens that queue's buy-in.
// Owned by the jackpot category page, on its window's thread.
class CTridoraTicketDetailsView : public CQueueTicketDetailsView {
 public:
  // One row per queue: its buy-in and jackpot variant, play button.
  class CGamesListDataProvider : public CQueuesListDataProvider {
   public:
    using CQueuesListDataProvider::CQueuesListDataProvider;

   protected:
    void FillRow(libvint::CDisplayObject& row, int32_t position) override;
  };

  explicit CTridoraTicketDetailsView(const STalmirSelectorServices& services) : CQueueTicketDetailsView(services) {}
  const char* QueueType() const override { return "JPSNG"; }

 protected:
  const char* ProviderPrefix() const override { return "defLobbyTridoraTicketDetailsViewGameListItem"; }
  std::shared_ptr<CTicketGamesListDataProvider> MakeProvider() override;
  void Play(const CTndVariant& gameId) override;
  uint32_t ShownMessage() const override;
  uint32_t HiddenMessage() const override;
};
