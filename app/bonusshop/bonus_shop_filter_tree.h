#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/bonusshop/bonus_shop_category.h"
#include "app/bonusshop/bonus_shop_filter_entry.h"
#include "app/bonusshop/bonus_shop_view_filter_selector_popup.h"

namespace libvint {
class CLangLocalizer;
}

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
class ITndPokerDBBonusShopBundlesTable;
class ITndPokerDBCashGamesTable;
class ITndPokerDBSNGQueuesTable;
}  // namespace tndpokerlib

// The texts and visibility of the bonus shop's filter bar.
struct SBonusShopFilterBar {
  bool hasCategory = false;
  TTndString<char> category;
  bool subTypeVisible = false;
  TTndString<char> subType;
  bool buyInVisible = false;
  TTndString<char> buyIn;
};

// The bonus shop's filter tree: per category its root, its filter items and
// the cash-game amounts of an item that filters by game or variant, built
// from the bundles table; the selection and the flattened rows the filter
// list shows. The selection is kept as a path (category type, filter-item
// position, amount) so that it names the same entry after a rebuild, whose
// ids start again at 1. Every entry's bundles are a snapshot made once per
// rebuild. Owned by the bonus shop view and used with its stage locked.
class CBonusShopFilterTree {
 public:
  struct STables {
    tndpokerlib::ITndPokerDBBonusShopBundlesTable* bundles = nullptr;
    tndpokerlib::ITndPokerDBCashGamesTable* cashGames = nullptr;
    tndpokerlib::ITndPokerDBSNGQueuesTable* queues = nullptr;
    const tndpokerlib::CTndPokerCurrencyFormatter* formatter = nullptr;
  };

  explicit CBonusShopFilterTree(STables tables) : m_tables(tables) {}

  // The accepted entries of "supportedCategories", in order: those passing
  // their "availabilityFilter" with a "categoryType" of 1-8 (numeric texts count).
  static std::vector<SBonusShopCategory> BuildCategories(const CTndVariant& supportedCategories);

  void SetDefaultCategoryType(int32_t type) { m_defaultCategoryType = type; }
  int32_t GetDefaultCategoryType() const { return m_defaultCategoryType; }

  // Builds the tree anew and selects the entry at the kept path, else the
  // first root of the default category.
  void Rebuild(const std::vector<SBonusShopCategory>& categories);
  // An empty tree with nothing selected.
  void Clear();
  // Forgets the selection (the player left).
  void ForgetSelection();

  // Moves the selection from `previous` to `id` (-1: the first root of the
  // default category) and flattens the rows. A second choice of an open
  // entry closes it.
  void Select(int64_t previous, int64_t id);
  int64_t GetSelectedId() const { return m_selectedId; }
  // Null for an id this build does not have.
  const SBonusShopFilterEntry* Find(int64_t id) const;
  const std::vector<SBonusShopFilterEntry*>& GetRows() const { return m_rows; }
  // Null past the last row.
  const SBonusShopFilterEntry* GetRow(size_t index) const { return index < m_rows.size() ? m_rows[index] : nullptr; }
  const std::vector<std::unique_ptr<SBonusShopFilterEntry>>& GetRoots() const { return m_roots; }
  // Every kept bundle of the category; null when it has none.
  TBonusShopBundleList GetCategoryBundles(int32_t type) const;
  // What a page of `type` lists: the selected entry's bundles, else its
  // category's own.
  TBonusShopBundleList BundlesForPage(int32_t type) const;

  // The popup's items of the categories, the first active root's children
  // and the buy-in amounts of the selected item; `active` gets the active ones' ids.
  std::vector<SFilterSelectorItem> CategoryItems(std::vector<int64_t>& active) const;
  std::vector<SFilterSelectorItem> SubTypeItems(std::vector<int64_t>& active) const;
  std::vector<SFilterSelectorItem> BuyInItems(std::vector<int64_t>& active) const;
  // What a popup choice selects: `chosen`, or for a choice taken back (-1)
  // the parent of the entry it had, or that entry itself when it is a root.
  int64_t ResolveChoice(int64_t chosen, int64_t previous) const;

  SBonusShopFilterBar BarTexts(libvint::CLangLocalizer* texts, const TTndString<char>& langIdAll,
                               const TTndString<char>& langIdBuyIn) const;

  // The amount of the first cash game the bundle's first item fits, 0 when none.
  int64_t GetBundleCashGameStake(const CTndVariant& bundle) const;

 private:
  struct SPath {
    int32_t categoryType = -1;
    int32_t itemIndex = -1;
    int64_t amount = 0;
  };

  void AddCategory(const SBonusShopCategory& category);
  void AddItems(SBonusShopFilterEntry& root, const CTndVariant& creation, const TndVariantVector& kept,
                const TTndString<char>& sngTournamentType);
  void AddAmounts(SBonusShopFilterEntry& item, const TndVariantVector& bundles);
  SBonusShopFilterEntry& NewEntry(SBonusShopFilterEntry* parent, int32_t type);
  void Forget(SBonusShopFilterEntry& entry);
  bool HasSngQueueForBundle(const CTndVariant& bundle, const TTndString<char>& type, const CTndVariant& tags) const;
  int64_t ResolvePath() const;
  static void Open(SBonusShopFilterEntry& item, const SBonusShopFilterEntry* chosen,
                   std::vector<SBonusShopFilterEntry*>& rows);

  STables m_tables;
  int32_t m_defaultCategoryType = 2;
  std::vector<std::unique_ptr<SBonusShopFilterEntry>> m_roots;
  std::vector<SBonusShopFilterEntry*> m_rows;
  std::map<int64_t, SBonusShopFilterEntry*> m_entriesById;
  std::map<int32_t, TBonusShopBundleList> m_bundlesByCategory;
  int64_t m_lastId = 0;
  int64_t m_selectedId = -1;
  SPath m_selectedPath;
};
