#include <wpe/wpe.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/browser/browser.h"
#include "platform/browser/browser_process.h"
#include "platform/browser/client.h"
#include "platform/browser/display_handler.h"
#include "platform/browser/frame.h"
#include "platform/browser/life_span_handler.h"
#include "platform/browser/load_handler.h"
#include "platform/browser/render_handler.h"
#include "platform/browser/request.h"
#include "platform/browser/request_handler.h"
#include "platform/browser/resource_request_handler.h"
#include "platform/browser/response.h"
#include "platform/browser/web_engine.h"
#include "platform/browser/web_engine_module.h"
#include "platform/browser/web_message_codec.h"
#include "platform/browser/wpe_view_sink.h"
#include "platform/key_mappings.h"

namespace platform::browser {

namespace {

// Moves the engine view's events from the engine loop to the UI thread; it
// holds its browser weakly, so the engine loop never ends a browser.
class CWebViewSink : public IWpeViewSink {
 public:
  explicit CWebViewSink(std::weak_ptr<CBrowser> browser) : m_browser(std::move(browser)) {}

  // Paints are delivered by every step; the empty task wakes the pump.
  void OnWpeFrame() override {
    CBrowserProcess::PostUiTask([] {});
  }
  void OnWpeLoadStarted(const std::string& url) override {
    Post([url](CBrowser& browser) { browser.OnWebLoadStarted(url); });
  }
  void OnWpeLoadCommitted(const std::string& url) override {
    Post([url](CBrowser& browser) { browser.OnWebLoadCommitted(url); });
  }
  void OnWpeResponse(const std::string& url, int status, std::multimap<std::string, std::string> headers) override {
    Post([url, status, headers = std::move(headers)](CBrowser& browser) {
      browser.OnWebResponse(url, status, headers);
    });
  }
  void OnWpeLoadFinished(const std::string& url, int status) override {
    Post([url, status](CBrowser& browser) { browser.OnWebLoadFinished(url, status); });
  }
  void OnWpeLoadFailed(const std::string& url, int32_t code, const std::string& text) override {
    Post([url, code, text](CBrowser& browser) { browser.OnWebLoadFailed(url, code, text); });
  }
  void OnWpeTitle(const std::string& title) override {
    Post([title](CBrowser& browser) { browser.OnWebTitle(title); });
  }
  void OnWpeNavigation(uint64_t decision, const std::string& url, bool isRedirect, bool userGesture) override {
    Post([decision, url, isRedirect, userGesture](CBrowser& browser) {
      browser.OnWebNavigation(decision, url, isRedirect, userGesture);
    });
  }
  void OnWpeNavigationRefused(const std::string& url, bool mainFrame) override {
    Post([url, mainFrame](CBrowser& browser) { browser.OnWebNavigationRefused(url, mainFrame); });
  }
  void OnWpeProcessMessage(const std::string& name, std::shared_ptr<CListValue> arguments) override {
    Post([name, arguments](CBrowser& browser) { browser.OnWebProcessMessage(name, arguments); });
  }
  void OnWpeProcessEnded() override {
    Post([](CBrowser& browser) { browser.OnWebProcessEnded(); });
  }
  void OnWpePopup(const std::string& url, bool userGesture) override {
    Post([url, userGesture](CBrowser& browser) { browser.OnWebPopup(url, userGesture); });
  }

 private:
  void Post(std::function<void(CBrowser&)> task) {
    CBrowserProcess::PostUiTask([weak = m_browser, task = std::move(task)] {
      if (const auto browser = weak.lock()) {
        task(*browser);
      }
    });
  }

