#include "browser/callback_handler.h"
#include "browser/tandu_cef_browser_client_impl.h"
#include "browser/tandu_cef_browser_listener.h"
#include "browser/tandu_cef_response_builder.h"
#include "libvint/core/engine_log.h"
#include "platform/browser/browser.h"
#include "platform/browser/frame.h"
#include "platform/browser/url_parts.h"

namespace TanduRodado::CEFBrowser {

namespace {

using namespace platform::browser;

constexpr int32_t kFirstCallArgument = 4;

// The origin a page's bridge rights go with: scheme, host and port for
// http and https, every local file together; other URLs have none.
std::string BridgeOrigin(const std::string& url) {
  if (url.compare(0, 7, "file://") == 0) {
    return "file://";
  }
  return SUrlParts::Parse(url).Origin();
}

}  // namespace

bool CTanduCEFBrowserClientImpl::OnProcessMessageReceived(const TBrowser& browser, const TFrame& frame,
                                                          EProcessId source,
                                                          const std::shared_ptr<CProcessMessage>& message) {
  if (source != EProcessId::kRenderer || !IsOwn(browser) || !message) {
    return false;
  }
  const std::string& name = message->GetName();
  if (name == "__bindingsReady") {
    const auto ready = browser->GetFrameByIdentifier(message->GetArgumentList()->GetString(0));
    // A frame the browser does not know has no URL to tell; the message is dropped.
    if (!ready) {
      return true;
    }
    const TTndString<wchar_t> url = TndUtf8ToWide(ready->GetURL());
    WithListener([&](ITanduCEFBrowserListener* listener) {
      listener->OnBindingsReady(ready->GetIdentifier().c_str(), url.c_str(), ready->IsMain());
    });
    return true;
  }
  if (name != "__sendMessage") {
    return false;
  }
  if (message->GetArgumentList()->GetSize() < static_cast<size_t>(kFirstCallArgument)) {
    return true;
  }
  if (!IsBridgeCallAllowed(frame)) {
    libvint::TndEngineLog(
        "[CTanduCEFBrowserClientImpl::OnProcessMessageReceived] page call dropped: "
        "not the main frame of an allowed origin");
    return true;
  }
  AnswerCall(message);
  return true;
}

void CTanduCEFBrowserClientImpl::AnswerCall(const std::shared_ptr<CProcessMessage>& message) {
  const auto& arguments = message->GetArgumentList();
  const TTndString<char> function = arguments->GetString(2);
  const std::lock_guard<std::recursive_mutex> hold(m_callbacksLock);
  const auto found = m_callbacks.find(function);
  if (found == m_callbacks.end()) {
    return;
  }
  CTanduCEFResponseBuilder builder(arguments, kFirstCallArgument);
  builder.GetStream() << "engine._trigger(\"_Result\"," << arguments->GetInt(3);
  found->second->Invoke(builder);
  builder.GetStream() << ");";
  ExecuteJavaScript(builder.GetText().c_str());
}

bool CTanduCEFBrowserClientImpl::IsBridgeCallAllowed(const TFrame& frame) const {
  if (!frame || !frame->IsMain()) {
    return false;
  }
  const std::string origin = BridgeOrigin(frame->GetURL());
  const std::lock_guard<std::mutex> hold(m_originsLock);
  return !origin.empty() && m_allowedOrigins.count(origin) != 0;
}

void CTanduCEFBrowserClientImpl::AllowBridgeOrigin(const char* url) {
  const std::string origin = BridgeOrigin(url ? url : "");
  if (origin.empty()) {
    return;
  }
  const std::lock_guard<std::mutex> hold(m_originsLock);
  m_allowedOrigins.insert(origin);
}

void CTanduCEFBrowserClientImpl::RegisterCallback(const char* name, ICallbackHandler* handler) {
  std::unique_ptr<ICallbackHandler> owned(handler);
  if (!owned) {
    return;
  }
  const std::lock_guard<std::recursive_mutex> hold(m_callbacksLock);
  m_callbacks.try_emplace(TTndString<char>(name), std::move(owned));
}

void CTanduCEFBrowserClientImpl::TriggerEvent(const char* name, const char* payload) {
  CTanduCEFResponseBuilder builder;
  if (builder.Build(name, payload)) {
    ExecuteJavaScript(builder.GetText().c_str());
  }
}

void CTanduCEFBrowserClientImpl::TriggerEvent(const char* name) { TriggerEvent(name, nullptr); }

}  // namespace TanduRodado::CEFBrowser
