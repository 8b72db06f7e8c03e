#pragma once

#include "foundation/variant.h"
#include "libvint/display/rect.h"

namespace libvint {

class IDisplayObject;
class IWindow;

// A root of a display tree shown in part of a window. A window keeps its
// stages in draw order; those that are active are advanced, drawn and fed
// input every frame. Every stage is a CStage, whose display-object side
// (CDisplayObject) gives the tree, the lock and the drawing.
class IStage {
 public:
  virtual ~IStage() = default;

  // Whether the stage takes part in frames and input; false for a new stage.
  // Any thread.
  virtual bool IsActive() const = 0;
  virtual void SetActive(bool active) = 0;
  // Set by whoever takes the stage for a game module; false for a new stage.
  // Nothing in the stage reads it. Any thread.
  virtual bool IsInUse() const = 0;
  virtual void SetInUse(bool inUse) = 0;
  // The part of the window the stage is shown in, in client pixels. Any thread.
  virtual SRect GetViewportRect() const = 0;
  virtual void SetViewportRect(const SRect& viewport) = 0;
  // The window the stage belongs to.
  virtual IWindow* GetWindow() const = 0;

  // Offers a key or character record ("message" is the Windows message
  // number) to the tree under root: invisible objects are skipped with their
  // subtrees; children are tried from the top-most down, each before its
  // parent. A display object that is enabled and touchable and either accepts
  // the keyboard or is focusable and focused gets the record: 258, 262 and
  // 646 in OnChar, 256 and 260 in OnKeyDown, any other number in OnKeyUp.
  // True as soon as a handler returns true. Takes the stage's lock for the
  // whole walk.
  virtual bool DispatchKeyMessage(IDisplayObject* root, const CTndVariant& record) = 0;
};

}  // namespace libvint
