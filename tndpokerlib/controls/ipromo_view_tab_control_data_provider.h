#pragma once

#include <cstdint>
#include <memory>

namespace libvint {
class CDisplayObject;
class IDataObserver;
}  // namespace libvint

namespace tndpokerlib {

// The source of a promotion view tab control's tabs: their count, a view
// per tab (styled as selected or not, filling a view handed back for reuse)
// and the page arrows. Promotion views and the settings popup supply one.
// Called on the thread that lays the control out, with its stage locked.
class IPromoViewTabControlDataProvider {
 public:
  virtual ~IPromoViewTabControlDataProvider() = default;

  virtual void RegisterDataObserver(const std::shared_ptr<libvint::IDataObserver>& observer) = 0;
  virtual void UnregisterDataObserver(const std::shared_ptr<libvint::IDataObserver>& observer) = 0;
  virtual int32_t GetCount() = 0;
  // Fills and returns `reuse` when one is given; makes a view only without.
  virtual std::shared_ptr<libvint::CDisplayObject> GetView(int32_t index, bool selected,
                                                           const std::shared_ptr<libvint::CDisplayObject>& reuse) = 0;
  // A new arrow: the previous-page one for false, the next-page one for true.
  virtual std::shared_ptr<libvint::CDisplayObject> GetPageArrowView(bool next) = 0;
  // Tells every registered observer OnChanged.
  virtual void NotifyDataSetChanged() = 0;
};

}  // namespace tndpokerlib
