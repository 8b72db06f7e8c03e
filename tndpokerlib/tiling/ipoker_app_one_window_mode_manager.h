#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"

namespace tndpokerlib {

class ITndPokerTable;

// What the tables manager asks of the one-window mode manager, which keeps
// every table inside the application window when that mode is on. The
// service container hands it out (TndGetOneWindowModeManager); this client
// never turns the mode on, so callers find null and skip these steps.
// Any thread; the manager guards its list of active tables itself.
class ITndPokerAppOneWindowModeManager {
 public:
  virtual ~ITndPokerAppOneWindowModeManager() = default;

  // The most tables the application window shows at once.
  virtual int64_t GetMaxActiveTables() = 0;
  virtual int64_t GetActiveTablesCount() = 0;
  // Adds a table that has become ready; false when the window is full.
  virtual bool AddNewActiveTable(const TTndString<char>& instanceId, int64_t gameModuleId,
                                 const std::shared_ptr<ITndPokerTable>& table) = 0;
  // True when a table of that instance was removed.
  virtual bool RemoveActiveTable(const TTndString<char>& instanceId) = 0;
  // Renames the entries of a table whose instance id changed.
  virtual void ReplaceActiveTableId(const TTndString<char>& oldInstanceId, const TTndString<char>& newInstanceId) = 0;
  // Whether the manager holds its application window.
  virtual bool IsBoundToWindow() = 0;
  // The tiling state; 109095 {"IsTilingActive"} tells its changes to every window.
  virtual bool IsTilingActive() = 0;
};

}  // namespace tndpokerlib
