#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/rect.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/services/callback_gate.h"
#include "tndpokerlib/shell/app_game_module_base.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/tablecore/table_control_factories.h"
#include "tndpokerlib/table/table_game_reference.h"
#include "tndpokerlib/table/table_message_box_request.h"
#include "tndpokerlib/table/tileable_game_module.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class IAnimateable;
class IDisplayObject;
class IEvent;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CPokerTablesPriorityQueue;
class CTndFullScreenMsgBox;
class CTndLoadingScreen;
class CTndPokerCurrencyFormatter;
class CTndPokerTableEquityGraph;
class CTndTableMessageRouter;
class CTndTableSpectatorSeat;
class CTndTableRabbitHunt;
class CTndTableChatButton;
class CTndTablePopups;
class CTndTableLeaving;
class CTndTableLoader;
class CTndTableLayout;
class CTndTableGame;
class CTndTableHand;
class CTndTableSeats;
class CTndTableServerReplies;
class CTndPokerDataTableState;
class CTndPokerTableCentredNotificationPanel;
class CTndPokerTablePlayerHandHistoryPopup;
class ITndPokerTableBackgroundCtrl;
class ITndPokerTableCardsContainer;
class ITndPokerTableChipStackPot;
class ITndPokerTableHandStrengthCtrl;
class ITndPokerTableInfoCtrl;
class ITndPokerTablePlayerActionUI;
class ITndPokerTableSeatView;
class ITndPokerAppOneWindowModeManager;
class ITndPokerGameModulesTilingManager;
class ITndPokerJurisdictionService;
class ITndPokerTablesManager;
class ITndPokerTableCIPWidgetCtrl;

// The game module every poker table kind derives from (cash, fast cash,
// tournament, sit-and-go, jackpot sit-and-go, hand replayer): one object per
// open table. The tables manager creates it by module name through the game
// modules manager (Initialize takes the table's CPokerTableParameters), loads
// it (Load builds the preloader screen; the rest of the loading runs from the
// messages it posts to itself), hands it the table's server messages through
// QueueServerMessage and lets the game modules manager destroy it. It owns
// its stages' controls, its game-state model and its queue of server
// messages. Runs on its window's message thread under the module mutex,
// except QueueServerMessage (any thread) and the flags read before that
// mutex, which are atomic.
//
// Variants override the virtual operations below and call the base for the
// rest; their OnMessage handles their own ids and calls this one, going on
// with their own handling when it answers -1. The operations that later
// parts of the table fill do nothing, or answer the neutral value, here.
class CTndPokerTableBase : public CTndAppGameModuleBase, public ITndPokerTable, public ITndTileableGameModule {
 public:
  // Stage kinds of AttachComponent.
  static constexpr int32_t kComponentGame = 0;
  static constexpr int32_t kComponentUILayout = 1;
  static constexpr int32_t kComponentAdditional = 2;
  static constexpr int32_t kComponentModal = 3;

  static constexpr const char* kDesktopPreloaderPath = "app:/assets/table/tablePreloader-Desktop.rdf.bin";
  static constexpr const char* kPreloaderPath = "app:/assets/table/tablePreloader.rdf.bin";
  static constexpr const char* kPreloaderLandscapeKey = "stageTablePreloaderLandscape";
  static constexpr const char* kPreloaderPortraitKey = "stageTablePreloaderPortrait";
  // How often the loading timer polls the assets loader.
  static constexpr int32_t kLoadingPollMs = 300;
  static constexpr int32_t kModalStageOrder = 100;

  // The designed sizes of a stage for a viewport: the pure part of
  // ApplyDesignedStageSize. Sizes are truncated, after the float noise of the
  // ratios (4:3 is not exact in a float) is taken off.
  struct SStageSize {
    int32_t width = 0;
    int32_t height = 0;
    float scale = 1.0f;
  };
  static SStageSize ComputeLandscapeStageSize(const SDesignedViewport& designed, int32_t viewportWidth,
                                              int32_t viewportHeight);
  static SStageSize ComputePortraitStageSize(const SDesignedViewport& designed, int32_t viewportWidth,
                                             int32_t viewportHeight);
  // Sizes and ratios a formula may divide by: positive sizes, limits not
  // below the sizes, and a designed ratio strictly inside the range.
  static bool IsValidDesignedViewport(const SDesignedViewport& designed);

  CTndPokerTableBase();
  ~CTndPokerTableBase() override;
  CTndPokerTableBase(const CTndPokerTableBase&) = delete;
  CTndPokerTableBase& operator=(const CTndPokerTableBase&) = delete;

  // IGameModule. `params` points at the table's CPokerTableParameters.
  bool Initialize(libvint::IStage* stage, void* params) override;
  // Builds the preloader screen (GetWindowParameters).
  bool Load(const TLoadedCallback& onLoaded, void* argument) override;
  // The window asks to close: RequestExit (true).
  bool ConfirmExit() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void ShowGameModuleStages(bool show) override;
  void GetStages(std::vector<libvint::IStage*>& stages) override;
  libvint::IStage* GetActiveStage() override { return GetGameStage(); }
  bool QueryInterface(const char* interfaceId, void** out) override;

