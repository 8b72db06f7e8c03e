#include "tndpokerlib/table/poker_table_base.h"

#include <string_view>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_service_container.h"
#include "libvint/animation/delayed_call.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_loyalty_fr_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/shell/escape_key.h"
#include "tndpokerlib/shell/loading_screen.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/core/table_message_router.h"
#include "tndpokerlib/table/core/table_spectator_seat.h"
#include "tndpokerlib/table/core/table_rabbit_hunt.h"
#include "tndpokerlib/table/core/table_chat_button.h"
#include "tndpokerlib/table/core/table_popups.h"
#include "tndpokerlib/table/core/table_leaving.h"
#include "tndpokerlib/table/core/table_loader.h"
#include "tndpokerlib/table/core/table_layout.h"
#include "tndpokerlib/table/core/table_game.h"
#include "tndpokerlib/table/core/table_hand.h"
#include "tndpokerlib/table/core/table_seats.h"
#include "tndpokerlib/table/core/table_server_replies.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/seats/ipoker_table_player_container.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"
#include "tndpokerlib/services/ipoker_game_modules_tiling_manager.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

bool ReadPair(const CTndVariant* value, int32_t& first, int32_t& second) {
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR || value->Count() < 2) return false;
  const auto& items = value->GetVector();
  if (!items[0] || !items[1]) return false;
  first = items[0]->ToInt32();
  second = items[1]->ToInt32();
  return true;
}

libvint::IDisplayObject& StageObject(libvint::IStage* stage) { return stage->GetStageObject(); }

}  // namespace

CTndPokerTableBase::CTndPokerTableBase()
    : m_router(std::make_unique<CTndTableMessageRouter>(*this)),
      m_spectator(std::make_unique<CTndTableSpectatorSeat>(*this)),
      m_rabbitHunt(std::make_unique<CTndTableRabbitHunt>(*this)),
      m_chat(std::make_unique<CTndTableChatButton>(*this)),
      m_popupViews(std::make_unique<CTndTablePopups>(*this)),
      m_leaving(std::make_unique<CTndTableLeaving>(*this)),
      m_loader(std::make_unique<CTndTableLoader>(*this)),
      m_layout(std::make_unique<CTndTableLayout>(*this)),
      m_game(std::make_unique<CTndTableGame>(*this)),
      m_hand(std::make_unique<CTndTableHand>(*this)),
      m_seats(std::make_unique<CTndTableSeats>(*this)),
      m_replies(std::make_unique<CTndTableServerReplies>(*this)),
      m_factories(TndGetTableControlFactories()) {
  m_desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  m_preloaderPath = m_desktop ? kDesktopPreloaderPath : kPreloaderPath;
  m_oneWindowManager = TndGetOneWindowModeManager();
  m_currencyFormatter = TndGetCurrencyFormatter();
  m_settings = CTndPokerTableSettingsCache(TndGetPokerDataStore());
  m_popups = {
      {"tablesTilingPopup", &STndTableControlFactories::tilingPopup, kComponentModal, nullptr},
      {"loyaltyBriefInfoPopup", &STndTableControlFactories::loyaltyPopup, kComponentUILayout, nullptr},
      {"tableChatPopup", &STndTableControlFactories::chatPopup, kComponentUILayout, nullptr},
      {"timelimitFRInfoPopup", &STndTableControlFactories::timeLimitInfoPopup, kComponentModal, nullptr},
      {"interdictionFrInfoPopup", &STndTableControlFactories::interdictionInfoPopup, kComponentModal, nullptr},
      {"bingoPromoTableBingoBoardPopup", &STndTableControlFactories::bingoBoard, kComponentUILayout, nullptr},
      {"tableHUDStatsPopup", &STndTableControlFactories::hudStatsPopup, kComponentUILayout, nullptr},
      {"playerJpPkoBountyInfoPopup", &STndTableControlFactories::bountyInfoPopup, kComponentUILayout, nullptr},
      {"mttJpPkoEliminationScene", &STndTableControlFactories::eliminationScene, kComponentUILayout, nullptr},
      {"tableLayoutStageContainerDynamicPopups", &STndTableControlFactories::hudHoverPopup, kComponentUILayout,
       nullptr},
      {"notificationNudgeCtrl", &STndTableControlFactories::notificationNudge, kComponentUILayout, nullptr},
  };
}

CTndPokerTableBase::~CTndPokerTableBase() {
  m_router->CloseResizeGate();
  m_gameComponents.clear();
  m_uiComponents.clear();
  m_modalComponents.clear();
  m_additionalComponents.clear();
  ReleaseTableControls();
  RemoveTableStages();
  libvint::IWindow* window = GetWindow();
  FreeDelayedCall(m_autoCloseCall, window);
  FreeDelayedCall(m_bonusTimeCall, window);
  FreeDelayedCall(m_distributeCall, window);
  FreeDelayedCall(m_prizeDropHideCall, window);
}

bool CTndPokerTableBase::IsOwnStage(libvint::IDisplayObject* sender) {
  if (sender == nullptr) return true;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(sender);
  libvint::IStage* stage = object == nullptr ? nullptr : object->GetStage();
  if (stage == nullptr) return true;
  for (libvint::IStage* own : {GetLandscapeStage(), GetPortraitStage(), m_uiStages.landscape.Get(),
                               m_uiStages.portrait.Get(), m_modalStages.landscape.Get(), m_modalStages.portrait.Get(),
                               m_additionalStages.landscape.Get(), m_additionalStages.portrait.Get()}) {
    if (own != nullptr && own == stage) return true;
  }
  return false;
}

int32_t CTndPokerTableBase::OnMessageAfterCore(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data,
                                               const std::function<int32_t()>& own) {
  if (IsClosing()) return 0;
  {
    const std::lock_guard lock(GetModuleMutex());
    if (!IsOwnSender(sender)) return -1;
  }
  if (CTndPokerTableBase::OnMessage(sender, id, data) == 0) return 0;
  const std::lock_guard lock(GetModuleMutex());
  if (IsClosing()) return 0;
  return own();
}

