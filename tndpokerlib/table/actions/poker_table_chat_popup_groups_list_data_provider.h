#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace tndpokerlib {

class CTndPokerTableChatPopup;

// The rows of the chat popup's group list: one per chat group with its name,
// the current page's group in the selected colour. Owned by its popup; rows
// are made on the render thread while the list lays out, the configuration
// is read once on the message thread.
class CTndPokerTableChatPopupGroupsListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  explicit CTndPokerTableChatPopupGroupsListDataProvider(CTndPokerTableChatPopup* owner) : m_owner(owner) {}

  // The popup's "assetsGroupsListConfig"; false without "itemDefPrefix",
  // "childrenPatterns" or the landscape row.
  virtual bool LoadConfig(const CTndVariant& definitions, const CTndVariant& configuration);
  // Whether it changed.
  virtual bool SetOrientation(int32_t orientation);

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

  uint32_t GetNormalColor() const { return m_normalColor; }
  uint32_t GetSelectedColor() const { return m_selectedColor; }

 private:
  CTndPokerTableChatPopup* m_owner;
  std::recursive_mutex m_mutex;
  CTndVariant m_portraitRow;
  CTndVariant m_landscapeRow;
  int32_t m_orientation = 2;
  std::vector<int64_t> m_portraitTextPath;
  std::vector<int64_t> m_landscapeTextPath;
  uint32_t m_normalColor = 0xFF777777;
  uint32_t m_selectedColor = 0xFFFFFFFF;
};

}  // namespace tndpokerlib
