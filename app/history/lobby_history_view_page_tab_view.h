#pragma once

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

// A tab of the hand-history page: it gets the page's creation data once and
// its show data before each show, is built on the page's tab container and
// then driven through ITndAppCommonUIView; every window message of the page
// is offered to it (-1: not consumed). Owned by the page, on the lobby
// window's message thread.
class ILobbyHistoryViewPageTabView : public libvint::IWindowMessageCallback, public tndpokerlib::ITndAppCommonUIView {
 public:
  ~ILobbyHistoryViewPageTabView() override = default;

  virtual void SetCreationData(const CTndVariant& creationData) = 0;
  virtual void SetShowData(const CTndVariant& showData) = 0;
};
