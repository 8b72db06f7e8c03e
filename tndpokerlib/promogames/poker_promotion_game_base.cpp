#include "tndpokerlib/promogames/poker_promotion_game_base.h"

#include <cstring>
#include <utility>

#include "foundation/random_seed_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/popups/buyin/main_window_post.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/promogames/promo_game_definition.h"
#include "tndpokerlib/promogames/promo_game_infobar_ctrl.h"
#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"
#include "tndpokerlib/shell/loading_screen.h"
#include "tndpokerlib/shell/window_record.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kWmTimer = 275;
constexpr uint32_t kWmLButtonUp = 514;
constexpr int32_t kGameStageKind = 0;
constexpr int32_t kLayoutStageKind = 1;
constexpr int32_t kAuxStageKind = 2;
constexpr const char* kTechnicalErrorTextId = "message.error.technical";
constexpr const char* kLoggingInTextId = "message.loggingin";

libvint::CDisplayObject* AsObject(libvint::IStage* stage) { return dynamic_cast<libvint::CDisplayObject*>(stage); }

// Runs `step` with the stage locked; nothing for no stage.
template <typename TStep>
void WithStageLocked(libvint::IStage* stage, TStep step) {
  libvint::CDisplayObject* object = AsObject(stage);
  if (object == nullptr) return;
  object->Lock();
  step(object);
  object->Unlock();
}

void Log(const char* function, const TTndString<char>& text) {
  libvint::TndEngineLog(TTndString<char>::Format("[CTndPokerPromotionGameBase::%s] %s", function, text.c_str()));
}

}  // namespace

CTndPokerPromotionGameBase::CTndPokerPromotionGameBase()
    : m_language(CTndPromoGameDefinition::kDefaultLanguage),
      m_responseTimeoutMs(CTndPromoGameDefinition::kDefaultResponseTimeoutMs),
      m_randomEngine(CTndRandomSeedProvider::GetInstance()->NextSeed()) {}

CTndPokerPromotionGameBase::~CTndPokerPromotionGameBase() {
  m_beingDestroyed = true;
  {
    const std::lock_guard gate(m_postGate->mutex);
    libvint::IWindow* window = m_postGate->open ? GetWindow() : nullptr;
    if (window != nullptr && m_windowDestroyListener) window->RemoveEventListener(m_windowDestroyListener);
    m_postGate->open = false;
  }
  ArmResponseTimer(false);
  m_storage.reset();
  m_provider.reset();
  libvint::IWindow* window = m_ownStagesRemoved ? nullptr : GetWindow();
  for (libvint::IStage* stage : {m_layoutStage, m_auxStage}) {
    if (window != nullptr && stage != nullptr) window->RemoveStage(stage);
  }
  // Held while it is emptied: when a reply's router on another thread lets go
  // of the game last, the window may be dropping the stage at the same time.
  const std::shared_ptr<libvint::IStage> stage = ShareLandscapeStage();
  WithStageLocked(stage.get(), [](libvint::CDisplayObject* object) { object->RemoveChildren(); });
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (assets != nullptr && !m_assetGroupName.empty()) assets->RemoveGroupResourcesByName(m_assetGroupName, false);
}

bool CTndPokerPromotionGameBase::Initialize(libvint::IStage* stage, void* params) {
  int64_t moduleId = 0;
  if (params != nullptr) {
    const auto& args = *static_cast<const CTndVariant*>(params);
    const TTndString<char>& gameId = TndRecord::Text(TndRecord::Member(args, "gameId"));
    if (!gameId.empty() && gameId != m_promoGameId) {
      m_promoGameId = gameId;
      OnPromoGameIdChanged();
    }
    moduleId = TndRecord::Member(args, "gameModuleId").ToInt64();
  }
  if (!Start(stage, moduleId != 0 ? &moduleId : nullptr)) return false;
  WatchWindow();
  if (!LoadGameDefinition() || !CreateDataLogicProvider() || !CreateDataStorage() || !m_provider || !m_storage) {
    Log("Initialize", "The game's definition, sender or storage is missing: " + m_definitionPath);
    return false;
  }
  LoadDesignedViewport(m_definition);
  const CTndVariant& variables = GetVariables();
  m_localizerAlias = CTndPromoGameDefinition::ReadString(variables, "gameLangLocalizerAlias", "");
  if (m_localizerAlias.empty()) return false;
  m_localizer = libvint::CBoss::GetInstance()->GetOrCreateLocalizer(m_localizerAlias);
  if (m_localizer == nullptr) return false;
  m_noTokensTextId = CTndPromoGameDefinition::ReadString(variables, "langIdNoMoreAvailableTokens", m_noTokensTextId);
  m_messageBoxName =
      CTndPromoGameDefinition::ReadString(variables, "displayObjectContainerMessageBoxId", m_messageBoxName);
  m_languageFilesPath = CTndPromoGameDefinition::ReadString(variables, "gameLanguageFilesPath", "");

  m_responseTimer = std::make_shared<libvint::CDisplayObject>();
  WithStageLocked(GetLandscapeStage(), [&](libvint::CDisplayObject* object) { object->AddChild(m_responseTimer); });
  SetState(kStateStarted);
  return true;
}

void CTndPokerPromotionGameBase::WatchWindow() {
  libvint::IWindow* window = GetWindow();
  if (window == nullptr || m_windowDestroyListener) return;
  const std::shared_ptr<SPostGate> gate = m_postGate;
  m_windowDestroyListener = libvint::CEventListener::Create("destroy", [gate](libvint::IEvent*) {
    const std::lock_guard lock(gate->mutex);
    gate->open = false;
  });
  window->AddEventListener(m_windowDestroyListener);
}

