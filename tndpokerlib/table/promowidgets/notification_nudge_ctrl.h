#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/table/promowidgets/inotification_nudge_ctrl.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CTextField;
class IAnimation;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

// The promotions' short notifications at a table, one after another: an
// image, a text, an entry animation and a close button. A click on the
// content posts the notification's message (only ids the promotions use)
// and, like the close button, tells every table to drop that notification;
// a touch on the content opens its configured link. Each notification stays
// until its animation completes. Owns no display objects: it finds the
// container (its name) and the parts (name + "ContainerAnimation",
// "ContainerContent", "ButtonClose", "ImageObj", "TextObj") on whichever
// stage the table is laid out on. Owned (shared) by its table; every call
// comes on the table window's message thread except the touch listener's,
// which runs where the stage's touches are dispatched.
class CTndNotificationNudgeCtrl : public ITndNotificationNudgeCtrl,
                                  public std::enable_shared_from_this<CTndNotificationNudgeCtrl> {
 public:
  // The most notifications waiting; a further one drops the oldest.
  static constexpr size_t kMaxQueued = 64;

  CTndNotificationNudgeCtrl();
  ~CTndNotificationNudgeCtrl() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool AddNotification(const CTndVariant& record) override;
  // Makes the stage's record current, finding its objects the first time.
  virtual void Bind(libvint::IStage* stage);
  virtual void ApplyNotification(const CTndVariant& record);
  // The next waiting notification, or hiding when none waits.
  virtual void ShowNext();
  virtual void OpenDeeplink(libvint::IEvent* event);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& context) override;
  bool IsShown() override { return m_shown; }
  // Only hides; false when asked to show, unbound or hidden already.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Whether a click may post `id`: the messages the promotions' records name.
  static bool IsAllowedClickMessage(int64_t id);

  size_t QueuedCount() const { return m_queue.size(); }
  const CTndVariant& CurrentNotification() const { return m_current; }

 private:
  struct SRecord {
    std::shared_ptr<libvint::CDisplayObject> container;
    std::shared_ptr<libvint::CDisplayObject> animationObject;
    libvint::IAnimation* animation = nullptr;
    std::shared_ptr<libvint::CDisplayObject> content;
    std::shared_ptr<libvint::CDisplayObject> closeButton;
    std::shared_ptr<libvint::CImage> image;
    std::shared_ptr<libvint::CTextField> text;
  };

  void PostClickMessage();
  void PostClicked();
  void PostThroughStage(uint32_t id, const CTndVariant& data);
  void OpenConfiguredLink(const CTndVariant& data);
  void SetContainerVisible(bool visible);

  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_current;
  std::deque<CTndVariant> m_queue;
  TTndStageBindings<SRecord> m_records;
  std::shared_ptr<libvint::CEventListener> m_touchListener;
  int32_t m_savedAnimationTime = 0;
};

}  // namespace tndpokerlib