int32_t CTndPokerTableBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_closing) return 0;
  std::unique_lock lock(GetModuleMutex());
  if (!IsOwnStage(sender)) return -1;
  // The table's question is modal: Esc closes nothing under it.
  if (TndIsEscapeKeyDown(sender, id, data) && m_fullScreenMsgBox && m_fullScreenMsgBox->IsShown()) return 0;
  if (CTndAppGameModuleBase::OnMessage(sender, id, data) == 0) return 0;
  return m_router->Route(lock, sender, id, data);
}

void CTndPokerTableBase::FreeDelayedCall(std::shared_ptr<libvint::IAnimateable>& call, libvint::IWindow* window) {
  if (!call) return;
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (juggler != nullptr) juggler->Remove(call);
  call.reset();
}

void CTndPokerTableBase::RemoveTableStages() {
  for (const auto& added : m_addedStages) {
    const std::shared_ptr<libvint::CDisplayObject> object = added.lock();
    auto* stage = dynamic_cast<libvint::IStage*>(object.get());
    if (stage != nullptr && stage->GetWindow() != nullptr) stage->GetWindow()->RemoveStage(stage);
  }
  m_addedStages.clear();
  m_uiStages = {};
  m_modalStages = {};
  m_additionalStages = {};
}

bool CTndPokerTableBase::Initialize(libvint::IStage* stage, void* params) {
  if (!CTndAppGameModuleBase::Initialize(stage, nullptr)) return false;
  return Start(stage, static_cast<const CPokerTableParameters*>(params));
}

bool CTndPokerTableBase::Start(libvint::IStage* stage, const CPokerTableParameters* parameters) {
  const int64_t moduleId = parameters == nullptr ? 0 : static_cast<int64_t>(parameters->moduleId);
  if (!CTndAppGameModuleBase::Start(stage, &moduleId)) return false;
  if (!LoadPreloaderDefinition()) return false;
  if (parameters == nullptr) return false;
  m_parameters = std::make_shared<CPokerTableParameters>(*parameters);
  if (m_parameters->moduleId == 0) return false;
  LoadDesignedViewport(CTndVariant(m_preloader.GetEntries()));
  if (const CTndVariant* variables = MemberPointer(m_preloader, "variables")) m_variables = *variables;
  for (auto [orientation, target] :
       {std::pair{kOrientationLandscape, GetLandscapeStage()}, std::pair{kOrientationPortrait, GetPortraitStage()}}) {
    if (target == nullptr) continue;
    const SDesignedViewport designed = ViewportOf(orientation);
    StageObject(target).Lock();
    target->SetDesignSize(designed.width, designed.height);
    target->SetScaleFactor(static_cast<float>(designed.width) / static_cast<float>(designed.height));
    StageObject(target).Unlock();
  }
  return CreateDataTableState();
}

bool CTndPokerTableBase::Load(const TLoadedCallback& /*onLoaded*/, void* /*argument*/) { return GetWindowParameters(); }

bool CTndPokerTableBase::ConfirmExit() { return RequestExit(true); }

bool CTndPokerTableBase::CreateDataTableState() {
  m_gameState = std::make_unique<CTndPokerDataTableState>();
  if (m_parameters) {
    if (m_parameters->cashGameId > 0) m_gameState->SetTableType(0);
    if (m_parameters->mttTournamentId != 0) m_gameState->SetTableType(1);
    if (m_parameters->sngId > 0) m_gameState->SetTableType(2);
  }
  return true;
}

bool CTndPokerTableBase::GetWindowParameters() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CDisplayObjectsCreator* creator = boss == nullptr ? nullptr : boss->GetDisplayObjectsCreator();
  libvint::IWindow* window = GetWindow();
  if (creator == nullptr || window == nullptr) return false;
  const CTndVariant* landscapeRecord = MemberPointer(m_preloader, kPreloaderLandscapeKey);
  const CTndVariant* portraitRecord = MemberPointer(m_preloader, kPreloaderPortraitKey);
  const auto nonEmptyArray = [](const CTndVariant* value) {
    return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR && value->Count() > 0;
  };
  if (!nonEmptyArray(landscapeRecord)) return false;
  if (!m_desktop && !nonEmptyArray(portraitRecord)) return false;

  const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
  libvint::IStage* working =
      orientation == kOrientationPortrait && GetPortraitStage() != nullptr ? GetPortraitStage() : GetLandscapeStage();

  const int32_t order =
      m_oneWindowManager != nullptr ? static_cast<int32_t>(m_oneWindowManager->GetActiveTablesCount()) + 1 : 0;
  // The application window in one-window mode is the lobby's: its size and
  // limits stay the player's.
  const CTndVariant* settings = m_oneWindowManager == nullptr ? MemberPointer(m_preloader, "window") : nullptr;
  if (settings != nullptr) {
    int32_t width = 0;
    int32_t height = 0;
    if (ReadPair(MemberPointer(*settings, "min_size"), width, height)) window->SetMinClientSize(width, height);
    if (ReadPair(MemberPointer(*settings, "max_size"), width, height)) window->SetMaxClientSize(width, height);
    if (ReadPair(MemberPointer(*settings, "aspect_ratio"), width, height)) window->SetClientAspectRatio(width, height);
    ITndPokerGameModulesTilingManager* tiling = TilingManager();
    const bool tiled = tiling != nullptr && tiling->IsTilingActive();
    if (!tiled && ReadPair(MemberPointer(*settings, "size"), width, height)) window->SetClientSize(width, height);
  }

  const int32_t width = window->GetClientWidth();
  const int32_t height = window->GetClientHeight();
  window->LockFrame();
  for (auto [target, record] :
       {std::pair{GetLandscapeStage(), landscapeRecord}, std::pair{GetPortraitStage(), portraitRecord}}) {
    if (target == nullptr || record == nullptr) continue;
    auto* root = dynamic_cast<libvint::CDisplayObject*>(target);
    if (root == nullptr) continue;
    root->Lock();
    creator->CreateChildren(root, *record);
    target->SetOrder(order);
    root->SetSize(width, height);
    target->SetViewportRect({0, 0, width, height});
    root->Unlock();
  }
  window->UnlockFrame();

  auto screen = std::make_shared<CTndLoadingScreen>();
  auto* workingRoot = dynamic_cast<libvint::CDisplayObject*>(working);
  if (workingRoot != nullptr) {
    workingRoot->Lock();
    const bool created = screen->Create(
        std::dynamic_pointer_cast<libvint::IDisplayObject>(workingRoot->shared_from_this()), CTndVariant());
    if (created) screen->Show(true);
    workingRoot->Unlock();
    if (created) {
      m_loadingScreen = screen;
      AttachComponent(screen, kComponentGame);
    }
  }
  RegisterOrientationListener();
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_RESIZED);
  return true;
}

