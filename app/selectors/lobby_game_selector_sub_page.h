#pragma once

#include "foundation/variant.h"
#include "tndpokerlib/lobby/tab_pager_page.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

// A sub-page of a game selector page: a play page, the tickets view, the
// hand-history page, the tournament schedule. The selector page creates it
// for a page record, gives it the record's creation data once (SetPageData)
// and its show data before each show, drives it through its
// ITndAppCommonUIView base and hands it every window message. Owned by the
// selector page; called on the lobby window's message thread.
class ILobbyGameSelectorSubPage : public tndpokerlib::ITndTabPagerPage, public tndpokerlib::ITndAppCommonUIView {
 public:
  ~ILobbyGameSelectorSubPage() override = default;

  // The record's "pageShowData", with "externalParams" when the page
  // passes a one-shot request.
  virtual void SetPageShowData(const CTndVariant& showData) = 0;
  virtual bool HasPromoBannersCarousel() = 0;
  virtual void ShowPromoBannersCarousel(bool show) = 0;
};
