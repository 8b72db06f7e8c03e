#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/lobby/lobby_sdi_container_child_view.h"
#include "app/selectors/lobby_game_selector_sub_page.h"
#include "app/selectors/lobby_selector_services.h"
#include "app/tickets/talmir_lobby_sdi_tickets_view_filter_model.h"
#include "app/tickets/tickets_category.h"
#include "foundation/string.h"
#include "foundation/variant.h"

class CBonusShopViewFilterSelectorPopup;
class CTalmirLobbySDITicketsViewFilterListDataProvider;
class ITicketsCategoryView;

namespace libvint {
class CDisplayObject;
class CListView;
class CTextField;
class IDisplayObject;
class IStage;
}  // namespace libvint

// The lobby's my-tickets screen: the player's tickets by category, a filter
// list (sections, items, buy-in groups) and a bar of three selectors that
// share one filter selector popup, over one category page per category made
// on first selection. One object plays two roles: the container's child view
// of type 9 and a game selector page's tickets sub-page; both roads reach the
// same operations, and each owner holds it through its own base only. Built
// per stage from the definition prefix + "Landscape" / "Portrait"; every
// child is optional. Owned by the container or the selector page; runs on
// the lobby window's message thread, every change under the stage lock.
class CTalmirLobbySDITicketsView final : public ILobbySDIContainerChildView, public ILobbyGameSelectorSubPage {
 public:
  static constexpr int32_t kViewType = 9;

  // The client's services (the container's road).
  CTalmirLobbySDITicketsView();
  // `asSubPage`: a selector page's instance, which never answers preselect
  // messages (only the container's view shows itself for them).
  CTalmirLobbySDITicketsView(const STalmirSelectorServices& services, bool asSubPage);
  ~CTalmirLobbySDITicketsView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetViewCreationData(const CTndVariant& data) override { m_creationData.DeepCopyFrom(data); }
  void SetViewShowData(const CTndVariant& data) override { m_showData.DeepCopyFrom(data); }
  void Setup(libvint::IStage* stage, int32_t orientation) override;

  libvint::IDisplayObject* GetPageObject() override;
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& creationData) override { SetViewCreationData(creationData); }
  void SetPageShowData(const CTndVariant& showData) override { SetViewShowData(showData); }
  bool HasPromoBannersCarousel() override { return false; }
  void ShowPromoBannersCarousel(bool /*show*/) override {}

  // False without parent, name or definitions, when already created, without
  // either tickets table, without "pagesSetupDataSectionId" or with an empty
  // "pageContainerDefPrefix".
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // False, with no page shown, when the category has no page.
  bool SelectCategory(int32_t type);
  // Shows a hidden view on the category or selects it in a shown one; then
  // opens the payload's "showTicketDetails" on its page.
  void PreselectCategory(int32_t type, const CTndVariant& payload);
  void RefreshFilterBar();
  void OpenCategorySelector();

  const CTalmirLobbySDITicketsViewFilterModel& GetFilterModel() const { return m_model; }
  CTalmirLobbySDITicketsViewFilterListDataProvider* GetFilterListProvider() const { return m_provider.get(); }
  CBonusShopViewFilterSelectorPopup* GetFilterSelectorPopup() const { return m_popup.get(); }
  const std::vector<STicketsCategory>& GetCategories() const { return m_categories; }
  ITicketsCategoryView* GetCurrentPage() const { return m_currentPage; }
  ITicketsCategoryView* GetPage(int32_t type) const;
  int32_t GetPendingCategoryType() const { return m_pendingCategoryType; }
  bool HandlesPreselectMessages() const { return m_handlePreselect; }

 private:
  struct SLayout;

  libvint::CDisplayObject* StageObject() const;
  bool StageAlive() const;
  void ReadPagesSetup(const CTndVariant& definitions, const TTndString<char>& sectionId);
  void BuildCategories();
  void HideAllPages();
  const STicketsCategory* FindCategory(int32_t type) const;
  std::unique_ptr<ITicketsCategoryView> CreateCategoryPage(const STicketsCategory& category);
  libvint::CDisplayObject* PagesContainer() const;
  void RebuildFilterModel();
  // The rebuild itself, with the selection back on the current category's section.
  void RebuildAndSelect();
  void ShowOnStage();
  void HideOnStage();
  void ApplyHeader();
  bool ShowsActiveCounts() const;
  TTndString<char> LabelOf(const STicketsFilterEntry& entry) const;
  TTndString<char> CountedLabel(const TTndString<char>& label, int32_t count) const;
  void EnsureFilterSelectorPopup();
  void OpenSelector(const std::vector<std::unique_ptr<STicketsFilterEntry>>& entries, int64_t selectedId, bool keep);
  void OpenGameSubTypeSelector();
  void OpenBuyInSelector();
  void HidePopup();
  void ApplyPick(int64_t target);
  int32_t HandleOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data, bool& handled);
  int32_t HandleClick(libvint::IDisplayObject* sender, bool& handled);
  void Post(uint32_t id);

  STalmirSelectorServices m_services;
  TTndString<char> m_viewName;
  TTndString<char> m_layoutName;
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::IDisplayObject> m_stageAlive;
  bool m_shown = false;
  CTndVariant m_definitions;
  CTndVariant m_showData;
  CTndVariant m_creationData;
  TTndString<char> m_pageContainerDefPrefix;
  TTndString<char> m_langIdBuyIn;
  TTndString<char> m_langIdAll;
  bool m_noHeaderViewMode = false;
  bool m_handlePreselect = true;
  bool m_asSubPage = false;
  std::map<int32_t, int32_t> m_preselectMessages;
  CTndVariant m_supportedCategories;
  std::vector<STicketsCategory> m_categories;
  std::map<int32_t, std::unique_ptr<ITicketsCategoryView>> m_pages;
  CTalmirLobbySDITicketsViewFilterModel m_model;
  std::shared_ptr<CTalmirLobbySDITicketsViewFilterListDataProvider> m_provider;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  std::unique_ptr<CBonusShopViewFilterSelectorPopup> m_popup;
  // Set while one of our selectors awaits its pick: the bonus shop's popup
  // posts the same 210327 on this window.
  bool m_awaitingPick = false;
  // Whether the selector awaiting its pick is the category selector.
  bool m_categorySelectorOpen = false;
  // Whether a press came since a selector opened: the release of the press
  // that showed the view comes after the show's selector and is no touch
  // outside it.
  bool m_pressedSinceSelectorOpened = false;
  ITicketsCategoryView* m_currentPage = nullptr;
  int32_t m_currentCategory = -1;
  int32_t m_pendingCategoryType = -1;
  bool m_orientationChanging = false;
};
