#pragma once

#include <memory>

#include "browser/callback_handler.h"
#include "foundation/string.h"

namespace tndpokerlib {

class CTndWebViewBase;

// One page function bound to a member operation of a web view: without an
// argument, or with the call's first argument as text (the empty text when
// the page passed none or a non-string). It holds the view weakly, so a
// call that comes after the view died does nothing. Answers no value.
//   client->RegisterCallback("closeView", new CWebViewCallbackHandler(view, &CTndWebViewBase::OnJsCloseWebView));
class CWebViewCallbackHandler : public TanduRodado::CEFBrowser::ICallbackHandler {
 public:
  using TNoArgument = void (CTndWebViewBase::*)();
  using TTextArgument = void (CTndWebViewBase::*)(const TTndString<char>&);

  CWebViewCallbackHandler(std::weak_ptr<CTndWebViewBase> view, TNoArgument operation);
  CWebViewCallbackHandler(std::weak_ptr<CTndWebViewBase> view, TTextArgument operation);

  void Invoke(TanduRodado::CEFBrowser::CTanduCEFResponseBuilder& builder) override;
  // The view while it lives, else null.
  void* GetTarget() override;

 private:
  std::weak_ptr<CTndWebViewBase> m_view;
  TNoArgument m_noArgument = nullptr;
  TTextArgument m_textArgument = nullptr;
};

}  // namespace tndpokerlib
