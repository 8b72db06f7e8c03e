#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/browser/browser_records.h"
#include "platform/browser/list_value.h"
#include "platform/browser/web_engine_view.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GError GError;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitNavigationAction WebKitNavigationAction;
struct wpe_view_backend_exportable_fdo;
struct wpe_fdo_shm_exported_buffer;

namespace platform::browser {

class IWpeViewSink;

// One web engine view of a windowless browser, on an exportable fdo
// back-end in shared-memory mode. Every buffer the engine exports is copied
// on the engine loop (only the rows that changed) into the view's frame and
// given back to the engine at once; the next frame is asked for no sooner
// than the frame rate allows. Owned by its CBrowser; made, driven and
// closed from any thread (the engine calls go to the engine loop), the sink
// called on the engine loop.
class CWpeView : public IWebEngineView, public std::enable_shared_from_this<CWpeView> {
 public:
  using SConfig = IWebEngineView::SConfig;

  // The rows [top, bottom) a copy changed.
  struct SBand {
    int32_t top = 0;
    int32_t bottom = 0;
  };
  // Copies the rows of the BGRA source (width x height, `stride` bytes a
  // row) that differ from the frame's (every row when `all`) into the frame
  // (width x height x 4 bytes); the band of the rows copied.
  static SBand CopyChangedRows(const uint8_t* source, int32_t width, int32_t height, int32_t stride,
                               std::vector<uint8_t>& frame, bool all);

  // True for http and https URLs, about:blank, and file: URLs of a file
  // under one of the roots (no ".." segment, no host).
  static bool IsAllowedUrl(const std::string& url, const std::vector<std::string>& fileRoots);
  // True for a URL of a scheme no loader of the engine knows.
  static bool IsLinkScheme(const std::string& url);

  // Null when the engine is not started.
  static std::shared_ptr<CWpeView> Create(std::weak_ptr<IWpeViewSink> sink, const SConfig& config);
  ~CWpeView() override;
  CWpeView(const CWpeView&) = delete;
  CWpeView& operator=(const CWpeView&) = delete;

  // IWebEngineView
  void LoadUrl(const std::string& url) override;
  void Reload(bool ignoreCache) override;
  void Resize(int32_t width, int32_t height) override;
  void SetFocus(bool focus) override;
  void RunScript(const std::string& code) override;
  void AddDocumentStartScript(const std::string& code) override;
  void ClearDocumentStartScripts() override;
  void SendPointerMove(int32_t x, int32_t y, uint32_t modifiers) override;
  void SendPointerButton(int32_t x, int32_t y, uint32_t button, bool pressed, uint32_t modifiers) override;
  void SendAxis(int32_t x, int32_t y, uint32_t axis, int32_t value, uint32_t modifiers) override;
  void SendKey(uint32_t keysym, bool pressed, uint32_t modifiers) override;
  void SendMessage(const std::string& name, const CListValue& arguments) override;
  uint64_t GetPageId() const override { return m_pageId.load(); }
  void SetPageId(uint64_t pageId) override { m_pageId.store(pageId); }
  int32_t GetProcessId() const override { return m_processId.load(); }
  void DecideNavigation(uint64_t decision, bool allow) override;
  void Close() override;
  bool Paint(bool all, const std::function<void(const void*, int32_t, int32_t, const SRect&)>& paint) override;

 private:
  explicit CWpeView(std::weak_ptr<IWpeViewSink> sink, const SConfig& config);
  bool Open();
  void Drop();
  void OnExportedBuffer(wpe_fdo_shm_exported_buffer* buffer);
  void CopyFrame(const uint8_t* data, int32_t width, int32_t height, int32_t stride);
  void ScheduleFrameComplete();
  void CompleteFrame();
  void OnLoadChanged(int event);
  void OnLoadFailed(const std::string& url, const GError* error);
  bool OnDecidePolicy(WebKitPolicyDecision* decision, int type);
  // Holds a response of a navigation whose cookies were read before it went,
  // until the cookies are read again: those that came or changed are the ones
  // its response set.
  bool OnResponseDecision(WebKitPolicyDecision* decision);
  // Uses or ignores a held navigation; decides a held response as the engine
  // would have.
  void SettleNavigation(uint64_t number, bool allow);
  void SettleResponse(uint64_t number);
  using TCookiesRead = std::function<void(CWpeView&, std::optional<std::vector<std::string>>)>;
  // The cookies the engine would send to the URL as Set-Cookie values, to
  // `done` while the engine view exists; none when the store did not answer.
  void ReadCookies(const std::string& url, TCookiesRead done);
  // Keeps a URL's cookies, dropping the kept ones when there are too many.
  static void KeepCookies(std::map<std::string, std::vector<std::string>>& kept, const std::string& url,
                          std::vector<std::string> cookies);
  void OnNewWindow(WebKitNavigationAction* action);
  bool TakePendingLink(const std::string& url);
  void OnResourceStarted(const std::string& url);
  // Tells the load start held back while a link's frame was not known.
  void FlushDeferredStart(IWpeViewSink& sink);
  static int32_t MapLoadError(const GError* error);
  // The layer's name of a load error code ("ERR_CONNECTION_REFUSED").
  static const char* ErrorName(int32_t code);
  void ReportResponse(IWpeViewSink& sink, const std::string& url);
  // Runs the task on the engine loop while the engine view exists.
  void OnLoop(std::function<void(CWpeView&)> task);

  std::weak_ptr<IWpeViewSink> m_sink;
  SConfig m_config;
  std::atomic<uint64_t> m_pageId{0};
  std::atomic<int32_t> m_processId{0};

  // Engine loop only.
  WebKitWebView* m_view = nullptr;
  wpe_view_backend_exportable_fdo* m_exportable = nullptr;
  void* m_link = nullptr;
  bool m_loadFailed = false;
  // Links let go whose frame is not known yet, and whether the view's load
  // now is one of them.
  std::vector<std::string> m_pendingLinks;
  bool m_linkLoad = false;
  bool m_deferredStart = false;
  uint64_t m_nextDecision = 1;
  std::map<uint64_t, WebKitPolicyDecision*> m_decisions;
  // By URL: the cookies a navigation's URL had as it went, and the
  // Set-Cookie values its response set (the engine hands responses on
  // without their Set-Cookie lines).
  std::map<std::string, std::vector<std::string>> m_cookiesBefore;
  std::map<std::string, std::vector<std::string>> m_responseCookies;
  int64_t m_lastCompleteUs = 0;
  bool m_completePending = false;

  std::mutex m_frameLock;
  std::vector<uint8_t> m_pixels;
  int32_t m_frameWidth = 0;
  int32_t m_frameHeight = 0;
  bool m_hasNewFrame = false;
  int32_t m_dirtyTop = 0;
  int32_t m_dirtyBottom = 0;
};

}  // namespace platform::browser
