#pragma once

#include <cstdint>

// The numbers the window system's messages carry. They keep Windows'
// numbering, because the engine decodes messages by number and packing (see
// window_system.h for the packing).
namespace platform {

inline constexpr uint32_t kMsgMove = 3;
inline constexpr uint32_t kMsgSize = 5;
inline constexpr uint32_t kMsgSetFocus = 7;
inline constexpr uint32_t kMsgKillFocus = 8;
inline constexpr uint32_t kMsgPaint = 15;
inline constexpr uint32_t kMsgClose = 16;
inline constexpr uint32_t kMsgQuit = 18;
inline constexpr uint32_t kMsgEraseBackground = 20;
inline constexpr uint32_t kMsgActivateApp = 28;
inline constexpr uint32_t kMsgSetCursor = 32;
inline constexpr uint32_t kMsgGetMinMaxInfo = 36;
inline constexpr uint32_t kMsgWindowPosChanged = 71;
inline constexpr uint32_t kMsgInputLanguageChange = 81;
inline constexpr uint32_t kMsgDisplayChange = 126;
inline constexpr uint32_t kMsgKeyDown = 256;
inline constexpr uint32_t kMsgKeyUp = 257;
inline constexpr uint32_t kMsgChar = 258;
inline constexpr uint32_t kMsgSysKeyDown = 260;
inline constexpr uint32_t kMsgSysKeyUp = 261;
inline constexpr uint32_t kMsgSysChar = 262;
inline constexpr uint32_t kMsgTimer = 275;
inline constexpr uint32_t kMsgMouseMove = 512;
inline constexpr uint32_t kMsgLeftButtonDown = 513;
inline constexpr uint32_t kMsgLeftButtonUp = 514;
inline constexpr uint32_t kMsgLeftButtonDoubleClick = 515;
inline constexpr uint32_t kMsgRightButtonDown = 516;
inline constexpr uint32_t kMsgRightButtonUp = 517;
inline constexpr uint32_t kMsgRightButtonDoubleClick = 518;
inline constexpr uint32_t kMsgMiddleButtonDown = 519;
inline constexpr uint32_t kMsgMiddleButtonUp = 520;
inline constexpr uint32_t kMsgMiddleButtonDoubleClick = 521;
inline constexpr uint32_t kMsgMouseWheel = 522;
inline constexpr uint32_t kMsgMouseHorizontalWheel = 526;
inline constexpr uint32_t kMsgSizing = 532;
inline constexpr uint32_t kMsgImeChar = 646;
inline constexpr uint32_t kMsgMouseLeave = 675;

// Button and modifier bits in the wParam of mouse and wheel messages.
inline constexpr uint64_t kMkLeftButton = 0x0001;
inline constexpr uint64_t kMkRightButton = 0x0002;
inline constexpr uint64_t kMkShift = 0x0004;
inline constexpr uint64_t kMkControl = 0x0008;
inline constexpr uint64_t kMkMiddleButton = 0x0010;

// The wParam of a close (16) for a window that is already gone (another
// program destroyed it): nothing can be asked in it, so the close cannot be
// refused.
inline constexpr uint64_t kCloseWindowGone = 1;

// One wheel notch.
inline constexpr int32_t kWheelDelta = 120;

// Hit-test code in the low word of the lParam of message 32.
inline constexpr uint16_t kHitClient = 1;

// Flags of a window position change (SWindowPos::flags).
inline constexpr uint32_t kSwpNoSize = 0x0001;
inline constexpr uint32_t kSwpNoMove = 0x0002;
inline constexpr uint32_t kSwpNoZOrder = 0x0004;
inline constexpr uint32_t kSwpNoActivate = 0x0010;
inline constexpr uint32_t kSwpAsyncWindowPos = 0x4000;

// Sizing edges in the wParam of message 532.
inline constexpr uint32_t kSizeLeft = 1;
inline constexpr uint32_t kSizeRight = 2;
inline constexpr uint32_t kSizeTop = 3;
inline constexpr uint32_t kSizeTopLeft = 4;
inline constexpr uint32_t kSizeTopRight = 5;
inline constexpr uint32_t kSizeBottom = 6;
inline constexpr uint32_t kSizeBottomLeft = 7;
inline constexpr uint32_t kSizeBottomRight = 8;

// Style bits of a window, which decide its frame.
inline constexpr uint32_t kStyleBorder = 0x00800000;
inline constexpr uint32_t kStyleDialogFrame = 0x00400000;
inline constexpr uint32_t kStyleCaption = 0x00C00000;  // border and dialog frame together
inline constexpr uint32_t kStyleSystemMenu = 0x00080000;
inline constexpr uint32_t kStyleThickFrame = 0x00040000;
inline constexpr uint32_t kStyleMinimiseBox = 0x00020000;
inline constexpr uint32_t kStyleMaximiseBox = 0x00010000;
inline constexpr uint32_t kStylePopup = 0x80000000;
inline constexpr uint32_t kStyleOverlappedWindow = 0x00CF0000;

// Virtual keys the window system itself treats specially.
inline constexpr uint16_t kVkLeftButton = 0x01;
inline constexpr uint16_t kVkRightButton = 0x02;
inline constexpr uint16_t kVkMiddleButton = 0x04;
inline constexpr uint16_t kVkShift = 0x10;
inline constexpr uint16_t kVkControl = 0x11;
inline constexpr uint16_t kVkMenu = 0x12;  // Alt
inline constexpr uint16_t kVkCapital = 0x14;
inline constexpr uint16_t kVkF4 = 0x73;
inline constexpr uint16_t kVkF10 = 0x79;
inline constexpr uint16_t kVkNumLock = 0x90;
inline constexpr uint16_t kVkLeftShift = 0xA0;
inline constexpr uint16_t kVkRightShift = 0xA1;
inline constexpr uint16_t kVkLeftControl = 0xA2;
inline constexpr uint16_t kVkRightControl = 0xA3;
inline constexpr uint16_t kVkLeftMenu = 0xA4;
inline constexpr uint16_t kVkRightMenu = 0xA5;

// Scan codes of the modifier keys; the right-hand Ctrl and Alt share the
// left-hand codes and carry the extended bit.
inline constexpr uint8_t kScanLeftShift = 0x2A;
inline constexpr uint8_t kScanRightShift = 0x36;
inline constexpr uint8_t kScanControl = 0x1D;
inline constexpr uint8_t kScanAlt = 0x38;

}  // namespace platform