bool CTndPokerTableBase::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId == nullptr || out == nullptr) return false;
  const std::string_view id(interfaceId);
  if (id == ITndTileableGameModule::kInterfaceId) {
    *out = static_cast<ITndTileableGameModule*>(this);
    return true;
  }
  if (id == ITndPokerTable::kInterfaceId) {
    *out = static_cast<ITndPokerTable*>(this);
    return true;
  }
  return CTndAppGameModuleBase::QueryInterface(interfaceId, out);
}

void CTndPokerTableBase::ShowGameModuleStages(bool show) {
  // SetActive stores the flag and comes back here.
  if (IsActive() != show) {
    CTndAppGameModuleBase::SetActive(show);
    return;
  }
  CTndAppGameModuleBase::ShowGameModuleStages(show);
  if (m_loading) return;
  if (show) {
    ShowStagesByDeviceOrientation(GetDeviceOrientation());
    return;
  }
  for (SStageSet* set : {&m_uiStages, &m_modalStages, &m_additionalStages}) {
    for (libvint::IStage* stage : {set->landscape.Get(), set->portrait.Get()}) {
      if (stage == nullptr) continue;
      StageObject(stage).Lock();
      stage->SetActive(false);
      StageObject(stage).Unlock();
    }
  }
}

void CTndPokerTableBase::GetStages(std::vector<libvint::IStage*>& stages) {
  if (!m_loading) {
    for (SStageSet* set : {&m_uiStages, &m_modalStages, &m_additionalStages}) {
      for (libvint::IStage* stage : {set->landscape.Get(), set->portrait.Get()}) {
        if (stage != nullptr) stages.push_back(stage);
      }
    }
  }
  CTndAppGameModuleBase::GetStages(stages);
}

void CTndPokerTableBase::OnAppPause() {
  if (m_bonusTimeCall) {
    libvint::IWindow* window = GetWindow();
    libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
    if (juggler != nullptr) juggler->Remove(m_bonusTimeCall);
    if (auto* call = dynamic_cast<libvint::CDelayedCall*>(m_bonusTimeCall.get())) {
      m_delayedCallRemainder = call->GetTotalTime() - call->GetCurrentTime();
    }
  }
  DiscardPendingOrientations();
}

void CTndPokerTableBase::OnAppResume() {
  if (m_oneWindowManager == nullptr && m_disconnectedIndicator) {
    auto manager = TndGetPokerServiceContainer()->GetXmppConnectionManager();
    auto connection = manager == nullptr || manager->IsShutDown() ? nullptr : manager->GetMasterConnection();
    const bool loggedIn = connection != nullptr && connection->GetState() == 3;
    m_disconnectedIndicator->Show(!loggedIn);
  }
  if (!m_bonusTimeCall) return;
  if (m_bonusTimeDelay > 0) RestartBonusTimeCall();
  libvint::IWindow* window = GetWindow();
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (juggler != nullptr) juggler->Add(m_bonusTimeCall);
}

void CTndPokerTableBase::SetTileableGameModuleArea(const libvint::SRect& area) {
  libvint::SRect rect = area;
  if (rect.right == rect.left && rect.bottom == rect.top) {
    libvint::IWindow* window = GetWindow();
    rect = {0, 0, window == nullptr ? 0 : window->GetClientWidth(), window == nullptr ? 0 : window->GetClientHeight()};
  } else {
    m_tilingActive = true;
  }
  m_tileRect = rect;
  libvint::SRect viewport;
  ComputeStageViewport(rect, viewport);
  ApplyStageViewport(viewport, true);
}

void CTndPokerTableBase::QueueServerMessage(const CTndObject& message) {
  {
    const std::lock_guard lock(m_queueMutex);
    // A deep copy: the caller's thread keeps no element the table's thread reads.
    CTndVariant copy;
    copy.DeepCopyFrom(CTndVariant(message.GetEntries()));
    m_messageQueue.emplace_back(&copy.GetMap());
  }
  if (!m_loading) PostTableMessage(VRM_TNDPOKERLIB_TABLE_PROCESS_QUEUED_MESSAGES);
}

void CTndPokerTableBase::ProcessQueuedMessages() {
  for (;;) {
    CTndObject message;
    {
      const std::lock_guard lock(m_queueMutex);
      if (m_messageQueue.empty()) return;
      message.GetEntries() = std::move(m_messageQueue.front().GetEntries());
      m_messageQueue.pop_front();
    }
    UpdateGameState(message);
  }
}

size_t CTndPokerTableBase::GetQueuedServerMessageCount() {
  const std::lock_guard lock(m_queueMutex);
  return m_messageQueue.size();
}

