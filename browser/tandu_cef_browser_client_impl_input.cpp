#include <climits>
#include <cstdlib>

#include "browser/tandu_cef_browser_client_impl.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_host.h"

namespace TanduRodado::CEFBrowser {

namespace {

using namespace platform::browser;

constexpr int32_t kMessageLeftDown = 513;
constexpr int32_t kMessageLeftUp = 514;
constexpr int32_t kMessageRightDown = 516;
constexpr int32_t kMessageRightUp = 517;
constexpr int32_t kMessageMiddleDown = 519;
constexpr int32_t kMessageMiddleUp = 520;
constexpr int32_t kMessageMouseLeave = 675;
constexpr int32_t kMessageKeyDown = 256;
constexpr int32_t kMessageKeyUp = 257;
constexpr int32_t kMessageChar = 258;
constexpr int32_t kWheelUnitsPerNotch = 120;

// The record's value as an int32: integers and floats (clamped), bools as
// 0 or 1, text through a decimal conversion; anything else, or a failed
// conversion, is 0.
int32_t ReadInt(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  if (!record.TryGet(key, &value) || value == nullptr) {
    return 0;
  }
  switch (value->GetType()) {
    case CTndVariant::TYPE_STRING: {
      const TTndString<char>& text = value->GetStringRef();
      char* end = nullptr;
      const long long number = std::strtoll(text.c_str(), &end, 10);
      if (end == text.c_str()) {
        return 0;
      }
      return number > INT32_MAX ? INT32_MAX : (number < INT32_MIN ? INT32_MIN : static_cast<int32_t>(number));
    }
    default:
      return value->IsNumber() || value->GetType() == CTndVariant::TYPE_BOOL ? value->ToInt32() : 0;
  }
}

bool ReadBool(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) && value != nullptr && value->ToBool();
}

bool Has(const CTndVariant& record, const char* key) { return record.HasKey(key); }

}  // namespace

uint32_t CTanduCEFBrowserClientImpl::Modifiers(const CTndVariant& record, bool withControlAndAlt) const {
  uint32_t modifiers = 0;
  if (ReadBool(record, "shift")) {
    modifiers |= kEventFlagShiftDown;
  }
  if (withControlAndAlt && ReadBool(record, "ctrl")) {
    modifiers |= kEventFlagControlDown;
  }
  if (withControlAndAlt && ReadBool(record, "alt")) {
    modifiers |= kEventFlagAltDown;
  }
  if (Has(record, "cmd") && ReadBool(record, "cmd")) {
    modifiers |= kEventFlagCommandDown;
  }
  return modifiers;
}

uint32_t CTanduCEFBrowserClientImpl::MouseModifiers(const CTndVariant& record) {
  uint32_t modifiers = Modifiers(record, true);
  if (Has(record, "lbutton")) {
    m_leftHeld = ReadBool(record, "lbutton");
  }
  if (Has(record, "mbutton")) {
    m_middleHeld = ReadBool(record, "mbutton");
  }
  if (Has(record, "rbutton")) {
    m_rightHeld = ReadBool(record, "rbutton");
  }
  if (m_leftHeld) {
    modifiers |= kEventFlagLeftMouseButton;
  }
  if (m_middleHeld) {
    modifiers |= kEventFlagMiddleMouseButton;
  }
  if (m_rightHeld) {
    modifiers |= kEventFlagRightMouseButton;
  }
  return modifiers;
}

void CTanduCEFBrowserClientImpl::SendMouseClick(int32_t x, int32_t y, const CTndVariant& record) {
  if (!m_browser) {
    return;
  }
  EMouseButton button = EMouseButton::kLeft;
  bool mouseUp = true;
  switch (ReadInt(record, "message")) {
    case kMessageLeftDown:
      mouseUp = false;
      m_leftHeld = true;
      break;
    case kMessageLeftUp:
      m_leftHeld = false;
      break;
    case kMessageRightDown:
      button = EMouseButton::kRight;
      mouseUp = false;
      m_rightHeld = true;
      break;
    case kMessageRightUp:
      button = EMouseButton::kRight;
      m_rightHeld = false;
      break;
    case kMessageMiddleDown:
      button = EMouseButton::kMiddle;
      mouseUp = false;
      m_middleHeld = true;
      break;
    case kMessageMiddleUp:
      button = EMouseButton::kMiddle;
      m_middleHeld = false;
      break;
    default:
      break;
  }
  const SMouseEvent event{x, y, MouseModifiers(record)};
  m_browser->GetHost()->SendMouseClickEvent(event, button, mouseUp, 1);
}

void CTanduCEFBrowserClientImpl::SendMouseMove(int32_t x, int32_t y, const CTndVariant& record) {
  if (!m_browser) {
    return;
  }
  const SMouseEvent event{x, y, MouseModifiers(record)};
  m_browser->GetHost()->SendMouseMoveEvent(event, ReadInt(record, "message") == kMessageMouseLeave);
}

void CTanduCEFBrowserClientImpl::SendMouseWheel(int32_t x, int32_t y, const CTndVariant& record) {
  if (!m_browser) {
    return;
  }
  const SMouseEvent event{x, y, MouseModifiers(record)};
  const int64_t deltaX =
      static_cast<int64_t>(Has(record, "deltaX") ? ReadInt(record, "deltaX") : 0) * kWheelUnitsPerNotch;
  const int64_t deltaY = static_cast<int64_t>(ReadInt(record, "delta")) * kWheelUnitsPerNotch;
  auto clamp = [](int64_t value) {
    return static_cast<int>(value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : value));
  };
  m_browser->GetHost()->SendMouseWheelEvent(event, clamp(deltaX), clamp(deltaY));
}

void CTanduCEFBrowserClientImpl::SendKey(const CTndVariant& record) {
  if (!m_browser) {
    return;
  }
  SKeyEvent event;
  switch (ReadInt(record, "message")) {
    case kMessageKeyDown:
      event.type = EKeyEventType::kKeyDown;
      break;
    case kMessageKeyUp:
      event.type = EKeyEventType::kKeyUp;
      break;
    case kMessageChar:
      event.type = EKeyEventType::kChar;
      break;
    default:
      event.type = EKeyEventType::kRawKeyDown;
      break;
  }
  event.modifiers = Modifiers(record, event.type != EKeyEventType::kChar);
  if (ReadBool(record, "numlock")) {
    event.modifiers |= kEventFlagNumLockOn;
  }
  if (ReadBool(record, "capslock")) {
    event.modifiers |= kEventFlagCapsLockOn;
  }
  event.windowsKeyCode = ReadInt(record, "key");
  event.nativeKeyCode = Has(record, "nativeKey") ? ReadInt(record, "nativeKey") : event.windowsKeyCode;
  event.character = static_cast<char16_t>(static_cast<int16_t>(ReadInt(record, "char")));
  event.unmodifiedCharacter = event.character;
  m_browser->GetHost()->SendKeyEvent(event);
}

}  // namespace TanduRodado::CEFBrowser
