#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace tndpokerlib {

// The game-type pager of the jackpot buy-in popup: the configured jackpot
// game types ("items": "gameTags", "availabilityFilter", "textureLogo") whose
// filter passes, each drawn from the item definition named by
// "itemObjDefPrefix" + "Landscape" / "Portrait", the selected one in colour.
// Made from the popup's configuration and owned (shared) by the popup; used
// on the popup's window message thread with the stage locked.
class CTridoraBuyInPopupGameTypeSelectorDataProvider : public libvint::CTndListDataProviderBase {
 public:
  int32_t GetCount() override { return static_cast<int32_t>(m_available.size()); }
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;

  // Keeps a copy of the configuration: a new client configuration never
  // leaves the provider reading a replaced one.
  virtual bool Init(const CTndVariant& configuration, const CTndVariant& definitions);
  // True when the orientation changed (after notifying the observers).
  virtual bool SetOrientation(int32_t orientation);
  virtual int32_t GetSelectedIndex() const { return m_selected; }
  virtual void SetSelectedIndex(int32_t index) { m_selected = index; }
  // The first available item whose non-empty "gameTags" all occur in `tags`
  // becomes the selection; its index, or -1 (selection unchanged).
  virtual int32_t SelectByGameTags(const std::vector<TTndString<char>>& tags);
  virtual bool GetSelectedGameTags(std::vector<TTndString<char>>& out) const;
  virtual void RebuildAvailableItems();

  float GetItemFraction() const { return m_fraction; }

 private:
  CTndVariant m_configuration;
  CTndVariant m_landscapeItem;
  CTndVariant m_portraitItem;
  int32_t m_selected = -1;
  uint32_t m_itemNormal = 0xff111111;
  uint32_t m_itemSelected = 0xff111111;
  uint32_t m_logoNormal = 0x80ffffff;
  uint32_t m_logoSelected = 0xffffffff;
  int32_t m_maxItemsToFit = 3;
  float m_fraction = 0.0f;
  std::vector<CTndVariant> m_available;
  int32_t m_orientation = 2;
};

}  // namespace tndpokerlib
