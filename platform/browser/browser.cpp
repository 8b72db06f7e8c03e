#include "platform/browser/browser.h"

#include <signal.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/browser/browser_host.h"
#include "platform/browser/browser_process.h"
#include "platform/browser/client.h"
#include "platform/browser/context_menu_handler.h"
#include "platform/browser/context_menu_model.h"
#include "platform/browser/cookie_manager.h"
#include "platform/browser/display_handler.h"
#include "platform/browser/frame.h"
#include "platform/browser/life_span_handler.h"
#include "platform/browser/load_handler.h"
#include "platform/browser/render_handler.h"
#include "platform/browser/request.h"
#include "platform/browser/request_handler.h"
#include "platform/browser/resource_request_handler.h"
#include "platform/browser/response.h"
#include "platform/browser/url_parts.h"

namespace platform::browser {

namespace {

constexpr int kMaxRedirects = 20;
constexpr int64_t kRendererCloseLimitMs = 2000;
constexpr uint32_t kPopupColour = 0xFFDDDDDD;

std::string Lower(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// The value of the attribute in the first tag of the name, or "" when absent.
std::string TagAttribute(const std::string& html, const std::string& lowerHtml, const std::string& tag,
                         const std::string& attribute, size_t& from) {
  const size_t start = lowerHtml.find("<" + tag, from);
  if (start == std::string::npos) {
    from = std::string::npos;
    return std::string();
  }
  const size_t end = lowerHtml.find('>', start);
  from = end == std::string::npos ? std::string::npos : end + 1;
  const std::string lowerTag = lowerHtml.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const size_t name = lowerTag.find(attribute + "=");
  if (name == std::string::npos) {
    return std::string();
  }
  size_t valueStart = name + attribute.size() + 1;
  const char quote = valueStart < lowerTag.size() ? lowerTag[valueStart] : '\0';
  size_t valueEnd = 0;
  if (quote == '"' || quote == '\'') {
    ++valueStart;
    valueEnd = lowerTag.find(quote, valueStart);
  } else {
    valueEnd = lowerTag.find_first_of(" \t\r\n", valueStart);
  }
  if (valueEnd == std::string::npos) {
    valueEnd = lowerTag.size();
  }
  return html.substr(start + valueStart, valueEnd - valueStart);
}

// An absolute URL for a reference found in a page of `base`.
std::string Resolve(const std::string& base, const std::string& reference) {
  if (reference.find("://") != std::string::npos || reference.compare(0, 6, "about:") == 0) {
    return reference;
  }
  const SUrlParts parts = SUrlParts::Parse(base);
  if (parts.scheme.empty()) {
    return reference;
  }
  const std::string origin = parts.scheme + "://" + parts.host + (parts.port.empty() ? "" : ":" + parts.port);
  if (!reference.empty() && reference[0] == '/') {
    return origin + reference;
  }
  const size_t slash = parts.path.rfind('/');
  return origin + parts.path.substr(0, slash + 1) + reference;
}

const char* ButtonName(EMouseButton button) {
  switch (button) {
    case EMouseButton::kLeft:
      return "left";
    case EMouseButton::kMiddle:
      return "middle";
    case EMouseButton::kRight:
      return "right";
  }
  return "?";
}

const char* KeyTypeName(EKeyEventType type) {
  switch (type) {
    case EKeyEventType::kRawKeyDown:
      return "rawkeydown";
    case EKeyEventType::kKeyDown:
      return "keydown";
    case EKeyEventType::kKeyUp:
      return "keyup";
    case EKeyEventType::kChar:
      return "char";
  }
  return "?";
}

void Fill(std::vector<uint8_t>& pixels, int width, int height, uint32_t argb) {
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t offset = 0; offset < pixels.size(); offset += 4) {
    pixels[offset] = static_cast<uint8_t>(argb);
    pixels[offset + 1] = static_cast<uint8_t>(argb >> 8);
    pixels[offset + 2] = static_cast<uint8_t>(argb >> 16);
    pixels[offset + 3] = static_cast<uint8_t>(argb >> 24);
  }
}

}  // namespace

CBrowser::CBrowser(int identifier, std::shared_ptr<CClient> client, const SWindowInfo& windowInfo,
                   const SBrowserSettings& settings)
    : m_identifier(identifier),
      m_client(std::move(client)),
      m_windowInfo(windowInfo),
      m_settings(settings),
      m_backlog(std::make_shared<CRendererBacklog>(identifier)) {}

CBrowser::~CBrowser() {
  m_renderer.AskToEnd(EFrameKind::kQuit, 0);
  m_renderer.Join();
}

std::shared_ptr<CBrowserHost> CBrowser::GetHost() {
  const std::lock_guard<std::mutex> hold(m_lock);
  if (!m_host) {
    m_host = std::make_shared<CBrowserHost>(weak_from_this());
  }
  return m_host;
}

std::shared_ptr<CFrame> CBrowser::GetMainFrame() const {
  return GetFrameByIdentifier(std::to_string(m_identifier) + ".0");
}

std::shared_ptr<CFrame> CBrowser::GetFrameByIdentifier(const std::string& identifier) const {
  const std::lock_guard<std::mutex> hold(m_lock);
  const auto found = m_frames.find(identifier);
  return found == m_frames.end() ? nullptr : found->second.frame;
}

void CBrowser::Reload() {
  if (!CBrowserProcess::CheckUiThread("Reload")) {
    return;
  }
  if (m_web) {
    m_web->Reload(false);
    return;
  }
  if (const auto frame = GetMainFrame()) {
    NavigateFrame(frame->GetIdentifier(), frame->GetURL());
  }
}

void CBrowser::ReloadIgnoreCache() {
  if (m_web && CBrowserProcess::CheckUiThread("ReloadIgnoreCache")) {
    m_web->Reload(true);
    return;
  }
  Reload();
}

void CBrowser::NavigateFrame(const std::string& frameId, const std::string& url) {
  if (!CBrowserProcess::CheckUiThread("LoadURL")) {
    return;
  }
  const std::weak_ptr<CBrowser> weak = weak_from_this();
  CBrowserProcess::PostUiTask([weak, frameId, url] {
    if (const auto browser = weak.lock()) {
      browser->Navigate(frameId, url, false, kMaxRedirects);
    }
  });
}

void CBrowser::ExecuteScriptInFrame(const std::string& frameId, const std::string& code, const std::string& scriptUrl,
                                    int startLine) {
  if (!CBrowserProcess::CheckUiThread("ExecuteJavaScript")) {
    return;
  }
  if (m_web) {
    if (const auto frame = GetMainFrame(); frame && frame->GetIdentifier() == frameId) {
      // During load start the new document does not exist yet: the script
      // goes to its start.
      if (frameId == m_loadStartingFrameId) {
        m_web->AddDocumentStartScript(code);
      } else {
        m_web->RunScript(code);
      }
    }
    return;
  }
  if (frameId == m_loadStartingFrameId) {
    // The new document is not in the renderer yet: the script goes to its start.
    m_renderer.Send(CWireFrame(EFrameKind::kDocumentStartScript).AddText(frameId).AddText(code).AddText(scriptUrl));
    return;
  }
  m_renderer.Send(
      CWireFrame(EFrameKind::kExecuteScript).AddText(frameId).AddText(code).AddText(scriptUrl).AddNumber(startLine));
}

void CBrowser::SendProcessMessageFromFrame(const std::string& frameId, EProcessId target,
                                           const std::shared_ptr<CProcessMessage>& message) {
  if (!CBrowserProcess::CheckUiThread("SendProcessMessage") || target != EProcessId::kRenderer || !message) {
    return;
  }
  if (m_web) {
    SendWebProcessMessage(frameId, message);
    return;
  }
  m_renderer.Send(CWireFrame(EFrameKind::kProcessMessage)
                      .AddText(frameId)
                      .AddText(message->GetName())
                      .SetList(message->GetArgumentList()));
}

void CBrowser::CloseBrowser(bool) {
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_closing) {
      return;
    }
    m_closing = true;
  }
  AddLog("close");
  const bool web = m_web != nullptr;
  CloseWebView();
  if (web || m_renderer.HasEnded()) {
    const std::weak_ptr<CBrowser> weak = weak_from_this();
    CBrowserProcess::PostUiTask([weak] {
      if (const auto browser = weak.lock()) {
        browser->FinishClose();
      }
    });
    return;
  }
  m_renderer.AskToEnd(EFrameKind::kClose, kRendererCloseLimitMs);
}

