#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/ipoker_promotion_game_data_logic_provider.h"
#include "tndpokerlib/promogames/ipoker_tokens_tiers_promotion_game_data_storage.h"
#include "tndpokerlib/promogames/promo_game_stage_fit.h"
#include "tndpokerlib/promotions/ipoker_promotion_game.h"
#include "tndpokerlib/shell/app_game_module_base.h"
#include "tndpokerlib/table/tileable_game_module.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CLangLocalizer;
}  // namespace libvint

namespace tndpokerlib {

class CTndFullScreenMsgBox;
class CTndLoadingScreen;
class CTndPromoGameInfobarCtrl;
class CTndPromoGameTierSelectorCtrl;
class ITndCommonDBUserSettingsTable;

// The game module every promotion mini-game derives from: its definition
// (parsed once per path, each module on its own copy), the launch
// parameters, its window and stages, the load sequence the module posts to
// itself (layout, ready and language, assets, configuration, start), and the
// exchange with the server: login, play and cash-out replies queued from the
// manager's thread and handled one by one on the window's thread, driving the
// state machine below. The game-modules manager owns the module; its
// Initialize and Load run on the main thread, OnMessage on the window's
// message thread under the module mutex, OnPromoGameMessage on any thread
// (only the queue's mutex).
//
// A game sets its id, brand code and definition path in its constructor,
// creates its request sender and storage, extends LoadGameConfig (posting
// 112196 at its end) and the states from 6 on.
class CTndPokerPromotionGameBase : public CTndAppGameModuleBase,
                                   public ITndPokerPromotionGame,
                                   public ITndTileableGameModule {
 public:
  // States of the base; the games add theirs from 13 on.
  static constexpr int32_t kStateConstructed = 0;
  static constexpr int32_t kStateStarted = 1;
  static constexpr int32_t kStateLoggingIn = 2;
  static constexpr int32_t kStateLoginOk = 3;
  static constexpr int32_t kStateLoginFailed = 4;
  static constexpr int32_t kStateReady = 5;
  static constexpr int32_t kStatePlaySent = 6;
  static constexpr int32_t kStatePlayOk = 7;
  static constexpr int32_t kStatePlayFailed = 8;
  static constexpr int32_t kStateAfterPlay = 9;
  static constexpr int32_t kStateCashoutSent = 10;
  static constexpr int32_t kStateCashoutOk = 11;
  static constexpr int32_t kStateCashoutFailed = 12;

  // HandleServerMessage's answer for a parsed reply of no known kind, and
  // without a storage.
  static constexpr int32_t kReplyOfNoKind = 3;
  static constexpr int32_t kNoStorage = -2;

  static constexpr const char* kMainContainerName = "promoGameStageTypeGameMainContainer";
  static constexpr const char* kDefaultMessageBoxName = "appFullScreenMsgBox";
  static constexpr const char* kTierSelectorName = "promogameTierSelector";
  static constexpr const char* kInfobarName = "promogameInfobarCtrl";
  static constexpr const char* kExitButtonName = "promoGameButtonExit";
  static constexpr const char* kInfoButtonName = "promoGameButtonInfo";
  static constexpr const char* kMuteButtonName = "promoGameButtonMuteSounds";

  CTndPokerPromotionGameBase();
  ~CTndPokerPromotionGameBase() override;

  // The start: `params` is the manager's start record {"gameId",
  // "gameModuleId"}. Reads the definition, makes the sender and the storage,
  // the server-response timer, and enters state 1. False when any fails.
  bool Initialize(libvint::IStage* stage, void* params) override;
  // `argument` is the launch parameters record. Builds the preloader, sizes
  // the window, sends the login and posts the first load step.
  bool Load(const TLoadedCallback& onLoaded, void* argument) override;
  // 0 when handled; -1 for a sender on a stage that is not the module's and
  // for what the module does not handle.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void GetStages(std::vector<libvint::IStage*>& stages) override;
  bool QueryInterface(const char* interfaceId, void** out) override;
  // True while being destroyed; else the close is posted (108196) and the
  // answer is false: the module closes on its own thread.
  bool RequestClose();

  // From the tiler's thread: posted to the window's thread. While it has a
  // non-empty area the game keeps to it, not to its window's size.
  void SetTileableGameModuleArea(const libvint::SRect& area) override;
  bool IsTiled();

  // Queued under the queue mutex; 112199 takes it to the window's thread.
  int32_t OnPromoGameMessage(const CTndVariant& message) override;
  TTndString<char> GetGameId() override;

  // The launch parameters into the language and the selected tier. False
  // unless `params` is a record.
  bool ApplyLaunchParams(const CTndVariant& params);
  // One reply body through the storage: 0 or 1 (accepted, error) with the
  // state moved on, kReplyOfNoKind, the storage's own answer for a body it
  // does not know, or kNoStorage.
  int32_t HandleServerMessage(const CTndVariant& message);

  int32_t GetState();
  int32_t GetPreviousState();
  int32_t GetStateBeforePrevious();
  // Enters the state when its entry rule lets it; the rule reads the old
  // state. Recursive: an entry may set another state first.
  void SetState(int32_t state);

  bool IsLoading();
  TTndString<char> GetLanguage();
  int32_t GetSelectedTier();
  int32_t GetServerResponseTimeout();
  TTndString<char> GetLocalizerAlias();
  bool AreSoundsMuted();
  // The localizer's text; empty without a localizer.
  TTndString<char> GetText(const TTndString<char>& languageId);
  // A sound of the poker sounds manager's set: -1 without that manager or
  // while the game is muted. A one-shot sound that is not unbound is not
  // played while the game stage is missing or inactive; what plays then plays
  // silent. A bound sound ends with the game stage.
  virtual int64_t PlaySound(const TTndString<char>& sound, bool loop, int64_t playArgument = -1, float volume = 1.0f,
                            bool unbound = false);
  virtual bool StopSound(int64_t handle);

 protected:
  // Set by the game's constructor.
  void SetPromoGameId(const TTndString<char>& gameId);
  void SetBrandCode(const TTndString<char>& brandCode) { m_brandCode = brandCode; }
  void SetDefinitionPath(const TTndString<char>& path) { m_definitionPath = path; }
  // The user setting that keeps the game's mute state (the game id and
  // "SoundsMuted").
  void SetSoundsMutedSettingKey(const TTndString<char>& key) { m_soundsMutedKey = key; }
  // The player's settings; the container's store's table unless set.
  void SetUserSettings(ITndCommonDBUserSettingsTable* settings) { m_userSettings = settings; }
  void SetDataLogicProvider(std::unique_ptr<ITndPokerPromotionGameDataLogicProvider> provider);
  void SetDataStorage(std::unique_ptr<ITndPokerPromotionGameDataStorage> storage);
  ITndPokerPromotionGameDataLogicProvider* GetDataLogicProvider() { return m_provider.get(); }
  ITndPokerPromotionGameDataStorage* GetDataStorage() { return m_storage.get(); }
  const CTndVariant& GetDefinition() const { return m_definition; }
  const CTndVariant& GetVariables() const;
  // The object whose timer fires 275 when the server does not answer.
  libvint::CDisplayObject* GetServerResponseTimer() { return m_responseTimer.get(); }
  // The server-response timer, armed with the time-out or stopped.
  void ArmResponseTimer(bool arm);
  // Posts through the landscape game stage, the stage being the sender.
  void PostToSelf(uint32_t id, const CTndVariant& data = {});
  // The game's one engine for its draws (time-out picks, spins, dives),
  // seeded from the process's seed provider when the module is made, so that
  // a test that fixes the provider replays them. Drawn on the window's thread.
  std::mt19937_64& GetRandomEngine() { return m_randomEngine; }

  // Loading.
  virtual bool LoadGameDefinition();
  // The games' own launch parameters; true in the base.
  virtual bool ApplyGameLaunchParams(const CTndVariant&) { return true; }
  virtual void LoadGameAssets();
  // Games extend it and post 112196 at its end.
  virtual void LoadGameConfig();
  virtual void CreateMainContainer();
  virtual bool PostCloseRequest();
  virtual void DestroyModule();
  // Takes the game's layout and aux stages out of their window, once; they
  // live on with the game, whose views still point at them.
  void RemoveOwnStages();
  // Also known as ApplyGameId.
  virtual void OnPromoGameIdChanged() {}
  // Each game makes its sender and storage here (SetDataLogicProvider,
  // SetDataStorage).
  virtual bool CreateDataLogicProvider() = 0;
  virtual bool CreateDataStorage() = 0;
  virtual void AddGameAssets() {}
  // Also known as CreateGameScene.
  virtual void CreateGameStageUI(libvint::IStage*) {}
  // The header's exit and info buttons, the tier selector, the info bar
  // and the message box.
  virtual void CreateGameUI(libvint::IStage* layoutStage);
  virtual void CreateMessageBox(libvint::IStage* stage);
  // On "promogameTierSelector" (kind 1: the layout stage); true when it
  // exists already.
  virtual bool CreateTierSelector(libvint::IStage* stage, int32_t kind);
  virtual bool CreateInfobar(libvint::IStage* stage, int32_t kind);
  // Posts 112200 with the click's data.
  virtual int32_t OnInfoButton(const CTndVariant& data);
  // Toggles muted, which the button (when there is one) mirrors and the
  // setting keeps.
  virtual int32_t OnMuteButton();
  CTndPromoGameTierSelectorCtrl* GetTierSelector() { return m_tierSelector.get(); }
  // The game's full-screen message box on the aux stage; null without one.
  CTndFullScreenMsgBox* GetMessageBox() { return m_messageBox.get(); }
  CTndPromoGameInfobarCtrl* GetInfobar() { return m_infobar.get(); }
  // Ends the language step: posts 112194 once, whether the texts came or not.
  virtual void LoadLanguageFiles();
  // Also known as UpdateWindowTitle.
  virtual void ShowGameTitle();
  // The game stage of the orientation sized to the viewport's aspect fit;
  // nothing without that stage (not laid out).
  virtual CTndPromoGameStageFit::SFit LayoutGameStage(const libvint::SRect& viewport);
  virtual libvint::IStage* GetGameStage();
  virtual libvint::IStage* GetLayoutStage();
  virtual libvint::IStage* GetAuxStage();
  virtual int32_t GetAuxStageLevel();
  // Also known as UsesWindowSizedAuxStage.
  virtual bool AuxStageFillsWindow() { return true; }
  // Also known as GetPlayTier: the round's tier, else the launch tier.
  virtual int32_t GetCurrentTier();

  // Orientation: the game stage's part first (the app-module base's
  // components and the game's hook, under that stage's lock), then the
  // layout and the aux stage's views, each under its own stage's lock.
  // Also known as NotifyStageViews and NotifyStageViewsForOrientation.
  void OnOrientationLeave(int32_t orientation) override;
  void OnOrientationEnter(int32_t orientation) override;
  // Kind 0: the game stage (the app-module base's components), 2: the aux
  // stage, any other: the layout stage. Held weakly; false for no view.
  bool RegisterStageView(const std::shared_ptr<ITndAppCommonUIView>& view, int32_t kind);
  // The game's presentation on the game stage, before and after the stages
  // follow a new orientation; nothing in the base.
  virtual void OnGameStageLeave(int32_t, libvint::IStage*) {}
  virtual void OnGameStageEnter(int32_t, libvint::IStage*) {}
  // The layout stage's views resized to the stage of the orientation.
  virtual void RebindStageObjects(int32_t orientation, libvint::IStage* layoutStage);
  // Also known as OnAuxStageEnter.
  virtual void RebindAuxStage(int32_t orientation, libvint::IStage* auxStage);

  // Server exchange.
  virtual bool SendLogin();
  virtual bool SendPlay() { return false; }
  virtual bool SendCashout() { return false; }
  virtual bool SendSetRestoreState(const TTndString<char>& restoreState);
  // The value is not read: the storage forgets its round in any case.
  virtual bool SendFinishGame(const CTndVariant& value);
  virtual bool SendDebugCommand();
  // Also known as RestoreRound.
  virtual bool RestoreGameState() { return false; }
  virtual void ProcessServerMessages();
  virtual void AddLoginParams(CTndVariant&) {}
  // Also known as OnPlayAccepted.
  virtual void OnPlayReplyOk();
  // Entry rules; each reads the state being left. EnterStarted is also known
  // as EnterStarting, EnterLoginOk as EnterLoggedIn, EnterCashoutFailed as
  // EnterFinishFailed.
  virtual bool EnterStarted();
  virtual bool EnterLoggingIn();
  virtual bool EnterLoginOk();
  virtual bool EnterLoginFailed();
  virtual bool EnterReady();
  virtual bool EnterPlayFailed();
  virtual bool EnterCashoutFailed();
  virtual bool EnterGameState(int32_t) { return false; }
  // Also known as RequestExit: the error box's answer closes the game.
  virtual void OnErrorBoxClosed(int32_t result, const CTndVariant& userValue);
  virtual void OnNoTokensBoxClosed(int32_t result, const CTndVariant& userValue);
  // 108729 to the main window: the storage's tokens per tier.
  virtual void PublishTokensAvailable();

  // Texts in the info bar; nothing without one. ShowInfoText is also known
  // as ShowInfobarText, ShowInfoLangIdText as ShowInfobarTextId (the id goes
  // to the bar as "[alias]:id", for the game's localizer), HideInfoText as
  // ClearInfobar.
  virtual void ShowInfoText(const TTndString<char>& text, int32_t timeoutMs, bool animate);
  virtual void ShowInfoLangIdText(const TTndString<char>& languageId, int32_t timeoutMs, bool animate);
  virtual void ShowInfoTextColored(const TTndString<char>& text, uint32_t color, int32_t timeoutMs, bool animate);
  virtual void ShowInfoLangIdTextColored(const TTndString<char>& languageId, uint32_t color, int32_t timeoutMs,
                                         bool animate);
  virtual void HideInfoText();

  // The forced outcomes SendDebugCommand sends.
  std::vector<CTndVariant> m_forcedOutcomes;

 private:
  void WatchWindow();
  // The player's settings, looked up at first use when none was set.
  ITndCommonDBUserSettingsTable* UserSettings();
  bool BuildStageEntry(libvint::IStage* stage, const TTndString<char>& entry);
  libvint::IStage* CreateOwnStage(const TTndString<char>& entry, int32_t level, bool locked);
  bool IsOwnStage(libvint::IDisplayObject* sender);
  int32_t OnFrameMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  // 0 for a click on the exit or the info button, else -1.
  int32_t OnHeaderClick(libvint::IDisplayObject* sender, const CTndVariant& data);
  void OnLoadLayout();
  void OnReadyAndLanguage();
  void OnAssetsMessage();
  // Posts the stage's "resize" to the module's thread, through the post gate.
  void ListenToStageResize();
  // The stages fitted again to the window's client area; nothing while tiled.
  void OnWindowResized();
  // The tiler's area on the module's thread; an empty one untiles.
  void ApplyTileArea(const libvint::SRect& area);
  void FitStagesToWindow();
  void FitStageToViewport(libvint::IStage* stage, const libvint::SRect& viewport);
  // The technical-error box, or the exit when the game has no box.
  void ShowTechnicalError(bool unlessShowing);
  CTndVariant RequestInput();
  ITndPokerTokensTiersPromotionGameDataStorage* TiersStorage();

  bool m_beingDestroyed = false;
  bool m_loading = true;
  bool m_assetsPending = false;
  bool m_exitRequested = false;
  TTndString<char> m_definitionPath;
  TTndString<char> m_brandCode;
  TTndString<char> m_localizerAlias;
  TTndString<char> m_languageFilesPath;
  TTndString<char> m_assetGroupName;
  TTndString<char> m_promoGameId;
  TTndString<char> m_language;
  TTndString<char> m_noTokensTextId = "message.noAvailableTokens";
  TTndString<char> m_messageBoxName = kDefaultMessageBoxName;
  int32_t m_selectedTier = 0;
  int32_t m_responseTimeoutMs;
  std::mt19937_64 m_randomEngine;
  CTndVariant m_definition;
  CTndVariant m_debugOptions;
  libvint::IStage* m_layoutStage = nullptr;
  libvint::IStage* m_auxStage = nullptr;
  bool m_ownStagesRemoved = false;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> m_removedStages;
  std::shared_ptr<libvint::CDisplayObject> m_responseTimer;
  std::shared_ptr<CTndLoadingScreen> m_loadingScreen;
  std::shared_ptr<CTndFullScreenMsgBox> m_messageBox;
  std::shared_ptr<CTndPromoGameTierSelectorCtrl> m_tierSelector;
  std::shared_ptr<CTndPromoGameInfobarCtrl> m_infobar;
  // The header's objects on the layout stage (the stage owns them).
  std::weak_ptr<libvint::IDisplayObject> m_exitButton;
  std::weak_ptr<libvint::IDisplayObject> m_exitTouch;
  std::weak_ptr<libvint::IDisplayObject> m_infoButton;
  std::weak_ptr<libvint::IDisplayObject> m_infoTouch;
  std::weak_ptr<libvint::IDisplayObject> m_muteButton;
  std::weak_ptr<libvint::IDisplayObject> m_muteTouch;
  bool m_soundsMuted = false;
  TTndString<char> m_soundsMutedKey;
  ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  std::unique_ptr<ITndPokerPromotionGameDataLogicProvider> m_provider;
  std::unique_ptr<ITndPokerPromotionGameDataStorage> m_storage;
  libvint::CLangLocalizer* m_localizer = nullptr;

  std::recursive_mutex m_stateMutex;
  int32_t m_state = kStateConstructed;
  int32_t m_previousState = kStateConstructed;
  int32_t m_stateBeforePrevious = kStateConstructed;

  std::recursive_mutex m_queueMutex;
  std::deque<CTndVariant> m_serverMessages;

  // Closed by the window's "destroy": whoever still holds the module (the
  // games manager routing a reply from another thread) must not post to a
  // window that is being deleted. Shared with the listener.
  struct SPostGate {
    std::mutex mutex;
    bool open = true;
  };
  std::shared_ptr<SPostGate> m_postGate = std::make_shared<SPostGate>();
  std::shared_ptr<libvint::CEventListener> m_windowDestroyListener;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  bool m_tiled = false;
  libvint::SRect m_tileArea;
  // The views the layout and the aux stage hold; the stages own them.
  std::vector<std::weak_ptr<ITndAppCommonUIView>> m_layoutViews;
  std::vector<std::weak_ptr<ITndAppCommonUIView>> m_auxViews;
};

}  // namespace tndpokerlib
