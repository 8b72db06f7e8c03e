#pragma once

namespace libvint {
class CDisplayObjectsCreator;
}

namespace tndpokerlib {

// Registers the web view's definition type "webview" (CPokerWebView::Create).
// The program adds it with CDisplayObjectsCreator::AddBuiltInTypesRegistrar.
void RegisterWebViewCreators(libvint::CDisplayObjectsCreator& creator);

}  // namespace tndpokerlib
