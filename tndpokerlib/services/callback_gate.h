#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>

namespace tndpokerlib {

// Lets callbacks that other threads make into an object (HTTP completions)
// end before the object does: each callback holds a pass for as long as it
// runs and does nothing once the gate is closed; Close waits for the
// callbacks under way. The owner closes it first thing in its destructor and
// never while one of its own locks is held.
//   client->SetCompletedCallback([gate = m_gate.State(), this](CTndHttpListener2* c, int32_t s) {
//     const CTndCallbackGate::CPass pass(gate);
//     if (pass) OnCompleted(c, s);
//   });
class CTndCallbackGate {
 public:
  struct SState {
    std::shared_mutex mutex;
    bool open = true;
  };

  class CPass {
   public:
    explicit CPass(const std::shared_ptr<SState>& state) : m_lock(state->mutex), m_open(state->open) {}
    explicit operator bool() const { return m_open; }

   private:
    std::shared_lock<std::shared_mutex> m_lock;
    bool m_open;
  };

  std::shared_ptr<SState> State() const { return m_state; }
  void Close() {
    std::unique_lock<std::shared_mutex> lock(m_state->mutex);
    m_state->open = false;
  }

 private:
  std::shared_ptr<SState> m_state = std::make_shared<SState>();
};

}  // namespace tndpokerlib