bool CTndPokerPromotionGameBase::Load(const TLoadedCallback&, void* argument) {
  if (argument == nullptr || !ApplyLaunchParams(*static_cast<const CTndVariant*>(argument))) return false;
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (creator == nullptr) return false;
  const CTndPromoGameDefinition::SStageNames names = CTndPromoGameDefinition::ReadStageNames(m_definition);
  const CTndVariant& preloader = TndRecord::Member(m_definition, names.preloaderLandscape.c_str());
  if (!TndRecord::IsArray(preloader) || TndRecord::Elements(preloader).empty()) {
    Log("Load", "The definition has no preloader: " + m_definitionPath);
    return false;
  }
  libvint::IWindow* window = GetWindow();
  if (window == nullptr) return false;
  TndApplyWindowRecord(window, TndRecord::Member(m_definition, "window"));
  ShowGameTitle();
  m_debugOptions = TndRecord::Member(m_definition, "game_debug_options");

  BuildStageEntry(GetLandscapeStage(), names.preloaderLandscape);
  WithStageLocked(GetLandscapeStage(), [&](libvint::CDisplayObject*) {
    GetLandscapeStage()->SetOrder(0);
    GetLandscapeStage()->SetViewportRect({0, 0, window->GetClientWidth(), window->GetClientHeight()});
  });
  libvint::IStage* stage = GetLandscapeStage();
  auto* root = AsObject(stage);
  if (root != nullptr) {
    auto screen = std::make_shared<CTndLoadingScreen>();
    root->Lock();
    const bool made = screen->Create(std::dynamic_pointer_cast<libvint::IDisplayObject>(root->shared_from_this()), {});
    if (made) screen->Show(true);
    root->Unlock();
    if (made) {
      m_loadingScreen = screen;
      AddModuleComponent(screen);
    }
  }
  RegisterOrientationListener();
  SendLogin();
  PostToSelf(VRM_TNDPOKERLIB_PROMO_GAME_LOAD_LAYOUT);
  return true;
}

int32_t CTndPokerPromotionGameBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_beingDestroyed) return 0;
  const std::lock_guard lock(GetModuleMutex());
  if (!IsOwnStage(sender)) return -1;
  if (CTndAppGameModuleBase::OnMessage(sender, id, data) == 0) return 0;
  return OnFrameMessage(sender, id, data);
}

int32_t CTndPokerPromotionGameBase::OnFrameMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_PROMO_GAME_LOAD_LAYOUT:
      OnLoadLayout();
      return 0;
    case VRM_TNDPOKERLIB_PROMO_GAME_STEP_112193:
      OnReadyAndLanguage();
      return 0;
    case VRM_TNDPOKERLIB_PROMO_GAME_LANGUAGE_LOADED:
      LoadGameAssets();
      return 0;
    case VRM_TNDPOKERLIB_PROMO_GAME_ASSETS_READY:
      LoadGameConfig();
      return 0;
    case VRM_TNDPOKERLIB_PROMO_GAME_START:
      CreateMainContainer();
      return 0;
    case VRM_TNDPOKERLIB_PROMO_GAME_STEP_112199:
      ProcessServerMessages();
      return 0;
    case VRM_TNDPOKERLIB_GAME_EXIT_REQUEST:
      PostCloseRequest();
      return 0;
    case VRM_TNDPOKERLIB_TABLE_STAGE_RESIZE:
      if (sender == nullptr) return -1;
      if (TndRecord::MemberPointer(data, "right") == nullptr) {
        OnWindowResized();
      } else {
        ApplyTileArea({TndRecord::Int32Member(data, "left"), TndRecord::Int32Member(data, "top"),
                       TndRecord::Int32Member(data, "right"), TndRecord::Int32Member(data, "bottom")});
      }
      return 0;
    case VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED:
      // Every module of the window refits to the bar: not consumed.
      OnWindowResized();
      return -1;
    case VRM_TNDPOKERLIB_CACHED_ASSETS_READY:
    case kAssetsLoadedMessage:
    case kAssetsCanceledMessage:
      OnAssetsMessage();
      return -1;
    case kWmTimer:
      if (sender == nullptr || sender != m_responseTimer.get()) return -1;
      switch (GetState()) {
        case kStateLoggingIn:
          SetState(kStateLoginFailed);
          return 0;
        case kStatePlaySent:
          SetState(kStatePlayFailed);
          return 0;
        case kStateCashoutSent:
          SetState(kStateCashoutFailed);
          return 0;
        default:
          return -1;
      }
    case kWmLButtonUp:
      return OnHeaderClick(sender, data);
    case VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST:
      if (sender == nullptr) return -1;
      DestroyModule();
      return 0;
    default:
      return -1;
  }
}

void CTndPokerPromotionGameBase::GetStages(std::vector<libvint::IStage*>& stages) {
  if (!IsLoading()) {
    for (libvint::IStage* stage : {m_layoutStage, m_auxStage}) {
      if (stage != nullptr) stages.push_back(stage);
    }
  }
  CTndAppGameModuleBase::GetStages(stages);
}

bool CTndPokerPromotionGameBase::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && out != nullptr && std::strcmp(interfaceId, kTndPokerPromotionGameInterfaceId) == 0) {
    *out = static_cast<ITndPokerPromotionGame*>(this);
    return true;
  }
  if (interfaceId != nullptr && out != nullptr && std::strcmp(interfaceId, ITndTileableGameModule::kInterfaceId) == 0) {
    *out = static_cast<ITndTileableGameModule*>(this);
    return true;
  }
  return CTndAppGameModuleBase::QueryInterface(interfaceId, out);
}

bool CTndPokerPromotionGameBase::RequestClose() {
  if (m_beingDestroyed) return true;
  PostCloseRequest();
  return false;
}

int32_t CTndPokerPromotionGameBase::OnPromoGameMessage(const CTndVariant& message) {
  {
    const std::lock_guard lock(m_queueMutex);
    CTndVariant copy;
    copy.DeepCopyFrom(message);
    m_serverMessages.push_back(std::move(copy));
  }
  PostToSelf(VRM_TNDPOKERLIB_PROMO_GAME_STEP_112199);
  return 0;
}