void CTndPokerTableBase::PostTableMessage(uint32_t id, const CTndVariant& data) {
  // Without the module lock: QueueServerMessage posts from other threads.
  const std::shared_ptr<libvint::IStage> stage = ShareLandscapeStage();
  libvint::IWindow* window = stage == nullptr ? nullptr : stage->GetWindow();
  if (window == nullptr) return;
  window->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage), id, data);
}

std::shared_ptr<const ITndPokerTable::CPokerTableParameters> CTndPokerTableBase::GetTableParameters() const {
  return m_parameters;
}

TTndString<char> CTndPokerTableBase::GetInstanceId() const {
  return m_parameters ? m_parameters->instance : TTndString<char>();
}

bool CTndPokerTableBase::IsRailOrReplay() const {
  return m_parameters && (m_parameters->rail || m_parameters->replayHandId != 0);
}

bool CTndPokerTableBase::IsPotLimit() const { return m_parameters && m_parameters->bettingLimit == "PL"; }

bool CTndPokerTableBase::IsMysteryProgressive() const { return m_parameters && m_parameters->mysteryProgressive; }

bool CTndPokerTableBase::IsTournamentTable() const { return m_parameters && m_parameters->IsTournament(); }

bool CTndPokerTableBase::HasGameWithoutTable() const {
  return m_parameters && m_parameters->tableId == 0 && (m_parameters->cashGameId > 0 || m_parameters->sngId > 0);
}

bool CTndPokerTableBase::IsAmountInBigBlinds(bool ignoreToggle) {
  const bool setting = IsTournamentTable() ? m_settings.GetPlayInBB() : m_settings.GetPlayInBBCashGames();
  if (!setting || ignoreToggle) return setting;
  return m_amountsInBigBlinds;
}

TTndString<char> CTndPokerTableBase::FormatAmount(int64_t amount, int32_t kind, int32_t inBigBlinds) {
  const bool tournamentLike = IsTournamentTable() || (m_gameState && m_gameState->IsTournament());
  if (inBigBlinds != kAmountPlain && m_bigBlind != 0 && IsAmountInBigBlinds(false)) {
    if (tournamentLike && (kind == 0 || kind == 1 || kind == 6)) {
      return TndFormatAmountInBigBlinds(amount, m_bigBlind, inBigBlinds);
    }
    return TndFormatAmountInBigBlindsPrecise(amount, m_bigBlind, inBigBlinds);
  }
  if (m_currencyFormatter == nullptr) return TTndString<char>::Format("%lld", static_cast<long long>(amount));
  return m_currencyFormatter->FormatAmount(amount, static_cast<CTndPokerCurrencyFormatter::eAmountStyle>(kind),
                                           tournamentLike, m_parameters && m_parameters->rail);
}

bool CTndPokerTableBase::FindPlayerContainerByAlias(const TTndString<char>& alias,
                                                    std::shared_ptr<ITndPokerTablePlayerContainer>& out) {
  if (alias.empty()) return false;
  for (const auto& view : m_seatViews) {
    if (view && view->GetPlayerAlias() == alias) {
      out = view;
      return true;
    }
  }
  return false;
}

bool CTndPokerTableBase::GetPlayerContainer(int32_t index, std::shared_ptr<ITndPokerTablePlayerContainer>& out) {
  if (index < 0 || static_cast<size_t>(index) >= m_seatViews.size()) return false;
  out = m_seatViews[static_cast<size_t>(index)];
  return true;
}

bool CTndPokerTableBase::HasHeroHoleCards() {
  if (IsRailOrReplay() || m_seatViews.empty() || !m_seatViews[0]) return false;
  return m_seatViews[0]->HasHoleCards();
}

bool CTndPokerTableBase::IsAvatarVisible() {
  return m_avatarAlwaysVisible || m_settings.GetDisplayAvatars() || IsMysteryProgressive();
}

void CTndPokerTableBase::CloseLeavingPopups() {
  if (m_leaveSitOutPopup) m_leaveSitOutPopup->Show(false);
  m_sngLeaveConfirmationShown = false;
}

void CTndPokerTableBase::ActivateTable() {
  if (m_oneWindowManager != nullptr) {
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_ONE_WINDOW_SELECT, CTndVariant(GetInstanceId()));
  }
  libvint::IWindow* window = GetWindow();
  if (window != nullptr) window->BringToFront(false);
}

ITndPokerTablesManager* CTndPokerTableBase::TablesManager() const {
  ITndPokerTablesManager* manager = nullptr;
  TndQueryPokerService(kTablesManagerGuid, &manager);
  return manager;
}

ITndPokerGameModulesTilingManager* CTndPokerTableBase::TilingManager() const {
  ITndPokerGameModulesTilingManager* manager = nullptr;
  TndQueryPokerService(kGameModulesTilingManagerGuid, &manager);
  return manager;
}

CPokerTablesPriorityQueue* CTndPokerTableBase::PriorityQueue() const {
  ITndPokerTablesManager* manager = TablesManager();
  return manager == nullptr ? nullptr : manager->GetTablesPriorityQueue();
}

CTndVariant CTndPokerTableBase::DefinitionVariant() const { return CTndVariant(m_definition.GetEntries()); }

int32_t CTndPokerTableBase::OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag,
                                            const TTndString<char>& status, const TTndString<char>& from) {
  return m_replies->Apply(payload, tag, status, from);
}

bool CTndPokerTableBase::OnTableMessage(const CTndObject& message, const TTndString<char>& tag,
                                        const TTndString<char>& tag1) {
  return m_replies->OnTableMessage(message, tag, tag1);
}

bool CTndPokerTableBase::OnServerNotification(const CTndVariant& payload, const TTndString<char>& kind) {
  return m_replies->OnServerNotification(payload, kind);
}

bool CTndPokerTableBase::SubscribeSngDetailsOnce(uint64_t tournamentId) {
  return m_replies->SubscribeSngDetailsOnce(tournamentId);
}

