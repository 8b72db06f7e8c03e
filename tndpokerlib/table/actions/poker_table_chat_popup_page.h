#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/services/ipoker_table_chat_service.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/table/actions/ipoker_table_chat_popup_tab_pager_page.h"

namespace libvint {
class CDisplayObject;
class CListView;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableChatPopup;
class CTndPokerTableChatPopupItemsListDataProvider;

// One page of the table chat popup: a chat group's items in rows of images
// (animated items first, then pictures); a click on an item sends it to the
// table and closes the popup. Made and owned by its popup (shared); message
// thread, under the stage lock for display changes.
class CTndPokerTableChatPopupPage : public ITndPokerTableChatPopupTabPagerPage, public ITndAppCommonUIView {
 public:
  // The page's container and item list on one stage.
  struct __SDisplayObjectsSet__ {
    virtual ~__SDisplayObjectsSet__() = default;
    std::shared_ptr<libvint::CDisplayObject> container;
    libvint::CListView* list = nullptr;
  };

  explicit CTndPokerTableChatPopupPage(CTndPokerTableChatPopup* popup);
  ~CTndPokerTableChatPopupPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  std::shared_ptr<libvint::CDisplayObject> GetContainer() override;
  TTndString<char> GetPageTitle() override { return ""; }
  TTndString<char> GetPageThumbnail() override { return ""; }
  libvint::IDisplayObject* GetPageObject() override;
  void SetPageData(const CTndVariant&) override {}
  void SetPageConfig(const CTndVariant* configuration) override { m_pageConfig = configuration; }
  void SetGroupId(int32_t groupId) override { m_groupId = groupId; }
  bool ContainsObject(libvint::IDisplayObject* object) override;
  virtual bool BindDisplayObjects(libvint::IStage* stage, int32_t orientation);
  virtual void RefreshItems();
  virtual int32_t FindClickedItemId(libvint::CDisplayObject* object, int32_t left, int32_t x);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& pageSwitch, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetGroupId() const { return m_groupId; }
  const std::vector<const STndChatItem*>& GetItems() const { return m_items; }
  // Items of kind 0 (animations) and 1 (pictures).
  int32_t GetKindCount(int32_t kind) const { return kind == 0 ? m_counts[0] : kind == 1 ? m_counts[1] : 0; }
  CTndPokerTableChatPopupItemsListDataProvider* GetItemList() const { return m_itemList.get(); }
  libvint::CListView* GetList() const { return m_parts != nullptr ? m_parts->list : nullptr; }

 private:
  void OnItemClicked(const CTndVariant& data);

  CTndPokerTableChatPopup* m_popup;
  TTndString<char> m_switchName;
  TTndString<char> m_containerName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  const CTndVariant* m_definitions = nullptr;
  CTndVariant m_definitionsCopy;
  const CTndVariant* m_pageConfig = nullptr;
  TTndString<char> m_containerPrefix;
  int32_t m_groupId = -1;
  std::map<libvint::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_partsByStage;
  __SDisplayObjectsSet__* m_parts = nullptr;
  std::shared_ptr<CTndPokerTableChatPopupItemsListDataProvider> m_itemList;
  std::vector<const STndChatItem*> m_items;
  int32_t m_counts[2] = {0, 0};
  bool m_firstRefresh = true;
  bool m_recentGroup = false;
  ITndPokerTableChatService* m_chat = nullptr;
};

}  // namespace tndpokerlib
