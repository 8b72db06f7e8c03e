#pragma once

#include "app/tickets/tickets_stacks_list_view_data_provider.h"
#include "app/tickets/tournament_tickets_stacks.h"

// The tournament tickets pages' rows, one class for the three kinds: besides
// the shared children (the counter with its active or non-active alpha), the
// jackpot page's game-type label from the stack's flags, the sit-and-go
// page's variant images, the tournament page's ticket name. Owned by its
// page (see CTicketsListViewDataProvider).
class CTournamentTicketsListViewDataProvider
    : public CTicketsStacksListViewDataProvider<CTournamentTicketsStacks::STicketsStack> {
 public:
  enum class EKind { Jackpot, SitAndGo, Tournament };

  CTournamentTicketsListViewDataProvider(EKind kind,
                                         ITicketsStacksSource<CTournamentTicketsStacks::STicketsStack>* owner,
                                         const STalmirSelectorServices& services,
                                         tndpokerlib::CTndPokerTicketHelper* helper);

  // The jackpot page's three game-type texts from the localizer; nothing on the other kinds.
  void LocalizeGameTypeTexts();
  float GetActiveAlpha() const { return m_activeAlpha; }
  float GetNonActiveAlpha() const { return m_nonActiveAlpha; }

 protected:
  void ReadConfiguration(const CTndVariant& config) override;
  void FillStack(libvint::CDisplayObject& card, const CTournamentTicketsStacks::STicketsStack& stack,
                 const SPattern& pattern) override;

 private:
  void FillGameTypeLabel(libvint::CDisplayObject& card, int32_t flags, const SPattern& pattern);

  EKind m_kind;
  TTndString<char> m_gameTypeIdPrefix;
  TTndString<char> m_extremeId;
  TTndString<char> m_tradText;
  TTndString<char> m_lumoraText;
  TTndString<char> m_extremeText;
};
