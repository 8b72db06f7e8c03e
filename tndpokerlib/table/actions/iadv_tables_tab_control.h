#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

class ITndPokerTable;

// What the one-window mode manager asks of its strip of tabs: one tab per
// open table or promotion game, the lobby's home tab, and the marks a table's
// tab shows (its turn, its jackpot state, the hero's cards). A strip that also
// receives window messages implements libvint::IWindowMessageCallback; the
// manager registers it. Calls come on the window's message thread; the strip
// takes the stage lock itself where it needs it.
class ITndAdvTablesTabControl : public ITndAppCommonUIView {
 public:
  ~ITndAdvTablesTabControl() override = default;

  // False when the strip has no free tab or already shows the table.
  virtual bool AddPokerTableItem(ITndPokerTable* table, bool activate, bool offersAnotherTable) = 0;
  virtual bool RemovePokerTableItem(const TTndString<char>& instanceId) = 0;
  virtual bool AddGameModuleItem(int64_t gameModuleId, bool activate) = 0;
  virtual bool RemoveGameModuleItem(int64_t gameModuleId) = 0;
  // Removes every table and game tab.
  virtual void ResetItems() = 0;
  virtual void SetPokerTableItemActiveStatus(const TTndString<char>& instanceId, bool active) = 0;
  virtual void SetGameModuleItemActiveStatus(int64_t gameModuleId, bool active) = 0;
  virtual void SetPokerTableItemTurnStatus(const TTndString<char>& instanceId, bool turn, bool alert) = 0;
  // The jackpot table's lottery step its tab shows.
  virtual bool SetPokerTableItemTridoraState(const TTndString<char>& instanceId, uint32_t state) = 0;
  virtual void UpdatePokerTableItemCards(const TTndString<char>& instanceId) = 0;
  virtual void SetHomeItemActiveStatus(bool active) = 0;
  virtual void SetHomeItemVisible(bool visible) = 0;
  virtual bool SetCardBackId(const TTndString<char>& backId) = 0;
  // While the tables manager still opens tables, the restore-tables tab
  // posts nothing: a second restore would open the same tables twice.
  virtual void SetTablesLoading(bool loading) = 0;
  // Applies the stored position again and clamps it to the stage, after a
  // new stage size.
  virtual void RestorePosition() = 0;
};

}  // namespace tndpokerlib