uint64_t CTndPokerTableBase::GetSngTournamentId() const { return m_replies->GetSngTournamentId(); }

void CTndPokerTableBase::OnBonusTimePlayAnother() { m_replies->OnBonusTimePlayAnother(); }

void CTndPokerTableBase::RestartBonusTimeCall() { m_replies->RestartBonusTimeCall(); }

std::function<void(const CTndVariant&)> CTndPokerTableBase::MakeBonusTimeCallback() {
  return m_replies->MakeBonusTimeCallback();
}

void CTndPokerTableBase::BuildGameStage(libvint::IStage* stage) { m_seats->BuildGameStage(stage); }
void CTndPokerTableBase::BuildUIStage(libvint::IStage* stage) { m_seats->BuildUIStage(stage); }

void CTndPokerTableBase::UpdateLoyaltyIcon(const CTndVariant* value) {
  if (!m_loyaltyWidget) return;
  bool shown = false;
  IPromotionsHelperService* hub = nullptr;
  if (TndQueryPokerService(kPromotionsHelperServiceGuid, &hub) && hub != nullptr) {
    shown = true;
    CTndVariant setting;
    auto* settings = FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerDataStore(), kUserSettingsTableGuid);
    if (value != nullptr) {
      shown = value->ToBool();
    } else if (settings != nullptr && settings->GetValue("showLoyaltyIconOnTable", setting)) {
      shown = setting.ToBool();
    }
  }
  m_loyaltyWidget->Show(shown);
}

void CTndPokerTableBase::RefreshLoyalty() {
  if (auto* loyalty = FindTable<ITndPokerDBLoyaltyFrTable>(TndGetPokerDataStore(), kLoyaltyFrTableGuid))
    loyalty->Refresh(false);
}
void CTndPokerTableBase::CreateInfoCtrl(libvint::IStage* stage) { m_seats->CreateInfoCtrl(stage); }
void CTndPokerTableBase::CreateJurisdictionBar(libvint::IStage* stage) { m_seats->CreateJurisdictionBar(stage); }
void CTndPokerTableBase::CreateCentredNotificationPanel(libvint::IStage* stage) {
  m_seats->CreateCentredNotificationPanel(stage);
}
void CTndPokerTableBase::CreateHandHistoryPopup(libvint::IStage* stage) { m_seats->CreateHandHistoryPopup(stage); }
void CTndPokerTableBase::ShowSeatHistory(int32_t seat) { m_seats->ShowSeatHistory(seat); }
void CTndPokerTableBase::RefreshCasinoWidgets() { m_seats->RefreshCasinoWidgets(); }
std::shared_ptr<ITndPokerTablePlayerContainer> CTndPokerTableBase::CreatePlayerContainer(int32_t seat,
                                                                                         libvint::IStage* stage) {
  return m_seats->CreatePlayerContainer(seat, stage);
}
std::shared_ptr<ITndPokerTablePlayerContainer> CTndPokerTableBase::CreateTournamentPlayerContainer(
    int32_t seat, libvint::IStage* stage) {
  return m_seats->CreateTournamentPlayerContainer(seat, stage);
}
void CTndPokerTableBase::ConfigurePlayerContainers(int32_t seatCount) { m_seats->ConfigurePlayerContainers(seatCount); }
void CTndPokerTableBase::ApplyPlayerSeatConfig(int32_t tableSize) { m_seats->ApplyPlayerSeatConfig(tableSize); }
void CTndPokerTableBase::UpdatePlayerContainers() { m_seats->UpdatePlayerContainers(); }
void CTndPokerTableBase::RefreshPlayerAmounts() { m_seats->RefreshPlayerAmounts(); }
int64_t* CTndPokerTableBase::UpdatePots(int64_t* total) { return m_seats->UpdatePots(total); }
void CTndPokerTableBase::RefreshPots() { m_seats->RefreshPots(); }
void CTndPokerTableBase::AddPotChips(int32_t potIndex, uint64_t addedValue) {
  m_seats->AddPotChips(potIndex, addedValue);
}
void CTndPokerTableBase::DistributeWinnings() { m_seats->DistributeWinnings(); }
int32_t CTndPokerTableBase::UpdateBounties(const CTndVariant& bounties) { return m_seats->UpdateBounties(bounties); }
int32_t CTndPokerTableBase::UpdateJPPKOBounties(const CTndVariant& bounties) {
  return m_seats->UpdateJPPKOBounties(bounties);
}
void CTndPokerTableBase::ReadTableSettings(const CTndVariant& config) { m_seats->ReadTableSettings(config); }
bool CTndPokerTableBase::IsFlopDealt() { return m_seats->IsFlopDealt(); }
bool CTndPokerTableBase::IsTurnDealt() { return m_seats->IsTurnDealt(); }
bool CTndPokerTableBase::IsRiverDealt() { return m_seats->IsRiverDealt(); }
void CTndPokerTableBase::ShowEquityGraph() { m_seats->ShowEquityGraph(); }
void CTndPokerTableBase::ShowEquityGraphLocked() { m_seats->ShowEquityGraphLocked(); }
void CTndPokerTableBase::ShowThemedBackground() { m_seats->ShowThemedBackground(); }
void CTndPokerTableBase::HideEquityGraph() { m_seats->HideEquityGraph(); }
void CTndPokerTableBase::ApplyThemedTournamentBackground() { m_seats->ApplyThemedTournamentBackground(); }

