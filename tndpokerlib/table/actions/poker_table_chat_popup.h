#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/services/ipoker_table_chat_service.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CListView;
class CPageSwitch;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableChatPopupGroupsListDataProvider;
class CTndPokerTableChatPopupPage;
class CTndPokerTableChatPopupPageSwitchAdapter;
class ITndPokerTable;

// The popup through which the player sends chat items (emotes) to a table
// ("tableChatPopup"): the chat groups this table offers as a list, one page
// per group in a page switch, the mute and unmute buttons, the counter of
// requests against the allowance and a cover while it is used up. Made by
// the table on its first chat-button click, owned by it (shared) with its
// pages; runs on the table window's message thread under the stage lock.
class CTndPokerTableChatPopup : public libvint::IWindowMessageCallback,
                                public ITndAppCommonUIView,
                                public ITndOneTouchCloseLayerUIItem {
 public:
  explicit CTndPokerTableChatPopup(ITndPokerTable* table);
  ~CTndPokerTableChatPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void BindDisplayObjects(libvint::IStage* stage);
  virtual void RefreshRequestState();
  virtual void UpdateNextRequestTime();
  virtual void SelectPage(int32_t index);
  virtual void HidePages();
  virtual std::shared_ptr<CTndPokerTableChatPopupPage> CreatePage();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& popup, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void CloseByOutsideTouch() override;
  bool ContainsObject(libvint::IDisplayObject* object) override;

  // Set by a page that sent an item, just before it closes the popup.
  void SetEmotionSent() { m_emotionSent = true; }
  ITndPokerTable* GetTable() const { return m_table; }
  const std::vector<STndChatGroup>& GetGroups() const { return m_groups; }
  int32_t GetGroupCount() const { return static_cast<int32_t>(m_groups.size()); }
  int32_t GetCurrentPage() const { return m_currentPage; }
  bool IsOrientationPending() const { return m_orientationPending; }
  std::vector<std::shared_ptr<CTndPokerTableChatPopupPage>>& GetPages() { return m_pages; }
  CTndPokerTableChatPopupGroupsListDataProvider* GetGroupList() const { return m_groupList.get(); }

 private:
  struct SParts {
    libvint::CDisplayObject* container = nullptr;
    libvint::CListView* groupList = nullptr;
    libvint::CPageSwitch* pageSwitch = nullptr;
    libvint::CDisplayObject* requestIndicator = nullptr;
    libvint::CTextField* requestText = nullptr;
    libvint::CDisplayObject* cover = nullptr;
    libvint::CDisplayObject* muteButton = nullptr;
    libvint::CDisplayObject* unmuteButton = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
  };

  TTndString<char> InstanceId() const;
  void PostThroughStage(uint32_t id, const CTndVariant& data);
  int32_t PassToPages(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_emotionSent = false;
  CTndVariant m_definitions;
  const CTndVariant* m_pageConfig = nullptr;
  bool m_showNextRequestTime = false;
  int32_t m_tableType = -1;
  int64_t m_tableKey = 0;
  std::map<libvint::IStage*, SParts> m_partsByStage;
  SParts* m_parts = nullptr;
  ITndPokerTableChatService* m_chat = nullptr;
  std::shared_ptr<CTndPokerTableChatPopupGroupsListDataProvider> m_groupList;
  std::shared_ptr<CTndPokerTableChatPopupPageSwitchAdapter> m_adapter;
  std::vector<std::shared_ptr<CTndPokerTableChatPopupPage>> m_pages;
  std::vector<STndChatGroup> m_groups;
  int32_t m_currentPage = -1;
  bool m_orientationPending = false;
};

}  // namespace tndpokerlib
