#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/poker_promotion_game_base.h"

namespace libvint {
class CDisplayObject;
class IAnimation;
class IImage;
}  // namespace libvint

namespace tndpokerlib {
class CTndPromoGameInfoPopup;
}  // namespace tndpokerlib

namespace tandu_ragstoriches {

class CTndRagsToRichesGameRoundResultView;
class CTndRagsToRichesPrizeLadderCtrl;
class CTndRagsToRichesPromoGameDataStorage;

// Rags to riches: the player spends a tier's token and climbs a ladder of
// levels, picking one item a level; the server says whether the pick won and
// whether the round is over. The pick's result shows, then the level's other
// winners and losers; a win moves to the next level, the round's end shows
// its result, from which the next round starts. States of the framework plus
// 13 (picking), 14 (level up) and 15 (round result); 6 waits for the play
// reply, 7 takes it, 9 reveals the level. Made by TndCreateRagsToRichesGameModule
// for the games manager, which owns it; its window's message thread under
// the module mutex.
class CTndRagsToRichesPromotionGame : public tndpokerlib::CTndPokerPromotionGameBase {
 public:
  static constexpr const char* kGameId = "ragstoriches";
  static constexpr const char* kDefinitionPath = "cache:app:/assets/games/ragstoriches/ragstoriches-Desktop.rdf.bin";
  static constexpr const char* kHideInfoPopupSetting = "talmirRagsToRichesHideGameInfoPopup";
  static constexpr const char* kWinIndicator = "tndRagsToRiches/itemIndicatorWin";
  static constexpr const char* kLossIndicator = "tndRagsToRiches/itemIndicatorLoose";
  static constexpr int32_t kStatePicking = 13;
  static constexpr int32_t kStateLevelUp = 14;
  static constexpr int32_t kStateRoundResult = 15;
  // Both delays of the definition are whole seconds up to this.
  static constexpr int32_t kMaxDelaySeconds = 600;

  CTndRagsToRichesPromotionGame();
  ~CTndRagsToRichesPromotionGame() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // A definition's seconds as milliseconds, within 0 and kMaxDelaySeconds.
  static int32_t DelayMs(const CTndVariant* seconds, int32_t fallbackMs);

  int32_t GetPick() const { return m_pick; }
  int32_t GetCurrentLevel() const { return m_currentLevel; }
  int32_t GetLevelCount() const;
  int32_t GetLaunchTier() const { return m_launchTier; }
  int32_t GetIdleRepeatMs() const { return m_idleRepeatMs; }
  int32_t GetResultDelayMs() const { return m_resultDelayMs; }
  CTndRagsToRichesPromoGameDataStorage* GetRagsStorage() { return m_storage; }
  CTndRagsToRichesPrizeLadderCtrl* GetPrizeLadder() { return m_ladder.get(); }
  CTndRagsToRichesGameRoundResultView* GetRoundResultView() { return m_resultView.get(); }
  tndpokerlib::CTndPromoGameInfoPopup* GetInfoPopup() { return m_infoPopup.get(); }
  tndpokerlib::CTndPromoGameTierSelectorCtrl* GetMainTierSelector() { return GetTierSelector(); }

 protected:
  bool ApplyGameLaunchParams(const CTndVariant& params) override;
  bool CreateDataLogicProvider() override;
  bool CreateDataStorage() override;
  void LoadGameConfig() override;
  void CreateMainContainer() override;
  void CreateGameStageUI(libvint::IStage* stage) override;
  void CreateGameUI(libvint::IStage* layoutStage) override;
  bool SendPlay() override;
  bool SendCashout() override { return false; }
  bool RestoreGameState() override;
  void OnPlayReplyOk() override;
  bool EnterStarted() override;
  bool EnterReady() override;
  bool EnterGameState(int32_t state) override;

 private:
  struct SLevel {
    libvint::CDisplayObject* container = nullptr;
    libvint::IAnimation* containerAnimation = nullptr;
    libvint::CDisplayObject* idle = nullptr;
    libvint::IAnimation* idleAnimation = nullptr;
    std::vector<libvint::CDisplayObject*> buttons;
    std::vector<libvint::CDisplayObject*> highlights;
    std::vector<libvint::CDisplayObject*> results;
    std::vector<libvint::IAnimation*> resultAnimations;
    std::vector<libvint::IImage*> indicators;
  };
  struct SLevelSet {
    libvint::CDisplayObject* mainContainer = nullptr;
    std::vector<SLevel> levels;
  };

  bool EnterPlaySent();
  bool EnterPlayOk();
  bool EnterItemResult();
  bool EnterPicking();
  bool EnterLevelUp();
  bool EnterRoundResult();
  void BindLevels(libvint::IStage* stage);
  SLevel* Level(int32_t level);
  void ResetLevel(int32_t level);
  void SetItemButtonsVisible(int32_t level, bool visible);
  // Each returns whether it left an animation to wait for.
  bool ShowItemResult(int32_t item, bool win, bool animate);
  void ShowPickedItemResult(bool animate);
  void OnPickedResultShown();
  void RevealWinningItems(bool animate);
  void RevealLosingItems();
  void EndReveal();
  void ShowLevelResultIndicators();
  void ShowInfoPopup(bool offerHide);
  void OnInfoPopupHidden();
  bool HideInfoPopupSetting();
  void ShowInfo(const char* tweenKey, const TTndString<char>& languageId);
  void ArmIdleTimer();
  void StopIdle();
  void ArmModuleTimer(int32_t delayMs);
  void StartNewRound(const CTndVariant& data);
  void OnTokensRefreshed(const CTndVariant& games);
  void OnTierChosen(int32_t tier, bool clicked);
  int32_t OnClick(libvint::IDisplayObject* sender);
  int32_t OnAnimationComplete(libvint::IDisplayObject* sender);
  int32_t OnTimer(libvint::IDisplayObject* sender);
  bool FromUnfinishedRound() const;
  void OnLevelEntered(int32_t index);
  void ShowOwnTexts(libvint::CDisplayObject* object);

  CTndRagsToRichesPromoGameDataStorage* m_storage = nullptr;
  int32_t m_launchTier = -1;
  int32_t m_pick = -1;
  int32_t m_currentLevel = 0;
  int32_t m_idleRepeatMs = 10000;
  int32_t m_resultDelayMs = 2000;
  libvint::CDisplayObject* m_pendingPicked = nullptr;
  libvint::CDisplayObject* m_pendingWinner = nullptr;
  libvint::CDisplayObject* m_pendingLoser = nullptr;
  std::map<libvint::IStage*, SLevelSet> m_levelSets;
  SLevelSet* m_levels = nullptr;
  std::shared_ptr<CTndRagsToRichesPrizeLadderCtrl> m_ladder;
  std::shared_ptr<CTndRagsToRichesGameRoundResultView> m_resultView;
  std::shared_ptr<tndpokerlib::CTndPromoGameInfoPopup> m_infoPopup;
  // Fires WM_TIMER for the lost round's result delay.
  std::shared_ptr<libvint::CDisplayObject> m_moduleTimer;
};

// The games manager's factory of rags to riches.
libvint::IGameModule* TndCreateRagsToRichesGameModule();

}  // namespace tandu_ragstoriches
