#include <utility>

#include "app/common/operator_web_ui_view.h"
#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/lobby_view_factories.h"
#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/lobby/poker_lobby_bottom_bar_button.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/mode_flags_service.h"
#include "tndpokerlib/popups/disconnection_view.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"

namespace {

using TndRecord::Member;

libvint::CDisplayObject* StageRoot(libvint::IStage* stage) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
}

std::shared_ptr<libvint::CDisplayObject> Named(libvint::IStage* stage, const char* name) {
  if (stage == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(name));
}

// The main-stage items, in the layout's order; `notInLaunchMode1` items are
// left out in launch mode 1.
struct SLayoutItem {
  const char* className;
  const char* childName;
  bool notInLaunchMode1;
};
constexpr SLayoutItem kMainItems[] = {
    {"CTndClockTextControl", "genericClockControl", true},
    {"CTndPokerLobbyBalanceWidget", "lobbyBalanceWidget", true},
    {"CTndPokerJurisdictionUIContainer", "", false},
    {"CTndGenericCIPWidgetCtrl", "lobbyOpenCasinoLobbyButton", false},
    {"CTndPokerNotificationsButton", "lobbyOpenNotificationsListPopupButton", false},
    {"CTalmirLobbyUnreadMessagesButton", "lobbyOpenMailbox", true},
};
constexpr SLayoutItem kLaterMainItems[] = {
    {"CTndPromoPackageActionButtonCtrl", "lobbyOpenPromotionPackageOverlayButton", false},
    {"CLobbySDIContainer", "lobbyMainSDIContainer", false},
    {"CTalmirLobbyNewFeatureInfoBalloon", "lobbyNewFeatureInfoBalloon", false},
    {"CTalmirLobbyBottomBarContextMenu", "lobbyBottomBarContextMenuContainer", false},
};

}  // namespace

libvint::IStage* CTalmirLobby::AddLobbyStage(const char* key, int32_t order, bool requireEntries) {
  libvint::IWindow* window = GetWindow();
  const CTndVariant& records = Member(m_definition, key);
  if (window == nullptr) return nullptr;
  if (requireEntries && (records.GetType() != CTndVariant::TYPE_VECTOR || records.Count() == 0)) return nullptr;
  libvint::IStage* stage = window->CreateStage();
  if (stage == nullptr) return nullptr;
  const SDesignedViewport designed = GetDesignedViewport(kOrientationLandscape);
  stage->SetInUse(true);
  stage->SetActive(false);
  stage->SetDesignSize(designed.width, designed.height);
  stage->SetOrder(order);
  BuildStageContent(stage, key);
  return stage;
}

void CTalmirLobby::BuildStageContent(libvint::IStage* stage, const char* key) {
  const CTndVariant& records = Member(m_definition, key);
  auto* root = StageRoot(stage);
  if (root == nullptr || records.GetType() != CTndVariant::TYPE_VECTOR) return;
  libvint::CDisplayObjectsCreator* creator = m_context.creator;
  if (creator == nullptr) creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (creator == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  creator->CreateChildren(root, records);
  root->RequestLayout();
}

void CTalmirLobby::ApplyModalOrder() {
  ITalmirLobbyOneWindowMode* mode = m_context.oneWindowMode ? m_context.oneWindowMode() : nullptr;
  const int32_t order = mode != nullptr ? mode->GetLayer() + 1 : 3;
  for (libvint::IStage* stage : {m_modalLandscapeStage.load(), m_modalPortraitStage.load()}) {
    if (stage != nullptr) stage->SetOrder(order);
  }
}

void CTalmirLobby::BuildLayout() {
  const std::lock_guard lock(GetModuleMutex());
  if (m_layoutBuilt) return;
  m_layoutBuilt = true;
  BuildStageContent(GetLandscapeStage(), "layout");
  if (GetPortraitStage() != nullptr) BuildStageContent(GetPortraitStage(), "layoutPortrait");
  m_modalLandscapeStage = AddLobbyStage("stageModalLandscape", 3, false);
  m_modalPortraitStage = AddLobbyStage("stageModalPortrait", 3, true);
  ApplyModalOrder();
  if (Member(m_definition, "layoutLoginWebView").GetType() == CTndVariant::TYPE_VECTOR) {
    m_webLoginStage = AddLobbyStage("layoutLoginWebView", 1, false);
  }
  EnsureOperatorWebUIView();
  CreateLayoutItems();
  RegisterOrientationListener();
  libvint::IStage* resizeStage = m_modalPortraitStage != nullptr ? m_modalPortraitStage : m_modalLandscapeStage;
  if (auto* root = StageRoot(resizeStage)) {
    // Raised under the stage's lock: the stages are resized on the message
    // thread, where the module mutex is taken before any stage lock.
    const std::weak_ptr<libvint::CDisplayObject> held =
        std::static_pointer_cast<libvint::CDisplayObject>(root->shared_from_this());
    m_resizeListener = libvint::CEventListener::Create("resize", [held](libvint::IEvent*) {
      if (const auto stage = held.lock()) stage->PostMessage(GM_TNDPOKER_LOBBY_WINDOW_RESIZED, CTndVariant());
    });
    root->AddEventListener(m_resizeListener);
  }
  OnWindowResize(nullptr);
  libvint::TndEngineLog("[CTalmirLobby::BuildLayout] The lobby layout is built");

  const TTndString<char> ticket = m_context.launchParameter ? m_context.launchParameter("ticket") : "";
  if (!ticket.empty()) {
    libvint::TndEngineLog("[CTalmirLobby::BuildLayout] Logging in with the start ticket");
    if (m_context.postToMainWindow) m_context.postToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TICKET, ticket);
    return;
  }
  TakeLoginRoad();
  CompleteStartup();
}

