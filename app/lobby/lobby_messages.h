#pragma once

#include <cstdint>

#include "libvint/core/game_modules_manager.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/data/data_store_messages.h"
#include "tndpokerlib/data/poker_db_player_profile_table.h"
#include "tndpokerlib/data/poker_db_time_limit_fr.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/generic_slide_menu.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/xmpp_messages.h"
#include "tndpokerlib/popups/buyin/buyin_messages.h"
#include "tndpokerlib/services/iapp_rating_service.h"
#include "tndpokerlib/services/inew_ticket_award_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/ivalid_user_startup_service.h"
#include "tndpokerlib/shell/message_box_request.h"
#include "tndpokerlib/table/actions/iadv_tables_tab_control.h"
#include "tndpokerlib/services/table_window_messages.h"

// The numbered messages the lobby handles or posts that no other part of the
// client declares. One constant per id; where the system knows an id under
// several names, the other names are aliases of it. Ids declared elsewhere
// are taken from their headers above.

namespace tndpokerlib {

// Broadcast by the lobby once its assets are in.
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_STARTED = 108199;
// Definitions may post it; nothing in the client does.
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_DELAYED_ACTION = 108198;
inline constexpr uint32_t VRM_TNDPOKERLIB_ONE_WINDOW_MODE_READY = 108200;
// {"username", "password"} or {"json"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_STORE_LOGIN_CREDENTIALS = 109005;
inline constexpr uint32_t VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED = 109052;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_SHOWN = 110197;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE = 111200;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOYALTY_INFO_OPEN_PROFILE = 110209;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOYALTY_FR_OPEN_PROFILE = 110210;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_NOTIFICATIONS_LIST = 110234;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_NOTIFICATIONS_POPUP = 110235;
inline constexpr uint32_t VRM_TNDPOKERLIB_CLOSE_LOBBY_POPUP = 110236;
inline constexpr uint32_t VRM_TNDPOKERLIB_BIOMETRIC_SETTING_REQUEST = 110238;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_FORWARD_110251 = 110251;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_FORWARD_110252 = 110252;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_FORWARD_110253 = 110253;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_FORWARD_110254 = 110254;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_TIME_LIMIT_FR_INFO = 110263;
inline constexpr uint32_t VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOWN = 110264;
inline constexpr uint32_t VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN = 110265;
inline constexpr uint32_t VRM_TNDPOKERLIB_CIP_WIDGET_CLICKED = 110269;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_PROMO_GAME = 110270;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_GAME_LAB_SECTION = 110277;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_INTERDICTION_FR_INFO = 110286;
inline constexpr uint32_t VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOWN = 110287;
inline constexpr uint32_t VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN = 110288;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_FORWARD_110321 = 110321;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_FORWARD_110322 = 110322;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_FORWARD_110323 = 110323;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC = 110324;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPERATOR_WEB_UI_SHOWN = 110358;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPERATOR_WEB_UI_HIDDEN = 110359;
inline constexpr uint32_t VRM_TNDPOKERLIB_FIRST_LOGIN_VIEW_CLOSE = 111201;
inline constexpr uint32_t VRM_TNDPOKERLIB_ACTIVATE_BIOMETRIC_AUTH = 111202;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPERATOR_WEB_UI_CLOSED = 111203;
inline constexpr uint32_t VRM_TNDPOKERLIB_SELECT_TRIDORA_GAME = 111242;
inline constexpr uint32_t VRM_TNDPOKERLIB_BALANCE_POPUP_SHOWN = 111249;
inline constexpr uint32_t VRM_TNDPOKERLIB_BALANCE_POPUP_HIDDEN = 111250;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_BALANCE_POPUP = 111251;
inline constexpr uint32_t VRM_TNDPOKERLIB_HIDE_BALANCE_POPUP = 111252;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_OPENED = 111258;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_CLOSED = 111259;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP = 111274;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_PLAY_REQUEST = 111286;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_VIEW_SHOWN = 111288;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM = 110255;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM_REQUEST = 111291;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_SETTINGS = 110192;
// Posted by the settings view as it shows and hides; they select and
// deselect the bottom bar's settings button.
inline constexpr uint32_t VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_SHOWN = 111264;
inline constexpr uint32_t VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN = 111265;

}  // namespace tndpokerlib

