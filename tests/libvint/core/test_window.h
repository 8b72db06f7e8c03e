#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/app.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/core/window_stub.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "libvint/render/video_driver_directx11.h"
#include "platform/clock.h"

namespace libvint_test {

// Long enough never to be reached by a working test, a sanitized one on a
// loaded machine included; only a broken one waits it out.
constexpr auto kGuard = std::chrono::seconds(30);

// An application that answers a chosen frame rate and records the cursors set.
class CFakeApp : public libvint::IApp {
 public:
  bool Initialize() override { return true; }
  void OnPause() override {}
  void OnResume() override {}
  void OnTerminate() override {}
  void OnTerminated() override {}
  bool OpenURL(const char*) override { return false; }
  bool OpenURL(const TTndString<char>&) override { return false; }
  uintptr_t GetForegroundWindowHandle() override { return 0; }
  void GetVersion(TTndString<char>&) override {}
  void GetBuildNumber(TTndString<char>&) override {}
  void GetAppName(TTndString<char>&) override {}
  void GetAppId(TTndString<char>&) override {}
  void GetCommandLine(TTndString<char>&) override {}
  int32_t SetCursor(int32_t kind) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int32_t previous = m_cursors.empty() ? 0 : m_cursors.back();
    m_cursors.push_back(kind);
    return previous;
  }
  void RegisterBuiltInGPUPrograms() override {}
  int32_t GetFrameRate() override { return m_frameRate; }
  void SetFrameRate(int32_t fps) override { m_frameRate = fps; }
  bool IsActive() override { return true; }

  // The last cursor set; 0 when none was.
  int32_t LastCursor() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cursors.empty() ? 0 : m_cursors.back();
  }
  void ClearCursors() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cursors.clear();
  }

 private:
  std::mutex m_mutex;
  std::vector<int32_t> m_cursors;
  int32_t m_frameRate = 60;
};

// Plays the native window over the real window core: it stores what a native
// window would apply, draws with a Direct3D 11 driver on the software device
// and records the native reports it gets. With manual frames it starts no
// render thread, so the test thread is the render thread and calls
// RenderFrame itself.
class CTestWindow : public libvint::CWindowStub {
 public:
  using CWindowStub::OnMoved;
  using CWindowStub::OnResized;
  using CWindowStub::SetClientSize;
  using CWindowStub::SetPosition;
  using CWindowStub::SetSharedDriver;
  using CWindowStub::SetVideoDriver;
  using CWindowStub::SetViewportRect;
  using CWindowStub::SetWindowSize;

  explicit CTestWindow(libvint::IApp* app, bool manualFrames = true) : CWindowStub(app), m_manualFrames(manualFrames) {
    m_clientSize = {800, 600};
    m_windowSize = {816, 639};
  }
  ~CTestWindow() override { StopAndJoinThreads(); }

  // The native window's part of creation: a driver of the client size and
  // the viewport over the whole client area.
  bool AttachDriver() {
    auto driver = std::make_unique<libvint::CVideoDriverDirectX11>();
    if (!driver->Init(this, nullptr)) return false;
    m_driver = driver.get();
    SetVideoDriver(std::move(driver));
    SetViewportRect({0, 0, m_clientSize.width, m_clientSize.height});
    return true;
  }
  libvint::CVideoDriverDirectX11* Driver() const { return m_driver; }

  bool Show(bool visible) override {
    SetVisibleFlag(visible);
    return true;
  }
  bool SetWindowSize(const libvint::SSize& size) override {
    m_windowSizeCalls.push_back(size);
    return CWindowStub::SetWindowSize(size);
  }
  uintptr_t GetNativeHandle() override { return kNativeHandle; }
  bool OnMoved(const libvint::SPoint& position) override {
    m_moves.push_back(position);
    StorePosition(position);
    return true;
  }
  bool OnResized(const libvint::SSize& outer) override {
    m_resizes.push_back(outer);
    StoreWindowSize(outer);
    return true;
  }
  // Applies a minimum outer size when one is set, so that the limit setters
  // have a constraint to follow.
  bool ConstrainSize(const libvint::SSize& requested, libvint::SSize* out) override {
    ++m_constrainCalls;
    *out = requested;
    const libvint::SSize minimum = GetMinWindowSize();
    if (minimum.width < 0) return true;
    out->width = std::max(out->width, minimum.width);
    out->height = std::max(out->height, minimum.height);
    return true;
  }
  void StartRenderThread() override {
    if (!m_manualFrames) CWindowStub::StartRenderThread();
  }
  void ShowFrameStats(const TTndString<char>& text) override { m_frameStats.push_back(text); }
  bool DispatchInputMessage(const CTndVariant& record) override {
    m_dispatched.push_back(record);
    return CWindowStub::DispatchInputMessage(record);
  }