void CTalmirLobby::TakeLoginRoad() {
  if (tndpokerlib::ITndModeFlagsService* flags = m_context.modeFlags ? m_context.modeFlags() : nullptr) {
    if (flags->DecidesLogin()) {
      if (flags->SkipsLoginPage()) {
        PostFromLandscape(GM_TNDPOKER_LOBBY_STARTUP_FORWARD, CTndVariant());
        return;
      }
      if (!flags->WantsLoginPage()) return;
    }
  }
  SetLoginVisible(true);
}

void CTalmirLobby::CreateLayoutItems() {
  const bool launchMode1 = m_context.launchMode && m_context.launchMode() == 1;
  const bool oneWindowMode = m_context.oneWindowMode && m_context.oneWindowMode() != nullptr;
  for (const SLayoutItem& item : kMainItems) {
    if (item.notInLaunchMode1 && launchMode1) continue;
    EnsureView(item.className, item.childName, kMainLayer);
  }
  CreateBottomBarButton("lobbyOpenDashboardViewButton", GM_TNDPOKER_DASHBOARD_VIEW_HIDDEN,
                        GM_TNDPOKER_DASHBOARD_VIEW_SHOWN, GM_TNDPOKER_LOBBY_DASHBOARD_BUTTON_CLICKED);
  CreateBottomBarButton("lobbyOpenPromotionsButton", GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_CLOSE,
                        GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_OPEN, GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_TOGGLE);
  CreateBottomBarButton("lobbyOpenSettingsButton", tndpokerlib::VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN,
                        tndpokerlib::VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_SHOWN,
                        GM_TNDPOKER_LOBBY_SETTINGS_BUTTON_CLICKED);
  if (const auto promotions = m_bottomBarButtons["lobbyOpenPromotionsButton"]) {
    promotions->AddAttentionTrigger(tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED,
                                    tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_ITEM_DEACTIVATED, 0);
  }
  for (const SLayoutItem& item : kLaterMainItems) EnsureView(item.className, item.childName, kMainLayer);
  HideBottomBarButtonsWithoutViews();
  BindStageChrome(GetMainStage());

  m_messageBox = std::dynamic_pointer_cast<tndpokerlib::CTndFullScreenMsgBox>(
      EnsureView("CTndFullScreenMsgBox", "appFullScreenMsgBox", kModalLayer));
  EnsureView("CTndPokerLobbyIdentityQuickSelector", "identityQuickSelector", kModalLayer);
  EnsureView("CTalmirLobbySlideMenu", "lobbyMainSlideMenuContainer", kModalLayer);
  if (!oneWindowMode) {
    EnsureView("CRealityCheckPopup", "realityCheckPopupContainer", kModalLayer);
    EnsureView("CTalmirLoginInProgressPopup", "loginInProgressPopup", kModalLayer, false);
    UpdateComplianceBar();
    m_disconnectionView = std::dynamic_pointer_cast<tndpokerlib::CTndDisconnectionView>(
        EnsureView("CTndDisconnectionView", "disconnectedIndicator", kModalLayer));
  }
  EnsureView("CAppAuxTabControl", "pokerAppAuxTabControl", kModalLayer);
  // Made now so that their objects are hidden until they open.
  EnsureView("CTndPokerSngBuyInPopup", "sngBuyInPopup", kModalLayer);
  EnsureView("CTndPokerBonusShopBuyBundlePopup", "bonusShopBuyBundlePopup", kModalLayer);
  EnsureView("CTndPokerMttBuyInPopup", "mttBuyInPopup", kModalLayer);
  EnsureView("CTridoraBuyInPopup", "tridoraBuyInPopup", kModalLayer);
}

