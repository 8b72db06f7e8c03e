#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/poker_promotion_game_base.h"
#include "tndpokerlib/promogames/tridora21/tridora21_spin_builder.h"

namespace libvint {
class CDisplayObject;
class IGameModule;
}  // namespace libvint

namespace tndpokerlib {
class CTndPromoGameInfoPopup;
class ITndCommonDBUserSettingsTable;
}  // namespace tndpokerlib

namespace tandu_tridora21 {

class CTridora21PromoGameDataStorage;
class CTridora21WheelView;
struct STridora21AnimatedObject;
struct STridora21Sector;

// Where an animation was when the stages were left.
struct STridora21SavedAnimation {
  bool playing = false;
  int32_t frame = 0;
};

// The token wheel: a token of the selected tier buys a spin; the light runs
// round the six sectors and stops on the server's result; a result of
// several positions levels the wheel up one tier per position and spins
// again from where it stopped, and the last one's prize shows as a ticket.
// The server decides everything; the game reports how far the presentation
// got ("spin", "highlight", "winshow" and the spin's number) so that a round
// cut short resumes there. States of the framework plus 13 (landing), 14
// (prize show) and 15 (ticket); 6 waits for the play reply, 9 is the spin.
// Made by TndCreateTridora21GameModule for the games manager, which owns it;
// its window's message thread under the module mutex.
class CTridora21PromotionGame : public tndpokerlib::CTndPokerPromotionGameBase {
 public:
  static constexpr const char* kGameId = "tridora21";
  static constexpr const char* kDefinitionPath = "cache:app:/assets/games/tridora21/tridora21-Desktop.rdf.bin";
  static constexpr const char* kHideInfoPopupSetting = "talmirTridora21HideGameInfoPopup";
  static constexpr int32_t kStateLanding = 13;
  static constexpr int32_t kStatePrizeShow = 14;
  static constexpr int32_t kStateTicketShow = 15;
  static constexpr int32_t kSectorCount = CTridora21SpinBuilder::kSectors;

  CTridora21PromotionGame();
  ~CTridora21PromotionGame() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetActive(bool active) override;

  // The tier the wheel shows; -1 before the first.
  int32_t GetWheelTier() const { return m_currentTier; }
  int32_t GetSpinCounter() const { return m_spinCounter; }
  const STridora21SpinDraws& GetDraws() const { return m_draws; }
  CTridora21PromoGameDataStorage* GetWheelStorage() { return m_storage; }
  CTridora21WheelView* GetWheelView() { return m_view; }
  tndpokerlib::CTndPromoGameInfoPopup* GetInfoPopup() { return m_infoPopup.get(); }
  bool IsAmbientPlaying() const { return m_ambientSound >= 0; }
  bool AreSpinSoundsPlaying() const;
  // The player's settings (the info popup's choice, the mute); the data
  // store's table unless set.
  void UseUserSettings(tndpokerlib::ITndCommonDBUserSettingsTable* settings) {
    m_settings = settings;
    SetUserSettings(settings);
  }

 protected:
  bool CreateDataLogicProvider() override;
  bool CreateDataStorage() override;
  void LoadGameConfig() override;
  void CreateMainContainer() override;
  void CreateGameStageUI(libvint::IStage* stage) override;
  void CreateGameUI(libvint::IStage* layoutStage) override;
  bool SendPlay() override;
  bool RestoreGameState() override;
  void OnPlayReplyOk() override;
  bool EnterReady() override;
  bool EnterPlayFailed() override;
  bool EnterGameState(int32_t state) override;
  // The running presentation kept across a rebuild of the stages: saved
  // and stopped before, rebuilt on the new stage and resumed after.
  void OnGameStageLeave(int32_t orientation, libvint::IStage* stage) override;
  void OnGameStageEnter(int32_t orientation, libvint::IStage* stage) override;
  // The spin button of the new layout stage, shown only when ready.
  void RebindStageObjects(int32_t orientation, libvint::IStage* layoutStage) override;

 private:
  using SSavedAnimation = STridora21SavedAnimation;
  // Per sector: highlight, three edges, two running lights, two prize lines.
  using TSectorAnimations = std::array<SSavedAnimation, 8>;
  struct SSavedPresentation {
    std::vector<TSectorAnimations> sectors;
    std::vector<SSavedAnimation> slices;
    SSavedAnimation ticket;
    SSavedAnimation cover;
    bool coverReversing = false;
    SSavedAnimation ticketText;
  };

