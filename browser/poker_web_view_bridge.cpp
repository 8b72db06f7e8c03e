#include "browser/poker_web_view.h"
#include "browser/tandu_cef_browser_client.h"
#include "browser/web_view_callback_handler.h"
#include "foundation/json.h"
#include "foundation/object.h"

namespace tndpokerlib {

using TanduRodado::CEFBrowser::ITanduCEFBrowserClient;

namespace {

struct SPageFunction {
  const TTndString<char>* name;
  CWebViewCallbackHandler::TNoArgument noArgument;
  CWebViewCallbackHandler::TTextArgument textArgument;
};

}  // namespace

void CPokerWebView::InjectBridgeScript() {
  ITanduCEFBrowserClient* client = GetBrowserClient();
  if (client != nullptr && m_pageFunctionsPresent && m_bridgeScript != nullptr) {
    client->ExecuteJavaScript(m_bridgeScript);
  }
}

void CPokerWebView::OnBindingsReady(const char*, const wchar_t*, bool mainFrame) {
  if (mainFrame && m_pageFunctionsPresent) {
    BindPageFunctions();
  }
  AddCustomBindings(mainFrame);
}

void CPokerWebView::BindPageFunctions() {
  ITanduCEFBrowserClient* client = GetBrowserClient();
  if (client == nullptr) {
    return;
  }
  const SPageFunction functions[] = {
      {&m_jsFuncNameCloseWebView, &CTndWebViewBase::OnJsCloseWebView, nullptr},
      {&m_jsFuncNameOpenLinkAsDeeplink, nullptr, &CTndWebViewBase::OnJsOpenLinkAsDeeplink},
      {&m_jsFuncNameOpenGenericLink, nullptr, &CTndWebViewBase::OnJsOpenGenericLink},
      {&m_jsFuncNameRequestDeeplink, nullptr, &CTndWebViewBase::OnJsRequestDeeplink},
  };
  const std::weak_ptr<CTndWebViewBase> self = std::static_pointer_cast<CTndWebViewBase>(shared_from_this());
  for (const SPageFunction& function : functions) {
    const TTndString<char>& name = *function.name;
    if (name.empty()) {
      continue;
    }
    client->ExecuteJavaScript(
        TTndString<char>::Format("%s = engine.call.bind(null, '%s');", name.c_str(), name.c_str()).c_str());
    client->RegisterCallback(name.c_str(), function.noArgument != nullptr
                                               ? new CWebViewCallbackHandler(self, function.noArgument)
                                               : new CWebViewCallbackHandler(self, function.textArgument));
  }
  const TTndString<char>& callback = m_jsCallbackFuncNameHandleDeeplinkResponse;
  if (!callback.empty()) {
    client->ExecuteJavaScript(
        TTndString<char>::Format("engine.on(\"%s\", %s);", callback.c_str(), callback.c_str()).c_str());
  }
}

void CPokerWebView::AddCustomBindings(bool) {}

void CPokerWebView::SendDeeplinkResponseToPage(const TTndString<char>& link) {
  if (m_jsCallbackFuncNameHandleDeeplinkResponse.empty() || link.empty() || GetBrowserClient() == nullptr) {
    return;
  }
  CTndObject answer;
  answer.InsertString("url", link);
  const TTndString<char> payload = TndObjectToJson(answer);
  const TTndString<char> callback = m_jsCallbackFuncNameHandleDeeplinkResponse;
  // The answer may come on any thread; the browser is used on the main one.
  PostClientTask(
      [callback, payload](ITanduCEFBrowserClient* client) { client->TriggerEvent(callback.c_str(), payload.c_str()); });
}

}  // namespace tndpokerlib
