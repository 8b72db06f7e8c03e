#pragma once

#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <vector>

#include "app/lobby/lobby_sdi_container_child_view.h"
#include "app/selectors/lobby_game_selector_sub_page.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/ipage_switch_adapter.h"
#include "tndpokerlib/lobby/generic_pager_strip_data_provider.h"

namespace libvint {
class CDisplayObject;
class CPageSwitch;
class CPagerStrip;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class ITndCommonDBUserSettingsTable;
class ITndPokerDBTournamentTicketsTable;
}  // namespace tndpokerlib

// The base of the lobby's game selector pages: a strip of page titles above
// a page switch that slides between sub-pages. The sub-pages on offer come
// from the configuration's "supportedPages" (one page record each); a
// derived page makes the sub-page of a record through CreateSubPage, on
// first need, and the page owns it until it goes. The page remembers the
// last visited sub-page in the user settings, can be pointed at one by the
// launch parameter "targetLobbySubPage" and posts configured messages when
// shown and hidden. The lobby's container owns it and drives it on the
// lobby window's message thread; every change of the display tree happens
// under the stage's lock.
class CLobbyGamesSelectorDynamicSubPagesContainerPageBase : public ILobbySDIContainerChildView {
 public:
  struct __SPageRecord__ {
    int32_t index = 0;
    int32_t pageType = 0;
    TTndString<char> menuTitleLangId;
    TTndString<char> menuDynamicTitleLangId;
    TTndString<char> menuIconId;
    TTndString<char> menuIconFullImageId;
    uint32_t menuHighlightColor = 0xFFFFFFFF;
    CTndVariant pageCreationData;
    CTndVariant pageShowData;
    CTndVariant externalParams;
    TTndString<char> settingsStoreValue;
  };

  struct __SSubPagesOfType__ {
    std::vector<std::unique_ptr<ILobbyGameSelectorSubPage>> subPages;
    // The record position each serves; -1 when free.
    std::vector<int32_t> pageIndices;
  };

  struct __SPagerObjectsSet__ {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CPagerStrip* pagerStrip = nullptr;
    libvint::CPageSwitch* pageSwitch = nullptr;
  };

  // One strip item per page record.
  class CPagerDataProvider : public tndpokerlib::CTndGenericPagerStripDataProvider {
   public:
    explicit CPagerDataProvider(CLobbyGamesSelectorDynamicSubPagesContainerPageBase* page) : m_page(page) {}
    // The strip's configuration under the name; false without it.
    bool Init(const CTndVariant& config, const TTndString<char>& name) { return LoadItems(config, name); }
    int32_t GetCount() override;
    bool GetItemText(int32_t index, TTndString<char>& out) override;
    // The record's "menuIconId" (the strip's item image).
    bool GetItemImage(int32_t index, TTndString<char>& out) override;
    bool GetHighlightColor(int32_t index, uint32_t& out) override;
    bool GetItemFullImage(int32_t index, TTndString<char>& out) override;
    // The page is going: the provider answers no items from now on.
    void Detach() { m_page = nullptr; }

   protected:
    const CTndVariant* Item(int32_t index) const override;

   private:
    CLobbyGamesSelectorDynamicSubPagesContainerPageBase* m_page;
    CTndVariant m_emptyItem{TndVariantMap{}};
  };

  // Gives the page switch the sub-page of each record.
  class CPageSwitchAdapter : public libvint::IPageSwitchAdapter {
   public:
    explicit CPageSwitchAdapter(CLobbyGamesSelectorDynamicSubPagesContainerPageBase* page) : m_page(page) {}
    int32_t GetPageCount() override;
    std::shared_ptr<libvint::CDisplayObject> GetPage(int32_t index) override;
    void OnPageHidden(int32_t index, const std::shared_ptr<libvint::CDisplayObject>& page) override;
    void Detach() { m_page = nullptr; }

   private:
    CLobbyGamesSelectorDynamicSubPagesContainerPageBase* m_page;
  };

