#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/bonus_time_pick_countdown.h"
#include "tndpokerlib/promogames/bonus_time_scene.h"
#include "tndpokerlib/promogames/poker_promotion_game_base.h"

namespace libvint {
class CDisplayObject;
class IGameModule;
}  // namespace libvint

namespace tndpokerlib {

class CBonusTimePromoGameDataStorage;
class CCachedAssetsLoadingHelper;
struct SBonusTimePromoGameRound;
class IBonusTimePromotionProviderItem;

// Bonus time: one card-pick round for every token the server granted, played
// one after the other. It logs in with the token it was opened for, reports
// the rounds left to the bonus-time promotion (108756), resumes an unfinished
// round, sends the pick, and finishes each round on the server. Each round
// loads its card art, shows the prize cards and deals the selection cards,
// counts down while the player picks, turns the picked card, shows the win
// or the loss, reveals the other cards and clears the table for the next
// round; the exit button shows after the last. States of the framework plus
// 13 to 19 (prizes shown, prizes revealing, picking, card turning, result
// shown, finishing, round ended); the scene's key-frame tweens report their
// ends as window messages that move the states on.
// Made by TndCreateBonusTimeGameModule for the games manager, which owns it;
// its window's message thread under the module mutex, UpdateLaunchParams on
// the games manager's thread.
class CBonusTimePromotionGame : public CTndPokerPromotionGameBase {
 public:
  static constexpr const char* kGameId = "bonustime";
  static constexpr const char* kDefinitionPath = "cache:app:/assets/games/bonustime/bonustime-Desktop.rdf.bin";
  static constexpr int32_t kStatePrizesShown = 13;
  static constexpr int32_t kStatePrizesRevealing = 14;
  static constexpr int32_t kStatePicking = 15;
  static constexpr int32_t kStateCardTurning = 16;
  static constexpr int32_t kStateResultShown = 17;
  static constexpr int32_t kStateFinishing = 18;
  static constexpr int32_t kStateRoundEnded = 19;
  static constexpr int32_t kPutBackDelayMs = 1400;
  static constexpr int32_t kRoundEndDelayMs = 800;

  // `promotion` supplies the theme; without it the game does not start.
  explicit CBonusTimePromotionGame(IBonusTimePromotionProviderItem* promotion);
  ~CBonusTimePromotionGame() override;

  // False without the bonus-time promotion.
  bool Initialize(libvint::IStage* stage, void* params) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Opened again: a token (or the instance) logs in for that round, which
  // queues behind the round in play.
  void UpdateLaunchParams(const CTndVariant& params) override;

  // The player's (or the time-out's) pick in state 15; once per round.
  bool PickCard(int32_t index);
  // The time-out's pick among the round's cards that lie on the table.
  bool AutoPickCard(int32_t cardsOnTable);

  int32_t GetTarget() const { return m_target; }
  bool IsPlayRestored() const { return m_playRestored; }
  int32_t GetDecisionSeconds() const { return m_decisionSeconds; }
  bool IsDealDone() const { return m_dealDone; }
  CBonusTimeScene& GetScene() { return m_scene; }
  // The card-art numbers loaded so far, and those a round's load asks for.
  const std::set<int32_t>& GetLoadedTextureIds() const { return m_loadedTextureIds; }
  std::vector<int32_t> CollectPrizeTextureIds();
  std::vector<int32_t> CollectRevealTextureIds();
  // One texture record per card-art number, in order, on the theme's files;
  // none for a theme that may not enter a path.
  CTndVariant BuildCardTextureRequests(const std::vector<int32_t>& ids);
  const TTndString<char>& GetPendingLoginToken() const { return m_loginToken; }
  CBonusTimePromoGameDataStorage* GetBonusTimeStorage() { return m_storage; }

 protected:
  bool CreateDataLogicProvider() override;
  bool CreateDataStorage() override;
  bool ApplyGameLaunchParams(const CTndVariant& params) override;
  void AddLoginParams(CTndVariant& input) override;
  void LoadGameConfig() override;
  void CreateMainContainer() override;
  void ShowGameTitle() override;
  void CreateGameStageUI(libvint::IStage* stage) override;
  void CreateGameUI(libvint::IStage* layoutStage) override;
  bool SendPlay() override;
  bool SendCashout() override { return false; }
  bool SendSetRestoreState(const TTndString<char>& restoreState) override;
  bool SendFinishGame(const CTndVariant& value) override;
  bool RestoreGameState() override;
  bool EnterLoginOk() override;
  bool EnterReady() override;
  bool EnterGameState(int32_t state) override;

 private:
  bool EnterPrizesShown();
  bool EnterPrizesRevealing();
  bool EnterPicking();
  bool EnterPlaySent();
  bool EnterResultLoading();
  bool EnterCardTurning();
  bool EnterResultShown();
  // One countdown tick: the digits and texts, the seconds left reported once
  // each, the idle wave, the pick made for the player at zero.
  void OnPickTimerTick();
  void StopPickTimer();
  // The timer object fires once after `delayMs`.
  void StartSceneTimer(int32_t delayMs);
  void OnSceneTimer();
  bool EnterFinishing();
  bool EnterRoundEnded();
  void PrepareNextRound();
  void StartNextRound();
  // The scene's tween ends; 0 when handled.
  int32_t OnSceneMessage(uint32_t id);
  int32_t OnClick(libvint::IDisplayObject* sender);
  // The round's card art; the theme's card back and backgrounds go with the
  // first load.
  void LoadCardTextures(const std::vector<int32_t>& ids);
  void AddThemeTextures(CTndVariant& requests);
  void DestroyTextureLoader();
  void HighlightWonPrizeIfWon();
  // The loader's report (108193, 108207 or 108208 from its owner).
  int32_t OnCardTexturesMessage(uint32_t id, const CTndVariant& data);
  void OnCardTexturesLoaded(bool ok);
  bool IsWin(const SBonusTimePromoGameRound& round) const;
  // The token or, without one, the instance of the launch's "promoGameData".
  static TTndString<char> RoundNameOf(const CTndVariant& params);
  // The round in play's game id and token; false without a round.
  bool RoundInput(const char* gameIdKey, CTndVariant& input);
  void PostRoundsLeft(int32_t rounds);

  IBonusTimePromotionProviderItem* m_promotion = nullptr;
  CBonusTimePromoGameDataStorage* m_storage = nullptr;
  TTndString<char> m_loginToken;
  int32_t m_target = -1;
  bool m_playRestored = false;
  bool m_firstReady = true;
  bool m_roundCleared = true;
  int32_t m_decisionSeconds = 0;
  int32_t m_defaultDecisionSeconds = 60;
  int32_t m_idleIntervalSeconds = 4;
  CBonusTimePickCountdown m_countdown;
  int32_t m_alertSeconds = 10;
  bool m_dealDone = false;
  bool m_idleRunning = false;
  bool m_firstStageDone = false;
  bool m_putBackDone = false;
  bool m_themeRequested = false;
  CBonusTimeScene m_scene;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_textureLoader;
  std::vector<int32_t> m_pendingTextureIds;
  std::set<int32_t> m_loadedTextureIds;
  // Fires WM_TIMER three times a second while the player picks, and once
  // for the put-back and the round's end.
  std::shared_ptr<libvint::CDisplayObject> m_pickTimer;
};

// The games manager's factory of bonus time, on the promotions hub's
// bonus-time promotion.
libvint::IGameModule* TndCreateBonusTimeGameModule();

}  // namespace tndpokerlib