  bool EnterPlaying();
  bool EnterPlayAccepted();
  bool EnterSpinning();
  bool EnterLanding();
  bool EnterPrizeShow();
  bool EnterTicketShow();

  // The round's queue holds sectors of the wheel only, and a restore names a
  // step the queue can still show.
  bool IsRoundPlayable(int32_t restoredSpins);
  void RestoreSpins(int32_t count);
  void RestoreLanding(int32_t count);
  void RestorePrizeShow(int32_t count);
  void RestoreTicketShow();
  void ResetRoundVariables();

  void CreateWheelView(libvint::IStage* stage);
  void BindSpinButton(libvint::IStage* stage);
  void ReleaseWheelViews();
  void SetTier(int32_t tier, bool force);
  void BuildSpin(bool animate, bool settle);
  // `rebuilt`: the landing shown again on a rebuilt stage, neither
  // reported to the server nor heard again.
  void ShowLanding(bool animate, bool settle, bool rebuilt = false);
  void LevelUp(int32_t tier, bool animate);
  void ShowTicket(bool animate);
  void SaveSectorAnimations();
  void RestoreSectorAnimations();
  void RebuildStage(libvint::IStage* stage);
  void RebuildLanding();
  void RebuildPrizeShow(STridora21Sector* landing);
  void RebuildTicketShow(STridora21Sector* landing);
  void ShowInfoPopup(bool firstTime);
  void ShowMessage(const TTndString<char>& text, std::function<void()> onClosed);

  int32_t OnClick(libvint::IDisplayObject* sender);
  int32_t OnAnimationComplete(libvint::IDisplayObject* sender);
  void OnGameTimer();
  void OnInfoPopupHidden();
  void OnMuteChanged();
  void ArmGameTimer(int64_t delayMs);
  void EndRound();

  void StartAmbientSound();
  void StopAmbientSound();
  void StopSpinSounds();
  void StopHandle(int64_t& handle);

  const CTndVariant* Program(const char* name);
  // Entry `tier` of a tier list; empty (or -1) when the list has none.
  TTndString<char> TierTexture(const CTndVariant& list, int32_t tier) const;
  int64_t TierColour(const CTndVariant& list, int32_t tier) const;
  bool HideInfoPopupSetting();
  tndpokerlib::ITndCommonDBUserSettingsTable* Settings();
  void SetUserSetting(const char* key, bool value);

  CTridora21PromoGameDataStorage* m_storage = nullptr;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_settings = nullptr;
  STridora21SpinTuning m_tuning;
  STridora21SpinDraws m_draws;
  int64_t m_noWinTimeMs = 1000;
  float m_levelUpStaggerMs = 100.0f;
  CTndVariant m_prizeRegularColours;
  CTndVariant m_prizeWinColours;
  CTndVariant m_highlightTextures;
  CTndVariant m_edgesTextures;
  CTndVariant m_coverTextures;
  CTndVariant m_spiralPrefixes;

  int64_t m_ambientSound = -1;
  int64_t m_spinSound = -1;
  int64_t m_spinEndSound = -1;
  int64_t m_anticipationSound = -1;
  int64_t m_riserSound = -1;
  bool m_mutedSeen = false;

  int32_t m_currentTier = -1;
  int32_t m_spinCounter = 0;

  std::map<libvint::IStage*, std::unique_ptr<CTridora21WheelView>> m_views;
  CTridora21WheelView* m_view = nullptr;
  std::map<libvint::IStage*, libvint::CDisplayObject*> m_spinButtons;
  libvint::CDisplayObject* m_spinButton = nullptr;
  // What the presentation waits for; null when nothing.
  libvint::CDisplayObject* m_landingWatch = nullptr;
  libvint::CDisplayObject* m_spiralWatch = nullptr;
  libvint::CDisplayObject* m_levelUpWatch = nullptr;
  // The center cover plays forward, then back with the next tier's texture.
  bool m_coverReversing = false;
  SSavedPresentation m_saved;
  // Between the two halves of a rebuild: the ends that come in are held,
  // and those of animations that did not play on are posted again after.
  bool m_rebuilding = false;
  std::vector<libvint::CDisplayObject*> m_heldEnds;
  std::shared_ptr<tndpokerlib::CTndPromoGameInfoPopup> m_infoPopup;
  // Fires WM_TIMER for the no-win pause.
  std::shared_ptr<libvint::CDisplayObject> m_gameTimer;
};

// The games manager's factory of the token wheel.
libvint::IGameModule* TndCreateTridora21GameModule();

}  // namespace tandu_tridora21
