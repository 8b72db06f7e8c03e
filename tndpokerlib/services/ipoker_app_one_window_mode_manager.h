#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/string.h"
#include "tndpokerlib/shell/message_box_request.h"

namespace tndpokerlib {

class ITndPokerTable;

// What the rest of the client asks of the one-window mode manager, which
// keeps every table inside the application window when that mode is on. The
// service container hands it out (TndGetOneWindowModeManager); this client
// never turns the mode on, so callers find null and skip these steps.
// Any thread; the manager guards its list of active tables itself.
class ITndPokerAppOneWindowModeManager {
 public:
  virtual ~ITndPokerAppOneWindowModeManager() = default;

  // The most tables and modules the application window keeps at once.
  virtual int64_t GetMaxActiveTables() = 0;
  virtual int64_t GetActiveTablesCount() = 0;
  // The drawing order of the work stage; other modules put their stages
  // relative to it. -1 before the stages exist.
  virtual int32_t GetWorkStageOrder() = 0;
  virtual bool HasOneWindowTiler() = 0;
  // The tiling state; 109095 {"IsTilingActive"} tells its changes to every window.
  virtual bool IsTilingActive() = 0;
  // Queues a full-screen message box; the result function runs once the box
  // was answered, outside the manager's locks. False (the function dropped
  // uncalled) when there is no message box.
  virtual bool QueueFullScreenMessageBox(SMessageBoxRequest request) = 0;
  virtual void ReservedHook() = 0;
  // Adds a table that has become ready; false when the window is full.
  virtual bool AddNewActiveTable(const TTndString<char>& instanceId, int64_t gameModuleId,
                                 const std::shared_ptr<ITndPokerTable>& table) = 0;
  // True when a table of that instance was removed.
  virtual bool RemoveActiveTable(const TTndString<char>& instanceId) = 0;
  // Renames the entries of a table whose instance id changed.
  virtual void ReplaceActiveTableId(const TTndString<char>& oldInstanceId, const TTndString<char>& newInstanceId) = 0;
  virtual bool IsComplianceBarShown() = 0;

  // Whether the manager holds its application window (it is initialised).
  virtual bool IsBoundToWindow() = 0;
  // The other names callers know the box queue by.
  bool ShowMessageBox(SMessageBoxRequest request) { return QueueFullScreenMessageBox(std::move(request)); }
  bool ShowMessageBox(const CTndVariant& record) {
    return QueueFullScreenMessageBox(SMessageBoxRequest::FromRecord(record));
  }
  // The order getter ignores the stage order a caller proposes.
  int32_t GetTopStageZOrder() { return GetWorkStageOrder(); }
};

}  // namespace tndpokerlib
