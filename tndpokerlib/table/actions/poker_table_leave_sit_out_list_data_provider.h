#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace tndpokerlib {

// The rows of the leave and sit-out popup: the items of
// "defLeaveSitOutPopupItems" (or "…Portrait" in portrait when it has any)
// that pass the table-type filter ("filter"."tabletype" words "cash", "mtt",
// "sng", "tridora") and, while sit-out is disabled, only the items marked
// "isSitoutOption". Selection marks ("itemSelected") follow the hero's
// sit-out mode. Owned by its popup; used from the table window's message
// thread and by the list view on the render thread, every operation under
// the provider's recursive mutex.
class CTndPokerTableLeaveSitOutListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  // False without items, or without a landscape row record (or with a
  // portrait row that is no record).
  virtual bool Init(const CTndVariant& definitions, int32_t tableType);
  virtual void RebuildVisibleItems();
  // True when the item posts a message (its "actionId" above 0).
  virtual bool GetItemAction(int32_t position, int32_t& actionId, bool& broadcast);
  virtual bool GetItemSitOutTargetMode(int32_t position, int32_t& mode);
  virtual bool IsItemSelected(int32_t position);
  virtual void ToggleItemSelection(int32_t position);
  virtual void SetSitOutMode(const int32_t& mode);
  virtual bool IsSitOutDisabled();
  virtual void SetSitOutDisabled(bool disabled);
  virtual void SetOrientation(int32_t orientation);
  // The item array of the current orientation.
  virtual CTndVariant& GetItemDefinitions();

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

  TTndString<char> GetTableTypeWord();

 private:
  // The shown item's record, or null.
  CTndVariant* ItemAt(int32_t position);

  std::recursive_mutex m_mutex;
  CTndVariant m_landscapeItems;
  CTndVariant m_portraitItems;
  CTndVariant m_landscapeRow;
  CTndVariant m_portraitRow;
  int32_t m_tableType = -1;
  std::vector<int64_t> m_shown;
  bool m_sitOutDisabled = false;
  int32_t m_orientation = 2;
  TTndString<char> m_tableTypeWord;
};

}  // namespace tndpokerlib
