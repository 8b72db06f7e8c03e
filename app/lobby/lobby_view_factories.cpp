#include "app/lobby/lobby_view_factories.h"

#include <utility>

#include "app/common/operator_web_ui_view.h"
#include "app/common/rg_intervention_web_view.h"
#include "app/common/talmir_app_about_popup.h"
#include "app/common/talmir_login_in_progress_popup.h"
#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby_bottom_bar_context_menu.h"
#include "app/lobby/talmir_lobby_new_feature_info_balloon.h"
#include "app/lobby/talmir_lobby_new_ticket_gift_scene.h"
#include "app/lobby/talmir_lobby_server_notifications_popup.h"
#include "app/lobby/talmir_lobby_slide_menu.h"
#include "app/lobby/talmir_lobby_unread_messages_button.h"
#include "app/lobby/talmir_welcome_screen.h"
#include "tndpokerlib/casino/generic_cip_widget_ctrl.h"
#include "tndpokerlib/popups/buyin/poker_bonus_shop_buy_bundle_popup.h"
#include "tndpokerlib/popups/buyin/poker_mtt_buy_in_popup.h"
#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"
#include "tndpokerlib/popups/buyin/tridora_buy_in_popup.h"
#include "tndpokerlib/lobby/app_aux_tab_control.h"
#include "tndpokerlib/lobby/poker_lobby_bottom_bar_button.h"
#include "tndpokerlib/popups/disconnection_view.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/popups/notifications/custom_app_rating_view.h"
#include "tndpokerlib/popups/notifications/poker_notifications_button.h"
#include "tndpokerlib/popups/notifications/poker_notifications_list_popup.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"

void CTalmirLobbyViewFactories::Set(const std::string& className, TFactory factory) {
  if (!factory) {
    m_factories.erase(className);
    return;
  }
  m_factories[className] = std::move(factory);
}

bool CTalmirLobbyViewFactories::Has(const std::string& className) const {
  return m_factories.find(className) != m_factories.end();
}

CTalmirLobbyViewFactories::TView CTalmirLobbyViewFactories::Make(const std::string& className) const {
  const auto found = m_factories.find(className);
  if (found == m_factories.end()) return nullptr;
  return found->second();
}

CTalmirLobbyViewFactories& TalmirGetLobbyViewFactories() {
  static CTalmirLobbyViewFactories factories;
  return factories;
}

void TalmirRegisterLobbyViews(CTalmirLobbyViewFactories& factories) {
  factories.Set("CTalmirWelcomeScreen", [] { return std::make_shared<CTalmirWelcomeScreen>(); });
  factories.Set("CTndFullScreenMsgBox", [] { return std::make_shared<tndpokerlib::CTndFullScreenMsgBox>(); });
  factories.Set("CTndDisconnectionView", [] { return tndpokerlib::CTndDisconnectionView::MakeShared(); });
  factories.Set("CTndPokerLobbyBottomBarButton",
                [] { return tndpokerlib::CTndPokerLobbyBottomBarButton::MakeShared(); });
  factories.Set("CTalmirLoginInProgressPopup", [] { return std::make_shared<CTalmirLoginInProgressPopup>(); });
  factories.Set("COperatorWebUIView", [] { return std::make_shared<COperatorWebUIView>(); });
  factories.Set("CTalmirAppAboutPopup", [] { return std::make_shared<CTalmirAppAboutPopup>(); });
  factories.Set("CRGInterventionWebView", [] { return std::make_shared<CRGInterventionWebView>(); });
  factories.Set("CLobbySDIContainer",
                [] { return std::make_shared<CLobbySDIContainer>(TalmirMakeLobbySDIContainerContext()); });
  factories.Set("CTalmirLobbySlideMenu",
                [] { return std::make_shared<CTalmirLobbySlideMenu>(TalmirMakeLobbySlideMenuContext()); });
  factories.Set("CTalmirLobbyBottomBarContextMenu",
                [] { return std::make_shared<CTalmirLobbyBottomBarContextMenu>(); });
  factories.Set("CTalmirLobbyNewFeatureInfoBalloon",
                [] { return std::make_shared<CTalmirLobbyNewFeatureInfoBalloon>(); });
  factories.Set("CTalmirLobbyUnreadMessagesButton",
                [] { return std::make_shared<CTalmirLobbyUnreadMessagesButton>(); });
  factories.Set("CTndPokerSngBuyInPopup", [] { return std::make_shared<tndpokerlib::CTndPokerSngBuyInPopup>(); });
  factories.Set("CTndPokerMttBuyInPopup", [] { return std::make_shared<tndpokerlib::CTndPokerMttBuyInPopup>(); });
  factories.Set("CTridoraBuyInPopup", [] { return std::make_shared<tndpokerlib::CTridoraBuyInPopup>(); });
  factories.Set("CTndPokerBonusShopBuyBundlePopup",
                [] { return std::make_shared<tndpokerlib::CTndPokerBonusShopBuyBundlePopup>(); });
  factories.Set("CTndPokerNotificationsButton",
                [] { return std::make_shared<tndpokerlib::CTndPokerNotificationsButton>(); });
  factories.Set("CTndPokerNotificationsListPopup",
                [] { return std::make_shared<tndpokerlib::CTndPokerNotificationsListPopup>(); });
  factories.Set("CTndCustomAppRatingView", [] { return tndpokerlib::CTndCustomAppRatingView::MakeShared(); });
  factories.Set("CTndPokerLobbyNewTicketGiftScene", [] { return std::make_shared<CTalmirLobbyNewTicketGiftScene>(); });
  factories.Set("CTndGenericCIPWidgetCtrl", [] { return std::make_shared<tndpokerlib::CTndGenericCIPWidgetCtrl>(); });
  factories.Set("CAppAuxTabControl", [] { return tndpokerlib::CAppAuxTabControl::MakeForLobby(); });
  factories.Set("CTndPokerSystemNotificationsPopup",
                [] { return std::make_shared<CTalmirLobbyServerNotificationsPopup>(); });
  factories.Set("CTndPokerLobbyPromoBannersCarousel",
                [] { return std::make_shared<tndpokerlib::CTndPokerLobbyPromoBannersCarousel>(); });
}
