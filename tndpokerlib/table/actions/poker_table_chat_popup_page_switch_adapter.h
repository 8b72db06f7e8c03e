#pragma once

#include <cstdint>
#include <memory>

#include "libvint/widgets/ipage_switch_adapter.h"

namespace tndpokerlib {

class CTndPokerTableChatPopup;

// The chat popup's page switch source: one page per chat group, made on the
// page switch's first demand. Owned by its popup; message thread.
class CTndPokerTableChatPopupPageSwitchAdapter : public libvint::IPageSwitchAdapter {
 public:
  explicit CTndPokerTableChatPopupPageSwitchAdapter(CTndPokerTableChatPopup* owner) : m_owner(owner) {}

  int32_t GetPageCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetPage(int32_t index) override;
  void OnPageHidden(int32_t index, const std::shared_ptr<libvint::CDisplayObject>& page) override;

 private:
  CTndPokerTableChatPopup* m_owner;
};

}  // namespace tndpokerlib
