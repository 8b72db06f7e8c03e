#include "browser/web_view_creators.h"

#include "browser/poker_web_view.h"
#include "libvint/display/display_objects_creator.h"

namespace tndpokerlib {

void RegisterWebViewCreators(libvint::CDisplayObjectsCreator& creator) {
  creator.RegisterCreator("webview", &CPokerWebView::Create);
}

}  // namespace tndpokerlib