void CBrowser::SetFocus(bool focus) {
  AddLog(std::string("focus ") + (focus ? "1" : "0"));
  if (m_web) {
    m_web->SetFocus(focus);
  }
}

void CBrowser::WasResized() {
  AddLog("resized");
  if (m_web) {
    SRect view;
    if (const auto handler = m_client->GetRenderHandler()) {
      handler->GetViewRect(shared_from_this(), view);
    }
    m_web->Resize(view.width, view.height);
  }
  const std::lock_guard<std::mutex> hold(m_lock);
  m_viewDirty = true;
}

void CBrowser::Invalidate(EPaintElementType type) {
  AddLog(type == EPaintElementType::kView ? "invalidate view" : "invalidate popup");
  const std::lock_guard<std::mutex> hold(m_lock);
  (type == EPaintElementType::kView ? m_viewDirty : m_popupDirty) = true;
}

void CBrowser::SendMouseClickEvent(const SMouseEvent& event, EMouseButton button, bool mouseUp, int clickCount) {
  char line[160];
  std::snprintf(line, sizeof line, "click x=%d y=%d button=%s up=%d count=%d modifiers=%u", event.x, event.y,
                ButtonName(button), mouseUp ? 1 : 0, clickCount, event.modifiers);
  AddLog(line);
  if (m_web) {
    SendWebClick(event, button, mouseUp);
  }
  if (button != EMouseButton::kRight || !mouseUp) {
    return;
  }
  const auto handler = m_client->GetContextMenuHandler();
  CContextMenuModel model;
  model.AddItem("Back");
  model.AddItem("Forward");
  model.AddItem("Reload");
  const SContextMenuParams params{event.x, event.y};
  const auto self = shared_from_this();
  bool shown = true;
  if (handler) {
    handler->OnBeforeContextMenu(self, GetMainFrame(), params, model);
    shown = model.GetCount() > 0 && !handler->RunContextMenu(self, GetMainFrame(), params, model);
  }
  AddLog(std::string("contextmenu shown=") + (shown ? "1" : "0"));
}

