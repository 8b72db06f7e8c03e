#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/casino/cip_lobby_services.h"
#include "app/lobby/lobby_sdi_container_child_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CPageSwitch;
class CPagerStrip;
class IEvent;
class IStage;
}  // namespace libvint

class CCIPLobbyViewGenericGamesPage;

// The casino lobby: the lobby container's view of type 11, a strip of
// entries above a page switch; an entry is a games category, whose page is a
// games grid, or a link. Made and owned by the lobby's container, which shows
// and hides it on its configured messages; its close button asks for that.
// Runs on the lobby window's message thread with the stage locked around
// every change of display objects.
class CCIPLobbyView : public ILobbySDIContainerChildView {
 public:
  static constexpr int32_t kViewType = 11;
  static constexpr const char* kDefaultPagerStrip = "defCIPLobbyViewPagerStrip";
  static constexpr int32_t kLinkPage = 1;
  static constexpr int32_t kGamesPage = 2;

  struct SPageRecord {
    int32_t index = 0;
    int32_t pageType = 0;
    TTndString<char> menuTitleLangId;
    TTndString<char> menuIconId;
    TTndString<char> category;
    TTndString<char> linkId;
    CTndVariant pageCreationData;
  };

  CCIPLobbyView();
  explicit CCIPLobbyView(SCIPLobbyServices services);
  ~CCIPLobbyView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetViewCreationData(const CTndVariant& data) override { m_creationData = data; }
  void SetViewShowData(const CTndVariant& data) override { m_showData = data; }
  void Setup(libvint::IStage* stage, int32_t orientation) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void BuildPageRecords();
  void SelectPage(int32_t index);
  const std::vector<SPageRecord>& GetPageRecords() const { return m_records; }
  int32_t GetCurrentPageIndex() const { return m_currentPage; }
  // The games page bound to the index, or null.
  CCIPLobbyViewGenericGamesPage* GetBoundPage(int32_t index) const;
  libvint::CPagerStrip* GetPagerStrip() const;

 private:
  class CPagerDataProvider;
  class CPageSwitchAdapter;
  struct SLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CPagerStrip* strip = nullptr;
    libvint::CPageSwitch* pageSwitch = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    std::shared_ptr<libvint::CEventListener> stripListener;
  };
  struct SCachedPage {
    std::shared_ptr<CCIPLobbyViewGenericGamesPage> page;
    int32_t boundIndex = -1;
  };

  libvint::CDisplayObject* StageObject() const;
  void HideAllPages();
  std::shared_ptr<CCIPLobbyViewGenericGamesPage> CreatePage(const SPageRecord& record);
  std::shared_ptr<libvint::CDisplayObject> GetPage(int32_t index);
  void OnPageHidden(int32_t index);
  void OnPagerStripItemClicked(libvint::IEvent* event);
  int32_t PageCount() const;
  void Post(uint32_t id);

  SCIPLobbyServices m_services;
  tndpokerlib::ITndPokerCIPService* m_casino = nullptr;
  TTndString<char> m_parentName;
  TTndString<char> m_rootName;
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::CDisplayObject> m_stageAlive;
  bool m_shown = false;
  bool m_changingOrientation = false;
  CTndVariant m_definition;
  CTndVariant m_creationData;
  CTndVariant m_showData;
  TTndString<char> m_prefix;
  int32_t m_currentPage = -1;
  CTndVariant m_supportedCategories;
  std::shared_ptr<CPagerDataProvider> m_pager;
  std::shared_ptr<CPageSwitchAdapter> m_adapter;
  std::vector<SPageRecord> m_records;
  int32_t m_linkCount = 0;
  std::map<int32_t, std::vector<SCachedPage>> m_pages;
  std::map<libvint::IStage*, SLayout> m_layouts;
  SLayout* m_layout = nullptr;
};