void CTndPokerTableBase::UpdateGameState(const CTndObject& message) { m_hand->UpdateGameState(message); }
void CTndPokerTableBase::RefreshTableView() { m_hand->RefreshTableView(); }
void CTndPokerTableBase::HighlightWinningCards(ITndPokerTableCardsContainer* container) {
  m_hand->HighlightWinningCards(container);
}
int32_t CTndPokerTableBase::ShowRabbitHuntCards(const CTndVariant& record, const TTndString<char>& animation) {
  return m_hand->ShowRabbitHuntCards(record, animation);
}
void CTndPokerTableBase::OnDistributeTimer() { m_hand->OnDistributeTimer(); }
int32_t CTndPokerTableBase::OnRefreshRequest(const CTndVariant& data) { return m_hand->OnRefreshRequest(data); }
void CTndPokerTableBase::StartHandPing() { m_hand->StartHandPing(); }
void CTndPokerTableBase::StopHandPing() { m_hand->StopHandPing(); }
void CTndPokerTableBase::SendHandPing() { m_hand->SendHandPing(); }
bool CTndPokerTableBase::ShowEmote(const CTndVariant& payload) { return m_hand->ShowEmote(payload); }
void CTndPokerTableBase::OnTableUpdate(const CTndVariant& payload) { m_hand->OnTableUpdate(payload); }
void CTndPokerTableBase::PlayActionSound() { m_hand->PlayActionSound(); }
void CTndPokerTableBase::PlayTurnAlertSound() { m_hand->PlayTurnAlertSound(); }
void CTndPokerTableBase::PlayActionClip(const TTndString<char>& clip) { m_hand->PlayActionClip(clip); }
void CTndPokerTableBase::PlayFastFoldAllInSound(bool plain) { m_hand->PlayFastFoldAllInSound(plain); }
void CTndPokerTableBase::SendFold(int32_t hPos, int32_t vPos) { m_hand->SendFold(hPos, vPos); }
void CTndPokerTableBase::SendCheck() { m_hand->SendCheck(); }
void CTndPokerTableBase::SendCall(int64_t amount) { m_hand->SendCall(amount); }
void CTndPokerTableBase::SendBet(int64_t amount) { m_hand->SendBet(amount); }
void CTndPokerTableBase::OnConnectionStateChanged(int32_t state) { m_hand->OnConnectionStateChanged(state); }
void CTndPokerTableBase::SetTableId(uint64_t tableId) { m_hand->SetTableId(tableId); }
void CTndPokerTableBase::SubscribeHud() { m_hand->SubscribeHud(); }
TTndString<char> CTndPokerTableBase::GetHudGameKey() const { return m_hand->GetHudGameKey(); }
bool CTndPokerTableBase::RememberLastPlayedGame(const TTndString<char>& key, int32_t gameId) {
  return m_hand->RememberLastPlayedGame(key, gameId);
}
std::shared_ptr<ITndPokerTableSeatView> CTndPokerTableBase::SeatView(size_t index) const {
  return m_hand->SeatView(index);
}

void CTndPokerTableBase::ResolveGameType() { m_game->ResolveGameType(); }
void CTndPokerTableBase::UpdateTableTitle() { m_game->UpdateTableTitle(); }
TTndString<char> CTndPokerTableBase::GameName() const { return m_game->GameName(); }

libvint::IWindow* CTndPokerTableBase::TitledWindow() const {
  return m_oneWindowManager != nullptr ? nullptr : GetWindow();
}

TTndString<char> CTndPokerTableBase::JoinedTitle(const std::vector<TTndString<char>>& parts) {
  TTndString<char> title;
  for (const TTndString<char>& part : parts) {
    if (part.empty()) continue;
    if (!title.empty()) title += " - ";
    title += part;
  }
  return title;
}

int32_t CTndPokerTableBase::GetThemedBackground(const CTndVariant& record) {
  return m_game->GetThemedBackground(record);
}
int32_t CTndPokerTableBase::OnBackgroundSelected(const CTndVariant& data) { return m_game->OnBackgroundSelected(data); }
bool CTndPokerTableBase::GetGameReference(STndTableGameReference& out) const { return m_game->GetGameReference(out); }

bool CTndPokerTableBase::IsValidDesignedViewport(const SDesignedViewport& designed) {
  return CTndTableLayout::IsValidDesignedViewport(designed);
}
CTndPokerTableBase::SStageSize CTndPokerTableBase::ComputeLandscapeStageSize(const SDesignedViewport& designed,
                                                                             int32_t viewportWidth,
                                                                             int32_t viewportHeight) {
  return CTndTableLayout::ComputeLandscapeStageSize(designed, viewportWidth, viewportHeight);
}
CTndPokerTableBase::SStageSize CTndPokerTableBase::ComputePortraitStageSize(const SDesignedViewport& designed,
                                                                            int32_t viewportWidth,
                                                                            int32_t viewportHeight) {
  return CTndTableLayout::ComputePortraitStageSize(designed, viewportWidth, viewportHeight);
}

