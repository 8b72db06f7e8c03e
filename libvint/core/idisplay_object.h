#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/point.h"
#include "libvint/core/rect.h"

class CTndVariant;

namespace libvint {

class IStage;

// The face of a node of a display tree as the window core, the stages and the
// message callbacks see it: its place in the tree, the flags that decide
// whether it takes input, its bounds, its sort keys and the mouse handlers the
// window's input walk calls. Every display object implements it through
// CDisplayObject. Reading the tree and its flags is done under the
// stage's lock (Lock/Unlock) whenever another thread may change them.
class IDisplayObject {
 public:
  virtual ~IDisplayObject() = default;

  virtual const TTndString<char>& GetName() const = 0;
  // Null for a root (a stage, or an object not added anywhere).
  virtual IDisplayObject* GetParent() const = 0;
  // The stage the object is attached to; a stage returns itself; null when
  // the object is on no stage.
  virtual IStage* GetStage() const = 0;
  // A strong reference to the object itself; empty when no shared pointer
  // owns it.
  virtual std::shared_ptr<IDisplayObject> GetSharedPtr() const = 0;

  virtual int32_t GetNumChildren() const = 0;
  // The child at the index, counted from the end when negative (-1 is the
  // last, top-most child); empty when out of range.
  virtual std::shared_ptr<IDisplayObject> GetChildAt(int32_t index) const = 0;

  virtual bool IsVisible() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual bool IsTouchable() const = 0;
  // True for objects that take key input without holding the focus.
  virtual bool AcceptsKeyboard() const = 0;
  virtual bool IsFocusable() const = 0;
  virtual bool IsFocused() const = 0;
  // Stores the focus flag; the window core calls it when the focus moves.
  virtual void SetFocused(bool focused) = 0;
  // True when pointer routing stops at this object instead of looking into
  // its children.
  virtual bool IsHitTestChildrenDisabled() const = 0;

  // The object's bounds in the coordinates of targetSpace, or in stage
  // coordinates (the root's coordinates when the object is on no stage) when
  // targetSpace is null.
  virtual void GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const = 0;
  // True when the object has no hot zone or the stage point lies in it
  // (edges included).
  virtual bool IsInsideHotZone(const SPoint& stagePoint) const = 0;

  // Sort keys of siblings and of a window's stages: ascending z order, then
  // ascending insertion index.
  virtual int32_t GetZOrder() const = 0;
  virtual int64_t GetInsertionIndex() const = 0;
  // The cursor kind shown over the object; 0 when it chooses none.
  virtual int32_t GetCursor() const = 0;

  // The lock of the object's stage (the object's own recursive lock while it
  // is on no stage). Any thread that changes a display tree holds it; a failed
  // lock throws std::system_error. Pair each Lock with an Unlock while the
  // object stays on the same stage.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;

  // The mouse handlers, called by the window's input walk with the object
  // locked and the record in the object's stage coordinates ("xstage",
  // "ystage"); true when the object handled the record.
  virtual bool OnTouchBegin(const CTndVariant& record) = 0;         // 513
  virtual bool OnDoubleClick(const CTndVariant& record) = 0;        // 515
  virtual bool OnTouchEnd(const CTndVariant& record) = 0;           // 514, and on leaving the window
  virtual bool OnMiddleDown(const CTndVariant& record) = 0;         // 519
  virtual bool OnMiddleDoubleClick(const CTndVariant& record) = 0;  // 521
  virtual bool OnMiddleUp(const CTndVariant& record) = 0;           // 520
  virtual bool OnRightDown(const CTndVariant& record) = 0;          // 516
  virtual bool OnRightDoubleClick(const CTndVariant& record) = 0;   // 518
  virtual bool OnRightUp(const CTndVariant& record) = 0;            // 517
  virtual bool OnMouseEnter(const CTndVariant& record) = 0;
  virtual bool OnTouchMove(const CTndVariant& record) = 0;  // 512
  virtual bool OnMouseLeave(const CTndVariant& record) = 0;
  virtual bool OnMouseWheel(const CTndVariant& record) = 0;  // 522
};

}  // namespace libvint
