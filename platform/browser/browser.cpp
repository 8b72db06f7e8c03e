#include "platform/browser/browser.h"

#include <signal.h>

#include <cstdio>

#include "platform/browser/browser_host.h"
#include "platform/browser/browser_process.h"
#include "platform/browser/client.h"
#include "platform/browser/context_menu_handler.h"
#include "platform/browser/context_menu_model.h"
#include "platform/browser/display_handler.h"
#include "platform/browser/frame.h"
#include "platform/browser/life_span_handler.h"
#include "platform/browser/load_handler.h"
#include "platform/browser/render_handler.h"

namespace platform::browser {

namespace {

constexpr uint32_t kPopupColour = 0xFFDDDDDD;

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
    : m_identifier(identifier), m_client(std::move(client)), m_windowInfo(windowInfo), m_settings(settings) {}

CBrowser::~CBrowser() { CloseWebView(); }

std::shared_ptr<CBrowserHost> CBrowser::GetHost() {
  const std::lock_guard<std::mutex> hold(m_lock);
  if (!m_host) {
    m_host = std::make_shared<CBrowserHost>(weak_from_this());
  }
  return m_host;
}

std::shared_ptr<CFrame> CBrowser::GetMainFrame() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_mainFrame;
}

std::shared_ptr<CFrame> CBrowser::GetFrameByIdentifier(const std::string& identifier) const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_mainFrame && m_mainFrame->GetIdentifier() == identifier ? m_mainFrame : nullptr;
}

void CBrowser::Reload() {
  if (CBrowserProcess::CheckUiThread("Reload") && m_web) {
    m_web->Reload(false);
  }
}

void CBrowser::ReloadIgnoreCache() {
  if (CBrowserProcess::CheckUiThread("ReloadIgnoreCache") && m_web) {
    m_web->Reload(true);
  }
}

void CBrowser::NavigateFrame(const std::string& frameId, const std::string& url) {
  if (!CBrowserProcess::CheckUiThread("LoadURL")) {
    return;
  }
  const std::weak_ptr<CBrowser> weak = weak_from_this();
  CBrowserProcess::PostUiTask([weak, frameId, url] {
    if (const auto browser = weak.lock()) {
      browser->Navigate(frameId, url);
    }
  });
}

void CBrowser::ExecuteScriptInFrame(const std::string& frameId, const std::string& code, const std::string&, int) {
  if (!CBrowserProcess::CheckUiThread("ExecuteJavaScript") || !m_web || !GetFrameByIdentifier(frameId)) {
    return;
  }
  // During load start the new document does not exist yet: the script goes
  // to its start.
  if (frameId == m_loadStartingFrameId) {
    m_web->AddDocumentStartScript(code);
    return;
  }
  m_web->RunScript(code);
}

void CBrowser::SendProcessMessageFromFrame(const std::string& frameId, EProcessId target,
                                           const std::shared_ptr<CProcessMessage>& message) {
  if (!CBrowserProcess::CheckUiThread("SendProcessMessage") || target != EProcessId::kRenderer || !message) {
    return;
  }
  SendWebProcessMessage(frameId, message);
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
  CloseWebView();
  const std::weak_ptr<CBrowser> weak = weak_from_this();
  CBrowserProcess::PostUiTask([weak] {
    if (const auto browser = weak.lock()) {
      browser->FinishClose();
    }
  });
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

bool CBrowser::Start() {
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_mainFrame = std::make_shared<CFrame>(weak_from_this(), std::to_string(m_identifier) + ".0", true);
  }
  return StartWebView();
}

void CBrowser::AnnounceCreated(const std::string& url) {
  if (const auto handler = m_client->GetLifeSpanHandler()) {
    handler->OnAfterCreated(shared_from_this());
  }
  {
    // The background shows until the engine's first frame.
    const std::lock_guard<std::mutex> hold(m_lock);
    m_viewDirty = true;
  }
  if (!url.empty()) {
    Navigate(std::to_string(m_identifier) + ".0", url);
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
  PaintWebView(paintView);
  if (paintPopup && popup.width > 0 && popup.height > 0) {
    std::vector<uint8_t> pixels;
    Fill(pixels, popup.width, popup.height, kPopupColour);
    handler->OnPaint(self, EPaintElementType::kPopup, {SRect{0, 0, popup.width, popup.height}}, pixels.data(),
                     popup.width, popup.height);
  }
}

void CBrowser::End() { CloseWebView(); }

std::vector<std::string> CBrowser::GetLog() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_log;
}

pid_t CBrowser::GetRendererPid() const { return m_web ? m_web->GetProcessId() : 0; }

bool CBrowser::IsRendererAlive() const { return GetRendererPid() != 0; }

void CBrowser::KillRenderer() {
  if (const pid_t pid = GetRendererPid(); pid > 0) {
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

void CBrowser::Navigate(const std::string& frameId, const std::string& url) {
  const auto frame = GetFrameByIdentifier(frameId);
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!frame || m_closing) {
      return;
    }
  }
  // The engine asks for the navigation's decision itself.
  if (m_web) {
    m_web->LoadUrl(url);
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
  loadHandler->OnLoadingStateChange(self, false, false, false);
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

}  // namespace platform::browser