  using CTndAppGameModuleBase::Start;
  virtual bool Start(libvint::IStage* stage, const CPokerTableParameters* parameters);
  virtual bool GetWindowParameters();

  // ITndTileableGameModule.
  void SetTileableGameModuleArea(const libvint::SRect& area) override;

  // ITndPokerTable.
  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override;
  TTndString<char> GetInstanceId() const override;
  CTndPokerDataTableState* GetDataTableState() override { return m_gameState.get(); }
  bool IsRailOrReplay() const override;
  bool IsReplayer() const override { return false; }
  bool IsPotLimit() const override;
  bool HasStateJump() const override { return m_stateJump; }
  int64_t GetTableBigBlind() const override { return m_bigBlind; }
  bool IsAmountInBigBlinds(bool ignoreToggle) override;
  CTndPokerTableSettingsCache& GetSettingsCache() override { return m_settings; }
  int32_t GetThemedBackground(const CTndVariant& record) override;
  bool FindPlayerContainerByAlias(const TTndString<char>& alias,
                                  std::shared_ptr<ITndPokerTablePlayerContainer>& out) override;
  bool GetPlayerContainer(int32_t index, std::shared_ptr<ITndPokerTablePlayerContainer>& out) override;
  libvint::IStage* GetCurrentGameStage() override { return GetGameStage(); }
  void ActivateTable() override;
  bool IsAttentionRequired() const override { return m_attentionRequired; }
  void QueueServerMessage(const CTndObject& message) override;
  libvint::SPoint GetLastSeatPosition() const override { return m_lastSeatPosition; }
  uint32_t GetSeatViewCount() const override { return m_seatViewCount; }
  TTndString<char> FormatAmount(int64_t amount, int32_t kind, int32_t inBigBlinds = kAmountPlain) override;
  void SetTurnAlertEnabled(bool enabled) override { m_turnAlert = enabled; }
  bool TakeRefreshMark1() override { return std::exchange(m_refreshMark1, false); }
  bool TakeRefreshMark2() override { return std::exchange(m_refreshMark2, false); }
  void OnConfirmedGameExitRequest(bool loggedOut) override;
  void UpdateTableTitle() override;
  CTndOneTouchCloseUILayer& GetOneTouchCloseLayer() override { return CTndAppGameModuleBase::GetOneTouchCloseLayer(); }
  void PresentTableMessageBox(const STableMessageBoxRequest& request) override;
  void OnTableMessageBoxTimeout() override;
  bool CanRebuy() const override { return false; }
  bool IsAddOnAvailable() const override { return false; }
  bool GetRebuyOffer(const SMttRebuyAddonOffer** /*out*/) const override { return false; }
  bool GetAddOnOffer(const SMttRebuyAddonOffer** /*out*/) const override { return false; }
  bool IsMysteryProgressive() const override;
  bool IsBelowMaxBuyIn() override { return false; }
  bool IsAutoTopUpEnabled() const override { return false; }
  void SetAutoTopUpEnabled(bool /*enabled*/) override {}
  int32_t GetHeroFaceDownSetting() const override { return m_heroFaceDown; }
  bool HasHeroHoleCards() override;
  bool IsFlopDealt() override;
  bool IsTurnDealt() override;
  bool IsRiverDealt() override;
  bool IsAvatarVisible() override;
  int32_t GetTableKind() const override { return -1; }
  bool IsHudPopupShown() override;
  bool IsNoteEditorFocused() override;
  bool HasGameWithoutTable() const override;
  bool MayDropFromQueue() const override { return true; }
  bool IsBusy() const override { return false; }
  void CloseLeavingPopups() override;

  bool IsTournamentTable() const;
  bool IsClosing() const { return m_closing; }
  bool IsLoading() const { return m_loading; }
  bool IsDesktop() const { return m_desktop; }
  bool IsTilingActive() const { return m_tilingActive; }
  bool HasLeft() const { return m_left; }
  const CTndObject& GetTableDefinition() const { return m_definition; }
  const CTndObject& GetPreloaderDefinition() const { return m_preloader; }
  const CTndVariant& GetVariables() const { return m_variables; }
  size_t GetQueuedServerMessageCount();
  size_t GetQueuedTableMessageBoxCount();
  std::shared_ptr<CTndFullScreenMsgBox> GetFullScreenMsgBox() const { return m_fullScreenMsgBox; }
  // The designed values the table lays out by, after its own checks.
  SDesignedViewport GetTableDesignedViewport(int32_t orientation) const { return ViewportOf(orientation); }

  // The stage of the kind for the current orientation: the portrait one when
  // the orientation is portrait and it exists, else the landscape one.
  virtual libvint::IStage* GetGameStage();
  virtual libvint::IStage* GetUILayoutStage();
  virtual libvint::IStage* GetModalStage();
  virtual libvint::IStage* GetAdditionalStage();
  // The game and additional stages of the current orientation held for a
  // step of another thread (a render-thread frame step), null once gone.
  std::shared_ptr<libvint::IStage> ShareGameStage() const;
  std::shared_ptr<libvint::IStage> ShareAdditionalStage() const;

