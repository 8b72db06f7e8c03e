#include "app/shell/talmir_app_one_window_mode_manager.h"

#include <cctype>
#include <string>

#include "app/common/rg_intervention_web_view.h"
#include "app/common/talmir_login_in_progress_popup.h"
#include "app/lobby/lobby_messages.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/popups/compliance/priority_errors_fr_message_box.h"
#include "tndpokerlib/popups/compliance/reality_check_nl_origin_popup.h"
#include "tndpokerlib/popups/compliance/reality_check_popup.h"
#include "tndpokerlib/popups/compliance/tnd_compliance_bar_fr.h"
#include "tndpokerlib/popups/disconnection_view.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/popups/notifications/custom_app_rating_view.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_rating_service.h"
#include "tndpokerlib/services/ivalid_user_startup_service.h"
#include "tndpokerlib/table/actions/adv_tables_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/tiling/intersect_rect.h"

namespace {

constexpr const char* kWebViewsStageKey = "stageModalWebViews";
constexpr const char* kRatingViewName = "appCustomRatingView";
constexpr const char* kLoginPopupName = "loginInProgressPopup";

using TndRecord::MemberPointer;

// The intervention page shows web addresses only; the empty address of a
// payload without a text loads nothing and is let through.
bool IsPageAddress(const TTndString<char>& url) {
  if (url.empty()) return true;
  const std::string text(url.c_str());
  auto startsWith = [&text](const char* prefix) {
    const std::string head = text.substr(0, std::char_traits<char>::length(prefix));
    if (head.size() != std::char_traits<char>::length(prefix)) return false;
    for (size_t i = 0; i < head.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(head[i])) != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// The library's views of the one-window mode, as this client shows them.
tndpokerlib::STndOneWindowModeViews ClientViews() {
  tndpokerlib::STndOneWindowModeViews views;
  views.tabStrip = [] { return std::make_shared<tndpokerlib::CAdvTablesTabControl>(); };
  views.messageBox = [] { return std::make_shared<tndpokerlib::CTndFullScreenMsgBox>(); };
  views.realityCheck = [] { return std::make_shared<tndpokerlib::CRealityCheckPopup>(); };
  views.disconnectionView = [] { return std::make_shared<tndpokerlib::CTndDisconnectionView>(); };
  views.complianceBar = [] { return std::make_shared<tndpokerlib::CTndComplianceBarFr>(); };
  views.realityCheckNl = [] { return std::make_shared<tndpokerlib::CRealityCheckNlOriginPopup>(); };
  views.priorityErrors = [] { return std::make_shared<tndpokerlib::CPriorityErrorsFrMessageBox>(); };
  return views;
}

// The address as it may be logged: a query or fragment may carry tokens.
TTndString<char> WithoutQuery(const TTndString<char>& url) {
  const std::string text(url.c_str());
  return text.substr(0, text.find_first_of("?#")).c_str();
}

}  // namespace

CTalmirAppOneWindowModeManager::CTalmirAppOneWindowModeManager(bool enabled)
    : tndpokerlib::CTndPokerAppOneWindowModeManager(ClientViews()), m_enabled(enabled) {}

CTalmirAppOneWindowModeManager::~CTalmirAppOneWindowModeManager() {
  if (m_webViewsStage != nullptr) {
    m_interventionView.reset();
    if (libvint::IWindow* window = m_webViewsStage->GetWindow()) window->RemoveStage(m_webViewsStage);
    m_webViewsStage = nullptr;
  }
  m_loginPopup.reset();
  m_ratingView.reset();
  m_interventionView.reset();
}

void CTalmirAppOneWindowModeManager::CreateExtraStages(const CTndVariant& record) {
  const CTndVariant* children = MemberPointer(record, kWebViewsStageKey);
  libvint::IWindow* main = MainWindow();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (children == nullptr || main == nullptr || boss == nullptr) return;
  m_webViewsStage = main->CreateStage();
  if (m_webViewsStage == nullptr) return;
  tndpokerlib::CTndStageLock lock(m_webViewsStage);
  auto* object = dynamic_cast<libvint::CDisplayObject*>(&m_webViewsStage->GetStageObject());
  if (object != nullptr && boss->GetDisplayObjectsCreator() != nullptr) {
    boss->GetDisplayObjectsCreator()->CreateChildren(object, *children);
    HideMarkedObjects(m_webViewsStage, *children);
  }
  libvint::IStage* modal = GetModalStage(true);
  m_webViewsStage->SetOrder((modal != nullptr ? modal->GetOrder() : kWorkStageOrder + kModalStageOffset) - 1);
  if (object != nullptr) object->SetVisible(true);
  m_webViewsStage->SetEnabled(true);
}

void CTalmirAppOneWindowModeManager::OnModalStageObjectsCreated(libvint::IStage* stage, const CTndVariant& record) {
  if (stage == nullptr) return;
  auto popup = std::make_shared<CTalmirLoginInProgressPopup>();
  if (!popup->Create(stage->FindObjectByNameShared(kLoginPopupName), record)) return;
  m_loginPopup = popup;
  AddUIView(popup, true);
}

void CTalmirAppOneWindowModeManager::SetWorkArea(const libvint::SRect& rect) {
  CTndPokerAppOneWindowModeManager::SetWorkArea(rect);
  if (m_webViewsStage == nullptr) return;
  tndpokerlib::CTndStageLock lock(m_webViewsStage);
  libvint::SRect target = rect;
  libvint::IWindow* window = m_webViewsStage->GetWindow();
  const libvint::SRect bounds = window != nullptr ? window->GetBoundsRect() : libvint::SRect{};
  if (!(bounds.left == bounds.right && bounds.top == bounds.bottom)) tndpokerlib::TndIntersectRect(target, bounds);
  auto* object = dynamic_cast<libvint::CDisplayObject*>(&m_webViewsStage->GetStageObject());
  if (object != nullptr) object->SetSizePoint({target.right - target.left, target.bottom - target.top});
  m_webViewsStage->SetViewportRect(target);
  if (object != nullptr) object->RequestLayout();
}

bool CTalmirAppOneWindowModeManager::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender != nullptr) return CTndPokerAppOneWindowModeManager::OnMessage(sender, id, data);
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED: {
      tndpokerlib::ITndPokerValidUserStartupService* gate = nullptr;
      tndpokerlib::TndQueryPokerService(tndpokerlib::kValidUserStartupServiceGuid, &gate);
      if (gate != nullptr && gate->IsWaiting() && m_loginPopup) m_loginPopup->Show(true);
      break;
    }
    case tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
    case tndpokerlib::VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE:
      if (m_loginPopup) m_loginPopup->Show(false);
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_SHOW_APP_RATING:
      ShowRatingView();
      // Consumed: neither the base nor the registered callbacks see it.
      return false;
    case GM_TNDPOKER_SHOW_RG_INTERVENTION:
      ShowInterventionPage(data);
      break;
    default:
      break;
  }
  return CTndPokerAppOneWindowModeManager::OnMessage(sender, id, data);
}

