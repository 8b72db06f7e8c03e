#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/poker_promotion_game_base.h"

namespace libvint {
class C3DSceneDisplayObject;
class CDisplayObject;
class IAnimation;
class ITweenAnimation;
}  // namespace libvint

namespace tandu_penalty {

class CTndPenaltyGameInfoPopup;
class CTndPenaltyPrizeLadderCtrl;
class CTndPenaltyPromoGameDataStorage;

// The penalty shoot-out: the player picks one of six kick zones and shoots;
// the server decides goal or miss, the client plays the whistle, the dive
// and the ball's flight, then the win show and the ladder's next level, or
// the end of the round with the prize kept. States of the framework plus 13
// (win show); 6 waits for the play reply, 7 is the whistle, 9 the shot.
// Made by TndCreatePenaltyGameModule for the games manager, which owns it;
// its window's message thread under the module mutex.
class CTndPenaltyPromotionGame : public tndpokerlib::CTndPokerPromotionGameBase {
 public:
  static constexpr const char* kGameId = "penalty";
  static constexpr const char* kDefinitionPath = "cache:app:/assets/games/penalty/penalty-Desktop.rdf.bin";
  static constexpr int32_t kStateWinShow = 13;
  static constexpr const char* kHideInfoPopupSetting = "talmirPenaltyHideGameInfoPopup";

  CTndPenaltyPromotionGame();
  ~CTndPenaltyPromotionGame() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // The chosen kick zone; -1 before a choice.
  int32_t GetTarget() const { return m_target; }
  // The zone the goalie dived to in the last shot.
  int32_t GetGoalieZone() const { return m_goalieZone; }
  CTndPenaltyPromoGameDataStorage* GetPenaltyStorage() { return m_storage; }
  CTndPenaltyPrizeLadderCtrl* GetPrizeLadder() { return m_ladder.get(); }
  CTndPenaltyGameInfoPopup* GetInfoPopup() { return m_infoPopup.get(); }
  // The crowd's loop: its handle (-1 when none plays) and its ladder level.
  int64_t GetAmbientSound() const { return m_ambientSound; }
  int32_t GetAmbientLevel() const { return m_ambientLevel; }
  // Base first; then the crowd's loop pauses while another module is in
  // front and resumes with the game.
  void SetActive(bool active) override;

 protected:
  bool CreateDataLogicProvider() override;
  bool CreateDataStorage() override;
  void LoadGameConfig() override;
  void CreateMainContainer() override;
  void CreateGameStageUI(libvint::IStage* stage) override;
  void CreateGameUI(libvint::IStage* layoutStage) override;
  void CreateMessageBox(libvint::IStage* stage) override;
  bool SendPlay() override;
  bool SendCashout() override { return false; }
  bool RestoreGameState() override;
  void OnPlayReplyOk() override;
  bool EnterStarted() override;
  bool EnterReady() override;
  bool EnterGameState(int32_t state) override;
  // The base's fit, then the game group, the 3D scene and its field of view
  // for the stage's new size.
  tndpokerlib::CTndPromoGameStageFit::SFit LayoutGameStage(const libvint::SRect& viewport) override;

 private:
  struct SScene {
    libvint::CDisplayObject* group = nullptr;
    libvint::CDisplayObject* goalie = nullptr;
    libvint::CDisplayObject* ball = nullptr;
    // The ball's picture, whose layout puts it on its spot.
    libvint::CDisplayObject* ballImage = nullptr;
    libvint::C3DSceneDisplayObject* scene = nullptr;
    // The goal's net: the scene is shaped only for a scene with a net.
    libvint::CDisplayObject* net = nullptr;
    // What shrinks with the goal about its bottom middle: the net, the
    // goalie and the zones' frame.
    std::vector<libvint::CDisplayObject*> goalParts;
    float goalScale = 1.0f;
    std::vector<libvint::CDisplayObject*> zones;
    std::vector<libvint::CDisplayObject*> markers;
  };
  struct SWinShow {
    libvint::CDisplayObject* container = nullptr;
    libvint::CDisplayObject* fade = nullptr;
    libvint::CDisplayObject* rays = nullptr;
    libvint::CDisplayObject* goal = nullptr;
  };

  bool EnterWaitingForPlay();
  bool EnterWhistle();
  bool EnterShot();
  bool EnterWinShow();
  void StartShotAnimations();
  void ShowPrizeMessage(bool won);
  void ShowInfoPopup(bool firstTime);
  void BindSceneObjects(libvint::IStage* stage);
  void BindWinShowObjects(libvint::IStage* stage);
  void ShowReadyScene();
  void RestorePlayScene();
  int32_t OnClick(libvint::IDisplayObject* sender);
  int32_t OnAnimationComplete(libvint::IDisplayObject* sender);
  void OnShotTimer();
  void OnInfoPopupHidden();
  void ArmShotTimer(int32_t delayMs);
  void ShowMessage(const TTndString<char>& text, std::function<void()> onClosed);
  bool HideInfoPopupSetting();
  void PlayAmbientSound(int32_t level, bool force);
  void StopAmbientSound();
  void OnSettingsChanged(const CTndVariant& changed);
  void LayoutScene();
  // The info bar's top edge in the game stage's units; 0 without one.
  int32_t InfobarTopOnGameStage(libvint::IStage* gameStage);
  // How far the tier buttons and the ladder reach into the viewport from its
  // left and right edges, in the layout stage's (window) pixels.
  void SideControlsReach(int32_t& left, int32_t& right);
  // The ball's keys after the spot aimed at the goal as it is scaled.
  CTndVariant AimedAtGoal(const CTndVariant& tweens) const;

  CTndPenaltyPromoGameDataStorage* m_storage = nullptr;
  int32_t m_target = -1;
  int32_t m_lastTarget = -1;
  int32_t m_goalieZone = -1;
  TTndString<char> m_goalieAction;
  CTndVariant m_idleAnimations;
  CTndVariant m_actionAnimations;
  CTndVariant m_exclusions;
  CTndVariant m_missTweens;
  CTndVariant m_goalTweens;
  int32_t m_whistleLengthMs = 500;
  bool m_showWinDelayArmed = false;
  int64_t m_ambientSound = -1;
  int32_t m_ambientLevel = -1;
  // [portrait, landscape], from the definition.
  float m_minFov[2] = {0.0f, 0.0f};
  float m_maxFov[2] = {0.0f, 0.0f};
  int32_t m_groupYOffset[2] = {0, 0};
  std::map<libvint::IStage*, SScene> m_scenes;
  SScene* m_scene = nullptr;
  std::map<libvint::IStage*, SWinShow> m_winShows;
  SWinShow* m_winShow = nullptr;
  libvint::CDisplayObject* m_startButton = nullptr;
  std::shared_ptr<CTndPenaltyPrizeLadderCtrl> m_ladder;
  std::shared_ptr<CTndPenaltyGameInfoPopup> m_infoPopup;
  // Fires WM_TIMER for the whistle and the per-target delays.
  std::shared_ptr<libvint::CDisplayObject> m_shotTimer;
};

// The games manager's factory of the penalty game.
libvint::IGameModule* TndCreatePenaltyGameModule();

}  // namespace tandu_penalty
