#pragma once

#include <cstdint>

#include "tndpokerlib/net/xmpp_messages.h"

namespace tndpokerlib {

// Numbered messages the store and its tables handle and post, besides the
// server connection's.
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_BALANCE_UPDATED = 108692;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED = 108693;
inline constexpr uint32_t VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED = 108701;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED = 108709;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED = 108710;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER = 108702;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED = 108705;
inline constexpr uint32_t VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED = 108708;
inline constexpr uint32_t VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT = 109011;
inline constexpr uint32_t VRM_TNDPOKERLIB_APP_CONFIG_LOADED = 208194;

}  // namespace tndpokerlib
