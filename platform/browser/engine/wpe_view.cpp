#include "platform/browser/engine/wpe_view.h"

#include <wayland-server.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <climits>
#include <cstdlib>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/browser/engine/web_engine_context.h"
#include "platform/browser/engine/web_engine_loop.h"
#include "platform/browser/web_message_codec.h"
#include "platform/browser/wpe_view_sink.h"

namespace platform::browser {

namespace {

// What the back-end calls back through: it may outlive the view by a few
// loop turns (the engine keeps its view until its own work ends).
struct SBackendLink {
  CWpeView* view = nullptr;
  std::function<void(wpe_fdo_shm_exported_buffer*)> onBuffer;
  wpe_view_backend_exportable_fdo* exportable = nullptr;
};

constexpr uint32_t kShownState =
    wpe_view_activity_state_visible | wpe_view_activity_state_in_window | wpe_view_activity_state_focused;

void AddTimeout(int milliseconds, std::function<void()> task) {
  GSource* source = g_timeout_source_new(static_cast<guint>(milliseconds));
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, g_main_context_get_thread_default());
  g_source_unref(source);
}

// The canonical path of an existing file or folder, or "".
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

bool IsUnderRoot(const std::string& path, const std::vector<std::string>& roots) {
  if (path.find("/../") != std::string::npos || path.size() < 3 || path.compare(path.size() - 3, 3, "/..") == 0) {
    return false;
  }
  const std::string real = RealPath(path);
  if (real.empty()) {
    return false;
  }
  for (const std::string& root : roots) {
    const std::string realRoot = RealPath(root);
    if (!realRoot.empty() && real.size() > realRoot.size() && real.compare(0, realRoot.size(), realRoot) == 0 &&
        real[realRoot.size()] == '/') {
      return true;
    }
  }
  return false;
}

WebKitColor ToColor(uint32_t argb) {
  return WebKitColor{((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                     ((argb >> 24) & 0xFF) / 255.0};
}

}  // namespace

bool CWpeView::IsLinkScheme(const std::string& url) {
  static const char* const kLoadable[] = {"http",       "https", "file", "data", "blob",       "about",
                                          "javascript", "ftp",   "ws",   "wss",  "filesystem", "resource"};
  gchar* scheme = g_uri_parse_scheme(url.c_str());
  if (scheme == nullptr) {
    return false;
  }
  const std::string name = scheme;
  g_free(scheme);
  return std::none_of(std::begin(kLoadable), std::end(kLoadable), [&](const char* known) { return name == known; });
}

void CWpeView::FlushDeferredStart(IWpeViewSink& sink) {
  if (std::exchange(m_deferredStart, false)) {
    const gchar* uri = webkit_web_view_get_uri(m_view);
    sink.OnWpeLoadStarted(uri != nullptr ? uri : "");
  }
}

// A link let go whose resource starts the view's load is the main frame's;
// one that starts without a view load is a sub-frame's.
void CWpeView::OnResourceStarted(const std::string& url) {
  const auto sink = m_sink.lock();
  if (!sink) {
    return;
  }
  const bool link = TakePendingLink(url);
  if (link && std::exchange(m_deferredStart, false)) {
    m_linkLoad = true;
    sink->OnWpeNavigationRefused(url, true);
    return;
  }
  FlushDeferredStart(*sink);
  if (link) {
    sink->OnWpeNavigationRefused(url, false);
  }
}

bool CWpeView::TakePendingLink(const std::string& url) {
  const auto found = std::find(m_pendingLinks.begin(), m_pendingLinks.end(), url);
  if (found == m_pendingLinks.end()) {
    return false;
  }
  m_pendingLinks.erase(found);
  return true;
}

bool CWpeView::IsAllowedUrl(const std::string& url, const std::vector<std::string>& fileRoots) {
  if (url == "about:blank") {
    return true;
  }
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) {
    return false;
  }
  const std::string scheme = g_uri_get_scheme(uri) != nullptr ? g_uri_get_scheme(uri) : "";
  const std::string host = g_uri_get_host(uri) != nullptr ? g_uri_get_host(uri) : "";
  const std::string path = g_uri_get_path(uri) != nullptr ? g_uri_get_path(uri) : "";
  g_uri_unref(uri);
  if (scheme == "http" || scheme == "https") {
    return !host.empty();
  }
  return scheme == "file" && host.empty() && IsUnderRoot(path, fileRoots);
}

std::shared_ptr<CWpeView> CWpeView::Create(std::weak_ptr<IWpeViewSink> sink, const SConfig& config) {
  std::shared_ptr<CWpeView> view(new CWpeView(std::move(sink), config));
  bool opened = false;
  CWebEngineLoop::Run([&] { opened = view->Open(); });
  return opened ? view : nullptr;
}

CWpeView::CWpeView(std::weak_ptr<IWpeViewSink> sink, const SConfig& config)
    : m_sink(std::move(sink)), m_config(config) {
  m_config.width = std::max(m_config.width, 1);
  m_config.height = std::max(m_config.height, 1);
  m_config.frameRate = std::clamp(m_config.frameRate, 1, 60);
}

CWpeView::~CWpeView() { Close(); }

bool CWpeView::Open() {
  WebKitWebContext* context = CWebEngineContext::Get();
  if (context == nullptr) {
    return false;
  }
  static const wpe_view_backend_exportable_fdo_client kClient = {
      nullptr, nullptr,
      [](void* data, wpe_fdo_shm_exported_buffer* buffer) {
        auto* link = static_cast<SBackendLink*>(data);
        if (link->view == nullptr) {
          wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(link->exportable, buffer);
          return;
        }
        link->view->OnExportedBuffer(buffer);
      },
      nullptr, nullptr};
  auto* link = new SBackendLink();
  link->view = this;
  link->exportable = wpe_view_backend_exportable_fdo_create(&kClient, link, static_cast<uint32_t>(m_config.width),
                                                            static_cast<uint32_t>(m_config.height));
  m_exportable = link->exportable;
  m_link = link;
  wpe_view_backend* backend = wpe_view_backend_exportable_fdo_get_view_backend(m_exportable);
  WebKitWebViewBackend* viewBackend = webkit_web_view_backend_new(
      backend,
      [](gpointer data) {
        auto* owned = static_cast<SBackendLink*>(data);
        wpe_view_backend_exportable_fdo_destroy(owned->exportable);
        delete owned;
      },
      link);
  m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", viewBackend, "web-context", context, nullptr));
  // Pages may ask for windows; every request reaches the client's popup
  // handling, and none opens here.
  webkit_settings_set_javascript_can_open_windows_automatically(webkit_web_view_get_settings(m_view), TRUE);
  const WebKitColor background = ToColor(m_config.backgroundColor);
  webkit_web_view_set_background_color(m_view, const_cast<WebKitColor*>(&background));
  wpe_view_backend_add_activity_state(backend, kShownState);
  g_signal_connect(m_view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     static_cast<CWpeView*>(data)->OnLoadChanged(static_cast<int>(event));
                   }),
                   this);
  g_signal_connect(m_view, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
                     static_cast<CWpeView*>(data)->OnLoadFailed(uri != nullptr ? uri : "", error);
                     return TRUE;
                   }),
                   this);
  g_signal_connect(m_view, "notify::title", G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, gpointer data) {
                     const gchar* title = webkit_web_view_get_title(view);
                     if (const auto sink = static_cast<CWpeView*>(data)->m_sink.lock()) {
                       sink->OnWpeTitle(title != nullptr ? title : "");
                     }
                   }),
                   this);
  m_pageId.store(webkit_web_view_get_page_id(m_view));
  g_signal_connect(m_view, "user-message-received",
                   G_CALLBACK(+[](WebKitWebView*, WebKitUserMessage* message, gpointer data) -> gboolean {
                     auto arguments = CWebMessageCodec::Decode(webkit_user_message_get_parameters(message));
                     const gchar* name = webkit_user_message_get_name(message);
                     auto* self = static_cast<CWpeView*>(data);
                     if (arguments && name != nullptr && std::strcmp(name, CWebMessageCodec::kProcessIdMessage) == 0) {
                       self->m_processId.store(arguments->GetType(0) == EValueType::kInt ? arguments->GetInt(0) : 0);
                       if (arguments->GetType(1) == EValueType::kString) {
                         self->m_pageId.store(std::strtoull(arguments->GetString(1).c_str(), nullptr, 10));
                       }
                       return TRUE;
                     }
                     const auto sink = self->m_sink.lock();
                     if (arguments && name != nullptr && sink) {
                       sink->OnWpeProcessMessage(name, std::move(arguments));
                     }
                     return TRUE;
                   }),
                   this);
  g_signal_connect(m_view, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
                     auto* self = static_cast<CWpeView*>(data);
                     self->m_processId.store(0);
                     const auto sink = self->m_sink.lock();
                     if (sink && reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
                       sink->OnWpeProcessEnded();
                     }
                   }),
                   this);
  g_signal_connect(m_view, "resource-load-started",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebResource*, WebKitURIRequest* request, gpointer data) {
                     const gchar* uri = webkit_uri_request_get_uri(request);
                     static_cast<CWpeView*>(data)->OnResourceStarted(uri != nullptr ? uri : "");
                   }),
                   this);
  g_signal_connect(m_view, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer data) -> gboolean {
                     return static_cast<CWpeView*>(data)->OnDecidePolicy(decision, static_cast<int>(type));
                   }),
                   this);
  g_signal_connect(m_view, "create",
                   G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, gpointer data) -> WebKitWebView* {
                     static_cast<CWpeView*>(data)->OnNewWindow(action);
                     return nullptr;
                   }),
                   this);
  // The layer has no menus or dialogs of the engine's own: menus come from
  // the client's right clicks, and dialogs end with their default answer.
  g_signal_connect(m_view, "context-menu", G_CALLBACK(+[]() -> gboolean { return TRUE; }), nullptr);
  g_signal_connect(m_view, "script-dialog", G_CALLBACK(+[]() -> gboolean { return TRUE; }), nullptr);
  return true;
}

