#include "libvint/display/display_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"

namespace libvint {

namespace {

// Shared by every object, so that an insertion anywhere sorts above all
// earlier ones; stages take theirs when they are made.
std::atomic<int64_t> g_nextInsertionIndex = 0;

int64_t NextInsertionIndex() { return g_nextInsertionIndex.fetch_add(1) + 1; }

bool SortsBefore(const std::shared_ptr<CDisplayObject>& a, const std::shared_ptr<CDisplayObject>& b) {
  if (a->GetZOrder() != b->GetZOrder()) return a->GetZOrder() < b->GetZOrder();
  return a->GetInsertionIndex() < b->GetInsertionIndex();
}

// The list position of an index counted from the end when negative; -1 when
// out of range.
int64_t ListPosition(int32_t index, size_t count) {
  const int64_t size = static_cast<int64_t>(count);
  const int64_t position = index < 0 ? size + index : index;
  return position < 0 || position >= size ? -1 : position;
}

}  // namespace

CDisplayObject::CDisplayObject()
    : m_insertionIndex(NextInsertionIndex()), m_layoutParams(std::make_unique<CLayoutParams>()) {
  ResetTexCoords(m_vertexData);
}

CDisplayObject::~CDisplayObject() {
  for (const std::shared_ptr<CDisplayObject>& child : m_children) DetachChild(*child);
}

void CDisplayObject::SetName(const TTndString<char>& name) {
  if (name == m_name) return;
  CStage* const stage = m_stage.load();
  if (stage && !IsStageRoot()) stage->UnregisterName(this, m_name);
  m_name = name;
  if (stage && !IsStageRoot()) stage->RegisterName(this, m_name);
}

IStage* CDisplayObject::GetStage() const { return m_stage.load(); }

void CDisplayObject::SetStage(CStage* stage) {
  CStage* const previous = m_stage.load();
  if (previous != stage) {
    if (previous) previous->UnregisterName(this, m_name);
    m_stage = stage;
    if (stage) stage->RegisterName(this, m_name);
    if (stage && m_timerIntervalMs > 0) RegisterAsTimerObject();
  }
  for (const std::shared_ptr<CDisplayObject>& child : m_children) child->SetStage(stage);
}

std::shared_ptr<IDisplayObject> CDisplayObject::GetSharedPtr() const {
  return std::const_pointer_cast<CDisplayObject>(weak_from_this().lock());
}

void* CDisplayObject::QueryKind(int32_t kind) {
  if (kind == kQueryKindDisplayObject || kind == kQueryKindQuad) return this;
  return nullptr;
}

int32_t CDisplayObject::GetNumChildren() const { return static_cast<int32_t>(m_children.size()); }

std::shared_ptr<IDisplayObject> CDisplayObject::GetChildAt(int32_t index) const {
  const int64_t position = ListPosition(index, m_children.size());
  if (position < 0) return {};
  return m_children[static_cast<size_t>(position)];
}

void CDisplayObject::AddChild(const std::shared_ptr<CDisplayObject>& child, bool requestLayout) {
  if (!child || IsSelfOrAncestor(child.get())) return;
  // The caller's pointer may be the old parent's own entry.
  const std::shared_ptr<CDisplayObject> added = child;
  added->RemoveFromParent();
  added->m_insertionIndex = NextInsertionIndex();
  // The newest insertion sorts last among its z order: the list stays sorted
  // unless a later child has a higher z order.
  if (!m_children.empty() && m_children.back()->m_zOrder > added->m_zOrder) {
    m_childrenUnsorted = true;
  }
  InsertChild(added, m_children.size(), requestLayout);
}

void CDisplayObject::AddChildAt(const std::shared_ptr<CDisplayObject>& child, int32_t index, bool requestLayout) {
  if (!child || IsSelfOrAncestor(child.get())) return;
  const std::shared_ptr<CDisplayObject> added = child;
  added->RemoveFromParent();
  SortChildrenIfDirty();
  if (index < 0 || static_cast<size_t>(index) >= m_children.size()) {
    AddChild(added, requestLayout);
    return;
  }
  InsertChild(added, static_cast<size_t>(index), requestLayout);
  // The insertion order must follow the list, or the next sort would undo the place.
  RenumberChildren();
  m_childrenUnsorted = true;
}

void CDisplayObject::AddChildSorted(const std::shared_ptr<CDisplayObject>& child, int32_t zOrder, bool requestLayout) {
  if (!child || IsSelfOrAncestor(child.get())) return;
  const std::shared_ptr<CDisplayObject> added = child;
  added->RemoveFromParent();
  added->m_zOrder = zOrder;
  added->m_insertionIndex = NextInsertionIndex();
  SortChildrenIfDirty();
  const auto place = std::upper_bound(m_children.begin(), m_children.end(), added, SortsBefore);
  InsertChild(added, static_cast<size_t>(place - m_children.begin()), requestLayout);
}

bool CDisplayObject::RemoveChild(const CDisplayObject* child) {
  if (!child || child->m_parent != this) return false;
  const auto found =
      std::find_if(m_children.begin(), m_children.end(), [child](const auto& entry) { return entry.get() == child; });
  if (found == m_children.end()) return false;
  return RemoveChildAt(static_cast<int32_t>(found - m_children.begin())) != nullptr;
}

std::shared_ptr<CDisplayObject> CDisplayObject::RemoveChildAt(int32_t index) {
  const int64_t position = ListPosition(index, m_children.size());
  if (position < 0) return {};
  const auto entry = m_children.begin() + static_cast<std::ptrdiff_t>(position);
  std::shared_ptr<CDisplayObject> removed = std::move(*entry);
  m_children.erase(entry);
  DetachChild(*removed);
  return removed;
}

void CDisplayObject::RemoveChildren(int32_t from, int32_t to, bool dispose) {
  const int64_t first = ListPosition(from, m_children.size());
  const int64_t last = ListPosition(to, m_children.size());
  if (first < 0 || last < first) return;
  std::vector<std::shared_ptr<CDisplayObject>> removed(m_children.begin() + static_cast<std::ptrdiff_t>(first),
                                                       m_children.begin() + static_cast<std::ptrdiff_t>(last + 1));
  m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(first),
                   m_children.begin() + static_cast<std::ptrdiff_t>(last + 1));
  for (const std::shared_ptr<CDisplayObject>& child : removed) {
    DetachChild(*child);
    if (dispose) child->RemoveChildren(0, -1, true);
  }
}

