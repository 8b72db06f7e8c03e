#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "app/history/history_stage_layouts.h"
#include "app/history/lobby_history_services.h"
#include "app/selectors/lobby_game_selector_sub_page.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
class IStage;
}  // namespace libvint
namespace tndpokerlib {
class CCheckBox2Frame;
}

class ILobbyHistoryViewPageTabView;

// The history sub-page of the lobby's game selector pages: one layout per
// stage with the tab buttons and the container of its tabs (hand history,
// and download requests when exports are available), switching tabs on a
// button click and passing messages, show, orientation and resize on. Made by
// the selector page through RegisterHistoryPages' factory and owned by it;
// every call comes on the lobby window's message thread.
class CLobbyHistoryViewPageBase : public ILobbyGameSelectorSubPage {
 public:
  explicit CLobbyHistoryViewPageBase(const SLobbyHistoryServices& services);
  ~CLobbyHistoryViewPageBase() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override;
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& creationData) override { m_creationData = creationData; }
  void SetPageShowData(const CTndVariant& showData) override { m_showData = showData; }
  bool HasPromoBannersCarousel() override { return false; }
  void ShowPromoBannersCarousel(bool) override {}

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The current layout's tab container; null without a layout.
  std::shared_ptr<libvint::CDisplayObject> GetTabContainer() const;
  static TTndString<char> GetTabName(int32_t index);
  void CreateTab(int32_t index, const std::shared_ptr<libvint::CDisplayObject>& container);
  void SelectTab(int32_t index);
  void BuildLayout(libvint::IStage* stage, int32_t orientation);
  // 0 the hand-history tab, 1 the download-requests tab; null for any other index.
  std::shared_ptr<ILobbyHistoryViewPageTabView> CreateTabView(int32_t index);

  int32_t GetCurrentTab() const { return m_currentTab; }
  ILobbyHistoryViewPageTabView* GetTabView(int32_t index) const;

 private:
  struct __SDisplayObjectsSet__ {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> tabContainer;
    std::unordered_map<int32_t, std::shared_ptr<tndpokerlib::CCheckBox2Frame>> tabButtons;
  };

  void FindTabButtons(libvint::IStage* stage, __SDisplayObjectsSet__& layout);
  __SDisplayObjectsSet__* Current() const { return m_layouts.Current(); }
  libvint::CDisplayObject* StageObject() const;

  SLobbyHistoryServices m_services;
  TTndString<char> m_parentName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_definitions;
  CTndVariant m_showData;
  CTndVariant m_creationData;
  TTndString<char> m_containerPrefix;
  bool m_singleTab = true;
  int32_t m_currentTab = 0;
  THistoryStageLayouts<__SDisplayObjectsSet__> m_layouts;
  std::unordered_map<int32_t, std::shared_ptr<ILobbyHistoryViewPageTabView>> m_tabs;
};

// Gives the selector pages' history slot its factory: every page asks it for
// its own history record (page type 3, or 5 on the tournament page).
void RegisterHistoryPages();
