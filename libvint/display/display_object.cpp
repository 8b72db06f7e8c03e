#include "libvint/display/display_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/numeric_cast.h"
#include "libvint/display/stage.h"

namespace libvint {

namespace {

// Shared by every object, so that an insertion anywhere sorts above all
// earlier ones; stages take theirs when they are made.
std::atomic<int64_t> g_nextInsertionIndex = 0;

int64_t NextInsertionIndex() { return g_nextInsertionIndex.fetch_add(1) + 1; }

int32_t FloorToInt(double value) { return TndClampToInteger<int32_t>(std::floor(value)); }
int32_t CeilToInt(double value) { return TndClampToInteger<int32_t>(std::ceil(value)); }

}  // namespace

CDisplayObject::CDisplayObject() : m_insertionIndex(NextInsertionIndex()) {}

CDisplayObject::~CDisplayObject() {
  for (const std::shared_ptr<CDisplayObject>& child : m_children) DetachChild(*child);
}

IStage* CDisplayObject::GetStage() const { return m_stage.load(); }

std::shared_ptr<IDisplayObject> CDisplayObject::GetSharedPtr() const {
  return std::const_pointer_cast<CDisplayObject>(weak_from_this().lock());
}

void CDisplayObject::SetStage(CStage* stage) {
  m_stage = stage;
  for (const std::shared_ptr<CDisplayObject>& child : m_children) child->SetStage(stage);
}

int32_t CDisplayObject::GetNumChildren() const { return static_cast<int32_t>(m_children.size()); }

std::shared_ptr<IDisplayObject> CDisplayObject::GetChildAt(int32_t index) const {
  const int64_t count = static_cast<int64_t>(m_children.size());
  const int64_t position = index < 0 ? count + index : index;
  if (position < 0 || position >= count) return {};
  return m_children[static_cast<size_t>(position)];
}

void CDisplayObject::AddChild(const std::shared_ptr<CDisplayObject>& child) {
  if (!child || IsSelfOrAncestor(child.get())) return;
  // The caller's pointer may be the old parent's own entry.
  const std::shared_ptr<CDisplayObject> added = child;
  added->RemoveFromParent();
  m_children.push_back(added);
  added->m_parent = this;
  added->m_insertionIndex = NextInsertionIndex();
  added->SetStage(m_stage.load());
}

std::shared_ptr<CDisplayObject> CDisplayObject::RemoveChildAt(int32_t index) {
  const int64_t count = static_cast<int64_t>(m_children.size());
  const int64_t position = index < 0 ? count + index : index;
  if (position < 0 || position >= count) return {};
  const auto entry = m_children.begin() + static_cast<std::ptrdiff_t>(position);
  std::shared_ptr<CDisplayObject> removed = std::move(*entry);
  m_children.erase(entry);
  DetachChild(*removed);
  return removed;
}

void CDisplayObject::RemoveFromParent() {
  if (!m_parent) return;
  const auto& siblings = m_parent->m_children;
  const auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [this](const auto& sibling) { return sibling.get() == this; });
  if (found == siblings.end()) return;
  // Keeps this object alive until the removal has finished with it.
  const std::shared_ptr<CDisplayObject> removed =
      m_parent->RemoveChildAt(static_cast<int32_t>(found - siblings.begin()));
}

void CDisplayObject::SetPosition(int32_t x, int32_t y) {
  m_x = x;
  m_y = y;
}

void CDisplayObject::SetSize(int32_t width, int32_t height) {
  m_width = width;
  m_height = height;
}

