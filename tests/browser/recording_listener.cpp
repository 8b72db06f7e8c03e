#include "tests/browser/recording_listener.h"

#include <cstdio>

#include "foundation/string.h"

namespace {

std::string Narrow(const wchar_t* text) { return TndWideToUtf8(TTndString<wchar_t>(text ? text : L"")); }

}  // namespace

void CRecordingListener::OnWebViewCreated(TanduRodado::CEFBrowser::ITanduCEFBrowserClient* client) {
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_client = client;
  }
  Add("created");
}

void CRecordingListener::OnBrowserClosed() { Add("closed"); }

void CRecordingListener::OnPaint(const void* buffer, int32_t width, int32_t height) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_lastPixel = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  }
  Add("paint " + std::to_string(width) + "x" + std::to_string(height));
}

void CRecordingListener::OnPopupPaint(const void* buffer, int32_t x, int32_t y, int32_t width, int32_t height) {
  char line[96];
  std::snprintf(line, sizeof line, "popuppaint %s %d %d %d %d", buffer ? "buffer" : "null", x, y, width, height);
  Add(line);
}

void CRecordingListener::OnAcceleratedPaint(void*, int32_t, int32_t, int32_t, int32_t, bool) {
  Add("acceleratedpaint");
}

void CRecordingListener::OnCursorChange(int32_t cursorType) { Add("cursor " + std::to_string(cursorType)); }

bool CRecordingListener::GetScreenPoint(int32_t viewX, int32_t viewY, int32_t& screenX, int32_t& screenY) {
  screenX = viewX + 100;
  screenY = viewY + 200;
  return true;
}

void CRecordingListener::OnTitleChange(const char* title) {
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_title = title;
  }
  Add(std::string("title ") + title);
}

void CRecordingListener::OnLoadingStarted() { Add("loading started"); }

void CRecordingListener::OnLoadingStopped() { Add("loading stopped"); }

void CRecordingListener::OnBrowserClientLoadFailed(const char*, const wchar_t* failedUrl, bool mainFrame,
                                                   int32_t errorCode, const wchar_t* errorText) {
  Add(std::string("failed ") + (mainFrame ? "main " : "sub ") + std::to_string(errorCode) + " " + Narrow(errorText) +
      " " + Narrow(failedUrl));
}

void CRecordingListener::OnBrowserClientLoadFinished(const char*, const wchar_t* url, bool mainFrame,
                                                     int32_t httpStatus) {
  Add(std::string("finished ") + (mainFrame ? "main " : "sub ") + std::to_string(httpStatus) + " " + Narrow(url));
}

void CRecordingListener::OnStartLoading(const wchar_t* url) { Add("start " + Narrow(url)); }

bool CRecordingListener::OnBeforeNavigate(const wchar_t* url) {
  const std::string text = Narrow(url);
  Add("navigate " + text);
  const std::lock_guard<std::mutex> hold(m_lock);
  return !m_veto.empty() && text.find(m_veto) != std::string::npos;
}

bool CRecordingListener::OnBeforePopup(const wchar_t* frameUrl, const wchar_t* targetUrl) {
  Add("popup " + Narrow(frameUrl) + " " + Narrow(targetUrl));
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_allowPopups;
}

void CRecordingListener::OnBindingsReady(const char*, const wchar_t* frameUrl, bool mainFrame) {
  Add(std::string("bindings ") + (mainFrame ? "main " : "sub ") + Narrow(frameUrl));
}

std::vector<std::string> CRecordingListener::Events() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_events;
}

bool CRecordingListener::Has(const std::string& prefix) const { return Count(prefix) > 0; }

size_t CRecordingListener::Count(const std::string& prefix) const {
  const std::lock_guard<std::mutex> hold(m_lock);
  size_t count = 0;
  for (const std::string& line : m_events) {
    count += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  }
  return count;
}

std::string CRecordingListener::LastTitle() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_title;
}

uint32_t CRecordingListener::LastPaintPixel() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_lastPixel;
}

TanduRodado::CEFBrowser::ITanduCEFBrowserClient* CRecordingListener::Client() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_client;
}

void CRecordingListener::VetoNavigationsContaining(const std::string& text) {
  const std::lock_guard<std::mutex> hold(m_lock);
  m_veto = text;
}

void CRecordingListener::AllowPopups(bool allow) {
  const std::lock_guard<std::mutex> hold(m_lock);
  m_allowPopups = allow;
}

void CRecordingListener::Add(std::string line) {
  const std::lock_guard<std::mutex> hold(m_lock);
  m_events.push_back(std::move(line));
}