TTndString<char> CTndPokerPromotionGameBase::GetGameId() {
  const std::lock_guard lock(GetModuleMutex());
  return m_promoGameId;
}

void CTndPokerPromotionGameBase::SetPromoGameId(const TTndString<char>& gameId) {
  const std::lock_guard lock(GetModuleMutex());
  m_promoGameId = gameId;
}

bool CTndPokerPromotionGameBase::ApplyLaunchParams(const CTndVariant& params) {
  if (!CTndPromoGameDefinition::ApplyLaunchParams(params, m_language, m_selectedTier)) return false;
  return ApplyGameLaunchParams(params);
}

int32_t CTndPokerPromotionGameBase::HandleServerMessage(const CTndVariant& message) {
  if (!m_storage) return kNoStorage;
  const int32_t result = m_storage->Parse(message);
  if (result == ITndPokerPromotionGameDataStorage::kReplyAccepted) {
    if (m_storage->IsLoginReply()) {
      SetState(kStateLoginOk);
      if (!IsLoading()) SetState(kStateReady);
    } else if (m_storage->IsPlayReply()) {
      OnPlayReplyOk();
    } else if (m_storage->IsCashoutReply()) {
      SetState(kStateCashoutOk);
    } else {
      return kReplyOfNoKind;
    }
  } else if (result == ITndPokerPromotionGameDataStorage::kReplyError) {
    if (m_storage->IsLoginReply()) {
      SetState(kStateLoginFailed);
    } else if (m_storage->IsPlayReply()) {
      SetState(kStatePlayFailed);
    } else if (m_storage->IsCashoutReply()) {
      SetState(kStateCashoutFailed);
    }
  }
  return result;
}

int32_t CTndPokerPromotionGameBase::GetState() {
  const std::lock_guard lock(m_stateMutex);
  return m_state;
}

int32_t CTndPokerPromotionGameBase::GetPreviousState() {
  const std::lock_guard lock(m_stateMutex);
  return m_previousState;
}

int32_t CTndPokerPromotionGameBase::GetStateBeforePrevious() {
  const std::lock_guard lock(m_stateMutex);
  return m_stateBeforePrevious;
}

void CTndPokerPromotionGameBase::SetState(int32_t state) {
  const std::lock_guard lock(m_stateMutex);
  bool enter = false;
  switch (state) {
    case kStateStarted:
      enter = EnterStarted();
      break;
    case kStateLoggingIn:
      enter = EnterLoggingIn();
      break;
    case kStateLoginOk:
      enter = EnterLoginOk();
      break;
    case kStateLoginFailed:
      enter = EnterLoginFailed();
      break;
    case kStateReady:
      enter = EnterReady();
      break;
    case kStatePlayFailed:
      enter = EnterPlayFailed();
      break;
    case kStateCashoutFailed:
      enter = EnterCashoutFailed();
      break;
    default:
      enter = EnterGameState(state);
      break;
  }
  if (!enter) return;
  m_stateBeforePrevious = m_previousState;
  m_previousState = m_state;
  m_state = state;
}

bool CTndPokerPromotionGameBase::IsLoading() {
  const std::lock_guard lock(GetModuleMutex());
  return m_loading;
}

TTndString<char> CTndPokerPromotionGameBase::GetLanguage() {
  const std::lock_guard lock(GetModuleMutex());
  return m_language;
}

int32_t CTndPokerPromotionGameBase::GetSelectedTier() {
  const std::lock_guard lock(GetModuleMutex());
  return m_selectedTier;
}

int32_t CTndPokerPromotionGameBase::GetServerResponseTimeout() {
  const std::lock_guard lock(GetModuleMutex());
  return m_responseTimeoutMs;
}

TTndString<char> CTndPokerPromotionGameBase::GetLocalizerAlias() {
  const std::lock_guard lock(GetModuleMutex());
  return m_localizerAlias;
}

TTndString<char> CTndPokerPromotionGameBase::GetText(const TTndString<char>& languageId) {
  if (m_localizer == nullptr) return {};
  return m_localizer->GetText(languageId, false);
}

void CTndPokerPromotionGameBase::SetDataLogicProvider(std::unique_ptr<ITndPokerPromotionGameDataLogicProvider> p) {
  m_provider = std::move(p);
}

void CTndPokerPromotionGameBase::SetDataStorage(std::unique_ptr<ITndPokerPromotionGameDataStorage> storage) {
  m_storage = std::move(storage);
}

const CTndVariant& CTndPokerPromotionGameBase::GetVariables() const {
  return CTndPromoGameDefinition::Variables(m_definition);
}

void CTndPokerPromotionGameBase::PostToSelf(uint32_t id, const CTndVariant& data) {
  const std::lock_guard gate(m_postGate->mutex);
  if (!m_postGate->open) return;
  const std::shared_ptr<libvint::IStage> stage = ShareLandscapeStage();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage.get());
  if (object != nullptr) object->PostMessage(id, data);
}

bool CTndPokerPromotionGameBase::LoadGameDefinition() {
  return CTndPromoGameDefinition::Load(m_definitionPath, m_brandCode, m_definition);
}

void CTndPokerPromotionGameBase::LoadGameAssets() {
  if (!IsLoading()) return;
  m_assetGroupName = CTndPromoGameDefinition::ReadString(GetVariables(), "gameAssetsGroupName", "");
  CTndVariant lists;
  lists.SetType(CTndVariant::TYPE_MAP, true);
  CTndPromoGameDefinition::CollectAssets(m_definition, m_assetGroupName, lists);
  AddGameAssets();
  SetAssetLists(lists);
  m_assetsPending = true;
  OnAssetsMessage();
}

