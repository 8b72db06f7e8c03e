#include "browser/web_view_callback_handler.h"

#include "browser/tandu_cef_response_builder.h"
#include "browser/tnd_web_view_base.h"

namespace tndpokerlib {

CWebViewCallbackHandler::CWebViewCallbackHandler(std::weak_ptr<CTndWebViewBase> view, TNoArgument operation)
    : m_view(std::move(view)), m_noArgument(operation) {}

CWebViewCallbackHandler::CWebViewCallbackHandler(std::weak_ptr<CTndWebViewBase> view, TTextArgument operation)
    : m_view(std::move(view)), m_textArgument(operation) {}

void CWebViewCallbackHandler::Invoke(TanduRodado::CEFBrowser::CTanduCEFResponseBuilder& builder) {
  const std::shared_ptr<CTndWebViewBase> view = m_view.lock();
  if (!view) {
    return;
  }
  if (m_noArgument != nullptr) {
    (view.get()->*m_noArgument)();
    return;
  }
  TTndString<char> text;
  builder.GetStringArgument(0, text);
  (view.get()->*m_textArgument)(text);
}

void* CWebViewCallbackHandler::GetTarget() { return m_view.lock().get(); }

}  // namespace tndpokerlib