void CTalmirAppOneWindowModeManager::ShowRatingView() {
  if (!m_ratingView) {
    tndpokerlib::ITndAppRatingService* service = nullptr;
    tndpokerlib::TndQueryPokerService(tndpokerlib::kAppRatingServiceGuid, &service);
    auto view = std::make_shared<tndpokerlib::CTndCustomAppRatingView>(service);
    libvint::IStage* stage = ModalStageOfOrientation();
    tndpokerlib::CTndStageLock lock(stage);
    if (stage != nullptr && view->Create(stage->FindObjectByNameShared(kRatingViewName), DefinitionRecord())) {
      m_ratingView = view;
      RegisterMessageCallback(view);
      AddUIView(view, true);
    }
  }
  if (m_ratingView) m_ratingView->Show(true);
}

void CTalmirAppOneWindowModeManager::ShowInterventionPage(const CTndVariant& data) {
  if (m_webViewsStage == nullptr) return;
  tndpokerlib::CTndStageLock lock(m_webViewsStage);
  if (!m_interventionView) {
    auto view = std::make_shared<CRGInterventionWebView>();
    if (view->Create(m_webViewsStage->FindObjectByNameShared(CRGInterventionWebView::kRootName), DefinitionRecord())) {
      m_interventionView = view;
      RegisterMessageCallback(view);
    }
  }
  if (!m_interventionView) return;
  const CTndVariant* url = MemberPointer(data, "url");
  const TTndString<char> address =
      url != nullptr && url->GetType() == CTndVariant::TYPE_STRING ? url->GetStringRef() : TTndString<char>();
  if (!IsPageAddress(address)) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTalmirAppOneWindowModeManager::OnMessage] intervention page %s not loaded: not a web address",
        WithoutQuery(address).c_str()));
    return;
  }
  m_interventionView->SetUrl(address);
  m_interventionView->Show(true);
}
