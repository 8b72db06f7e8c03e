#include <iterator>

#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/table/poker_data_table_state.h"
#include "tndpokerlib/table/hud_stats_popup_view.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/core/table_message_router.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/table_window_messages.h"
#include "tndpokerlib/tiling/ipoker_game_modules_tiling_manager.h"
#include "tndpokerlib/tiling/poker_tables_priority_queue.h"

namespace tndpokerlib {

bool CTndPokerTableBase::IsOwnStage(libvint::IDisplayObject* sender) {
  if (sender == nullptr) return true;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(sender);
  libvint::IStage* stage = object == nullptr ? nullptr : object->GetStage();
  if (stage == nullptr) return true;
  for (libvint::IStage* own : {GetLandscapeStage(), GetPortraitStage(), m_uiStages.landscape.Get(),
                               m_uiStages.portrait.Get(), m_modalStages.landscape.Get(), m_modalStages.portrait.Get(),
                               m_additionalStages.landscape.Get(), m_additionalStages.portrait.Get()}) {
    if (own != nullptr && own == stage) return true;
  }
  return false;
}

int32_t CTndPokerTableBase::OnMessageAfterCore(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data,
                                               const std::function<int32_t()>& own) {
  if (IsClosing()) return 0;
  {
    const std::lock_guard lock(GetModuleMutex());
    if (!IsOwnSender(sender)) return -1;
  }
  if (CTndPokerTableBase::OnMessage(sender, id, data) == 0) return 0;
  const std::lock_guard lock(GetModuleMutex());
  if (IsClosing()) return 0;
  return own();
}

int32_t CTndPokerTableBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_closing) return 0;
  std::unique_lock lock(GetModuleMutex());
  if (!IsOwnStage(sender)) return -1;
  if (CTndAppGameModuleBase::OnMessage(sender, id, data) == 0) return 0;
  return m_router->Route(lock, sender, id, data);
}

}  // namespace tndpokerlib
