#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "libvint/widgets/idata_observer.h"
#include "libvint/widgets/ilist_data_provider.h"

namespace libvint {

class CDisplayObjectsCreator;

// The base of the client's list providers: it keeps the observers (weakly,
// in registration order) and answers the common defaults: the id is the
// position (so the position of an id is the id itself), ids are stable, one
// view type 0, every item enabled, an empty item. A provider that gives ids
// of its own answers FindItemIdPosition too. A provider derives from it,
// implements GetCount and GetView, guards its rows with a mutex of its own
// and, with the stage that shows its lists locked, changes them and calls
// NotifyDataSetChanged.
//   rows.push_back(row); provider->NotifyDataSetChanged();
class CTndListDataProviderBase : public IListDataProvider {
 public:
  CTndListDataProviderBase();
  // Observers are not told.
  ~CTndListDataProviderBase() override;

  void RegisterDataObserver(const std::shared_ptr<IDataObserver>& observer) override;
  void UnregisterDataObserver(const std::shared_ptr<IDataObserver>& observer) override;
  CTndVariant GetItem(int32_t position) override;
  int32_t GetItemId(int32_t position) override { return position; }
  int32_t FindItemIdPosition(int32_t itemId) override { return itemId >= 0 && itemId < GetCount() ? itemId : -1; }
  bool HasStableIds() override { return true; }
  int32_t GetViewTypeCount() override { return 1; }
  int32_t GetItemViewType(int32_t /*position*/) override { return 0; }
  bool AreAllItemsEnabled() override { return true; }
  bool IsEnabled(int32_t /*position*/) override { return true; }

  // Tell every live observer, in registration order, on the caller's thread
  // with the observer lock held (recursive: callbacks may read the provider).
  virtual void NotifyDataSetChanged();
  virtual void NotifyDataSetInvalidated();

 protected:
  // The engine's display-object creator, taken at construction; null when
  // the engine has none. Providers build their item views with it.
  CDisplayObjectsCreator* GetCreator() const { return m_creator; }

 private:
  void Notify(void (IDataObserver::*callback)());

  std::vector<std::weak_ptr<IDataObserver>> m_observers;
  std::recursive_mutex m_observersLock;
  CDisplayObjectsCreator* m_creator = nullptr;
};

}  // namespace libvint
