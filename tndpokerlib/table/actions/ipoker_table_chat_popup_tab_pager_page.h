#pragma once

#include <cstdint>
#include <memory>

#include "tndpokerlib/lobby/tab_pager_page.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// One page of the table chat popup's page switch, showing a chat group.
class ITndPokerTableChatPopupTabPagerPage : public ITndTabPagerPage {
 public:
  ~ITndPokerTableChatPopupTabPagerPage() override = default;

  // The page's container on the current stage; null before it is built.
  virtual std::shared_ptr<libvint::CDisplayObject> GetContainer() = 0;
  // The popup's "pageConfig" record.
  virtual void SetPageConfig(const CTndVariant* configuration) = 0;
  virtual void SetGroupId(int32_t groupId) = 0;
  virtual bool ContainsObject(libvint::IDisplayObject* object) = 0;
};

}  // namespace tndpokerlib
