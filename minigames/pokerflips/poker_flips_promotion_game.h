#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/poker_promotion_game_base.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerCardDeck;
class CTndPromoGameBackgroundCtrl;
}  // namespace tndpokerlib

namespace tandu_pokerflips {

class CTndPokerFlipsGameInfoPopup;
class CTndPokerFlipsMainPrizeWinAniCtrl;
class CTndPokerFlipsPlayerContainer;
class CTndPokerFlipsPrizeLadderCtrl;
class CTndPokerFlipsPrizeTableCtrl;
class CTndPokerFlipsPrizeWinConfirmationPopup;
class CTndPokerFlipsPromoGameDataStorage;

// Poker flips (and its variant lumora flips): the player spends a tier's
// token on a heads-up all-in hand against the house; the server decides the
// whole hand at once and the game reveals it street by street (hole cards,
// flop, turn, river, showdown), telling the server each step seen so that a
// restart resumes there. A won or tied hand offers to flip again or to
// collect, a lost one ends the run, the top of the ladder ends it with the
// main prize. States of the framework plus 13 (decision) to 22 (main prize).
// Made by TndCreatePokerFlipsGameModule for the games manager, which owns
// it; its window's message thread under the module mutex.
class CTndPokerFlipsPromotionGame : public tndpokerlib::CTndPokerPromotionGameBase {
 public:
  static constexpr const char* kGameId = "pokerflips";
  static constexpr const char* kLumoraGameId = "lumoraflips";
  static constexpr const char* kDefinitionPath = "cache:app:/assets/games/pokerflips/pokerflips-Desktop.rdf.bin";
  static constexpr const char* kLumoraDefinitionPath = "cache:app:/assets/games/pokerflips/lumoraflips-Desktop.rdf.bin";
  static constexpr int32_t kStateDecision = 13;
  static constexpr int32_t kStateHoleCardsShown = 14;
  static constexpr int32_t kStateDealFlop = 15;
  static constexpr int32_t kStateFlopShown = 16;
  static constexpr int32_t kStateDealTurn = 17;
  static constexpr int32_t kStateTurnShown = 18;
  static constexpr int32_t kStateDealRiver = 19;
  static constexpr int32_t kStateRiverShown = 20;
  static constexpr int32_t kStateShowdown = 21;
  static constexpr int32_t kStateMainPrizeWon = 22;
  static constexpr const char* kHideInfoPopupSetting = "talmirPokerFlipsHideGameInfoPopup";

  CTndPokerFlipsPromotionGame();
  ~CTndPokerFlipsPromotionGame() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  bool IsLumoraFlips() const { return m_lumoraFlips; }
  CTndPokerFlipsPromoGameDataStorage* GetFlipsStorage() { return m_storage; }
  CTndPokerFlipsPlayerContainer* GetPlayerSeat() { return m_playerSeat.get(); }
  CTndPokerFlipsPlayerContainer* GetDealerSeat() { return m_dealerSeat.get(); }
  tndpokerlib::CTndPokerCardDeck* GetCardDeck() { return m_cardDeck.get(); }
  // Null when the definition has none.
  tndpokerlib::CTndPromoGameBackgroundCtrl* GetBackground() { return m_background.get(); }
  // Null until first shown.
  CTndPokerFlipsGameInfoPopup* GetInfoPopup() { return m_infoPopup.get(); }
  CTndPokerFlipsPrizeWinConfirmationPopup* GetPrizeWinPopup() { return m_prizeWinPopup.get(); }
  CTndPokerFlipsMainPrizeWinAniCtrl* GetMainPrizeWin() { return m_mainPrizeWin.get(); }
  // Null when the layout has no ladder.
  CTndPokerFlipsPrizeLadderCtrl* GetPrizeLadder() { return m_ladder.get(); }
  // Null when the layout has a ladder or no prize table.
  CTndPokerFlipsPrizeTableCtrl* GetPrizeTable() { return m_prizeTable.get(); }
  int32_t GetTableCardsDelay() const { return m_tableCardsDelayMs; }
  int32_t GetShowdownDelay() const { return m_showdownDelayMs; }
  // The card as the deck names its faces: lower case.
  static TTndString<char> DeckCode(const TTndString<char>& code);

