#include "libvint/display/stage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/sounds_manager.h"
#include "libvint/display/layout_base.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/tree_lock.h"
#include "libvint/render/render_support.h"

namespace libvint {

namespace {

constexpr int32_t kWmKeyDown = 256;
constexpr int32_t kWmChar = 258;
constexpr int32_t kWmSysKeyDown = 260;
constexpr int32_t kWmSysChar = 262;
constexpr int32_t kWmImeChar = 646;

int32_t MessageNumber(const CTndVariant& record) {
  CTndVariant* message = nullptr;
  return record.TryGet("message", &message) ? message->ToInt32() : 0;
}

bool TakesKeys(const CDisplayObject& object) {
  if (!object.IsEnabled() || !object.IsTouchable()) return false;
  return object.AcceptsKeyboard() || (object.IsFocusable() && object.IsFocused());
}

bool CallKeyHandler(CDisplayObject& object, const CTndVariant& record) {
  switch (MessageNumber(record)) {
    case kWmChar:
    case kWmSysChar:
    case kWmImeChar:
      return object.OnChar(record);
    case kWmKeyDown:
    case kWmSysKeyDown:
      return object.OnKeyDown(record);
    default:
      return object.OnKeyUp(record);
  }
}

// Objects whose layout params were never set keep the geometry code gave them.
bool HasOwnLayoutParams(const CDisplayObject& object) {
  static const CLayoutParams kDefaults;
  return object.GetLayoutParams()->IsDifferent(kDefaults);
}

bool IsStrictlyBelow(const CDisplayObject* object, const IDisplayObject* root) {
  for (const IDisplayObject* node = object->GetParent(); node; node = node->GetParent()) {
    if (node == root) return true;
  }
  return false;
}

}  // namespace

CStage::CStage(IWindow* window) : m_window(window) {
  AdvanceEachFrame();
  SetName("STAGE");
  CDisplayObject::SetStage(this);
}

CStage::~CStage() {
  // The children unregister from this stage while it still exists.
  RemoveChildren();
  if (CBoss* boss = CBoss::FindInstance()) {
    if (ISoundsManager* sounds = boss->GetSoundsManager()) sounds->StopStageSounds(this);
  }
}

void CStage::SetEnabled(bool enabled) {
  SetActive(enabled);
  CDisplayObject::SetEnabled(enabled);
}

SRect CStage::GetViewportRect() const {
  std::lock_guard<std::mutex> lock(m_viewportMutex);
  return m_viewport;
}

void CStage::SetViewportRect(const SRect& viewport) {
  std::lock_guard<std::mutex> lock(m_viewportMutex);
  m_viewport = viewport;
}

float CStage::GetScaleFactor() const {
  std::lock_guard<std::mutex> lock(m_designMutex);
  return m_scaleFactor;
}

void CStage::SetScaleFactor(float aspectRatio) {
  if (m_locked) return;
  {
    std::lock_guard<std::mutex> lock(m_designMutex);
    m_scaleFactor = aspectRatio > 0.0f && std::isfinite(aspectRatio) ? aspectRatio : 0.0f;
  }
  RequestLayout();
}

SSize CStage::GetFittedSize() const {
  const SSize size = GetSize();
  const float ratio = GetScaleFactor();
  if (ratio <= 0.0f || size.width <= 0 || size.height <= 0) return size;
  // Rounded, so that a ratio given as a float still fits its exact size.
  const double wide = std::round(static_cast<double>(size.height) * ratio);
  if (wide < size.width) return SSize{TndClampToInteger<int32_t>(wide), size.height};
  const double tall = std::round(static_cast<double>(size.width) / ratio);
  return SSize{size.width, std::min(size.height, TndClampToInteger<int32_t>(tall))};
}

SSize CStage::GetDesignSize() const {
  std::lock_guard<std::mutex> lock(m_designMutex);
  return m_designSize;
}

void CStage::SetDesignSize(int32_t width, int32_t height) {
  if (m_locked) return;
  std::lock_guard<std::mutex> lock(m_designMutex);
  m_designSize = SSize{width, height};
}

IDisplayObject* CStage::FindObjectByName(const TTndString<char>& name) const {
  return FindObjectByNameUnder(name, nullptr);
}

std::shared_ptr<IDisplayObject> CStage::FindObjectByNameShared(const TTndString<char>& name) const {
  IDisplayObject* const found = FindObjectByName(name);
  return found ? found->GetSharedPtr() : nullptr;
}

IDisplayObject* CStage::FindObjectByNameUnder(const TTndString<char>& name, const IDisplayObject* root) const {
  std::lock_guard<std::mutex> lock(m_namesMutex);
  const auto entry = m_names.find(name);
  if (entry == m_names.end()) return nullptr;
  for (CDisplayObject* const object : entry->second) {
    if (!root || IsStrictlyBelow(object, root)) return object;
  }
  return nullptr;
}

std::shared_ptr<IDisplayObject> CStage::FindObjectByNameUnderShared(const TTndString<char>& name,
                                                                    const IDisplayObject* root) const {
  IDisplayObject* const found = FindObjectByNameUnder(name, root);
  return found ? found->GetSharedPtr() : nullptr;
}

bool CStage::AddTimerObject(const std::shared_ptr<CDisplayObject>& object) {
  if (!object) return false;
  CTreeLock lock(*this);
  const bool known = std::any_of(m_timerObjects.begin(), m_timerObjects.end(), [&object](const STimerObject& entry) {
    return entry.address == object.get() && !entry.object.expired();
  });
  if (known) return false;
  m_timerObjects.push_back(STimerObject{object.get(), object});
  return true;
}

void CStage::RemoveTimerObject(const CDisplayObject* object) {
  CTreeLock lock(*this);
  std::erase_if(m_timerObjects, [object](const STimerObject& entry) { return entry.address == object; });
}

void CStage::SetStage(CStage*) {}

bool CStage::DispatchKeyMessage(IDisplayObject* root, const CTndVariant& record) {
  if (!root) return false;
  // The walk reads the tree, so the lock covers it and not only the handler calls.
  CTreeLock lock(*this);
  return OfferKey(root, record);
}

IDisplayObject* CStage::FindObjectAtPoint(IDisplayObject* root, const SPoint& stagePoint) {
  return HitTest(nullptr, stagePoint, root);
}

void CStage::AdvanceTime(int64_t elapsedMs) {
  ++m_frameNumber;
  CDisplayObject::AdvanceTime(elapsedMs);
  // A copy: a step may add or remove timer objects.
  const std::vector<STimerObject> timerObjects = m_timerObjects;
  for (const STimerObject& entry : timerObjects) {
    const std::shared_ptr<CDisplayObject> object = entry.object.lock();
    // Only objects still on this stage run under its lock.
    if (!object || object->GetStage() != static_cast<IStage*>(this)) {
      RemoveTimerObject(entry.address);
      continue;
    }
    if (object->m_advancedFrame == m_frameNumber) continue;
    object->m_advancedFrame = m_frameNumber;
    object->AdvanceTime(elapsedMs);
  }
}

void CStage::Render(CRenderSupport* renderSupport, float parentAlpha) {
  UpdateLayout();
  // The window maps its pointer over the stage's full size, so the
  // projection spans the same rectangle.
  if (renderSupport) {
    renderSupport->SetOrthographicProjection(0.0f, 0.0f, static_cast<float>(GetWidth()),
                                             static_cast<float>(GetHeight()));
  }
  CDisplayObject::Render(renderSupport, parentAlpha);
}

bool CStage::UpdateLayout() {
  const std::vector<std::weak_ptr<CDisplayObject>> deferred = std::exchange(m_deferredLayoutRequests, {});
  for (const std::weak_ptr<CDisplayObject>& weakObject : deferred) {
    const std::shared_ptr<CDisplayObject> object = weakObject.lock();
    if (object && object->GetStage() == static_cast<IStage*>(this)) object->RequestLayout();
  }
  if (!IsLayoutRequested()) return false;
  m_inLayoutPass = true;
  const SSize area = GetFittedSize();
  const SSize viewport = area;
  SortChildrenIfDirty();
  // By index with a strong reference: a child's layout step may change the list.
  for (size_t index = 0; index < m_children.size(); ++index) {
    const std::shared_ptr<CDisplayObject> child = m_children[index];
    if (child->IsVisible() && HasOwnLayoutParams(*child)) LayoutChild(*child, area, viewport);
  }
  ClearLayoutFlags();
  m_inLayoutPass = false;
  if (std::exchange(m_layoutAgain, false)) ForceLayout();
  DispatchEventWith("stagelayoutrecalculated", false, static_cast<IStage*>(this));
  return true;
}

void CStage::AdvanceAndDraw(int64_t elapsedMs, IRenderSupport* renderSupport) {
  AdvanceTime(elapsedMs);
  if (!IsVisible() || !IsRenderable()) return;
  if (auto* const support = dynamic_cast<CRenderSupport*>(renderSupport)) Render(support, 1.0f);
}

void CStage::OnWindowResized(int32_t width, int32_t height) {
  int32_t size[2] = {width, height};
  DispatchEventWith("resize", false, size);
  RequestLayout();
}

void CStage::LayoutChild(CDisplayObject& child, const SSize& area, const SSize& viewport) {
  CLayoutParams& params = *child.GetLayoutParams();
  params.ResolveParentMargins(area.width, area.height);
  if (params.HasViewportMargins()) child.ResolvePercentLayout(viewport);
  const int32_t horizontal = params.m_leftMargin + params.m_rightMargin;
  const int32_t vertical = params.m_topMargin + params.m_bottomMargin;
  const int32_t widthSpec = MeasureSpec::MakeMeasureSpec(area.width, MeasureSpec::EXACTLY);
  const int32_t heightSpec = MeasureSpec::MakeMeasureSpec(area.height, MeasureSpec::EXACTLY);
  child.Measure(
      CLayoutBase::GetChildMeasureSpec(widthSpec, horizontal, params.m_layoutWidth, params.m_widthFraction, viewport),
      CLayoutBase::GetChildMeasureSpec(heightSpec, vertical, params.m_layoutHeight, params.m_heightFraction, viewport));
  CLayoutBase::LayoutChildByGravity(child, 0, 0, area.width, area.height, false);
  params.m_changed = false;
}

bool CStage::OfferKey(IDisplayObject* object, const CTndVariant& record) {
  if (!object || !object->IsVisible()) return false;
  auto* target = dynamic_cast<CDisplayObject*>(object);
  if (target) target->SortChildrenIfDirty();
  // By index with a strong reference: a handler may change the children.
  for (int32_t index = object->GetNumChildren() - 1; index >= 0; --index) {
    const std::shared_ptr<IDisplayObject> child = object->GetChildAt(index);
    if (OfferKey(child.get(), record)) return true;
  }
  if (!target || !TakesKeys(*target)) return false;
  return CallKeyHandler(*target, record);
}

void CStage::RegisterName(CDisplayObject* object, const TTndString<char>& name) {
  if (object == this || name.empty()) return;
  std::lock_guard<std::mutex> lock(m_namesMutex);
  m_names[name].push_back(object);
}

void CStage::UnregisterName(CDisplayObject* object, const TTndString<char>& name) {
  if (object == this || name.empty()) return;
  std::lock_guard<std::mutex> lock(m_namesMutex);
  const auto entry = m_names.find(name);
  if (entry == m_names.end()) return;
  std::erase(entry->second, object);
  if (entry->second.empty()) m_names.erase(entry);
}

void CStage::DeferLayoutRequest(CDisplayObject* object) {
  m_layoutAgain = true;
  if (object == this) return;
  if (const std::shared_ptr<CDisplayObject> shared = object->weak_from_this().lock()) {
    m_deferredLayoutRequests.push_back(shared);
  }
}

}  // namespace libvint
