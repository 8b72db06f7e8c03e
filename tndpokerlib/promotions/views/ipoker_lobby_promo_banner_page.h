#pragma once

#include <functional>
#include <map>
#include <memory>

#include "foundation/variant.h"
#include "tndpokerlib/controls/tab_pager_page.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// A page of the lobby's banner carousel, one class per banner type. Its
// creation data (SetPageData) is the carousel definition's entry for the
// type; the banner it shows comes before every showing through
// SetPageShowData. Built and shown through its ITndAppCommonUIView (Create
// fails when the creation data lacks what the page needs). Owned by the
// carousel; called on the carousel's window message thread.
class ITndPokerLobbyPromoBannerPage : public ITndTabPagerPage, public ITndAppCommonUIView {
 public:
  ~ITndPokerLobbyPromoBannerPage() override = default;

  // The banner's data, copied; given before each Show(true).
  virtual void SetPageShowData(const CTndVariant& bannerData) = 0;
  // The object the page's root goes under; null detaches it (hidden owner).
  virtual void SetParentObject(libvint::IDisplayObject* parent) = 0;

  // Banner pages have no titles or thumbnails.
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
};

using TPromoBannerPageCreator = std::function<std::shared_ptr<ITndPokerLobbyPromoBannerPage>()>;

// The banner page classes by banner type, filled by RegisterPromotionViews
// (and by tests) before any carousel asks; read on the message threads.
std::map<int32_t, TPromoBannerPageCreator>& TndGetPromoBannerPageCreators();

}  // namespace tndpokerlib
