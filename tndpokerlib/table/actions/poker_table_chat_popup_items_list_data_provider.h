#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace tndpokerlib {

class CTndPokerTableChatPopupPage;

// The rows of a chat page's item list: rows of the group's animated items
// (kind 0), then rows of its pictures (kind 1), each kind with its own row
// definition and cells per row, and one empty row (view type 2) past
// "maxRowsWithoutEmptyRow". Owned by its page; rows are made while the list
// lays out, under the provider's mutex.
class CTndPokerTableChatPopupItemsListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  explicit CTndPokerTableChatPopupItemsListDataProvider(CTndPokerTableChatPopupPage* owner) : m_owner(owner) {}

  // The page's "assetsListData"; false without "itemDefPrefix" or one of
  // the three landscape rows.
  virtual bool LoadConfig(const CTndVariant& definitions, const CTndVariant& configuration);
  virtual bool SetOrientation(int32_t orientation);
  virtual int32_t GetItemsPerRow(int32_t kind);
  virtual int32_t GetRowCount(int32_t kind);

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;
  int32_t GetViewTypeCount() override;
  int32_t GetItemViewType(int32_t position) override;

 private:
  int32_t OrientationIndex() const { return m_orientation == 1 ? 0 : 1; }

  CTndPokerTableChatPopupPage* m_owner;
  std::recursive_mutex m_mutex;
  // [view type][portrait, landscape]
  std::array<std::array<CTndVariant, 2>, 3> m_rows;
  int32_t m_orientation = 2;
  int32_t m_maxRowsWithoutEmptyRow = 65535;
  // [kind][portrait, landscape]
  std::array<std::array<TTndString<char>, 2>, 2> m_ownerPaths;
  std::array<std::array<TTndString<char>, 2>, 2> m_imagePaths;
  std::array<std::array<int32_t, 2>, 2> m_itemsPerRow{};
};

}  // namespace tndpokerlib