  explicit CLobbyGamesSelectorDynamicSubPagesContainerPageBase(
      STalmirSelectorServices services = TalmirDefaultSelectorServices());
  ~CLobbyGamesSelectorDynamicSubPagesContainerPageBase() override;
  CLobbyGamesSelectorDynamicSubPagesContainerPageBase(const CLobbyGamesSelectorDynamicSubPagesContainerPageBase&) =
      delete;
  CLobbyGamesSelectorDynamicSubPagesContainerPageBase& operator=(
      const CLobbyGamesSelectorDynamicSubPagesContainerPageBase&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetViewCreationData(const CTndVariant& data) override { m_creationData = data; }
  void SetViewShowData(const CTndVariant& data) override { m_showData = data; }
  void Setup(libvint::IStage* stage, int32_t orientation) override;
  virtual void OnPagerObjectsCreated(libvint::IStage* stage, __SPagerObjectsSet__& set);
  virtual void BuildPageRecords();
  virtual void RebuildPages();
  virtual void ResetPages();
  virtual void HideAllSubPages();
  virtual void SelectPage(int32_t index);
  virtual int32_t GetMaxPageType() { return 3; }
  virtual ILobbyGameSelectorSubPage* GetSubPage(int32_t index);
  virtual bool GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out);
  virtual std::unique_ptr<ILobbyGameSelectorSubPage> CreateSubPage(const __SPageRecord__& record) = 0;
  virtual int32_t GetLastVisitedPageIndex();
  virtual void StoreLastVisitedPage(int32_t index);
  virtual void OnPagesSetupData(const CTndVariant& section);
  // Once, on the current root's "lobbyPromoBannersCarouselContainer"; none without that container.
  virtual void CreatePromoBannersCarousel();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& config) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  const std::vector<__SPageRecord__>& GetPageRecords() const { return m_pageRecords; }
  int32_t GetCurrentPageIndex() const { return m_currentPageIndex; }
  const __SPagerObjectsSet__* GetCurrentPagerObjects() const { return m_currentSet; }
  // How many sub-pages of the type were made so far.
  size_t CountSubPagesOfType(int32_t pageType) const;

 protected:
  // The container (the page switch, else the root) and configuration a
  // derived page gives the sub-pages it creates.
  std::shared_ptr<libvint::IDisplayObject> SubPageContainer() const;
  const CTndVariant& GetConfig() const { return m_config; }
  // Lets a derived page point the next showing at a record.
  void SetCurrentPageIndex(int32_t index) { m_currentPageIndex = index; }
  __SPageRecord__* FindRecordOfType(int32_t pageType);
  // The position of the first record of the type; -1.
  int32_t FirstRecordOfType(int32_t pageType) const;
  // Selects the page when shown, else makes it the page the next showing opens.
  void ChoosePage(int32_t index);
  // The records, for a derived page that leaves one-shot externalParams in them.
  std::vector<__SPageRecord__>& MutablePageRecords() { return m_pageRecords; }
  const STalmirSelectorServices& Services() const { return m_services; }
  libvint::IStage* GetStage() const { return m_stage; }
  std::shared_ptr<CPagerDataProvider> GetPagerDataProvider() const { return m_pagerDataProvider; }
  void PostThroughStage(int32_t id);
  // The player's tournament tickets matching the tags of the page of that
  // type ("ticketsInclusiveTags", "ticketsExclusiveTags"), which that page's
  // title shows after its name.
  void CountTickets(int32_t ticketsPageType);
  bool TicketsPageTitle(const __SPageRecord__& record, int32_t ticketsPageType, TTndString<char>& out);
  // The sub-page of a record of type 1 (the page's own play page, which
  // `play` makes), 2 (the tickets view) or 3 (the hand-history page),
  // created in the sub-page container; null for other types or a failure.
  std::unique_ptr<ILobbyGameSelectorSubPage> CreatePlayTicketsOrHistorySubPage(
      const __SPageRecord__& record, const std::function<std::unique_ptr<ILobbyGameSelectorSubPage>()>& play);
  int32_t TicketsCount() const { return m_ticketsCount; }
  // For pages that count another kind of tickets (the cash-game tickets).
  void SetTicketsCount(int32_t count) { m_ticketsCount = count; }

 private:
  std::shared_ptr<libvint::CDisplayObject> PageFor(int32_t index);
  void PageHidden(int32_t index);
  bool IsCurrentStrip(libvint::IDisplayObject* sender) const;
  bool IsCurrentSwitch(libvint::IDisplayObject* sender) const;
  // The page's carousel stands in for the landed sub-page's own one.
  void FollowSubPageCarousel();
  void ShowCarousel(bool show);

  STalmirSelectorServices m_services;
  tndpokerlib::ITndPokerDBTournamentTicketsTable* m_tickets = nullptr;
  int32_t m_ticketsCount = 0;
  TTndString<char> m_pagerObjectsNamePrefix;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_config;
  int32_t m_currentPageIndex = -1;
  TTndString<char> m_lastVisitedPageSettingsKey;
  int32_t m_showMessageId = 0;
  int32_t m_hideMessageId = 0;
  TTndString<char> m_containerName;
  std::shared_ptr<libvint::IDisplayObject> m_container;
  CTndVariant m_showData;
  CTndVariant m_creationData;
  TTndString<char> m_pageContainerDefPrefix;
  TndVariantVector m_supportedPages;
  std::shared_ptr<CPagerDataProvider> m_pagerDataProvider;
  std::shared_ptr<CPageSwitchAdapter> m_pageSwitchAdapter;
  std::vector<__SPageRecord__> m_pageRecords;
  std::map<int32_t, __SSubPagesOfType__> m_subPagesByType;
  std::map<libvint::IStage*, std::unique_ptr<__SPagerObjectsSet__>> m_pagerObjectsSets;
  __SPagerObjectsSet__* m_currentSet = nullptr;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  bool m_consultLaunchTarget = true;
  bool m_orientationChangeInProgress = false;
  std::shared_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel> m_carousel;
};
