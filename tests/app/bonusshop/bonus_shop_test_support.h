#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"

namespace bonusshoptest {

// What reached the window, with its sender, in order.
class CSenderQueue : public libvint::IWindowMessageCallback {
 public:
  struct SMessage {
    libvint::IDisplayObject* sender;
    uint32_t id;
    CTndVariant data;
  };

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    {
      const std::lock_guard lock(m_mutex);
      m_messages.push_back({sender, id, CTndVariant().DeepCopyFrom(data)});
    }
    m_arrived.notify_all();
    return -1;
  }
  // Everything before the first message of `id`, taken out with it.
  std::vector<SMessage> TakeUntil(uint32_t id) {
    std::unique_lock lock(m_mutex);
    const bool arrived = m_arrived.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const SMessage& message : m_messages) {
        if (message.id == id) return true;
      }
      return false;
    });
    EXPECT_TRUE(arrived) << id;
    std::vector<SMessage> taken;
    while (!m_messages.empty()) {
      SMessage message = m_messages.front();
      m_messages.erase(m_messages.begin());
      if (message.id == id) break;
      taken.push_back(std::move(message));
    }
    return taken;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<SMessage> m_messages;
};

}  // namespace bonusshoptest