void CDisplayObject::RemoveFromParent() {
  if (!m_parent) return;
  // Keeps this object alive until the removal has finished with it.
  const std::shared_ptr<CDisplayObject> self = weak_from_this().lock();
  if (!m_parent->RemoveChild(this)) m_parent = nullptr;
}

bool CDisplayObject::ReplaceChild(const CDisplayObject* oldChild, const std::shared_ptr<CDisplayObject>& newChild,
                                  bool requestLayout) {
  if (!oldChild || oldChild->m_parent != this || !newChild || newChild.get() == oldChild) {
    return false;
  }
  if (IsSelfOrAncestor(newChild.get())) return false;
  const std::shared_ptr<CDisplayObject> added = newChild;
  added->RemoveFromParent();
  const auto found = std::find_if(m_children.begin(), m_children.end(),
                                  [oldChild](const auto& entry) { return entry.get() == oldChild; });
  if (found == m_children.end()) return false;
  const size_t position = static_cast<size_t>(found - m_children.begin());
  added->m_zOrder = oldChild->m_zOrder.load();
  added->m_insertionIndex = oldChild->m_insertionIndex;
  const std::shared_ptr<CDisplayObject> removed = RemoveChildAt(static_cast<int32_t>(position));
  InsertChild(added, position, requestLayout);
  return true;
}

void CDisplayObject::SwapChildrenShared(const std::shared_ptr<CDisplayObject>& a,
                                        const std::shared_ptr<CDisplayObject>& b) {
  if (!a || !b || a->m_parent != this || b->m_parent != this) return;
  a->m_zOrder = b->m_zOrder.exchange(a->m_zOrder);
  std::swap(a->m_insertionIndex, b->m_insertionIndex);
  m_childrenUnsorted = true;
}

void CDisplayObject::SortChildrenIfDirty() {
  if (!m_childrenUnsorted) return;
  std::stable_sort(m_children.begin(), m_children.end(), SortsBefore);
  m_childrenUnsorted = false;
}

void CDisplayObject::OffsetChildrenX(int32_t dx) {
  for (const std::shared_ptr<CDisplayObject>& child : m_children) child->SetX(child->m_x + dx);
}

void CDisplayObject::OffsetChildrenY(int32_t dy) {
  for (const std::shared_ptr<CDisplayObject>& child : m_children) child->SetY(child->m_y + dy);
}

void CDisplayObject::SetZOrder(int32_t zOrder) {
  if (zOrder == m_zOrder) return;
  m_zOrder = zOrder;
  MarkParentForSorting();
}

void CDisplayObject::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  if (!visible) {
    if (m_focused) SetFocused(false);
    HideTooltip();
  }
  Invalidate(true);
  RequestLayout();
}

void CDisplayObject::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  Invalidate(true);
}

void CDisplayObject::SetFocused(bool focused) {
  m_focused = focused;
  Invalidate(true);
}

void CDisplayObject::SetSelected(bool selected) {
  if (selected == m_selected) return;
  m_selected = selected;
  Invalidate(true);
}