void CTalmirLobby::CreateBottomBarButton(const char* childName, uint32_t deselectId, uint32_t selectId,
                                         uint32_t clickId) {
  auto button = std::dynamic_pointer_cast<tndpokerlib::CTndPokerLobbyBottomBarButton>(
      MakeView("CTndPokerLobbyBottomBarButton", GetMainStage(), childName));
  if (!button) return;
  if (deselectId != 0) button->SetDeselectMessageId(static_cast<int32_t>(deselectId));
  if (selectId != 0) button->SetSelectMessageId(static_cast<int32_t>(selectId));
  button->SetClickAction(static_cast<int32_t>(clickId), false);
  m_bottomBarButtons[childName] = button;
  AddChildComponent(button);
  AddMessageCallback(button);
}

void CTalmirLobby::HideBottomBarButtonsWithoutViews() {
  const auto container = std::dynamic_pointer_cast<CLobbySDIContainer>(GetView("CLobbySDIContainer"));
  const std::pair<const char*, int32_t> buttons[] = {
      {"lobbyOpenDashboardViewButton", CLobbySDIContainerChildViews::kDashboardViewType},
      {"lobbyOpenSettingsButton", CLobbySDIContainerChildViews::kSettingsViewType},
  };
  for (const auto& [name, viewType] : buttons) {
    if (container && container->HasViewType(viewType)) continue;
    if (const auto button = m_bottomBarButtons[name]) button->Show(false);
  }
}

std::shared_ptr<tndpokerlib::ITndAppCommonUIView> CTalmirLobby::MakeView(const std::string& className,
                                                                         libvint::IStage* stage,
                                                                         const char* childName) {
  if (m_context.views == nullptr || stage == nullptr) return nullptr;
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> view = m_context.views->Make(className);
  if (!view) return nullptr;
  // Without its named object on the stage, a view that can build itself
  // from the definition does so on the stage itself.
  std::shared_ptr<libvint::IDisplayObject> parent =
      *childName == '\0' ? nullptr : stage->FindObjectByNameShared(childName);
  if (!parent) parent = std::dynamic_pointer_cast<libvint::IDisplayObject>(StageRoot(stage)->shared_from_this());
  if (!parent) return nullptr;
  const tndpokerlib::CTndStageLock lock(stage);
  if (!view->Create(parent, m_definition)) {
    // Most refusals are the operator's switches (a feature off in the
    // client configuration), not faults.
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTalmirLobby::MakeView] %s is not made: its definition or the configuration leaves it out",
        className.c_str()));
    return nullptr;
  }
  return view;
}

std::shared_ptr<tndpokerlib::ITndAppCommonUIView> CTalmirLobby::EnsureView(const std::string& className,
                                                                           const char* childName, int32_t layer,
                                                                           bool addToComponents) {
  const std::lock_guard lock(GetModuleMutex());
  const auto found = m_views.find(className);
  if (found != m_views.end()) return found->second;
  libvint::IStage* stage = layer == kModalLayer ? GetModalStage() : GetMainStage();
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> view = MakeView(className, stage, childName);
  if (!view) return nullptr;
  m_views[className] = view;
  if (addToComponents) {
    AddChildComponent(view);
    AddLayerComponent(view, layer);
  }
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view)) AddMessageCallback(callback);
  return view;
}

void CTalmirLobby::AddLayerComponent(const std::shared_ptr<tndpokerlib::ITndAppCommonUIView>& view, int32_t layer) {
  if (layer != kModalLayer) return;
  const tndpokerlib::CTndStageLock lock(GetModalStage());
  m_modalComponents.push_back(view);
}

bool CTalmirLobby::ComplianceBarActive() const {
  tndpokerlib::ITndPokerJurisdictionService* service = m_context.jurisdiction ? m_context.jurisdiction() : nullptr;
  return service != nullptr && service->IsComplianceBarActive();
}

