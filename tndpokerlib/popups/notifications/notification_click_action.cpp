#include "tndpokerlib/popups/notifications/notification_click_action.h"

#include <algorithm>
#include <iterator>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"

namespace tndpokerlib {
namespace {

// Sorted. Views that open or pages the lobby navigates to; the buy-in popups
// only open, the player still confirms there.
constexpr int64_t kAllowed[] = {
    110192,  // open the settings
    110206,  // open the tournament lobby
    110208,  // select a game
    110234,  // show the notifications list
    110239,  // select a cash game
    110240,  // select a linked game
    110250,  // show the filtered tournament schedule
    110255,  // show a promotion item
    110277,  // open a game-lab section
    110294,  // show the promotions
    110303,  // select a game of the second kind
    111242,  // select a jackpot sit-and-go game
    111251,  // show the balance popup
    111266,  // show the jackpot sit-and-go buy-in
    111269,  // show the sit-and-go buy-in
    111274,  // show the tournament buy-in
    111276,  // show the bonus shop
    111291,  // ask for a promotion item
    210290,  // show the welcome screen
    210360,  // open the casino lobby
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