void CTndPokerPromotionGameBase::OnAssetsMessage() {
  if (!m_assetsPending || !IsLoading() || !PollAssetsLoading()) return;
  m_assetsPending = false;
  PostToSelf(VRM_TNDPOKERLIB_PROMO_GAME_ASSETS_READY);
}

void CTndPokerPromotionGameBase::LoadGameConfig() {
  if (!IsLoading()) return;
  m_responseTimeoutMs = CTndPromoGameDefinition::ResponseTimeoutMs(m_definition);
  const CTndPromoGameDefinition::SStageNames names = CTndPromoGameDefinition::ReadStageNames(m_definition);
  BuildStageEntry(GetLandscapeStage(), names.gameLandscape);
  if (m_layoutStage == nullptr) m_layoutStage = CreateOwnStage(names.layoutLandscape, 2, false);
  if (m_auxStage == nullptr && !names.auxLandscape.empty()) {
    m_auxStage = CreateOwnStage(names.auxLandscape, GetAuxStageLevel(), !AuxStageFillsWindow());
  }
  WithStageLocked(GetGameStage(), [&](libvint::CDisplayObject*) { CreateGameStageUI(GetGameStage()); });
  WithStageLocked(GetLayoutStage(), [&](libvint::CDisplayObject*) { CreateGameUI(GetLayoutStage()); });
  WithStageLocked(GetAuxStage(), [&](libvint::CDisplayObject*) { CreateMessageBox(GetAuxStage()); });
}

void CTndPokerPromotionGameBase::CreateMainContainer() {
  if (!IsLoading()) return;
  libvint::IWindow* window = GetWindow();
  if (window == nullptr) return;
  {
    const std::lock_guard lock(GetModuleMutex());
    m_loading = false;
  }
  if (m_loadingScreen) {
    WithStageLocked(GetLandscapeStage(), [&](libvint::CDisplayObject*) { m_loadingScreen->Show(false); });
  }
  WithStageLocked(GetLandscapeStage(), [&](libvint::CDisplayObject* stage) {
    GetLandscapeStage()->SetOrder(1);
    auto* main = dynamic_cast<libvint::CDisplayObject*>(GetLandscapeStage()->FindObjectByName(kMainContainerName));
    if (main != nullptr) main->SetVisible(true);
    stage->RequestLayout();
  });
  FitStagesToWindow();
  ShowStagesByDeviceOrientation(GetDeviceOrientation());
  if (GetState() == kStateLoginFailed) SetState(kStateLoginFailed);
}

void CTndPokerPromotionGameBase::RemoveOwnStages() {
  libvint::IWindow* window = GetWindow();
  if (m_ownStagesRemoved || window == nullptr) return;
  m_ownStagesRemoved = true;
  for (libvint::IStage* stage : {m_layoutStage, m_auxStage}) {
    libvint::CDisplayObject* object = AsObject(stage);
    if (object == nullptr) continue;
    m_removedStages.push_back(object->shared_from_this());
    window->RemoveStage(stage);
  }
}

bool CTndPokerPromotionGameBase::PostCloseRequest() {
  PostToSelf(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
  return false;
}

void CTndPokerPromotionGameBase::DestroyModule() {
  m_beingDestroyed = true;
  // The modules manager hides and closes the window when the module's stage
  // is its last one; the game may outlive its entry there (a reply in flight
  // holds it), and its stages would keep the window up, drawn by nothing.
  RemoveOwnStages();
  libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
  if (modules != nullptr) modules->DestroyGameModule(GetModuleId(), true, true);
}

void CTndPokerPromotionGameBase::CreateGameUI(libvint::IStage* layoutStage) {
  if (layoutStage == nullptr) return;
  m_exitButton = layoutStage->FindObjectByNameShared(kExitButtonName);
  m_exitTouch = layoutStage->FindObjectByNameShared(TTndString<char>(kExitButtonName) + "TouchContainer");
  m_infoButton = layoutStage->FindObjectByNameShared(kInfoButtonName);
  m_infoTouch = layoutStage->FindObjectByNameShared(TTndString<char>(kInfoButtonName) + "TouchContainer");
  m_muteButton = layoutStage->FindObjectByNameShared(kMuteButtonName);
  m_muteTouch = layoutStage->FindObjectByNameShared(TTndString<char>(kMuteButtonName) + "TouchContainer");
  // The flag is the state, stored with the player's settings; the button
  // only mirrors it, so a header with just the touch container still mutes.
  CTndVariant stored;
  if (!m_soundsMutedKey.empty() && UserSettings() != nullptr &&
      UserSettings()->GetValue(m_soundsMutedKey.c_str(), stored)) {
    m_soundsMuted = stored.ToBool();
  }
  if (auto* mute = dynamic_cast<libvint::CDisplayObject*>(m_muteButton.lock().get())) mute->SetSelected(m_soundsMuted);
  CreateTierSelector(layoutStage, kLayoutStageKind);
  CreateInfobar(layoutStage, kLayoutStageKind);
  CreateMessageBox(layoutStage);
}

bool CTndPokerPromotionGameBase::CreateTierSelector(libvint::IStage* stage, int32_t kind) {
  if (m_tierSelector) return true;
  if (stage == nullptr) return false;
  const std::shared_ptr<libvint::IDisplayObject> object = stage->FindObjectByNameShared(kTierSelectorName);
  auto selector = std::make_shared<CTndPromoGameTierSelectorCtrl>();
  if (!object || !selector->Create(object, m_definition)) return false;
  m_tierSelector = selector;
  RegisterStageView(selector, kind);
  AddMessageCallback(selector);
  selector->Show(true);
  selector->SelectTier(GetSelectedTier(), false, true);
  return true;
}

bool CTndPokerPromotionGameBase::CreateInfobar(libvint::IStage* stage, int32_t kind) {
  if (m_infobar) return true;
  if (stage == nullptr) return false;
  const std::shared_ptr<libvint::IDisplayObject> object = stage->FindObjectByNameShared(kInfobarName);
  auto bar = std::make_shared<CTndPromoGameInfobarCtrl>();
  if (!object || !bar->Create(object, m_definition)) return false;
  m_infobar = bar;
  RegisterStageView(bar, kind);
  AddMessageCallback(bar);
  bar->Show(true);
  return true;
}

int32_t CTndPokerPromotionGameBase::OnInfoButton(const CTndVariant& data) {
  PostToSelf(VRM_TNDPOKERLIB_PROMO_GAME_STEP_112200, data);
  return 0;
}

int32_t CTndPokerPromotionGameBase::OnMuteButton() {
  m_soundsMuted = !m_soundsMuted;
  if (auto* mute = dynamic_cast<libvint::CDisplayObject*>(m_muteButton.lock().get())) {
    // The render thread lays the button's stage out under its lock.
    const CTndStageLock lock(mute->GetStage());
    mute->SetSelected(m_soundsMuted);
  }
  if (!m_soundsMutedKey.empty() && UserSettings() != nullptr) {
    UserSettings()->SetValue(m_soundsMutedKey.c_str(), CTndVariant(m_soundsMuted));
  }
  return 0;
}

ITndCommonDBUserSettingsTable* CTndPokerPromotionGameBase::UserSettings() {
  if (m_userSettings == nullptr) {
    m_userSettings =
        FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerServiceContainer()->GetDataStore(), kUserSettingsTableGuid);
  }
  return m_userSettings;
}

