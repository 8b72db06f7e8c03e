#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

class CTndPokerDataTableState;
class CTndPokerTablePlayerActionUI;
class CTndPokerTablePlayerBetUI;
class ITndPokerTable;

// One quick-bet preset: the amount the hero adds and the button's label (a
// language id or a plain text).
struct STndQuickBetPreset {
  int64_t amount = 0;
  TTndString<char> label;
};

// The quick-bet setup shared by every table of the process: the player's
// "betButtonsSetup" (or the configuration's "betButtonsDefaultSetup") and
// its two flags, copied out together under one mutex.
struct STndBetButtonsSetup {
  CTndVariant setup;
  bool bbSliderIncrements = false;
  bool totalPotIncludesRake = true;
};

// What the configured presets are computed from.
struct STndPresetInputs {
  bool cashGame = false;
  bool potLimit = false;
  int32_t round = 0;
  int64_t bigBlind = 0;
  int64_t heroRoundBet = 0;
  int64_t callAmount = 0;
  int64_t minBet = 0;
  int64_t maxBet = 0;
  // The pot of a pot-sized raise, as chips the hero adds.
  int64_t potRaise = 0;
};

// The hero's action panel in one betting round: reads the server's allowed
// actions of the hero's turn and shows the matching buttons of the panel,
// sets the bet entry's range and its four quick bets, fires a pre-selected
// fold and announces the turn (109202). One per round, owned by the panel;
// runs on the table window's message thread, taking the panel's stage lock
// while it changes buttons. Subclasses choose the fallback presets used when
// the player's setup gives none.
class CTndPokerTablePlayerActionUIStateBase {
 public:
  CTndPokerTablePlayerActionUIStateBase();
  virtual ~CTndPokerTablePlayerActionUIStateBase() = default;

  virtual void OnTurn(CTndPokerTablePlayerActionUI& panel, CTndPokerDataTableState& state);
  virtual void ShowFold(CTndPokerTablePlayerActionUI& panel);
  virtual void ShowCheck(CTndPokerTablePlayerActionUI& panel);
  virtual void ShowCall(CTndPokerTablePlayerActionUI& panel);
  virtual void ShowBetOrRaise(CTndPokerTablePlayerActionUI& panel, CTndPokerDataTableState& state,
                              const std::vector<int64_t>& serverPresets,
                              const std::vector<STndQuickBetPreset>& configuredPresets);
  // The changed user settings of 108694, or empty to read them again from
  // the settings table. The new values apply from the next turn.
  virtual void OnSettingsChanged(const CTndVariant& payload);
  virtual CTndPokerTablePlayerBetUI* GetBetUI(CTndPokerTablePlayerActionUI& panel);
  virtual ITndPokerTable* GetTable(CTndPokerTablePlayerActionUI* panel);

  int64_t GetCallAmount() const { return m_callAmount; }
  int64_t GetMinBet() const { return m_minBet; }
  int64_t GetMaxBet() const { return m_maxBet; }

  // The process's setup, copied under its mutex.
  static STndBetButtonsSetup CopyBetButtonsSetup();
  // The presets of the setup for a turn: all four, or none when the setup
  // has no list for the table's kind or a value gives less than 1.
  static std::vector<STndQuickBetPreset> ComputeConfiguredPresets(const STndBetButtonsSetup& setup,
                                                                  const STndPresetInputs& inputs);
  // The next state made loads the settings again (tests start afresh).
  static void ResetSharedSetupForTests();

 protected:
  // Half, three quarters and the pot of the server's presets, then all in.
  static void SetPostFlopFallbacks(CTndPokerTablePlayerBetUI& entry, const std::vector<int64_t>& serverPresets,
                                   int64_t maxBet);

  int64_t m_callAmount = 0;
  int64_t m_minBet = 0;
  int64_t m_maxBet = 0;

 private:
  int64_t PotRaise(CTndPokerDataTableState& state, bool includeRake) const;

  ITndPokerTable* m_table = nullptr;
};

}  // namespace tndpokerlib