  // Appends the component to the kind's list (kComponent…; others count as
  // UI layout) under its stage's lock. False for a null component.
  virtual bool AttachComponent(const std::shared_ptr<ITndAppCommonUIView>& component, int32_t kind);
  // Takes the component out of the kind's list again, so that a replaced
  // view no longer follows the orientation nor, held only there, the
  // window's messages. False when the list does not hold it.
  bool DetachComponent(const std::shared_ptr<ITndAppCommonUIView>& component, int32_t kind);

  // True when the module may be closed at once by the caller.
  virtual bool RequestExit(bool byWindow);

  virtual void ShowTableMessageBox(const TTndString<char>& title, const TTndString<char>& text, int32_t buttons,
                                   STableMessageBoxRequest::TResultFunction result,
                                   const std::vector<TTndString<char>>& textArguments, const TTndString<char>& footer,
                                   int32_t timeout);
  virtual void ShowNextTableMessageBox(const CTndVariant& message);
  virtual void ShowPlayAnotherDialog(const TTndString<char>& textId, const std::vector<TTndString<char>>& arguments,
                                     STableMessageBoxRequest::TResultFunction result, const TTndString<char>& footer);
  virtual void HidePromotionOverlays();
  virtual void OnExitAppResult(int32_t result);
  virtual void OnTournamentEndResult(int32_t result);
  virtual void OnRailOfferResult(int32_t result);
  virtual void OnSngLeaveResult(int32_t result);
  virtual void OnDepositOfferResult(int32_t result);
  virtual void OnCashRejoinResult(int32_t result);
  virtual void OnSngResultDialogResult(int32_t result);
  virtual void StoreHandMessage(const CTndObject& message);

 protected:
  // Loading and stages.
  virtual bool LoadPreloaderDefinition();
  virtual bool LoadTableDefinition();
  virtual void LoadTableAssets();
  // The asset groups LoadTableAssets hands the assets manager, each a list
  // of asset records.
  struct SAssetGroups {
    CTndVariant textures;
    CTndVariant sounds;
    CTndVariant memoryFiles;
  };
  // After the definition's own groups are listed: a table with assets of
  // its own appends them here (AppendAssetGroup), before the load starts.
  virtual void LoadExtraAssets(SAssetGroups& /*groups*/) {}
  // Appends the records of the definition's top-level list `key` that pass
  // their availability filter, as the definition's own groups; a missing
  // key or one that is no list adds nothing.
  void AppendAssetGroup(CTndVariant& group, const char* key) const;
  virtual void CreateStages();
  virtual void OnTableLoaded();
  virtual void ReleaseTableControls();
  // Ends the table's render-thread steps before its controls go. Called
  // without the module mutex: a step's end is waited for there.
  virtual void StopFrameSteps() {}
  virtual void OnBeforeAssetsLoad() {}
  virtual bool CreateDataTableState();
  virtual void CreateModalStages();
  virtual void BuildAdditionalStages();
  virtual void BuildGameStage(libvint::IStage* stage);
  virtual void BuildUIStage(libvint::IStage* stage);
  // The seat action-history popup on its "playerHandHistoryPopup" object.
  virtual void CreateHandHistoryPopup(libvint::IStage* stage);
  // The centred notification panel on its "tableCentredNotificationPanel" object.
  virtual void CreateCentredNotificationPanel(libvint::IStage* stage);
  virtual void CreateInfoCtrl(libvint::IStage* stage);
  // The regulated markets' controls of the UI-layout stage, made once.
  virtual void CreateJurisdictionBar(libvint::IStage* stage);
  virtual void BuildModalStage(libvint::IStage* stage);
  virtual void BuildAdditionalStage(libvint::IStage* /*stage*/) {}
  virtual void CreateFullScreenMsgBox(libvint::IStage* stage);
  virtual void CreateServerNotificationsPopup();
  virtual std::shared_ptr<ITndAppCommonUIView> CreateSlideMenu(libvint::IStage* stage);
  virtual void CreatePlayersWaitingScreen(libvint::IStage* stage, int32_t kind);
  virtual void ReadTableSettings(const CTndVariant& config);

  // Layout and orientation.
  virtual bool LoadDesignedViewport(const CTndVariant& definition);
  virtual void ComputeStageViewport(const libvint::SRect& rect, libvint::SRect& out);
  virtual void OnStageResize(libvint::IEvent* event);
  virtual void ApplyStageViewport(const libvint::SRect& viewport, bool all);
  virtual void ApplyDesignedStageSize(const libvint::SRect& viewport);
  // The scale reaches the seat and pot views, and the background follows
  // the stage's new size.
  virtual void SetStageScale(float scale);
  // The part of the window's height the jurisdiction bar takes above the
  // table; 0 while no jurisdiction service reports its bar active.
  virtual float GetJurisdictionBarFraction(int32_t orientation);
  virtual void SetAdditionalStageScale(float /*scale*/) {}
  void OnOrientationLeave(int32_t orientation) override;
  void OnOrientationEnter(int32_t orientation) override;
  void ShowStagesByDeviceOrientation(int32_t orientation) override;
  virtual void LeaveOrientationSeats(int32_t orientation);
  virtual void LeaveOrientationUIComponents(int32_t orientation);
  virtual void LeaveOrientationModalComponents(int32_t orientation);
  virtual void LeaveOrientationAdditionalComponents(int32_t orientation);
  virtual void EnterOrientationGameStage(int32_t orientation, libvint::IStage* stage);
  virtual void UpdateTableButtons(int32_t orientation, libvint::IStage* stage);
  virtual void EnterOrientationModalStage(int32_t orientation, libvint::IStage* stage);
  virtual void EnterOrientationAdditionalStage(int32_t orientation, libvint::IStage* stage);