void CBrowser::SendMouseMoveEvent(const SMouseEvent& event, bool mouseLeave) {
  char line[128];
  std::snprintf(line, sizeof line, "move x=%d y=%d modifiers=%u leave=%d", event.x, event.y, event.modifiers,
                mouseLeave ? 1 : 0);
  AddLog(line);
  if (m_web) {
    m_web->SendPointerMove(event.x, event.y, WebModifiers(event.modifiers));
  }
}

void CBrowser::SendMouseWheelEvent(const SMouseEvent& event, int deltaX, int deltaY) {
  char line[128];
  std::snprintf(line, sizeof line, "wheel x=%d y=%d modifiers=%u dx=%d dy=%d", event.x, event.y, event.modifiers,
                deltaX, deltaY);
  AddLog(line);
  if (m_web) {
    SendWebWheel(event, deltaX, deltaY);
  }
}

void CBrowser::SendKeyEvent(const SKeyEvent& event) {
  char line[192];
  std::snprintf(
      line, sizeof line, "key type=%s modifiers=%u windows=%d native=%d system=%d char=%d unmodified=%d editable=%d",
      KeyTypeName(event.type), event.modifiers, event.windowsKeyCode, event.nativeKeyCode, event.isSystemKey,
      static_cast<int>(event.character), static_cast<int>(event.unmodifiedCharacter), event.focusOnEditableField);
  AddLog(line);
  if (m_web) {
    SendWebKey(event);
  }
}

bool CBrowser::StartRenderer(const std::string& helperPath, const std::vector<std::string>& switches) {
  const std::string mainFrameId = std::to_string(m_identifier) + ".0";
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_frames[mainFrameId].frame = std::make_shared<CFrame>(weak_from_this(), mainFrameId, true);
  }
  if (CBrowserProcess::GetSettings().webEngine) {
    return StartWebView();
  }
  const std::weak_ptr<CBrowser> weak = weak_from_this();
  auto onFrame = [weak, backlog = m_backlog](CWireFrame frame) {
    const size_t bytes = frame.GetWireBytes();
    if (!backlog->Admit(bytes)) {
      return;
    }
    CBrowserProcess::PostUiTask([weak, backlog, bytes, frame = std::move(frame)] {
      backlog->Taken(bytes);
      if (const auto browser = weak.lock()) {
        browser->OnRendererFrame(frame);
      }
    });
  };
  auto onEnd = [weak](bool asked) {
    CBrowserProcess::PostUiTask([weak, asked] {
      if (const auto browser = weak.lock()) {
        browser->OnRendererEnded(asked);
      }
    });
  };
  if (!m_renderer.Start(helperPath, switches, onFrame, onEnd)) {
    return false;
  }
  m_renderer.Send(CWireFrame(EFrameKind::kHello).AddText(std::to_string(m_identifier)).AddText(mainFrameId));
  return true;
}

