#pragma once

#include <functional>
#include <memory>

namespace tndpokerlib {

class ITndAdvTablesTabControl;
class ITndAppCommonUIView;
class ITndFullScreenMsgBox;
class ITndPriorityErrorsView;
class ITndRealityCheckNlView;

// How the one-window mode manager gets the views it puts on its stages: the
// application's composition root fills the entries with its concrete views,
// tests with theirs. An empty entry, or one that makes nothing, leaves the
// manager without that view, which every use checks. The manager builds each
// view it is given on its object and registers the ones that implement
// libvint::IWindowMessageCallback for its messages.
struct STndOneWindowModeViews {
  using TView = std::shared_ptr<ITndAppCommonUIView>;

  // The work stage's strip of tabs.
  std::function<std::shared_ptr<ITndAdvTablesTabControl>()> tabStrip;
  // The modal stage's views.
  std::function<std::shared_ptr<ITndFullScreenMsgBox>()> messageBox;
  std::function<TView()> realityCheck;
  std::function<TView()> disconnectionView;
  // Made once the jurisdiction service enables the bar.
  std::function<TView()> complianceBar;
  // Made on first demand.
  std::function<std::shared_ptr<ITndRealityCheckNlView>()> realityCheckNl;
  std::function<std::shared_ptr<ITndPriorityErrorsView>()> priorityErrors;
};

}  // namespace tndpokerlib
