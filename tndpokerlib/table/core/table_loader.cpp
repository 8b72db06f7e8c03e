#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/core/table_loader.h"

#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "platform/system.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/shell/loading_screen.h"
#include "tndpokerlib/table/poker_table_sit_out_ui_handler.h"
#include "tndpokerlib/table/table_definition_cache.h"
#include "tndpokerlib/services/ipoker_game_modules_tiling_manager.h"
#include "tndpokerlib/table/core/table_popups.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

constexpr const char* kComplianceBarName = "complianceBarFr";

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

CTndTableLoader::CTndTableLoader(CTndPokerTableBase& table) : m_table(table) {}

bool CTndTableLoader::LoadPreloaderDefinition() {
  return CTndTableDefinitionCache::Preloaders().Load(m_table.m_preloaderPath, m_table.m_preloader);
}

bool CTndTableLoader::LoadTableDefinition() {
  if (m_table.m_tableDefinitionPath.empty()) {
    libvint::TndEngineLog("[CTndPokerTableBase::LoadTableDefinition] The table has no definition path");
    return false;
  }
  return CTndTableDefinitionCache::Tables().Load(m_table.m_tableDefinitionPath, m_table.m_definition);
}

void CTndTableLoader::LoadTableAssets() {
  if (!m_table.m_loading) return;
  m_table.m_preloader.GetEntries().clear();
  if (!m_table.LoadTableDefinition()) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTndPokerTableBase::LoadTableAssets] The table definition %s cannot be read; the table closes",
        m_table.m_tableDefinitionPath.c_str()));
    m_table.SendCloseRequest();
    return;
  }
  const CTndVariant definition = m_table.DefinitionVariant();
  m_table.LoadDesignedViewport(definition);
  if (const CTndVariant* variables = MemberPointer(m_table.m_definition, "variables")) {
    for (const auto& [key, value] : variables->GetMap()) {
      if (value) m_table.m_variables.SetKey(key.c_str(), *value);
    }
  }
  CTndPokerTableBase::SAssetGroups groups;
  if (const CTndVariant* list = MemberPointer(m_table.m_definition, "textures"))
    m_table.FilterByAvailability(*list, groups.textures);
  if (const CTndVariant* list = MemberPointer(m_table.m_definition, "sounds"))
    m_table.FilterByAvailability(*list, groups.sounds);
  if (const CTndVariant* list = MemberPointer(m_table.m_definition, "shared_memory_files");
      list != nullptr && list->GetType() == CTndVariant::TYPE_VECTOR) {
    m_table.FilterByAvailability(*list, groups.memoryFiles);
  }
  if (m_table.IsMysteryProgressive()) {
    AppendAll(groups.textures, MemberPointer(m_table.m_definition, "texturesJPPKO"));
    AppendAll(groups.memoryFiles, MemberPointer(m_table.m_definition, "sharedMemoryFilesJPPKO"));
  }
  m_table.LoadExtraAssets(groups);
  CTndVariant lists;
  if (groups.textures.Count() > 0) lists.SetKey("textures", groups.textures);
  if (groups.sounds.Count() > 0) lists.SetKey("sounds", groups.sounds);
  if (groups.memoryFiles.Count() > 0) lists.SetKey("shared_memory_files", groups.memoryFiles);
  m_table.SetAssetLists(lists);
  m_table.m_assetsListed = true;
  m_table.OnBeforeAssetsLoad();
  if (m_table.PollAssetsLoading()) {
    m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_CREATE_STAGES);
    return;
  }
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(m_table.GetLandscapeStage());
  if (stage == nullptr) return;
  stage->Lock();
  if (!m_table.m_loadingTimer) {
    m_table.m_loadingTimer = std::make_shared<libvint::CDisplayObject>();
    stage->AddChild(m_table.m_loadingTimer);
  }
  m_table.m_loadingTimer->SetTimer(CTndPokerTableBase::kLoadingPollMs, false);
  stage->Unlock();
}

