#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/display/idisplay_object.h"
#include "libvint/display/point.h"
#include "libvint/display/rect.h"
#include "libvint/display/size.h"

namespace libvint {

class CRenderSupport;
class CStage;

// The base of every node of a display tree: a named object with a position
// and size in its parent's coordinates, scale and alpha, flags for visibility
// and input, and an ordered list of children that it owns. The last child is
// the top-most: it is drawn last and offered input first. A tree is attached
// to a stage, whose recursive lock guards the whole tree: change a tree only
// between Lock and Unlock (the window's render thread holds that lock while it
// advances, renders and feeds input to the stage). Make display objects with
// std::make_shared so that GetSharedPtr works.
//   auto button = std::make_shared<CDisplayObject>();
//   stage->Lock(); stage->AddChild(button); stage->Unlock();
// A new object is visible, enabled, not touchable and not focusable, at
// (0, 0) with size 0 x 0, scale 1 and alpha 1, with the arrow cursor (1).
// The input handlers receive the input-event record of the window core,
// which carries "message" and, for pointer input, "xstage" and "ystage".
class CDisplayObject : public CEventDispatcher,
                       public IDisplayObject,
                       public std::enable_shared_from_this<CDisplayObject> {
 public:
  CDisplayObject();
  // Detaches the children, which live on while others hold them.
  ~CDisplayObject() override;

  const TTndString<char>& GetName() const override { return m_name; }
  void SetName(const TTndString<char>& name) { m_name = name; }
  CDisplayObject* GetParent() const override { return m_parent; }
  IStage* GetStage() const override;
  std::shared_ptr<IDisplayObject> GetSharedPtr() const override;
  // Attaches the object and its whole subtree to the stage (null detaches).
  virtual void SetStage(CStage* stage);

  int32_t GetNumChildren() const override;
  std::shared_ptr<IDisplayObject> GetChildAt(int32_t index) const override;
  // Appends the child on top of the others and gives it this object's stage.
  // A child that has a parent is first removed from it. Ignored for null, for
  // the object itself and for any of its ancestors.
  void AddChild(const std::shared_ptr<CDisplayObject>& child);
  // Takes the child at the index (negative counts from the end) out of the
  // list, clears its parent and stage and returns it; empty when out of range.
  std::shared_ptr<CDisplayObject> RemoveChildAt(int32_t index);
  // Removes the object from its parent; nothing when it has none.
  void RemoveFromParent();

  int32_t GetX() const { return m_x; }
  int32_t GetY() const { return m_y; }
  SPoint GetPosition() const { return {m_x, m_y}; }
  void SetX(int32_t x) { m_x = x; }
  void SetY(int32_t y) { m_y = y; }
  void SetPosition(int32_t x, int32_t y);
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  // For a stage, its size in stage units.
  SSize GetSize() const { return {m_width, m_height}; }
  void SetWidth(int32_t width) { m_width = width; }
  void SetHeight(int32_t height) { m_height = height; }
  void SetSize(int32_t width, int32_t height);
  float GetScaleX() const { return m_scaleX; }
  float GetScaleY() const { return m_scaleY; }
  void SetScaleX(float scaleX) { m_scaleX = scaleX; }
  void SetScaleY(float scaleY) { m_scaleY = scaleY; }
  float GetAlpha() const { return m_alpha; }
  // Clamped to 0..1; NaN becomes 0.
  void SetAlpha(float alpha);

  bool IsVisible() const override { return m_visible; }
  void SetVisible(bool visible) { m_visible = visible; }
  bool IsEnabled() const override { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsTouchable() const override { return m_touchable; }
  void SetTouchable(bool touchable) { m_touchable = touchable; }
  bool AcceptsKeyboard() const override { return m_acceptsKeyboard; }
  void SetAcceptsKeyboard(bool acceptsKeyboard) { m_acceptsKeyboard = acceptsKeyboard; }
  bool IsFocusable() const override { return m_focusable; }
  void SetFocusable(bool focusable) { m_focusable = focusable; }
  bool IsFocused() const override { return m_focused; }
  void SetFocused(bool focused) override { m_focused = focused; }
  // False in the base; containers that route the pointer themselves say true.
  bool IsHitTestChildrenDisabled() const override { return false; }

  // The base bounds are the object's own rectangle (0, 0, width, height)
  // carried through its and its ancestors' position and scale.
  void GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const override;
  bool IsInsideHotZone(const SPoint& stagePoint) const override;
  // Limits hits to a rectangle in the object's own coordinates.
  void SetHotZone(const SRect& localZone);
  void ClearHotZone() { m_hasHotZone = false; }
  bool HasHotZone() const { return m_hasHotZone; }

  int32_t GetZOrder() const override { return m_zOrder; }
  void SetZOrder(int32_t zOrder) { m_zOrder = zOrder; }
  // Taken from a process-wide counter when the object is made and each time
  // it is added to a parent, so later insertions sort above earlier ones.
  int64_t GetInsertionIndex() const override { return m_insertionIndex; }
  int32_t GetCursor() const override { return m_cursor; }
  void SetCursor(int32_t cursor) { m_cursor = cursor; }

  void Lock() override;
  void Unlock() override;

  // Marks the object as needing a layout pass and passes the request up to
  // the parent unless the parent has asked already.
  void RequestLayout();
  bool IsLayoutRequested() const { return m_layoutRequested; }

  // The per-frame step of the object and its children; the window's render
  // thread calls it on each active stage with the stage locked.
  virtual void AdvanceTime(int64_t elapsedMs);
  // Whether the object is drawn: visible, alpha not 0 and both scales not 0.
  bool IsRenderable() const;
  // Draws the object, then its renderable children in list order with the
  // alpha multiplied down the tree. The window passes 1.0 for a stage.
  virtual void Render(CRenderSupport* renderSupport, float parentAlpha);

  // Pointer handlers, called on the render thread with the stage locked; each
  // returns whether it handled the input. The base handles pointer presses,
  // releases and moves only while it is enabled, touchable and visible, and
  // always takes enter, leave and wheel.
  virtual bool OnTouchBegin(const CTndVariant& record);         // 513
  virtual bool OnDoubleClick(const CTndVariant& record);        // 515
  virtual bool OnTouchEnd(const CTndVariant& record);           // 514, and on leaving the window
  virtual bool OnMiddleDown(const CTndVariant& record);         // 519
  virtual bool OnMiddleDoubleClick(const CTndVariant& record);  // 521
  virtual bool OnMiddleUp(const CTndVariant& record);           // 520
  virtual bool OnRightDown(const CTndVariant& record);          // 516
  virtual bool OnRightDoubleClick(const CTndVariant& record);   // 518
  virtual bool OnRightUp(const CTndVariant& record);            // 517
  virtual bool OnMouseEnter(const CTndVariant& record);
  virtual bool OnTouchMove(const CTndVariant& record);  // 512
  virtual bool OnMouseLeave(const CTndVariant& record);
  virtual bool OnMouseWheel(const CTndVariant& record);  // 522
  // Key handlers, offered by IStage::DispatchKeyMessage; the base takes none.
  virtual bool OnKeyDown(const CTndVariant& record);
  virtual bool OnKeyUp(const CTndVariant& record);
  virtual bool OnChar(const CTndVariant& record);

  // Display objects are told apart from other dispatchers by this answer.
  bool IsDisplayObject() const override { return true; }

 private:
  bool IsPointerTarget() const;
  bool IsSelfOrAncestor(const CDisplayObject* object) const;
  void DetachChild(CDisplayObject& child);
  // The mutex Lock and Unlock use: the stage's, or the object's own.
  std::recursive_mutex& TreeMutex() const;
  bool IsStageRoot() const;
  // A point of this object's own space in the space above all its ancestors
  // up to (not including) its stage, and back; the way back fails (false)
  // through an object scaled to 0.
  void LocalToStage(double& x, double& y) const;
  bool StageToLocal(double& x, double& y) const;

  TTndString<char> m_name;
  CDisplayObject* m_parent = nullptr;
  // Read by Lock from any thread, written while the tree's lock is held.
  std::atomic<CStage*> m_stage = nullptr;
  std::vector<std::shared_ptr<CDisplayObject>> m_children;
  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  float m_alpha = 1.0f;
  bool m_visible = true;
  bool m_enabled = true;
  bool m_touchable = false;
  bool m_acceptsKeyboard = false;
  bool m_focusable = false;
  bool m_focused = false;
  bool m_layoutRequested = false;
  bool m_hasHotZone = false;
  SRect m_hotZone;
  int32_t m_zOrder = 0;
  int64_t m_insertionIndex;
  int32_t m_cursor = 1;
  mutable std::recursive_mutex m_mutex;
};

}  // namespace libvint