  // Pause and resume of the application.
  void OnAppPause() override;
  void OnAppResume() override;

  // The server messages.
  virtual void ProcessQueuedMessages();
  virtual void UpdateGameState(const CTndObject& message);
  // The messages that are not game state: true when a handler took it.
  virtual bool OnTableMessage(const CTndObject& message, const TTndString<char>& tag, const TTndString<char>& tag1);
  // 1 when the reply was handled (its sender then is the table's address), else 0.
  virtual int32_t OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag,
                                  const TTndString<char>& status, const TTndString<char>& from);
  // False only for a payload without "popup"."scope".
  virtual bool OnServerNotification(const CTndVariant& payload, const TTndString<char>& kind);
  virtual void OnTableUpdate(const CTndVariant& payload);
  // True when a seat showed it.
  virtual bool ShowEmote(const CTndVariant& payload);
  virtual void RefreshTableView();
  virtual void StartHandPing();
  virtual void StopHandPing();
  virtual void SendHandPing();
  // The game and betting limit from the tournament, sit-and-go queue or
  // cash game of the data store; a changed game re-lays out the seats.
  virtual void ResolveGameType();
  virtual int32_t OnRefreshRequest(const CTndVariant& data);
  virtual void OnConnectionStateChanged(int32_t state);
  virtual void PlayActionSound();
  // Where the table's sounds leave for the poker sounds service.
  virtual void PlayTurnAlertSound();
  virtual void PlayActionClip(const TTndString<char>& clip);
  virtual void PlayFastFoldAllInSound(bool plain);

  // Seat views.
  virtual std::shared_ptr<ITndPokerTablePlayerContainer> CreatePlayerContainer(int32_t seat, libvint::IStage* stage);
  // The tournament's seat view for `seat`, built from "playerCommonConfig" on
  // "tablePlayerPos<seat>"; null without the factory or when it cannot be built.
  std::shared_ptr<ITndPokerTablePlayerContainer> CreateTournamentPlayerContainer(int32_t seat, libvint::IStage* stage);
  virtual void ConfigurePlayerContainers(int32_t seatCount);
  virtual void UpdatePlayerContainers();
  virtual void OnDistributeTimer();
  // 1, 2 or 4 for the last street handed to the board, 0 for none.
  virtual int32_t ShowRabbitHuntCards(const CTndVariant& record, const TTndString<char>& animation);
  // The tournament result popup of the tournament tables; false without one.
  virtual bool ShowTournamentResultPopup(const TTndString<char>& /*text*/,
                                         const std::vector<TTndString<char>>& /*arguments*/,
                                         STableMessageBoxRequest::TResultFunction /*result*/) {
    return false;
  }

  // Hooks later parts of the table fill.
  virtual void SetTableId(uint64_t tableId);
  // Shows the prize-drop win popup and animation (made on first demand) and
  // hides them after the delay, replacing an earlier hide.
  virtual void ShowPrizeDropWin(int32_t tier, int64_t timeoutMs, const TTndString<char>& prize);
  // Hides the win popup, and the animation too when `hideAnimation` is true.
  virtual void HidePrizeDropWin(const CTndVariant& hideAnimation);
  // Made once on the modal stage; shown for a non-zero kind.
  virtual void CreatePriorityErrorsMsgBox(int32_t kind);
  // Whether the bonus-time offer may come before the play-another question
  // at the end of a jackpot sit-and-go; the bonus-time provider answers.
  virtual bool AcceptsBonusTime(const TTndString<char>& /*instance*/, int32_t /*sngId*/, const CTndVariant& /*token*/) {
    return false;
  }
  // The bonus-time delay ran out: the play-another question.
  virtual void OnBonusTimePlayAnother();
  void RestartBonusTimeCall();
  std::function<void(const CTndVariant&)> MakeBonusTimeCallback();
  virtual void OnSngGameResolved(int32_t /*result*/) {}
  virtual bool OnOpenSettings(const CTndVariant& /*data*/) { return false; }
  // Shows the loyalty badge by `value`, else by the user setting
  // "showLoyaltyIconOnTable" (true when not stored).
  virtual void UpdateLoyaltyIcon(const CTndVariant* value);
  // Shows the promotions button while a promotion concerns this table and
  // `value` (or, without one, the player's setting) allows it.
  virtual void UpdatePromotionIcon(const CTndVariant* value);
  // Whether the chat-open button shows: never on a rail or replay table,
  // during the emote cool-down or before the hero first plays.
  virtual bool UpdateChatButton();
  // A railing tournament hero's seat becomes a spectator's, on the
  // definition's template, with the seat layouts of the definition's data.
  virtual void ConvertHeroSeatToSpectator();
  // The text in the UI stage's centred notification panel, when it has one.
  virtual void ShowCentredNotification(const TTndString<char>& text);
  virtual void HideCentredNotification();
  // Made once on the modal stage; shows it and lets no later notice show it.
  virtual void ShowTimeLimitWarning();
  virtual void RefreshPlayerAmounts();
  virtual void RefreshPots();
  // The pots' total, also in `total` when given.
  virtual int64_t* UpdatePots(int64_t* total);
  // Places the object (null: the chat-open button) from "posChatButton" for
  // the orientation and the game's hole-card count.
  virtual void PositionChatButton(libvint::IDisplayObject* object);
  virtual bool ShowsTotalPot() const { return true; }
  // With "highlightWinningHand" on and a finished hand in the model, the
  // board (the table's own for null) highlights each shown winning hand's
  // cards, or clears its highlights when the hand shows none.
  virtual void HighlightWinningCards(ITndPokerTableCardsContainer* container = nullptr);
  // The later parts' operations the dispatcher reaches; each does nothing here.
  virtual void SendFold(int32_t hPos, int32_t vPos);
  virtual void SendCheck();
  virtual void SendCall(int64_t amount);
  virtual void SendBet(int64_t amount);
  virtual void AddPotChips(int32_t potIndex, uint64_t addedValue);
  // At a new hand the hero plays: the HUD follows the table's players.
  virtual void SubscribeHud();
  // "cashTexas", "cashOmaha", "lumoraCashTexas", "lumoraCashOmaha"; empty
  // away from cash tables.
  virtual TTndString<char> GetHudGameKey() const;
  // Puts the game at the front of the recently played list under `key` (at
  // most five, each game once); false for a short key, an id of 0 or less or
  // no user settings.
  virtual bool RememberLastPlayedGame(const TTndString<char>& key, int32_t gameId);
  // 109207 and the board's deal steps 109224-109226.
  virtual void OnDealStep(uint32_t /*id*/) {}
  virtual void DistributeWinnings();
  virtual int32_t UpdateBounties(const CTndVariant& bounties);
  virtual int32_t UpdateJPPKOBounties(const CTndVariant& bounties);
  // The action history of the seat at that local index, beside its view.
  virtual void ShowSeatHistory(int32_t seat);
  // Asks the loyalty table for the player's state when it is due.
  virtual void RefreshLoyalty();
  // Makes the launch promotion's countdown once its item is available and
  // asks it to show (it decides whether it is due); on 108700 again.
  virtual void ShowJpManiaNudge();
  // Gives the casino widgets the casino service's "home" games, in order.
  virtual void RefreshCasinoWidgets();
  // False while the launch promotion's countdown shows.
  virtual bool IsNudgeSlotFree();
  virtual void CreateRealityCheckNlPopup();
  // Made once on the UI stage, else the modal stage; true when made now.
  virtual bool CreateCombinedPromotionsView();
  virtual void OnRealityCheckNl(int64_t value, bool periodic);
  // 108727: a time left at most the warning threshold shows the warning, or
  // keeps it pending while the hero is in a hand.
  virtual void OnTimeLimitUpdate(const CTndVariant& data);
  // 110231 opens or closes the combined promotions view; the other rows
  // are the views' own.
  virtual int32_t OnPromotionsRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  // The hero's all-in equity graph, made on first use once cards are shown.
  virtual void ShowEquityGraph();
  virtual void HideEquityGraph();
  // A tournament table's background from the hand's theme, else the
  // tournament's.
  virtual void ApplyThemedTournamentBackground();
  virtual void StopRabbitHuntTimer();
  // 110247: the background chosen elsewhere, unless a themed one holds.
  virtual int32_t OnBackgroundSelected(const CTndVariant& data);
  // Always true; the id is left as it was when the table has none.
  virtual bool GetGameReference(STndTableGameReference& out) const;

  // Posts from the landscape game stage to the table's own window.
  void PostTableMessage(uint32_t id, const CTndVariant& data = CTndVariant());
  // The chat-open button's click, its timer and the popup's hiding.
  void OnChatButtonClick();
  void StartChatCooldown();
  // In a new orientation the cool-down goes on with what is left of it.
  void ResumeChatCooldown(libvint::IStage* stage);
  // ShowEquityGraph under the UI-layout stage's lock.
  void ShowEquityGraphLocked();
  // The themed background, when there is one, on the background control.
  void ShowThemedBackground();
  // The rabbit-hunt touch area and the timer of the rabbit-hunt cards: armed
  // when the cards are offered, re-armed with what is left in a new
  // orientation.
  void OfferRabbitHunt();
  void OnRabbitHuntTouch();
  void HideRabbitHuntTouch();
  void LeaveOrientationRabbitHunt();
  void EnterOrientationRabbitHunt(libvint::IStage* stage);
  // Puts a new object, named as the seat-0 place, where that place is.
  static bool ReplaceHeroSeatPlace(libvint::IStage* stage, const CTndVariant& element);
  // A seat view for seat 0 on the new place, wired as at the stage's build.
  void MakeHeroSeatView(libvint::IStage* stage);
  // The client's one-window mode manager; null outside that mode.
  ITndPokerAppOneWindowModeManager* OneWindowManager() const { return m_oneWindowManager; }
  ITndPokerTablesManager* TablesManager() const;
  ITndPokerGameModulesTilingManager* TilingManager() const;
  ITndPokerJurisdictionService* JurisdictionService() const;
  bool IsJurisdictionBarActive() const;
  // Shows the bar on the modal stage while the jurisdiction asks for it,
  // made once; hides it otherwise.
  void UpdateComplianceBar();
  CPokerTablesPriorityQueue* PriorityQueue() const;
  // The table definition's path, set by each variant before loading.
  void SetTableDefinitionPath(const TTndString<char>& path) { m_tableDefinitionPath = path; }
  // The fast cash table puts its own players-waiting screen and reads the
  // hero's hand-strength label.
  void SetPlayersWaitingScreen(const std::shared_ptr<ITndAppCommonUIView>& screen) { m_playersWaitingScreen = screen; }
  std::shared_ptr<ITndPokerTableHandStrengthCtrl> HandStrength() const { return m_handStrength; }
  // A variant that learns its game only after opening (the replayer) fills these in.
  CPokerTableParameters* MutableTableParameters() { return m_parameters.get(); }
  // A sender on none of the table's stages is foreign; no sender is the table's own.
  bool IsOwnStage(libvint::IDisplayObject* sender);
  const STndTableControlFactories& Factories() const { return m_factories; }
  // The module's definition as a record variant.
  CTndVariant DefinitionVariant() const;
  libvint::IStage* GetUILayoutStage(int32_t orientation) const;
  // The seat views, pots and board the game stage made.
  const std::vector<std::shared_ptr<ITndPokerTablePlayerContainer>>& SeatViews() const { return m_seatViews; }
  const std::vector<std::shared_ptr<ITndPokerTableChipStackPot>>& PotViews() const { return m_potViews; }
  std::shared_ptr<ITndPokerTableCardsContainer> CardsContainer() const { return m_cardsContainer; }
  std::shared_ptr<ITndPokerTablePlayerActionUI> PlayerActionUI() const { return m_playerActionUI; }
  std::shared_ptr<ITndPokerTableInfoCtrl> InfoCtrl() const { return m_infoCtrl; }
  // The game as the info line names it, for the window titles.
  TTndString<char> GameName() const;
  // The window the table's title goes to; none in one-window mode, where
  // the window is the lobby's and keeps the lobby's title.
  libvint::IWindow* TitledWindow() const;
  // A window title of the parts that are not empty, joined by " - ".
  static TTndString<char> JoinedTitle(const std::vector<TTndString<char>>& parts);
  std::shared_ptr<ITndAppCommonUIView> ManualTimeBankButton() const { return m_manualTimeBankButton; }
  std::shared_ptr<ITndAppCommonUIView> HighlightBorder() const { return m_highlightBorder; }
  std::shared_ptr<ITndAppCommonUIView> SideBar() const { return m_sideBar; }
  std::shared_ptr<ITndAppCommonUIView> PromotionWidget() const { return m_promotionWidget; }
  std::shared_ptr<ITndAppCommonUIView> LeaveSitOutPopup() const { return m_leaveSitOutPopup; }
  // Made with the UI-layout stage when it has "playerHandHistoryPopup".
  std::shared_ptr<CTndPokerTablePlayerHandHistoryPopup> HandHistoryPopup() const { return m_handHistoryPopup; }
  std::shared_ptr<CTndPokerTableCentredNotificationPanel> CentredNotification() const { return m_centredNotification; }
  // Made with the UI-layout stage when it has "tablePlayersWaitingScreen".
  std::shared_ptr<ITndAppCommonUIView> PlayersWaitingScreen() const { return m_playersWaitingScreen; }
  // The names the table variants know these operations by.
  bool RecordLastPlayedGame(const TTndString<char>& key, int32_t gameId) { return RememberLastPlayedGame(key, gameId); }
  void ShowJackpotPromoNudge() { ShowJpManiaNudge(); }
  void CreatePlayerContainers(int32_t seatCount) { ConfigurePlayerContainers(seatCount); }
  // A watch or replay table's seats laid out again (see CTndTableSeats).
  void ApplyPlayerSeatConfig(int32_t tableSize);
  bool IsOwnSender(libvint::IDisplayObject* sender) { return IsOwnStage(sender); }
  // A table variant's window message: nothing while closing or from another
  // window's objects; the core's handling first, and what the core leaves
  // to `own` under the table lock.
  int32_t OnMessageAfterCore(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data,
                             const std::function<int32_t()>& own);
  int32_t GetDistributeWinningDelay() const { return static_cast<int32_t>(m_timeDistributeWinningDelay); }
  // Leaving state.
  void SetLeft(bool left) { m_left = left; }
  void SetLastHandId(uint64_t handId) { m_lastHandId = handId; }
  uint64_t GetLastHandId() const { return m_lastHandId; }
  std::shared_ptr<ITndPokerTableBackgroundCtrl> BackgroundCtrl() const { return m_background; }
  std::shared_ptr<ITndAppCommonUIView> HandRankingPopup() const { return m_handRankingPopup; }
  // The player asked to leave the sit-and-go queue and waits for the server.
  bool IsLeavingQueue() const { return m_leftQueue; }
  // After a queue error: the player is in no queue any more, so that closing
  // the table waits for no confirmation of a leave.
  void ClearQueueFlags() {
    m_leftQueue = false;
    m_sngLeaveConfirmationShown = false;
    if (m_parameters) m_parameters->queueSngId = 0;
  }
  // "details_subscribe" of type "SNG" for the tournament, sent at most once
  // per tournament id however many parts of the table ask; false when it
  // was not sent now.
  bool SubscribeSngDetailsOnce(uint64_t tournamentId);
  // The sit-and-go tournament the table plays, or the last it played once
  // the result came: the replay of its last hand names it.
  uint64_t GetSngTournamentId() const;

 private:
  friend class CTndTableMessageRouter;
  friend class CTndTableSpectatorSeat;
  friend class CTndTableRabbitHunt;
  friend class CTndTableChatButton;
  friend class CTndTablePopups;
  friend class CTndTableLeaving;
  friend class CTndTableLoader;
  friend class CTndTableLayout;
  friend class CTndTableGame;
  friend class CTndTableHand;
  friend class CTndTableSeats;
  friend class CTndTableServerReplies;

  // Stages the table added to its window, each held while it lives: a
  // render-thread step reads them while the message thread may remove them.
  struct SStageSet {
    CTndStageReference landscape;
    CTndStageReference portrait;
  };
  std::shared_ptr<ITndPokerTableSeatView> SeatView(size_t index) const;

  // A popup of the on-demand family, made once.
  struct SPopupSlot {
    const char* rootName;
    STndTableControlFactories::TViewFactory STndTableControlFactories::*factory;
    int32_t kind;
    std::shared_ptr<ITndAppCommonUIView> view;
  };
  int32_t OnPrizeDropHideRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);

  void RemoveTableStages();
  void SendCloseRequest();
  SDesignedViewport ViewportOf(int32_t orientation) const;
  void FreeDelayedCall(std::shared_ptr<libvint::IAnimateable>& call, libvint::IWindow* window);
  void FreeDelayedCall(std::shared_ptr<libvint::IAnimateable>& call) { FreeDelayedCall(call, GetWindow()); }

  std::atomic<bool> m_closing{false};
  // The stages the table added to its window, each kept only while it lives.
  std::vector<std::weak_ptr<libvint::CDisplayObject>> m_addedStages;
  std::unique_ptr<CTndTableMessageRouter> m_router;
  std::unique_ptr<CTndTableSpectatorSeat> m_spectator;
  std::unique_ptr<CTndTableRabbitHunt> m_rabbitHunt;
  std::unique_ptr<CTndTableChatButton> m_chat;
  std::unique_ptr<CTndTablePopups> m_popupViews;
  std::unique_ptr<CTndTableLeaving> m_leaving;
  std::unique_ptr<CTndTableLoader> m_loader;
  std::unique_ptr<CTndTableLayout> m_layout;
  std::unique_ptr<CTndTableGame> m_game;
  std::unique_ptr<CTndTableHand> m_hand;
  std::unique_ptr<CTndTableSeats> m_seats;
  std::unique_ptr<CTndTableServerReplies> m_replies;
  SStageSet m_uiStages;
  SStageSet m_modalStages;
  SStageSet m_additionalStages;
  libvint::SRect m_tileRect;
  TTndString<char> m_preloaderPath;
  CTndObject m_preloader;
  std::shared_ptr<CTndLoadingScreen> m_loadingScreen;
  std::atomic<bool> m_loading{true};
  CTndPokerTableSettingsCache m_settings;
  bool m_desktop = true;
  bool m_left = false;
  std::shared_ptr<CPokerTableParameters> m_parameters;
  std::unique_ptr<CTndPokerDataTableState> m_gameState;
  TTndString<char> m_tableDefinitionPath;
  CTndObject m_definition;
  CTndVariant m_variables;
  std::atomic<bool> m_tilingActive{false};
  bool m_attentionRequired = false;
  bool m_amountsInBigBlinds = true;
  int32_t m_bonusTimeDelay = 5;
  int64_t m_delayedCallRemainder = 0;
  CTndVariant m_bonusTimeToken;
  int64_t m_bigBlind = 0;
  int32_t m_heroFaceDown = -1;
  bool m_stateJump = false;
  bool m_turnAlert = false;
  bool m_refreshMark1 = false;
  bool m_refreshMark2 = false;
  bool m_playLumoraAllInSound = true;
  uint32_t m_seatViewCount = 0;
  libvint::SPoint m_lastSeatPosition{};
  std::vector<std::shared_ptr<ITndAppCommonUIView>> m_gameComponents;
  std::vector<std::shared_ptr<ITndAppCommonUIView>> m_uiComponents;
  std::vector<std::shared_ptr<ITndAppCommonUIView>> m_modalComponents;
  std::vector<std::shared_ptr<ITndAppCommonUIView>> m_additionalComponents;
  STndTableControlFactories m_factories;
  std::vector<std::shared_ptr<ITndPokerTablePlayerContainer>> m_seatViews;
  std::vector<std::shared_ptr<ITndPokerTableChipStackPot>> m_potViews;
  std::shared_ptr<ITndPokerTableCardsContainer> m_cardsContainer;
  std::shared_ptr<ITndPokerTableBackgroundCtrl> m_background;
  std::shared_ptr<libvint::CEventListener> m_backgroundListener;
  std::shared_ptr<CTndPokerTableEquityGraph> m_equityGraph;
  std::shared_ptr<libvint::CDisplayObject> m_chatButton;
  std::shared_ptr<libvint::CDisplayObject> m_rabbitHuntTouch;
  std::shared_ptr<libvint::CDisplayObject> m_rabbitHuntTimer;
  std::shared_ptr<ITndPokerTableHandStrengthCtrl> m_handStrength;
  std::shared_ptr<ITndPokerTablePlayerActionUI> m_playerActionUI;
  std::shared_ptr<ITndAppCommonUIView> m_manualTimeBankButton;
  std::shared_ptr<ITndPokerTableInfoCtrl> m_infoCtrl;
  std::shared_ptr<ITndAppCommonUIView> m_highlightBorder;
  std::shared_ptr<ITndAppCommonUIView> m_sideBar;
  std::shared_ptr<ITndAppCommonUIView> m_promotionWidget;
  std::shared_ptr<ITndAppCommonUIView> m_jpManiaNudge;
  std::shared_ptr<CTndPokerTablePlayerHandHistoryPopup> m_handHistoryPopup;
  std::shared_ptr<CTndPokerTableCentredNotificationPanel> m_centredNotification;
  std::shared_ptr<ITndAppCommonUIView> m_combinedPromotionsView;
  std::shared_ptr<ITndAppCommonUIView> m_loyaltyWidget;
  // "tableCIPWidgetCtrl0", "tableCIPWidgetCtrl1" ... of the UI-layout stage.
  std::vector<std::shared_ptr<ITndPokerTableCIPWidgetCtrl>> m_casinoWidgets;
  std::shared_ptr<ITndAppCommonUIView> m_realityCheckNlPopup;
  std::shared_ptr<ITndAppCommonUIView> m_priorityErrorsMsgBox;
  std::shared_ptr<ITndAppCommonUIView> m_timeLimitWarning;
  std::shared_ptr<libvint::IAnimateable> m_prizeDropHideCall;
  std::shared_ptr<libvint::IDisplayObject> m_dealerButton;
  libvint::ITextField* m_totalPotText = nullptr;
  libvint::CDisplayObject* m_totalPotLabel = nullptr;
  int32_t m_requestedSeatCount = 0;
  std::shared_ptr<libvint::CDisplayObject> m_pingTimer;
  std::shared_ptr<libvint::IAnimateable> m_distributeCall;
  int64_t m_timeDistributeWinningDelay = 1000;
  int64_t m_timeManualRabbitHuntActivationPeriod = 2000;
  int64_t m_timeRabbitHuntMaxVisible = 5000;
  bool m_avatarAlwaysVisible = false;
  uint32_t m_timeLimitWarningThreshold = 10;
  uint64_t m_prizeDropHandId = 0;
  bool m_timeLimitWarningPending = false;
  int32_t m_prizeDropTier = 0;
  std::shared_ptr<CTndFullScreenMsgBox> m_fullScreenMsgBox;
  std::shared_ptr<ITndAppCommonUIView> m_slideMenu;
  std::shared_ptr<ITndAppCommonUIView> m_handRankingPopup;
  std::shared_ptr<ITndAppCommonUIView> m_leaveSitOutPopup;
  std::shared_ptr<ITndAppCommonUIView> m_playersWaitingScreen;
  std::shared_ptr<ITndAppCommonUIView> m_realityCheckPopup;
  std::shared_ptr<ITndAppCommonUIView> m_disconnectedIndicator;
  std::shared_ptr<ITndAppCommonUIView> m_auxTabControl;
  std::shared_ptr<ITndAppCommonUIView> m_serverNotificationsPopup;
  std::shared_ptr<ITndAppCommonUIView> m_complianceBar;
  std::shared_ptr<ITndAppCommonUIView> m_jurisdictionBar;
  std::vector<SPopupSlot> m_popups;
  std::shared_ptr<libvint::CDisplayObject> m_sitInButton;
  ITndPokerAppOneWindowModeManager* m_oneWindowManager = nullptr;
  CTndPokerCurrencyFormatter* m_currencyFormatter = nullptr;
  std::recursive_mutex m_queueMutex;
  std::deque<CTndObject> m_messageQueue;
  std::shared_ptr<libvint::IAnimateable> m_autoCloseCall;
  std::shared_ptr<libvint::IAnimateable> m_bonusTimeCall;
  uint64_t m_lastHandId = 0;
  CTndVariant m_additionalCommonConfig;
  std::shared_ptr<libvint::CDisplayObject> m_loadingTimer;
  // Set once LoadTableAssets read the definition and gave the module its
  // asset lists: another loader's end before then says nothing of this
  // table's assets, and polling them then would load none of them.
  bool m_assetsListed = false;
  bool m_sngLeaveConfirmationShown = false;
  bool m_leftQueue = false;
};

}  // namespace tndpokerlib
