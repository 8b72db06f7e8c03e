#include "foundation/client_log.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/shell/loading_screen.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/poker_table_sit_out_ui_handler.h"
#include "tndpokerlib/table/seats/ipoker_table_player_container.h"
#include "tndpokerlib/table/table_definition_cache.h"
#include "tndpokerlib/table/table_window_messages.h"
#include "tndpokerlib/tiling/ipoker_game_modules_tiling_manager.h"

namespace tndpokerlib {

namespace {

const CTndVariant* Find(const CTndObject& record, const char* key) {
  const auto found = record.GetEntries().find(key);
  return found == record.GetEntries().end() || !found->second ? nullptr : found->second.get();
}

const CTndVariant* Find(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value : nullptr;
}

void AppendAll(CTndVariant& list, const CTndVariant* extra) {
  if (extra == nullptr || extra->GetType() != CTndVariant::TYPE_VECTOR) return;
  if (list.GetType() != CTndVariant::TYPE_VECTOR) list.SetType(CTndVariant::TYPE_VECTOR, true);
  for (const auto& entry : extra->GetVector()) {
    if (entry) list.PushBack(*entry);
  }
}

libvint::CDisplayObjectsCreator* Creator() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetDisplayObjectsCreator();
}

void CreateChildrenOn(libvint::IStage* stage, const CTndVariant* record) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(stage);
  libvint::CDisplayObjectsCreator* creator = Creator();
  if (root == nullptr || record == nullptr || creator == nullptr) return;
  creator->CreateChildren(root, *record);
}

}  // namespace

bool CTndPokerTableBase::LoadPreloaderDefinition() {
  return CTndTableDefinitionCache::Preloaders().Load(m_preloaderPath, m_preloader);
}

bool CTndPokerTableBase::LoadTableDefinition() {
  if (m_tableDefinitionPath.empty()) {
    CClientLog::GetInstance()->Write("[CTndPokerTableBase::LoadTableDefinition] The table has no definition path");
    return false;
  }
  return CTndTableDefinitionCache::Tables().Load(m_tableDefinitionPath, m_definition);
}

void CTndPokerTableBase::LoadTableAssets() {
  if (!m_loading) return;
  m_preloader.GetEntries().clear();
  if (!LoadTableDefinition()) {
    CClientLog::GetInstance()->Write(TTndString<char>::Format(
        "[CTndPokerTableBase::LoadTableAssets] The table definition %s cannot be read; the table closes",
        m_tableDefinitionPath.c_str()));
    SendCloseRequest();
    return;
  }
  const CTndVariant definition = DefinitionVariant();
  LoadDesignedViewport(definition);
  if (const CTndVariant* variables = Find(m_definition, "variables")) {
    for (const auto& [key, value] : variables->GetMap()) {
      if (value) m_variables.SetKey(key.c_str(), *value);
    }
  }
  SAssetGroups groups;
  if (const CTndVariant* list = Find(m_definition, "textures")) FilterByAvailability(*list, groups.textures);
  if (const CTndVariant* list = Find(m_definition, "sounds")) FilterByAvailability(*list, groups.sounds);
  if (const CTndVariant* list = Find(m_definition, "shared_memory_files");
      list != nullptr && list->GetType() == CTndVariant::TYPE_VECTOR) {
    FilterByAvailability(*list, groups.memoryFiles);
  }
  if (IsMysteryProgressive()) {
    AppendAll(groups.textures, Find(m_definition, "texturesJPPKO"));
    AppendAll(groups.memoryFiles, Find(m_definition, "sharedMemoryFilesJPPKO"));
  }
  LoadExtraAssets(groups);
  CTndVariant lists;
  if (groups.textures.Count() > 0) lists.SetKey("textures", groups.textures);
  if (groups.sounds.Count() > 0) lists.SetKey("sounds", groups.sounds);
  if (groups.memoryFiles.Count() > 0) lists.SetKey("shared_memory_files", groups.memoryFiles);
  SetAssetLists(lists);
  m_assetsListed = true;
  OnBeforeAssetsLoad();
  if (PollAssetsLoading()) {
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_CREATE_STAGES);
    return;
  }
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(GetLandscapeStage());
  if (stage == nullptr) return;
  stage->Lock();
  if (!m_loadingTimer) {
    m_loadingTimer = std::make_shared<libvint::CDisplayObject>();
    stage->AddChild(m_loadingTimer);
  }
  m_loadingTimer->SetTimer(kLoadingPollMs, false);
  stage->Unlock();
}