bool CTndPokerPromotionGameBase::AreSoundsMuted() {
  const std::lock_guard lock(GetModuleMutex());
  return m_soundsMuted;
}

int64_t CTndPokerPromotionGameBase::PlaySound(const TTndString<char>& sound, bool loop, int64_t playArgument,
                                              float volume, bool unbound) {
  CTndPokerSoundsManager* sounds = nullptr;
  if (AreSoundsMuted() || !TndQueryPokerService(kTndPokerSoundsManagerGuid, &sounds)) return -1;
  libvint::IStage* stage = GetGameStage();
  const bool hidden = stage == nullptr || !stage->IsActive();
  if (hidden && !loop && !unbound) return -1;
  return sounds->Play(sound, unbound ? nullptr : stage, loop, playArgument, hidden ? 0.0f : volume, false);
}

bool CTndPokerPromotionGameBase::StopSound(int64_t handle) {
  CTndPokerSoundsManager* sounds = nullptr;
  return TndQueryPokerService(kTndPokerSoundsManagerGuid, &sounds) && sounds->StopSound(handle);
}

int32_t CTndPokerPromotionGameBase::OnHeaderClick(libvint::IDisplayObject* sender, const CTndVariant& data) {
  if (sender == nullptr) return -1;
  if (sender == m_exitButton.lock().get() || sender == m_exitTouch.lock().get()) {
    PostToSelf(VRM_TNDPOKERLIB_GAME_EXIT_REQUEST);
    return 0;
  }
  if (sender == m_infoButton.lock().get() || sender == m_infoTouch.lock().get()) return OnInfoButton(data);
  if (sender == m_muteButton.lock().get() || sender == m_muteTouch.lock().get()) return OnMuteButton();
  return -1;
}

void CTndPokerPromotionGameBase::CreateMessageBox(libvint::IStage* stage) {
  if (m_messageBox || stage == nullptr) return;
  libvint::IDisplayObject* object = stage->FindObjectByName(m_messageBoxName);
  if (object == nullptr) return;
  auto box = std::make_shared<CTndFullScreenMsgBox>();
  if (!box->Create(object->GetSharedPtr(), {})) return;
  m_messageBox = box;
  RegisterStageView(box, stage == m_auxStage ? kAuxStageKind : kLayoutStageKind);
  AddMessageCallback(box);
}

void CTndPokerPromotionGameBase::LoadLanguageFiles() {
  if (m_localizer != nullptr && !m_languageFilesPath.empty()) {
    const TTndString<char> language = CTndPromoGameDefinition::LanguageOrDefault(GetLanguage());
    if (!m_localizer->LoadFile(m_languageFilesPath + language + ".txt", language, false) &&
        language != CTndPromoGameDefinition::kDefaultLanguage) {
      m_localizer->LoadFile(m_languageFilesPath + CTndPromoGameDefinition::kDefaultLanguage + ".txt",
                            CTndPromoGameDefinition::kDefaultLanguage, false);
    }
  }
  ShowGameTitle();
  if (IsLoading()) PostToSelf(VRM_TNDPOKERLIB_PROMO_GAME_LANGUAGE_LOADED);
}

void CTndPokerPromotionGameBase::ShowGameTitle() {
  libvint::IWindow* window = GetWindow();
  const TTndString<char> titleId = CTndPromoGameDefinition::ReadString(GetVariables(), "gameTitleLangId", "");
  if (window == nullptr || titleId.empty()) return;
  const TTndString<char> title = GetText(titleId);
  if (!title.empty()) window->SetTitle(title.c_str());
}

bool CTndPokerPromotionGameBase::RegisterStageView(const std::shared_ptr<ITndAppCommonUIView>& view, int32_t kind) {
  if (!view) return false;
  if (kind == kGameStageKind) return AddModuleComponent(view);
  libvint::IStage* stage = kind == kAuxStageKind ? GetAuxStage() : GetLayoutStage();
  CTndStageLock lock(stage);
  (kind == kAuxStageKind ? m_auxViews : m_layoutViews).push_back(view);
  return true;
}

namespace {

std::vector<std::shared_ptr<ITndAppCommonUIView>> LiveViews(
    const std::vector<std::weak_ptr<ITndAppCommonUIView>>& views) {
  std::vector<std::shared_ptr<ITndAppCommonUIView>> live;
  for (const auto& view : views) {
    if (auto held = view.lock()) live.push_back(std::move(held));
  }
  return live;
}

}  // namespace

