#pragma once

#include <cstdint>

namespace tndpokerlib {

// The poker library's numbered messages (window-message ids), each named once. Every folder of the library
// and everything above it takes its ids from here; a payload or a sender is noted where the id has one.

// Posted through the loader's owner (to every window without a sender when it has none) with the loader's address
// (opaque) as data: 108193 when Start found everything present; with notification on, 108207 / 108208 when its
// assets-manager request completed / was cancelled.
inline constexpr uint32_t VRM_TNDPOKERLIB_CACHED_ASSETS_READY = 108193;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED = 108194;
// Posted to every window without a sender by the texture services: the new deck id (108195) or back id (108205) as
// text; 108206 once a new deck's textures are queued.
inline constexpr uint32_t VRM_TNDPOKERLIB_CARD_DECK_CHANGED = 108195;
inline constexpr uint32_t VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST = 108196;
// The session ended (once per lost session); every table closes on it.
inline constexpr uint32_t VRM_TNDPOKERLIB_USER_LOGGED_OUT = 108197;
// Definitions may post it; nothing in the client does.
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_DELAYED_ACTION = 108198;
// Broadcast by the lobby once its assets are in.
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_STARTED = 108199;
inline constexpr uint32_t VRM_TNDPOKERLIB_ONE_WINDOW_MODE_READY = 108200;
// Posted to the main window at the end of the tiler's Init.
inline constexpr uint32_t VRM_TNDPOKERLIB_TILER_READY = 108202;
// The promotion games manager runs; the games register on it.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAMES_MANAGER_STARTED = 108204;
inline constexpr uint32_t VRM_TNDPOKERLIB_CARD_BACK_CHANGED = 108205;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_THEME_TEXTURES_RELOADED = 108206;
inline constexpr uint32_t VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE = 108207;
inline constexpr uint32_t VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED = 108208;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_BALANCE_UPDATED = 108692;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED = 108693;
inline constexpr uint32_t VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED = 108695;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_SNG_QUEUES_UPDATED = 108696;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED = 108697;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_JPSNG_AUX_DATA_UPDATED = 108698;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED = 108699;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED = 108700;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED = 108701;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER = 108702;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_HAND_HISTORY_UPDATED = 108703;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_PLAYER_IDENTITY_CREATE_FAILED = 108704;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED = 108705;
inline constexpr uint32_t VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED = 108706;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED = 108707;
inline constexpr uint32_t VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED = 108708;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED = 108709;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED = 108710;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED = 108711;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED = 108712;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED = 108713;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED = 108714;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED = 108715;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED = 108716;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED = 108717;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED = 108718;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_STATE_CHANGED = 108719;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_CANCELED = 108720;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_HERO_ELIMINATED = 108721;
// Posted to every window when the player's add-ons of a tournament were updated; the payload is the tournament id.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED = 108722;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED = 108723;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_PLAYTHROUGH_BONUS_UPDATED = 108724;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_CHALLENGES_UPDATED = 108725;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED = 108726;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED = 108727;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED = 108728;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_TOKENS_UPDATED = 108729;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED = 108730;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_LOYALTY_LEVEL_UPDATED = 108731;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED = 108732;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED = 108733;
// The game-lab pages' names of the same message.
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_GAME_LAB_ACHIEVEMENTS_UPDATED =
    VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_GAME_LAB_PAGE_DATA_UPDATED =
    VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDO_BOOST_PROMO_UPDATED = 108734;
// A days-of campaign's textures are loaded (empty payload).
inline constexpr uint32_t VRM_TNDPOKERLIB_DAYS_OF_PROMO_UPDATED = 108735;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_DAILY_SPECIALS_UPDATED = 108736;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_SNG_QUEUE_RULES_UPDATED = 108737;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_4 = 108738;
// The prize drop's animation is loaded (empty payload).
inline constexpr uint32_t VRM_TNDPOKERLIB_PRIZE_DROP_PROMO_UPDATED = 108739;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED = 108740;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED = 108741;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_CHANGED = 108742;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_CHANGED = 108743;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_TOURNAMENTS_DATA_UPDATED = 108744;
// Posted to every window. 108745: the export list or the pending export changed (no data); 108746: a download moved
// on or ended (int32 export id); 108747: an export or list request failed (the failure record); 108748: the export
// request cooldown is over (no data).
inline constexpr uint32_t VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED = 108745;
inline constexpr uint32_t VRM_TNDPOKERLIB_HH_EXPORT_DOWNLOAD_PROGRESS = 108746;
inline constexpr uint32_t VRM_TNDPOKERLIB_HH_EXPORT_REQUEST_FAILED = 108747;
inline constexpr uint32_t VRM_TNDPOKERLIB_HH_EXPORT_COOLDOWN_OVER = 108748;
// New bonus-time promotion data, or a changed broken game; empty payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED = 108749;
inline constexpr uint32_t VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED = 108750;
// int32 leg index.
inline constexpr uint32_t VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_UPDATED = 108751;
inline constexpr uint32_t VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_SAVED = 108752;
// {"errorcode", "legno"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_FAILED = 108753;
inline constexpr uint32_t VRM_TNDPOKERLIB_SPORTS_PREDICTOR_RESULTS_UPDATED = 108754;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED = 108755;
// Number of jackpot sit-and-go games a bonus-time card needs, or the rounds left of a broken game.
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_BROKEN_GAME_UPDATE = 108756;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_5 = 108757;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED = 108758;
// The master connection is lost or closed; int32 reason (ETndXmppDisconnectionReason).
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
// The master connection has logged in; empty payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_USER_CONNECTED = 108993;
// The master connection's state changed; {"state", "disconnectionReason"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE = 108994;
// The monitor connection's state changed; {"state", "disconnectionReason"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_MONITOR_CONNECTION_STATE = 108995;
// A classified incoming message, to the main window only; a type-15 variant holding {"data", "tag", "handMsg",
// "promogameMsg", "tableChatMsg"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED = 108996;
// The platform login's reply (the session data).
inline constexpr uint32_t VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED = 108998;
// The platform login failed; {"status", "errorCode", "details": {"message"}}.
inline constexpr uint32_t VRM_TNDPOKERLIB_LOGIN_FAILED = 108999;
// A login ticket for the login manager (string), posted to the main window: without sender by the lobby from the
// launch parameter "ticket", or by a login page view with itself as sender.
inline constexpr uint32_t VRM_TNDPOKERLIB_LOGIN_TICKET = 109000;
// The first-login view made the player's identity; {"avatarid", "alias"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_FIRST_LOGIN_IDENTITY_CREATED = 109002;
// The platform login answered that the player has to register; the reply.
inline constexpr uint32_t VRM_TNDPOKERLIB_REGISTRATION_NEEDED = 109003;
// A registration was refused; {"errorcode", "details"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_REGISTRATION_ERROR = 109004;
// {"username", "password"} or {"json"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_STORE_LOGIN_CREDENTIALS = 109005;
// The login page's "CASTGC" cookie (string), posted to every window once the page gave a ticket.
inline constexpr uint32_t VRM_TNDPOKERLIB_LOGIN_COOKIE = 109006;
// The player's answer about biometric login (bool: on), posted without sender once the lobby asked him.
inline constexpr uint32_t VRM_TNDPOKERLIB_BIOMETRIC_SETTING_CHANGED = 109007;
inline constexpr uint32_t VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT = 109011;
inline constexpr uint32_t VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED = 109012;
inline constexpr uint32_t VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED = 109013;
// Posted by the monitor to itself on the main window: a changed tournament list was downloaded, and one more of its
// updates is to be applied.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED = 109014;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_PARSED = 109015;
// The back-office banner request ended, to the main window with an empty payload: a 200 reply with a body, or
// anything else (the provider retries later).
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE = 109016;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED = 109017;
// A banner provider's contribution changed; the carousel rebuilds. Empty payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED = 109018;
// A list item's activation flag rose or fell; the item id's text.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED = 109019;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTION_ITEM_DEACTIVATED = 109020;
// Before each reconnection attempt of the master connection; {"maxAttempts", "currentAttempt"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT = 109021;
inline constexpr uint32_t VRM_TNDPOKERLIB_DEEPLINK_RECEIVED = 109022;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_APP_RATING = 109023;
// {"ratingValue", "isGoodRating", "systemRatingAllowed"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_APP_RATING_SUBMITTED = 109024;
// {"custom"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_APP_RATING_CLOSED = 109025;
// Availability changed (bool).
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED = 109026;
// {"instance", "mute"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_CHAT_MUTE_CHANGED = 109027;
// {"instance", "requested", "max"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_CHAT_REQUEST_COUNT_CHANGED = 109028;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_CHAT_RECENT_CHANGED = 109029;
// Posted to every window without data: the gate closed after login, and it opened again.
inline constexpr uint32_t VRM_TNDPOKERLIB_VALID_USER_STARTUP_MESSAGE = 109030;
inline constexpr uint32_t VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE = 109031;
inline constexpr uint32_t VRM_TNDPOKERLIB_DAILY_SPECIALS_PROVIDER_UPDATED = 109032;
// int32: today's event id, 0 when today has none.
inline constexpr uint32_t VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED = 109033;
// Posted to the main window without data: the tournament lists changed.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED = 109034;
inline constexpr uint32_t VRM_TNDPOKERLIB_DAILY_SPECIALS_FULL_VIEW_REFRESH = 109035;
// {"eventId"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED = 109036;
// Each with the theme id.
inline constexpr uint32_t VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED = 109037;
inline constexpr uint32_t VRM_TNDPOKERLIB_GLOBAL_THEME_ENDED = 109038;
inline constexpr uint32_t VRM_TNDPOKERLIB_GLOBAL_THEME_ASSETS_LOADED = 109039;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOP_STACK_LIST_UPDATED = 109040;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_PACKAGE_WEEKLY_NOTICE = 109042;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_PACKAGES_STARTED = 109043;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_PACKAGE_ACTION_AVAILABLE = 109044;
// The current package was dropped; 109046 tells that its items changed instead.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_PACKAGE_CHANGED = 109045;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_PACKAGE_ITEMS_CHANGED = 109046;
// The token-wheel promotion's progress changed (no sender).
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS = 109047;
// A pending progress update of the token wheel, in arrival order.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY = 109048;
inline constexpr uint32_t VRM_TNDPOKERLIB_SERVER_BUYIN_REPORTED = 109049;
inline constexpr uint32_t VRM_TNDPOKERLIB_SERVER_BUYINS_COMPLETE = 109050;
// Posted to every window; the reality-check ones carry the int64 request id.
inline constexpr uint32_t VRM_TNDPOKERLIB_JURISDICTION_CONFIG_UPDATED = 109051;
inline constexpr uint32_t VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED = 109052;
// Posted to every window without a sender when the user settings change: the new "soundsMuted" value (109092) and the
// jackpot-format sounds switch (109093, true = on), both as bools.
inline constexpr uint32_t VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED = 109092;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_SOUNDS_CHANGED = 109093;
// A tiling request {"activate", "gameModuleId"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_TILER_TILING_REQUEST = 109094;
inline constexpr uint32_t VRM_TNDPOKERLIB_TILING_STATE_CHANGED = 109095;
// The viewport {"x", "y", "width", "height"}, posted to the main window.
inline constexpr uint32_t VRM_TNDPOKERLIB_TILING_AREA_CHANGED = 109096;
// Switches tiling off.
inline constexpr uint32_t VRM_TNDPOKERLIB_TILER_SWITCH_OFF = 109097;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_STARTED = 109098;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_CLOSED = 109099;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY = 109100;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR = 109101;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED = 109102;
// Received from a buy-in popup that closes with its request still open.
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_CANCEL = 109103;
// Posted without a sender when the fast cash sounds are switched: the new state as a bool (true = on).
inline constexpr uint32_t VRM_TNDPOKERLIB_LUMORA_SOUNDS_CHANGED = 109104;
// Posted to every window. 109106 {"tid", "aliases"}: statistics changed; 109107 {"aliases"}: notes or tags changed;
// 109108 the new "hudFeatureUIMode"; 109109 the new "showHUDIconOnTable".
inline constexpr uint32_t VRM_TNDPOKERLIB_HUD_STATS_UPDATED = 109106;
inline constexpr uint32_t VRM_TNDPOKERLIB_HUD_NOTES_UPDATED = 109107;
inline constexpr uint32_t VRM_TNDPOKERLIB_HUD_MODE_CHANGED = 109108;
inline constexpr uint32_t VRM_TNDPOKERLIB_HUD_ICON_VISIBILITY_CHANGED = 109109;
// To the service: a mode (a number), or no number to restore the last mode.
inline constexpr uint32_t VRM_TNDPOKERLIB_HUD_SET_MODE = 109110;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST = 109192;
// To the table's own window.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HAND_STRENGTH_CHANGED = 109193;
// int32, the sit-out mode.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SITOUT_MODE = 109194;
// {"seconds", "timeReceived"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SITOUT_TIME = 109195;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ID_CHANGED = 109196;
// int32, the sitting-in status; the leave and sit-out view refreshes on it.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SITIN_RESULT = 109197;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ACTION_FOLD = 109198;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ACTION_CHECK = 109199;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ACTION_CALL = 109200;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ACTION_BET = 109201;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED = 109202;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED = 109203;
inline constexpr uint32_t VRM_TNDPOKERLIB_GAME_EXIT_REQUEST = 109204;
// bool: true sit in, false sit out.
inline constexpr uint32_t VRM_TNDPOKERLIB_ALL_TABLES_SITIN_CHANGED = 109205;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED = 109206;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HERO_CARDS_DEALT = 109207;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_OPENED = 109208;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED = 109209;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_LOAD_ASSETS = 109210;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_CREATE_STAGES = 109211;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_PROCESS_QUEUED_MESSAGES = 109212;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_MANUAL_TIMEBANK_STARTED = 109213;
// Posted through the stage when chips moved to a pot arrive: {"potIndex", "addedValue"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED = 109214;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_NEW_HAND = 109215;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED = 109217;
// A table used a tournament ticket; to every window, no payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TICKET_USED = 109218;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_REGISTERED = 109219;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_DISTRIBUTE_WINNINGS = 109220;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED = 109221;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TURN_TO_ACT_ALERT = 109222;
// The table's message that a new deal begins: a deck that handles it takes its cards back to the pile.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_DEAL = 109223;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_FLOP_DEALT = 109224;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TURN_DEALT = 109225;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_RIVER_DEALT = 109226;
// Carries an instance id and brings that table forward.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ONE_WINDOW_SELECT = 109227;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED = 109228;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_DETAILS_UPDATED = 109229;
// The server refused the hero's sit-in for a stack too low.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SITIN_LOWSTACK = 109230;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED = 109231;
// The "postearly" notification's payload, for the action controls.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_POST_EARLY_STATE = 109232;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE = 109233;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_MTT_ADDON_AVAILABLE = 109234;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED = 109235;
// The promotion game's hole-card step message: {"idxPlayer"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_CARD_DECK_HOLE_CARD_DEALT = 109237;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_LEFT = 109238;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED = 109239;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_BB_TOGGLE_CLICKED = 109240;
inline constexpr uint32_t VRM_TNDPOKERLIB_CARD_DECK_CHANGED_AT_TABLE = 109241;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP = 109242;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SIT_OUT_CHOSEN = 109243;
// The HUD's: a rest on a statistic asks for the hover box, the popup tells the table that it opened and closed.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER = 109244;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SEAT_EMPTY_HOVER = 109245;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_LEAVE_CANCELED = 109246;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED = 109247;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_RESIZED = 109392;
// Runs the jackpot table's OnTableLoaded.
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_TABLE_LOADED = 109393;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED = 109394;
// The lottery's transition is over; the table's lottery view steps on.
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER = 109395;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_WAITING_SCREEN_ENTERED = 109396;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_DRAW_STARTED = 109397;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_LEVEL1_INTRO_STARTED = 109398;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_DUEL_WINNER_REVEALED = 109399;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_TABLE_STATE = 109400;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAYER_READY = 109402;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_LOADED = 109403;
// Posted after a top-up "buyin" was handed over, with its amount (int64); the seat view and the fast cash rebuy flag
// know it as a rebuy done.
inline constexpr uint32_t VRM_TNDPOKERLIB_CASH_TOPUP_SENT = 109404;
// Posted from the popup's stage when it opens (its closing posts 109406).
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_SHOWN = 109405;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN = 109406;
// The core took the server's "hello"/"ok": the tournament id is known. Payload: the table's instance id.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HELLO_ACKNOWLEDGED = 109407;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED = 109408;
inline constexpr uint32_t VRM_TNDPOKERLIB_CASH_BUYIN_ACCEPTED = 109409;
inline constexpr uint32_t VRM_TNDPOKERLIB_CASH_BUYIN_REFUSED = 109410;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_READY_TO_LOAD = 109411;
// The table's prize-drop win popup was shown, and hidden.
inline constexpr uint32_t VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN = 109412;
inline constexpr uint32_t VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN = 109413;
// To every window.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_CASH_HOLDEM_HAND_FINISHED = 109414;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_CASH_OMAHA_HAND_FINISHED = 109415;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_JACKPOT_HAND_FINISHED = 109416;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP = 109417;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_SHOWN = 109418;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN = 109419;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HAND_FINISHED = 109420;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HERO_EMOTION_STARTED = 109421;
// bool, the hero's face-down mode.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HERO_FACE_DOWN_CHANGED = 109422;
// int64 cents: an automatic top-up was sent.
inline constexpr uint32_t VRM_TNDPOKERLIB_CASH_AUTO_TOPUP_SENT = 109423;
// The table's first accepted buy-in.
inline constexpr uint32_t VRM_TNDPOKERLIB_CASH_FIRST_BUYIN_ACCEPTED = 109424;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_LOTTERY_FINISHED = 109425;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_STEP = 109426;
// Asks the lottery to start, and to finish.
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_LOTTERY_START_REQUEST = 109427;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED = 109428;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION = 109429;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_LOTTERY_BACKGROUND_LOADED = 109431;
// The tournament table's own delays, each ending on its message thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_REFRESH_DUE = 109480;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ADVANCED_DELAY_DUE = 109481;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_RELEASE_DUE = 109482;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_COIN_RAIN_DUE = 109483;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_LAYOUT_RECALCULATED = 109484;
// The replayer's own, each ending on its message thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAYER_STEP_DUE = 109490;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAYER_HAND_REQUESTED = 109491;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAYER_REPLY_ARRIVED = 109492;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAYER_KNOCKOUT_ASSETS_ENDED = 109493;
// Posted by the hide delay of a prize-drop win, so that the popup hides on the table's message thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_PRIZE_DROP_HIDE = 109496;
// Posted by the bonus-time delay of a jackpot sit-and-go's end, so that the play-another question comes on the
// table's message thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER = 109497;
// Posted by the game stage's "resize" listener ({"width", "height"}): the stage raises it under its own lock, so the
// layout, which takes the table's lock and then the stages', runs on the table's message thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_STAGE_RESIZE = 109498;
// Posted by the auto-close delay of a table message box, so that the box is closed on the table's message thread
// rather than on the render thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_MESSAGE_BOX_TIMEOUT = 109499;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_SETTINGS = 110192;
// The side bar's tournament-information button.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED = 110193;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED = 110194;
// Opens the promotions view on the item configured as "providerLeaderboardsId".
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_LEADERBOARDS_SELECT = 110195;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_FIRST_MISSION_SELECT =
    VRM_TNDPOKERLIB_PROMOTIONS_LEADERBOARDS_SELECT;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TOGGLE_HAND_RANKING = 110196;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_SHOWN = 110197;
// Posted after a slide menu slid in and after it slid out.
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_SLIDE_MENU = 110198;
inline constexpr uint32_t VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU = 110199;
inline constexpr uint32_t VRM_TNDPOKERLIB_HAND_RANKING_POPUP_OPENED = 110200;
inline constexpr uint32_t VRM_TNDPOKERLIB_HAND_RANKING_POPUP_CLOSED = 110201;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED = 110202;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED = 110203;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_CONTINUE = 110204;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_QUIT = 110205;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_MTT_LOBBY = 110206;
// What a daily special's game link opens in the lobby.
inline constexpr uint32_t VRM_TNDPOKERLIB_SELECT_GAME = 110208;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOYALTY_INFO_OPEN_PROFILE = 110209;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOYALTY_FR_OPEN_PROFILE = 110210;
inline constexpr uint32_t VRM_TNDPOKERLIB_GAME_MODULE_SHOWN = 110211;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_NOTIFICATION = 110212;
// Posted to every window when a flash notification is dismissed in one of them, with its flash id (int64): the others
// close or drop their copy.
inline constexpr uint32_t VRM_TNDPOKERLIB_SYSTEM_NOTIFICATION_DISMISSED = 110213;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TAB_SELECT = 110214;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TAB_CLICKED = 110215;
// The tab strip's restore-tables and add-table items.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TAB_RESTORE_TABLES_CLICKED = 110216;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TAB_ADD_TABLE_CLICKED = 110217;
// Posted by a toggle to its window when its state changed, with the new state (bool).
inline constexpr uint32_t VRM_TNDPOKERLIB_TOGGLE_CHANGED = 110218;
// Posted once in a toggle's life, after its first layout (empty payload).
inline constexpr uint32_t VRM_TNDPOKERLIB_TOGGLE_LAID_OUT = 110219;
// The replay bar's buttons, posted to its table's window with the bar's stage as sender and an empty payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_NEXT_STEP = 110220;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_PREV_STEP = 110221;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_PLAY = 110222;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_STOP = 110223;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_GOTO_START = 110224;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_GOTO_END = 110225;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_GOTO_FLOP = 110226;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_GOTO_TURN = 110227;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_GOTO_RIVER = 110228;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_PREV_HAND = 110229;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_NEXT_HAND = 110230;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTION_WIDGET_ACTION = 110231;
// The combined promotions view was shown, was hidden: to its own stage, empty payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN_LOCAL = 110232;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_VIEW_HIDDEN_LOCAL = 110233;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_NOTIFICATIONS_LIST = 110234;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_NOTIFICATIONS_POPUP = 110235;
inline constexpr uint32_t VRM_TNDPOKERLIB_CLOSE_LOBBY_POPUP = 110236;
inline constexpr uint32_t VRM_TNDPOKERLIB_BIOMETRIC_SETTING_REQUEST = 110238;
inline constexpr uint32_t VRM_TNDPOKERLIB_SELECT_CASH_GAME = 110239;
inline constexpr uint32_t VRM_TNDPOKERLIB_SELECT_LINKED_GAME_KIND2 = 110240;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_TILING_POPUP = 110241;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TILING_REQUEST = 110242;
inline constexpr uint32_t VRM_TNDPOKERLIB_TILING_POPUP_SHOWN = 110245;
inline constexpr uint32_t VRM_TNDPOKERLIB_TILING_POPUP_HIDDEN = 110246;
// {"id"}, from any sender.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED = 110247;
// The tournament information popup was shown.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_SHOWN = 110248;
// The tournament information popup was hidden.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_HIDDEN = 110249;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED = 110250;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_ACTIVATE_FIRST = 110251;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_FORWARD_110252 = 110252;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_FORWARD_110253 = 110253;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_ACTIVATE_LAST = 110254;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM = 110255;
// A grid was applied with one of the two buttons.
inline constexpr uint32_t VRM_TNDPOKERLIB_TILING_POPUP_ACTION = 110262;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_TIME_LIMIT_FR_INFO = 110263;
inline constexpr uint32_t VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOWN = 110264;
inline constexpr uint32_t VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN = 110265;
// A casino web game's own steps, posted to its landscape stage: its layouts
// exist, then its game address is ready.
inline constexpr uint32_t VRM_TNDPOKERLIB_CIP_GAME_INITIALIZED = 110266;
inline constexpr uint32_t VRM_TNDPOKERLIB_CIP_GAME_URL_READY = 110267;
inline constexpr uint32_t VRM_TNDPOKERLIB_CIP_GAME_STATE = 110268;
inline constexpr uint32_t VRM_TNDPOKERLIB_CIP_WIDGET_CLICKED = 110269;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_PROMO_GAME = 110270;
// The Christmas calendar's header button opens its full view; the view posts
// its shown and hidden messages through its stage.
inline constexpr uint32_t VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_OPEN = 110271;
inline constexpr uint32_t VRM_TNDPOKERLIB_DAYS_OF_PROMO_STEP = VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_OPEN;
inline constexpr uint32_t VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_POPUP_SHOWN = 110272;
inline constexpr uint32_t VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_POPUP_HIDDEN = 110273;
// Posted through the stage to its window, with the click data.
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_LOYALTY_BRIEF_INFO = 110274;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_SHOWN = 110275;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_HIDDEN = 110276;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_GAME_LAB_SECTION = 110277;
// The same two, to every window.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN = 110278;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_VIEW_HIDDEN = 110279;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL = 110280;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_CLOSED = 110282;
// The team collector's open-full-view button, posted through its stage.
inline constexpr uint32_t VRM_TNDPOKERLIB_TEAM_COLLECTOR_STEP = 110283;
// The team collector's album shown and hidden, posted through its stage.
inline constexpr uint32_t VRM_TNDPOKERLIB_TEAM_COLLECTOR_FULL_VIEW_POPUP_SHOWN = 110284;
inline constexpr uint32_t VRM_TNDPOKERLIB_TEAM_COLLECTOR_FULL_VIEW_POPUP_HIDDEN = 110285;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_INTERDICTION_FR_INFO = 110286;
inline constexpr uint32_t VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOWN = 110287;
inline constexpr uint32_t VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN = 110288;
inline constexpr uint32_t VRM_TNDPOKERLIB_APP_RATING_VIEW_SHOWN = 110289;
inline constexpr uint32_t VRM_TNDPOKERLIB_APP_RATING_VIEW_HIDDEN = 110290;
// The table promotion widgets', each posted through the widget's stage to its own window (payload empty
// unless said). The boost view was shown, was hidden.
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_OPENED = 110291;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_CLOSED = 110292;
// The boost view's last theme animation ended and its fade-out starts.
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN = 110293;
// Closes every shown combined promotions view; empty payload. Pages post it to every window without a
// sender after sending the player elsewhere; the lobby's wrapper posts it through its stage.
inline constexpr uint32_t VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS = 110294;
inline constexpr uint32_t VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEW = VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_NOTIFICATION_NUDGE = 110295;
// The table's notification nudge was shown or hidden; empty payload, to its own window.
inline constexpr uint32_t VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_SHOWN = 110296;
inline constexpr uint32_t VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_HIDDEN = 110297;
// A notification was clicked or closed at a table; the notification's "id", to every window, so that the
// other tables drop it too.
inline constexpr uint32_t VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_CLICKED = 110298;
// The tournament cup's header button opens its full view; the view posts
// its shown and hidden messages through its stage.
inline constexpr uint32_t VRM_TNDPOKERLIB_FRENCH_CUP_FULL_VIEW_OPEN = 110299;
inline constexpr uint32_t VRM_TNDPOKERLIB_CUP_PROMO_FULL_VIEW_POPUP_SHOWN = 110301;
inline constexpr uint32_t VRM_TNDPOKERLIB_CUP_PROMO_FULL_VIEW_POPUP_HIDDEN = 110302;
inline constexpr uint32_t VRM_TNDPOKERLIB_SELECT_LUMORA_GAME = 110303;
// The start-up ticket checks of a login are over; empty payload, to every window.
inline constexpr uint32_t VRM_TNDPOKERLIB_NEW_TICKET_CHECK_DONE = 110304;
// The lobby shows the new-ticket gift scene on it; reads "ticketId" and "newTicketsCount".
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_NEW_TICKET_GIFT = 110305;
inline constexpr uint32_t VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT = 110311;
// Posted through the scene's stage, empty payload, when it shows and hides.
inline constexpr uint32_t VRM_TNDPOKERLIB_LUMORA_BIG_ALL_IN_PREFLOP_SCENE_SHOWN = 110313;
inline constexpr uint32_t VRM_TNDPOKERLIB_LUMORA_BIG_ALL_IN_PREFLOP_SCENE_HIDDEN = 110314;
// Posted by the scene to its window when it shows and when it hides.
inline constexpr uint32_t VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_SHOWN = 110315;
inline constexpr uint32_t VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_HIDDEN = 110316;
inline constexpr uint32_t VRM_TNDPOKERLIB_BET_CALCULATOR_SHOWN = 110317;
inline constexpr uint32_t VRM_TNDPOKERLIB_BET_CALCULATOR_HIDDEN = 110318;
inline constexpr uint32_t VRM_TNDPOKERLIB_BET_CALCULATOR_VALUE_ENTERED = 110319;
inline constexpr uint32_t VRM_TNDPOKERLIB_ACCORDION_PAGE_CHANGED = 110320;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_ACTIVATE_2_FIRST = 110321;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_FORWARD_110322 = 110322;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_ACTIVATE_2_LAST = 110323;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC = 110324;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_NL_PERIODIC_2 = 110325;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_OPENED = 110326;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_AUTO_CLOSE = 110327;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW = 110328;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP = 110329;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW = 110330;
// Posted by the bubble animation when its burst has finished.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED = 110331;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_HIDE = 110332;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_HIDE = 110333;
// The token-wheel progress bar reached a tier: {"x", "y", "tier"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED = 110334;
// A token-wheel step of another table played at this one's bar (empty payload).
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_PROGRESS_STEP = 110335;
// The in-the-money bubble posts the same number to its own stage when its burst animation ended.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_STEP = VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_SHOWN = 110336;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_HIDDEN = 110337;
// The token win animation started, and was done.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_STARTED = 110338;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE = 110339;
// A banner carousel's category changed; the payload is the new category.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_BANNER_CAROUSEL_PAGE = 110340;
// The table's jackpot countdown nudge was shown, hidden.
inline constexpr uint32_t VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN = 110341;
inline constexpr uint32_t VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_HIDDEN = 110342;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_BINGO_BOARD = 110343;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HIDE_BINGO_BOARD = 110344;
// The table's bingo board was shown, and hidden.
inline constexpr uint32_t VRM_TNDPOKERLIB_BINGO_BOARD_POPUP_SHOWN = 110345;
inline constexpr uint32_t VRM_TNDPOKERLIB_BINGO_BOARD_POPUP_HIDDEN = 110346;
inline constexpr uint32_t VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_SHOWN = 110347;
inline constexpr uint32_t VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN = 110348;
// Opens the promotions view on its first mission tab.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_FIRST_MISSION_SELECT_AGAIN = 110349;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_FIRST_MISSION_SELECT_2 =
    VRM_TNDPOKERLIB_PROMOTIONS_FIRST_MISSION_SELECT_AGAIN;
inline constexpr uint32_t VRM_TNDPOKERLIB_HUD_STATS_POPUP_SHOWN = 110350;
inline constexpr uint32_t VRM_TNDPOKERLIB_HUD_STATS_POPUP_HIDDEN = 110351;
inline constexpr uint32_t VRM_TNDPOKERLIB_TIME_LIMIT_FR_WARNING_SHOWN = 110352;
inline constexpr uint32_t VRM_TNDPOKERLIB_TIME_LIMIT_FR_WARNING_HIDDEN = 110353;
// The sports predictor page's header button opens its predictions view.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_PAGE_STEP_110354 = 110354;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPERATOR_WEB_UI_SHOWN = 110358;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPERATOR_WEB_UI_HIDDEN = 110359;
// A badge was clicked: {"idxPlayer": seat index, "bountyData": the record}.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO = 110360;
// The bounty popup opened (110361) or closed (110362) for the seat index given as data.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_OPENED = 110361;
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_CLOSED = 110362;
// Scenario to itself: the front elimination record goes on screen.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SHOW_NEXT = 110363;
// The animation scene started.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED = 110364;
// The animation scene closed, or could not start: the next elimination.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED = 110365;
// The moment for the winners' level changes.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE = 110366;
// Any component: show the elimination popup with the record given.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SHOW_POPUP = 110367;
// The elimination popup opened.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_OPENED = 110368;
// The elimination popup closed, or could not open: the next elimination.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_CLOSED = 110369;
// The eliminations were shown: the winners' records [{"alias", "mpko", "avatar"?}].
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE = 110370;
// The bounty popup's own: its stage was resized, it places itself again.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_REPLACE = 110371;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE = 111192;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_MTT_TABLE = 111193;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_SNG_TABLE = 111194;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE = 111195;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE = 111196;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE = 111197;
inline constexpr uint32_t VRM_TNDPOKERLIB_PENDING_TABLES_CHANGED = 111199;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE = 111200;
inline constexpr uint32_t VRM_TNDPOKERLIB_FIRST_LOGIN_VIEW_CLOSE = 111201;
inline constexpr uint32_t VRM_TNDPOKERLIB_ACTIVATE_BIOMETRIC_AUTH = 111202;
inline constexpr uint32_t VRM_TNDPOKERLIB_OPERATOR_WEB_UI_CLOSED = 111203;
inline constexpr uint32_t VRM_TNDPOKERLIB_SELECT_TRIDORA_GAME = 111242;
// {"id": provider id, "active": bool} when a provider's shown state changes.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED = 111243;
// A promotion page's sub-page or context page changed; posted through the page's stage.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_VIEW_STEP_111244 = 111244;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED = 111245;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_LAUNCH_SELECT_GAME = 111246;
// {"leaderboardId", "selection": row index}: a leaderboard chosen on the leaderboards context page.
inline constexpr uint32_t VRM_TNDPOKERLIB_LEADERBOARD_SELECTION = 111247;
// {"selection": phase index}: a phase chosen on the missions context page.
inline constexpr uint32_t VRM_TNDPOKERLIB_MISSIONS_SELECTION = 111248;
inline constexpr uint32_t VRM_TNDPOKERLIB_BALANCE_POPUP_SHOWN = 111249;
inline constexpr uint32_t VRM_TNDPOKERLIB_BALANCE_POPUP_HIDDEN = 111250;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_BALANCE_POPUP = 111251;
inline constexpr uint32_t VRM_TNDPOKERLIB_HIDE_BALANCE_POPUP = 111252;
// Asks a game module for a message box (payload record {"text", "footer", "buttons" (uint32 count), "resultFunc",
// "userParam"}); the module queues it and answers 0.
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX = 111253;
// Posted to the module's window once a box was answered and left the queue; data: the pressed button (int32, 0 the
// first).
inline constexpr uint32_t VRM_TNDPOKERLIB_MESSAGE_BOX_CLOSED = 111254;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_EDIT_REQUEST = 111255;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN = 111256;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN = 111257;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_OPENED = 111258;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_CLOSED = 111259;
// Posted by the casino lobby view as it shows and hides; the casino button marks itself selected meanwhile.
inline constexpr uint32_t VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN = 111260;
inline constexpr uint32_t VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_HIDDEN = 111261;
// Posted by the settings view as it shows and hides; they select and deselect the bottom bar's settings button.
inline constexpr uint32_t VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_SHOWN = 111264;
inline constexpr uint32_t VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN = 111265;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_TRIDORA_BUYIN_POPUP = 111266;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_BUYIN_CANCELED = 111267;
inline constexpr uint32_t VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG = 111268;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP = 111269;
inline constexpr uint32_t VRM_TNDPOKERLIB_SNG_BUYIN_CANCELED = 111270;
inline constexpr uint32_t VRM_TNDPOKERLIB_JOIN_SNG = 111271;
// A top-up popup closed without buying; nothing reacts to it.
inline constexpr uint32_t VRM_TNDPOKERLIB_CASH_TOPUP_CLOSED = 111272;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP = 111274;
// The tournament buy-in popup closed, whatever its outcome (its close button and a tap outside among them).
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_BUYIN_DONE = 111275;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_BONUS_SHOP_BUY_POPUP = 111276;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUS_SHOP_BUY_DONE = 111277;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_CHANGED = 111278;
// Open the advanced break popup.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP = 111279;
// The advanced break popup, posted from its stage: hidden (111280) and shown (111281), empty payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_BREAK_POPUP_CLOSED = 111280;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_BREAK_POPUP_SHOWN = 111281;
// Show the simple break popup.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ON_BREAK = 111282;
// The simple break popup's button was clicked.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_BREAK_NOTICE_CLICKED = 111283;
// Messages the jackpot play page posts from its stage.
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_PLAY_INFO_SHOWN = 111284;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_PLAY_COUNTER_CLICKED = 111285;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_PLAY_REQUEST = 111286;
// Opt-in or bonus states changed; views read them again.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_UPDATED = 111287;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_VIEW_SHOWN = 111288;
inline constexpr uint32_t VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_VIEW_HIDDEN = 111289;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_IDENTITY_QUICK_SELECTOR = 111290;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM_REQUEST = 111291;
// A promotion page's header button changed; posted through the page's stage.
inline constexpr uint32_t VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PAGE_CHANGED = 111292;
// A promotion game's own load steps, each posted through its landscape game
// stage: layout, ready and language, language loaded, assets ready, start.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_LOAD_LAYOUT = 112192;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_STEP_112193 = 112193;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_LANGUAGE_LOADED = 112194;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_ASSETS_READY = 112195;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_START = 112196;
// A promotion game's tier selector: the selection changed, a button was
// clicked, the selected tier was clicked again; data: the tier (int32).
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED = 112197;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_TIER_CLICK = 112198;
// Server replies are queued for the promotion game's window thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_STEP_112199 = 112199;
// The promotion game's info button; data: the click's data.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_STEP_112200 = 112200;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_TIER_STEP = 112208;
// A promotion game's information popup was shown or hidden (empty payload).
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_SHOWN = 112201;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN = 112202;
// A promotion game's background: a new picture is shown, a change animation
// ended; posted through the game's stage (empty payload).
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_READY = 112203;
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_STEP = 112204;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_PLAY_GAME_DISPLAYED = 112205;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_BANNER_CLICKED = 112206;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_PLAY_VIEW_TO_BANNER = 112207;
inline constexpr uint32_t VRM_TNDPOKERLIB_BLOCK_UI = 113193;
// The in-app browser module asks before it closes.
inline constexpr uint32_t VRM_TNDPOKERLIB_OPERATOR_WEB_VIEW_CONFIRM_EXIT = 113194;
inline constexpr uint32_t VRM_TNDPOKERLIB_APP_CONFIG_LOADED = 208194;
// The combined promotions view's banner textures arrived; the view posts it to its own window from the
// texture service's thread, so the banner is redrawn on the message thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_PROMOTIONS_VIEW_BANNER_TEXTURES_READY = 210460;
// A touch ended on the notification nudge's content; the link id copied at that moment, posted by the
// render thread's listener to the nudge's own window, where the link is opened.
inline constexpr uint32_t VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_OPEN_LINK = 210555;
// Posted by key frames of the token wheel's spin: its anticipation starts;
// play the sound of the payload's "soundId".
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA21_ANTICIPATION_START = 338192;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA21_PLAY_SOUND = 338193;

}  // namespace tndpokerlib