void CTndTableLoader::AppendAssetGroup(CTndVariant& group, const char* key) const {
  const CTndVariant* list = MemberPointer(m_table.m_definition, key);
  CTndVariant kept;
  if (list != nullptr && m_table.FilterByAvailability(*list, kept)) AppendAll(group, &kept);
}

void CTndTableLoader::CreateStages() {
  // Built once, from the definition LoadTableAssets read.
  if (!m_table.m_loading || m_stagesCreated || !m_table.m_assetsListed) return;
  m_stagesCreated = true;
  m_table.m_settings.Update(nullptr);
  for (auto [stage, key] : {std::pair{m_table.GetLandscapeStage(), "stageGameLandscape"},
                            std::pair{m_table.GetPortraitStage(), "stageGamePortrait"}}) {
    if (stage == nullptr) continue;
    stage->GetStageObject().Lock();
    CreateChildrenOn(stage, MemberPointer(m_table.m_definition, key));
    stage->GetStageObject().Unlock();
  }
  const CTndVariant* uiLandscape = MemberPointer(m_table.m_definition, "stageUILayoutLandscape");
  m_table.m_uiStages.landscape.Reset(
      PrepareStage(uiLandscape == nullptr ? CTndVariant() : *uiLandscape, false, 2, nullptr));
  if (!m_table.m_desktop) {
    const CTndVariant* uiPortrait = MemberPointer(m_table.m_definition, "stageUILayoutPortrait");
    m_table.m_uiStages.portrait.Reset(
        PrepareStage(uiPortrait == nullptr ? CTndVariant() : *uiPortrait, true, 2, nullptr));
  }
  m_table.CreateModalStages();
  m_table.BuildAdditionalStages();
  if (const CTndVariant* config = MemberPointer(m_table.m_variables, "additionalCommonConfig")) {
    m_table.m_additionalCommonConfig = *config;
    m_table.ReadTableSettings(*config);
  }
  if (const CTndVariant* delay = MemberPointer(m_table.m_variables, "delayBonusTimeDisplayPlayAgainScreen")) {
    m_table.m_bonusTimeDelay = delay->ToInt32();
  }
  if (const CTndVariant* sound = MemberPointer(m_table.m_variables, "shouldPlayLumoraAllInSound")) {
    m_table.m_playLumoraAllInSound = sound->ToBool();
  }
  if (const CTndVariant* chips = MemberPointer(m_table.m_definition, "tableChipsAnimationsConfig")) {
    TndReadChipStackAnimationsConfig(*chips);
  }
  const int32_t orientation = m_table.GetDeviceOrientation();
  for (auto [stage, build] : {std::pair{m_table.GetGameStage(), &CTndPokerTableBase::BuildGameStage},
                              std::pair{m_table.GetUILayoutStage(), &CTndPokerTableBase::BuildUIStage},
                              std::pair{m_table.GetAdditionalStage(), &CTndPokerTableBase::BuildAdditionalStage},
                              std::pair{m_table.GetModalStage(), &CTndPokerTableBase::BuildModalStage}}) {
    if (stage == nullptr) continue;
    stage->GetStageObject().Lock();
    (m_table.*build)(stage);
    stage->GetStageObject().Unlock();
  }
  if (m_table.GetDeviceOrientation() != orientation) m_table.OnDeviceOrientationChanged(nullptr);
  m_table.RegisterOrientationListener();
}

libvint::IStage* CTndTableLoader::PrepareStage(const CTndVariant& record, bool portrait, int32_t order,
                                               const bool* locked) {
  libvint::IWindow* window = m_table.GetWindow();
  libvint::IStage* stage = window == nullptr ? nullptr : window->CreateStage();
  if (stage == nullptr) return nullptr;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(stage))
    m_table.m_addedStages.push_back(object->shared_from_this());
  const CTndAppGameModuleBase::SDesignedViewport designed = m_table.ViewportOf(
      portrait ? CTndPokerTableBase::kOrientationPortrait : CTndPokerTableBase::kOrientationLandscape);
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

