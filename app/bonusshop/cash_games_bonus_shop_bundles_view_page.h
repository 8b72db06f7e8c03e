#pragma once

#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"

namespace tndpokerlib {
class ITndPokerDBCashGamesTable;
}

struct SCashGameBundleRow;

// The cash-game ticket bundles (category types 2 and 7). Each bundle is
// labelled with the cash games its ticket is valid for: one game by its
// name; several by the second game's stake amount as money, a blank and the
// distinct short names joined by "/". The games come from the cash games
// table by the ticket's stake levels, game and variant; the table's row
// gives the stake level at element 7 ("minimumBuyIn"), the stake amount at
// element 8 ("maximumBuyIn") and the short name at element 4 ("type").
// Ordered by stake, variant flags, value and price. Owned by the bonus shop
// view; called on the lobby window's message thread.
class CCashGamesBonusShopBundlesViewPage : public CBonusShopBundlesViewPageBase {
 public:
  explicit CCashGamesBonusShopBundlesViewPage(STalmirSelectorServices services);
  ~CCashGamesBonusShopBundlesViewPage() override;

  // The bits of the "bundlesFilterItems" entries whose "bundlesFilter" game
  // and variant do not contradict the bundle's first item.
  int32_t ComputeVariantFlags(const CTndVariant& firstItem) const;

 protected:
  std::unique_ptr<SBundleRow> MakeRow(const CTndVariant& bundle, const CTndVariant& firstItem) override;
  bool RowLess(const SBundleRow& a, const SBundleRow& b) const override;
  std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> MakeProvider() override;

 private:
  void LabelWithGames(SCashGameBundleRow& row, const CTndVariant& firstItem) const;

  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGamesTable = nullptr;
};