CTndPokerTableBase::SDesignedViewport CTndPokerTableBase::ViewportOf(int32_t orientation) const {
  return m_layout->ViewportOf(orientation);
}
libvint::IStage* CTndPokerTableBase::GetGameStage() { return m_layout->GetGameStage(); }
libvint::IStage* CTndPokerTableBase::GetUILayoutStage(int32_t orientation) const {
  return m_layout->GetUILayoutStage(orientation);
}
libvint::IStage* CTndPokerTableBase::GetUILayoutStage() { return m_layout->GetUILayoutStage(); }
libvint::IStage* CTndPokerTableBase::GetModalStage() { return m_layout->GetModalStage(); }
libvint::IStage* CTndPokerTableBase::GetAdditionalStage() { return m_layout->GetAdditionalStage(); }
std::shared_ptr<libvint::IStage> CTndPokerTableBase::ShareGameStage() const { return m_layout->ShareGameStage(); }
std::shared_ptr<libvint::IStage> CTndPokerTableBase::ShareAdditionalStage() const {
  return m_layout->ShareAdditionalStage();
}
bool CTndPokerTableBase::AttachComponent(const std::shared_ptr<ITndAppCommonUIView>& component, int32_t kind) {
  return m_layout->AttachComponent(component, kind);
}
bool CTndPokerTableBase::DetachComponent(const std::shared_ptr<ITndAppCommonUIView>& component, int32_t kind) {
  return m_layout->DetachComponent(component, kind);
}
bool CTndPokerTableBase::LoadDesignedViewport(const CTndVariant& definition) {
  return m_layout->LoadDesignedViewport(definition);
}
ITndPokerJurisdictionService* CTndPokerTableBase::JurisdictionService() const {
  return m_layout->JurisdictionService();
}
bool CTndPokerTableBase::IsJurisdictionBarActive() const { return m_layout->IsJurisdictionBarActive(); }
float CTndPokerTableBase::GetJurisdictionBarFraction(int32_t orientation) {
  return m_layout->GetJurisdictionBarFraction(orientation);
}
void CTndPokerTableBase::ComputeStageViewport(const libvint::SRect& rect, libvint::SRect& out) {
  m_layout->ComputeStageViewport(rect, out);
}
void CTndPokerTableBase::OnStageResize(libvint::IEvent* event) { m_layout->OnStageResize(event); }
void CTndPokerTableBase::ApplyStageViewport(const libvint::SRect& viewport, bool all) {
  m_layout->ApplyStageViewport(viewport, all);
}
void CTndPokerTableBase::ApplyDesignedStageSize(const libvint::SRect& viewport) {
  m_layout->ApplyDesignedStageSize(viewport);
}
void CTndPokerTableBase::SetStageScale(float scale) { m_layout->SetStageScale(scale); }
void CTndPokerTableBase::ShowStagesByDeviceOrientation(int32_t orientation) {
  m_layout->ShowStagesByDeviceOrientation(orientation);
}
void CTndPokerTableBase::OnOrientationLeave(int32_t orientation) { m_layout->OnOrientationLeave(orientation); }
void CTndPokerTableBase::LeaveOrientationSeats(int32_t orientation) { m_layout->LeaveOrientationSeats(orientation); }
void CTndPokerTableBase::LeaveOrientationUIComponents(int32_t orientation) {
  m_layout->LeaveOrientationUIComponents(orientation);
}
void CTndPokerTableBase::LeaveOrientationModalComponents(int32_t orientation) {
  m_layout->LeaveOrientationModalComponents(orientation);
}
void CTndPokerTableBase::LeaveOrientationAdditionalComponents(int32_t orientation) {
  m_layout->LeaveOrientationAdditionalComponents(orientation);
}
void CTndPokerTableBase::OnOrientationEnter(int32_t orientation) { m_layout->OnOrientationEnter(orientation); }
void CTndPokerTableBase::EnterOrientationGameStage(int32_t orientation, libvint::IStage* stage) {
  m_layout->EnterOrientationGameStage(orientation, stage);
}
void CTndPokerTableBase::UpdateTableButtons(int32_t orientation, libvint::IStage* stage) {
  m_layout->UpdateTableButtons(orientation, stage);
}
void CTndPokerTableBase::EnterOrientationModalStage(int32_t orientation, libvint::IStage* stage) {
  m_layout->EnterOrientationModalStage(orientation, stage);
}
void CTndPokerTableBase::EnterOrientationAdditionalStage(int32_t orientation, libvint::IStage* stage) {
  m_layout->EnterOrientationAdditionalStage(orientation, stage);
}

bool CTndPokerTableBase::LoadPreloaderDefinition() { return m_loader->LoadPreloaderDefinition(); }
bool CTndPokerTableBase::LoadTableDefinition() { return m_loader->LoadTableDefinition(); }
void CTndPokerTableBase::LoadTableAssets() { m_loader->LoadTableAssets(); }
void CTndPokerTableBase::AppendAssetGroup(CTndVariant& group, const char* key) const {
  m_loader->AppendAssetGroup(group, key);
}
void CTndPokerTableBase::CreateStages() { m_loader->CreateStages(); }
void CTndPokerTableBase::CreateModalStages() { m_loader->CreateModalStages(); }
void CTndPokerTableBase::BuildAdditionalStages() { m_loader->BuildAdditionalStages(); }
void CTndPokerTableBase::BuildModalStage(libvint::IStage* stage) { m_loader->BuildModalStage(stage); }
void CTndPokerTableBase::CreateFullScreenMsgBox(libvint::IStage* stage) { m_loader->CreateFullScreenMsgBox(stage); }
std::shared_ptr<ITndAppCommonUIView> CTndPokerTableBase::CreateSlideMenu(libvint::IStage* stage) {
  return m_loader->CreateSlideMenu(stage);
}
void CTndPokerTableBase::CreatePlayersWaitingScreen(libvint::IStage* stage, int32_t kind) {
  m_loader->CreatePlayersWaitingScreen(stage, kind);
}
void CTndPokerTableBase::CreateServerNotificationsPopup() { m_loader->CreateServerNotificationsPopup(); }
void CTndPokerTableBase::UpdateComplianceBar() { m_loader->UpdateComplianceBar(); }
void CTndPokerTableBase::OnTableLoaded() { m_loader->OnTableLoaded(); }
void CTndPokerTableBase::ReleaseTableControls() { m_loader->ReleaseTableControls(); }

