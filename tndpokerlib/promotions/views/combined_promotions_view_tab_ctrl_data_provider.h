#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/ipromo_view_tab_control_data_provider.h"
#include "tndpokerlib/data/promotion_types.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
}  // namespace libvint

namespace tndpokerlib {

class IPromotionProviderItem;
class IPromotionsHelperService;

// The tabs of the combined promotions view: the hub's active items sorted by
// sort order then end time, one tab object per item built from the view's
// definitions (icon, counter, attention mark, colours per selection state),
// and the strip's arrows. Owned by the view (shared), observed weakly by its
// tab strip. Called on the view's message thread and by the strip with the
// stage locked; the items and the observers each have their own mutex, and
// observers are told after the items mutex is released.
class CCombinedPromotionsViewTabCtrlDataProvider : public IPromoViewTabControlDataProvider {
 public:
  // How one orientation's tabs look.
  struct SRenderData {
    TTndString<char> backgroundPath;
    TTndString<char> iconPath;
    TTndString<char> attentionPath;
    TTndString<char> progressContainerPath;
    TTndString<char> progressBackgroundPath;
    TTndString<char> progressTextPath;
    TTndString<char> navigationImagePath;
    uint32_t normalBackground = 0x80222222;
    uint32_t selectedBackground = 0xFF333333;
    uint32_t normalIcon = 0x80FFFFFF;
    uint32_t selectedIcon = 0xFFFFFFFF;
    uint32_t normalProgressBackground = 0x80FFD820;
    uint32_t selectedProgressBackground = 0xFFFFD820;
    float previousRotation = 0.0f;
    float nextRotation = 0.0f;
  };

  // The id IndexOf reads as "the first mission item".
  static constexpr const char* kFirstMissionId = "__FirstAvailableMissionId__";

  // `hub` null: the one of the service container, found by Init.
  explicit CCombinedPromotionsViewTabCtrlDataProvider(IPromotionsHelperService* hub = nullptr);
  ~CCombinedPromotionsViewTabCtrlDataProvider() override;

  void RegisterDataObserver(const std::shared_ptr<libvint::IDataObserver>& observer) override;
  void UnregisterDataObserver(const std::shared_ptr<libvint::IDataObserver>& observer) override;
  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t index, bool selected,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;
  std::shared_ptr<libvint::CDisplayObject> GetPageArrowView(bool next) override;
  void NotifyDataSetChanged() override;

  // Rebuilds the items from the hub and tells the observers.
  virtual void Refresh();
  // The filter the next Refresh hands the hub (copied; null for none).
  virtual void SetFilter(const SPromotionTableFilter* filter);
  virtual bool Init(const TTndString<char>& prefix, const CTndVariant* params);
  // False when unchanged; otherwise kept and Refresh runs.
  virtual bool SetOrientation(int32_t orientation);
  // 0 for "" and for an id no tab carries.
  virtual int32_t IndexOf(const TTndString<char>& id);
  // Null outside the tabs.
  virtual IPromotionProviderItem* GetItem(int32_t index);
  virtual bool LoadDefinition(const TTndString<char>& prefix, const CTndVariant& params);
  static SRenderData ParseItemRenderData(const CTndVariant& record);

  // The names other parts of the client use; each forwards to the operation named.
  // GetView.
  std::shared_ptr<libvint::CDisplayObject> GetItemView(int32_t index, bool selected,
                                                       const std::shared_ptr<libvint::CDisplayObject>& reuse) {
    return GetView(index, selected, reuse);
  }
  // GetPageArrowView.
  std::shared_ptr<libvint::CDisplayObject> GetNavigationItemView(bool next) { return GetPageArrowView(next); }

  int32_t GetOrientation() const { return m_orientation; }
  const SRenderData& GetRenderData(int32_t orientation) const { return m_renderData[Slot(orientation)]; }

 private:
  static size_t Slot(int32_t orientation) { return orientation == 2 ? 1 : 0; }
  void Bind(libvint::CDisplayObject& tab, IPromotionProviderItem& item, bool selected, const SRenderData& render);

  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  IPromotionsHelperService* m_hub = nullptr;
  bool m_hasFilter = false;
  SPromotionTableFilter m_filter;
  std::mutex m_itemsMutex;
  std::vector<IPromotionProviderItem*> m_items;
  std::mutex m_observersMutex;
  std::vector<std::weak_ptr<libvint::IDataObserver>> m_observers;
  SRenderData m_renderData[2];
  CTndVariant m_tabDefinitions[2];
  CTndVariant m_navigationDefinitions[2];
  int32_t m_orientation = 2;
};

}  // namespace tndpokerlib