bool CWpeView::OnDecidePolicy(WebKitPolicyDecision* decision, int type) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    return OnResponseDecision(decision);
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string url = uri != nullptr ? uri : "";
  const bool userGesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
  const auto sink = m_sink.lock();
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    OnNewWindow(action);
    return TRUE;
  }
  if (!IsAllowedUrl(url, m_config.fileRoots) && IsLinkScheme(url)) {
    // A link of a scheme the engine has no loader for (a client's own deep
    // link): let it go, so that its load tells a main frame's from a
    // sub-frame's (only the main frame's starts a view load); it fails.
    webkit_policy_decision_use(decision);
    m_pendingLinks.push_back(url);
    return TRUE;
  }
  if (!IsAllowedUrl(url, m_config.fileRoots)) {
    webkit_policy_decision_ignore(decision);
    if (sink) {
      sink->OnWpeNavigationRefused(url, true);
    }
    return TRUE;
  }
  if (!sink) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  const uint64_t number = m_nextDecision++;
  m_decisions[number] = WEBKIT_POLICY_DECISION(g_object_ref(decision));
  sink->OnWpeNavigation(number, url, webkit_navigation_action_is_redirect(action) != FALSE, userGesture);
  return TRUE;
}

void CWpeView::OnNewWindow(WebKitNavigationAction* action) {
  // New windows never open here; the client decides what else to do.
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (const auto sink = m_sink.lock()) {
    sink->OnWpePopup(uri != nullptr ? uri : "", webkit_navigation_action_is_user_gesture(action) != FALSE);
  }
}

