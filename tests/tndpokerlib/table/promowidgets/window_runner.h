#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"

namespace promotest {

// Runs the test's calls on the window's message thread, where the table
// drives its widgets, between the messages the window handles.
class CWindowRunner : public libvint::IWindowMessageCallback {
 public:
  static constexpr uint32_t kRun = 60011;
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id != kRun) return -1;
    std::function<void()> call;
    {
      const std::lock_guard lock(m_mutex);
      call.swap(m_call);
    }
    if (call) call();
    return 0;
  }
  void Set(std::function<void()> call) {
    const std::lock_guard lock(m_mutex);
    m_call = std::move(call);
  }

 private:
  std::mutex m_mutex;
  std::function<void()> m_call;
};

}  // namespace promotest
