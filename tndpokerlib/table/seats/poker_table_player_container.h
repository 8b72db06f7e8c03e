#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "libvint/core/rect.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/table/seats/poker_table_player_state_base.h"
#include "tndpokerlib/table/popups/poker_table_history_anchor.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CLangLocalizer;
class CTextField;
class CTween;
class IAnimateable;
class IJuggler;
class IStage;
}  // namespace libvint

// The turn timer control lives outside the library's namespace.
class CTndPokerPlayerTurnTimer;

namespace tndpokerlib {

class CTndPokerAvatar;
class CTndPokerSoundsManager;
class CTndPokerTableChipStackPlayer;
class CTndPokerTablePlayerCard;
class CTndPokerTablePlayerEquityBox;
class ITndPokerTable;
class ITndPokerTableHUDService;
class ITndPokerTextureServices;
class ITndSeatBountyBadge;
class ITndSeatEmotionWidget;
class ITndSeatHUDElements;

// The parts of one seat in one orientation, found under the seat root by
// the process-wide child-index paths, with their design values.
struct SPlayerContainerParams {
  virtual ~SPlayerContainerParams() = default;

  libvint::IStage* stage = nullptr;
  std::shared_ptr<libvint::CDisplayObject> root;
  std::shared_ptr<libvint::CDisplayObject> fadeableGroup;
  std::shared_ptr<libvint::CImage> plateImage;
  std::shared_ptr<CTndPokerAvatar> avatar;
  std::shared_ptr<libvint::CDisplayObject> lowBBIndicator;
  std::shared_ptr<libvint::CDisplayObject> lowBBImage;
  std::shared_ptr<libvint::CDisplayObject> playerDataContainer;
  std::shared_ptr<libvint::CImage> rebuyImage;
  std::shared_ptr<libvint::CTextField> aliasText;
  std::shared_ptr<libvint::CTextField> balanceText;
  std::shared_ptr<libvint::CTextField> actionText;
  std::shared_ptr<::CTndPokerPlayerTurnTimer> turnTimer;
  std::shared_ptr<libvint::CDisplayObject> statusIndicators;
  std::shared_ptr<libvint::CImage> sitOutImage;
  std::shared_ptr<libvint::CDisplayObject> timeBankGroup;
  std::shared_ptr<libvint::CTextField> timeBankText;
  std::shared_ptr<libvint::CDisplayObject> timeBankTextBackground;
  std::shared_ptr<libvint::CDisplayObject> disconnectedAnimation;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> statusIndicatorList;
  std::shared_ptr<libvint::CTextField> handStrengthText;
  std::shared_ptr<libvint::CDisplayObject> bountyContainer;
  std::shared_ptr<libvint::CDisplayObject> emotionsContainer;
  std::shared_ptr<libvint::CDisplayObject> bbToggleArea;
  std::shared_ptr<libvint::CDisplayObject> rebuyArea;
  std::shared_ptr<libvint::CDisplayObject> eliminatedGroup;
  std::shared_ptr<libvint::CDisplayObject> dealerButton;
  std::vector<std::shared_ptr<CTndPokerTablePlayerCard>> holeCards;
  std::vector<std::shared_ptr<libvint::CImage>> cardImages;
  std::shared_ptr<libvint::CImage> leaderImage;
  std::shared_ptr<libvint::CImage> revealHint;

  libvint::SPoint rootPosition;
  libvint::SPoint avatarPosition;
  float avatarAlpha = 1.0f;
  bool plateFlipped = false;
  int32_t namesAlign = 2;
  bool timerRightAligned = false;
  libvint::SPoint statusPosition;
  int32_t timeBankAlign = 2;
  float timeBankAnchorX = 0.0f;
  float timeBankBackgroundAnchorX = 0.0f;
  libvint::SPoint bountyPosition;
  float bountyAnchorX = 0.0f;
  libvint::SPoint emotionsPosition;
  libvint::SRect rebuyAreaRect{};
  libvint::SPoint leaderPosition;
  bool leaderFlipped = false;
  libvint::SRect plateRect{};
  libvint::SRect actionRect{};
  libvint::SRect aliasRect{};
  libvint::SRect balanceRect{};
  libvint::SRect handStrengthRect{};
  libvint::SRect timerRect{};
};

// The seat's layout and card animations in one orientation, from
// "playerSeatConfig" and "playerCommonConfig". The pointers point into the
// seat view's own copies of those records.
struct SPlayerContainerAnimParams {
  virtual ~SPlayerContainerAnimParams() = default;

