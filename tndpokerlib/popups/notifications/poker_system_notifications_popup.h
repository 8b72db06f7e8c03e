#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/server_notification_data.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CTextField;
class CTween;
class IEvent;
class IJuggler;
class IStage;
class IWindow;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerSoundsManager;
class ITndPokerDBServerNotificationHelperTable;

// The banner of short server notifications ("flash" notifications and
// in-app notices): queued, shown one at a time in arrival order, sliding in
// from the top edge of its window, staying its visibility time and sliding
// out. A click performs the notification's click action; a dismissal is
// broadcast so that every window drops its copy. The lobby and every table
// own one, set its action context ("lobby" or "table") before Create and
// register it as their window's message callback. Calls come on the
// window's message thread; the frame events and the slide's completion on
// its render thread. Locks: the stage's, then the queue's, never the other
// way round: the front record is copied under the queue lock, which is
// released before the stage is touched.
class CTndPokerSystemNotificationsPopup : public libvint::IWindowMessageCallback,
                                          public ITndAppCommonUIView,
                                          public std::enable_shared_from_this<CTndPokerSystemNotificationsPopup> {
 public:
  // A server flood must not grow the queue without end: past this many, the
  // oldest waiting record goes (never the one on display).
  static constexpr size_t kMaxQueued = 50;

  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* iconLayout = nullptr;
    libvint::CImage* icon = nullptr;
    libvint::CTextField* subject = nullptr;
    libvint::CTextField* body = nullptr;
    // The root's top margin while out of view.
    CTndVariant hiddenMargin;
  };

  CTndPokerSystemNotificationsPopup();
  ~CTndPokerSystemNotificationsPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void Hide(bool animated);
  virtual void SetActionContext(const TTndString<char>& context);
  virtual void ClearQueue();
  // The payload of 110212: "clientFlashNotificationId", "idSubject",
  // "idBody", "result", "textSubject", "textBody", "placeHolders", "playSound".
  virtual void AddNotification(const CTndVariant& data);
  // False, dropping the record, for a subject the helper table does not allow.
  virtual bool Enqueue(const STndServerNotificationData& record);
  virtual void AttachToStage(libvint::IStage* stage);
  virtual void ShowNext();
  virtual void FinishCurrent();
  virtual void OnMoveComplete(const CTndVariant& shown);
  virtual void OnRenderFrameStarts(libvint::IEvent* event);
  virtual void OnRenderFrameFinished(libvint::IEvent* event);
  // Under the caller's stage lock.
  virtual void Fill(const STndServerNotificationData& record);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override;
  // Shows nothing: the popup shows itself when it has something to show.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  size_t GetQueueSize() const;
  int64_t GetDisplayedFlashId() const { return m_displayedFlashId.load(); }
  bool IsMovingIn() const { return m_movingIn.load(); }
  bool IsWaitingForFrames() const { return m_waitingForFrames.load(); }
  bool IsSliding() const { return m_sliding.load(); }
  // The juggler the slides run on; null (the default) means the stage window's.
  void SetJuggler(libvint::IJuggler* juggler) { m_jugglerOverride = juggler; }

 private:
  SLayout* Current() const { return m_layouts.Current(); }
  libvint::IJuggler* Juggler() const;
  libvint::IWindow* Window() const;
  void SetStage(libvint::IStage* stage);
  void DropListeners();
  void DropTween();
  void StartTween(const CTndVariant& endMargin, const char* transition, bool shown);
  void ArmTimer(int64_t remainingMs);
  void PerformAction();
  void BroadcastDismissal();

  // The window owns the stage; a slide's end, a frame event (on the render
  // thread) or a broadcast can come after it is gone.
  CTndStageReference m_stage;
  TTndString<char> m_name;
  TTndString<char> m_actionContext;
  std::atomic<bool> m_shown{false};
  std::atomic<bool> m_movingIn{false};
  std::atomic<bool> m_waitingForFrames{false};
  std::atomic<bool> m_sliding{false};
  CTndVariant m_action;
  bool m_playSound = true;
  int32_t m_moveAnimationMs = 500;
  int32_t m_visibilityMs = 5000;
  std::atomic<int64_t> m_displayedFlashId{0};
  // The monotonic time at which the displayed notification came fully into view.
  int64_t m_shownAtMs = 0;
  int32_t m_orientation = 2;
  TTndStageBindings<SLayout> m_layouts;
  mutable std::recursive_mutex m_queueMutex;
  std::deque<STndServerNotificationData> m_queue;
  std::shared_ptr<libvint::CEventListener> m_frameStartsListener;
  std::shared_ptr<libvint::CEventListener> m_frameFinishedListener;
  std::shared_ptr<libvint::CTween> m_tween;
  ITndPokerDBServerNotificationHelperTable* m_helper = nullptr;
  CTndPokerSoundsManager* m_sounds = nullptr;
  libvint::IJuggler* m_jugglerOverride = nullptr;
};

}  // namespace tndpokerlib
