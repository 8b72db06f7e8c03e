#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "foundation/string.h"
#include "libvint/core/window_stub.h"

namespace libvint {

class CEventListener;
class IEvent;

// The platform side of an engine window, over the window system: it opens the
// native window, picks the video driver (Direct3D 12, then 11, then 10),
// converts between client and outer sizes with the frame at the window's DPI,
// maps the engine style flags to native style bits, and carries the title,
// the tooltip, raising and flashing. Changes asked for off the main thread
// that the native window must make there (title, raise) are applied at the
// next "next_frame". The windows manager constructs it, calls Create and
// Destroy on the main thread and deletes it.
//   auto* window = new CWindow(app); window->SetClientSize(1280, 720); window->Create();
class CWindow : public CWindowStub {
 public:
  // Engine style flags and the native bits each stands for.
  static constexpr int32_t kStyleFlagBorder = 0x01;
  static constexpr int32_t kStyleFlagCaption = 0x02;
  static constexpr int32_t kStyleFlagSystemMenu = 0x04;
  static constexpr int32_t kStyleFlagMaximiseBox = 0x08;
  static constexpr int32_t kStyleFlagMinimiseBox = 0x10;
  static constexpr int32_t kStyleFlagThickFrame = 0x20;
  static constexpr int32_t kStyleFlagPopup = 0x40;
  static constexpr int32_t kDefaultStyleFlags = 0x3F;
  static constexpr const char* kDriverFailureDirectX12 = "[DirectX 12] Failed to create the driver";
  static constexpr const char* kDriverFailureDirectX11 = "[DirectX 11] Failed to create the driver";
  static constexpr const char* kDriverFailureDirectX10 = "[DirectX 10] Failed to create the driver";

  // The application is not owned and may be null (see CWindowStub).
  explicit CWindow(IApp* application);
  // Destroys the native side when Destroy was not called.
  ~CWindow() override;

  // Lifts the process-wide bans of failed driver APIs, so that the next
  // window tries every API again as a new process would. Main thread.
  static void ResetDriverBans();

  bool Show(bool visible) override;
  using CWindowStub::OnMoved;
  using CWindowStub::OnResized;
  using CWindowStub::SetClientSize;
  using CWindowStub::SetPosition;
  using CWindowStub::SetWindowSize;

  bool SetPosition(const SPoint& position) override;
  // With a native window: the outer size follows at the window's DPI, the
  // window raises "resize" (data: the SSize asked for) and posts 5 with
  // {"width", "height"}; nothing when neither the size nor the DPI changed.
  bool SetClientSize(const SSize& size) override;
  // With a native window the client size follows; raises and posts nothing
  // (the native report of the new size does).
  bool SetWindowSize(const SSize& size) override;
  bool GetTitleBarSize(SSize* out) override;
  // Any thread; off the main thread the title is shown at the next "next_frame".
  bool SetTitle(const char* utf8) override;
  uint32_t GetNativeStyle() override { return m_nativeStyle.load(); }
  bool SetStyle(int32_t flags) override;
  bool ClientToScreen(const SPoint& client, SPoint* screen) override;
  uintptr_t GetNativeHandle() override { return m_nativeHandle.load(); }
  // Without activate, a call off the main thread returns true at once and the
  // window is raised at the next "next_frame".
  bool BringToFront(bool activate) override;
  // The same as BringToFront.
  bool BringToForeground(bool activate) { return BringToFront(activate); }
  bool Flash() override;
  bool IsForeground() override;
  bool Activate() override;
  bool IsMinimized() override;
  bool IsMaximized() override;
  void OnViewportChanged() override {}
  // Render thread. Both coordinates negative: next to the pointer's shape.
  void ShowTooltip(const std::string& utf8Text, int32_t x, int32_t y) override;
  void HideTooltip() override;
  // The outer size the six limits and the two aspect ratios make of a
  // requested outer size; always true.
  bool ConstrainSize(const SSize& requested, SSize* out) override;

  // Main thread. False when the native window exists already or cannot be
  // opened, or when no video driver could be initialised (what was opened
  // is then left to Destroy or the destructor).
  bool Create() override;
  // Main thread: the window core's teardown, then the native window goes.
  void Destroy() override;
  // Render thread: resizes the driver's buffers first when a size changed;
  // while that fails the frame is skipped.
  void RenderFrame() override;
  // Render thread, for the native reports of a move and of a new outer size:
  // each raises "move" or "resize" (data: the position or the client size),
  // and a resize posts 5 with the client size.
  bool OnMoved(const SPoint& position) override;
  bool OnResized(const SSize& outer) override;
  // Render thread: shows the title followed by `text`.
  void ShowFrameStats(const TTndString<char>& text) override;

  // Shows the title (the suffixed one) now on the main thread, else at the
  // next "next_frame".
  void ApplyTitle();
  void ApplyTitleWithSuffix();
  // Main thread, each main-loop pass: applies what other threads asked for.
  void OnNextFrame(IEvent* event);

 protected:
  // The display with the largest share of the window.
  bool GetDisplayRect(SRect* out) override;

 private:
  enum EDriverApi { kApi12, kApi11, kApi10, kApiCount };

  bool IsMainThread() const;
  SSize Frame(uint32_t dpi) const;
  SSize StyleFrame(uint32_t dpi) const;
  // Render thread: a client size asked for while the frame was only the
  // style's guess is asked for again once the window manager's own frame is
  // known, so that the window keeps the client size its module wanted.
  void KeepAskedClientSize(uint32_t dpi);
  void OnSizeLimitsChanged() override;
  SSize OuterForClient(const SSize& client, uint32_t dpi) const;
  uint32_t CurrentDpi() const;
  bool HasDirect3DDriver() const;
  void SetResizePending(bool pending);
  // Render thread: stores a native report of the outer size and the client
  // size it leaves at the current DPI; false when neither it nor the DPI changed.
  bool StoreNativeSize(const SSize& outer);
  bool ReadBackNativeGeometry(bool positionDefault, bool sizeDefault);
  bool CreateVideoDriver();
  bool TryDriverApi(EDriverApi api);
  void RaiseNow();
  // On the main thread clears the pending bit and answers true; elsewhere
  // sets it. False without a native window.
  bool ClaimMainThreadWork(int32_t bit);
  void PostClientSize(const SSize& client);
  void CloseNative();

  std::atomic<uintptr_t> m_nativeHandle{0};
  bool m_hasTooltip = false;
  SPoint m_lastNativePosition;
  std::atomic<uint32_t> m_dpi{0};
  std::atomic<uint32_t> m_nativeStyle;
  std::u16string m_tooltipText;
  // Guards the title and the suffixed title, which any thread may set.
  std::mutex m_titleMutex;
  TTndString<char> m_suffixedTitle;
  std::recursive_mutex m_resizeMutex;
  bool m_resizePending = false;
  std::shared_ptr<CEventListener> m_nextFrameListener;
  std::atomic<int32_t> m_pendingWork{0};
  int32_t m_driverType = 0;
  // The thread that created the native window, the main thread.
  std::thread::id m_mainThread;
  // A client size asked for with a guessed frame, and that frame.
  std::mutex m_askedMutex;
  std::optional<SSize> m_askedClient;
  SSize m_askedFrame;
};

}  // namespace libvint