// The application's own ids.
inline constexpr uint32_t GM_TNDPOKER_LOBBY_SHOW_LOGIN = 208292;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_LOGOUT_QUESTION = 208293;
inline constexpr uint32_t GM_TNDPOKER_SHOW_RG_INTERVENTION = 208295;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_FORWARD_209196 = 209196;
inline constexpr uint32_t GM_TNDPOKER_BIOMETRIC_AUTH_USE_SETTINGS_NEEDS_CONFIRMATION = 210192;
inline constexpr uint32_t GM_TNDPOKER_PLAY_CASH_GAME_TICKET = 210200;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_CALENDAR_POPUP_SHOWN = 210202;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_CALENDAR_POPUP_HIDDEN = 210203;
inline constexpr uint32_t GM_TNDPOKER_SHOW_HISTORY_CALENDAR_POPUP = 210205;
inline constexpr uint32_t GM_TNDPOKER_SHOW_ABOUT_POPUP = 210232;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_FORWARD_210256 = 210256;
inline constexpr uint32_t GM_TNDPOKER_SNG_TICKET_PLAY = 210257;
inline constexpr uint32_t GM_TNDPOKER_SHOW_MTT_LOBBY_LEGEND = 210280;
inline constexpr uint32_t GM_TNDPOKER_HIDE_MTT_LOBBY_LEGEND = 210281;
inline constexpr uint32_t GM_TNDPOKER_SHOW_WELCOME_SCREEN = 210290;
inline constexpr uint32_t GM_TNDPOKER_WELCOME_DAILY_SPECIALS_ACTION = 210291;
inline constexpr uint32_t GM_TNDPOKER_SDI_CHILD_VIEW_SHOWN = 210303;
inline constexpr uint32_t GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_OPEN = 210307;
inline constexpr uint32_t GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_CLOSE = 210308;
inline constexpr uint32_t GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_TOGGLE = 210312;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_DASHBOARD_BUTTON_CLICKED = 210320;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_SETTINGS_BUTTON_CLICKED = 210321;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_SHOWN = 210322;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_HIDDEN = 210323;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_SECOND_POPUP_OPEN = 210337;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_SECOND_POPUP_TOGGLE = 210339;
inline constexpr uint32_t GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_SHOWN = 210341;
inline constexpr uint32_t GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN = 210342;
inline constexpr uint32_t GM_TNDPOKER_OPEN_INTERNAL_LINK = 210343;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_STARTUP_FORWARD = 210344;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_JURISDICTION_REQUEST = 210347;
inline constexpr uint32_t GM_TNDPOKER_SHOW_HISTORY_TABLE_TYPE_POPUP = 210353;
inline constexpr uint32_t GM_TNDPOKER_SETTINGS_VIEW_CLOSE = 210319;
// Posted by the dashboard view as it shows and hides.
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_VIEW_SHOWN = 210317;
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_VIEW_HIDDEN = 210318;
inline constexpr uint32_t GM_TNDPOKER_IDENTITY_CREATE_VIEW_CLOSE = 210314;
inline constexpr uint32_t GM_TNDPOKER_CASINO_LOBBY_VIEW_STEP = 210304;
// Three ids the system names without a number; free ones of the
// application's range.
inline constexpr uint32_t GM_TNDPOKER_OPEN_CASINO_LOBBY = 210360;
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_TOGGLE_ON = 210361;
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_TOGGLE_OFF = 210362;

// The lobby's own: a window resize, handed from the thread that raised it
// (which holds a stage's lock) to the lobby's message thread. A free id of
// the application's range.
inline constexpr uint32_t GM_TNDPOKER_LOBBY_WINDOW_RESIZED = 210363;

// The Windows input numbers the lobby reads.
inline constexpr uint32_t kTalmirWmTimer = 275;
inline constexpr uint32_t kTalmirWmLButtonUp = 514;

// Posted to every window by the unread-messages button's click.
inline constexpr uint32_t GM_TNDPOKER_UNREAD_MESSAGES_BUTTON_CLICKED = 208294;
