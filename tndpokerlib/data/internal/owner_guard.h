#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace tndpokerlib {

// Lets callbacks that may outlive their owner (transfer replies, delayed
// calls on a juggler) reach it only while it lives. Release, called first in
// the owner's destructor, waits for a callback that is running and turns
// every later one into a no-op.
//   m_guard.Bind([](CTable* table, const CTndVariant&) { table->Refresh(); })
template <class TOwner>
class TTndOwnerGuard {
 public:
  explicit TTndOwnerGuard(TOwner* owner) : m_state(std::make_shared<SState>()) { m_state->owner = owner; }
  TTndOwnerGuard(const TTndOwnerGuard&) = delete;
  TTndOwnerGuard& operator=(const TTndOwnerGuard&) = delete;

  void Release() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->owner = nullptr;
  }

  // Waits for a callback that is running and holds later ones off while the lock lives.
  std::unique_lock<std::mutex> HoldCallbacks() const { return std::unique_lock<std::mutex>(m_state->mutex); }

  // A callable that runs `call(owner, arguments...)` under the guard while the owner lives.
  template <class TCall>
  auto Bind(TCall call) const {
    return [weak = std::weak_ptr<SState>(m_state), call = std::move(call)](auto&&... arguments) {
      std::shared_ptr<SState> state = weak.lock();
      if (state == nullptr) return;
      std::lock_guard<std::mutex> lock(state->mutex);
      if (state->owner != nullptr) call(state->owner, std::forward<decltype(arguments)>(arguments)...);
    };
  }

 private:
  struct SState {
    std::mutex mutex;
    TOwner* owner = nullptr;
  };

  std::shared_ptr<SState> m_state;
};

}  // namespace tndpokerlib
