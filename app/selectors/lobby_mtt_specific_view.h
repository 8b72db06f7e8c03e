#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class IDisplayObject;
}

// What the tournament selector page uses of the lobby of one tournament
// (CTalmirLobbyMttSpecific), which it embeds over its pages. The view's own
// subsystem gives its factory at start-up (TalmirSetLobbyMttSpecificViewFactory);
// until then the page runs without it. Owned by the page, called on the
// lobby window's message thread.
class ILobbyMttSpecificView : public tndpokerlib::ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ILobbyMttSpecificView() override = default;
  // Leaves the previous tournament and shows this one's data; 0 hides the view.
  virtual void SetTournamentId(uint64_t id) = 0;
  // The object the view's layout is attached to.
  virtual void SetParentObject(libvint::IDisplayObject* parent) = 0;
};

using TLobbyMttSpecificViewFactory = std::function<std::unique_ptr<ILobbyMttSpecificView>()>;

// Replaces the factory; an empty one removes it. Set before the lobby starts.
void TalmirSetLobbyMttSpecificViewFactory(TLobbyMttSpecificViewFactory factory);
// Null without a factory or when it gives nothing.
std::unique_ptr<ILobbyMttSpecificView> TalmirMakeLobbyMttSpecificView();
// Whether a factory is set: without one, nothing may offer to open a tournament's lobby.
bool TalmirHasLobbyMttSpecificView();
