#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "foundation/variant.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "tests/libvint/core/test_window.h"

namespace libvint_test {

// Runs a test's calls on a window's message thread, where the client drives
// the views of the window, between the messages the window handles.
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
    {
      const std::lock_guard lock(m_mutex);
      ++m_ran;
    }
    m_changed.notify_all();
    return 0;
  }
  void Set(std::function<void()> call) {
    const std::lock_guard lock(m_mutex);
    m_call = std::move(call);
  }
  // The call run on the window's thread; returns once it has run, false
  // when the guard time passed first. What the call posts is still on its way.
  bool Run(libvint::IWindow& window, std::function<void()> call) {
    std::unique_lock lock(m_mutex);
    m_call = std::move(call);
    const uint64_t ticket = m_ran + 1;
    lock.unlock();
    window.PostMessage(nullptr, kRun, CTndVariant());
    lock.lock();
    return m_changed.wait_for(lock, kGuard, [&] { return m_ran >= ticket; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::function<void()> m_call;
  uint64_t m_ran = 0;
};

// Runs the call once on the window's message thread through a runner added
// for it, for a window whose owner the test does not hold (a game module's);
// false when the guard time passed first.
inline bool RunOnWindow(libvint::IWindow& window, std::function<void()> call) {
  const auto runner = std::make_shared<CWindowRunner>();
  window.AddMessageCallback(runner);
  const bool ran = runner->Run(window, std::move(call));
  window.RemoveMessageCallback(runner);
  return ran;
}

// The same as a check of the test: it fails when there is no window or the
// guard time passed first.
inline void ExpectRunOnWindow(libvint::IWindow* window, std::function<void()> call) {
  ASSERT_NE(window, nullptr) << "no window";
  EXPECT_TRUE(RunOnWindow(*window, std::move(call))) << "the window never ran the call";
}

// A value read on the window's message thread, where its owner changes it.
template <class TRead>
auto ReadOnWindow(libvint::IWindow* window, TRead read) {
  decltype(read()) value{};
  ExpectRunOnWindow(window, [&] { value = read(); });
  return value;
}

}  // namespace libvint_test
