#pragma once

#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_provider.h"

namespace tndpokerlib {

inline constexpr const char* kPokerPromoBannersServiceGuid = "9231a2e5-ba67-4f92-9d4b-267fb972b115";

// The promotion banners the lobby shows, gathered from the configured
// providers. Found by kPokerPromoBannersServiceGuid; queries from view threads.
class ITndPokerPromoBannersService : public ITndPokerLibService {
 public:
  ~ITndPokerPromoBannersService() override = default;

  // Borrowed; null for an unknown id.
  virtual ITndPokerPromoBannersProvider* GetProvider(const TTndString<char>& id) = 0;
  // Appends the category's banners and sorts `out` (stable: equal keys keep the provider order).
  virtual bool GetBanners(const TTndString<char>& category, bool includeNonCategorized,
                          std::vector<SPromoBannerEntry>& out) = 0;
  // A new provider of the type after its Init with the entry succeeded, or null.
  virtual ITndPokerPromoBannersProvider* CreateProvider(const TTndString<char>& typeName, const CTndVariant& entry) = 0;
};

}  // namespace tndpokerlib