void CTndTableLoader::CreateModalStages() {
  const int32_t order = m_table.m_oneWindowManager != nullptr ? CTndPokerTableBase::kModalStageOrder + 1
                                                              : CTndPokerTableBase::kModalStageOrder;
  const CTndVariant definition = m_table.DefinitionVariant();
  const CTndVariant* landscape = MemberPointer(definition, "stageModalLandscape");
  m_table.m_modalStages.landscape.Reset(
      PrepareStage(landscape == nullptr ? CTndVariant() : *landscape, false, order, nullptr));
  if (m_table.m_desktop) return;
  const CTndVariant* portrait = MemberPointer(definition, "stageModalPortrait");
  m_table.m_modalStages.portrait.Reset(
      PrepareStage(portrait == nullptr ? CTndVariant() : *portrait, true, order, nullptr));
}

void CTndTableLoader::BuildAdditionalStages() {
  const CTndVariant* prefixValue = MemberPointer(m_table.m_definition, "stageAdditionalTypePrefixDef");
  if (prefixValue == nullptr) return;
  const TTndString<char> prefix =
      prefixValue->GetType() == CTndVariant::TYPE_STRING ? prefixValue->ToString() : TTndString<char>();
  const CTndVariant* lockedValue = MemberPointer(m_table.m_definition, "stageAdditionalTypeGame");
  const bool locked = lockedValue == nullptr || lockedValue->ToBool();
  const auto orderFor = [](libvint::IStage* uiStage) { return uiStage == nullptr ? 3 : uiStage->GetOrder() + 1; };
  if (const CTndVariant* record = MemberPointer(m_table.m_definition, (prefix + "Landscape").c_str())) {
    m_table.m_additionalStages.landscape.Reset(
        PrepareStage(*record, false, orderFor(m_table.m_uiStages.landscape.Get()), &locked));
  }
  if (m_table.m_desktop) return;
  if (const CTndVariant* record = MemberPointer(m_table.m_definition, (prefix + "Portrait").c_str())) {
    m_table.m_additionalStages.portrait.Reset(
        PrepareStage(*record, true, orderFor(m_table.m_uiStages.portrait.Get()), &locked));
  }
}

void CTndTableLoader::BuildModalStage(libvint::IStage* stage) {
  m_table.CreateFullScreenMsgBox(stage);
  if (std::shared_ptr<ITndAppCommonUIView> menu = m_table.CreateSlideMenu(stage)) {
    m_table.m_slideMenu = menu;
    m_table.AttachComponent(menu, CTndPokerTableBase::kComponentModal);
    m_table.AddModuleComponent(menu);
  }
  m_table.m_handRankingPopup =
      m_table.m_popupViews->MakeView(&STndTableControlFactories::handRankingPopup, stage, "tableHandRankingPopup",
                                     CTndPokerTableBase::kComponentModal);
  m_table.m_leaveSitOutPopup =
      m_table.m_popupViews->MakeView(&STndTableControlFactories::leaveSitOutPopup, stage, "tableLeaveSitOutPopup",
                                     CTndPokerTableBase::kComponentModal);
  // A popup with a sit-in button of its own shows and hides it itself.
  auto* handler = dynamic_cast<ITndPokerTableSitOutUIHandler*>(m_table.m_leaveSitOutPopup.get());
  const bool popupHasButton = handler != nullptr && handler->GetSitInButton() != nullptr;
  if (libvint::IStage* uiStage = m_table.m_uiStages.landscape.Get();
      m_table.m_leaveSitOutPopup && !popupHasButton && uiStage != nullptr) {
    m_table.m_sitInButton =
        std::dynamic_pointer_cast<libvint::CDisplayObject>(uiStage->FindObjectByNameShared("sit_in_button"));
  }
  m_table.CreatePlayersWaitingScreen(stage, CTndPokerTableBase::kComponentModal);
  if (m_table.m_oneWindowManager == nullptr) {
    m_table.m_realityCheckPopup =
        m_table.m_popupViews->MakeView(&STndTableControlFactories::realityCheckPopup, stage,
                                       "realityCheckPopupContainer", CTndPokerTableBase::kComponentModal);
    m_table.m_disconnectedIndicator =
        m_table.m_popupViews->MakeView(&STndTableControlFactories::disconnectionView, stage, "disconnectedIndicator",
                                       CTndPokerTableBase::kComponentModal);
  }
}

