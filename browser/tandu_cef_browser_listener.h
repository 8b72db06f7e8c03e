#pragma once

#include <cstdint>

namespace TanduRodado::CEFBrowser {

class ITanduCEFBrowserClient;

// What a web view is told by its browser client, on the main thread. Wide
// texts are UTF-16 (one unit per wchar_t), frame identifiers UTF-8; pixel
// buffers are BGRA, width x height x 4 bytes, valid during the call only.
class ITanduCEFBrowserListener {
 public:
  virtual ~ITanduCEFBrowserListener() = default;
  virtual void OnWebViewCreated(ITanduCEFBrowserClient* client) = 0;
  virtual void OnBrowserClosed() = 0;
  virtual void OnPaint(const void* buffer, int32_t width, int32_t height) = 0;
  virtual void OnPopupPaint(const void* buffer, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void OnAcceleratedPaint(void* sharedHandle, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  bool popup) = 0;
  virtual void OnCursorChange(int32_t cursorType) = 0;
  virtual bool GetScreenPoint(int32_t viewX, int32_t viewY, int32_t& screenX, int32_t& screenY) = 0;
  virtual void OnTitleChange(const char* title) = 0;
  virtual void OnLoadingStarted() = 0;
  virtual void OnLoadingStopped() = 0;
  virtual void OnBrowserClientLoadFailed(const char* frameId, const wchar_t* failedUrl, bool mainFrame,
                                         int32_t errorCode, const wchar_t* errorText) = 0;
  virtual void OnBrowserClientLoadFinished(const char* frameId, const wchar_t* url, bool mainFrame,
                                           int32_t httpStatus) = 0;
  virtual void OnStartLoading(const wchar_t* url) = 0;
  // True cancels the navigation.
  virtual bool OnBeforeNavigate(const wchar_t* url) = 0;
  // The same with the frame that navigates; listeners that trust only the
  // page itself (the login page's registration links) tell frames apart.
  virtual bool OnBeforeNavigateInFrame(const wchar_t* url, bool mainFrame) {
    (void)mainFrame;
    return OnBeforeNavigate(url);
  }
  // True lets the popup open.
  virtual bool OnBeforePopup(const wchar_t* frameUrl, const wchar_t* targetUrl) = 0;
  virtual void OnBindingsReady(const char* frameId, const wchar_t* frameUrl, bool mainFrame) = 0;
};

}  // namespace TanduRodado::CEFBrowser