void CDisplayObject::SetActivated(bool activated) {
  if (activated == m_activated) return;
  m_activated = activated;
  Invalidate(true);
}

bool CDisplayObject::IsRenderable() const {
  return m_visible && m_alpha != 0.0f && m_scaleX != 0.0f && m_scaleY != 0.0f;
}

void CDisplayObject::SetAlpha(float alpha) { m_alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

void CDisplayObject::SetColor(uint32_t argb) {
  for (uint32_t& corner : m_vertexColors) corner = argb;
  if (argb == m_color) return;
  m_color = argb;
  Invalidate(true);
}

void CDisplayObject::SetClipRect(const SRect& clipRect) {
  m_clipRect = clipRect;
  m_hasClipRect = true;
  Invalidate(true);
}

void CDisplayObject::ClearClipRect() {
  m_hasClipRect = false;
  Invalidate(true);
}

void CDisplayObject::SetClipToOwnArea(bool clip) {
  if (clip == m_clipToOwnArea) return;
  m_clipToOwnArea = clip;
  Invalidate(true);
}

void CDisplayObject::SetClipRectArea(const SRectF& insets) {
  if (insets == m_clipRectArea) return;
  m_clipRectArea = insets;
  Invalidate(true);
}

void CDisplayObject::Invalidate(bool redraw) {
  if (!redraw) return;
  // Stops at the first object already marked: everything above it is too.
  for (CDisplayObject* node = this; node && !node->m_invalidated; node = node->m_parent) {
    node->m_invalidated = true;
  }
  if (CStage* stage = m_stage.load()) stage->m_invalidated = true;
}

void CDisplayObject::Lock() { TreeMutex().lock(); }

void CDisplayObject::Unlock() { TreeMutex().unlock(); }

void CDisplayObject::AdvanceTime(int64_t elapsedMs) {
  // Few objects have a timer or a tooltip coming: the checks stay here, the
  // calls lie elsewhere.
  if (m_timerIntervalMs > 0) AdvanceTimer();
  if (m_tooltipTiming) AdvanceTooltip(elapsedMs);
  // Most of a tree has nothing to step: walking it each frame was most of
  // an idle window's time.
  if (m_stepping <= (m_countedStepping ? 1u : 0u)) return;
  const CStage* const stage = m_stage.load();
  const int64_t frame = stage ? stage->GetFrameNumber() : -1;
  // By index with a strong reference: a step may remove children.
  for (size_t index = 0; index < m_children.size(); ++index) {
    if (m_children[index]->m_stepping == 0) continue;
    const std::shared_ptr<CDisplayObject> child = m_children[index];
    child->m_advancedFrame = frame;
    child->AdvanceTime(elapsedMs);
  }
}

void CDisplayObject::AdvanceEachFrame() {
  m_advancesEachFrame = true;
  UpdateStepping();
}

void CDisplayObject::UpdateStepping() {
  const bool steps = StepsItself();
  if (steps == m_countedStepping) return;
  m_countedStepping = steps;
  AddStepping(1, steps);
}

void CDisplayObject::AddStepping(uint32_t count, bool add) {
  if (count == 0) return;
  for (CDisplayObject* node = this; node; node = node->m_listed ? node->m_parent : nullptr) {
    node->m_stepping = add ? node->m_stepping + count : node->m_stepping - count;
  }
}

bool CDisplayObject::IsSelfOrAncestor(const CDisplayObject* object) const {
  for (const CDisplayObject* node = this; node; node = node->m_parent) {
    if (node == object) return true;
  }
  return false;
}

void CDisplayObject::InsertChild(const std::shared_ptr<CDisplayObject>& child, size_t position, bool requestLayout) {
  m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(position), child);
  child->m_parent = this;
  child->m_listed = true;
  AddStepping(child->m_stepping, true);
  child->SetStage(m_stage.load());
  child->OnAddedToParent();
  if (requestLayout) RequestLayout();
}

void CDisplayObject::DetachChild(CDisplayObject& child) {
  AddStepping(child.m_stepping, false);
  child.m_listed = false;
  child.m_parent = nullptr;
  child.SetStage(nullptr);
}

void CDisplayObject::RenumberChildren() {
  for (const std::shared_ptr<CDisplayObject>& child : m_children) {
    child->m_insertionIndex = NextInsertionIndex();
  }
}

void CDisplayObject::MarkParentForSorting() {
  if (m_parent) m_parent->m_childrenUnsorted = true;
}

std::recursive_mutex& CDisplayObject::TreeMutex() const {
  const CDisplayObject* stage = m_stage.load();
  return stage ? stage->m_mutex : m_mutex;
}

bool CDisplayObject::IsStageRoot() const { return static_cast<const CDisplayObject*>(m_stage.load()) == this; }

}  // namespace libvint
