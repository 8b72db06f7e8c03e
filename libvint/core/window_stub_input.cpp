#include "libvint/core/window_stub.h"

#include <limits>
#include <utility>

#include "libvint/core/app.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/internal/window_stub_internal.h"
#include "libvint/core/istage.h"

namespace libvint {

using window_stub_internal::CObjectLock;
using window_stub_internal::CReadGuard;

namespace {

constexpr int32_t kWmMove = 3;
constexpr int32_t kWmKillFocus = 8;
// A key-up's own: one stroke, the key was down and goes up.
constexpr int32_t kReleaseFlags = static_cast<int32_t>(0xC0000001u);
constexpr int32_t kWmSize = 5;
constexpr int32_t kWmKeyDown = 256;
constexpr int32_t kWmKeyUp = 257;
constexpr int32_t kWmChar = 258;
constexpr int32_t kWmSysKeyDown = 260;
constexpr int32_t kWmSysKeyUp = 261;
constexpr int32_t kWmSysChar = 262;
constexpr int32_t kWmImeChar = 646;
constexpr int32_t kWmMouseMove = 512;
constexpr int32_t kWmLButtonDown = 513;
constexpr int32_t kWmLButtonUp = 514;
constexpr int32_t kWmLButtonDblClk = 515;
constexpr int32_t kWmRButtonDown = 516;
constexpr int32_t kWmRButtonUp = 517;
constexpr int32_t kWmRButtonDblClk = 518;
constexpr int32_t kWmMButtonDown = 519;
constexpr int32_t kWmMButtonUp = 520;
constexpr int32_t kWmMButtonDblClk = 521;
constexpr int32_t kWmMouseWheel = 522;
constexpr int32_t kWmMouseLeave = 675;
constexpr int32_t kCursorArrow = 1;

// The record's "message" as an integer: numbers (floating ones truncated),
// booleans and decimal text count; any other type carries no number.
bool ReadMessageNumber(const CTndVariant& record, int32_t& number) {
  CTndVariant* message = nullptr;
  if (!record.TryGet("message", &message)) return false;
  const int32_t type = message->GetType();
  const bool readable = message->IsNumber() || type == CTndVariant::TYPE_BOOL || type == CTndVariant::TYPE_STRING;
  if (!readable) return false;
  number = message->ToInt32();
  return true;
}

bool IsMove(const CTndVariant& record) {
  int32_t number = 0;
  return ReadMessageNumber(record, number) && number == kWmMouseMove;
}

// A key the record does not have reads as 0.
int32_t ReadInt(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value->ToInt32() : 0;
}

bool ReadBool(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) && value->ToBool();
}

// The record flag that tells whether a modifier key is down; null for the
// other keys.
const char* ModifierFlagOf(int32_t key) {
  switch (key) {
    case 16:
    case 160:
    case 161:
      return "shift";
    case 17:
    case 162:
    case 163:
      return "ctrl";
    case 18:
    case 164:
    case 165:
      return "alt";
    default:
      return nullptr;
  }
}

bool IsAltKey(int32_t key) { return key == 18 || key == 164 || key == 165; }

bool IsKeyMessage(int32_t number) {
  switch (number) {
    case kWmKeyDown:
    case kWmKeyUp:
    case kWmChar:
    case kWmSysKeyDown:
    case kWmSysKeyUp:
    case kWmSysChar:
    case kWmImeChar:
      return true;
    default:
      return false;
  }
}

bool IsMouseMessage(int32_t number) {
  return (number >= kWmMouseMove && number <= kWmMouseWheel) || number == kWmMouseLeave;
}

bool IsRelease(int32_t number) {
  return number == kWmLButtonUp || number == kWmRButtonUp || number == kWmMButtonUp || number == kWmMouseLeave;
}

// The display object that takes mouse calls, or null: stages are hit but not called.
IDisplayObject* AsCallable(IDisplayObject* object) {
  if (!object || dynamic_cast<IStage*>(object)) return nullptr;
  return object;
}

bool IsEmpty(const SRect& rect) { return rect.right == rect.left || rect.bottom == rect.top; }

// offset * size / span, truncated toward zero, computed wide and kept in range.
int32_t ScaleToStage(int64_t offset, int64_t size, int64_t span) {
  const int64_t scaled = offset * size / span;
  if (scaled < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (scaled > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(scaled);
}

CTndVariant WithStagePoint(const CTndVariant& record, int32_t x, int32_t y) {
  CTndVariant eventRecord(record);
  eventRecord.SetKey("xstage", x);
  eventRecord.SetKey("ystage", y);
  return eventRecord;
}

}  // namespace

struct CWindowStub::SMouseWalk {
  int32_t number;
  const CTndVariant& record;
  SPoint client;
  bool handled = false;
  bool cursorReset = true;
};

bool CWindowStub::QueueInputMessage(const CTndVariant& record) {
  // A deep copy: the record crosses to the render thread.
  CTndVariant copy;
  copy.DeepCopyFrom(record);
  const bool move = IsMove(copy);
  std::lock_guard<std::recursive_mutex> lock(m_inputMutex);
  if (move && !m_input.empty() && IsMove(m_input.back())) m_input.pop_back();
  m_input.push_back(std::move(copy));
  return false;
}

void CWindowStub::ProcessInputQueue() {
  for (;;) {
    CTndVariant record;
    {
      std::lock_guard<std::recursive_mutex> lock(m_inputMutex);
      if (m_input.empty()) return;
      record = std::move(m_input.front());
      m_input.pop_front();
    }
    DispatchInputMessage(record);
  }
}

bool CWindowStub::DispatchInputMessage(const CTndVariant& record) {
  int32_t number = 0;
  if (!ReadMessageNumber(record, number)) return false;
  if (IsKeyMessage(number) || IsMouseMessage(number) || number == kWmKillFocus) ReleaseKeysShownUp(record, number);
  if (number == kWmKeyUp && m_releasedEarly.erase(ReadInt(record, "key")) != 0) return false;
  if (IsKeyMessage(number)) return HandleInputMessage(record);
  if (IsMouseMessage(number)) return TranslateMouseMessage(record);
  switch (number) {
    case kWmMove:
      OnMoved(ReadInt(record, "x"), ReadInt(record, "y"));
      return false;
    case kWmSize:
      PauseRendering();
      OnResized(ReadInt(record, "width"), ReadInt(record, "height"));
      return false;
    case VRM_LIBVINT_WINDOW_FULLSCREEN_ENTERED:
    case VRM_LIBVINT_WINDOW_FULLSCREEN_LEFT:
      PostMessage(nullptr, static_cast<uint32_t>(number), CTndVariant());
      return false;
    default:
      return false;
  }
}

void CWindowStub::ReleaseKeysShownUp(const CTndVariant& record, int32_t number) {
  const int32_t key = ReadInt(record, "key");
  const bool press = number == kWmKeyDown || number == kWmSysKeyDown;
  const bool altUp = number == kWmKillFocus || !ReadBool(record, "alt");
  // Bit 30: the key was down before, an auto-repeat.
  const bool freshPress = press && (ReadInt(record, "flags") & (1 << 30)) == 0;
  std::vector<int32_t> released;
  for (const auto& [held, mayLoseItsUp] : m_heldKeys) {
    const char* flag = ModifierFlagOf(held);
    const bool shownUp = number == kWmKillFocus || (flag != nullptr && !ReadBool(record, flag)) ||
                         (mayLoseItsUp && (altUp || (freshPress && held == key)));
    if (shownUp) released.push_back(held);
  }
  for (const int32_t held : released) ReleaseHeldKey(record, held);
  if (press) {
    // Any key that is down while Alt is may come up as a system key.
    if (number == kWmSysKeyDown && IsAltKey(key)) {
      for (auto& entry : m_heldKeys) entry.second = true;
    }
    m_heldKeys[key] = m_heldKeys[key] || number == kWmSysKeyDown;
    m_releasedEarly.erase(key);
  } else if (number == kWmKeyUp) {
    m_heldKeys.erase(key);
  }
}

void CWindowStub::ReleaseHeldKey(const CTndVariant& record, int32_t key) {
  m_heldKeys.erase(key);
  m_releasedEarly.insert(key);
  CTndVariant release;
  CTndVariant* window = nullptr;
  if (record.TryGet("window", &window)) release.SetKey("window", *window);
  release.SetKey("message", kWmKeyUp);
  release.SetKey("key", key);
  for (const char* flag : {"shift", "ctrl", "alt", "numlock", "capslock"}) release.SetKey(flag, ReadBool(record, flag));
  release.SetKey("autorepeat", false);
  release.SetKey("char", 0);
  release.SetKey("flags", kReleaseFlags);
  HandleInputMessage(release);
}

void CWindowStub::WindowToStage(IDisplayObject* object, int32_t& x, int32_t& y) {
  IStage* const stage = object ? object->GetStage() : nullptr;
  const SRect viewport = stage ? stage->GetViewportRect() : SRect{};
  if (!stage || IsEmpty(viewport)) {
    x = 0;
    y = 0;
    return;
  }
  const SSize size = stage->GetStageObjectSize();
  x = ScaleToStage(int64_t{x} - viewport.left, size.width, int64_t{viewport.right} - viewport.left);
  y = ScaleToStage(int64_t{y} - viewport.top, size.height, int64_t{viewport.bottom} - viewport.top);
}

bool CWindowStub::HandleInputMessage(const CTndVariant& record) {
  int32_t number = 0;
  if (!ReadMessageNumber(record, number)) return false;
  bool offered = false;
  bool handled = false;
  {
    CReadGuard lock(m_windowLock);
    // A copy, so that a handler that changes the stage list cannot invalidate the walk.
    const std::vector<std::shared_ptr<IStage>> stages = m_stages;
    for (const std::shared_ptr<IStage>& stage : stages) {
      IDisplayObject& stageObject = stage->GetStageObject();
      if (!stage->IsActive() || !stageObject.IsVisible()) continue;
      offered = true;
      if (stage->DispatchKeyMessage(&stageObject, record)) {
        handled = true;
        break;
      }
    }
  }
  if (offered && !handled) PostMessage(nullptr, static_cast<uint32_t>(number), record);
  return handled;
}

bool CWindowStub::TranslateMouseMessage(const CTndVariant& record) {
  int32_t number = 0;
  if (!ReadMessageNumber(record, number)) return false;
  if (IsRelease(number)) {
    bool handled = false;
    {
      CReadGuard lock(m_windowLock);
      handled = TranslateRelease(number, record);
    }
    SetCursor(kCursorArrow);
    return handled;
  }
  SMouseWalk walk{number, record, {ReadInt(record, "x"), ReadInt(record, "y")}};
  {
    CReadGuard lock(m_windowLock);
    const std::vector<std::shared_ptr<IStage>> stages = m_stages;
    for (auto stage = stages.rbegin(); stage != stages.rend(); ++stage) {
      if (!TranslateOverStage(**stage, walk)) break;
    }
    if (!walk.handled && number == kWmMouseMove) {
      walk.handled |= DeliverAndForget(m_hovered, record, &IDisplayObject::OnMouseLeave);
    }
  }
  if (walk.cursorReset) SetCursor(kCursorArrow);
  return walk.handled;
}

void CWindowStub::SetCursor(int32_t kind) {
  if (m_application) m_application->SetCursor(kind);
}

void CWindowStub::ApplyCursorOf(IDisplayObject* object, bool& cursorReset) {
  cursorReset = false;
  int32_t kind = 0;
  {
    CObjectLock lock(*object);
    kind = object->GetCursor();
  }
  if (kind != 0) SetCursor(kind);
}

void CWindowStub::TakeFocus(const IDisplayObject* keep) {
  std::shared_ptr<IDisplayObject> previous;
  {
    std::lock_guard<std::mutex> lock(m_focusMutex);
    previous = m_focused.lock();
    if (!previous || previous.get() == keep) return;
    m_focused.reset();
  }
  previous->SetFocused(false);
}

void CWindowStub::ForgetFocusOf(const IStage* stage) {
  std::shared_ptr<IDisplayObject> focused;
  {
    std::lock_guard<std::mutex> lock(m_focusMutex);
    focused = m_focused.lock();
    if (!focused || focused->GetStage() != stage) return;
    m_focused.reset();
  }
  focused->SetFocused(false);
}

bool CWindowStub::TranslateRelease(int32_t number, const CTndVariant& record) {
  switch (number) {
    case kWmLButtonUp:
      return DeliverAndForget(m_leftTarget, record, &IDisplayObject::OnTouchEnd);
    case kWmRButtonUp:
      return DeliverAndForget(m_rightTarget, record, &IDisplayObject::OnRightUp);
    case kWmMButtonUp:
      return DeliverAndForget(m_middleTarget, record, &IDisplayObject::OnMiddleUp);
    default: {
      // Leaving the window releases every button, then ends the hover.
      bool handled = DeliverAndForget(m_leftTarget, record, &IDisplayObject::OnTouchEnd);
      handled |= DeliverAndForget(m_middleTarget, record, &IDisplayObject::OnMiddleUp);
      handled |= DeliverAndForget(m_rightTarget, record, &IDisplayObject::OnRightUp);
      handled |= DeliverAndForget(m_hovered, record, &IDisplayObject::OnMouseLeave);
      return handled;
    }
  }
}

bool CWindowStub::TranslateOverStage(IStage& stage, SMouseWalk& walk) {
  IDisplayObject& stageObject = stage.GetStageObject();
  if (!stage.IsActive() || !stageObject.IsVisible()) return true;
  const SRect viewport = stage.GetViewportRect();
  if (IsEmpty(viewport) || !viewport.Contains(walk.client)) return true;
  SPoint stagePoint = walk.client;
  WindowToStage(&stageObject, stagePoint.x, stagePoint.y);
  if (walk.number == kWmMouseMove && DragLeftTarget(walk)) return false;
  std::shared_ptr<IDisplayObject> hit;
  {
    CObjectLock lock(stageObject);
    IDisplayObject* const found = stage.FindObjectAtPoint(&stageObject, stagePoint);
    if (found) hit = found->GetSharedPtr();
  }
  if (!hit || hit.get() == &stageObject) {
    LeaveEmptyArea(stage, !hit, walk);
    return true;
  }
  TranslateOverObject(stage, hit, WithStagePoint(walk.record, stagePoint.x, stagePoint.y), walk);
  return dynamic_cast<IStage*>(hit.get()) != nullptr;
}

bool CWindowStub::DragLeftTarget(SMouseWalk& walk) {
  const std::shared_ptr<IDisplayObject> target = m_leftTarget.lock();
  IDisplayObject* const callable = AsCallable(target.get());
  if (!callable || !callable->GetStage()) return false;
  // Into the target's own stage, which need not be the stage under the pointer.
  walk.handled |= Deliver(target, walk.record, &IDisplayObject::OnTouchMove);
  ApplyCursorOf(callable, walk.cursorReset);
  return true;
}

void CWindowStub::LeaveEmptyArea(IStage& stage, bool nothingHit, SMouseWalk& walk) {
  if (!m_leftTarget.lock() && !m_rightTarget.lock()) {
    const std::shared_ptr<IDisplayObject> hovered = m_hovered.lock();
    if (hovered && hovered->GetStage() == &stage) {
      walk.handled |= DeliverAndForget(m_hovered, walk.record, &IDisplayObject::OnMouseLeave);
    }
  }
  SetCursor(kCursorArrow);
  if (nothingHit) ForgetFocusOf(&stage);
}

void CWindowStub::TranslateOverObject(IStage& stage, const std::shared_ptr<IDisplayObject>& hit,
                                      CTndVariant eventRecord, SMouseWalk& walk) {
  IDisplayObject* const hitCallable = AsCallable(hit.get());
  const bool anyReference = m_hovered.lock() || m_leftTarget.lock() || m_middleTarget.lock() || m_rightTarget.lock();
  if (!hitCallable && !anyReference) {
    if (walk.number == kWmLButtonDown || walk.number == kWmLButtonDblClk) TakeFocus(nullptr);
    return;
  }
  IDisplayObject* cursorObject = hitCallable;
  switch (walk.number) {
    case kWmMouseMove:
      cursorObject = TranslateMove(hit, eventRecord, walk);
      break;
    case kWmMouseWheel:
      cursorObject = TranslateWheel(stage, hit, eventRecord, walk);
      break;
    default:
      TranslatePress(hit, eventRecord, walk);
      break;
  }
  if (cursorObject) ApplyCursorOf(cursorObject, walk.cursorReset);
}

IDisplayObject* CWindowStub::TranslateMove(const std::shared_ptr<IDisplayObject>& hit, const CTndVariant& eventRecord,
                                           SMouseWalk& walk) {
  const std::shared_ptr<IDisplayObject> target = m_leftTarget.lock();
  if (target && target->IsVisible()) {
    if (target->GetStage()) walk.handled |= Deliver(target, walk.record, &IDisplayObject::OnTouchMove);
    return AsCallable(target.get());
  }
  IDisplayObject* const hitCallable = AsCallable(hit.get());
  const std::shared_ptr<IDisplayObject> hovered = m_hovered.lock();
  if (hit == hovered) {
    if (hitCallable) walk.handled |= Call(hitCallable, eventRecord, &IDisplayObject::OnTouchMove);
    return hitCallable;
  }
  if (IDisplayObject* const left = AsCallable(hovered.get())) {
    walk.handled |= Call(left, eventRecord, &IDisplayObject::OnMouseLeave);
  }
  if (!hitCallable) {
    m_hovered.reset();
    return nullptr;
  }
  m_hovered = hit;
  walk.handled |= Call(hitCallable, eventRecord, &IDisplayObject::OnMouseEnter);
  return hitCallable;
}

void CWindowStub::TranslatePress(const std::shared_ptr<IDisplayObject>& hit, const CTndVariant& eventRecord,
                                 SMouseWalk& walk) {
  IDisplayObject* const hitCallable = AsCallable(hit.get());
  THandler handler = nullptr;
  switch (walk.number) {
    case kWmLButtonDown:
      m_leftTarget = hit;
      TakeFocus(hit.get());
      handler = &IDisplayObject::OnTouchBegin;
      break;
    case kWmLButtonDblClk:
      TakeFocus(hit.get());
      handler = &IDisplayObject::OnDoubleClick;
      break;
    case kWmRButtonDown:
      m_rightTarget = hit;
      handler = &IDisplayObject::OnRightDown;
      break;
    case kWmRButtonDblClk:
      handler = &IDisplayObject::OnRightDoubleClick;
      break;
    case kWmMButtonDown:
      m_middleTarget = hit;
      handler = &IDisplayObject::OnMiddleDown;
      break;
    case kWmMButtonDblClk:
      handler = &IDisplayObject::OnMiddleDoubleClick;
      break;
    default:
      return;
  }
  if (!hitCallable) return;
  walk.handled |= Call(hitCallable, eventRecord, handler);
  const bool leftPress = walk.number == kWmLButtonDown || walk.number == kWmLButtonDblClk;
  // Read again: the handler may have moved the focus itself.
  if (!leftPress || GetFocusedObject() == hit || !hitCallable->IsFocusable()) return;
  SetFocusedObject(hit);
  hitCallable->SetFocused(true);
}

IDisplayObject* CWindowStub::TranslateWheel(IStage& stage, const std::shared_ptr<IDisplayObject>& hit,
                                            CTndVariant& eventRecord, SMouseWalk& walk) {
  std::shared_ptr<IDisplayObject> receiver = m_hovered.lock();
  if (receiver) {
    IStage* const hoveredStage = receiver->GetStage();
    if (hoveredStage && hoveredStage != &stage) return nullptr;
  } else {
    receiver = hit;
  }
  // A horizontal turn carries only "deltaX"; its "delta" reads 0.
  eventRecord.SetKey("delta", ReadInt(walk.record, "delta"));
  IDisplayObject* const callable = AsCallable(receiver.get());
  if (callable) walk.handled |= Call(callable, eventRecord, &IDisplayObject::OnMouseWheel);
  return callable;
}

bool CWindowStub::Deliver(const std::shared_ptr<IDisplayObject>& object, const CTndVariant& record, THandler handler) {
  IDisplayObject* const callable = AsCallable(object.get());
  if (!callable) return false;
  CObjectLock lock(*callable);
  int32_t x = ReadInt(record, "x");
  int32_t y = ReadInt(record, "y");
  WindowToStage(callable, x, y);
  return (callable->*handler)(WithStagePoint(record, x, y));
}

bool CWindowStub::Call(IDisplayObject* object, const CTndVariant& eventRecord, THandler handler) {
  CObjectLock lock(*object);
  return (object->*handler)(eventRecord);
}

bool CWindowStub::DeliverAndForget(std::weak_ptr<IDisplayObject>& reference, const CTndVariant& record,
                                   THandler handler) {
  const std::shared_ptr<IDisplayObject> object = reference.lock();
  reference.reset();
  return Deliver(object, record, handler);
}

}  // namespace libvint