  static constexpr uintptr_t kNativeHandle = 0x1040;

  std::optional<libvint::SRect> m_display;
  std::vector<libvint::SSize> m_windowSizeCalls;
  std::vector<libvint::SPoint> m_moves;
  std::vector<libvint::SSize> m_resizes;
  std::vector<TTndString<char>> m_frameStats;
  std::vector<CTndVariant> m_dispatched;
  int32_t m_constrainCalls = 0;

 protected:
  bool GetDisplayRect(libvint::SRect* out) override {
    if (!m_display) return false;
    *out = *m_display;
    return true;
  }

 private:
  bool m_manualFrames;
  libvint::CVideoDriverDirectX11* m_driver = nullptr;
};

// A message callback that records every delivery and lets a test wait for a
// number of them (a latch, not a sleep).
class CMessageRecorder : public libvint::IWindowMessageCallback {
 public:
  struct SMessage {
    uint32_t id;
    CTndVariant data;
  };

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (std::find(m_ignored.begin(), m_ignored.end(), id) != m_ignored.end()) return 0;
      m_messages.push_back({id, data});
    }
    m_changed.notify_all();
    return 0;
  }

  // Leaves the id out of what is recorded: a test's own tool uses it.
  void Ignore(uint32_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ignored.push_back(id);
  }
  bool WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, kGuard, [&] { return m_messages.size() >= count; });
  }
  std::vector<SMessage> Messages() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
  }
  // The messages from index `from` up to the first one at or after it that
  // `isMark` accepts, once that one has arrived; `from` moves past it. What
  // arrives after the mark (a load's end, a callback's own post) is left for
  // the next look. Empty, with a failure, when the guard runs out.
  template <class TIsMark>
  std::vector<SMessage> TakeUntil(TIsMark isMark, size_t& from) {
    std::unique_lock<std::mutex> lock(m_mutex);
    size_t at = from;
    const bool arrived = m_changed.wait_for(lock, kGuard, [&] {
      for (; at < m_messages.size(); ++at) {
        if (isMark(m_messages[at])) return true;
      }
      return false;
    });
    if (!arrived) {
      ADD_FAILURE() << "the window never handed over the end mark";
      return {};
    }
    std::vector<SMessage> before(m_messages.begin() + static_cast<std::ptrdiff_t>(from),
                                 m_messages.begin() + static_cast<std::ptrdiff_t>(at));
    from = at + 1;
    return before;
  }
  std::vector<SMessage> TakeUntil(uint32_t mark, size_t& from) {
    return TakeUntil([mark](const SMessage& message) { return message.id == mark; }, from);
  }
  std::vector<uint32_t> Ids() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint32_t> ids;
    for (const SMessage& message : m_messages) ids.push_back(message.id);
    return ids;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<SMessage> m_messages;
  std::vector<uint32_t> m_ignored;
};

// Replaces the monotonic clock for one test; the time only moves when the
// test advances it.
class CFakeClock {
 public:
  CFakeClock() {
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
  }
  ~CFakeClock() { platform::clock::UseSystemSource(); }
  CFakeClock(const CFakeClock&) = delete;
  CFakeClock& operator=(const CFakeClock&) = delete;

  void AdvanceMs(int64_t ms) { m_nowNs += ms * 1'000'000; }
  void AdvanceNs(int64_t ns) { m_nowNs += ns; }

 private:
  std::atomic<int64_t> m_nowNs{50'000'000'000};
};

// An input record of the shape the window procedure builds.
inline CTndVariant MouseRecord(int32_t message, int32_t x, int32_t y) {
  CTndVariant record;
  record.SetKey("message", message);
  record.SetKey("x", x);
  record.SetKey("y", y);
  return record;
}

inline CTndVariant KeyRecord(int32_t message, int32_t key) {
  CTndVariant record;
  record.SetKey("message", message);
  record.SetKey("key", key);
  return record;
}

inline libvint::CStage* AsStage(libvint::IStage* stage) { return dynamic_cast<libvint::CStage*>(stage); }

}  // namespace libvint_test
