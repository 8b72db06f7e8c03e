#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The plain records and constants of the browser framework layer: what the
// client passes in (settings, window information, browser settings, input
// events, cookies) and what callbacks pass out (rectangles, element types).
namespace platform::browser {

struct SRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

enum class EPaintElementType { kView, kPopup };
enum class EMouseButton { kLeft, kMiddle, kRight };
enum class EKeyEventType { kRawKeyDown, kKeyDown, kKeyUp, kChar };
enum class ECookieSameSite { kUnspecified, kNoRestriction, kLax, kStrict };
enum class ECookiePriority { kLow, kMedium, kHigh };
enum class ETransitionType { kLink, kExplicit };
enum class ERuntimeStyle { kDefault, kChrome, kAlloy };
enum class EState { kDefault, kEnabled, kDisabled };

// Modifier flags of mouse and key events.
constexpr uint32_t kEventFlagCapsLockOn = 1;
constexpr uint32_t kEventFlagShiftDown = 2;
constexpr uint32_t kEventFlagControlDown = 4;
constexpr uint32_t kEventFlagAltDown = 8;
constexpr uint32_t kEventFlagLeftMouseButton = 0x10;
constexpr uint32_t kEventFlagMiddleMouseButton = 0x20;
constexpr uint32_t kEventFlagRightMouseButton = 0x40;
constexpr uint32_t kEventFlagCommandDown = 0x80;
constexpr uint32_t kEventFlagNumLockOn = 0x100;

// Cursor types reported by OnCursorChange.
constexpr int32_t kCursorPointer = 0;
constexpr int32_t kCursorCross = 1;
constexpr int32_t kCursorHand = 2;
constexpr int32_t kCursorIBeam = 3;
constexpr int32_t kCursorWait = 4;

// Network error codes of failed loads.
constexpr int32_t kErrFailed = -2;
constexpr int32_t kErrAborted = -3;
constexpr int32_t kErrFileNotFound = -6;
constexpr int32_t kErrTimedOut = -7;
constexpr int32_t kErrConnectionRefused = -102;
constexpr int32_t kErrNameNotResolved = -105;
constexpr int32_t kErrCertInvalid = -207;
constexpr int32_t kErrDisallowedUrlScheme = -301;
constexpr int32_t kErrTooManyRedirects = -310;

struct SMouseEvent {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t modifiers = 0;
};

struct SKeyEvent {
  EKeyEventType type = EKeyEventType::kRawKeyDown;
  uint32_t modifiers = 0;
  int32_t windowsKeyCode = 0;
  int32_t nativeKeyCode = 0;
  int32_t isSystemKey = 0;
  char16_t character = 0;
  char16_t unmodifiedCharacter = 0;
  int32_t focusOnEditableField = 0;
};

// An empty domain makes a host-only cookie of the URL it is set for.
struct SCookie {
  std::string name;
  std::string value;
  std::string domain;
  std::string path;
  bool secure = false;
  bool httpOnly = false;
  bool hasExpires = false;
  ECookieSameSite sameSite = ECookieSameSite::kUnspecified;
  ECookiePriority priority = ECookiePriority::kMedium;
};

// What initialisation is given. Empty texts leave the layer's defaults.
struct SSettings {
  bool noSandbox = false;
  bool externalMessagePump = false;
  bool multiThreadedMessageLoop = false;
  bool windowlessRenderingEnabled = false;
  bool commandLineArgsDisabled = false;
  std::string resourcesDirPath;
  std::string localesDirPath;
  std::string rootCachePath;
  std::string cachePath;
  int32_t persistSessionCookies = 0;
  std::string userAgent;
  std::string userAgentProduct;
  std::string logFile;
  int32_t logSeverity = 0;
  int32_t remoteDebuggingPort = 0;
  // Folders (absolute, without a trailing "/") whose files the web engine's
  // pages may load as file: URLs; none by default.
  std::vector<std::string> fileRoots;
  // The folder of the web-process extension module (the helper's bridge),
  // loaded into every web process of the web engine; empty for none.
  std::string webExtensionDirectory;
};

struct SWindowInfo {
  bool windowless = false;
  uintptr_t parentWindow = 0;
  ERuntimeStyle runtimeStyle = ERuntimeStyle::kDefault;
  SRect bounds;
};

struct SBrowserSettings {
  int32_t windowlessFrameRate = 30;
  EState webgl = EState::kDefault;
  // ARGB; alpha 0 makes the page background transparent.
  uint32_t backgroundColor = 0;
};

// The program's arguments, as the entry got them.
struct SMainArgs {
  int argc = 0;
  char** argv = nullptr;
};

struct SContextMenuParams {
  int32_t x = 0;
  int32_t y = 0;
};

}  // namespace platform::browser
