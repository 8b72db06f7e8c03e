#pragma once

#include <memory>
#include <vector>

#include "app/selectors/lobby_game_selector_sub_page.h"
#include "foundation/variant.h"

// The bundles of one filter entry as the bonus shop view hands them to a
// page: a snapshot made once per rebuild of its filter tree, shared, never
// changed afterwards. A page keeps the snapshot, so a rebuild that drops the
// view's entries leaves the page's list alive; "the same list" is the same
// snapshot pointer.
using TBonusShopBundleList = std::shared_ptr<const TndVariantVector>;

// A page of the bonus shop that lists the bundles of one category (its
// type 1-8) as tiles the player taps to ask for a purchase (111276 with the
// bundle id). Made by the bonus shop view for a category, given the
// category's creation data (SetPageData) before Create, its show data and
// its bundles before every show, and every window message the view did not
// take. Owned by the view; called on the lobby window's message thread.
class IBonusShopBundlesCategoryView : public ILobbyGameSelectorSubPage {
 public:
  ~IBonusShopBundlesCategoryView() override = default;

  // After null, rebuilds change nothing: the page keeps its rows until it
  // gets a list again.
  virtual void SetBundles(TBonusShopBundleList bundles) = 0;
};