namespace {

uint32_t EventTime() { return static_cast<uint32_t>(g_get_monotonic_time() / 1000); }

}  // namespace

void CWpeView::SendPointerMove(int32_t x, int32_t y, uint32_t modifiers) {
  OnLoop([x, y, modifiers](CWpeView& view) {
    wpe_input_pointer_event event{wpe_input_pointer_event_type_motion, EventTime(), x, y, 0, 0, modifiers};
    wpe_view_backend_dispatch_pointer_event(wpe_view_backend_exportable_fdo_get_view_backend(view.m_exportable),
                                            &event);
  });
}

void CWpeView::SendPointerButton(int32_t x, int32_t y, uint32_t button, bool pressed, uint32_t modifiers) {
  OnLoop([x, y, button, pressed, modifiers](CWpeView& view) {
    wpe_input_pointer_event event{
        wpe_input_pointer_event_type_button, EventTime(), x, y, button, pressed ? 1u : 0u, modifiers};
    wpe_view_backend_dispatch_pointer_event(wpe_view_backend_exportable_fdo_get_view_backend(view.m_exportable),
                                            &event);
  });
}

void CWpeView::SendAxis(int32_t x, int32_t y, uint32_t axis, int32_t value, uint32_t modifiers) {
  OnLoop([x, y, axis, value, modifiers](CWpeView& view) {
    wpe_input_axis_event event{wpe_input_axis_event_type_motion, EventTime(), x, y, axis, value, modifiers};
    wpe_view_backend_dispatch_axis_event(wpe_view_backend_exportable_fdo_get_view_backend(view.m_exportable), &event);
  });
}

