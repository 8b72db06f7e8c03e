#pragma once

#include <atomic>
#include <mutex>

#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "libvint/display/istage.h"
#include "libvint/display/point.h"
#include "libvint/display/rect.h"

namespace libvint {

class IWindow;

// The root display object of one of a window's display trees. The window
// makes it shared (CWindowStub::CreateStage) and owns it; the stage keeps a
// plain pointer to the window. Its recursive lock is the lock of every object
// attached to it. Its size is in stage units; the viewport maps it onto the
// window's client area.
//   auto stage = std::make_shared<CStage>(window);
//   stage->Lock(); stage->AddChild(view); stage->Unlock(); stage->SetActive(true);
// A new stage is named "STAGE", not active, not in use, visible, with alpha
// 1 and scale 1 and an empty viewport.
class CStage : public CDisplayObject, public IStage {
 public:
  explicit CStage(IWindow* window);

  bool IsActive() const override { return m_active; }
  void SetActive(bool active) override { m_active = active; }
  bool IsInUse() const override { return m_inUse; }
  void SetInUse(bool inUse) override { m_inUse = inUse; }
  SRect GetViewportRect() const override;
  void SetViewportRect(const SRect& viewport) override;
  IWindow* GetWindow() const override { return m_window; }
  // A stage is always its own stage; attaching it elsewhere changes nothing.
  void SetStage(CStage* stage) override;
  bool DispatchKeyMessage(IDisplayObject* root, const CTndVariant& record) override;

  // The object under a point in stage coordinates, searched from root:
  // invisible objects are skipped with their subtrees; unless an object
  // disables hit testing of its children, its children are searched from the
  // top-most down before the object itself; an object is hit when it is
  // touchable and enabled and the point lies within its bounds in stage
  // coordinates (edges included) and inside its hot zone when it has one.
  // The stage itself can be the result. Null when nothing is hit. Call it
  // with the stage locked; the result stays valid while the lock is held.
  IDisplayObject* FindObjectAtPoint(IDisplayObject* root, const SPoint& stagePoint);

 private:
  bool OfferKey(IDisplayObject* object, const CTndVariant& record);

  IWindow* m_window;
  std::atomic<bool> m_active = false;
  std::atomic<bool> m_inUse = false;
  mutable std::mutex m_viewportMutex;
  SRect m_viewport;
};

}  // namespace libvint
