#include "libvint/widgets/tnd_list_data_provider_base.h"

#include "libvint/core/boss.h"

namespace libvint {

CTndListDataProviderBase::CTndListDataProviderBase() : m_creator(CBoss::GetInstance()->GetDisplayObjectsCreator()) {}

CTndListDataProviderBase::~CTndListDataProviderBase() = default;

void CTndListDataProviderBase::RegisterDataObserver(const std::shared_ptr<IDataObserver>& observer) {
  if (!observer) return;
  std::lock_guard<std::recursive_mutex> lock(m_observersLock);
  for (const std::weak_ptr<IDataObserver>& entry : m_observers) {
    if (entry.lock() == observer) return;
  }
  m_observers.push_back(observer);
}

void CTndListDataProviderBase::UnregisterDataObserver(const std::shared_ptr<IDataObserver>& observer) {
  if (!observer) return;
  std::lock_guard<std::recursive_mutex> lock(m_observersLock);
  for (auto entry = m_observers.begin(); entry != m_observers.end(); ++entry) {
    if (entry->lock() == observer) {
      m_observers.erase(entry);
      return;
    }
  }
}

CTndVariant CTndListDataProviderBase::GetItem(int32_t /*position*/) { return CTndVariant(); }

void CTndListDataProviderBase::NotifyDataSetChanged() { Notify(&IDataObserver::OnChanged); }

void CTndListDataProviderBase::NotifyDataSetInvalidated() { Notify(&IDataObserver::OnInvalidated); }

void CTndListDataProviderBase::Notify(void (IDataObserver::*callback)()) {
  std::lock_guard<std::recursive_mutex> lock(m_observersLock);
  const size_t count = m_observers.size();
  for (size_t index = 0; index < count && index < m_observers.size(); ++index) {
    if (std::shared_ptr<IDataObserver> observer = m_observers[index].lock()) {
      ((*observer).*callback)();
    }
  }
}

}  // namespace libvint
