#pragma once

#include "app/tickets/queue_ticket_details_view.h"

// The details of a sit-and-go ticket: its value, expiry, the seat icons of
// the queues it buys into (2 and 5 players) and those "SNG" queues; a row's
// play button opens that queue's buy-in. Owned by the sit-and-go category
// page, on its window's thread.
class CSngTicketDetailsView : public CQueueTicketDetailsView {
 public:
  // One row per queue: its seat count, play button.
  class CGamesListDataProvider : public CQueuesListDataProvider {
   public:
    using CQueuesListDataProvider::CQueuesListDataProvider;

   protected:
    void FillRow(libvint::CDisplayObject& row, int32_t position) override;
  };

  explicit CSngTicketDetailsView(const STalmirSelectorServices& services) : CQueueTicketDetailsView(services) {}
  const char* QueueType() const override { return "SNG"; }

 protected:
  const char* ProviderPrefix() const override { return "defLobbySngTicketDetailsViewGameListItem"; }
  std::shared_ptr<CTicketGamesListDataProvider> MakeProvider() override;
  std::vector<const char*> ObjectSuffixes() const override;
  void UpdateKindDetails(const tndpokerlib::__STournamentTicketDBTableRecord__& ticket) override;
  bool DetachesListOnOrientation() const override { return true; }
  void Play(const CTndVariant& gameId) override;
  uint32_t ShownMessage() const override;
  uint32_t HiddenMessage() const override;
};