void CTndPokerTableBase::AppendAssetGroup(CTndVariant& group, const char* key) const {
  const CTndVariant* list = Find(m_definition, key);
  CTndVariant kept;
  if (list != nullptr && FilterByAvailability(*list, kept)) AppendAll(group, &kept);
}

void CTndPokerTableBase::CreateStages() {
  // Built once, from the definition LoadTableAssets read.
  if (!m_loading || m_stagesCreated || !m_assetsListed) return;
  m_stagesCreated = true;
  m_settings.Update(nullptr);
  for (auto [stage, key] :
       {std::pair{GetLandscapeStage(), "stageGameLandscape"}, std::pair{GetPortraitStage(), "stageGamePortrait"}}) {
    if (stage == nullptr) continue;
    stage->GetStageObject().Lock();
    CreateChildrenOn(stage, Find(m_definition, key));
    stage->GetStageObject().Unlock();
  }
  const CTndVariant* uiLandscape = Find(m_definition, "stageUILayoutLandscape");
  m_uiStages.landscape.Reset(PrepareStage(uiLandscape == nullptr ? CTndVariant() : *uiLandscape, false, 2, nullptr));
  if (!m_desktop) {
    const CTndVariant* uiPortrait = Find(m_definition, "stageUILayoutPortrait");
    m_uiStages.portrait.Reset(PrepareStage(uiPortrait == nullptr ? CTndVariant() : *uiPortrait, true, 2, nullptr));
  }
  CreateModalStages();
  BuildAdditionalStages();
  if (const CTndVariant* config = Find(m_variables, "additionalCommonConfig")) {
    m_additionalCommonConfig = *config;
    ReadTableSettings(*config);
  }
  if (const CTndVariant* delay = Find(m_variables, "delayBonusTimeDisplayPlayAgainScreen")) {
    m_bonusTimeDelay = delay->ToInt32();
  }
  if (const CTndVariant* sound = Find(m_variables, "shouldPlayLumoraAllInSound")) {
    m_playLumoraAllInSound = sound->ToBool();
  }
  if (const CTndVariant* chips = Find(m_definition, "tableChipsAnimationsConfig")) {
    TndReadChipStackAnimationsConfig(*chips);
  }
  const int32_t orientation = GetDeviceOrientation();
  for (auto [stage, build] : {std::pair{GetGameStage(), &CTndPokerTableBase::BuildGameStage},
                              std::pair{GetUILayoutStage(), &CTndPokerTableBase::BuildUIStage},
                              std::pair{GetAdditionalStage(), &CTndPokerTableBase::BuildAdditionalStage},
                              std::pair{GetModalStage(), &CTndPokerTableBase::BuildModalStage}}) {
    if (stage == nullptr) continue;
    stage->GetStageObject().Lock();
    (this->*build)(stage);
    stage->GetStageObject().Unlock();
  }
  if (GetDeviceOrientation() != orientation) OnDeviceOrientationChanged(nullptr);
  RegisterOrientationListener();
}

