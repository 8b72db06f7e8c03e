#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

class IBonusShopFilterRowsSource;
struct SBonusShopFilterEntry;

namespace libvint {
class CDisplayObject;
}

// The rows of the bonus shop's filter list ("FilterList"): one per entry of
// the view's flattened filter rows, indented by level, with spacing around
// an open section, active entries in the selected colour and each row's
// bundle count; an optional empty row closes the list. It keeps no rows:
// it reads the view's under the view's lock at every call. Owned by the
// view through a shared pointer, which detaches itself before it goes;
// without a view the list is empty. GetCount and GetView run on whichever
// thread lays the list out.
class CTalmirLobbySDIBonusShopViewFilterListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  static constexpr int32_t kFilterRowType = 0;
  static constexpr int32_t kClosingRowType = 1;

  explicit CTalmirLobbySDIBonusShopViewFilterListDataProvider(IBonusShopFilterRowsSource* view) : m_view(view) {}

  // Called by the view's destructor with its stage locked.
  void DetachView() { m_view.store(nullptr); }

  // Reads the prefixed "DataProviderConfig" (required), "ItemLandscape"
  // (required, a non-empty record) and the optional
  // "EmptyBottomItemLandscape", "ItemPortrait" and "EmptyBottomItemPortrait".
  bool Setup(const CTndVariant& definitions, const TTndString<char>& prefix);
  // True, notifying the observers, when the orientation changed.
  bool SetOrientation(int32_t orientation);

  int32_t GetCount() override;
  int32_t GetViewTypeCount() override { return 2; }
  int32_t GetItemViewType(int32_t position) override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

 private:
  // Child index paths from a row view; empty finds nothing.
  struct SChildPattern {
    TTndString<char> wrapContainer;
    TTndString<char> textLabel;
    TTndString<char> textAmount;
  };

  const CTndVariant& ItemDefinition(int32_t viewType) const;
  bool HasClosingRow() const;
  int32_t CountLocked(IBonusShopFilterRowsSource& view) const;
  void FillRow(libvint::CDisplayObject& rowView, const SBonusShopFilterEntry& entry, int32_t position) const;
  void ReadConfiguration(const CTndVariant& configuration);

  std::atomic<IBonusShopFilterRowsSource*> m_view;
  // Landscape row, landscape closing row, portrait row, portrait closing row.
  CTndVariant m_items[4];
  uint32_t m_colorTextNormal = 0xFF999999;
  uint32_t m_colorTextSelected = 0xFFFFFFFF;
  float m_leftMarginIncreaseByLevel = 0.0f;
  float m_verticalMarginExpandedSection = 0.0f;
  // Portrait, landscape.
  SChildPattern m_patterns[2];
  int32_t m_orientation = 2;
};
