#pragma once

#include <cstdint>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CTndVariant;

namespace libvint {
class IStage;
}

// A full-area view of the lobby's single-document container: a game selector
// page, the tickets view, the bonus shop and so on. The container makes one
// per view type on first use (through CLobbySDIContainerChildViews), gives it
// its creation data before Create and its show data before every Show(true),
// hands it every window message the container sees and keeps it until the
// container goes. Everything runs on the lobby window's message thread, with
// the container's stage locked around Create, Show and the show data.
class ILobbySDIContainerChildView : public libvint::IWindowMessageCallback, public tndpokerlib::ITndAppCommonUIView {
 public:
  ~ILobbySDIContainerChildView() override = default;

  // The entry's "viewCreationData" (empty when it has none).
  virtual void SetViewCreationData(const CTndVariant& data) = 0;
  // The entry's "viewShowData" with the payload of the request merged in.
  virtual void SetViewShowData(const CTndVariant& data) = 0;
  // A view that builds per stage and orientation on its own overrides it; the
  // container never calls it.
  virtual void Setup(libvint::IStage* /*stage*/, int32_t /*orientation*/) {}
};
