#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/bonusshop/bonus_shop_category.h"
#include "app/bonusshop/bonus_shop_filter_tree.h"
#include "app/bonusshop/ibonus_shop_filter_rows_source.h"
#include "app/lobby/lobby_sdi_container_child_view.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"

class CBonusShopBundlesViewPageBase;
class CBonusShopViewFilterSelectorPopup;
class CTalmirLobbySDIBonusShopViewFilterListDataProvider;

namespace libvint {
class CDisplayObject;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class ITndPokerDBBalanceTable;
}

// The lobby's bonus shop (the container's child view of type 8): the
// player's bonus points, a filter tree of the bundles per category shown as
// an expandable filter list and as a bar of three selectors sharing one
// filter selector popup, and one bundle page per category type made on its
// first switch, which gets the bundles of the chosen filter entry. Asks for
// the bundles when the table has none and rebuilds the tree whenever the
// table announces a change while shown. Built per stage from the definition
// prefix + "Landscape" / "Portrait"; every child is optional. Owned by the
// lobby's container; runs on the lobby window's message thread, every change
// under the stage lock; the filter list's provider reads the rows from the
// thread that lays the list out, under the same lock.
class CTalmirLobbySDIBonusShopView final : public ILobbySDIContainerChildView, public IBonusShopFilterRowsSource {
 public:
  static constexpr int32_t kViewType = 8;

  // The client's services.
  CTalmirLobbySDIBonusShopView();
  explicit CTalmirLobbySDIBonusShopView(const STalmirSelectorServices& services);
  ~CTalmirLobbySDIBonusShopView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetViewCreationData(const CTndVariant& data) override { m_creationData.DeepCopyFrom(data); }
  void SetViewShowData(const CTndVariant& data) override { m_showData.DeepCopyFrom(data); }
  void Setup(libvint::IStage* stage, int32_t orientation) override;

  // False without parent, name or definitions, when already created, without
  // the bundles table, without "pagesSetupDataSectionId" or with an empty
  // "pageContainerDefPrefix".
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Showing asks for the bundles while the table has none, and posts 210237;
  // hiding posts 210238. False when already in that state or before Create.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Switches a shown view to the category, or shows a hidden one on it.
  void SelectCategory(int32_t type);

  // IBonusShopFilterRowsSource.
  void Lock() override;
  void Unlock() override;
  size_t GetFilterRowCount() override { return m_tree.GetRows().size(); }
  const SBonusShopFilterEntry* GetFilterRow(size_t index) override { return m_tree.GetRow(index); }

  const CBonusShopFilterTree& GetFilterTree() const { return m_tree; }
  const std::vector<SBonusShopCategory>& GetCategories() const { return m_categories; }
  CTalmirLobbySDIBonusShopViewFilterListDataProvider* GetFilterListProvider() const { return m_provider.get(); }
  CBonusShopViewFilterSelectorPopup* GetFilterSelectorPopup() const { return m_popup.get(); }
  // The shown category's page and type (-1 with none).
  CBonusShopBundlesViewPageBase* GetCurrentPage() const { return m_currentPage; }
  int32_t GetCurrentCategoryType() const { return m_currentCategoryType; }
  CBonusShopBundlesViewPageBase* GetPage(int32_t type) const;

 private:
  struct SLayout;
  enum class ESelector { kNone, kCategory, kSubType, kBuyIn };

  libvint::CDisplayObject* StageObject() const;
  bool StageAlive() const;
  void ReadPagesSetup(const CTndVariant& definitions, const TTndString<char>& sectionId);
  void ShowOnStage();
  void HideOnStage();
  void BuildCategories();
  void HideAllPages();
  const SBonusShopCategory* FindCategory(int32_t type) const;
  bool SwitchToCategory(int32_t type);
  std::unique_ptr<CBonusShopBundlesViewPageBase> CreateCategoryPage(const SBonusShopCategory& category);
  void RebuildFilterTree();
  void UpdateBonusPoints();
  void UpdateFilterBar();
  void EnsureFilterSelectorPopup();
  void ShowCategorySelector(bool force);
  void OpenSelector(ESelector kind, std::vector<SFilterSelectorItem> items, const std::vector<int64_t>& active);
  void HidePopup();
  void ApplyChoice(int64_t id);
  int32_t HandleClick(libvint::IDisplayObject* sender);
  int32_t HandleOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data, bool& handled);
  void Post(uint32_t id);

  STalmirSelectorServices m_services;
  TTndString<char> m_parentName;
  TTndString<char> m_layoutNamePrefix;
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::IDisplayObject> m_stageAlive;
  bool m_shown = false;
  CTndVariant m_definitions;
  CTndVariant m_showData;
  CTndVariant m_creationData;
  TTndString<char> m_pageContainerDefPrefix;
  int32_t m_lastCategoryType = -1;
  TTndString<char> m_langIdBuyIn;
  TTndString<char> m_langIdAll;
  CTndVariant m_supportedCategories;
  std::vector<SBonusShopCategory> m_categories;
  std::map<int32_t, std::unique_ptr<CBonusShopBundlesViewPageBase>> m_pages;
  CBonusShopFilterTree m_tree;
  std::shared_ptr<CTalmirLobbySDIBonusShopViewFilterListDataProvider> m_provider;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  std::unique_ptr<CBonusShopViewFilterSelectorPopup> m_popup;
  // Which of our selectors awaits its choice: the my-tickets view's popup
  // posts the same 210327 on this window.
  ESelector m_openSelector = ESelector::kNone;
  // Whether a press came since a selector opened: the release of the press
  // that showed the view comes after the show's selector and is no touch
  // outside it.
  bool m_pressedSinceSelectorOpened = false;
  CBonusShopBundlesViewPageBase* m_currentPage = nullptr;
  // Kept by type: the category records are rebuilt at every show.
  int32_t m_currentCategoryType = -1;
  int32_t m_pendingCategoryType = -1;
  // The table's bundles changed since the tree was built (or it never was):
  // bundles another screen asked for, or a change while hidden.
  bool m_treeStale = true;
  tndpokerlib::ITndPokerDBBonusShopBundlesTable* m_bundlesTable = nullptr;
  tndpokerlib::ITndPokerDBBalanceTable* m_balanceTable = nullptr;
};