void CBrowser::AnnounceCreated(const std::string& url) {
  if (const auto handler = m_client->GetLifeSpanHandler()) {
    handler->OnAfterCreated(shared_from_this());
  }
  {
    // A page is painted when its load ends; a browser without one at once.
    const std::lock_guard<std::mutex> hold(m_lock);
    m_viewDirty = url.empty();
  }
  if (!url.empty()) {
    Navigate(std::to_string(m_identifier) + ".0", url, false, kMaxRedirects);
  }
}

void CBrowser::DeliverPaints() {
  bool paintView = false;
  bool paintPopup = false;
  SRect popup;
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_closed) {
      return;
    }
    paintView = m_viewDirty;
    paintPopup = m_popupDirty && m_popupVisible;
    popup = m_popupRect;
    m_viewDirty = false;
    m_popupDirty = false;
  }
  const auto handler = m_client->GetRenderHandler();
  if (!handler) {
    return;
  }
  const auto self = shared_from_this();
  std::vector<uint8_t> pixels;
  if (m_web) {
    PaintWebView(paintView);
  } else if (paintView) {
    SRect view;
    handler->GetViewRect(self, view);
    if (view.width > 0 && view.height > 0) {
      Fill(pixels, view.width, view.height, PaintColour());
      handler->OnPaint(self, EPaintElementType::kView, {SRect{0, 0, view.width, view.height}}, pixels.data(),
                       view.width, view.height);
    }
  }
  if (paintPopup && popup.width > 0 && popup.height > 0) {
    Fill(pixels, popup.width, popup.height, kPopupColour);
    handler->OnPaint(self, EPaintElementType::kPopup, {SRect{0, 0, popup.width, popup.height}}, pixels.data(),
                     popup.width, popup.height);
  }
}

void CBrowser::EndRenderer(int64_t limitMs) {
  CloseWebView();
  m_renderer.AskToEnd(EFrameKind::kQuit, limitMs);
}

void CBrowser::JoinRenderer() { m_renderer.Join(); }

std::vector<std::string> CBrowser::GetLog() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_log;
}

std::vector<std::string> CBrowser::GetConsoleLines() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_console;
}

pid_t CBrowser::GetRendererPid() const { return m_web ? m_web->GetProcessId() : m_renderer.GetPid(); }

bool CBrowser::IsRendererAlive() const { return m_web ? m_web->GetProcessId() != 0 : !m_renderer.HasEnded(); }

void CBrowser::KillRenderer() {
  if (!m_web) {
    m_renderer.Kill();
    return;
  }
  if (const pid_t pid = m_web->GetProcessId(); pid > 0) {
    ::kill(pid, SIGKILL);
  }
}

void CBrowser::ShowPopup(const SRect& rect) {
  const auto handler = m_client->GetRenderHandler();
  const auto self = shared_from_this();
  if (handler) {
    handler->OnPopupShow(self, true);
    handler->OnPopupSize(self, rect);
  }
  const std::lock_guard<std::mutex> hold(m_lock);
  m_popupVisible = true;
  m_popupRect = rect;
  m_popupDirty = true;
}

void CBrowser::HidePopup() {
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_popupVisible = false;
    m_popupRect = SRect();
  }
  if (const auto handler = m_client->GetRenderHandler()) {
    handler->OnPopupShow(shared_from_this(), false);
  }
}

void CBrowser::ChangeCursor(int32_t type) {
  if (const auto handler = m_client->GetDisplayHandler()) {
    if (!handler->OnCursorChange(shared_from_this(), 0, type)) {
      AddLog("cursor default");
    }
  }
}

void CBrowser::Navigate(const std::string& frameId, const std::string& url, bool isRedirect, int redirectsLeft) {
  const auto frame = GetFrameByIdentifier(frameId);
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!frame || m_closing) {
      return;
    }
  }
  if (m_web) {
    // The engine asks for the navigation's decision itself.
    if (frame->IsMain()) {
      m_web->LoadUrl(url);
    }
    return;
  }
  const uint64_t generation = NextGeneration(frameId);
  const auto self = shared_from_this();
  const auto request = std::make_shared<CRequest>(url, "GET");
  const auto requestHandler = m_client->GetRequestHandler();
  if (requestHandler && requestHandler->OnBeforeBrowse(self, frame, request, false, isRedirect)) {
    FailLoad(frame, kErrAborted, "ERR_ABORTED", url);
    return;
  }
  if (frame->IsMain() && !isRedirect) {
    if (const auto loadHandler = m_client->GetLoadHandler()) {
      loadHandler->OnLoadingStateChange(self, true, false, false);
    }
  }
  const std::weak_ptr<CBrowser> weak = weak_from_this();
  CBrowserProcess::PostIoTask([weak, frame, url, generation, redirectsLeft] {
    if (const auto browser = weak.lock()) {
      browser->FetchOnIoThread(frame, url, generation, redirectsLeft);
    }
  });
}