void CTndPokerPromotionGameBase::OnOrientationLeave(int32_t orientation) {
  const std::lock_guard lock(GetModuleMutex());
  if (IsLoading()) return;
  {
    CTndStageLock gameLock(GetGameStage());
    CTndAppGameModuleBase::OnOrientationLeave(orientation);
    OnGameStageLeave(orientation, GetGameStage());
  }
  for (auto [stage, views] : {std::pair{GetLayoutStage(), &m_layoutViews}, std::pair{GetAuxStage(), &m_auxViews}}) {
    CTndStageLock stageLock(stage);
    for (const auto& view : LiveViews(*views)) view->SetOrientation(orientation, 0);
  }
}

void CTndPokerPromotionGameBase::OnOrientationEnter(int32_t orientation) {
  const std::lock_guard lock(GetModuleMutex());
  if (IsLoading()) return;
  {
    CTndStageLock gameLock(GetGameStage());
    CTndAppGameModuleBase::OnOrientationEnter(orientation);
    OnGameStageEnter(orientation, GetGameStage());
  }
  if (libvint::IStage* layout = GetLayoutStage()) {
    CTndStageLock layoutLock(layout);
    RebindStageObjects(orientation, layout);
  }
  if (libvint::IStage* aux = GetAuxStage()) {
    CTndStageLock auxLock(aux);
    RebindAuxStage(orientation, aux);
  }
}

void CTndPokerPromotionGameBase::RebindStageObjects(int32_t orientation, libvint::IStage* layoutStage) {
  for (const auto& view : LiveViews(m_layoutViews)) view->Resize(orientation, layoutStage);
}

void CTndPokerPromotionGameBase::RebindAuxStage(int32_t orientation, libvint::IStage* auxStage) {
  for (const auto& view : LiveViews(m_auxViews)) view->Resize(orientation, auxStage);
}

libvint::IStage* CTndPokerPromotionGameBase::GetGameStage() { return GetLandscapeStage(); }
libvint::IStage* CTndPokerPromotionGameBase::GetLayoutStage() { return m_layoutStage; }
libvint::IStage* CTndPokerPromotionGameBase::GetAuxStage() { return m_auxStage; }
int32_t CTndPokerPromotionGameBase::GetAuxStageLevel() { return 3; }

int32_t CTndPokerPromotionGameBase::GetCurrentTier() {
  ITndPokerTokensTiersPromotionGameDataStorage* storage = TiersStorage();
  const int32_t roundTier = storage != nullptr ? storage->GetRoundTier() : -1;
  if (roundTier >= 0) return roundTier;
  // Without a selector (or before it has a selection) the launch tier.
  const int32_t selected = m_tierSelector ? m_tierSelector->GetSelectedTier() : -1;
  return selected >= 0 ? selected : GetSelectedTier();
}

CTndVariant CTndPokerPromotionGameBase::RequestInput() {
  CTndVariant input;
  input.SetType(CTndVariant::TYPE_MAP, true);
  input.SetKey("promogameId", GetGameId());
  return input;
}

bool CTndPokerPromotionGameBase::SendLogin() {
  if (!m_provider) return false;
  CTndVariant input = RequestInput();
  AddLoginParams(input);
  SetState(kStateLoggingIn);
  if (m_provider->Login(input)) return true;
  SetState(kStateLoginFailed);
  return false;
}

bool CTndPokerPromotionGameBase::SendSetRestoreState(const TTndString<char>& restoreState) {
  if (!m_provider) return false;
  CTndVariant input = RequestInput();
  input.SetKey("tier", CTndVariant(GetCurrentTier()));
  if (!restoreState.empty()) input.SetKey("restoreState", restoreState);
  return m_provider->SetRestoreState(input);
}

bool CTndPokerPromotionGameBase::SendFinishGame(const CTndVariant&) {
  if (m_storage) m_storage->ResetRound();
  if (!m_provider) return false;
  CTndVariant input = RequestInput();
  input.SetKey("tier", CTndVariant(GetCurrentTier()));
  return m_provider->FinishGame(input);
}

bool CTndPokerPromotionGameBase::SendDebugCommand() {
  if (m_forcedOutcomes.empty() || !m_provider) return false;
  CTndVariant outcomes;
  outcomes.SetType(CTndVariant::TYPE_VECTOR);
  for (const CTndVariant& outcome : m_forcedOutcomes) outcomes.PushBack(outcome);
  CTndVariant action;
  action.SetKey("action", "addForcedOutcome");
  action.SetKey("forcedOutcomes", outcomes);
  CTndVariant command = RequestInput();
  command.SetKey("action", action);
  return m_provider->Debug(command);
}

void CTndPokerPromotionGameBase::ProcessServerMessages() {
  for (;;) {
    CTndVariant message;
    {
      const std::lock_guard lock(m_queueMutex);
      if (m_serverMessages.empty()) return;
      message = std::move(m_serverMessages.front());
      m_serverMessages.pop_front();
    }
    HandleServerMessage(message);
  }
}

void CTndPokerPromotionGameBase::OnPlayReplyOk() {
  SetState(kStatePlayOk);
  SetState(kStateAfterPlay);
}

bool CTndPokerPromotionGameBase::EnterStarted() { return m_state == kStateConstructed; }

bool CTndPokerPromotionGameBase::EnterLoggingIn() {
  if (m_state == kStateStarted) {
    ArmResponseTimer(true);
  } else if (m_state != kStateLoggingIn) {
    return false;
  }
  ShowInfoText(GetText(kLoggingInTextId), 0, true);
  return true;
}

bool CTndPokerPromotionGameBase::EnterLoginOk() {
  if (m_state != kStateLoggingIn) return false;
  ArmResponseTimer(false);
  return true;
}

bool CTndPokerPromotionGameBase::EnterLoginFailed() {
  if (m_state != kStateLoggingIn && m_state != kStateLoginFailed) return false;
  ArmResponseTimer(false);
  HideInfoText();
  if (IsLoading()) return true;
  ShowTechnicalError(true);
  return true;
}