  bool avatarOnLeft = true;
  float avatarScale = -1.0f;
  int32_t plateWidthNoAvatar = 0;
  int32_t plateWidthAvatar = 0;
  int32_t statusSpread = 50;
  bool handCardsOwner = false;
  uint32_t foldedCardColor = 0xFF808080;
  libvint::SPoint foldedCardPivot;
  int32_t foldedCardStartZ = -340;
  int32_t foldedCardZStep = 10;
  libvint::SPoint cardsTablePosition;
  libvint::SPoint dealerButtonPosition;
  libvint::SPoint dealFromPosition;
  libvint::SPoint position;
  const CTndVariant* hudModeProps = nullptr;
  const CTndVariant* bountyOffset = nullptr;
  const CTndVariant* bountyNoAvatarOffset = nullptr;
  const CTndVariant* cards = nullptr;
  const CTndVariant* heroCards = nullptr;
  const CTndVariant* dealAnimation = nullptr;
  const CTndVariant* foldAnimation = nullptr;
  const CTndVariant* clearAnimation = nullptr;
  const CTndVariant* revealAnimation = nullptr;
  const CTndVariant* heroDealAnimation = nullptr;
  const CTndVariant* heroDealFaceDownAnimation = nullptr;
  const CTndVariant* heroFoldAnimation = nullptr;
  const CTndVariant* heroClearAnimation = nullptr;
  const CTndVariant* heroRevealAnimation = nullptr;
  int32_t faceDownAutoRevealMs = 10000;
};

// One seat of a table: avatar, name and stack plate, last action, hole
// cards, bet chips, dealer button, turn timer, time bank, status indicators,
// equity box and the optional children (HUD elements, emotion widget, bounty
// badge) that later subsystems make through the seat child factories. The
// seat's display objects come from the table's definition (one seat root
// per seat and orientation, "tablePlayerPos%d"); the parts are found by the
// process-wide child-index paths of "playerCommonConfig". Made shared by
// the table's factory, kept for the table's life; the table is a plain
// pointer that outlives it. Runs on the table window's message thread;
// delayed calls and tween ends come on the render thread, reach the view
// through a weak reference and take the stage lock.
//   seat->Build(common); seat->Create(root, definition); seat->Configure(...);
class CTndPokerTablePlayerContainer : public ITndPokerTableSeatView,
                                      public ITndPokerTableHistoryAnchor,
                                      public libvint::IWindowMessageCallback,
                                      public std::enable_shared_from_this<CTndPokerTablePlayerContainer> {
 public:
  static constexpr int32_t kNoAction = 999;
  static constexpr size_t kPathCount = 25;

  explicit CTndPokerTablePlayerContainer(ITndPokerTable* table);
  ~CTndPokerTablePlayerContainer() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetDealerButtonObject(const std::shared_ptr<libvint::CDisplayObject>& button);
  virtual void ApplySeatConfig(const CTndVariant& seatConfigs, const CTndVariant& commonConfigs, int32_t holeCards,
                               int32_t seatCount);
  virtual bool HasSeatLayout() const { return m_layout != nullptr; }
  int32_t GetSeatIndex() const override { return m_seatIndex; }
  void SetSeatIndex(int32_t index) override;
  virtual int32_t GetPlayerIndex() const { return m_playerIndex; }
  libvint::SPoint GetDealFromPosition() override;
  virtual const CTndVariant& GetSeatExtraInfo() const;
  virtual int64_t GetStack() const { return m_stack; }
  virtual bool IsAvatarLeftAligned() const { return m_layout == nullptr || m_layout->avatarOnLeft; }
  virtual TTndString<char> GetPlayerName() const;
  void Build(const CTndVariant& commonConfig) override;
  void ClearHand() override;
  virtual void SetBalanceText(const TTndString<char>& text);
  void SetPotPositions(const std::shared_ptr<const std::vector<libvint::SPoint>>& positions) override;
  virtual void SetPotPositionsForOrientation(int32_t layoutIndex,
                                             const std::shared_ptr<const std::vector<libvint::SPoint>>& positions);
  void ShowLowBBWarning(bool show) override;
  virtual void CollectWinnings();
  virtual void ShowRevealedCards(const std::vector<TTndString<char>>& codes);
  void SetBounty(const TTndString<char>& text, bool notRealMoney) override;
  virtual bool ShowEmotion(const CTndVariant& record);
  void RefreshAmounts() override;
  virtual void ForwardEquityBoxCall();
  virtual void UpdateFromPlayerState(const CTndPokerTableDataPlayerState& state);
  virtual void SetConnectionStatus(int32_t status);
  void SetScaleFactor(float scale) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  virtual std::shared_ptr<libvint::CImage> GetPlateImage() const;
  virtual std::shared_ptr<libvint::CDisplayObject> GetFadeableGroup() const;
  virtual bool GetHoleCardsBounds(libvint::SRect& bounds) const;
  virtual std::shared_ptr<CTndPokerAvatar> GetAvatar() const;
  void SetLeaderIndicatorTexture(const TTndString<char>& texture) override;
  virtual void SetDailySpecialsLeader(const TTndString<char>& alias);
  virtual bool IsLastHoleCardFaceDown() const;
  virtual bool AreHoleCardsDealt() const { return m_holeCardsDealt; }
  virtual bool IsOrientationSwitching() const { return m_orientationSwitching; }
  virtual void SetOrientationSwitching(bool switching) { m_orientationSwitching = switching; }

  // What the seat states call to change the seat.
  virtual void AnimateSeat(const char* property, const CTndVariant& value, int64_t durationMs, bool restart,
                           const CTndVariant& endRecord, bool onPlate);
  virtual void SetAvatarEffect(const char* property, const CTndVariant& value, int64_t durationMs, bool restart);
  virtual void SetCustomActionText(const TTndString<char>& text);
  virtual void SetSeatState(int32_t state);
  const SPlayerContainerParams* GetParts() const { return m_parts; }
  ITndSeatHUDElements* GetHUDElements() const { return m_hud.get(); }

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  // The table core's names of the operations above.
  void Configure(const CTndVariant& seatConfig, const CTndVariant& commonConfig, int32_t holeCards,
                 int32_t seatCount) override {
    ApplySeatConfig(seatConfig, commonConfig, holeCards, seatCount);
  }
  void Update(const CTndPokerTableDataPlayerState& state) override { UpdateFromPlayerState(state); }
  void DistributeWinnings() override { CollectWinnings(); }
  void SetConnectionState(int32_t state) override { SetConnectionStatus(state); }
  void ShowEmote(const CTndVariant& emote) override { ShowEmotion(emote); }
  void SetDealerButton(const std::shared_ptr<libvint::IDisplayObject>& button) override;
  int32_t GetServerSeat() const override { return m_playerIndex < 0 ? 0 : m_playerIndex; }
  TTndString<char> GetPlayerAlias() const override { return GetPlayerName(); }
  bool HasHoleCards() const override;
  libvint::SPoint GetDealerButtonPosition() override;
  // The names other pieces know: the seat's history anchor is its plate; the
  // seat animates on the juggler, so the per-frame step does nothing.
  // The plate: the seat's action history opens beside it.
  std::shared_ptr<libvint::IDisplayObject> GetHistoryAnchor() override;
  std::shared_ptr<libvint::CDisplayObject> GetCardsGroup() const;
  void Step() {}
  bool IsImmediateUpdate() const { return IsOrientationSwitching(); }
  void SetImmediateUpdate(bool immediate) { SetOrientationSwitching(immediate); }

  // Test seams: the juggler the seat animates on in place of its window's,
  // and the seed of the cards' jitter.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }
  void SetJitterSeed(uint32_t seed) { m_jitter.seed(seed); }
  int32_t GetCurrentSeatState() const;
  const TTndString<char>& GetBalanceText() const { return m_balanceText; }
  int64_t GetPendingAmount() const { return m_pendingAmount; }
  bool IsFaceDownCardRevealed() const { return m_faceDownRevealed; }
  bool IsTurnAlertPending() const { return m_turnAlertCall != nullptr; }
  bool IsAutoRevealPending() const { return m_autoRevealCall != nullptr; }
  bool IsHudStatsPending() const { return m_hudStatsPending; }
  CTndPokerTableChipStackPlayer* GetBetChipStack() const { return m_chipStack.get(); }
  CTndPokerTablePlayerEquityBox* GetEquityBox() const { return m_equityBox.get(); }
  // Forgets the process-wide paths, plate heights, colours and card set-up
  // (tests only).
  static void ResetSharedTablesForTests();

 protected:
  virtual int32_t ResolveParts(libvint::IStage* stage, const std::shared_ptr<libvint::CDisplayObject>& root,
                               int32_t orientation);
  virtual std::unique_ptr<SPlayerContainerParams> CreatePartsRecord();
  virtual void OnPartsResolved(libvint::IStage*, SPlayerContainerParams&, int32_t) {}
  virtual std::unique_ptr<SPlayerContainerAnimParams> CreateLayoutRecord();
  virtual void OnSeatConfigApplied(const CTndVariant&, const CTndVariant&, SPlayerContainerAnimParams&) {}
  virtual void ApplyOrientationLayout(int32_t index);
  virtual void OnOrientationLayoutApplied(SPlayerContainerParams&, SPlayerContainerAnimParams&) {}
  virtual std::shared_ptr<libvint::CImage> CreateCardImage(const SPlayerContainerAnimParams& layout);
  virtual void CreateEquityBox();
  virtual void ShowDisconnectedIndicator(bool show);
  virtual void UpdateActionText();
  virtual void SetPlateExtended(bool extended);
  virtual void UpdateBalance();
  virtual void LayoutHoleCards();
  virtual void HighlightCards(const TTndString<char>& cards);
  virtual void UpdateBountyBadgePosition();
  virtual libvint::SPoint GetBountyBadgeOffset();
  virtual void PostTurnAlert();
  virtual void PlayTurnAlertSound();
  virtual void StartTimeBankCountdown(int32_t seconds);
  virtual void OnTimeBankTick();
  virtual void OnSeatTweenComplete(const CTndVariant& record);
  virtual void UpdateRebuyIndicator();
  virtual void UpdateAvatarVisibility();
  virtual void SetAvatarPicture(int32_t avatarId);
  virtual void LayoutTouchAreas();
  virtual void RevealFaceDownCards();
  virtual void ApplyHudModeProps();

  // What the format seat views read of the base.
  const TTndString<char>& GetSeatName() const { return m_seatName; }
  libvint::IStage* GetSeatStage() const { return m_stage.Get(); }
  const CTndVariant& GetDefinitions() const { return m_definitions; }
  int32_t GetSeatOrientation() const { return m_orientation; }
  bool IsHeroSeat() const { return m_hero; }
  CTndPokerSoundsManager* GetSoundsManager() const { return m_sounds; }
  SPlayerContainerAnimParams* GetCurrentLayout() const { return m_layout; }
  void SetEquityBox(std::shared_ptr<CTndPokerTablePlayerEquityBox> box) { m_equityBox = std::move(box); }

  ITndPokerTable* m_table;

 private:
  struct SSavedState {
    bool lowBBPlaying = false;
    bool disconnectedShown = false;
    int64_t timerElapsedMs = 0;
    int64_t timerTotalMs = 0;
    float avatarBlur = 0.0f;
    float avatarAlpha = 1.0f;
    float rootAlpha = 0.0f;
    bool rootVisible = false;
    float fadeableAlpha = 0.0f;
    float plateAlpha = 1.0f;
    TTndString<char> alias;
    std::vector<TTndString<char>> cardTextures;
    TTndString<char> leaderTexture;
  };

  libvint::IJuggler* Juggler() const;
  void PostOnStage(uint32_t id, const CTndVariant& data);
  std::shared_ptr<libvint::CDisplayObject> CardsGroup() const;
  const CTndPokerTableDataPlayerState* StateFromTable() const;
  // A delayed call that reaches this view only while it lives, under the stage lock.
  std::shared_ptr<libvint::IAnimateable> DelayOnStage(void (CTndPokerTablePlayerContainer::*target)(), int64_t delayMs);
  void CancelCall(std::shared_ptr<libvint::IAnimateable>& call);
  void ResetTween(std::shared_ptr<libvint::CTween>& tween, const std::shared_ptr<libvint::CDisplayObject>& target,
                  int64_t durationMs, bool restart);
  bool HandleClick(libvint::IDisplayObject* sender);
  void RevealByClick();
  void LayoutStatusIndicators();
  void ApplyHandStrength(const CTndPokerTableDataPlayerState& state);
  void ApplyTurn(const CTndPokerTableDataPlayerState& state, bool playerChanged);
  void ApplyHoleCards(const CTndPokerTableDataPlayerState& state);
  void MoveBetChips(const CTndPokerTableDataPlayerState& state);
  void MoveDealerButton(const CTndPokerTableDataPlayerState& state);
  void SaveOrientationState();
  void RestoreOrientationState();

  CTndPokerTablePlayerStateNoPlayer m_stateNoPlayer;
  CTndPokerTablePlayerStateInPlay m_stateInPlay;
  CTndPokerTablePlayerStateAllIn m_stateAllIn;
  CTndPokerTablePlayerStateFolded m_stateFolded;
  CTndPokerTablePlayerStateSittingOut m_stateSittingOut;
  CTndPokerTablePlayerStateSittingIn m_stateSittingIn;
  CTndPokerTablePlayerStateWaitingForBB m_stateWaitingForBB;
  CTndPokerTablePlayerStateDealOut m_stateDealOut;
  // The window owns the stage; a delayed call or a tween's end can come
  // after it is gone.
  CTndStageReference m_stage;
  TTndString<char> m_seatName;
  bool m_shown = false;
  int32_t m_orientation = 2;
  float m_scaleFactor = 1.0f;
  CTndVariant m_definitions;
  // Own copies of the seat's configuration arrays, which the layout records point into.
  CTndVariant m_seatConfigs;
  CTndVariant m_commonConfigs;
  std::array<std::unique_ptr<SPlayerContainerAnimParams>, 2> m_layouts;
  SPlayerContainerAnimParams* m_layout = nullptr;
  std::array<std::unique_ptr<SPlayerContainerParams>, 2> m_partsRecords;
  SPlayerContainerParams* m_parts = nullptr;
  std::shared_ptr<CTndPokerTableChipStackPlayer> m_chipStack;
  std::shared_ptr<ITndSeatBountyBadge> m_bountyBadge;
  std::shared_ptr<ITndSeatEmotionWidget> m_emotionWidget;
  std::shared_ptr<CTndPokerTablePlayerEquityBox> m_equityBox;
  std::shared_ptr<libvint::CTween> m_rootTween;
  std::shared_ptr<libvint::CTween> m_plateTween;
  std::shared_ptr<libvint::CTween> m_avatarTween;
  std::shared_ptr<libvint::CTween> m_dealerTween;
  std::shared_ptr<libvint::IAnimateable> m_turnAlertCall;
  std::shared_ptr<ITndSeatHUDElements> m_hud;
  TTndString<char> m_dealerButtonName;
  bool m_hero = false;
  int32_t m_seatIndex = -1;
  int32_t m_playerIndex = -1;
  int32_t m_holeCardCount = 2;
  int32_t m_seatCount = 6;
  int32_t m_timeBankSeconds = 0;
  int64_t m_stack = 0;
  int32_t m_lastAction = kNoAction;
  CTndPokerTablePlayerStateBase* m_state = nullptr;
  float m_avatarBlur = 0.0f;
  float m_avatarAlpha = 1.0f;
  TTndString<char> m_customActionText;
  TTndString<char> m_balanceText;
  bool m_shownCardsVisible = false;
  int64_t m_pendingAmount = 0;
  bool m_holeCardsDealt = false;
  bool m_faceDownRevealed = false;
  std::shared_ptr<libvint::IAnimateable> m_autoRevealCall;
  bool m_winningsCollected = false;
  // The seat's result of the hand (its text of the finished record) and
  // whether it won: shown until the next hand, whatever messages follow.
  TTndString<char> m_showdownText;
  bool m_showdownWon = false;
  TTndString<char> m_leaderAlias;
  uint32_t m_nameNormalColor = 0xFFFFFFFF;
  uint32_t m_nameWinColor = 0xFFF6AF02;
  uint32_t m_rebuyColor = 0x00777777;
  uint32_t m_addOnColor = 0x00FF6B00;
  libvint::CLangLocalizer* m_localizer = nullptr;
  ITndPokerTextureServices* m_textures = nullptr;
  CTndPokerSoundsManager* m_sounds = nullptr;
  ITndPokerTableHUDService* m_hudService = nullptr;
  const CTndVariant* m_hudProps = nullptr;
  bool m_hudStatsPending = true;
  bool m_orientationSwitching = false;
  SSavedState m_saved;
  // The test's juggler; otherwise the window's, reached only through the
  // living stage: a seat may outlive its window, and what it leaves in a living
  // juggler holds it weakly.
  libvint::IJuggler* m_juggler = nullptr;
  std::mt19937 m_jitter;
};

}  // namespace tndpokerlib