void CWpeView::SendKey(uint32_t keysym, bool pressed, uint32_t modifiers) {
  OnLoop([keysym, pressed, modifiers](CWpeView& view) {
    wpe_input_keyboard_event event{EventTime(), keysym, 0, pressed, modifiers};
    wpe_view_backend_dispatch_keyboard_event(wpe_view_backend_exportable_fdo_get_view_backend(view.m_exportable),
                                             &event);
  });
}

void CWpeView::SendMessage(const std::string& name, const CListValue& arguments) {
  const std::shared_ptr<GVariant> parameters(g_variant_ref_sink(CWebMessageCodec::Encode(arguments)), g_variant_unref);
  OnLoop([name, parameters](CWpeView& view) {
    webkit_web_view_send_message_to_page(view.m_view, webkit_user_message_new(name.c_str(), parameters.get()), nullptr,
                                         nullptr, nullptr);
  });
}

void CWpeView::DecideNavigation(uint64_t decision, bool allow) {
  OnLoop([decision, allow](CWpeView& view) {
    const auto found = view.m_decisions.find(decision);
    if (found == view.m_decisions.end()) {
      return;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(found->second));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string url = uri != nullptr ? uri : "";
    if (!allow || (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)) {
      view.SettleNavigation(decision, allow);
      return;
    }
    // The cookies the URL has before its request goes, so that those its
    // response sets can be told.
    view.ReadCookies(url, [decision, url](CWpeView& self, std::optional<std::vector<std::string>> cookies) {
      if (cookies) {
        KeepCookies(self.m_cookiesBefore, url, std::move(*cookies));
      }
      self.SettleNavigation(decision, true);
    });
  });
}

void CWpeView::Drop() {
  if (m_view == nullptr) {
    return;
  }
  for (auto& [number, decision] : m_decisions) {
    webkit_policy_decision_ignore(decision);
    g_object_unref(decision);
  }
  m_decisions.clear();
  m_cookiesBefore.clear();
  m_responseCookies.clear();
  static_cast<SBackendLink*>(m_link)->view = nullptr;
  g_signal_handlers_disconnect_by_data(m_view, this);
  webkit_web_view_try_close(m_view);
  g_object_unref(m_view);
  m_view = nullptr;
  m_exportable = nullptr;
  m_link = nullptr;
}

void CWpeView::Close() {
  CWebEngineLoop::Run([this] { Drop(); });
}

void CWpeView::OnLoop(std::function<void(CWpeView&)> task) {
  const std::weak_ptr<CWpeView> weak = weak_from_this();
  CWebEngineLoop::Post([weak, task = std::move(task)] {
    const auto view = weak.lock();
    if (view && view->m_view != nullptr) {
      task(*view);
    }
  });
}

void CWpeView::LoadUrl(const std::string& url) {
  OnLoop([url](CWpeView& view) { webkit_web_view_load_uri(view.m_view, url.c_str()); });
}

void CWpeView::Reload(bool ignoreCache) {
  OnLoop([ignoreCache](CWpeView& view) {
    ignoreCache ? webkit_web_view_reload_bypass_cache(view.m_view) : webkit_web_view_reload(view.m_view);
  });
}

void CWpeView::Resize(int32_t width, int32_t height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  OnLoop([width, height](CWpeView& view) {
    view.m_config.width = width;
    view.m_config.height = height;
    wpe_view_backend_dispatch_set_size(wpe_view_backend_exportable_fdo_get_view_backend(view.m_exportable),
                                       static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  });
}

void CWpeView::SetFocus(bool focus) {
  OnLoop([focus](CWpeView& view) {
    wpe_view_backend* backend = wpe_view_backend_exportable_fdo_get_view_backend(view.m_exportable);
    focus ? wpe_view_backend_add_activity_state(backend, wpe_view_activity_state_focused)
          : wpe_view_backend_remove_activity_state(backend, wpe_view_activity_state_focused);
  });
}

void CWpeView::RunScript(const std::string& code) {
  OnLoop(
      [code](CWpeView& view) { webkit_web_view_run_javascript(view.m_view, code.c_str(), nullptr, nullptr, nullptr); });
}

void CWpeView::AddDocumentStartScript(const std::string& code) {
  OnLoop([code](CWpeView& view) {
    WebKitUserScript* script = webkit_user_script_new(code.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view.m_view), script);
    webkit_user_script_unref(script);
  });
}

void CWpeView::ClearDocumentStartScripts() {
  OnLoop([](CWpeView& view) {
    webkit_user_content_manager_remove_all_scripts(webkit_web_view_get_user_content_manager(view.m_view));
  });
}

