#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/browser/browser_records.h"
#include "platform/browser/frame_host.h"
#include "platform/browser/web_engine_view.h"

namespace platform::browser {

class CBrowserHost;
class CClient;
class CFrame;
class IWpeViewSink;

// One windowless browser and its web engine view. The public part is what a
// client uses (identity, host, frames, reload); the rest is driven by
// CBrowserProcess, CBrowserHost, the engine view's events (moved to the UI
// thread) and the test API. Only the main frame is known to the client:
// sub-frames load with their page. Paints are the engine's frames (the
// background before its first one).
class CBrowser : public IFrameHost, public std::enable_shared_from_this<CBrowser> {
 public:
  CBrowser(int identifier, std::shared_ptr<CClient> client, const SWindowInfo& windowInfo,
           const SBrowserSettings& settings);
  ~CBrowser() override;

  int GetIdentifier() const { return m_identifier; }
  bool IsSame(const std::shared_ptr<CBrowser>& other) const { return other && other->m_identifier == m_identifier; }
  std::shared_ptr<CBrowserHost> GetHost();
  std::shared_ptr<CFrame> GetMainFrame() const;
  // Null when no frame of this browser has the identifier.
  std::shared_ptr<CFrame> GetFrameByIdentifier(const std::string& identifier) const;
  void Reload();
  void ReloadIgnoreCache();

  // IFrameHost; UI thread.
  void NavigateFrame(const std::string& frameId, const std::string& url) override;
  void ExecuteScriptInFrame(const std::string& frameId, const std::string& code, const std::string& scriptUrl,
                            int startLine) override;
  void SendProcessMessageFromFrame(const std::string& frameId, EProcessId target,
                                   const std::shared_ptr<CProcessMessage>& message) override;

  // Host operations (CBrowserHost checks the thread).
  void CloseBrowser(bool force);
  void SetFocus(bool focus);
  void WasResized();
  void Invalidate(EPaintElementType type);
  void SendMouseClickEvent(const SMouseEvent& event, EMouseButton button, bool mouseUp, int clickCount);
  void SendMouseMoveEvent(const SMouseEvent& event, bool mouseLeave);
  void SendMouseWheelEvent(const SMouseEvent& event, int deltaX, int deltaY);
  void SendKeyEvent(const SKeyEvent& event);

  // Driven by CBrowserProcess.
  bool Start();
  void AnnounceCreated(const std::string& url);
  void DeliverPaints();
  // Drops the engine view, which ends its web process.
  void End();
  // Reports the browser closed (once) and drops it from the process.
  void FinishClose();

  // The test API's hooks.
  const SWindowInfo& GetWindowInfo() const { return m_windowInfo; }
  const SBrowserSettings& GetBrowserSettings() const { return m_settings; }
  std::vector<std::string> GetLog() const;
  // The web process that shows the page: its id (0 before it reported and
  // after it ended), and a crash of it.
  pid_t GetRendererPid() const;
  bool IsRendererAlive() const;
  void KillRenderer();
  void ShowPopup(const SRect& rect);
  void HidePopup();
  void ChangeCursor(int32_t type);

  // The web engine view's events, on the UI thread.
  void OnWebLoadStarted(const std::string& url);
  void OnWebLoadCommitted(const std::string& url);
  void OnWebResponse(const std::string& url, int status, const std::multimap<std::string, std::string>& headers);
  void OnWebLoadFinished(const std::string& url, int status);
  void OnWebLoadFailed(const std::string& url, int32_t code, const std::string& text);
  void OnWebTitle(const std::string& title);
  void OnWebNavigation(uint64_t decision, const std::string& url, bool isRedirect, bool userGesture);
  void OnWebNavigationRefused(const std::string& url, bool mainFrame);
  void OnWebPopup(const std::string& url, bool userGesture);
  void OnWebProcessEnded();
  void OnWebProcessMessage(const std::string& name, const std::shared_ptr<CListValue>& arguments);

 private:
  bool StartWebView();
  void CloseWebView();
  void SendWebClick(const SMouseEvent& event, EMouseButton button, bool mouseUp);
  void SendWebWheel(const SMouseEvent& event, int deltaX, int deltaY);
  void SendWebKey(const SKeyEvent& event);
  // The engine's modifier flags of the layer's.
  static uint32_t WebModifiers(uint32_t modifiers);
  void SendWebProcessMessage(const std::string& frameId, const std::shared_ptr<CProcessMessage>& message);
  // Paints the web view's frame when it changed or `all` asks for it.
  void PaintWebView(bool all);
  void Navigate(const std::string& frameId, const std::string& url);
  void FailLoad(const std::shared_ptr<CFrame>& frame, int32_t code, const std::string& text, const std::string& url);
  void AddLog(std::string line);

  const int m_identifier;
  std::shared_ptr<CClient> m_client;
  SWindowInfo m_windowInfo;
  SBrowserSettings m_settings;
  std::shared_ptr<CBrowserHost> m_host;

  mutable std::mutex m_lock;
  std::shared_ptr<CFrame> m_mainFrame;
  std::vector<std::string> m_log;

  // The frame whose OnLoadStart runs now (UI thread only).
  std::string m_loadStartingFrameId;
  // Null once the browser closed.
  std::shared_ptr<IWebEngineView> m_web;
  std::shared_ptr<IWpeViewSink> m_webSink;
  bool m_webLoading = false;
  // The address of the last navigation let go, until its load starts.
  std::string m_webAskedUrl;
  bool m_closing = false;
  bool m_closed = false;
  bool m_viewDirty = false;
  bool m_popupVisible = false;
  bool m_popupDirty = false;
  SRect m_popupRect;
  int m_popupId = 0;
};

}  // namespace platform::browser
