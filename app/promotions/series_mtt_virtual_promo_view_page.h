#pragma once

#include <memory>

#include "app/promotions/generic_mtt_virtual_promo_view_page.h"

// The promotions view's page of a tournament series with a leaderboard: the
// generic virtual tournament page whose objects are found by their names
// (the root's name and a suffix) and whose texts come with its layout; its
// leaderboard block is always worked out. Owned by the view's page cache;
// message thread.
class CSeriesMTTVirtualPromoViewPage : public CGenericMTTVirtualPromoViewPage {
 public:
  CSeriesMTTVirtualPromoViewPage();

  bool Create(tndpokerlib::IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;

 protected:
  void FindParts(SParts& parts) override;

 private:
  TTndString<char> m_pageId;
};