void CBrowser::FetchOnIoThread(const std::shared_ptr<CFrame>& frame, const std::string& url, uint64_t generation,
                               int redirectsLeft) {
  const auto self = shared_from_this();
  const auto request = std::make_shared<CRequest>(url, "GET");
  std::shared_ptr<CResourceRequestHandler> resourceHandler;
  if (const auto requestHandler = m_client->GetRequestHandler()) {
    bool disableDefault = false;
    resourceHandler =
        requestHandler->GetResourceRequestHandler(self, frame, request, true, false, std::string(), disableDefault);
  }
  const auto cookies = CCookieManager::GetGlobalManager();
  CPageFetcher::SResult result =
      CPageFetcher::Fetch(url, cookies->CookieHeaderFor(url), CBrowserProcess::ShutdownFlag());
  if (result.errorCode == 0) {
    for (const auto& [name, value] : result.headers) {
      if (Lower(name) == "set-cookie") {
        cookies->StoreFromResponse(url, value);
      }
    }
    if (resourceHandler) {
      resourceHandler->OnResourceResponse(self, frame, request,
                                          std::make_shared<CResponse>(result.status, result.headers));
    }
  }
  const std::weak_ptr<CBrowser> weak = self;
  CBrowserProcess::PostUiTask([weak, frame, url, generation, redirectsLeft, result = std::move(result)] {
    if (const auto browser = weak.lock()) {
      browser->FinishLoad(frame, url, generation, redirectsLeft, result);
    }
  });
}

void CBrowser::FinishLoad(const std::shared_ptr<CFrame>& frame, const std::string& url, uint64_t generation,
                          int redirectsLeft, const CPageFetcher::SResult& result) {
  if (!IsCurrent(frame->GetIdentifier(), generation)) {
    return;
  }
  if (result.errorCode != 0) {
    FailLoad(frame, result.errorCode, result.errorText, url);
    return;
  }
  if (!result.redirectUrl.empty()) {
    if (redirectsLeft <= 0) {
      FailLoad(frame, kErrTooManyRedirects, "ERR_TOO_MANY_REDIRECTS", url);
      return;
    }
    Navigate(frame->GetIdentifier(), result.redirectUrl, true, redirectsLeft - 1);
    return;
  }
  const auto self = shared_from_this();
  const auto loadHandler = m_client->GetLoadHandler();
  frame->SetURL(url);
  if (frame->IsMain()) {
    const std::string lowerBody = Lower(result.body);
    size_t from = 0;
    const std::string colour = TagAttribute(result.body, lowerBody, "body", "bgcolor", from);
    const std::lock_guard<std::mutex> hold(m_lock);
    m_hasPageColour = colour.size() == 7 && colour[0] == '#' &&
                      colour.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    m_pageColour =
        m_hasPageColour ? 0xFF000000u | static_cast<uint32_t>(std::strtoul(colour.c_str() + 1, nullptr, 16)) : 0;
    m_viewDirty = true;
  }
  if (loadHandler) {
    m_loadStartingFrameId = frame->GetIdentifier();
    loadHandler->OnLoadStart(self, frame, ETransitionType::kExplicit);
    m_loadStartingFrameId.clear();
  }
  m_renderer.Send(CWireFrame(EFrameKind::kDocument)
                      .AddText(frame->GetIdentifier())
                      .AddNumber(frame->IsMain() ? 1 : 0)
                      .AddText(url)
                      .AddNumber(result.status)
                      .AddText(result.body));
  if (frame->IsMain()) {
    LoadSubFrames(url, result.body);
  }
  if (loadHandler) {
    loadHandler->OnLoadEnd(self, frame, result.status);
    if (frame->IsMain()) {
      loadHandler->OnLoadingStateChange(self, false, false, false);
    }
  }
}

