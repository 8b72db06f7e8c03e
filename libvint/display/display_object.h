#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/point.h"
#include "libvint/core/rect.h"
#include "libvint/core/size.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/point_f.h"
#include "libvint/display/rect_f.h"
#include "libvint/display/vertex_data_2d.h"
#include "libvint/render/batch_quad_source.h"
#include "platform/gpu/matrix.h"

namespace libvint {

// Posted by an object the pointer enters (leaving posts 675).
inline constexpr uint32_t VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER = 2304;

class CFragmentFilter;
class CRenderSupport;
class CStage;
class ITexture;

// The base of every node of a display tree: a named object with a position
// and size in its parent's coordinates, a transform (anchor, pivot, scale,
// skew, rotation), flags for visibility and input, layout params and an
// ordered list of children that it owns. Children are kept sorted by z order,
// then by insertion: the last child is the top-most, drawn last and offered
// input first. A tree is attached to a stage, whose recursive lock guards the
// whole tree: change a tree only between Lock and Unlock (the window's render
// thread holds that lock while it advances, lays out, renders and feeds input
// to the stage). Make display objects with std::make_shared so that
// GetSharedPtr works.
//   auto button = std::make_shared<CDisplayObject>();
//   stage->Lock(); stage->AddChild(button); stage->Unlock();
// A new object is visible, enabled, not touchable and not focusable, at
// (0, 0) with size 0 x 0, scale 1 and alpha 1, white, with the arrow cursor
// (1), a maximum size of 2147483647 x 2147483647, the gravity 0x800033 and
// a touch slop of 8 pixels.
// The input handlers receive the input-event record of the window core,
// which carries "message" and, for pointer input, "xstage" and "ystage".
class CDisplayObject : public CEventDispatcher,
                       public IDisplayObject,
                       public IBatchQuadSource,
                       public std::enable_shared_from_this<CDisplayObject> {
 public:
  CDisplayObject();
  // Detaches the children, which live on while others hold them.
  ~CDisplayObject() override;

  const TTndString<char>& GetName() const override { return m_name; }
  // On a stage the object is registered again under the new name.
  void SetName(const TTndString<char>& name);
  // The definition's "tag" value; callers change it in place.
  CTndVariant& GetTag() { return m_tag; }
  const CTndVariant& GetTag() const { return m_tag; }
  void SetTag(const CTndVariant& tag) { m_tag = tag; }
  CDisplayObject* GetParent() const override { return m_parent; }
  // Sets the parent pointer without making the object a child: for the parts
  // a widget measures, lays out and draws itself.
  void SetParent(CDisplayObject* parent) { m_parent = parent; }
  IStage* GetStage() const override;
  // Attaches the object and its subtree to the stage (null detaches), moves
  // the registered names from the old stage to the new one, and registers an
  // object whose timer runs as a timer object of the new stage.
  virtual void SetStage(CStage* stage);
  std::shared_ptr<IDisplayObject> GetSharedPtr() const override;
  // Called on a child right after its new parent set its parent and stage.
  virtual void OnAddedToParent() {}
  // The object's interface of that kind (query_kind.h), null when it has
  // none; 1 and 2 give the object itself as CDisplayObject*.
  virtual void* QueryKind(int32_t kind);

  int32_t GetNumChildren() const override;
  std::shared_ptr<IDisplayObject> GetChildAt(int32_t index) const override;
  // The child at a list index from 0 to GetNumChildren() - 1, unchecked and
  // without a reference count: for the passes that walk every child.
  CDisplayObject* GetChildObjectAt(int32_t index) const { return m_children[static_cast<size_t>(index)].get(); }
  // Appends the child after the children of its z order and gives it this
  // object's stage. A child that has a parent is first removed from it.
  // Ignored for null, for the object itself and for any of its ancestors.
  virtual void AddChild(const std::shared_ptr<CDisplayObject>& child, bool requestLayout = false);
  // Inserts at the index of the sorted list; an index out of range appends,
  // 0 puts the child first among its z order.
  virtual void AddChildAt(const std::shared_ptr<CDisplayObject>& child, int32_t index, bool requestLayout = false);
  // Gives the child the z order and inserts it after the children of that z order.
  virtual void AddChildSorted(const std::shared_ptr<CDisplayObject>& child, int32_t zOrder, bool requestLayout = false);
  // False when the object is not a child.
  bool RemoveChild(const CDisplayObject* child);
  // Takes the child at the index (negative counts from the end) out of the
  // list, clears its parent and stage and returns it; empty when out of range.
  std::shared_ptr<CDisplayObject> RemoveChildAt(int32_t index);
  // Removes the children from index `from` to index `to`, both included, each
  // counted from the end when negative: (0, -1) removes all. With dispose the
  // removed children also let go of their own subtrees.
  void RemoveChildren(int32_t from = 0, int32_t to = -1, bool dispose = false);
  // Removes the object from its parent; nothing when it has none.
  void RemoveFromParent();
  // The new child takes the old one's place and z order; false when the old
  // one is not a child or the new one cannot be added.
  bool ReplaceChild(const CDisplayObject* oldChild, const std::shared_ptr<CDisplayObject>& newChild,
                    bool requestLayout = false);
  // Exchanges the two children's z order and insertion index; their places
  // change at the next sort.
  void SwapChildrenShared(const std::shared_ptr<CDisplayObject>& a, const std::shared_ptr<CDisplayObject>& b);
  // Sorts the children by z order, then insertion, when marked for sorting.
  void SortChildrenIfDirty();
  // Moves every child by dx or dy pixels, without a layout pass.
  void OffsetChildrenX(int32_t dx);
  void OffsetChildrenY(int32_t dy);

  int32_t GetZOrder() const override { return m_zOrder; }
  // Marks the parent's children for sorting when the value changes.
  void SetZOrder(int32_t zOrder);
  // Taken from a process-wide counter when the object is made and each time
  // it is added to a parent, so later insertions sort above earlier ones.
  int64_t GetInsertionIndex() const override { return m_insertionIndex; }

  bool IsVisible() const override { return m_visible; }
  // On a change: stores, invalidates and requests a layout; hiding also
  // clears the focus and hides the tooltip.
  virtual void SetVisible(bool visible);
  bool IsEnabled() const override { return m_enabled; }
  virtual void SetEnabled(bool enabled);
  bool IsTouchable() const override { return m_touchable; }
  virtual void SetTouchable(bool touchable) { m_touchable = touchable; }
  bool AcceptsKeyboard() const override { return m_acceptsKeyboard; }
  void SetAcceptsKeyboard(bool acceptsKeyboard) { m_acceptsKeyboard = acceptsKeyboard; }
  bool IsFocusable() const override { return m_focusable; }
  void SetFocusable(bool focusable) { m_focusable = focusable; }
  bool IsFocused() const override { return m_focused; }
  // Stores the flag and invalidates.
  void SetFocused(bool focused) override;
  bool IsSelected() const { return m_selected; }
  // Redraws when the value changes.
  virtual void SetSelected(bool selected);
  // The pressed look of list items.
  bool IsActivated() const { return m_activated; }
  void SetActivated(bool activated);
  // False in the base; containers that route the pointer themselves say true.
  bool IsHitTestChildrenDisabled() const override { return false; }
  // Whether the object is drawn: visible, alpha not 0 and both scales not 0.
  bool IsRenderable() const;
  bool IsDepthTest() const { return m_depthTest; }
  void SetDepthTest(bool depthTest) { m_depthTest = depthTest; }
  // A reference of 1 to 255 keeps the children's drawing inside the
  // object's own: its RenderSelf writes the reference into the stencil and
  // its children and RenderAfterChildren show only where the stencil holds
  // it, so objects that may overlap take different references. 0, the
  // default, and other values use no stencil.
  int32_t GetStencilRef() const { return m_stencilRef; }
  void SetStencilRef(int32_t stencilRef);
  // In spot-touch mode a press is cancelled once the pointer moves more than
  // the touch slop from where it went down, and a release without a press
  // posts nothing.
  bool IsSpotTouchMode() const { return m_spotTouchMode; }
  void SetSpotTouchMode(bool spotTouchMode) { m_spotTouchMode = spotTouchMode; }
  int32_t GetTouchSlop() const { return m_touchSlop; }
  void SetTouchSlop(int32_t touchSlop) { m_touchSlop = touchSlop; }
  bool IsPressed() const { return m_pressed; }

  int32_t GetX() const { return m_x; }
  int32_t GetY() const { return m_y; }
  int32_t GetRight() const { return m_x + m_width; }
  int32_t GetBottom() const { return m_y + m_height; }
  SPoint GetPosition() const { return {m_x, m_y}; }
  void SetX(int32_t x);
  void SetY(int32_t y);
  void SetPosition(int32_t x, int32_t y);
  void SetPositionPoint(const SPoint& position) { SetPosition(position.x, position.y); }
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  // For a stage, its size in stage units.
  SSize GetSize() const { return {m_width, m_height}; }
  // A change of size calls OnSizeChanged.
  virtual void SetWidth(int32_t width);
  virtual void SetHeight(int32_t height);
  virtual void SetSize(int32_t width, int32_t height);
  virtual void SetSizePoint(const SSize& size);
  int32_t GetZ() const { return m_z; }
  void SetZ(int32_t z);
  void SetPosition3D(int32_t x, int32_t y, int32_t z);
  int32_t GetPivotX() const { return m_pivotX; }
  int32_t GetPivotY() const { return m_pivotY; }
  void SetPivotX(int32_t pivotX);
  void SetPivotY(int32_t pivotY);
  void SetPivot(int32_t pivotX, int32_t pivotY);
  void SetPivotPoint(const SPoint& pivot) { SetPivot(pivot.x, pivot.y); }
  // Degrees of shear along x and y.
  int32_t GetSkewX() const { return m_skewX; }
  int32_t GetSkewY() const { return m_skewY; }
  void SetSkewX(int32_t skewX);
  void SetSkewY(int32_t skewY);
  float GetScaleX() const { return m_scaleX; }
  float GetScaleY() const { return m_scaleY; }
  float GetScaleZ() const { return m_scaleZ; }
  // The horizontal scale, which a uniform scale sets on both axes.
  float GetScale() const { return m_scaleX; }
  void SetScaleX(float scaleX);
  void SetScaleY(float scaleY);
  void SetScale(float scale);
  void SetScale3(float scaleX, float scaleY, float scaleZ);
  // Degrees about z (in the screen plane), x and y.
  float GetRotation() const { return m_rotation; }
  float GetRotationX() const { return m_rotationX; }
  float GetRotationY() const { return m_rotationY; }
  void SetRotation(float degrees);
  void SetRotationX(float degrees);
  void SetRotationY(float degrees);
  // The fractions of the size that the position refers to: (0.5, 0.5) puts
  // the object's centre at its position.
  SPointF GetAnchor() const { return {m_anchorX, m_anchorY}; }
  void SetAnchor(float anchorX, float anchorY);
  void SetAnchorX(float anchorX);
  void SetAnchorY(float anchorY);

  // T(x, y, z) x Rz x Ry x Rx x skew x S(scale) x T(-pivot - anchor x size),
  // recomputed when stale; maps the object's space into its parent's.
  const platform::gpu::SMatrix4& GetLocalMatrix() const;
  // The object's space into the stage's (the root's when on no stage).
  platform::gpu::SMatrix4 GetTransformationMatrix() const;
  // A stage point in the object's own space, rounded down; (0, 0) when the
  // object is scaled to nothing.
  SPoint GlobalToLocal(const SPoint& stagePoint) const;
  // The object's own rectangle (0, 0, width, height) carried into the space
  // of targetSpace (stage space when null), as the smallest enclosing
  // integer rectangle.
  void GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const override;
  bool IsInsideHotZone(const SPoint& stagePoint) const override;
  // Limits hits to a rectangle in the object's own coordinates.
  void SetHotZone(const SRect& localZone);
  void ClearHotZone() { m_hasHotZone = false; }
  bool HasHotZone() const { return m_hasHotZone; }
  // The deepest object under a point given in the space of `space` (stage
  // space when null), searched from root: an invisible root gives null; its
  // children are searched from the top-most down; then root itself when it
  // is touchable and enabled, the point lies in its bounds (edges included)
  // and in its hot zone.
  static IDisplayObject* HitTest(const IDisplayObject* space, const SPoint& point, IDisplayObject* root);

  int32_t GetPaddingLeft() const { return m_padding.left; }
  int32_t GetPaddingTop() const { return m_padding.top; }
  int32_t GetPaddingRight() const { return m_padding.right; }
  int32_t GetPaddingBottom() const { return m_padding.bottom; }
  // Requests a layout when a value changes.
  void SetPadding(int32_t left, int32_t top, int32_t right, int32_t bottom);
  int32_t GetMinWidth() const { return m_minWidth; }
  int32_t GetMinHeight() const { return m_minHeight; }
  int32_t GetMaxWidth() const { return m_maxWidth; }
  int32_t GetMaxHeight() const { return m_maxHeight; }
  // Each requests a layout when the value changes.
  virtual void SetMinWidth(int32_t minWidth);
  virtual void SetMinHeight(int32_t minHeight);
  virtual void SetMinSize(int32_t minWidth, int32_t minHeight);
  virtual void SetMinSizePoint(const SSize& minSize);
  virtual void SetMaxWidth(int32_t maxWidth);
  virtual void SetMaxHeight(int32_t maxHeight);
  virtual void SetMaxSize(int32_t maxWidth, int32_t maxHeight);
  virtual void SetMaxSizePoint(const SSize& maxSize);
  // Whether the object can scroll its own content by a pointer movement of
  // that distance, or in that direction; false in the base.
  virtual bool CanScrollVerticallyBy(int32_t distance) const;
  virtual bool CanScrollHorizontallyBy(int32_t distance) const;
  virtual bool CanScroll(int32_t direction) const;
  virtual bool CanScrollHorizontally(int32_t direction) const;
  // The distance from the top to the text baseline; -1 for every type.
  virtual int32_t GetBaseline() const { return -1; }

  float GetAlpha() const { return m_alpha; }
  // Clamped to 0..1; NaN becomes 0.
  void SetAlpha(float alpha);
  // Packed ARGB, white by default.
  uint32_t GetColor() const { return m_color; }
  // Stores and invalidates when the colour changes.
  virtual void SetColor(uint32_t argb);
  // The clip rectangle {x0, y0, x1, y1} in the object's own space.
  bool HasClipRect() const { return m_hasClipRect; }
  const SRect& GetClipRect() const { return m_clipRect; }
  void SetClipRect(const SRect& clipRect);
  void ClearClipRect();
  // Whether the object is clipped to its own area ("cliprectarea").
  bool IsClipToOwnArea() const { return m_clipToOwnArea; }
  void SetClipToOwnArea(bool clip);
  // Insets cut off the object's area when drawn, as fractions of its size
  // (0 none, 1 all of it).
  const SRectF& GetClipRectArea() const { return m_clipRectArea; }
  void SetClipRectArea(const SRectF& insets);
  // Marks the object, its ancestors and its stage for redrawing.
  virtual void Invalidate(bool redraw);
  bool IsInvalidated() const { return m_invalidated; }
  void ClearInvalidated() { m_invalidated = false; }

  int32_t GetCursor() const override { return m_cursor; }
  void SetCursor(int32_t cursor) { m_cursor = cursor; }
  // Empty means no tooltip.
  const TTndString<char>& GetTooltip() const { return m_tooltip; }
  void SetTooltip(const TTndString<char>& text);
  // Stops the tooltip timing and hides a shown tooltip.
  void HideTooltip();
  bool IsTooltipShown() const { return m_tooltipShown; }

  // A value by property name, compared case-insensitively: "x", "y", "z",
  // "width", "height", "pivotx", "pivoty", "zorder" (32-bit integers),
  // "alpha", "rotation", "rotationx", "rotationy", "scale", "scalex",
  // "scaley", "clipAreaRight" (floats), "visible" (bool), "color" (32-bit
  // unsigned ARGB), "colorRed", "colorGreen", "colorBlue" (floats 0..255),
  // "layout_width", "layout_height", "layout_marginLeft", "layout_marginTop",
  // "layout_marginRight", "layout_marginBottom" (32-bit integer pixels) and
  // "layout_weight" (float). Any other name leaves the value untouched; the
  // answer is always true.
  virtual bool GetProperty(const TTndString<char>& name, CTndVariant& value) const;
  bool HasProperty(const TTndString<char>& name, CTndVariant& value) const { return GetProperty(name, value); }
  // Sets a property of GetProperty's list from a value converted to its type;
  // a layout property that changes requests a layout. False for an unknown
  // name, which changes nothing.
  virtual bool SetProperty(const TTndString<char>& name, const CTndVariant& value);

  // Applies the base keys of a definition record: "name", "tag" (copied
  // deeply), "gravity" and "layout_gravity" (gravity text or number),
  // "size_min" and "size_max" ([width, height]), "padding" (one length or
  // [left, top, right, bottom]), "paddingLeft", "paddingTop", "paddingRight",
  // "paddingBottom", "layout_width" and "layout_height" (TndParseLayoutValue),
  // the margin keys "layout_marginLeft" ... (a length, or a share with "%",
  // "vw" or "vh"), "layout_weight", "layout_ignore_measure", "layout_pivot"
  // ([x, y] percentages), "cliprectarea" (bool), "visible" and "touchable"
  // (truth values or numbers), "alpha" (clamped to 0 to 1), "rotationx"
  // (degrees, a number of at most 360 either way) and "color" (an
  // ARGB number, or [r, g, b] or [a, r, g, b], as TndParseColor). Lengths
  // are numbers or dimension texts, clamped to +-16777215. Also used on
  // existing objects; a key that is absent changes nothing and a value of an
  // unusable type is skipped with a log line. Nothing for a record that is
  // not a map.
  virtual void LoadDefinition(const CTndVariant& record);
  // The gravity a container places its content with (initial 0x800033).
  int32_t GetGravity() const { return m_gravity; }
  void SetGravity(int32_t gravity) { m_gravity = gravity; }

  // The measure step: the size from the specs, the padding and the minimum
  // and maximum size (ResolveSize of the larger of padding and minimum).
  virtual void OnMeasure(int32_t widthSpec, int32_t heightSpec);
  // The layout step of containers; empty in the base.
  virtual void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Called after the size changed.
  virtual void OnSizeChanged() {}

  // Calls OnMeasure when a spec differs from the last one or a layout was
  // forced, then marks the object as needing its layout step.
  void Measure(int32_t widthSpec, int32_t heightSpec);
  // Measures again with the last specs.
  void Remeasure();
  void SetMeasuredDimension(int32_t measuredWidth, int32_t measuredHeight);
  // The measured size without its state flags.
  int32_t GetMeasuredWidth() const { return m_measuredWidth & MEASURED_SIZE_MASK; }
  int32_t GetMeasuredHeight() const { return m_measuredHeight & MEASURED_SIZE_MASK; }
  // The measured width and height with their state flags.
  int32_t GetMeasuredWidthAndState() const { return m_measuredWidth; }
  int32_t GetMeasuredHeightAndState() const { return m_measuredHeight; }
  // The width's flags (bits 24-31) with the height's flags moved to bits 8-15.
  int32_t GetMeasuredState() const;
  // AT_MOST: the least of desired, the measure spec's size and maximum; EXACTLY: the
  // measure spec's size; otherwise the lesser of desired and maximum.
  static int32_t ResolveSize(int32_t desired, int32_t maximum, int32_t spec);
  int32_t GetLastWidthMeasureSpec() const { return m_lastWidthSpec; }
  int32_t GetLastHeightMeasureSpec() const { return m_lastHeightSpec; }
  // Places the object in the rectangle of its parent's space and runs its
  // layout step when the rectangle changed or a layout is due.
  virtual void Layout(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Nothing while requests are ignored; during the stage's layout pass the
  // request goes to the stage for the next pass; otherwise forces a layout
  // and passes the request up unless the parent has asked already.
  virtual void RequestLayout();
  bool IsLayoutRequested() const { return m_forceLayout; }
  bool IsLayoutRequired() const { return m_layoutRequired; }
  void ForceLayout() { m_forceLayout = true; }
  void ClearForceLayout() { m_forceLayout = false; }
  void ClearLayoutFlags();
  void SetIgnoreLayoutRequests(bool ignore) { m_ignoreLayoutRequests = ignore; }
  bool IsIgnoringLayoutRequests() const { return m_ignoreLayoutRequests; }
  // Never null.
  CLayoutParams* GetLayoutParams() const { return m_layoutParams.get(); }
  // Takes params of its own (a derived params type); null is ignored.
  void SetOwnedLayoutParams(std::unique_ptr<CLayoutParams> params);
  // Copies the values into the object's params.
  void SetLayoutParams(const CLayoutParams& params);
  // Turns viewport-width and viewport-height values of the layout params
  // (sizes and margins) into pixels of `viewport`.
  void ResolvePercentLayout(const SSize& viewport);
  // The size "vw" and "vh" refer to: the stage's size, or its fitted size
  // while its scale factor is above 0; (0, 0) on no stage.
  SSize GetViewportSize() const;

  // Arms the object's timer: false for a negative interval; 15 ms or less
  // stops it; more arms it on the platform's clock and registers the object
  // as a timer object of its stage. At each expiry, inside AdvanceTime, the
  // object dispatches "timer" when it has a listener for it and otherwise
  // posts 275 to its window; without repeat the timer then stops.
  bool SetTimer(int32_t intervalMs, bool repeat);
  // 0 while no timer runs.
  int32_t GetTimerInterval() const { return m_timerIntervalMs; }

  // Queues the message with a copy of the data on the window of the
  // object's stage, with the object as sender (held weakly). 0 and nothing
  // posted on no stage or a stage without a window; else the window's answer.
  int32_t PostMessage(uint32_t id, const CTndVariant& data);

  void Lock() override;
  void Unlock() override;

  // The object's per-frame step (its timer and tooltip timing), then its
  // children's in list order, but for children whose subtree has nothing to
  // step (see AdvanceEachFrame); the window's render thread calls it on each
  // active stage with the stage locked.
  virtual void AdvanceTime(int64_t elapsedMs);
  // Draws the object in the render support's current model-view (the
  // object's own space): applies the clip, begins the mask, sorts the
  // children, then draws RenderSelf, the renderable children through
  // RenderChild and RenderAfterChildren with the alpha multiplied down the
  // tree; a fragment filter, when set, draws all of that instead. Ends the
  // mask and pops the clip. The window passes 1.0 for a stage.
  virtual void Render(CRenderSupport* renderSupport, float parentAlpha);
  // The object's own drawing, beneath its children; nothing in the base.
  // The render support may be null (a walk without drawing).
  virtual void RenderSelf(CRenderSupport* /*renderSupport*/, float /*alpha*/) {}
  virtual void RenderAfterChildren(CRenderSupport* /*renderSupport*/, float /*parentAlpha*/) {}
  // Draws the child (not necessarily a child of this object) in its own
  // space: pushes its local matrix onto the model-view, renders it when it
  // is renderable and pops. Nothing for null.
  void RenderChild(CDisplayObject* child, CRenderSupport* renderSupport, float alpha);
  // Pushes the clip the object asks for (its clip rectangle, its own area
  // when "cliprectarea" is set or `force`, less the clip-area insets),
  // carried into stage space by the current model-view. 1 when a clip was
  // pushed (the caller pops it), 0 when none was needed, -1 when the clip
  // is empty and nothing is to be drawn (nothing left pushed).
  int32_t ApplyClip(CRenderSupport* renderSupport, bool force);

  // The program the object's quads are drawn with, "ShaderSprite2D" at first.
  const TTndString<char>& GetGPUProgramName() const { return m_programName; }
  void SetGPUProgramName(const TTndString<char>& name);
  // The blend factors the object's quads are drawn with.
  SBlendFunc GetBlendFunc() const { return m_blendFunc; }
  void SetBlendFunc(const SBlendFunc& blendFunc);
  const std::shared_ptr<CFragmentFilter>& GetFilter() const { return m_filter; }
  // Null removes the filter.
  void SetFilter(const std::shared_ptr<CFragmentFilter>& filter);
  const std::shared_ptr<ITexture>& GetMaskTexture() const { return m_maskTexture; }
  // The texture whose alpha masks the object's drawing over its rectangle.
  void SetMaskTexture(const std::shared_ptr<ITexture>& texture);
  // One corner's colour (0 top-left, 1 top-right, 2 bottom-left, 3
  // bottom-right; packed ARGB) until the next SetColor, which colours all
  // four; other corners are ignored.
  void SetVertexColorBytes(int32_t corner, uint32_t argb);
  uint32_t GetVertexColor(int32_t corner) const;

  // The object's rectangle (0, 0, width, height) with its vertex colours
  // and texture coordinates 0-1.
  void GetBatchQuad(TRenderQuad& quad) const override;

  // Corners of the object's own vertex data and of what AddVerticesEx
  // writes, four per quad.
  enum EVertexCorner : int32_t {
    kVertexBottomLeft = 0,
    kVertexBottomRight = 1,
    kVertexTopLeft = 2,
    kVertexTopRight = 3,
  };
  // Rewrites the object's own four vertices from the quad it batches: its
  // rectangle (0, 0, width, height), its vertex colours and unit texture
  // coordinates, in the corner order above. Runs on every size change.
  virtual void UpdateVertices();
  // The own vertices as of the last UpdateVertices.
  const CVertexData2D& GetVertexData() const { return m_vertexData; }
  // Writes (0, 1), (1, 1), (0, 0), (1, 0) into the first four vertices;
  // false, writing nothing, when there are fewer than four.
  static bool ResetTexCoords(CVertexData2D& vertices);
  // Writes the vertices the object is drawn with into target (which takes
  // their number, four for a plain object), positions carried by the
  // model-view matrix, then the projection, into clip space; colours and
  // texture coordinates as drawn, without the object's alpha.
  virtual void AddVerticesEx(CVertexData2D& target, const platform::gpu::SMatrix4& modelView,
                             const platform::gpu::SMatrix4& projection);
  // Writes a quad given in the render support's corner order into vertices
  // at quad index `quad`, in the corner order above.
  static void StoreQuad(const TRenderQuad& quad, int32_t index, CVertexData2D& vertices);
  const TTndString<char>& GetBatchProgramName() const override { return m_programName; }
  SBlendFunc GetBatchBlendFunc() const override { return m_blendFunc; }
  ITexture* GetBatchMaskTexture() const override { return m_maskTexture.get(); }

  // Pointer handlers, called on the render thread with the stage locked; each
  // returns whether it handled the input. Presses, releases, moves and
  // cancels are handled only while the object is enabled, touchable and
  // visible; 513, 512 and 514 are posted to the window with the record and
  // "eventTouchBegin", "eventTouchMove", "eventTouchEnd", "eventTouchCancel"
  // dispatched with the record as data. Enter posts 2304, leave 675 and the
  // wheel 522; those three always answer true.
  bool OnTouchBegin(const CTndVariant& record) override;         // 513
  bool OnDoubleClick(const CTndVariant& record) override;        // 515
  bool OnTouchEnd(const CTndVariant& record) override;           // 514, and on leaving the window
  bool OnMiddleDown(const CTndVariant& record) override;         // 519
  bool OnMiddleDoubleClick(const CTndVariant& record) override;  // 521
  bool OnMiddleUp(const CTndVariant& record) override;           // 520
  bool OnRightDown(const CTndVariant& record) override;          // 516
  bool OnRightDoubleClick(const CTndVariant& record) override;   // 518
  bool OnRightUp(const CTndVariant& record) override;            // 517
  bool OnMouseEnter(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;  // 512
  bool OnMouseLeave(const CTndVariant& record) override;
  bool OnMouseWheel(const CTndVariant& record) override;  // 522
  virtual bool OnTouchCancel(const CTndVariant& record);
  // Key handlers, offered by IStage::DispatchKeyMessage. Key down and up
  // post 256 and 257 with the record and answer true while the object is
  // touchable and enabled and accepts the keyboard or is focusable and
  // focused; the base takes no character.
  virtual bool OnKeyDown(const CTndVariant& record);
  virtual bool OnKeyUp(const CTndVariant& record);
  virtual bool OnChar(const CTndVariant& record);

  // Display objects are told apart from other dispatchers by this answer.
  bool IsDisplayObject() const override { return true; }

 protected:
  // For a class whose AdvanceTime does work of its own, called from its
  // constructor: the step skips every subtree that holds no such object, no
  // running timer and no tooltip coming.
  void AdvanceEachFrame();

 private:
  friend class CStage;

  // The hit-test walk below node; toStage maps node's space into stage space.
  static IDisplayObject* HitWalk(CDisplayObject& node, const platform::gpu::SMatrix4& toStage,
                                 const SPoint& stagePoint);
  bool IsPointerTarget() const;
  // The middle and right buttons: hides the tooltip, then posts the message
  // with the record while the object is a pointer target.
  bool PostButtonMessage(uint32_t message, const CTndVariant& record);
  bool PostKeyMessage(uint32_t message, const CTndVariant& record);
  bool IsSelfOrAncestor(const CDisplayObject* object) const;
  void InsertChild(const std::shared_ptr<CDisplayObject>& child, size_t position, bool requestLayout);
  void DetachChild(CDisplayObject& child);
  void RenumberChildren();
  void MarkParentForSorting();
  void MarkTransformChanged() { m_matrixStale = true; }
  void ApplySize(int32_t width, int32_t height);
  // The mutex Lock and Unlock use: the stage's, or the object's own.
  std::recursive_mutex& TreeMutex() const;
  bool IsStageRoot() const;
  bool StepsItself() const { return m_advancesEachFrame || m_timerIntervalMs > 0 || m_tooltipTiming; }
  // Keeps the counts of this object and of the ancestors that list it in
  // line with StepsItself.
  void UpdateStepping();
  // Adds to the count of this object and of every ancestor up through the
  // ones that list it as a child.
  void AddStepping(uint32_t count, bool add);
  void AdvanceTimer();
  void AdvanceTooltip(int64_t elapsedMs);
  void StartTooltipTiming(const CTndVariant& record);
  void RegisterAsTimerObject();
  void LoadLayoutDefinition(const CTndVariant& record);
  void LoadSizeLimits(const CTndVariant& record);
  void LoadPadding(const CTndVariant& record);
  // RenderSelf, the children and RenderAfterChildren.
  void RenderContent(CRenderSupport* renderSupport, float alpha);
  // The clip in the object's own space; false when it asks for none.
  bool GetOwnClip(bool force, SRectF& clip) const;

  TTndString<char> m_name;
  CTndVariant m_tag;
  CDisplayObject* m_parent = nullptr;
  // Read by Lock from any thread, written while the tree's lock is held.
  std::atomic<CStage*> m_stage = nullptr;
  std::vector<std::shared_ptr<CDisplayObject>> m_children;
  bool m_childrenUnsorted = false;
  // Atomic for a stage's: its window's render thread sorts the stages by it
  // without their locks.
  std::atomic<int32_t> m_zOrder = 0;
  int64_t m_insertionIndex;
  // The stage frame in which the parent's step last advanced this object.
  int64_t m_advancedFrame = -1;
  // Objects of the subtree, this one included, that StepsItself, as the
  // children were added and removed; a subtree at 0 is not walked.
  uint32_t m_stepping = 0;
  bool m_countedStepping = false;
  bool m_advancesEachFrame = false;
  // In its parent's list of children (not a part the parent only points to).
  bool m_listed = false;

  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_z = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_pivotX = 0;
  int32_t m_pivotY = 0;
  int32_t m_skewX = 0;
  int32_t m_skewY = 0;
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  float m_scaleZ = 1.0f;
  float m_rotation = 0.0f;
  float m_rotationX = 0.0f;
  float m_rotationY = 0.0f;
  float m_anchorX = 0.0f;
  float m_anchorY = 0.0f;
  mutable platform::gpu::SMatrix4 m_localMatrix = platform::gpu::SMatrix4::Identity();
  mutable bool m_matrixStale = true;
  bool m_hasHotZone = false;
  SRect m_hotZone;

  SRect m_padding;
  int32_t m_minWidth = 0;
  int32_t m_minHeight = 0;
  int32_t m_maxWidth = INT32_MAX;
  int32_t m_maxHeight = INT32_MAX;
  int32_t m_gravity = 0x800033;
  std::unique_ptr<CLayoutParams> m_layoutParams;
  int32_t m_measuredWidth = 0;
  int32_t m_measuredHeight = 0;
  int32_t m_lastWidthSpec = 0;
  int32_t m_lastHeightSpec = 0;
  bool m_measuredOnce = false;
  bool m_forceLayout = false;
  bool m_layoutRequired = false;
  bool m_ignoreLayoutRequests = false;

  float m_alpha = 1.0f;
  uint32_t m_color = 0xFFFFFFFF;
  bool m_hasClipRect = false;
  SRect m_clipRect;
  bool m_clipToOwnArea = false;
  SRectF m_clipRectArea;
  bool m_invalidated = false;

  bool m_visible = true;
  bool m_enabled = true;
  bool m_touchable = false;
  bool m_acceptsKeyboard = false;
  bool m_focusable = false;
  bool m_focused = false;
  bool m_selected = false;
  bool m_activated = false;
  bool m_depthTest = false;
  int32_t m_stencilRef = 0;
  TTndString<char> m_programName{"ShaderSprite2D"};
  SBlendFunc m_blendFunc{770, 771, 770, 771};
  std::shared_ptr<CFragmentFilter> m_filter;
  std::shared_ptr<ITexture> m_maskTexture;
  uint32_t m_vertexColors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  CVertexData2D m_vertexData{4};
  bool m_spotTouchMode = false;
  int32_t m_touchSlop = 8;
  bool m_pressed = false;
  SPoint m_pressPoint;
  int32_t m_cursor = 1;

  TTndString<char> m_tooltip;
  bool m_tooltipTiming = false;
  bool m_tooltipShown = false;
  int64_t m_tooltipElapsedMs = 0;
  SPoint m_tooltipPoint;

  int32_t m_timerIntervalMs = 0;
  bool m_timerRepeats = false;
  int64_t m_timerStartNs = 0;

  mutable std::recursive_mutex m_mutex;
};

}  // namespace libvint
