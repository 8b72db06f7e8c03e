#pragma once

#include <cstdint>

// The application's numbered messages (window-message ids), each named once; the poker library's own are in
// tndpokerlib/poker_message_ids.h.

inline constexpr uint32_t GM_TNDPOKER_STARTUP_LOAD_LANGUAGE_FILES = 208200;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_SHOW_LOGIN = 208292;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_LOGOUT_QUESTION = 208293;
// Posted to every window by the unread-messages button's click.
inline constexpr uint32_t GM_TNDPOKER_UNREAD_MESSAGES_BUTTON_CLICKED = 208294;
inline constexpr uint32_t GM_TNDPOKER_SHOW_RG_INTERVENTION = 208295;
// The lobby's active flag for the game lab (bool): true starts, false stops its ambient loop.
inline constexpr uint32_t GM_TNDPOKER_GAME_LAB_STEP_208392 = 208392;
inline constexpr uint32_t GM_TNDPOKER_BANNERS_CAROUSEL_NOTICE = 209196;
inline constexpr uint32_t GM_TNDPOKER_BIOMETRIC_AUTH_USE_SETTINGS_NEEDS_CONFIRMATION = 210192;
// The ticket details views' panels, opened and closed.
inline constexpr uint32_t GM_TNDPOKER_SNG_TICKET_DETAILS_VIEW_SHOWN = 210196;
inline constexpr uint32_t GM_TNDPOKER_SNG_TICKET_DETAILS_VIEW_HIDDEN = 210197;
inline constexpr uint32_t GM_TNDPOKER_TRIDORA_TICKET_DETAILS_VIEW_SHOWN = 210198;
inline constexpr uint32_t GM_TNDPOKER_TRIDORA_TICKET_DETAILS_VIEW_HIDDEN = 210199;
inline constexpr uint32_t GM_TNDPOKER_PLAY_CASH_GAME_TICKET = 210200;
// The hand-history tab's listing request ended without an error (posted from its stage).
inline constexpr uint32_t GM_TNDPOKER_HH_HANDS_REQUEST_FINISHED = 210201;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_CALENDAR_POPUP_SHOWN = 210202;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_CALENDAR_POPUP_HIDDEN = 210203;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_DATE_SELECTED = 210204;
inline constexpr uint32_t GM_TNDPOKER_SHOW_HISTORY_CALENDAR_POPUP = 210205;
// The hand-history tab's buy-in popup: shown, hidden, and its choice (int32 label index, 0 for every buy-in).
inline constexpr uint32_t GM_TNDPOKER_HISTORY_GAMES_POPUP_SHOWN = 210206;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_GAMES_POPUP_HIDDEN = 210207;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_GAMES_FILTER_SELECTED = 210208;
inline constexpr uint32_t GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE = 210209;
// Posted to the owner's window after each published rebuild, {"refreshed": true}.
inline constexpr uint32_t GM_TNDPOKER_MTT_LIST_REFRESHED = 210210;
// Posted through the filter view's stage with the filter object the schedule's list should apply.
inline constexpr uint32_t GM_TNDPOKER_MTT_SCHEDULE_FILTER_CHANGED = 210211;
inline constexpr uint32_t GM_TNDPOKER_MTT_TICKET_DETAILS_VIEW_SHOWN = 210218;
inline constexpr uint32_t GM_TNDPOKER_MTT_TICKET_DETAILS_VIEW_HIDDEN = 210219;
// The tournament ticket details' 30-second list refresh.
inline constexpr uint32_t GM_TNDPOKER_MTT_TICKET_DETAILS_STEP = 210220;
inline constexpr uint32_t GM_TNDPOKER_MTT_LOBBY_VIEW_SHOWN = 210221;
inline constexpr uint32_t GM_TNDPOKER_MTT_LOBBY_VIEW_HIDDEN = 210222;
// The tournament lobby's own refresh, after its burst timer or the eye toggle.
inline constexpr uint32_t GM_TNDPOKER_MTT_LOBBY_FULL_REFRESH = 210223;
inline constexpr uint32_t GM_TNDPOKER_MTT_LOBBY_STEP_210223 = GM_TNDPOKER_MTT_LOBBY_FULL_REFRESH;
// The tournament lobby switched to the tournament id it carries.
inline constexpr uint32_t GM_TNDPOKER_MTT_LOBBY_VIEW_SWITCHED = 210224;
inline constexpr uint32_t GM_TNDPOKER_MTT_LOBBY_STEP_210224 = GM_TNDPOKER_MTT_LOBBY_VIEW_SWITCHED;
inline constexpr uint32_t GM_TNDPOKER_MTT_LOBBY_VISITED_LIST_EMPTY = 210225;
inline constexpr uint32_t GM_TNDPOKER_MTT_LOBBY_STEP_210225 = GM_TNDPOKER_MTT_LOBBY_VISITED_LIST_EMPTY;
// To every window: open the tournament id's lobby in a window of its own.
inline constexpr uint32_t GM_TNDPOKER_DETACH_MTT_LOBBY = 210226;
inline constexpr uint32_t GM_TNDPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_SHOWN = 210228;
inline constexpr uint32_t GM_TNDPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_HIDDEN = 210229;
inline constexpr uint32_t GM_TNDPOKER_SHOW_ABOUT_POPUP = 210232;
// The my-tickets view's shown and hidden messages (through its stage, empty payload), and its close request.
inline constexpr uint32_t GM_TNDPOKER_SDI_TICKETS_VIEW_SHOWN = 210239;
inline constexpr uint32_t GM_TNDPOKER_SDI_TICKETS_VIEW_HIDDEN = 210240;
inline constexpr uint32_t GM_TNDPOKER_TICKETS_VIEW_ACTION = 210328;
// The slide menu's "My tickets" entry; the container shows the tickets view for it.
inline constexpr uint32_t GM_TNDPOKER_LOBBY_MY_TICKETS_MENU_CLICKED = 210378;
// The slide menu's game-lab entry: the container shows the game-lab view.
inline constexpr uint32_t GM_TNDPOKER_LOBBY_GAME_LAB_MENU_CLICKED = 210485;
inline constexpr uint32_t GM_TNDPOKER_MTT_FAVORITE_ADDED = 210243;
inline constexpr uint32_t GM_TNDPOKER_MTT_SCHEDULE_SELECTION_CHANGED = 210244;
// The tickets category pages, posted to their stage when shown and hidden (empty payload).
inline constexpr uint32_t GM_TNDPOKER_MTT_TICKETS_PAGE_SHOWN = 210246;
inline constexpr uint32_t GM_TNDPOKER_MTT_TICKETS_PAGE_HIDDEN = 210247;
inline constexpr uint32_t GM_TNDPOKER_TRIDORA_TICKETS_PAGE_SHOWN = 210248;
inline constexpr uint32_t GM_TNDPOKER_TRIDORA_TICKETS_PAGE_HIDDEN = 210249;
inline constexpr uint32_t GM_TNDPOKER_CASH_GAMES_TICKETS_PAGE_SHOWN = 210250;
inline constexpr uint32_t GM_TNDPOKER_CASH_GAMES_TICKETS_PAGE_HIDDEN = 210251;
inline constexpr uint32_t GM_TNDPOKER_SNG_TICKETS_PAGE_SHOWN = 210252;
inline constexpr uint32_t GM_TNDPOKER_SNG_TICKETS_PAGE_HIDDEN = 210253;
inline constexpr uint32_t GM_TNDPOKER_PLAY_CASH_GAME_TICKET_REQUEST = 210256;
inline constexpr uint32_t GM_TNDPOKER_SNG_TICKET_PLAY = 210257;
inline constexpr uint32_t GM_TNDPOKER_MTT_SCHEDULE_LIST_RESET = 210258;
inline constexpr uint32_t GM_TNDPOKER_SDI_CONTAINER_SYNC_MENU = 210267;
inline constexpr uint32_t GM_TNDPOKER_SDI_CONTAINER_MENU_INDEX = 210268;
// Posted by the game-lab view to its window as it shows and hides.
inline constexpr uint32_t GM_TNDPOKER_GAME_LAB_PROFILE_VIEW_SHOWN = 210271;
inline constexpr uint32_t GM_TNDPOKER_GAME_LAB_PROFILE_VIEW_HIDDEN = 210272;
// A game-lab section tile was clicked (int32 section type, from the tile's stage).
inline constexpr uint32_t GM_TNDPOKER_GAME_LAB_WIDGET_CLICKED = 210273;
// A game-lab page's info button was pressed or entered (show) or left (hide), posted by the button.
inline constexpr uint32_t GM_TNDPOKER_GAME_LAB_SHOW_INFO_POPUP = 210278;
inline constexpr uint32_t GM_TNDPOKER_GAME_LAB_HIDE_INFO_POPUP = 210279;
inline constexpr uint32_t GM_TNDPOKER_GAME_LAB_ACHIEVEMENT_STEP = GM_TNDPOKER_GAME_LAB_SHOW_INFO_POPUP;
inline constexpr uint32_t GM_TNDPOKER_GAME_LAB_ACHIEVEMENTS_CHANGED = GM_TNDPOKER_GAME_LAB_HIDE_INFO_POPUP;
inline constexpr uint32_t GM_TNDPOKER_SHOW_MTT_LOBBY_LEGEND = 210280;
inline constexpr uint32_t GM_TNDPOKER_HIDE_MTT_LOBBY_LEGEND = 210281;
inline constexpr uint32_t GM_TNDPOKER_NEW_FEATURE_BALLOON_SHOWN = 210282;
inline constexpr uint32_t GM_TNDPOKER_NEW_FEATURE_BALLOON_HIDDEN = 210283;
inline constexpr uint32_t GM_TNDPOKER_SHOW_WELCOME_SCREEN = 210290;
inline constexpr uint32_t GM_TNDPOKER_WELCOME_DAILY_SPECIALS_ACTION = 210291;
inline constexpr uint32_t GM_TNDPOKER_WELCOME_SCREEN_SHOWN = 210292;
inline constexpr uint32_t GM_TNDPOKER_WELCOME_SCREEN_HIDDEN = 210293;
inline constexpr uint32_t GM_TNDPOKER_SDI_CONTAINER_SHOWN = 210301;
inline constexpr uint32_t GM_TNDPOKER_SDI_CONTAINER_HIDDEN = 210302;
inline constexpr uint32_t GM_TNDPOKER_SDI_CHILD_VIEW_SHOWN = 210303;
inline constexpr uint32_t GM_TNDPOKER_CASINO_LOBBY_VIEW_STEP = 210304;
inline constexpr uint32_t GM_TNDPOKER_SDI_CHILD_VIEW_SHOWN_WITH_DATA = 210305;
inline constexpr uint32_t GM_TNDPOKER_SDI_CHILD_VIEW_SHOWN_NO_DATA = 210306;
inline constexpr uint32_t GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_OPEN = 210307;
inline constexpr uint32_t GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_CLOSE = 210308;
// The game-lab view's close button: the container closes the view.
inline constexpr uint32_t GM_TNDPOKER_GAME_LAB_VIEW_ACTION = 210310;
inline constexpr uint32_t GM_TNDPOKER_BOTTOM_BAR_CONTEXT_MENU_TOGGLE = 210312;
inline constexpr uint32_t GM_TNDPOKER_IDENTITY_CREATE_VIEW_CLOSE = 210314;
// The lobby's dashboard button asks the container to open or close the
// dashboard; its close button posts the second too.
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_TOGGLE_OFF = 210315;
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_TOGGLE_ON = 210316;
// Posted by the dashboard view as it shows and hides.
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_VIEW_SHOWN = 210317;
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_VIEW_HIDDEN = 210318;
// The dashboard's model to the main window: every started provider has its
// data (empty), one provider is ready or changed ({"id"}), a start condition
// was met (int32 code).
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED = 209192;
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_PROVIDER_READY = 209193;
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_WIDGET_DATA_CHANGED = 209194;
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_START_CONDITION_MET = 209195;
inline constexpr uint32_t GM_TNDPOKER_SETTINGS_VIEW_CLOSE = 210319;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_DASHBOARD_BUTTON_CLICKED = 210320;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_SETTINGS_BUTTON_CLICKED = 210321;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_SHOWN = 210322;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_TABLE_TYPE_POPUP_HIDDEN = 210323;
inline constexpr uint32_t GM_TNDPOKER_HISTORY_TABLE_TYPE_SELECTED = 210324;
// A dashboard widget asks its view to post an action through the stage:
// {"actionMsgId", "actionMsgParam"?}; only with a sender.
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_ACTION = 210329;
inline constexpr uint32_t GM_TNDPOKER_PROMO_PACKAGE_OVERLAY_ACTION = 210331;
// Posted through its stage by the betting page's bet value popup: shown, hidden, and the value chosen (payload).
inline constexpr uint32_t GM_TNDPOKER_USER_BET_VALUE_POPUP_SHOWN = 210334;
inline constexpr uint32_t GM_TNDPOKER_USER_BET_VALUE_POPUP_HIDDEN = 210335;
inline constexpr uint32_t GM_TNDPOKER_USER_BET_VALUE_CHANGED = 210336;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_SECOND_POPUP_OPEN = 210337;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_SECOND_POPUP_TOGGLE = 210339;
inline constexpr uint32_t GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_SHOWN = 210341;
inline constexpr uint32_t GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN = 210342;
inline constexpr uint32_t GM_TNDPOKER_OPEN_INTERNAL_LINK = 210343;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_STARTUP_FORWARD = 210344;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_JURISDICTION_REQUEST = 210347;
inline constexpr uint32_t GM_TNDPOKER_SHOW_HISTORY_TABLE_TYPE_POPUP = 210353;
// The export list's confirmation for the download-requests tab: {"visible", "langid_text"}.
inline constexpr uint32_t GM_TNDPOKER_HH_DOWNLOAD_INFO_TEXT = 210352;
// Free ids of the application's range for messages that have no number of their own.
inline constexpr uint32_t GM_TNDPOKER_OPEN_CASINO_LOBBY = 210360;
// A window resize, handed from the thread that raised it (which holds a stage's lock) to the lobby's message thread.
inline constexpr uint32_t GM_TNDPOKER_LOBBY_WINDOW_RESIZED = 210363;
inline constexpr uint32_t GM_TNDPOKER_PROMO_PACKAGE_OVERLAY_VIEW_SHOWN = 210364;
inline constexpr uint32_t GM_TNDPOKER_PROMO_PACKAGE_OVERLAY_VIEW_HIDDEN = 210365;
// Posted to the main window by the lobby's lost-connection box: the login manager connects again with the session it
// kept.
inline constexpr uint32_t GM_TNDPOKER_LOBBY_RECONNECT_REQUEST = 210366;
// The folder dialog of the general settings page ended; posted by the page through its own tree to its window:
// {"pick": the page's pick number, "key", "chosen": bool, "folder"}.
inline constexpr uint32_t GM_TNDPOKER_SETTINGS_FOLDER_PICKED = 210390;
// The bonus shop's filter selector popup (also the my-tickets view's): shown, hidden, and its default result message
// (int64: the chosen id, -1 when a tap took the selection back).
inline constexpr uint32_t GM_TNDPOKER_BONUS_SHOP_FILTER_POPUP_SHOWN = 210325;
inline constexpr uint32_t GM_TNDPOKER_BONUS_SHOP_FILTER_POPUP_HIDDEN = 210326;
inline constexpr uint32_t GM_TNDPOKER_SDI_VIEW_STEP_210327 = 210327;
// The bonus shop's close request (its own close button and the cash-voucher page's); the lobby closes the view.
inline constexpr uint32_t GM_TNDPOKER_BONUS_SHOP_ACTION = 210311;
// The bonus shop view was shown, hidden; the slide menu's bonus shop entry.
inline constexpr uint32_t GM_TNDPOKER_SDI_BONUS_SHOP_VIEW_SHOWN = 210237;
inline constexpr uint32_t GM_TNDPOKER_SDI_BONUS_SHOP_VIEW_HIDDEN = 210238;
inline constexpr uint32_t GM_TNDPOKER_LOBBY_BONUS_SHOP_MENU_CLICKED = 210495;
// A background thumbnail the settings page asked for is loaded: posted through its grid, whose rows are filled again.
inline constexpr uint32_t GM_TNDPOKER_SETTINGS_BACKGROUND_THUMBNAIL_LOADED = 210500;
// The lobby's promotion package button was clicked (the package's "messageClickNormalState"); the lobby shows the
// package overlay.
inline constexpr uint32_t GM_TNDPOKER_LOBBY_PROMO_PACKAGE_BUTTON_CLICKED = 210545;
// The loyalty profile view: shown and hidden, to its own window and to every window; its close button's request;
// a step of its own, on which the step-prize popup closes.
inline constexpr uint32_t GM_TNDPOKER_LOYALTY_FR_VIEW_SHOWN_LOCAL = 210230;
inline constexpr uint32_t GM_TNDPOKER_LOYALTY_FR_VIEW_HIDDEN_LOCAL = 210231;
inline constexpr uint32_t GM_TNDPOKER_LOYALTY_FR_VIEW_SHOWN = 210286;
inline constexpr uint32_t GM_TNDPOKER_LOYALTY_FR_VIEW_HIDDEN = 210287;
inline constexpr uint32_t GM_TNDPOKER_LOYALTY_FR_ACTION = 210309;
inline constexpr uint32_t GM_TNDPOKER_LOYALTY_FR_STEP = 210270;
// The slide menu's loyalty entry: the lobby opens the loyalty profile view.
inline constexpr uint32_t GM_TNDPOKER_LOBBY_LOYALTY_MENU_CLICKED = 210535;
// The daily specials' week popup was shown, hidden; posted through its stage.
inline constexpr uint32_t GM_TNDPOKER_DAILY_SPECIALS_FULL_VIEW_SHOWN = 210296;
inline constexpr uint32_t GM_TNDPOKER_DAILY_SPECIALS_FULL_VIEW_HIDDEN = 210297;
// The dashboard view's delayed unload of its asset group, handed from the
// juggler's thread to the view's message thread: {"generation"}.
inline constexpr uint32_t GM_TNDPOKER_DASHBOARD_UNLOAD_ASSETS = 210550;
// A casino web game's launcher request failed: its error box is shown from
// the game window's message thread.
inline constexpr uint32_t GM_TNDPOKER_CIP_WEB_GAME_LAUNCH_FAILED = 210595;
// The playthrough bonus page was shown, hidden; posted through its stage.
inline constexpr uint32_t GM_TNDPOKER_PLAYTHROUGH_BONUS_PAGE_SHOWN = 210254;
inline constexpr uint32_t GM_TNDPOKER_PLAYTHROUGH_BONUS_PAGE_HIDDEN = 210255;
// The playthrough bonus page's close button: the lobby closes the page.
inline constexpr uint32_t GM_TNDPOKER_PLAYTHROUGH_BONUS_ACTION = 210313;
// The slide menu's playthrough bonus entry: the lobby opens the page.
inline constexpr uint32_t GM_TNDPOKER_LOBBY_PLAYTHROUGH_BONUS_MENU_CLICKED = 210605;
// The page's own answers, handed from the box's answer and the HTTP worker to
// its window: {"page", "button"} and {"page", "httpStatus", "curlCode", "body"}.
inline constexpr uint32_t GM_TNDPOKER_PLAYTHROUGH_BONUS_CONFIRM_ANSWERED = 210606;
inline constexpr uint32_t GM_TNDPOKER_PLAYTHROUGH_BONUS_CANCEL_ANSWERED = 210607;
