#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "libvint/core/rect.h"
#include "libvint/core/size.h"

namespace libvint {

class CDisplayObject;
class IDisplayObject;
class IRenderSupport;
class IWindow;

// A root of a display tree shown in part of a window. A window keeps its
// stages sorted by order and draws them in that order; those that are active
// are advanced, laid out, drawn and fed input every frame. The engine's stage
// is a CStage, whose display-object side (CDisplayObject) gives the tree, the
// lock and the drawing; the window core reaches that side through
// GetStageObject. The lookups by name and the timer objects may be used from
// any thread; what they return is only safe to use with the stage locked.
class IStage {
 public:
  virtual ~IStage() = default;

  // Whether the stage takes part in frames and input; false for a new stage.
  // SetEnabled is the same switch. Any thread.
  virtual bool IsActive() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Set by whoever takes the stage for a game module; false for a new stage.
  // Nothing in the stage reads it. Any thread.
  virtual bool IsInUse() const = 0;
  virtual void SetInUse(bool inUse) = 0;
  // The part of the window the stage is shown in, in client pixels. Any thread.
  virtual SRect GetViewportRect() const = 0;
  virtual void SetViewportRect(const SRect& viewport) = 0;
  // The window the stage belongs to; null for none.
  virtual IWindow* GetWindow() const = 0;

  // While locked, the designed size and aspect no longer change; the stage
  // still lays out and renders. False for a new stage.
  virtual bool IsLocked() const = 0;
  virtual void SetLocked(bool locked) = 0;
  // The designed width / height ratio; 0 or less when the stage is not
  // fitted to one. SetScaleFactor and SetDesignedAspectRatio set it (0 or
  // less, or NaN, clears it); ignored while locked.
  virtual float GetScaleFactor() const = 0;
  virtual void SetScaleFactor(float aspectRatio) = 0;
  virtual void SetDesignedAspectRatio(float aspectRatio) = 0;
  // The largest centred part of the stage's size with the designed ratio,
  // or the whole size while there is none; used for layout and for "vw" and
  // "vh". All four names give the same value.
  virtual SSize GetFittedSize() const = 0;
  virtual SSize GetContentSize() const = 0;
  virtual SSize GetStageSize() const = 0;
  virtual SSize GetReferenceSize() const = 0;
  // The designed size of the stage's content; ignored while locked.
  virtual SSize GetDesignSize() const = 0;
  virtual void SetDesignSize(int32_t width, int32_t height) = 0;
  virtual void SetDesignedSize(int32_t width, int32_t height) = 0;
  // The stage's level among its window's stages (its z order): larger is
  // drawn above smaller.
  virtual int32_t GetOrder() const = 0;
  virtual void SetOrder(int32_t order) = 0;

  // The first live object on the stage registered under exactly that name;
  // null when none. The stage itself is not registered.
  virtual IDisplayObject* FindObjectByName(const TTndString<char>& name) const = 0;
  virtual std::shared_ptr<IDisplayObject> FindObjectByNameShared(const TTndString<char>& name) const = 0;
  // As FindObjectByName, among the objects strictly below root; a null root
  // searches the whole stage.
  virtual IDisplayObject* FindObjectByNameUnder(const TTndString<char>& name, const IDisplayObject* root) const = 0;
  virtual std::shared_ptr<IDisplayObject> FindObjectByNameUnderShared(const TTndString<char>& name,
                                                                      const IDisplayObject* root) const = 0;
  // Appends every registered object whose whole name matches the regular
  // expression (ECMAScript grammar); false, appending nothing, for an
  // expression that does not compile.
  virtual bool FindObjectsByPattern(const TTndString<char>& pattern, std::vector<IDisplayObject*>& found) const = 0;

  // Records the object weakly, by address, among the objects the stage
  // advances every frame; false for an empty pointer or one already recorded.
  virtual bool AddTimerObject(const std::shared_ptr<CDisplayObject>& object) = 0;
  virtual void RemoveTimerObject(const CDisplayObject* object) = 0;

  // Offers a key or character record ("message" is the Windows message
  // number) to the tree under root: invisible objects are skipped with their
  // subtrees; children are tried from the top-most down, each before its
  // parent. A display object that is enabled and touchable and either accepts
  // the keyboard or is focusable and focused gets the record: 258, 262 and
  // 646 in OnChar, 256 and 260 in OnKeyDown, any other number in OnKeyUp.
  // True as soon as a handler returns true. Takes the stage's lock for the
  // whole walk.
  virtual bool DispatchKeyMessage(IDisplayObject* root, const CTndVariant& record) = 0;

  // The stage's own node of its tree: the root that holds the stage's lock,
  // its visibility and its sort keys.
  virtual IDisplayObject& GetStageObject() = 0;
  // The size of the stage's own node, to which client points are scaled.
  virtual SSize GetStageObjectSize() const = 0;
  // The top-most object under root hit by the stage point, or the stage
  // itself, or null; with the stage locked.
  virtual IDisplayObject* FindObjectAtPoint(IDisplayObject* root, const SPoint& stagePoint) = 0;
  // The window's client size changed: "resize", then a layout pass.
  virtual void OnWindowResized(int32_t width, int32_t height) = 0;
  // Asks for a layout pass before the next drawn frame.
  virtual void RequestStageLayout() = 0;
  // One frame of an active stage, render thread, with the stage locked:
  // advances the tree, then draws it when it is visible and renderable.
  virtual void AdvanceAndDraw(int64_t elapsedMs, IRenderSupport* renderSupport) = 0;
};

}  // namespace libvint