  std::weak_ptr<CBrowser> m_browser;
};

}  // namespace

bool CBrowser::StartWebView() {
  IWebEngine* const engine = CWebEngineModule::Started();
  if (engine == nullptr) {
    return false;
  }
  SRect view{0, 0, m_windowInfo.bounds.width, m_windowInfo.bounds.height};
  if (const auto handler = m_client->GetRenderHandler()) {
    handler->GetViewRect(shared_from_this(), view);
  }
  m_webSink = std::make_shared<CWebViewSink>(weak_from_this());
  IWebEngineView::SConfig config;
  config.width = view.width;
  config.height = view.height;
  config.backgroundColor = m_settings.backgroundColor;
  config.frameRate = m_settings.windowlessFrameRate;
  config.fileRoots = CBrowserProcess::GetSettings().fileRoots;
  m_web = engine->CreateView(m_webSink, config);
  return m_web != nullptr;
}

void CBrowser::CloseWebView() {
  if (!m_web) {
    return;
  }
  m_web->Close();
  m_web.reset();
  m_webSink.reset();
}

void CBrowser::PaintWebView(bool all) {
  const auto handler = m_client->GetRenderHandler();
  if (!handler || !m_web) {
    return;
  }
  const auto self = shared_from_this();
  SRect view;
  handler->GetViewRect(self, view);
  if (view.width <= 0 || view.height <= 0) {
    return;
  }
  // A frame the engine drew before a resize is of the old size: it is
  // dropped, the next one has the view's.
  const bool painted = m_web->Paint(all, [&](const void* pixels, int32_t width, int32_t height, const SRect& dirty) {
    if (width == view.width && height == view.height) {
      handler->OnPaint(self, EPaintElementType::kView, {dirty}, pixels, width, height);
    }
  });
  if (painted || !all) {
    return;
  }
  // Before the engine's first frame a browser shows its background.
  std::vector<uint32_t> pixels(static_cast<size_t>(view.width) * static_cast<size_t>(view.height),
                               m_settings.backgroundColor);
  handler->OnPaint(self, EPaintElementType::kView, {SRect{0, 0, view.width, view.height}}, pixels.data(), view.width,
                   view.height);
}

// Load start is told when the engine starts the load, so that scripts the
// client runs then reach the new document's start; the frame's address is
// the asked one until the load commits.
void CBrowser::OnWebLoadStarted(const std::string& url) {
  const auto frame = GetMainFrame();
  if (!frame) {
    return;
  }
  const auto self = shared_from_this();
  const auto handler = m_client->GetLoadHandler();
  if (!m_webLoading) {
    m_webLoading = true;
    if (handler) {
      handler->OnLoadingStateChange(self, true, false, false);
    }
  }
  if (m_web) {
    m_web->ClearDocumentStartScripts();
  }
  // The engine may still name the old page at this point: the load is the
  // navigation that was let go.
  frame->SetURL(m_webAskedUrl.empty() ? url : std::exchange(m_webAskedUrl, std::string()));
  if (handler) {
    m_loadStartingFrameId = frame->GetIdentifier();
    handler->OnLoadStart(self, frame, ETransitionType::kExplicit);
    m_loadStartingFrameId.clear();
  }
}

void CBrowser::OnWebLoadCommitted(const std::string& url) {
  if (const auto frame = GetMainFrame()) {
    frame->SetURL(url);
  }
}

void CBrowser::OnWebResponse(const std::string& url, int status,
                             const std::multimap<std::string, std::string>& headers) {
  const auto frame = GetMainFrame();
  const auto handler = m_client->GetRequestHandler();
  if (!frame || !handler) {
    return;
  }
  const auto self = shared_from_this();
  const auto request = std::make_shared<CRequest>(url, "GET");
  bool disableDefault = false;
  if (const auto resourceHandler =
          handler->GetResourceRequestHandler(self, frame, request, true, false, std::string(), disableDefault)) {
    resourceHandler->OnResourceResponse(self, frame, request, std::make_shared<CResponse>(status, headers));
  }
}

void CBrowser::OnWebLoadFinished(const std::string& url, int status) {
  const auto frame = GetMainFrame();
  if (!frame) {
    return;
  }
  frame->SetURL(url);
  m_webLoading = false;
  // Loads without an HTTP response (about:blank, the asset set's files) end
  // as a successful one does.
  const bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (const auto handler = m_client->GetLoadHandler()) {
    const auto self = shared_from_this();
    handler->OnLoadEnd(self, frame, status == 0 && !http ? 200 : status);
    handler->OnLoadingStateChange(self, false, false, false);
  }
}

void CBrowser::OnWebLoadFailed(const std::string& url, int32_t code, const std::string& text) {
  const auto frame = GetMainFrame();
  if (!frame) {
    return;
  }
  m_webLoading = false;
  FailLoad(frame, code, text, url);
}

void CBrowser::OnWebNavigation(uint64_t decision, const std::string& url, bool isRedirect, bool userGesture) {
  const auto frame = GetMainFrame();
  if (!m_web || !frame) {
    return;
  }
  const auto handler = m_client->GetRequestHandler();
  const bool cancel =
      handler && handler->OnBeforeBrowse(shared_from_this(), frame, std::make_shared<CRequest>(url, "GET"), userGesture,
                                         isRedirect);
  m_web->DecideNavigation(decision, !cancel);
  if (!cancel && !isRedirect) {
    m_webAskedUrl = url;
  }
  // A stopped redirect ends the load the engine started, which reports it;
  // a first navigation stopped never starts one.
  if (cancel && !isRedirect) {
    FailLoad(frame, kErrAborted, "ERR_ABORTED", url);
  }
}

// A URL of a kind that never loads is still asked about: the client takes
// its own links (a deep link of the page) that way.
void CBrowser::OnWebNavigationRefused(const std::string& url, bool mainFrame) {
  const auto main = GetMainFrame();
  if (!main) {
    return;
  }
  const auto handler = m_client->GetRequestHandler();
  if (!mainFrame) {
    // Sub-frames are not the client's; it is told which kind of frame asked.
    const auto frame = std::make_shared<CFrame>(weak_from_this(), main->GetIdentifier() + ".sub", false);
    if (handler) {
      handler->OnBeforeBrowse(shared_from_this(), frame, std::make_shared<CRequest>(url, "GET"), false, false);
    }
    return;
  }
  const auto frame = main;
  m_webLoading = false;
  if (handler &&
      handler->OnBeforeBrowse(shared_from_this(), frame, std::make_shared<CRequest>(url, "GET"), false, false)) {
    FailLoad(frame, kErrAborted, "ERR_ABORTED", url);
    return;
  }
  std::fprintf(stderr, "[CBrowser::OnWebNavigationRefused] browser %d: a URL of a refused kind was not loaded\n",
               m_identifier);
  FailLoad(frame, kErrDisallowedUrlScheme, "ERR_DISALLOWED_URL_SCHEME", url);
}

void CBrowser::OnWebPopup(const std::string& url, bool userGesture) {
  bool cancelled = true;
  if (const auto handler = m_client->GetLifeSpanHandler()) {
    cancelled =
        handler->OnBeforePopup(shared_from_this(), GetMainFrame(), ++m_popupId, url, std::string(), userGesture);
  }
  AddLog((cancelled ? "popup cancelled " : "popup opened ") + url);
}

namespace {

// Replaces every string argument that names `from` by `to`.
std::shared_ptr<CListValue> RenameFrame(const CListValue& arguments, const std::string& from, const std::string& to) {
  auto renamed = std::make_shared<CListValue>(arguments);
  for (size_t index = 0; index < renamed->GetSize(); ++index) {
    if (renamed->GetType(index) == EValueType::kString && renamed->GetString(index) == from) {
      renamed->SetString(index, to);
    }
  }
  return renamed;
}

}  // namespace

void CBrowser::OnWebProcessMessage(const std::string& name, const std::shared_ptr<CListValue>& arguments) {
  const auto frame = GetMainFrame();
  if (!m_web || !frame) {
    return;
  }
  // Only the view's own page reaches it, but a navigation may have moved the
  // page into another web process under another number: the sender names it.
  const std::string prefix = CWebMessageCodec::PageFrameIdentifier(0).substr(0, 5);
  if (arguments->GetSize() > 0 && arguments->GetType(0) == EValueType::kString &&
      arguments->GetString(0).rfind(prefix, 0) == 0) {
    m_web->SetPageId(std::strtoull(arguments->GetString(0).c_str() + prefix.size(), nullptr, 10));
  }
  const std::string pageFrame = CWebMessageCodec::PageFrameIdentifier(m_web->GetPageId());
  m_client->OnProcessMessageReceived(
      shared_from_this(), frame, EProcessId::kRenderer,
      CProcessMessage::Create(name, RenameFrame(*arguments, pageFrame, frame->GetIdentifier())));
}

void CBrowser::SendWebProcessMessage(const std::string& frameId, const std::shared_ptr<CProcessMessage>& message) {
  const auto frame = GetMainFrame();
  if (!m_web || !frame || frame->GetIdentifier() != frameId) {
    return;
  }
  m_web->SendMessage(message->GetName(), *RenameFrame(*message->GetArgumentList(), frameId,
                                                      CWebMessageCodec::PageFrameIdentifier(m_web->GetPageId())));
}

void CBrowser::OnWebProcessEnded() {
  std::fprintf(stderr, "[CBrowser::OnWebProcessEnded] the web process of browser %d ended unasked\n", m_identifier);
  m_webLoading = false;
  if (const auto handler = m_client->GetRequestHandler()) {
    handler->OnRenderProcessTerminated(shared_from_this());
  }
}

uint32_t CBrowser::WebModifiers(uint32_t modifiers) {
  static constexpr std::pair<uint32_t, uint32_t> kFlags[] = {
      {kEventFlagControlDown, wpe_input_keyboard_modifier_control},
      {kEventFlagShiftDown, wpe_input_keyboard_modifier_shift},
      {kEventFlagAltDown, wpe_input_keyboard_modifier_alt},
      {kEventFlagCommandDown, wpe_input_keyboard_modifier_meta},
      {kEventFlagLeftMouseButton, wpe_input_pointer_modifier_button1},
      {kEventFlagRightMouseButton, wpe_input_pointer_modifier_button2},
      {kEventFlagMiddleMouseButton, wpe_input_pointer_modifier_button3},
  };
  uint32_t flags = 0;
  for (const auto& [layer, engine] : kFlags) {
    flags |= (modifiers & layer) != 0 ? engine : 0;
  }
  return flags;
}

void CBrowser::SendWebClick(const SMouseEvent& event, EMouseButton button, bool mouseUp) {
  const uint32_t number = button == EMouseButton::kLeft ? 1 : button == EMouseButton::kRight ? 2 : 3;
  m_web->SendPointerButton(event.x, event.y, number, !mouseUp, WebModifiers(event.modifiers));
}

void CBrowser::SendWebWheel(const SMouseEvent& event, int deltaX, int deltaY) {
  // Both count positive away from the user (up, left).
  const uint32_t modifiers = WebModifiers(event.modifiers);
  if (deltaY != 0) {
    m_web->SendAxis(event.x, event.y, 0, deltaY, modifiers);
  }
  if (deltaX != 0) {
    m_web->SendAxis(event.x, event.y, 1, deltaX, modifiers);
  }
}

void CBrowser::SendWebKey(const SKeyEvent& event) {
  const uint32_t modifiers = WebModifiers(event.modifiers);
  if (event.type == EKeyEventType::kChar) {
    // Control characters come with their key's own events.
    if (event.character < 0x20 || event.character == 0x7F) {
      return;
    }
    const uint32_t keysym = xkb_utf32_to_keysym(event.character);
    m_web->SendKey(keysym, true, modifiers);
    m_web->SendKey(keysym, false, modifiers);
    return;
  }
  const uint32_t keysym = KeysymOfVirtualKey(static_cast<uint16_t>(event.windowsKeyCode));
  const uint32_t text = xkb_keysym_to_utf32(keysym);
  const bool typesText = text >= 0x20 && text != 0x7F;
  // A key that types text does so through its character event, unless a
  // shortcut modifier makes it a command.
  if (keysym == 0 || (typesText && (event.modifiers & (kEventFlagControlDown | kEventFlagAltDown)) == 0)) {
    return;
  }
  m_web->SendKey(keysym, event.type != EKeyEventType::kKeyUp, modifiers);
}

void CBrowser::OnWebTitle(const std::string& title) {
  if (const auto handler = m_client->GetDisplayHandler()) {
    handler->OnTitleChange(shared_from_this(), title);
  }
}

}  // namespace platform::browser