 protected:
  bool CreateDataLogicProvider() override;
  bool CreateDataStorage() override;
  void OnPromoGameIdChanged() override;
  void LoadGameConfig() override;
  void CreateMainContainer() override;
  void CreateGameStageUI(libvint::IStage* stage) override;
  void CreateGameUI(libvint::IStage* layoutStage) override;
  void CreateMessageBox(libvint::IStage* stage) override;
  bool SendPlay() override;
  bool SendCashout() override;
  bool RestoreGameState() override;
  bool EnterReady() override;
  bool EnterGameState(int32_t state) override;

 private:
  bool EnterPlaySent();
  bool EnterPlayAccepted();
  bool EnterDealHoleCards();
  bool EnterStreetShown(int32_t from, int32_t street, const char* restoreState);
  bool EnterDealStreet(int32_t from, int32_t street);
  bool EnterShowdown();
  bool EnterDecision();
  bool EnterCashoutSent();
  bool EnterPrizeCollected();
  bool EnterMainPrizeWon();
  void UpdateSeatForStreet(CTndPokerFlipsPlayerContainer* seat, int32_t street, bool isHouse);
  void UpdateSeatsForStreet(int32_t street);
  void DealStreet(int32_t street, bool animate);
  void RestoreStreets(int32_t streets);
  void ShowSeat(CTndPokerFlipsPlayerContainer* seat, bool isHouse);
  void SetButtonsVisible(bool play, bool collect);
  // True when the tier's background picture is still on its way.
  bool ShowBackgroundForStart(int32_t tier);
  void OnBackgroundReady();
  void SetLadderInputEnabled(bool enabled);
  void CreatePrizeTable(libvint::IStage* layoutStage);
  // The prize table at the reached level, the next one at the list's top.
  void ScrollPrizeTableToNextLevel();
  // The check box asking not to show it again is offered the first time only.
  void ShowInfoPopup(bool firstTime);
  void OnInfoPopupHidden();
  bool HideInfoPopupSetting();
  void OnMainPrizeDismissed();
  bool RestorePending();
  int32_t OnClick(libvint::IDisplayObject* sender);
  void OnTimer();
  void OnCardDeckChanged(uint32_t id, const CTndVariant& data);
  void ArmTimer(int32_t delayMs);
  // The texture services' back, else their deck's first, else the definition's.
  TTndString<char> CardBack() const;
  void ShowMessage(const TTndString<char>& text, int32_t buttons, std::function<void(int32_t)> onClosed);

  CTndPokerFlipsPromoGameDataStorage* m_storage = nullptr;
  bool m_lumoraFlips = false;
  bool m_showDealerStrength = false;
  int32_t m_tableCardsDelayMs = 2000;
  int32_t m_showdownDelayMs = 5000;
  libvint::CDisplayObject* m_tableGroup = nullptr;
  libvint::CDisplayObject* m_playButton = nullptr;
  libvint::CDisplayObject* m_collectButton = nullptr;
  std::shared_ptr<tndpokerlib::CTndPokerCardDeck> m_cardDeck;
  std::shared_ptr<tndpokerlib::CTndPromoGameBackgroundCtrl> m_background;
  // The start waits for the background's picture.
  bool m_startAwaitsBackground = false;
  std::shared_ptr<CTndPokerFlipsPlayerContainer> m_dealerSeat;
  std::shared_ptr<CTndPokerFlipsPlayerContainer> m_playerSeat;
  std::shared_ptr<CTndPokerFlipsPrizeLadderCtrl> m_ladder;
  std::shared_ptr<CTndPokerFlipsPrizeTableCtrl> m_prizeTable;
  std::shared_ptr<CTndPokerFlipsGameInfoPopup> m_infoPopup;
  std::shared_ptr<CTndPokerFlipsPrizeWinConfirmationPopup> m_prizeWinPopup;
  std::shared_ptr<CTndPokerFlipsMainPrizeWinAniCtrl> m_mainPrizeWin;
  // The top prize as celebrated: the finish's reply carries no prize.
  TTndString<char> m_topPrizeLine1;
  TTndString<char> m_topPrizeLine2;
  // Fires WM_TIMER between the hand's steps.
  std::shared_ptr<libvint::CDisplayObject> m_stepTimer;
};

// The games manager's factory of poker flips, for both game ids.
libvint::IGameModule* TndCreatePokerFlipsGameModule();

}  // namespace tandu_pokerflips
