#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/bonusshop/ibonus_shop_bundle_rows_source.h"
#include "app/bonusshop/ibonus_shop_bundles_category_view.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"

class CBonusShopBundlesListViewDataProviderBase;
struct SBundleRow;

namespace libvint {
class CDisplayObject;
class CListView;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class ITndPokerDBBalanceTable;
class ITndPokerDBSNGQueuesTable;
}  // namespace tndpokerlib

// What the six bundle category pages of the bonus shop share. A page builds
// its layout (pageContainerDefPrefix + "Landscape"/"Portrait" of the view's
// definitions) under its parent on each stage it is first shown on, lists
// the bundles of the snapshot the view handed it as rows of its kind (built
// outside the lock, sorted with std::stable_sort, swapped in under the
// stage lock) and turns a tap on an affordable tile into 111276 with the
// bundle id. A subclass gives its traits, its row kind and order, and its
// provider. Owned by the bonus shop view; every call comes on the lobby
// window's message thread. Its provider reads the rows on the thread that
// lays the list out, under the stage lock; each page's own destructor takes
// that lock to detach the provider from every layout's list (DetachLists),
// before the page's type unwinds under a list's layout.
class CBonusShopBundlesViewPageBase : public IBonusShopBundlesCategoryView, public IBonusShopBundleRowsSource {
 public:
  // The display objects the page made on one stage.
  struct SDisplayObjectsSet {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CListView> list;
    std::shared_ptr<libvint::CTextField> bonusPointsText;
    std::shared_ptr<libvint::CDisplayObject> closeButton;
  };

  ~CBonusShopBundlesViewPageBase() override;

  // ITndTabPagerPage.
  libvint::IDisplayObject* GetPageObject() override;
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& creationData) override;
  // ILobbyGameSelectorSubPage: the show data is kept, never read.
  void SetPageShowData(const CTndVariant& showData) override;
  bool HasPromoBannersCarousel() override { return false; }
  void ShowPromoBannersCarousel(bool) override {}
  void SetBundles(TBonusShopBundleList bundles) override;

  // ITndAppCommonUIView. Create keeps the parent's name and stage and sets
  // the provider up from `definitions` (the view's definitions record); it
  // builds no display object. False, making nothing, for a missing parent,
  // a second Create, no balance table, a nameless parent, a required
  // creation key missing or a provider that cannot be set up.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // 0 for a tap on the list (taken whatever it hits) and the voucher's close
  // button; -1 for everything else, the refresh messages included, so the
  // view offers them to the other pages too.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // IBonusShopBundleRowsSource.
  void Lock() override;
  void Unlock() override;
  size_t GetRowCount() override { return m_rows.size(); }
  const SBundleRow* GetRow(size_t index) override;
  int64_t GetBonusPoints() override { return m_bonusPoints; }
  const tndpokerlib::CTndPokerCurrencyFormatter* GetFormatter() override { return m_services.currencyFormatter; }
  libvint::CLangLocalizer* GetLocalizer() override { return m_services.localizer; }

  // The rows again from the kept snapshot; nothing without one.
  void RebuildRows();
  void RefreshBonusPoints();
  void BuildLayout(libvint::IStage* stage, int32_t orientation);
  // The page's provider; null before Create.
  const std::shared_ptr<CBonusShopBundlesListViewDataProviderBase>& GetProvider() const { return m_provider; }

 protected:
  // Detaches the provider from every layout's list, each under its tree
  // lock; called first by each page's destructor, so that no list laid out
  // on another thread reaches a page being destroyed.
  void DetachLists();
  // What sets the six classes apart beyond their rows.
  struct STraits {
    bool needsBundleType = true;
    bool needsInclusiveTags = false;
    bool hasBonusPointsText = false;
    bool hasCloseButton = false;
    // SetBundles with the snapshot already kept rebuilds while shown.
    bool rebuildsOnSameList = false;
    bool handlesBundlesUpdated = true;
    // Hiding forgets the snapshot, so the next SetBundles is always new.
    bool dropsBundlesOnHide = false;
  };

  CBonusShopBundlesViewPageBase(STalmirSelectorServices services, STraits traits);

  // The page's row for a bundle whose id, price and first item were read; null leaves the bundle out.
  virtual std::unique_ptr<SBundleRow> MakeRow(const CTndVariant& bundle, const CTndVariant& firstItem) = 0;
  // The display order: price, then value, unless the class says otherwise.
  virtual bool RowLess(const SBundleRow& a, const SBundleRow& b) const;
  virtual std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> MakeProvider() = 0;
  // Before a show and after a language load, with the stage locked.
  virtual void ResolveTexts() {}

  // The flags of the "bundlesFilterItems" entries whose "bundlesSupportedTags"
  // meet the bundle's tags and name a queue of `queueKind` with its value as
  // buy-in; 0 for a bundle without tags.
  int32_t TaggedVariantFlags(const CTndVariant& firstItem, const char* queueKind) const;

  const STalmirSelectorServices m_services;
  const STraits m_traits;
  std::vector<std::shared_ptr<CTndVariant>> m_filterItems;
  tndpokerlib::ITndPokerDBSNGQueuesTable* m_queuesTable = nullptr;

 private:
  SDisplayObjectsSet* CurrentLayout() const { return m_currentLayout; }
  int32_t OnTap(const CTndVariant& data);
  void AttachProvider(int32_t orientation);
  void PostFromStage(uint32_t id, const CTndVariant& data);

  TTndString<char> m_parentName;
  TTndString<char> m_rootName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_definitions;
  CTndVariant m_showData;
  CTndVariant m_creationData;
  TTndString<char> m_pageContainerDefPrefix;
  TTndString<char> m_bundleType;
  int64_t m_bonusPoints = 0;
  std::map<libvint::IStage*, SDisplayObjectsSet> m_layouts;
  SDisplayObjectsSet* m_currentLayout = nullptr;
  std::vector<std::unique_ptr<SBundleRow>> m_rows;
  TBonusShopBundleList m_bundles;
  std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> m_provider;
  tndpokerlib::ITndPokerDBBalanceTable* m_balanceTable = nullptr;
};
