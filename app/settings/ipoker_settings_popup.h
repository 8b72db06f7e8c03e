#pragma once

#include <cstdint>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CTndVariant;

namespace tndpokerlib {

// The settings popup as its hosts hold it: the lobby's container and the
// cash tables. Configured before Create (layout type, the table's type, the
// creation data), then shown, switched to a page and closed; the host's
// window hands it every numbered message. Every call comes on the host
// window's message thread.
class ITndPokerSettingsPopup : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITndPokerSettingsPopup() override = default;

  // 1 in the lobby, 0 at a table; every page gets it.
  virtual void SetLayoutType(int32_t layoutType) = 0;
  // The hosting table's type; -1 (the lobby) ignores the pages' table filters.
  virtual void SetTableType(int32_t tableType) = 0;
  // May carry "showPage" ("cards", "backgrounds"); acts at the next show and
  // is cleared at hide.
  virtual void SetCreationData(const CTndVariant& data) = 0;
  // Shows the popup on the page of the type, when one of its tabs has it.
  virtual void ShowPage(int32_t pageType) = 0;
  // `byUser`: the player's own close (button, outer area), not a disconnection.
  virtual void Close(bool byUser) = 0;
};

}  // namespace tndpokerlib