libvint::IStage* CTndPokerTableBase::PrepareStage(const CTndVariant& record, bool portrait, int32_t order,
                                                  const bool* locked) {
  libvint::IWindow* window = GetWindow();
  libvint::IStage* stage = window == nullptr ? nullptr : window->CreateStage();
  if (stage == nullptr) return nullptr;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(stage)) m_addedStages.push_back(object->shared_from_this());
  const SDesignedViewport designed = ViewportOf(portrait ? kOrientationPortrait : kOrientationLandscape);
  stage->GetStageObject().Lock();
  stage->SetActive(false);
  stage->SetInUse(true);
  CreateChildrenOn(stage, &record);
  if (locked != nullptr) stage->SetLocked(*locked);
  // Enabled, but shown only by ShowStagesByDeviceOrientation once the table
  // has loaded, so that the preloader stays in front until then.
  stage->SetEnabled(true);
  stage->SetActive(false);
  stage->SetDesignSize(designed.width, designed.height);
  stage->SetScaleFactor(static_cast<float>(designed.width) / static_cast<float>(designed.height));
  stage->SetOrder(order);
  stage->GetStageObject().Unlock();
  return stage;
}

void CTndPokerTableBase::CreateModalStages() {
  const int32_t order = m_oneWindowManager != nullptr ? kModalStageOrder + 1 : kModalStageOrder;
  const CTndVariant definition = DefinitionVariant();
  const CTndVariant* landscape = Find(definition, "stageModalLandscape");
  m_modalStages.landscape.Reset(PrepareStage(landscape == nullptr ? CTndVariant() : *landscape, false, order, nullptr));
  if (m_desktop) return;
  const CTndVariant* portrait = Find(definition, "stageModalPortrait");
  m_modalStages.portrait.Reset(PrepareStage(portrait == nullptr ? CTndVariant() : *portrait, true, order, nullptr));
}

void CTndPokerTableBase::BuildAdditionalStages() {
  const CTndVariant* prefixValue = Find(m_definition, "stageAdditionalTypePrefixDef");
  if (prefixValue == nullptr) return;
  const TTndString<char> prefix =
      prefixValue->GetType() == CTndVariant::TYPE_STRING ? prefixValue->ToString() : TTndString<char>();
  const CTndVariant* lockedValue = Find(m_definition, "stageAdditionalTypeGame");
  const bool locked = lockedValue == nullptr || lockedValue->ToBool();
  const auto orderFor = [](libvint::IStage* uiStage) { return uiStage == nullptr ? 3 : uiStage->GetOrder() + 1; };
  if (const CTndVariant* record = Find(m_definition, (prefix + "Landscape").c_str())) {
    m_additionalStages.landscape.Reset(PrepareStage(*record, false, orderFor(m_uiStages.landscape.Get()), &locked));
  }
  if (m_desktop) return;
  if (const CTndVariant* record = Find(m_definition, (prefix + "Portrait").c_str())) {
    m_additionalStages.portrait.Reset(PrepareStage(*record, true, orderFor(m_uiStages.portrait.Get()), &locked));
  }
}

