#include "libvint/display/stage.h"

#include <memory>

namespace libvint {

namespace {

constexpr int32_t kWmKeyDown = 256;
constexpr int32_t kWmChar = 258;
constexpr int32_t kWmSysKeyDown = 260;
constexpr int32_t kWmSysChar = 262;
constexpr int32_t kWmImeChar = 646;

// Holds a display object's lock for a scope, also when a handler throws.
class CTreeLock {
 public:
  explicit CTreeLock(CDisplayObject& object) : m_object(object) { m_object.Lock(); }
  ~CTreeLock() { m_object.Unlock(); }
  CTreeLock(const CTreeLock&) = delete;
  CTreeLock& operator=(const CTreeLock&) = delete;

 private:
  CDisplayObject& m_object;
};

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

}  // namespace

CStage::CStage(IWindow* window) : m_window(window) {
  SetName("STAGE");
  CDisplayObject::SetStage(this);
}

SRect CStage::GetViewportRect() const {
  std::lock_guard<std::mutex> lock(m_viewportMutex);
  return m_viewport;
}

void CStage::SetViewportRect(const SRect& viewport) {
  std::lock_guard<std::mutex> lock(m_viewportMutex);
  m_viewport = viewport;
}

void CStage::SetStage(CStage*) {}

bool CStage::DispatchKeyMessage(IDisplayObject* root, const CTndVariant& record) {
  if (!root) return false;
  // The walk reads the tree, so the lock covers it and not only the handler calls.
  CTreeLock lock(*this);
  return OfferKey(root, record);
}

IDisplayObject* CStage::FindObjectAtPoint(IDisplayObject* root, const SPoint& stagePoint) {
  if (!root || !root->IsVisible()) return nullptr;
  if (!root->IsHitTestChildrenDisabled()) {
    for (int32_t index = root->GetNumChildren() - 1; index >= 0; --index) {
      const std::shared_ptr<IDisplayObject> child = root->GetChildAt(index);
      if (IDisplayObject* hit = FindObjectAtPoint(child.get(), stagePoint)) return hit;
    }
  }
  if (!root->IsTouchable() || !root->IsEnabled()) return nullptr;
  SRect bounds;
  root->GetBounds(nullptr, bounds);
  if (!bounds.Contains(stagePoint) || !root->IsInsideHotZone(stagePoint)) return nullptr;
  return root;
}

bool CStage::OfferKey(IDisplayObject* object, const CTndVariant& record) {
  if (!object || !object->IsVisible()) return false;
  // By index with a strong reference: a handler may change the children.
  for (int32_t index = object->GetNumChildren() - 1; index >= 0; --index) {
    const std::shared_ptr<IDisplayObject> child = object->GetChildAt(index);
    if (OfferKey(child.get(), record)) return true;
  }
  auto* target = dynamic_cast<CDisplayObject*>(object);
  if (!target || !TakesKeys(*target)) return false;
  return CallKeyHandler(*target, record);
}

}  // namespace libvint
