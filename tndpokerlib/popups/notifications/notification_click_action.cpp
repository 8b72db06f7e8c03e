#include "tndpokerlib/popups/notifications/notification_click_action.h"

#include <algorithm>
#include <iterator>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

// Sorted. Views that open or pages the lobby navigates to; the buy-in popups
// only open, the player still confirms there.
constexpr int64_t kAllowed[] = {
    VRM_TNDPOKERLIB_OPEN_SETTINGS,                // open the settings
    VRM_TNDPOKERLIB_OPEN_MTT_LOBBY,               // open the tournament lobby
    VRM_TNDPOKERLIB_SELECT_GAME,                  // select a game
    VRM_TNDPOKERLIB_SHOW_NOTIFICATIONS_LIST,      // show the notifications list
    VRM_TNDPOKERLIB_SELECT_CASH_GAME,             // select a cash game
    VRM_TNDPOKERLIB_SELECT_LINKED_GAME_KIND2,     // select a linked game
    VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED,   // show the filtered tournament schedule
    VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM,          // show a promotion item
    VRM_TNDPOKERLIB_OPEN_GAME_LAB_SECTION,        // open a game-lab section
    VRM_TNDPOKERLIB_SELECT_LUMORA_GAME,           // select a game of the second kind
    VRM_TNDPOKERLIB_SELECT_TRIDORA_GAME,          // select a jackpot sit-and-go game
    VRM_TNDPOKERLIB_SHOW_BALANCE_POPUP,           // show the balance popup
    VRM_TNDPOKERLIB_SHOW_TRIDORA_BUYIN_POPUP,     // show the jackpot sit-and-go buy-in
    VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP,         // show the sit-and-go buy-in
    VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP,         // show the tournament buy-in
    VRM_TNDPOKERLIB_SHOW_BONUS_SHOP_BUY_POPUP,    // show the bonus shop
    VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM_REQUEST,  // ask for a promotion item
    // The application's own (GM_TNDPOKER_SHOW_WELCOME_SCREEN, GM_TNDPOKER_OPEN_CASINO_LOBBY), which the library
    // reaches only by number.
    210290,
    210360,
};

using TndRecord::MemberPointer;

int64_t NumberOf(const CTndVariant* value) { return value != nullptr ? value->ToInt64() : 0; }

}  // namespace

bool TndIsNotificationActionAllowed(int64_t messageId) {
  return std::binary_search(std::begin(kAllowed), std::end(kAllowed), messageId);
}

bool TndPostNotificationAction(const CTndVariant& action, libvint::IStage* stage, const char* caller) {
  if (action.GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* params = MemberPointer(action, "msgParams");
  const CTndVariant data = params != nullptr ? CTndVariant().DeepCopyFrom(*params) : CTndVariant();
  const int64_t post = NumberOf(MemberPointer(action, "postMsg"));
  const int64_t broadcast = NumberOf(MemberPointer(action, "broadcastMsg"));
  const int64_t id = post >= 1 ? post : broadcast;
  if (id <= 0) return false;
  if (!TndIsNotificationActionAllowed(id)) {
    libvint::TndEngineLog(TTndString<char>::Format("[%s] The click action's message %lld is not allowed", caller,
                                                   static_cast<long long>(id)));
    return false;
  }
  if (post < 1) return libvint::CBoss::GetInstance()->PostMessage(static_cast<uint32_t>(id), data);
  auto* stageObject = stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr;
  if (stageObject == nullptr) return false;
  stageObject->PostMessage(static_cast<uint32_t>(id), data);
  return true;
}

}  // namespace tndpokerlib