bool CWpeView::Paint(bool all, const std::function<void(const void*, int32_t, int32_t, const SRect&)>& paint) {
  const std::lock_guard<std::mutex> hold(m_frameLock);
  if (m_pixels.empty() || (!m_hasNewFrame && !all)) {
    return false;
  }
  const SRect dirty =
      all ? SRect{0, 0, m_frameWidth, m_frameHeight} : SRect{0, m_dirtyTop, m_frameWidth, m_dirtyBottom - m_dirtyTop};
  m_hasNewFrame = false;
  paint(m_pixels.data(), m_frameWidth, m_frameHeight, dirty);
  return true;
}

void CWpeView::OnExportedBuffer(wpe_fdo_shm_exported_buffer* buffer) {
  wl_shm_buffer* shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
  if (shm != nullptr) {
    wl_shm_buffer_begin_access(shm);
    CopyFrame(static_cast<const uint8_t*>(wl_shm_buffer_get_data(shm)), wl_shm_buffer_get_width(shm),
              wl_shm_buffer_get_height(shm), wl_shm_buffer_get_stride(shm));
    wl_shm_buffer_end_access(shm);
  }
  wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(m_exportable, buffer);
  ScheduleFrameComplete();
  if (const auto sink = m_sink.lock()) {
    sink->OnWpeFrame();
  }
}

CWpeView::SBand CWpeView::CopyChangedRows(const uint8_t* source, int32_t width, int32_t height, int32_t stride,
                                          std::vector<uint8_t>& frame, bool all) {
  const size_t row = static_cast<size_t>(width) * 4;
  SBand band{height, 0};
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = source + static_cast<size_t>(y) * static_cast<size_t>(stride);
    uint8_t* to = frame.data() + static_cast<size_t>(y) * row;
    if (!all && std::memcmp(to, from, row) == 0) {
      continue;
    }
    std::memcpy(to, from, row);
    band.top = std::min(band.top, y);
    band.bottom = y + 1;
  }
  return band.top < band.bottom ? band : SBand{};
}

