#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/tickets/ticket_details_view.h"

namespace libvint {
class IAnimateable;
class IJuggler;
}  // namespace libvint
namespace tndpokerlib {
class ITndPokerDBTournamentTicketsTable;
class ITndPokerDBTournamentsDataTable;
}  // namespace tndpokerlib

// The details of a tournament ticket: its value, name and expiry, and the
// tournaments it is still good for, in start order with their schedule
// state; a row's register button opens that tournament's lobby. While shown
// the list is rebuilt every 30 seconds. Owned by the tournaments category
// page, on its window's thread; the refresh timer fires on the render thread
// and only posts.
class CMttTicketDetailsView : public CTicketDetailsView {
 public:
  static constexpr int64_t kRefreshMs = 30000;

  // The tournaments that match the ticket and are still open for
  // registration, one row each: name, schedule state and time, register button.
  class CGamesListDataProvider : public CTicketGamesListDataProvider {
   public:
    explicit CGamesListDataProvider(const CMttTicketDetailsView& owner);

    // Needs prefix + "DataProviderConfig" and a non-empty prefix + "ItemLandscape".
    bool LoadDefinition(const CTndVariant& definitions, const TTndString<char>& prefix) override;
    bool LoadTexts();
    void SetTimeZoneOffset(int32_t seconds) { m_timeZoneOffset = seconds; }
    void RebuildList() override;
    // The first column of a row: its colour, schedule text and time text on the server's now.
    void FormatSchedule(const CTndVariant& tournament, uint32_t& colour, TTndString<char>& schedule,
                        TTndString<char>& time) const;

    uint32_t DefaultColour() const { return m_defaultColour; }
    uint32_t AvailableColour() const { return m_availableColour; }
    uint32_t ClosedColour() const { return m_closedColour; }

   protected:
    int32_t CountGames() const override { return static_cast<int32_t>(m_tournaments.size()); }
    void ClearGames() override { m_tournaments.clear(); }
    void FillRow(libvint::CDisplayObject& row, int32_t position) override;

   private:
    enum EText { kRegStartsIn, kRegStarts, kStartsIn, kStarts, kRanFor, kRunningFor, kLateRegEnds, kHours, kMinutes };
    TTndString<char> InDuration(int64_t seconds) const;
    TTndString<char> AtDate(uint64_t time) const;

    const CMttTicketDetailsView& m_owner;
    int64_t m_countdown = 3600;
    uint32_t m_defaultColour = 0;
    uint32_t m_availableColour = 0;
    uint32_t m_closedColour = 0;
    uint32_t m_evenColour = 0;
    uint32_t m_oddColour = 0;
    std::array<TTndString<char>, 9> m_texts;
    std::array<TTndString<char>, 12> m_months;
    int32_t m_timeZoneOffset = 0;
    // Child paths per orientation (0 portrait, 1 landscape): background, first
    // column background, text and time, name, register button.
    std::array<std::array<TTndString<char>, 6>, 2> m_paths;
    std::vector<CTndVariant> m_tournaments;
  };

  explicit CMttTicketDetailsView(const STalmirSelectorServices& services);
  ~CMttTicketDetailsView() override;

  tndpokerlib::ITndPokerDBTournamentTicketsTable* GetTicketsTable() const { return m_tickets; }
  tndpokerlib::ITndPokerDBTournamentsDataTable* GetTournamentsTable() const { return m_tournaments; }
  CGamesListDataProvider* GetTournamentsProvider() const;
  // The juggler of the refresh; null (the default) is the stage window's.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }

 protected:
  const char* ProviderPrefix() const override { return "defLobbyMttTicketDetailsViewGameList"; }
  std::shared_ptr<CTicketGamesListDataProvider> MakeProvider() override;
  std::vector<const char*> TextSuffixes() const override;
  void UpdateTicketDetails() override;
  void Play(const CTndVariant& gameId) override;
  uint32_t ShownMessage() const override;
  uint32_t HiddenMessage() const override;
  int32_t OnKindMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void OnShowing() override { StartRefreshTimer(); }
  void OnHiding() override { StopRefreshTimer(); }
  void OnLanguageReloaded() override;

 private:
  void StartRefreshTimer();
  void StopRefreshTimer();

  tndpokerlib::ITndPokerDBTournamentTicketsTable* m_tickets;
  tndpokerlib::ITndPokerDBTournamentsDataTable* m_tournaments;
  libvint::IJuggler* m_juggler = nullptr;
  std::shared_ptr<libvint::IAnimateable> m_refresh;
};
