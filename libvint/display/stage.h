#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/core/point.h"
#include "libvint/core/rect.h"
#include "libvint/core/size.h"
#include "libvint/display/display_object.h"

namespace libvint {

class IWindow;

// The root display object of one of a window's display trees. The window
// makes it shared (CWindowStub::CreateStage) and owns it; the stage keeps a
// plain pointer to the window. Its recursive lock is the lock of every object
// attached to it. It keeps the names of the objects on it for the lookups,
// the timer objects it advances every frame, and runs the layout pass of its
// tree when one was requested, before it is drawn. Its size is in stage
// units; the viewport maps it onto the window's client area.
//   auto stage = std::make_shared<CStage>(window);
//   stage->Lock(); stage->AddChild(view); stage->Unlock(); stage->SetActive(true);
// A new stage is named "STAGE", not active, not in use, not locked, visible,
// with alpha 1 and scale 1, no designed ratio and an empty viewport.
class CStage : public CDisplayObject, public IStage {
 public:
  explicit CStage(IWindow* window);
  ~CStage() override;

  bool IsActive() const override { return m_active; }
  void SetActive(bool active) override { m_active = active; }
  // Both the stage's active switch and its display-object enabled flag.
  void SetEnabled(bool enabled) override;
  bool IsInUse() const override { return m_inUse; }
  void SetInUse(bool inUse) override { m_inUse = inUse; }
  SRect GetViewportRect() const override;
  void SetViewportRect(const SRect& viewport) override;
  IWindow* GetWindow() const override { return m_window; }

  bool IsLocked() const override { return m_locked; }
  void SetLocked(bool locked) override { m_locked = locked; }
  float GetScaleFactor() const override;
  void SetScaleFactor(float aspectRatio) override;
  void SetDesignedAspectRatio(float aspectRatio) override { SetScaleFactor(aspectRatio); }
  SSize GetFittedSize() const override;
  SSize GetContentSize() const override { return GetFittedSize(); }
  SSize GetStageSize() const override { return GetFittedSize(); }
  SSize GetReferenceSize() const override { return GetFittedSize(); }
  SSize GetDesignSize() const override;
  void SetDesignSize(int32_t width, int32_t height) override;
  void SetDesignedSize(int32_t width, int32_t height) override { SetDesignSize(width, height); }
  int32_t GetOrder() const override { return GetZOrder(); }
  void SetOrder(int32_t order) override { SetZOrder(order); }

  IDisplayObject* FindObjectByName(const TTndString<char>& name) const override;
  std::shared_ptr<IDisplayObject> FindObjectByNameShared(const TTndString<char>& name) const override;
  IDisplayObject* FindObjectByNameUnder(const TTndString<char>& name, const IDisplayObject* root) const override;
  std::shared_ptr<IDisplayObject> FindObjectByNameUnderShared(const TTndString<char>& name,
                                                              const IDisplayObject* root) const override;
  bool FindObjectsByPattern(const TTndString<char>& pattern, std::vector<IDisplayObject*>& found) const override;

  bool AddTimerObject(const std::shared_ptr<CDisplayObject>& object) override;
  void RemoveTimerObject(const CDisplayObject* object) override;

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
  IDisplayObject* FindObjectAtPoint(IDisplayObject* root, const SPoint& stagePoint) override;

  // With the stage locked, on the render thread: the tree's own steps (each
  // object and its children), then the live timer objects on this stage that
  // the tree's steps did not reach; timer objects that left the stage are
  // dropped.
  void AdvanceTime(int64_t elapsedMs) override;
  // Runs the layout pass when one was requested, then draws the tree.
  void Render(CRenderSupport* renderSupport, float parentAlpha) override;
  // The layout pass, when one was requested: each visible child with layout
  // params of its own (any value other than the defaults) is measured against
  // the fitted size and placed in it by its layout gravity, margins and
  // pivot; children with default params keep the geometry they were given.
  // Then "stagelayoutrecalculated" is dispatched with the stage
  // (IStage*) as data. Requests made during the pass start another pass at
  // the next call. With the stage locked. True when a pass ran.
  bool UpdateLayout();
  // The window's client size changed: dispatches "resize" with the new width
  // and height (two int32_t) as data, then requests a layout pass.
  void OnWindowResized(int32_t width, int32_t height) override;

  IDisplayObject& GetStageObject() override { return *this; }
  SSize GetStageObjectSize() const override { return GetSize(); }
  void RequestStageLayout() override { RequestLayout(); }
  // AdvanceTime, then Render with full alpha when the stage is visible and
  // renderable; draws nothing into a render support that is no CRenderSupport.
  void AdvanceAndDraw(int64_t elapsedMs, IRenderSupport* renderSupport) override;

 private:
  friend class CDisplayObject;

  using TNameIndex = std::unordered_map<std::string, std::vector<CDisplayObject*>>;
  struct STimerObject {
    const CDisplayObject* address;
    std::weak_ptr<CDisplayObject> object;
  };

  bool OfferKey(IDisplayObject* object, const CTndVariant& record);
  void RegisterName(CDisplayObject* object, const TTndString<char>& name);
  void UnregisterName(CDisplayObject* object, const TTndString<char>& name);
  // A request made during the layout pass, kept for the next pass.
  void DeferLayoutRequest(CDisplayObject* object);
  void LayoutChild(CDisplayObject& child, const SSize& area, const SSize& viewport);
  int64_t GetFrameNumber() const { return m_frameNumber; }

  IWindow* m_window;
  std::atomic<bool> m_active = false;
  std::atomic<bool> m_inUse = false;
  std::atomic<bool> m_locked = false;
  mutable std::mutex m_viewportMutex;
  SRect m_viewport;
  // Guards the designed ratio and size.
  mutable std::mutex m_designMutex;
  float m_scaleFactor = 0.0f;
  SSize m_designSize{0, 0};
  // Guards m_names; never held while calling out.
  mutable std::mutex m_namesMutex;
  TNameIndex m_names;
  // Guarded by the stage's tree lock.
  std::vector<STimerObject> m_timerObjects;
  int64_t m_frameNumber = 0;
  bool m_inLayoutPass = false;
  // Set by a request made during the pass: the next call runs another.
  bool m_layoutAgain = false;
  std::vector<std::weak_ptr<CDisplayObject>> m_deferredLayoutRequests;
};

}  // namespace libvint
