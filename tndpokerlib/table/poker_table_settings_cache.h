#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

class ITndCommonDBUserSettingsTable;
class ITndPokerAppDB;

// A table's copy of the user settings its views consult while drawing. Filled
// from the data store's user-settings table and updated from the changed keys
// of a settings change. Embedded in its table; used on the table's message
// thread.
class CTndPokerTableSettingsCache {
 public:
  static constexpr const char* kDeckNormal = "normal";
  static constexpr const char* kDeckFourColor = "4color";
  static constexpr const char* kDeckSimple = "simple";

  // `store` may be null: a full update then has nothing to read.
  explicit CTndPokerTableSettingsCache(ITndPokerAppDB* store = nullptr) : m_store(store) {}
  virtual ~CTndPokerTableSettingsCache() = default;

  // With a record of changed settings: takes the keys it holds and answers
  // whether there was one. With anything else: reads every key from the
  // user-settings table; false when there is none.
  virtual bool Update(const CTndVariant* changes);
  virtual bool GetTablePrioritization() const { return m_tablePrioritization; }
  virtual bool GetTableShowAllNotifications() const { return m_tableShowAllNotifications; }
  virtual bool GetPlayInCents() const { return m_playInCents; }
  virtual bool GetAutoTopUpToInitialBuyin() const { return m_autoTopUpToInitialBuyin; }
  virtual bool GetPlayInBB() const { return m_playInBB; }
  virtual bool GetPlayInBBCashGames() const { return m_playInBBCashGames; }
  virtual bool GetPlayInBBCashGamesTableToggleOff() const { return m_playInBBCashGamesTableToggleOff; }
  virtual const TTndString<char>& GetDeck() const { return m_deck; }
  virtual bool GetCardMovementAnimations() const { return m_cardMovementAnimations; }
  virtual bool GetChipMovementAnimations() const { return m_chipMovementAnimations; }
  virtual bool GetShowHandStrength() const { return m_showHandStrength; }
  virtual bool GetShowdownHandStrength() const { return m_showdownHandStrength; }
  virtual bool GetHighlightWinningHand() const { return m_highlightWinningHand; }
  virtual bool GetDisplayAvatars() const { return m_displayAvatars; }
  virtual bool GetBlurFoldedAvatars() const { return m_blurFoldedAvatars; }
  virtual bool GetTableStartAnimations() const { return m_tableStartAnimations; }
  virtual bool GetShowLowBBWarning() const { return m_showLowBBWarning; }
  virtual bool GetColoredBetAmountsLabels() const { return m_coloredBetAmountsLabels; }
  virtual bool GetThemedMttBackgrounds() const { return m_themedMttBackgrounds; }
  virtual bool GetThemedCashGamesBackgrounds() const { return m_themedCashGamesBackgrounds; }
  virtual bool GetTableCasinoIcons() const { return m_tableCasinoIcons; }
  virtual bool GetShowAllInEquity() const { return m_showAllInEquity; }
  virtual bool GetSimpleCalculatorBetUI() const { return m_simpleCalculatorBetUI; }
  virtual bool GetMttITMBubbleAnimations() const { return m_mttITMBubbleAnimations; }
  virtual bool GetMttITMCoinRainAnimation() const { return m_mttITMCoinRainAnimation; }
  // 2 when the hero's cards are dealt face down, else 0.
  virtual int32_t GetHeroDealHandCardsFaceDown() const { return m_heroDealHandCardsFaceDown; }
  // 0 off, 2 deal back, any other value automatic.
  virtual int32_t GetRabbitHuntFeature() const { return m_rabbitHuntFeature; }

  // The names other parts of the client use for the operations above.
  bool Reload() { return Update(nullptr); }
  bool IsBlurFoldedAvatars() const { return GetBlurFoldedAvatars(); }
  bool IsCardMovementAnimations() const { return GetCardMovementAnimations(); }
  bool IsChipMovementAnimations() const { return GetChipMovementAnimations(); }
  bool IsShowHandStrength() const { return GetShowHandStrength(); }
  bool IsColoredBetAmountsLabels() const { return GetColoredBetAmountsLabels(); }
  bool IsShowAllInEquity() const { return GetShowAllInEquity(); }
  bool IsItmBubbleEnabled() const { return GetMttITMBubbleAnimations(); }
  bool IsItmCoinRainEnabled() const { return GetMttITMCoinRainAnimation(); }

 private:
  struct SFlagKey {
    const char* key;
    bool CTndPokerTableSettingsCache::*flag;
  };
  static const SFlagKey kFlagKeys[];

  bool ApplyChanges(const CTndVariant& changes);
  bool ReadAll();
  ITndCommonDBUserSettingsTable* FindSettingsTable();

  bool m_tablePrioritization = false;
  bool m_tableShowAllNotifications = true;
  bool m_playInCents = false;
  bool m_autoTopUpToInitialBuyin = false;
  bool m_playInBB = false;
  bool m_playInBBCashGames = false;
  bool m_playInBBCashGamesTableToggleOff = false;
  TTndString<char> m_deck = kDeckNormal;
  bool m_tableStartAnimations = false;
  bool m_cardMovementAnimations = true;
  bool m_chipMovementAnimations = true;
  bool m_showHandStrength = true;
  bool m_showdownHandStrength = true;
  bool m_highlightWinningHand = true;
  bool m_coloredBetAmountsLabels = false;
  bool m_displayAvatars = true;
  bool m_blurFoldedAvatars = true;
  bool m_showLowBBWarning = true;
  bool m_themedMttBackgrounds = true;
  bool m_themedCashGamesBackgrounds = true;
  bool m_tableCasinoIcons = true;
  bool m_showAllInEquity = true;
  bool m_simpleCalculatorBetUI = true;
  bool m_mttITMBubbleAnimations = true;
  bool m_mttITMCoinRainAnimation = true;
  int32_t m_heroDealHandCardsFaceDown = 2;
  int32_t m_rabbitHuntFeature = 2;
  ITndPokerAppDB* m_store = nullptr;
  ITndCommonDBUserSettingsTable* m_settings = nullptr;
};

}  // namespace tndpokerlib