bool CTndPokerPromotionGameBase::EnterReady() {
  if (m_state == kStateLoggingIn) return false;
  if (m_state != kStateLoginFailed) return true;
  ShowTechnicalError(false);
  return false;
}

bool CTndPokerPromotionGameBase::EnterPlayFailed() {
  if (m_state != kStatePlaySent) return false;
  ArmResponseTimer(false);
  ShowTechnicalError(false);
  return true;
}

bool CTndPokerPromotionGameBase::EnterCashoutFailed() {
  if (m_state != kStateCashoutSent) return false;
  ArmResponseTimer(false);
  HideInfoText();
  ShowTechnicalError(false);
  return true;
}

void CTndPokerPromotionGameBase::OnErrorBoxClosed(int32_t, const CTndVariant&) {
  PostToSelf(VRM_TNDPOKERLIB_GAME_EXIT_REQUEST);
}

void CTndPokerPromotionGameBase::OnNoTokensBoxClosed(int32_t result, const CTndVariant& userValue) {
  OnErrorBoxClosed(result, userValue);
}

void CTndPokerPromotionGameBase::PublishTokensAvailable() {
  ITndPokerTokensTiersPromotionGameDataStorage* storage = TiersStorage();
  if (storage == nullptr) return;
  CTndVariant tokens;
  tokens.SetType(CTndVariant::TYPE_VECTOR);
  for (int32_t tier = 0; tier < storage->GetTierCount(); ++tier) tokens.PushBack(CTndVariant(storage->GetTokens(tier)));
  CTndVariant data;
  data.SetKey("tokensAvailable", tokens);
  CTndVariant report;
  report.SetKey("gameId", GetGameId());
  report.SetKey("data", data);
  TndPostToMainWindow(VRM_TNDPOKERLIB_PROMO_GAME_TOKENS_UPDATED, report);
}

void CTndPokerPromotionGameBase::ShowInfoText(const TTndString<char>& text, int32_t timeoutMs, bool animate) {
  if (m_infobar) m_infobar->ShowText(text, timeoutMs, animate);
}

void CTndPokerPromotionGameBase::ShowInfoLangIdText(const TTndString<char>& languageId, int32_t timeoutMs,
                                                    bool animate) {
  if (!m_infobar) return;
  m_infobar->ShowLangIdText(TTndString<char>::Format("[%s]:%s", GetLocalizerAlias().c_str(), languageId.c_str()),
                            timeoutMs, animate);
}

void CTndPokerPromotionGameBase::ShowInfoTextColored(const TTndString<char>& text, uint32_t color, int32_t timeoutMs,
                                                     bool animate) {
  if (!m_infobar) return;
  m_infobar->SetNextTextColor(color);
  m_infobar->ShowText(text, timeoutMs, animate);
}

void CTndPokerPromotionGameBase::ShowInfoLangIdTextColored(const TTndString<char>& languageId, uint32_t color,
                                                           int32_t timeoutMs, bool animate) {
  if (!m_infobar) return;
  m_infobar->SetNextTextColor(color);
  m_infobar->ShowLangIdText(languageId, timeoutMs, animate);
}

void CTndPokerPromotionGameBase::HideInfoText() {
  if (m_infobar) m_infobar->HideText();
}

bool CTndPokerPromotionGameBase::BuildStageEntry(libvint::IStage* stage, const TTndString<char>& entry) {
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  const CTndVariant& records = TndRecord::Member(m_definition, entry.c_str());
  if (creator == nullptr || !TndRecord::IsArray(records)) return false;
  bool built = false;
  WithStageLocked(stage, [&](libvint::CDisplayObject* object) { built = creator->CreateChildren(object, records); });
  return built;
}

libvint::IStage* CTndPokerPromotionGameBase::CreateOwnStage(const TTndString<char>& entry, int32_t level, bool locked) {
  libvint::IWindow* window = GetWindow();
  if (window == nullptr) return nullptr;
  libvint::IStage* stage = window->CreateStage();
  if (stage == nullptr) return nullptr;
  const SDesignedViewport designed = GetDesignedViewport(kOrientationLandscape);
  BuildStageEntry(stage, entry);
  WithStageLocked(stage, [&](libvint::CDisplayObject*) {
    stage->SetInUse(true);
    stage->SetActive(true);
    stage->SetDesignedSize(designed.width, designed.height);
    stage->SetOrder(level);
    if (locked) stage->SetLocked(true);
  });
  return stage;
}

bool CTndPokerPromotionGameBase::IsOwnStage(libvint::IDisplayObject* sender) {
  if (sender == nullptr) return true;
  libvint::IStage* stage = sender->GetStage();
  if (stage == nullptr) return true;
  return stage == GetLandscapeStage() || stage == GetPortraitStage() || stage == m_layoutStage || stage == m_auxStage;
}

void CTndPokerPromotionGameBase::ListenToStageResize() {
  const std::shared_ptr<libvint::IStage> stage = ShareLandscapeStage();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage.get());
  if (object == nullptr || m_resizeListener) return;
  // The window raises it on its own thread, under the stage's lock: the
  // refit, which takes the module's lock and then the stages', runs on the
  // module's thread. The stage's own message (the one tables use for it).
  const std::shared_ptr<SPostGate> gate = m_postGate;
  const std::weak_ptr<libvint::IStage> weakStage = stage;
  m_resizeListener = libvint::CEventListener::Create("resize", [gate, weakStage](libvint::IEvent*) {
    const std::lock_guard lock(gate->mutex);
    if (!gate->open) return;
    const std::shared_ptr<libvint::IStage> shared = weakStage.lock();
    auto* target = dynamic_cast<libvint::CDisplayObject*>(shared.get());
    if (target != nullptr) target->PostMessage(VRM_TNDPOKERLIB_TABLE_STAGE_RESIZE, CTndVariant());
  });
  object->AddEventListener(m_resizeListener);
}

