#include "libvint/core/window_procedure.h"

#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/window_app.h"
#include "libvint/core/window_stub.h"
#include "libvint/core/windows_manager.h"

namespace libvint {

namespace {

using platform::SEvent;

constexpr int64_t kExtendedKeyBit = int64_t{1} << 24;

CWindowsManager* FindManager() {
  CBoss* boss = CBoss::FindInstance();
  return boss ? dynamic_cast<CWindowsManager*>(boss->GetWindowsManager()) : nullptr;
}

int64_t Default(const SEvent& event) { return platform::Windows().DefaultHandling(event); }

int32_t LowHalf(int64_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

int32_t HighHalf(int64_t value) { return static_cast<int16_t>(static_cast<uint16_t>((value >> 16) & 0xFFFF)); }

CTndVariant Opaque(uintptr_t value) {
  CTndVariant opaque;
  opaque.SetOpaque(value);
  return opaque;
}

CTndVariant Int16(int32_t value) {
  CTndVariant cut;
  cut.SetInt16(static_cast<int16_t>(value));
  return cut;
}

CTndVariant Record(const SEvent& event, int32_t number) {
  CTndVariant record;
  record.SetKey("window", Opaque(event.window));
  record.SetKey("message", number);
  return record;
}

int32_t Route(CWindowsManager& manager, const CTndVariant& record) { return manager.RouteWindowMessage(record); }

void SetButtons(CTndVariant& record, uint64_t buttons, const SEvent& event) {
  record.SetKey("shift", (buttons & platform::kMkShift) != 0);
  record.SetKey("ctrl", (buttons & platform::kMkControl) != 0);
  record.SetKey("lbutton", (buttons & platform::kMkLeftButton) != 0);
  record.SetKey("mbutton", (buttons & platform::kMkMiddleButton) != 0);
  record.SetKey("rbutton", (buttons & platform::kMkRightButton) != 0);
  record.SetKey("alt", event.keys.IsDown(platform::kVkMenu));
}

CTndVariant MouseRecord(const SEvent& event) {
  // The leave message carries nothing: everything reads from zeros.
  const bool leave = event.code == platform::kMsgMouseLeave;
  const uint64_t wparam = leave ? 0 : event.wparam;
  const int64_t lparam = leave ? 0 : event.lparam;
  CTndVariant record = Record(event, static_cast<int32_t>(TndIsEngineWindowMessage(event.code)));
  record.SetKey("x", LowHalf(lparam));
  record.SetKey("y", HighHalf(lparam));
  SetButtons(record, wparam, event);
  return record;
}

CTndVariant WheelRecord(const SEvent& event) {
  const platform::SPoint screen{LowHalf(event.lparam), HighHalf(event.lparam)};
  const platform::SPoint client = platform::Windows().ToClient(event.window, screen).value_or(screen);
  CTndVariant record = Record(event, platform::kMsgMouseWheel);
  record.SetKey("x", client.x);
  record.SetKey("y", client.y);
  const int32_t notches = HighHalf(static_cast<int64_t>(event.wparam)) / platform::kWheelDelta;
  record.SetKey(event.code == platform::kMsgMouseHorizontalWheel ? "deltaX" : "delta", notches);
  SetButtons(record, event.wparam & 0xFFFF, event);
  return record;
}

// Shift, Ctrl and Alt become their left or right key: the extended bit marks
// the right-hand Ctrl and Alt, the scan code tells the Shift keys apart.
int32_t VirtualKeyOf(const SEvent& event) {
  const auto key = static_cast<int32_t>(event.wparam);
  if (key != platform::kVkShift && key != platform::kVkControl && key != platform::kVkMenu) return key;
  if ((event.lparam & kExtendedKeyBit) != 0) {
    if (key == platform::kVkShift) return platform::kVkRightShift;
    return key == platform::kVkControl ? platform::kVkRightControl : platform::kVkRightMenu;
  }
  const auto scan = static_cast<uint8_t>((event.lparam >> 16) & 0xFF);
  const uint16_t mapped = platform::Windows().ScanToVirtualKey(scan, false);
  return mapped != 0 ? mapped : key;
}

CTndVariant KeyboardRecord(const SEvent& event) {
  CTndVariant record = Record(event, static_cast<int32_t>(TndIsEngineWindowMessage(event.code)));
  record.SetKey("key", VirtualKeyOf(event));
  record.SetKey("shift", event.keys.IsDown(platform::kVkShift));
  record.SetKey("ctrl", event.keys.IsDown(platform::kVkControl));
  record.SetKey("alt", event.keys.IsDown(platform::kVkMenu));
  record.SetKey("numlock", event.keys.IsToggled(platform::kVkNumLock));
  record.SetKey("capslock", event.keys.IsToggled(platform::kVkCapital));
  record.SetKey("autorepeat", (event.lparam & 0xFFFF) > 1);
  // A dead key, or a key that makes two units, makes no character.
  record.SetKey("char", event.text.size() == 1 ? static_cast<int32_t>(event.text[0]) : 0);
  record.SetKey("flags", static_cast<int32_t>(static_cast<uint32_t>(event.lparam)));
  return record;
}

int64_t OnSetFocus(const SEvent& event, CWindowsManager* manager) {
  if (manager == nullptr || !manager->IsEngineWindow(event.window)) return Default(event);
  platform::Windows().Attention(event.window, false);
  CBoss::FindInstance()->PostMessage(VRM_LIBVINT_WINDOW_FOCUS_GAINED, Opaque(event.window));
  return 0;
}

int64_t OnKillFocus(const SEvent& event, CWindowsManager* manager) {
  if (manager != nullptr && manager->IsEngineWindow(event.window)) {
    CBoss::FindInstance()->PostMessage(VRM_LIBVINT_WINDOW_FOCUS_LOST, Opaque(event.window));
    // Keys held now come up elsewhere: the window releases them itself.
    if (auto* window = dynamic_cast<CWindowStub*>(manager->FindWindowByHandle(event.window))) {
      window->QueueInputMessage(Record(event, platform::kMsgKillFocus));
    }
  }
  return Default(event);
}

int64_t OnClose(const SEvent& event, CWindowsManager* manager) {
  platform::IWindowSystem& system = platform::Windows();
  if (manager == nullptr) {
    system.RequestQuit(0);
    return Default(event);
  }
  CTndVariant record = Record(event, platform::kMsgClose);
  if (event.wparam == platform::kCloseWindowGone) record.SetKey("gone", true);
  Route(*manager, record);
  if (manager->GetWindowsCount() == 0) system.RequestQuit(0);
  return 0;
}

// The display lost the window's pixels: its next frame is shown even unchanged.
int64_t OnPaint(const SEvent& event, CWindowsManager* manager) {
  if (manager == nullptr) return 0;
  if (auto* window = dynamic_cast<CWindowStub*>(manager->FindWindowByHandle(event.window))) window->RequestReshow();
  return 0;
}

int64_t OnEraseBackground(const SEvent& event) {
  IWindowApp* app = TndGetWindowApp();
  if (app != nullptr && app->IsEraseBackgroundWindow(event.window)) return Default(event);
  return 1;
}

int64_t OnSetCursor(const SEvent& event) {
  if ((event.lparam & 0xFFFF) != platform::kHitClient) return Default(event);
  if (IWindowApp* app = TndGetWindowApp()) platform::Windows().SetPointerShape(app->GetCursorHandle());
  return 1;
}

// 0 when the manager took the record, else the default handling.
int64_t RouteOrDefault(const SEvent& event, CWindowsManager* manager, const CTndVariant& record) {
  return Route(*manager, record) == CWindowsManager::kConsumed ? 0 : Default(event);
}

int64_t OnWindowPosChanged(const SEvent& event, CWindowsManager* manager) {
  const auto* position = reinterpret_cast<const platform::SWindowPos*>(event.lparam);
  if (manager == nullptr || position == nullptr) return Default(event);
  bool routed = false;
  if ((position->flags & platform::kSwpNoMove) == 0) {
    CTndVariant move = Record(event, platform::kMsgMove);
    move.SetKey("x", Int16(position->x));
    move.SetKey("y", Int16(position->y));
    Route(*manager, move);
    routed = true;
  }
  if ((position->flags & platform::kSwpNoSize) == 0) {
    CTndVariant size = Record(event, platform::kMsgSize);
    size.SetKey("width", Int16(position->cx));
    size.SetKey("height", Int16(position->cy));
    Route(*manager, size);
    routed = true;
  }
  if (routed || (position->flags & platform::kSwpAsyncWindowPos) != 0) return 0;
  return Default(event);
}

int64_t OnMouse(const SEvent& event, CWindowsManager* manager) {
  platform::IWindowSystem& system = platform::Windows();
  switch (event.code) {
    case platform::kMsgMouseMove:
      system.WatchPointerExit(event.window);
      break;
    case platform::kMsgLeftButtonDown:
    case platform::kMsgRightButtonDown:
    case platform::kMsgMiddleButtonDown:
      system.HoldPointer(event.window);
      break;
    case platform::kMsgLeftButtonUp:
    case platform::kMsgRightButtonUp:
    case platform::kMsgMiddleButtonUp:
      system.ReleasePointer();
      break;
    default:
      break;
  }
  if (manager != nullptr) Route(*manager, MouseRecord(event));
  return Default(event);
}

int64_t WithManager(const SEvent& event, CWindowsManager* manager) {
  switch (event.code) {
    case platform::kMsgGetMinMaxInfo: {
      CTndVariant record = Record(event, platform::kMsgGetMinMaxInfo);
      record.SetKey("data", Opaque(static_cast<uintptr_t>(event.lparam)));
      return RouteOrDefault(event, manager, record);
    }
    case platform::kMsgSizing: {
      CTndVariant record = Record(event, platform::kMsgSizing);
      record.SetKey("edge", static_cast<int32_t>(event.wparam));
      record.SetKey("rect", Opaque(static_cast<uintptr_t>(event.lparam)));
      return RouteOrDefault(event, manager, record);
    }
    case platform::kMsgMouseWheel:
    case platform::kMsgMouseHorizontalWheel:
      Route(*manager, WheelRecord(event));
      return Default(event);
    case platform::kMsgLeftButtonDoubleClick:
    case platform::kMsgRightButtonDoubleClick:
    case platform::kMsgMiddleButtonDoubleClick:
    case platform::kMsgMouseLeave:
      Route(*manager, MouseRecord(event));
      return Default(event);
    default:
      // The keys, system keys included, never reach the default handling.
      Route(*manager, KeyboardRecord(event));
      return 0;
  }
}

bool NeedsManager(uint32_t code) {
  switch (code) {
    case platform::kMsgGetMinMaxInfo:
    case platform::kMsgSizing:
    case platform::kMsgMouseWheel:
    case platform::kMsgMouseHorizontalWheel:
    case platform::kMsgLeftButtonDoubleClick:
    case platform::kMsgRightButtonDoubleClick:
    case platform::kMsgMiddleButtonDoubleClick:
    case platform::kMsgMouseLeave:
    case platform::kMsgKeyDown:
    case platform::kMsgKeyUp:
    case platform::kMsgChar:
    case platform::kMsgSysKeyDown:
    case platform::kMsgSysKeyUp:
    case platform::kMsgSysChar:
    case platform::kMsgImeChar:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint32_t TndIsEngineWindowMessage(uint32_t message) {
  switch (message) {
    case platform::kMsgGetMinMaxInfo:
    case 70:
    case platform::kMsgWindowPosChanged:
    case platform::kMsgDisplayChange:
    case platform::kMsgKeyDown:
    case platform::kMsgKeyUp:
    case platform::kMsgChar:
    case platform::kMsgSysKeyDown:
    case platform::kMsgSysChar:
    case platform::kMsgSizing:
    case platform::kMsgImeChar:
    case platform::kMsgMouseLeave:
      return message;
    case platform::kMsgMouseHorizontalWheel:
      return platform::kMsgMouseWheel;
    default:
      return message >= platform::kMsgMouseMove && message <= platform::kMsgMouseWheel ? message : 0;
  }
}

int64_t TndWindowProc(const SEvent& event) {
  CWindowsManager* manager = FindManager();
  switch (event.code) {
    case platform::kMsgMove:
    case platform::kMsgSize:
      return 0;
    case platform::kMsgPaint:
      return OnPaint(event, manager);
    case platform::kMsgSetFocus:
      return OnSetFocus(event, manager);
    case platform::kMsgKillFocus:
      return OnKillFocus(event, manager);
    case platform::kMsgClose:
      return OnClose(event, manager);
    case platform::kMsgEraseBackground:
      return OnEraseBackground(event);
    case platform::kMsgActivateApp:
      if (IWindowApp* app = TndGetWindowApp()) app->SetActive(event.wparam == 1);
      return 0;
    case platform::kMsgSetCursor:
      return OnSetCursor(event);
    case platform::kMsgWindowPosChanged:
      return OnWindowPosChanged(event, manager);
    case platform::kMsgInputLanguageChange:
      if (IWindowApp* app = TndGetWindowApp()) app->ReadKeyboardLayout();
      return 0;
    case platform::kMsgDisplayChange:
      if (CBoss* boss = CBoss::FindInstance()) boss->ScreenResolutionChanged();
      return 0;
    case platform::kMsgMouseMove:
    case platform::kMsgLeftButtonDown:
    case platform::kMsgRightButtonDown:
    case platform::kMsgMiddleButtonDown:
    case platform::kMsgLeftButtonUp:
    case platform::kMsgRightButtonUp:
    case platform::kMsgMiddleButtonUp:
      return OnMouse(event, manager);
    default:
      if (manager == nullptr || !NeedsManager(event.code)) return Default(event);
      return WithManager(event, manager);
  }
}

}  // namespace libvint