void CTalmirLobby::UpdateComplianceBar() {
  if (m_context.oneWindowMode && m_context.oneWindowMode() != nullptr) return;
  const bool active = ComplianceBarActive();
  if (active && !m_complianceBar) m_complianceBar = EnsureView("CTndComplianceBarFr", "complianceBarFr", kModalLayer);
  if (m_complianceBar) m_complianceBar->Show(active);
}

void CTalmirLobby::ShowView(const std::string& className, bool show) {
  const auto found = m_views.find(className);
  if (found != m_views.end() && found->second) found->second->Show(show);
}

void CTalmirLobby::BindStageChrome(libvint::IStage* stage) {
  if (stage == nullptr) return;
  const auto known = m_chromes.find(stage);
  if (known != m_chromes.end()) {
    m_chrome = &known->second;
    return;
  }
  SChrome& chrome = m_chromes[stage];
  chrome.mainMenuButton = Named(stage, "lobbyMainMenuButton");
  chrome.bottomBarButtons = Named(stage, "lobbyBottomBarButtonsContainer");
  chrome.depositButton = Named(stage, "lobbyDepositQuickButton");
  chrome.logotype = Named(stage, "lobbyTopbarLogotypeContainer");
  chrome.bannersContainer = Named(stage, "lobbyOwnBannersCarouselContainer");
  chrome.versionText = Named(stage, "lobbyTopBarVersionText");
  const tndpokerlib::CTndStageLock lock(stage);
  if (chrome.depositButton) {
    // The container opens the button's "linkId" when it is touched.
    if (const auto listener = m_context.linkListener ? m_context.linkListener() : nullptr)
      chrome.depositButton->AddEventListener(listener);
  }
  if (m_context.launchMode && m_context.launchMode() == 1) {
    if (chrome.depositButton) chrome.depositButton->SetVisible(false);
    chrome.depositButton.reset();
  } else if (chrome.versionText) {
    chrome.versionText->SetVisible(false);
  }
  m_chrome = &chrome;
  if (!m_carousel && chrome.bannersContainer) {
    m_carousel = MakeView("CTndPokerLobbyPromoBannersCarousel", stage, "lobbyPromoBannersCarouselContainer");
  }
  SetChromeEnabled(m_loggedIn);
}

void CTalmirLobby::SetChromeEnabled(bool enabled) {
  if (m_chrome == nullptr) return;
  if (m_chrome->mainMenuButton) m_chrome->mainMenuButton->SetEnabled(enabled);
  if (m_chrome->bottomBarButtons) m_chrome->bottomBarButtons->SetVisible(enabled);
  if (m_chrome->depositButton) m_chrome->depositButton->SetVisible(enabled);
  if (m_chrome->logotype) m_chrome->logotype->SetTouchable(enabled);
}

void CTalmirLobby::EnsureOperatorWebUIView() {
  if (m_loginView) return;
  libvint::IStage* stage = GetModalStage();
  if (stage == nullptr || stage->FindObjectByName(COperatorWebUIView::kRootName) == nullptr) stage = m_webLoginStage;
  if (stage == nullptr || m_context.views == nullptr) return;
  auto view = std::dynamic_pointer_cast<COperatorWebUIView>(m_context.views->Make("COperatorWebUIView"));
  if (!view) return;
  std::shared_ptr<libvint::IDisplayObject> parent = stage->FindObjectByNameShared(COperatorWebUIView::kRootName);
  if (!parent) parent = std::dynamic_pointer_cast<libvint::IDisplayObject>(StageRoot(stage)->shared_from_this());
  if (!parent) return;
  const tndpokerlib::CTndStageLock lock(stage);
  if (!view->Create(parent, m_definition)) {
    libvint::TndEngineLog("[CTalmirLobby::EnsureOperatorWebUIView] The login view could not be created");
    return;
  }
  // Not among the module's components: the view is dropped once hidden, and
  // a later login page makes a new one.
  m_loginView = view;
  if (stage != m_webLoginStage) AddLayerComponent(view, kModalLayer);
}

bool CTalmirLobby::LoginViewOnWebLoginStage() const {
  if (!m_loginView || m_webLoginStage == nullptr) return false;
  const auto root = m_loginView->GetRootObject();
  return root && root->GetStage() == m_webLoginStage;
}
