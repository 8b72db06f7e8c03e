#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/variant.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

// What the lobby hands a view it created on demand (the first-login view's
// registration reply, the welcome screen's pages, a legend's tournament).
class ITalmirLobbyDataView {
 public:
  virtual ~ITalmirLobbyDataView() = default;
  virtual void SetViewData(const CTndVariant& data) = 0;
};

// The factories of the views the lobby owns, one per class name as the
// lobby's layout names it ("CTndPokerLobbyFirstLoginView", ...). Each owning
// subsystem adds its classes in its Register... function; a class without a
// factory, or whose factory gives nothing, is a view whose Create failed:
// the lobby leaves it out and goes on. A view that also receives window
// messages implements libvint::IWindowMessageCallback; one that takes data,
// ITalmirLobbyDataView. Filled at start-up, read on the lobby's thread.
//   factories.Set("CTndPokerLobbyFirstLoginView", [] { return std::make_shared<CMyView>(); });
class CTalmirLobbyViewFactories {
 public:
  using TView = std::shared_ptr<tndpokerlib::ITndAppCommonUIView>;
  using TFactory = std::function<TView()>;

  // Replaces the class's factory; an empty one removes it.
  void Set(const std::string& className, TFactory factory);
  bool Has(const std::string& className) const;
  // Empty for an unknown class or a factory that gave nothing.
  TView Make(const std::string& className) const;

 private:
  std::map<std::string, TFactory> m_factories;
};

// The process-wide table the client's lobby reads.
CTalmirLobbyViewFactories& TalmirGetLobbyViewFactories();

// The lobby's views that exist so far: the full-screen message box, the
// disconnection view, the bottom-bar buttons, the login-in-progress popup,
// the operator web view, the about popup, the responsible-gaming page, the
// single-document container, the main slide menu, the notifications button
// and the notifications list.
void TalmirRegisterLobbyViews(CTalmirLobbyViewFactories& factories);