void CTndPokerPromotionGameBase::OnWindowResized() {
  if (m_tiled) return;
  FitStagesToWindow();
}

void CTndPokerPromotionGameBase::SetTileableGameModuleArea(const libvint::SRect& area) {
  // The stage's refit message, with the area.
  CTndVariant data;
  data.SetKey("left", area.left);
  data.SetKey("top", area.top);
  data.SetKey("right", area.right);
  data.SetKey("bottom", area.bottom);
  PostToSelf(VRM_TNDPOKERLIB_TABLE_STAGE_RESIZE, data);
}

bool CTndPokerPromotionGameBase::IsTiled() {
  const std::lock_guard lock(GetModuleMutex());
  return m_tiled;
}

void CTndPokerPromotionGameBase::ApplyTileArea(const libvint::SRect& area) {
  // An empty area untiles: the game follows its window again.
  m_tiled = area.right != area.left || area.bottom != area.top;
  m_tileArea = area;
  FitStagesToWindow();
}

void CTndPokerPromotionGameBase::OnLoadLayout() {
  ListenToStageResize();
  FitStagesToWindow();
  ShowStagesByDeviceOrientation(GetDeviceOrientation());
  PostToSelf(VRM_TNDPOKERLIB_PROMO_GAME_STEP_112193);
}

void CTndPokerPromotionGameBase::OnReadyAndLanguage() {
  libvint::IWindow* window = GetWindow();
  if (window != nullptr) window->Show(true);
  libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
  if (modules != nullptr) modules->NotifyGameReady(GetModuleId());
  LoadLanguageFiles();
}

void CTndPokerPromotionGameBase::FitStagesToWindow() {
  libvint::IWindow* window = GetWindow();
  if (window == nullptr) return;
  // A tile keeps its area; an untiled game fills the client area.
  const libvint::SRect whole =
      m_tiled ? m_tileArea : libvint::SRect{0, 0, window->GetClientWidth(), window->GetClientHeight()};
  libvint::SRect viewport;
  ComputeStageViewport(whole, viewport);
  const bool loading = IsLoading();
  if (!loading && !m_tiled) {
    ITndPokerJurisdictionService* jurisdiction = nullptr;
    TndQueryPokerService(kJurisdictionServiceGuid, &jurisdiction);
    if (jurisdiction != nullptr && jurisdiction->IsComplianceBarActive()) {
      viewport = CTndPromoGameStageFit::InsetBelowComplianceBar(
          viewport, whole.bottom - whole.top, jurisdiction->GetComplianceBarHeightRatio(GetDeviceOrientation()));
    }
  }
  // While loading the preloader fills the window; the game then keeps its
  // designed proportions between the supported aspect ratios.
  if (loading) {
    FitStageToViewport(GetLandscapeStage(), viewport);
  } else {
    LayoutGameStage(viewport);
  }
  for (libvint::IStage* stage : {m_layoutStage, m_auxStage}) FitStageToViewport(stage, viewport);
}

void CTndPokerPromotionGameBase::FitStageToViewport(libvint::IStage* stage, const libvint::SRect& viewport) {
  WithStageLocked(stage, [&](libvint::CDisplayObject* object) {
    stage->SetViewportRect(viewport);
    object->SetSize(viewport.right - viewport.left, viewport.bottom - viewport.top);
    object->RequestLayout();
  });
}

CTndPromoGameStageFit::SFit CTndPokerPromotionGameBase::LayoutGameStage(const libvint::SRect& viewport) {
  const bool portrait = GetDeviceOrientation() != kOrientationLandscape;
  libvint::IStage* stage = portrait ? GetPortraitStage() : GetLandscapeStage();
  if (stage == nullptr) return {};
  CTndPromoGameStageFit::SFit fit;
  if (portrait) {
    fit = CTndPromoGameStageFit::FitPortrait(viewport, CTndPromoGameStageFit::DefaultPortrait());
  } else {
    CTndPromoGameStageFit::SValues values = CTndPromoGameStageFit::DefaultLandscape();
    CTndPromoGameStageFit::ReadMinLandscapeRatio(m_definition, values.minRatio);
    fit = CTndPromoGameStageFit::FitLandscape(viewport, values);
  }
  if (!fit.laidOut) return fit;
  WithStageLocked(stage, [&](libvint::CDisplayObject* object) {
    stage->SetViewportRect(viewport);
    object->SetSize(fit.width, fit.height);
    object->RequestLayout();
  });
  return fit;
}

void CTndPokerPromotionGameBase::ArmResponseTimer(bool arm) {
  if (!m_responseTimer) return;
  m_responseTimer->SetTimer(arm ? m_responseTimeoutMs : 0, false);
}

void CTndPokerPromotionGameBase::ShowTechnicalError(bool unlessShowing) {
  if (!m_messageBox) {
    // A login failed while loading is met again by the ready state and by
    // its own re-entry when loading ends: the game closes once.
    if (!m_exitRequested) PostToSelf(VRM_TNDPOKERLIB_GAME_EXIT_REQUEST);
    m_exitRequested = true;
    return;
  }
  if (unlessShowing && m_messageBox->IsShown()) return;
  WithStageLocked(GetLayoutStage(), [&](libvint::CDisplayObject*) {
    m_messageBox->ShowMessage(
        GetText(kTechnicalErrorTextId), 1, "",
        [this](int32_t button, const CTndVariant& userValue) { OnErrorBoxClosed(button, userValue); });
  });
}

ITndPokerTokensTiersPromotionGameDataStorage* CTndPokerPromotionGameBase::TiersStorage() {
  return dynamic_cast<ITndPokerTokensTiersPromotionGameDataStorage*>(m_storage.get());
}

}  // namespace tndpokerlib