void CTndTableLoader::CreateFullScreenMsgBox(libvint::IStage* stage) {
  if (m_table.m_fullScreenMsgBox || stage == nullptr) return;
  std::shared_ptr<CTndFullScreenMsgBox> box =
      m_table.m_factories.fullScreenMsgBox ? m_table.m_factories.fullScreenMsgBox() : nullptr;
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableFullScreenMsgBox");
  if (!box || !root || !box->Create(root, m_table.DefinitionVariant())) return;
  m_table.m_fullScreenMsgBox = box;
  m_table.AddModuleComponent(box);
  m_table.AttachComponent(box, CTndPokerTableBase::kComponentModal);
}

std::shared_ptr<ITndAppCommonUIView> CTndTableLoader::CreateSlideMenu(libvint::IStage* stage) {
  if (m_table.m_factories.slideMenu == nullptr || stage == nullptr) return nullptr;
  std::shared_ptr<ITndAppCommonUIView> menu = m_table.m_factories.slideMenu(m_table);
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tableMainSlideMenuContainer");
  if (!menu || !root || !menu->Create(root, m_table.DefinitionVariant())) return nullptr;
  return menu;
}

void CTndTableLoader::CreatePlayersWaitingScreen(libvint::IStage* stage, int32_t kind) {
  if (m_table.m_playersWaitingScreen) return;
  m_table.m_playersWaitingScreen = m_table.m_popupViews->MakeView(&STndTableControlFactories::playersWaitingScreen,
                                                                  stage, "tablePlayersWaitingScreen", kind);
}

void CTndTableLoader::CreateServerNotificationsPopup() {
  if (m_table.m_serverNotificationsPopup) return;
  m_table.m_serverNotificationsPopup =
      m_table.m_popupViews->MakeView(&STndTableControlFactories::serverNotificationsPopup, m_table.GetModalStage(),
                                     "genericServerNotificationsPopup", CTndPokerTableBase::kComponentModal);
}

void CTndTableLoader::UpdateComplianceBar() {
  if (!m_table.IsJurisdictionBarActive()) {
    if (m_table.m_complianceBar) m_table.m_complianceBar->Show(false);
    return;
  }
  if (!m_table.m_complianceBar) {
    m_table.m_complianceBar =
        m_table.m_popupViews->MakeView(&STndTableControlFactories::complianceBar, m_table.GetModalStage(),
                                       kComplianceBarName, CTndPokerTableBase::kComponentModal);
  }
  if (m_table.m_complianceBar) m_table.m_complianceBar->Show(true);
}

