#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/ipromo_view_tab_control_data_provider.h"

namespace libvint {
class CDisplayObjectsCreator;
}

class CSettingsTabbedView;

// The settings popup's tab strip: one item per page entry of its owner,
// made from the definition "prefixDef" + "ItemLandscape" / "ItemPortrait",
// with the entry's icon and the selected or normal colours on the children
// that "childrenPatterns" names, and the previous / next arrows. Owned
// (shared) by the popup, which outlives its use by the tab control; item
// views are asked for on the thread that lays the strip out, with the stage
// locked, so the entries cannot change meanwhile. The strip can outlive the
// popup (the lobby goes while its stage still draws): the popup detaches
// itself first, and a detached provider has no items.
class CSettingsTabbedViewTabCtrlDataProvider : public tndpokerlib::IPromoViewTabControlDataProvider {
 public:
  // Where the coloured children of an item and the arrow's image sit.
  struct SChildrenPattern {
    TTndString<char> itemBackground;
    TTndString<char> itemIcon;
    TTndString<char> navigationItemImage;
    float prevPageNavigationItemRotation = 0.0f;
    float nextPageNavigationItemRotation = 0.0f;
    bool read = false;
  };

  CSettingsTabbedViewTabCtrlDataProvider(const CSettingsTabbedView& owner, libvint::CDisplayObjectsCreator* creator);

  void RegisterDataObserver(const std::shared_ptr<libvint::IDataObserver>& observer) override;
  void UnregisterDataObserver(const std::shared_ptr<libvint::IDataObserver>& observer) override;
  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t index, bool selected,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;
  std::shared_ptr<libvint::CDisplayObject> GetPageArrowView(bool next) override;
  void NotifyDataSetChanged() override;

  // False without a configuration or definitions, or when ReadConfiguration fails.
  bool Initialize(const CTndVariant& configuration, const CTndVariant& definitions);
  // False when unchanged; otherwise the observers are told.
  bool SetOrientation(int32_t orientation);
  // Any thread; waits for an item being made to be done.
  void DetachOwner();

 private:
  // "prefixDef", the item and arrow definitions (the landscape ones
  // required), exactly two "childrenPatterns" (portrait, landscape; one
  // given serves both) and the colours.
  bool ReadConfiguration(const CTndVariant& configuration, const CTndVariant& definitions);
  static SChildrenPattern ReadChildrenPattern(const CTndVariant& record);
  int32_t Slot() const { return m_orientation == 2 ? 1 : 0; }

  const CSettingsTabbedView* m_owner;
  libvint::CDisplayObjectsCreator* m_creator;
  std::recursive_mutex m_mutex;
  std::vector<std::weak_ptr<libvint::IDataObserver>> m_observers;
  uint32_t m_backgroundNormal = 0x80222222;
  uint32_t m_backgroundSelected = 0xFF333333;
  uint32_t m_iconNormal = 0x80FFFFFF;
  uint32_t m_iconSelected = 0xFFFFFFFF;
  // Portrait, landscape.
  CTndVariant m_items[2];
  SChildrenPattern m_patterns[2];
  CTndVariant m_navigationItems[2];
  int32_t m_orientation = 2;
};
