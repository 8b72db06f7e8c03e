#pragma once

#include <cstdint>

#include "app/selectors/lobby_games_selector_games_list_data_provider.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {
class IBingoPromotionProviderItem;
class IDailySpecialsPromotionProviderItem;
class ITndPokerDBCashGamesTable;
class ITndPokerDBCashGamesTicketsTable;
class ITndPokerGamesExclusionByJurisdictionHelperTable;
}  // namespace tndpokerlib

// The rows of the cash games play page: one per open cash game of the
// page's game, betting limit and variant, in ascending small blind, with
// the game's name, its players and markers for a usable ticket (auxiliary
// image 0), today's daily special and the bingo promotion (at the images
// the configuration names). Games the player's jurisdiction excludes, games
// with a "noFlags" bit and daily-special games outside today's event are
// left out. Owned (shared) by its play page; rebuilt on the lobby window's
// message thread by NotifyDataSetChanged, the rows swapped in under the
// base's lock.
class CLobbyGamesSelectorCashGamesListDataProvider : public CLobbyGamesSelectorGamesListDataProvider {
 public:
  static constexpr const char* kDefaultVariant = "trad";

  explicit CLobbyGamesSelectorCashGamesListDataProvider(const STalmirSelectorServices& services);

  // Nothing at all without the cash games table.
  void NotifyDataSetChanged() override;
  bool GetItemHighlightColor(int32_t index, uint32_t& out) override;
  void OnDataProviderConfig(const CTndVariant& config) override;
  void OnAuxImageShown(int32_t auxIndex, libvint::CDisplayObject* image) override;
  // {"game", "type", "variant", "flags", "noFlags"}: a missing game or type
  // keeps the old one, a missing variant is "trad", missing masks are 0.
  // Whether anything changed; `refresh` then rebuilds the rows.
  virtual bool SetGameTypeFilter(const CTndVariant& filter, bool refresh);
  virtual bool SetGameTypeStrings(const TTndString<char>& game, const TTndString<char>& type,
                                  const TTndString<char>& variant, bool refresh);
  virtual void SetThemeColor(uint32_t color) { m_themeColor = color; }

  const TTndString<char>& GetGameFilter() const { return m_gameFilter; }
  const TTndString<char>& GetTypeFilter() const { return m_typeFilter; }
  const TTndString<char>& GetVariantFilter() const { return m_variantFilter; }
  int32_t GetFlagsMask() const { return m_flagsMask; }
  int32_t GetNoFlagsMask() const { return m_noFlagsMask; }
  int32_t GetSpecialImagePosition() const { return m_specialImagePosition; }
  int32_t GetBingoImagePosition() const { return m_bingoImagePosition; }

 private:
  TTndString<char> m_gameFilter;
  TTndString<char> m_typeFilter;
  TTndString<char> m_variantFilter = kDefaultVariant;
  int32_t m_flagsMask = 0;
  int32_t m_noFlagsMask = 0;
  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  tndpokerlib::ITndPokerDBCashGamesTicketsTable* m_tickets = nullptr;
  tndpokerlib::ITndPokerGamesExclusionByJurisdictionHelperTable* m_exclusions = nullptr;
  tndpokerlib::IDailySpecialsPromotionProviderItem* m_dailySpecials = nullptr;
  tndpokerlib::IBingoPromotionProviderItem* m_bingo = nullptr;
  uint32_t m_themeColor = 0xFFFFFFFF;
  // A copy of the configuration's "texturesPromoGameHighlight".
  CTndVariant m_highlightTextures;
  bool m_hasHighlightTextures = false;
  int32_t m_specialImagePosition = -1;
  int32_t m_bingoImagePosition = -1;
};
