#include "tndpokerlib/table/actions/poker_play_table_slide_menu_data_provider.h"

#include <mutex>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/services/ipoker_game_modules_tiling_manager.h"

namespace tndpokerlib {

namespace {

using Text = TTndString<char>;

using TndRecord::MemberPointer;
using TndRecord::TextOf;

// A list of texts that holds `value`; an empty list (or no list) holds nothing.
bool Lists(const CTndVariant& list, const Text& value) {
  if (list.GetType() != CTndVariant::TYPE_VECTOR) return false;
  for (const auto& entry : list.GetVector()) {
    if (entry && entry->GetType() == CTndVariant::TYPE_STRING && entry->GetStringRef() == value) return true;
  }
  return false;
}

ITndPokerGameModulesTilingManager* TilingService() {
  ITndPokerGameModulesTilingManager* tiling = nullptr;
  TndQueryPokerService(kGameModulesTilingManagerGuid, &tiling);
  return tiling;
}

}  // namespace

void CTndPokerPlayTableSlideMenuDataProvider::SetFilterContext(const CTndVariant& context) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  m_context = CTndVariant().DeepCopyFrom(context);
  m_fullScreen = MemberPointer(context, "fullscreenOn") != nullptr && MemberPointer(context, "fullscreenOn")->ToBool();
  m_buyIn = MemberPointer(context, "buyIn") != nullptr && MemberPointer(context, "buyIn")->ToBool();
  m_leaderboard = MemberPointer(context, "leaderboard") != nullptr && MemberPointer(context, "leaderboard")->ToBool();
  m_tableType = TextOf(MemberPointer(context, "tableType"));
  m_jurisdiction = TextOf(MemberPointer(context, "jurisdiction"));
  Refresh();
}

bool CTndPokerPlayTableSlideMenuDataProvider::IsItemAvailable(const CTndVariant& item) {
  if (!CTndGenericSlideMenuDataProvider::IsItemAvailable(item)) return false;
  const CTndVariant* filter = MemberPointer(item, "filter");
  if (filter == nullptr || filter->GetType() != CTndVariant::TYPE_MAP) return true;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return PassesTableFilter(*filter);
}

bool CTndPokerPlayTableSlideMenuDataProvider::PassesTableFilter(const CTndVariant& filter) {
  if (const CTndVariant* types = MemberPointer(filter, "tabletype"); types != nullptr && !Lists(*types, m_tableType)) {
    return false;
  }
  const auto differs = [&](const char* key, bool actual) {
    const CTndVariant* wanted = MemberPointer(filter, key);
    return wanted != nullptr && wanted->ToBool() != actual;
  };
  if (differs("leaderboard", m_leaderboard) || differs("buyin", m_buyIn) || differs("fullscreenOn", m_fullScreen)) {
    return false;
  }
  const bool desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  if (differs("desktop", desktop) || differs("oneWindowApp", TndGetOneWindowModeManager() != nullptr)) return false;
  if (const CTndVariant* tiling = MemberPointer(filter, "tiling")) {
    ITndPokerGameModulesTilingManager* service = TilingService();
    if (!tiling->ToBool()) {
      if (service != nullptr) return false;
    } else {
      if (service == nullptr || !service->IsTilingSupported()) return false;
      if (differs("tilingActive", service->IsTilingActive())) return false;
    }
  }
  const CTndVariant* jurisdictions = MemberPointer(filter, "jurisdiction");
  return jurisdictions == nullptr || Lists(*jurisdictions, m_jurisdiction);
}

bool CTndPokerPlayTableSlideMenuDataProvider::GetItemAction(int32_t index, STndTableMenuAction& action) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  const CTndVariant item = GetItem(index);
  if (item.GetType() != CTndVariant::TYPE_MAP) return false;
  action = STndTableMenuAction();
  if (const CTndVariant* id = MemberPointer(item, "actionId")) {
    if (id->GetType() == CTndVariant::TYPE_BOOL) {
      action.actionId = id->ToBool() ? 1 : 0;
    } else {
      action.actionId = TndViewReadInt(id, 0);
    }
  }
  if (const CTndVariant* broadcast = MemberPointer(item, "broadcastAction")) action.broadcast = broadcast->ToBool();
  if (const CTndVariant* params = MemberPointer(item, "actionParams")) action.params = *params;
  if (const CTndVariant* dynamic = MemberPointer(item, "actionDynamicParams")) action.dynamicParams = *dynamic;
  action.linkId = TextOf(MemberPointer(item, "linkId"));
  action.clickAction = TextOf(MemberPointer(item, "clickAction"));
  if (const CTndVariant* param = MemberPointer(item, "actionParam")) action.param = *param;
  return true;
}

}  // namespace tndpokerlib
