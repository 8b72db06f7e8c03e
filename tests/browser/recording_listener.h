#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "browser/tandu_cef_browser_listener.h"

// A web view's listener that records what its browser client tells it, one
// line per call, in order.
class CRecordingListener : public TanduRodado::CEFBrowser::ITanduCEFBrowserListener {
 public:
  void OnWebViewCreated(TanduRodado::CEFBrowser::ITanduCEFBrowserClient* client) override;
  void OnBrowserClosed() override;
  void OnPaint(const void* buffer, int32_t width, int32_t height) override;
  void OnPopupPaint(const void* buffer, int32_t x, int32_t y, int32_t width, int32_t height) override;
  void OnAcceleratedPaint(void* sharedHandle, int32_t left, int32_t top, int32_t right, int32_t bottom,
                          bool popup) override;
  void OnCursorChange(int32_t cursorType) override;
  bool GetScreenPoint(int32_t viewX, int32_t viewY, int32_t& screenX, int32_t& screenY) override;
  void OnTitleChange(const char* title) override;
  void OnLoadingStarted() override;
  void OnLoadingStopped() override;
  void OnBrowserClientLoadFailed(const char* frameId, const wchar_t* failedUrl, bool mainFrame, int32_t errorCode,
                                 const wchar_t* errorText) override;
  void OnBrowserClientLoadFinished(const char* frameId, const wchar_t* url, bool mainFrame,
                                   int32_t httpStatus) override;
  void OnStartLoading(const wchar_t* url) override;
  bool OnBeforeNavigate(const wchar_t* url) override;
  bool OnBeforePopup(const wchar_t* frameUrl, const wchar_t* targetUrl) override;
  void OnBindingsReady(const char* frameId, const wchar_t* frameUrl, bool mainFrame) override;

  std::vector<std::string> Events() const;
  // True when a recorded line starts with the text.
  bool Has(const std::string& prefix) const;
  size_t Count(const std::string& prefix) const;
  std::string LastTitle() const;
  // The first pixel of the last view paint as BGRA bytes packed little-endian.
  uint32_t LastPaintPixel() const;
  TanduRodado::CEFBrowser::ITanduCEFBrowserClient* Client() const;

  // Navigations whose URL contains this text are cancelled.
  void VetoNavigationsContaining(const std::string& text);
  void AllowPopups(bool allow);

 private:
  void Add(std::string line);

  mutable std::mutex m_lock;
  std::vector<std::string> m_events;
  std::string m_title;
  uint32_t m_lastPixel = 0;
  TanduRodado::CEFBrowser::ITanduCEFBrowserClient* m_client = nullptr;
  std::string m_veto;
  bool m_allowPopups = false;
};