bool CTndPokerTableBase::RequestExit(bool byWindow) { return m_leaving->RequestExit(byWindow); }
void CTndPokerTableBase::OnConfirmedGameExitRequest(bool loggedOut) {
  m_leaving->OnConfirmedGameExitRequest(loggedOut);
}
void CTndPokerTableBase::ShowTableMessageBox(const TTndString<char>& title, const TTndString<char>& text,
                                             int32_t buttons, STableMessageBoxRequest::TResultFunction result,
                                             const std::vector<TTndString<char>>& textArguments,
                                             const TTndString<char>& footer, int32_t timeout) {
  m_leaving->ShowTableMessageBox(title, text, buttons, result, textArguments, footer, timeout);
}
void CTndPokerTableBase::PresentTableMessageBox(const STableMessageBoxRequest& request) {
  m_leaving->PresentTableMessageBox(request);
}
void CTndPokerTableBase::OnTableMessageBoxTimeout() { m_leaving->OnTableMessageBoxTimeout(); }
void CTndPokerTableBase::ShowNextTableMessageBox(const CTndVariant& message) {
  m_leaving->ShowNextTableMessageBox(message);
}
size_t CTndPokerTableBase::GetQueuedTableMessageBoxCount() { return m_leaving->GetQueuedTableMessageBoxCount(); }
void CTndPokerTableBase::ShowPlayAnotherDialog(const TTndString<char>& textId,
                                               const std::vector<TTndString<char>>& arguments,
                                               STableMessageBoxRequest::TResultFunction result,
                                               const TTndString<char>& footer) {
  m_leaving->ShowPlayAnotherDialog(textId, arguments, result, footer);
}
void CTndPokerTableBase::HidePromotionOverlays() { m_leaving->HidePromotionOverlays(); }
void CTndPokerTableBase::OnExitAppResult(int32_t result) { m_leaving->OnExitAppResult(result); }
void CTndPokerTableBase::OnTournamentEndResult(int32_t result) { m_leaving->OnTournamentEndResult(result); }
void CTndPokerTableBase::OnRailOfferResult(int32_t result) { m_leaving->OnRailOfferResult(result); }
void CTndPokerTableBase::OnSngLeaveResult(int32_t result) { m_leaving->OnSngLeaveResult(result); }
void CTndPokerTableBase::OnDepositOfferResult(int32_t result) { m_leaving->OnDepositOfferResult(result); }
void CTndPokerTableBase::OnCashRejoinResult(int32_t result) { m_leaving->OnCashRejoinResult(result); }
void CTndPokerTableBase::OnSngResultDialogResult(int32_t result) { m_leaving->OnSngResultDialogResult(result); }
void CTndPokerTableBase::StoreHandMessage(const CTndObject& message) { m_leaving->StoreHandMessage(message); }
void CTndPokerTableBase::SendCloseRequest() { m_leaving->SendCloseRequest(); }

void CTndPokerTableBase::ShowCentredNotification(const TTndString<char>& text) {
  m_popupViews->ShowCentredNotification(text);
}
void CTndPokerTableBase::HideCentredNotification() { m_popupViews->HideCentredNotification(); }
void CTndPokerTableBase::ShowPrizeDropWin(int32_t tier, int64_t timeoutMs, const TTndString<char>& prize) {
  m_popupViews->ShowPrizeDropWin(tier, timeoutMs, prize);
}
void CTndPokerTableBase::HidePrizeDropWin(const CTndVariant& hideAnimation) {
  m_popupViews->HidePrizeDropWin(hideAnimation);
}
bool CTndPokerTableBase::CreateCombinedPromotionsView() { return m_popupViews->CreateCombinedPromotionsView(); }
void CTndPokerTableBase::CreateRealityCheckNlPopup() { m_popupViews->CreateRealityCheckNlPopup(); }
void CTndPokerTableBase::CreatePriorityErrorsMsgBox(int32_t kind) { m_popupViews->CreatePriorityErrorsMsgBox(kind); }
void CTndPokerTableBase::OnRealityCheckNl(int64_t value, bool periodic) {
  m_popupViews->OnRealityCheckNl(value, periodic);
}
void CTndPokerTableBase::ShowTimeLimitWarning() { m_popupViews->ShowTimeLimitWarning(); }
void CTndPokerTableBase::OnTimeLimitUpdate(const CTndVariant& data) { m_popupViews->OnTimeLimitUpdate(data); }
bool CTndPokerTableBase::IsHudPopupShown() { return m_popupViews->IsHudPopupShown(); }
bool CTndPokerTableBase::IsNoteEditorFocused() { return m_popupViews->IsNoteEditorFocused(); }

bool CTndPokerTableBase::UpdateChatButton() { return m_chat->UpdateChatButton(); }
void CTndPokerTableBase::PositionChatButton(libvint::IDisplayObject* object) { m_chat->PositionChatButton(object); }
void CTndPokerTableBase::OnChatButtonClick() { m_chat->OnChatButtonClick(); }
void CTndPokerTableBase::StartChatCooldown() { m_chat->StartChatCooldown(); }
void CTndPokerTableBase::ResumeChatCooldown(libvint::IStage* stage) { m_chat->ResumeChatCooldown(stage); }

void CTndPokerTableBase::OfferRabbitHunt() { m_rabbitHunt->OfferRabbitHunt(); }
void CTndPokerTableBase::OnRabbitHuntTouch() { m_rabbitHunt->OnRabbitHuntTouch(); }
void CTndPokerTableBase::HideRabbitHuntTouch() { m_rabbitHunt->HideRabbitHuntTouch(); }
void CTndPokerTableBase::StopRabbitHuntTimer() { m_rabbitHunt->StopRabbitHuntTimer(); }
void CTndPokerTableBase::LeaveOrientationRabbitHunt() { m_rabbitHunt->LeaveOrientationRabbitHunt(); }
void CTndPokerTableBase::EnterOrientationRabbitHunt(libvint::IStage* stage) {
  m_rabbitHunt->EnterOrientationRabbitHunt(stage);
}

bool CTndPokerTableBase::ReplaceHeroSeatPlace(libvint::IStage* stage, const CTndVariant& element) {
  return CTndTableSpectatorSeat::ReplaceHeroSeatPlace(stage, element);
}
void CTndPokerTableBase::MakeHeroSeatView(libvint::IStage* stage) { m_spectator->MakeHeroSeatView(stage); }
void CTndPokerTableBase::ConvertHeroSeatToSpectator() { m_spectator->ConvertHeroSeatToSpectator(); }

}  // namespace tndpokerlib
