#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
class ITndPokerDBPlayerProfileTable;
class ITndPokerTableHUDService;
}  // namespace tndpokerlib

// The rows of the tournament lobby's players tab: every player of the record
// sorted by the chosen column, then every further paid place, each with its
// place, alias, HUD tag, chips or prize won, the prize of its place, bounty
// and mystery-knockout level, and the definition's filler row last. Made and
// held (shared) by CTalmirLobbyMttSpecific, which gives it every new record,
// the sort and the selection. It reads what it shows out of the record into
// its own rows, so the list view may lay out while the view replaces its
// record. Setters on the view's message thread, rows on the list view's; its
// own mutex guards both.
//   provider->LoadDefinition(definitions, "defMttSpecificLobbyViewPlayersListDataProvider");
//   provider->SetSort(column, ascending); provider->SetTournamentData(&record);
class CTalmirLobbyMttSpecificPlayersListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  // More paid places than this are never listed, whatever the ranges ask.
  static constexpr int64_t kMaxPrizes = 100000;

  // None is owned; any may be null (plain numbers, no HUD tags, no expiry of earlier aliases).
  CTalmirLobbyMttSpecificPlayersListDataProvider(const tndpokerlib::CTndPokerCurrencyFormatter* formatter,
                                                 tndpokerlib::ITndPokerTableHUDService* hud,
                                                 std::function<int64_t()> serverNow);

  int32_t GetCount() override;
  // The player entry of a row, [chips, place, alias, rank, {"bounties", "mpko"}]; empty for a row without one.
  CTndVariant GetItem(int32_t position) override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;
  int32_t GetViewTypeCount() override;
  int32_t GetItemViewType(int32_t position) override;

  // False without a "Config" or a non-empty "ItemLandscape" under the prefix.
  bool LoadDefinition(const CTndVariant& definitions, const TTndString<char>& prefix);
  // True when it changed.
  bool SetOrientation(int32_t orientation);
  // Null clears the players and prizes. Ends by telling the observers.
  void SetTournamentData(const CTndVariant* record);
  TTndString<char> GetSelectedAlias() const;
  void SetSelectedAlias(const TTndString<char>& alias);
  // Columns 0 place, 1 name, 2 bounty, 3 mystery level, 4 chips. True when anything changed.
  bool SetSort(int32_t column, bool ascending);
  // The user's own row, built as the list builds it; null when the user is not listed.
  std::shared_ptr<libvint::CDisplayObject> CreateHeroRow(tndpokerlib::ITndPokerDBPlayerProfileTable* profile,
                                                         const std::shared_ptr<libvint::CDisplayObject>& reuse,
                                                         bool overrideColor, uint32_t color);

  // One entry of "players", read once when the record comes.
  struct SPlayer {
    int64_t chips = 0;
    int32_t place = -1;
    int32_t rank = -1;
    int64_t bounty = 0;
    int32_t level = -1;
    bool hasExtra = false;
    TTndString<char> alias;
    // The alias with A-Z in lower case, made for the name column's sort.
    TTndString<char> key;
  };

  // Whether a comes before b in the sort by `column` in that direction: a
  // strict weak order for every column; any other column orders nothing.
  static bool ComesBefore(const SPlayer& a, const SPlayer& b, int32_t column, bool ascending);

  // 0 without one.
  static int64_t GetPlayerBounty(const CTndVariant& entry);
  // -1 without one, and for a player who has finished.
  static int32_t GetMysteryLevel(const CTndVariant& entry);

 private:
  enum EChild {
    kPosition,
    kName,
    kHudTag,
    kBountyLevelHolder,
    kBountyLevel,
    kChipsHolder,
    kChips,
    kProjectionHolder,
    kProjection,
    kBounty,
    kChildCount
  };
  using TPaths = std::array<std::vector<int64_t>, kChildCount>;

  void SortPlayersLocked();
  bool HasFiller() const;
  int32_t RowsLocked() const;
  int32_t CountLocked() const;
  // The player index a row shows; outside 0..players-1 for a row without one.
  int64_t PlayerIndex(int32_t row) const;
  void FillRow(libvint::CDisplayObject& row, int32_t position) const;

  mutable std::recursive_mutex m_mutex;
  const tndpokerlib::CTndPokerCurrencyFormatter* m_formatter;
  tndpokerlib::ITndPokerTableHUDService* m_hud;
  std::function<int64_t()> m_serverNow;
  CTndVariant m_landscapeItem;
  CTndVariant m_portraitItem;
  CTndVariant m_landscapeFiller;
  CTndVariant m_portraitFiller;
  // Index 0 portrait, 1 landscape.
  std::array<TPaths, 2> m_paths;
  uint32_t m_defaultColor = 0;
  uint32_t m_selectedColor = 0;
  uint32_t m_finishedColor = 0;
  int32_t m_orientation = 2;
  TTndString<char> m_selectedAlias;
  std::vector<SPlayer> m_players;
  std::vector<TTndString<char>> m_prizes;
  bool m_bountyTournament = false;
  bool m_mysteryProgressive = false;
  bool m_ended = false;
  bool m_ascending = true;
  int32_t m_sortColumn = 0;
};