void CTndTableLoader::OnTableLoaded() {
  libvint::IWindow* window = m_table.GetWindow();
  if (window != nullptr) window->LockFrame();
  m_table.m_loading = false;
  if (m_table.m_loadingScreen) m_table.m_loadingScreen->Show(false);
  for (libvint::IStage* stage : {m_table.GetLandscapeStage(), m_table.GetPortraitStage()}) {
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
  if (m_table.m_oneWindowManager != nullptr) {
    ITndPokerGameModulesTilingManager* tiling = m_table.TilingManager();
    m_table.m_tilingActive = tiling != nullptr && tiling->IsTilingAvailable() && tiling->IsTilingActive();
  }
  if (m_table.m_tilingActive) {
    libvint::SRect viewport;
    m_table.ComputeStageViewport(m_table.m_tileRect, viewport);
    m_table.ApplyStageViewport(viewport, true);
  } else {
    if (m_table.m_oneWindowManager == nullptr) m_table.UpdateComplianceBar();
    m_table.OnStageResize(nullptr);
  }
  m_table.ShowStagesByDeviceOrientation(m_table.GetDeviceOrientation());
  if (window != nullptr) window->UnlockFrame();
  m_table.UpdateTableTitle();

  const ITndPokerTable::CPokerTableParameters& parameters = *m_table.m_parameters;
  if (!parameters.handJid.empty() && parameters.resumeHandId != 0) {
    TndSendTableStatus(parameters.resumeHandId, parameters.handJid);
  }
  if (!parameters.tableJid.empty() && parameters.tableId != 0 && !parameters.rail) {
    CTndVariant capabilities;
    capabilities.SetType(CTndVariant::TYPE_VECTOR);
    TndSendImBack(parameters.tableId, parameters.instance, parameters.tableJid, capabilities);
  }
  m_table.StartHandPing();
  m_table.ResolveGameType();
  if (parameters.cashGameId != 0 && parameters.resumeInstance.empty() && !parameters.instance.empty() &&
      !m_table.m_left && parameters.replayHandId == 0) {
    CTndVariant games;
    games.SetType(CTndVariant::TYPE_VECTOR);
    games.PushBack(CTndVariant(parameters.cashGameId));
    TndSendJoinTables(games, parameters.instance);
  }
  m_table.UpdateTableTitle();
  if (m_table.m_parameters->resumeHandId != 0) m_table.HideCentredNotification();
  m_table.m_parameters->resumeHandId = 0;
  m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_PROCESS_QUEUED_MESSAGES);
  if (m_table.m_settings.Update(nullptr)) m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED);
  m_table.UpdateLoyaltyIcon(nullptr);
  m_table.RefreshLoyalty();
  m_table.UpdateChatButton();
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    boss->PostMessage(VRM_TNDPOKERLIB_TABLE_LOADED, CTndVariant(m_table.GetInstanceId()));
  }
  // The copies of records, the files read and the rows decoded while the
  // table loaded leave holes in the heaps of the threads that loaded it,
  // about 1 MB resident that no other table reuses soon.
  platform::system::ReturnFreeHeap();
}

void CTndTableLoader::ReleaseTableControls() {
  // Hidden while its stage lives: the module's component list outlives the
  // stages, and a shown bar's last owner would touch them when it goes.
  if (m_table.m_complianceBar) m_table.m_complianceBar->Show(false);
  m_table.m_seatViews.clear();
  m_table.m_potViews.clear();
  m_table.m_cardsContainer.reset();
  m_table.m_background.reset();
  m_table.m_backgroundListener.reset();
  m_table.m_equityGraph.reset();
  m_table.m_chatButton.reset();
  m_table.m_rabbitHuntTouch.reset();
  m_table.m_rabbitHuntTimer.reset();
  m_table.m_handStrength.reset();
  m_table.m_playerActionUI.reset();
  m_table.m_manualTimeBankButton.reset();
  m_table.m_infoCtrl.reset();
  m_table.m_highlightBorder.reset();
  m_table.m_sideBar.reset();
  m_table.m_promotionWidget.reset();
  m_table.m_handHistoryPopup.reset();
  m_table.m_centredNotification.reset();
  m_table.m_combinedPromotionsView.reset();
  m_table.m_loyaltyWidget.reset();
  m_table.m_realityCheckNlPopup.reset();
  m_table.m_priorityErrorsMsgBox.reset();
  m_table.m_timeLimitWarning.reset();
  m_table.m_dealerButton.reset();
  m_table.m_totalPotLabel = nullptr;
  m_table.m_totalPotText = nullptr;
  m_table.m_fullScreenMsgBox.reset();
  m_table.m_slideMenu.reset();
  m_table.m_handRankingPopup.reset();
  m_table.m_leaveSitOutPopup.reset();
  m_table.m_playersWaitingScreen.reset();
  m_table.m_realityCheckPopup.reset();
  m_table.m_disconnectedIndicator.reset();
  m_table.m_auxTabControl.reset();
  m_table.m_serverNotificationsPopup.reset();
  m_table.m_complianceBar.reset();
  m_table.m_jurisdictionBar.reset();
  for (CTndPokerTableBase::SPopupSlot& slot : m_table.m_popups) slot.view.reset();
  m_table.m_sitInButton.reset();
  m_table.m_loadingScreen.reset();
}

}  // namespace tndpokerlib