void CDisplayObject::SetAlpha(float alpha) {
  m_alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

void CDisplayObject::GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const {
  const double cornersX[4] = {0.0, static_cast<double>(m_width), 0.0, static_cast<double>(m_width)};
  const double cornersY[4] = {0.0, 0.0, static_cast<double>(m_height),
                              static_cast<double>(m_height)};
  const auto* target = dynamic_cast<const CDisplayObject*>(targetSpace);
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int corner = 0; corner < 4; ++corner) {
    double x = cornersX[corner];
    double y = cornersY[corner];
    LocalToStage(x, y);
    if (target && !target->StageToLocal(x, y)) {
      bounds = SRect{};
      return;
    }
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  bounds = SRect{FloorToInt(minX), FloorToInt(minY), CeilToInt(maxX), CeilToInt(maxY)};
}

bool CDisplayObject::IsInsideHotZone(const SPoint& stagePoint) const {
  if (!m_hasHotZone) return true;
  double x = stagePoint.x;
  double y = stagePoint.y;
  if (!StageToLocal(x, y)) return false;
  return x >= m_hotZone.left && x <= m_hotZone.right && y >= m_hotZone.top && y <= m_hotZone.bottom;
}

void CDisplayObject::SetHotZone(const SRect& localZone) {
  m_hotZone = localZone;
  m_hasHotZone = true;
}

void CDisplayObject::Lock() { TreeMutex().lock(); }

void CDisplayObject::Unlock() { TreeMutex().unlock(); }

void CDisplayObject::RequestLayout() {
  m_layoutRequested = true;
  if (m_parent && !m_parent->m_layoutRequested) m_parent->RequestLayout();
}

void CDisplayObject::AdvanceTime(int64_t elapsedMs) {
  // By index with a strong reference: a step may remove children.
  for (size_t index = 0; index < m_children.size(); ++index) {
    const std::shared_ptr<CDisplayObject> child = m_children[index];
    child->AdvanceTime(elapsedMs);
  }
}

bool CDisplayObject::IsRenderable() const {
  return m_visible && m_alpha != 0.0f && m_scaleX != 0.0f && m_scaleY != 0.0f;
}

void CDisplayObject::Render(CRenderSupport* renderSupport, float parentAlpha) {
  const float alpha = parentAlpha * m_alpha;
  for (size_t index = 0; index < m_children.size(); ++index) {
    const std::shared_ptr<CDisplayObject> child = m_children[index];
    if (child->IsRenderable()) child->Render(renderSupport, alpha);
  }
}

bool CDisplayObject::OnTouchBegin(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnDoubleClick(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnTouchEnd(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnMiddleDown(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnMiddleDoubleClick(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnMiddleUp(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnRightDown(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnRightDoubleClick(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnRightUp(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnMouseEnter(const CTndVariant&) { return true; }
bool CDisplayObject::OnTouchMove(const CTndVariant&) { return IsPointerTarget(); }
bool CDisplayObject::OnMouseLeave(const CTndVariant&) { return true; }
bool CDisplayObject::OnMouseWheel(const CTndVariant&) { return true; }
bool CDisplayObject::OnKeyDown(const CTndVariant&) { return false; }
bool CDisplayObject::OnKeyUp(const CTndVariant&) { return false; }
bool CDisplayObject::OnChar(const CTndVariant&) { return false; }

bool CDisplayObject::IsPointerTarget() const { return m_enabled && m_touchable && m_visible; }

bool CDisplayObject::IsSelfOrAncestor(const CDisplayObject* object) const {
  for (const CDisplayObject* node = this; node; node = node->m_parent) {
    if (node == object) return true;
  }
  return false;
}

void CDisplayObject::DetachChild(CDisplayObject& child) {
  child.m_parent = nullptr;
  child.SetStage(nullptr);
}

std::recursive_mutex& CDisplayObject::TreeMutex() const {
  const CDisplayObject* stage = m_stage.load();
  return stage ? stage->m_mutex : m_mutex;
}

bool CDisplayObject::IsStageRoot() const {
  return static_cast<const CDisplayObject*>(m_stage.load()) == this;
}

void CDisplayObject::LocalToStage(double& x, double& y) const {
  for (const CDisplayObject* node = this; node && !node->IsStageRoot(); node = node->m_parent) {
    x = node->m_x + x * node->m_scaleX;
    y = node->m_y + y * node->m_scaleY;
  }
}

bool CDisplayObject::StageToLocal(double& x, double& y) const {
  std::vector<const CDisplayObject*> chain;
  for (const CDisplayObject* node = this; node && !node->IsStageRoot(); node = node->m_parent) {
    chain.push_back(node);
  }
  for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
    if ((*node)->m_scaleX == 0.0f || (*node)->m_scaleY == 0.0f) return false;
    x = (x - (*node)->m_x) / (*node)->m_scaleX;
    y = (y - (*node)->m_y) / (*node)->m_scaleY;
  }
  return true;
}

}  // namespace libvint
