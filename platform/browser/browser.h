#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/browser/browser_records.h"
#include "platform/browser/frame_host.h"
#include "platform/browser/page_fetcher.h"
#include "platform/browser/renderer_backlog.h"
#include "platform/browser/renderer_connection.h"
#include "platform/browser/wpe_view.h"

namespace platform::browser {

class CBrowserHost;
class CClient;
class CFrame;

// One windowless browser of the stand-in and its renderer sub-process. The
// public part is what a client uses (identity, host, frames, reload); the
// rest is driven by CBrowserProcess, CBrowserHost and the test API. A page
// load runs: navigation check (UI thread), fetch and response check (IO
// thread), then on the UI thread loading state on, load start, the document
// to the renderer, sub-frame loads, load end, loading state off, and a paint.
// Frames are plain paints of the background (or the page's body colour).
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
  bool StartRenderer(const std::string& helperPath, const std::vector<std::string>& switches);
  void AnnounceCreated(const std::string& url);
  void DeliverPaints();
  void EndRenderer(int64_t limitMs);
  void JoinRenderer();
  // Reports the browser closed (once) and drops it from the process.
  void FinishClose();

  // The test API's hooks.
  const SWindowInfo& GetWindowInfo() const { return m_windowInfo; }
  const SBrowserSettings& GetBrowserSettings() const { return m_settings; }
  std::vector<std::string> GetLog() const;
  std::vector<std::string> GetConsoleLines() const;
  pid_t GetRendererPid() const;
  bool IsRendererAlive() const;
  void KillRenderer();
  void ShowPopup(const SRect& rect);
  void HidePopup();
  void ChangeCursor(int32_t type);
  const CRendererBacklog& GetRendererBacklog() const { return *m_backlog; }
  // True when the browser shows its pages through the web engine.
  bool HasWebView() const { return m_web != nullptr; }

  // The web engine view's events, on the UI thread.
  void OnWebLoadStarted(const std::string& url);
  void OnWebLoadCommitted(const std::string& url);
  void OnWebResponse(const std::string& url, int status, const std::multimap<std::string, std::string>& headers);
  void OnWebLoadFinished(const std::string& url, int status);
  void OnWebLoadFailed(const std::string& url, int32_t code, const std::string& text);
  void OnWebTitle(const std::string& title);
  void OnWebNavigation(uint64_t decision, const std::string& url, bool isRedirect, bool userGesture);
  void OnWebNavigationRefused(const std::string& url);
  void OnWebPopup(const std::string& url, bool userGesture);
  void OnWebProcessEnded();
  void OnWebProcessMessage(const std::string& name, const std::shared_ptr<CListValue>& arguments);

 private:
  struct SFrameState {
    std::shared_ptr<CFrame> frame;
    uint64_t loadGeneration = 0;
  };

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
  void Navigate(const std::string& frameId, const std::string& url, bool isRedirect, int redirectsLeft);
  void FetchOnIoThread(const std::shared_ptr<CFrame>& frame, const std::string& url, uint64_t generation,
                       int redirectsLeft);
  void FinishLoad(const std::shared_ptr<CFrame>& frame, const std::string& url, uint64_t generation, int redirectsLeft,
                  const CPageFetcher::SResult& result);
  void FailLoad(const std::shared_ptr<CFrame>& frame, int32_t code, const std::string& text, const std::string& url);
  void LoadSubFrames(const std::string& baseUrl, const std::string& body);
  void OnRendererFrame(const CWireFrame& frame);
  void OnRendererEnded(bool asked);
  void AddLog(std::string line);
  uint64_t NextGeneration(const std::string& frameId);
  bool IsCurrent(const std::string& frameId, uint64_t generation) const;
  uint32_t PaintColour() const;

  const int m_identifier;
  std::shared_ptr<CClient> m_client;
  SWindowInfo m_windowInfo;
  SBrowserSettings m_settings;
  std::shared_ptr<CBrowserHost> m_host;
  // Outlives the browser in the tasks that carry the renderer's frames.
  std::shared_ptr<CRendererBacklog> m_backlog;

  mutable std::mutex m_lock;
  std::map<std::string, SFrameState> m_frames;
  int m_nextFrameNumber = 1;
  std::vector<std::string> m_log;
  std::vector<std::string> m_console;
  uint32_t m_pageColour = 0;
  bool m_hasPageColour = false;

  // The frame whose OnLoadStart runs now (UI thread only).
  std::string m_loadStartingFrameId;
  CRendererConnection m_renderer;
  // The web engine's view when the browser process runs on the engine.
  std::shared_ptr<CWpeView> m_web;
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