void CWpeView::CopyFrame(const uint8_t* data, int32_t width, int32_t height, int32_t stride) {
  if (data == nullptr || width <= 0 || height <= 0 || stride < width * 4) {
    return;
  }
  const std::lock_guard<std::mutex> hold(m_frameLock);
  const bool resized = width != m_frameWidth || height != m_frameHeight;
  if (resized) {
    m_pixels.resize(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    m_frameWidth = width;
    m_frameHeight = height;
  }
  // Only the rows that changed are copied; they make the dirty band, merged
  // with the band of a frame not painted yet.
  SBand band = CopyChangedRows(data, width, height, stride, m_pixels, resized);
  if (band.top >= band.bottom) {
    return;
  }
  if (m_hasNewFrame && !resized) {
    band.top = std::min(band.top, m_dirtyTop);
    band.bottom = std::max(band.bottom, m_dirtyBottom);
  }
  m_dirtyTop = band.top;
  m_dirtyBottom = band.bottom;
  m_hasNewFrame = true;
}

void CWpeView::ScheduleFrameComplete() {
  const int64_t interval = 1000000 / m_config.frameRate;
  const int64_t wait = m_lastCompleteUs + interval - g_get_monotonic_time();
  if (wait <= 0) {
    CompleteFrame();
    return;
  }
  const std::weak_ptr<CWpeView> weak = weak_from_this();
  AddTimeout(static_cast<int>((wait + 999) / 1000), [weak] {
    const auto view = weak.lock();
    if (view && view->m_view != nullptr) {
      view->CompleteFrame();
    }
  });
}

void CWpeView::CompleteFrame() {
  m_lastCompleteUs = g_get_monotonic_time();
  wpe_view_backend_exportable_fdo_dispatch_frame_complete(m_exportable);
}

void CWpeView::OnLoadChanged(int event) {
  const auto sink = m_sink.lock();
  if (!sink) {
    return;
  }
  const gchar* uri = webkit_web_view_get_uri(m_view);
  const std::string url = uri != nullptr ? uri : "";
  if (event == WEBKIT_LOAD_STARTED) {
    m_loadFailed = false;
    // With links let go, the main resource's start tells whether this load
    // is one of them.
    if (!m_pendingLinks.empty()) {
      m_deferredStart = true;
      return;
    }
    sink->OnWpeLoadStarted(url);
    return;
  }
  FlushDeferredStart(*sink);
  if (event == WEBKIT_LOAD_COMMITTED) {
    ReportResponse(*sink, url);
    sink->OnWpeLoadCommitted(url);
    return;
  }
  if (event != WEBKIT_LOAD_FINISHED || m_loadFailed) {
    return;
  }
  int status = 0;
  if (WebKitWebResource* resource = webkit_web_view_get_main_resource(m_view)) {
    if (WebKitURIResponse* response = webkit_web_resource_get_response(resource)) {
      status = static_cast<int>(webkit_uri_response_get_status_code(response));
    }
  }
  sink->OnWpeLoadFinished(url, status);
}

void CWpeView::ReportResponse(IWpeViewSink& sink, const std::string& url) {
  WebKitWebResource* resource = webkit_web_view_get_main_resource(m_view);
  WebKitURIResponse* response = resource != nullptr ? webkit_web_resource_get_response(resource) : nullptr;
  if (response == nullptr) {
    return;
  }
  std::multimap<std::string, std::string> headers;
  if (SoupMessageHeaders* fields = webkit_uri_response_get_http_headers(response)) {
    soup_message_headers_foreach(
        fields,
        [](const char* name, const char* value, gpointer data) {
          static_cast<std::multimap<std::string, std::string>*>(data)->emplace(name, value);
        },
        &headers);
  }
  const gchar* uri = webkit_uri_response_get_uri(response);
  if (const auto set = m_responseCookies.find(uri != nullptr ? uri : ""); set != m_responseCookies.end()) {
    for (const std::string& cookie : set->second) {
      headers.emplace("Set-Cookie", cookie);
    }
  }
  m_responseCookies.clear();
  sink.OnWpeResponse(url, static_cast<int>(webkit_uri_response_get_status_code(response)), std::move(headers));
}

void CWpeView::OnLoadFailed(const std::string& url, const GError* error) {
  m_loadFailed = true;
  if (std::exchange(m_linkLoad, false)) {
    return;
  }
  if (const auto sink = m_sink.lock()) {
    FlushDeferredStart(*sink);
  }
  if (const auto sink = m_sink.lock()) {
    const int32_t code = MapLoadError(error);
    sink->OnWpeLoadFailed(url, code, ErrorName(code));
  }
}

const char* CWpeView::ErrorName(int32_t code) {
  static constexpr std::pair<int32_t, const char*> kNames[] = {
      {kErrAborted, "ERR_ABORTED"},
      {kErrFileNotFound, "ERR_FILE_NOT_FOUND"},
      {kErrTimedOut, "ERR_TIMED_OUT"},
      {kErrConnectionRefused, "ERR_CONNECTION_REFUSED"},
      {kErrNameNotResolved, "ERR_NAME_NOT_RESOLVED"},
      {kErrCertInvalid, "ERR_CERT_INVALID"},
      {kErrDisallowedUrlScheme, "ERR_DISALLOWED_URL_SCHEME"},
      {kErrTooManyRedirects, "ERR_TOO_MANY_REDIRECTS"},
  };
  for (const auto& [known, name] : kNames) {
    if (known == code) {
      return name;
    }
  }
  return "ERR_FAILED";
}

int32_t CWpeView::MapLoadError(const GError* error) {
  if (error == nullptr) {
    return kErrFailed;
  }
  if (error->domain == WEBKIT_NETWORK_ERROR) {
    switch (error->code) {
      case WEBKIT_NETWORK_ERROR_CANCELLED:
        return kErrAborted;
      case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST:
        return kErrFileNotFound;
      case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL:
        return kErrDisallowedUrlScheme;
      default:
        return kErrFailed;
    }
  }
  if (error->domain == WEBKIT_POLICY_ERROR) {
    return error->code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI ? kErrDisallowedUrlScheme : kErrAborted;
  }
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED:
        return kErrConnectionRefused;
      case G_IO_ERROR_TIMED_OUT:
        return kErrTimedOut;
      case G_IO_ERROR_HOST_NOT_FOUND:
        return kErrNameNotResolved;
      case G_IO_ERROR_CANCELLED:
        return kErrAborted;
      default:
        return kErrFailed;
    }
  }
  if (error->domain == G_RESOLVER_ERROR) {
    return kErrNameNotResolved;
  }
  if (error->domain == G_TLS_ERROR) {
    return kErrCertInvalid;
  }
  return kErrFailed;
}

}  // namespace platform::browser
