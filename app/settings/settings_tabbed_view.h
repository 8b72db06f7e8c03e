#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/settings/ipoker_settings_popup.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class CTextField;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class CPromoViewTabControl;
}

class CSettingsTabbedViewPageBase;
class CSettingsTabbedViewTabCtrlDataProvider;

// The settings popup: a frame with a close button, a tab strip with one tab
// per page of the definition's "supportedPages", a page title and the
// container where one page at a time shows. Its objects are named after the
// parent it is created on (+ "OuterQuad", "ButtonClose", "TabCtrl",
// "TextPageTitle", "PagesContainer"); the parent's tag names its
// configuration ("configurationId"). Pages are made on first selection and
// kept; the tabs and the message map that opens pages ("messagesToShow")
// exist only while shown. A cash table makes it under its
// "tableSettingsTabbedView"; the lobby's view derives from it. Owned by its
// host; every call comes on the host window's message thread, and the stage
// is locked around every display change.
class CSettingsTabbedView : public tndpokerlib::ITndPokerSettingsPopup {
 public:
  struct __SPageEntry__ {
    int32_t index = -1;
    int32_t pageType = 0;
    TTndString<char> titleId;
    TTndString<char> icon;
    CTndVariant creationData;
  };

  struct __SViewDisplayObjectsSet__ {
    virtual ~__SViewDisplayObjectsSet__() = default;

    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> outerQuad;
    std::shared_ptr<libvint::CDisplayObject> closeButton;
    std::shared_ptr<tndpokerlib::CPromoViewTabControl> tabControl;
    std::shared_ptr<libvint::CTextField> pageTitle;
    std::shared_ptr<libvint::CDisplayObject> pagesContainer;
  };

  CSettingsTabbedView();
  ~CSettingsTabbedView() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Posts 111264 / 111265 through the stage once unlocked.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  // Lets the pages go now, while the stages they lock still live: for a host
  // whose stages go before the components it keeps (a table).
  void ReleasePages();

  void SetLayoutType(int32_t layoutType) override { m_layoutType = layoutType; }
  void SetTableType(int32_t tableType) override { m_tableType = tableType; }
  void SetCreationData(const CTndVariant& data) override;
  void ShowPage(int32_t pageType) override;
  // Hides the popup, whoever asked.
  void Close(bool byUser) override;

  // False when consumed: the close button and outer area, the tab strip's
  // selection, the pages' own messages; ids of "messagesToShow" open their
  // page and go on to the pages; 108992 hides the popup and forgets its page.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  const std::vector<__SPageEntry__>& GetPageEntries() const { return m_entries; }
  // The shown page's type, or -1.
  int32_t GetCurrentPageType() const;
  CSettingsTabbedViewPageBase* GetPage(int32_t pageType) const;

 protected:
  virtual bool ApplyConfiguration(const TTndString<char>& configurationId);
  virtual bool OnConfigurationRead(const CTndVariant&) { return true; }
  // Makes the stage's record current, finding its objects on first use.
  virtual void SelectDisplayObjects(libvint::IStage* stage, int32_t orientation);
  virtual void FindDisplayObjects(libvint::IStage* stage, __SViewDisplayObjectsSet__& set);
  virtual bool IsSupportedPageType(int32_t pageType) const { return pageType >= 1 && pageType <= 8; }
  // The entry's position, or -1.
  int32_t FindPageEntry(int32_t pageType) const;
  virtual void BuildPageEntries();
  virtual std::shared_ptr<CSettingsTabbedViewPageBase> CreatePage(const __SPageEntry__& entry);
  // Whether a page shows afterwards.
  virtual bool SelectPage(int32_t pageType, bool moveTabSelection);
  virtual void UpdatePageTitle(const __SPageEntry__* entry);

  libvint::IStage* Stage() const { return m_stage; }
  void SetStage(libvint::IStage* stage) { m_stage = stage; }
  const TTndString<char>& ViewName() const { return m_viewName; }
  void SetViewName(const TTndString<char>& name) { m_viewName = name; }
  const CTndVariant& Definitions() const { return m_definitions; }
  void SetDefinitions(const CTndVariant& definitions) { m_definitions = definitions; }
  // The record of the stage, made empty when absent.
  __SViewDisplayObjectsSet__& SetOf(libvint::IStage* stage);
  void MakeCurrent(__SViewDisplayObjectsSet__* set) { m_current = set; }
  __SViewDisplayObjectsSet__* CurrentSet() const { return m_current; }

 private:
  void PostFromStage(uint32_t id) const;
  void HideLocked();
  int32_t PageTypeToOpen() const;
  void AttachTabs(int32_t orientation);
  int32_t OfferToPages(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  const __SPageEntry__* CurrentEntry() const;

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_viewName;
  bool m_shown = false;
  int32_t m_layoutType = 0;
  int32_t m_tableType = -1;
  CTndVariant m_creationData;
  CTndVariant m_definitions;
  CTndVariant m_supportedPages;
  bool m_hasSupportedPages = false;
  std::vector<__SPageEntry__> m_entries;
  std::map<int32_t, std::shared_ptr<CSettingsTabbedViewPageBase>> m_pages;
  std::map<uint32_t, int32_t> m_messageMap;
  std::map<libvint::IStage*, std::unique_ptr<__SViewDisplayObjectsSet__>> m_sets;
  __SViewDisplayObjectsSet__* m_current = nullptr;
  int32_t m_currentPageType = -1;
  // The current entry by position: the entries are rebuilt at every show.
  int32_t m_currentEntry = -1;
  int32_t m_rememberedPageType = -1;
  int32_t m_requestedPageType = -1;
  std::shared_ptr<CSettingsTabbedViewTabCtrlDataProvider> m_tabProvider;
  libvint::CLangLocalizer* m_localizer;
  int32_t m_savedTabSelection = -1;
};