void CTndPokerTableBase::BuildModalStage(libvint::IStage* stage) {
  CreateFullScreenMsgBox(stage);
  // Made on the first request; until then (and on a table without it) its
  // panel must not cover the table, and definitions cannot hide it.
  if (auto* tiling = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("tablesTilingPopup"))) {
    tiling->SetVisible(false);
  }
  if (std::shared_ptr<ITndAppCommonUIView> menu = CreateSlideMenu(stage)) {
    m_slideMenu = menu;
    AttachComponent(menu, kComponentModal);
    AddModuleComponent(menu);
  }
  m_handRankingPopup =
      MakeView(&STndTableControlFactories::handRankingPopup, stage, "tableHandRankingPopup", kComponentModal);
  m_leaveSitOutPopup =
      MakeView(&STndTableControlFactories::leaveSitOutPopup, stage, "tableLeaveSitOutPopup", kComponentModal);
  // A popup with a sit-in button of its own shows and hides it itself.
  auto* handler = dynamic_cast<ITndPokerTableSitOutUIHandler*>(m_leaveSitOutPopup.get());
  const bool popupHasButton = handler != nullptr && handler->GetSitInButton() != nullptr;
  if (libvint::IStage* uiStage = m_uiStages.landscape.Get();
      m_leaveSitOutPopup && !popupHasButton && uiStage != nullptr) {
    m_sitInButton =
        std::dynamic_pointer_cast<libvint::CDisplayObject>(uiStage->FindObjectByNameShared("sit_in_button"));
  }
  CreatePlayersWaitingScreen(stage, kComponentModal);
  if (m_oneWindowManager == nullptr) {
    m_realityCheckPopup =
        MakeView(&STndTableControlFactories::realityCheckPopup, stage, "realityCheckPopupContainer", kComponentModal);
    m_disconnectedIndicator =
        MakeView(&STndTableControlFactories::disconnectionView, stage, "disconnectedIndicator", kComponentModal);
  }
  m_auxTabControl =
      MakeView(&STndTableControlFactories::auxTabControl, stage, "pokerAppAuxTabControl", kComponentModal);
  if (m_auxTabControl) m_auxTabControl->Show(true);
}

void CTndPokerTableBase::CreateFullScreenMsgBox(libvint::IStage* stage) {
  if (m_fullScreenMsgBox || stage == nullptr) return;
  std::shared_ptr<CTndFullScreenMsgBox> box = m_factories.fullScreenMsgBox ? m_factories.fullScreenMsgBox() : nullptr;
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableFullScreenMsgBox");
  if (!box || !root || !box->Create(root, DefinitionVariant())) {
    // Definitions cannot hide it: a box that never came must not cover the table.
    if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->SetVisible(false);
    return;
  }
  m_fullScreenMsgBox = box;
  AddModuleComponent(box);
  AttachComponent(box, kComponentModal);
}

std::shared_ptr<ITndAppCommonUIView> CTndPokerTableBase::CreateSlideMenu(libvint::IStage* stage) {
  if (m_factories.slideMenu == nullptr || stage == nullptr) return nullptr;
  std::shared_ptr<ITndAppCommonUIView> menu = m_factories.slideMenu(*this);
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableMainSlideMenuContainer");
  if (!menu || !root || !menu->Create(root, DefinitionVariant())) return nullptr;
  return menu;
}

void CTndPokerTableBase::CreatePlayersWaitingScreen(libvint::IStage* stage, int32_t kind) {
  if (m_playersWaitingScreen) return;
  m_playersWaitingScreen =
      MakeView(&STndTableControlFactories::playersWaitingScreen, stage, "tablePlayersWaitingScreen", kind);
}

void CTndPokerTableBase::CreateServerNotificationsPopup() {
  if (m_serverNotificationsPopup) return;
  m_serverNotificationsPopup = MakeView(&STndTableControlFactories::serverNotificationsPopup, GetModalStage(),
                                        "genericServerNotificationsPopup", kComponentModal);
}

void CTndPokerTableBase::UpdateComplianceBar() {
  if (!IsJurisdictionBarActive()) {
    if (m_complianceBar) m_complianceBar->Show(false);
    return;
  }
  if (!m_complianceBar) {
    m_complianceBar =
        MakeView(&STndTableControlFactories::complianceBar, GetModalStage(), "complianceBarFr", kComponentModal);
  }
  if (m_complianceBar) m_complianceBar->Show(true);
}