void CBrowser::FailLoad(const std::shared_ptr<CFrame>& frame, int32_t code, const std::string& text,
                        const std::string& url) {
  const auto loadHandler = m_client->GetLoadHandler();
  if (!loadHandler) {
    return;
  }
  const auto self = shared_from_this();
  loadHandler->OnLoadError(self, frame, code, text, url);
  if (frame->IsMain()) {
    loadHandler->OnLoadingStateChange(self, false, false, false);
  }
}

void CBrowser::LoadSubFrames(const std::string& baseUrl, const std::string& body) {
  const std::string lowerBody = Lower(body);
  std::vector<std::pair<std::string, std::string>> loads;
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::erase_if(m_frames, [](const auto& entry) { return !entry.second.frame->IsMain(); });
    size_t from = 0;
    while (from != std::string::npos) {
      const std::string source = TagAttribute(body, lowerBody, "iframe", "src", from);
      if (from == std::string::npos || source.empty()) {
        continue;
      }
      const std::string frameId = std::to_string(m_identifier) + "." + std::to_string(m_nextFrameNumber++);
      m_frames[frameId].frame = std::make_shared<CFrame>(weak_from_this(), frameId, false);
      loads.emplace_back(frameId, Resolve(baseUrl, source));
    }
  }
  for (const auto& [frameId, url] : loads) {
    Navigate(frameId, url, false, kMaxRedirects);
  }
}

void CBrowser::OnRendererFrame(const CWireFrame& wire) {
  const auto frame = GetFrameByIdentifier(wire.Text(0));
  if (!frame) {
    std::fprintf(stderr, "[CBrowser::OnRendererFrame] browser %d: frame unknown, dropped\n", m_identifier);
    return;
  }
  const auto self = shared_from_this();
  switch (wire.GetKind()) {
    case EFrameKind::kProcessMessage:
      m_client->OnProcessMessageReceived(self, frame, EProcessId::kRenderer,
                                         CProcessMessage::Create(wire.Text(1), wire.List()));
      break;
    case EFrameKind::kTitle:
      if (const auto handler = m_client->GetDisplayHandler(); handler && frame->IsMain()) {
        handler->OnTitleChange(self, wire.Text(1));
      }
      break;
    case EFrameKind::kPopupRequest: {
      bool cancelled = false;
      if (const auto handler = m_client->GetLifeSpanHandler()) {
        cancelled = handler->OnBeforePopup(self, frame, ++m_popupId, wire.Text(1), std::string(), false);
      }
      AddLog((cancelled ? "popup cancelled " : "popup opened ") + wire.Text(1));
      break;
    }
    case EFrameKind::kNavigationRequest:
      Navigate(frame->GetIdentifier(), Resolve(frame->GetURL(), wire.Text(1)), false, kMaxRedirects);
      break;
    case EFrameKind::kConsole: {
      const std::lock_guard<std::mutex> hold(m_lock);
      m_console.push_back(wire.Text(1));
      break;
    }
    default:
      break;
  }
}

void CBrowser::OnRendererEnded(bool asked) {
  m_renderer.Join();
  bool closing = false;
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    closing = m_closing;
  }
  if (!asked) {
    std::fprintf(stderr, "[CBrowser::OnRendererEnded] renderer of browser %d ended unasked\n", m_identifier);
    if (const auto handler = m_client->GetRequestHandler()) {
      handler->OnRenderProcessTerminated(shared_from_this());
    }
  }
  if (closing) {
    FinishClose();
  }
}

void CBrowser::FinishClose() {
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_closed) {
      return;
    }
    m_closed = true;
  }
  const auto self = shared_from_this();
  if (const auto handler = m_client->GetLifeSpanHandler()) {
    handler->OnBeforeClose(self);
  }
  CBrowserProcess::RemoveBrowser(m_identifier);
}

void CBrowser::AddLog(std::string line) {
  const std::lock_guard<std::mutex> hold(m_lock);
  m_log.push_back(std::move(line));
}

uint64_t CBrowser::NextGeneration(const std::string& frameId) {
  const std::lock_guard<std::mutex> hold(m_lock);
  return ++m_frames[frameId].loadGeneration;
}

bool CBrowser::IsCurrent(const std::string& frameId, uint64_t generation) const {
  const std::lock_guard<std::mutex> hold(m_lock);
  const auto found = m_frames.find(frameId);
  return found != m_frames.end() && found->second.loadGeneration == generation;
}

uint32_t CBrowser::PaintColour() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_hasPageColour ? m_pageColour : m_settings.backgroundColor;
}

}  // namespace platform::browser