void CTndPokerTableBase::OnTableLoaded() {
  libvint::IWindow* window = GetWindow();
  if (window != nullptr) window->LockFrame();
  m_loading = false;
  if (m_loadingScreen) m_loadingScreen->Show(false);
  for (libvint::IStage* stage : {GetLandscapeStage(), GetPortraitStage()}) {
    if (stage == nullptr) continue;
    stage->GetStageObject().Lock();
    stage->SetOrder(1);
    stage->SetLocked(true);
    if (auto* container =
            dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("pokerTableGameStageMainContainer"))) {
      container->SetVisible(true);
    }
    stage->GetStageObject().Unlock();
  }
  if (m_oneWindowManager != nullptr) {
    ITndPokerGameModulesTilingManager* tiling = TilingManager();
    m_tilingActive = tiling != nullptr && tiling->IsTilingAvailable() && tiling->IsTilingActive();
  }
  if (m_tilingActive) {
    libvint::SRect viewport;
    ComputeStageViewport(m_tileRect, viewport);
    ApplyStageViewport(viewport, true);
  } else {
    if (m_oneWindowManager == nullptr) UpdateComplianceBar();
    OnStageResize(nullptr);
  }
  ShowStagesByDeviceOrientation(GetDeviceOrientation());
  if (window != nullptr) window->UnlockFrame();
  UpdateTableTitle();

  const CPokerTableParameters& parameters = *m_parameters;
  if (!parameters.handJid.empty() && parameters.resumeHandId != 0) {
    TndSendTableStatus(parameters.resumeHandId, parameters.handJid);
  }
  if (!parameters.tableJid.empty() && parameters.tableId != 0 && !parameters.rail) {
    CTndVariant capabilities;
    capabilities.SetType(CTndVariant::TYPE_VECTOR);
    TndSendImBack(parameters.tableId, parameters.instance, parameters.tableJid, capabilities);
  }
  StartHandPing();
  ResolveGameType();
  if (parameters.cashGameId != 0 && parameters.resumeInstance.empty() && !parameters.instance.empty() && !m_left &&
      parameters.replayHandId == 0) {
    CTndVariant games;
    games.SetType(CTndVariant::TYPE_VECTOR);
    games.PushBack(CTndVariant(parameters.cashGameId));
    TndSendJoinTables(games, parameters.instance);
  }
  UpdateTableTitle();
  if (m_parameters->resumeHandId != 0) HideCentredNotification();
  m_parameters->resumeHandId = 0;
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_PROCESS_QUEUED_MESSAGES);
  if (m_settings.Update(nullptr)) PostTableMessage(VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED);
  UpdateLoyaltyIcon(nullptr);
  UpdateChatButton();
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    boss->PostMessage(VRM_TNDPOKERLIB_TABLE_LOADED, CTndVariant(GetInstanceId()));
  }
}

void CTndPokerTableBase::ReleaseTableControls() {
  m_seatViews.clear();
  m_potViews.clear();
  m_cardsContainer.reset();
  m_background.reset();
  m_backgroundListener.reset();
  m_equityGraph.reset();
  m_chatButton.reset();
  m_rabbitHuntTouch.reset();
  m_rabbitHuntTimer.reset();
  m_handStrength.reset();
  m_playerActionUI.reset();
  m_manualTimeBankButton.reset();
  m_infoCtrl.reset();
  m_highlightBorder.reset();
  m_sideBar.reset();
  m_handHistoryPopup.reset();
  m_centredNotification.reset();
  m_combinedPromotionsView.reset();
  m_realityCheckNlPopup.reset();
  m_priorityErrorsMsgBox.reset();
  m_timeLimitWarning.reset();
  m_dealerButton.reset();
  m_totalPotLabel = nullptr;
  m_totalPotText = nullptr;
  m_fullScreenMsgBox.reset();
  m_slideMenu.reset();
  m_handRankingPopup.reset();
  m_leaveSitOutPopup.reset();
  m_playersWaitingScreen.reset();
  m_realityCheckPopup.reset();
  m_disconnectedIndicator.reset();
  m_auxTabControl.reset();
  m_serverNotificationsPopup.reset();
  m_complianceBar.reset();
  m_jurisdictionBar.reset();
  for (SPopupSlot& slot : m_popups) slot.view.reset();
  m_sitInButton.reset();
  m_loadingScreen.reset();
}

}  // namespace tndpokerlib
