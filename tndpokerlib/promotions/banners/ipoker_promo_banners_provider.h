#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"

namespace tndpokerlib {

// One banner as handed out; a value, the caller owns its copy.
struct SPromoBannerEntry {
  // "__" + provider id for single banners; the back-office "banner_name".
  TTndString<char> name;
  // The provider type number; the carousel picks the page class by it.
  int32_t type = 0;
  // Sort keys, smaller first.
  int32_t priority = 0;
  int32_t order = 0;
  // Empty for types 1, 3 and 4; the back-office banner object for type 2.
  CTndVariant data;
};

// The provider types ("id" of a provider entry).
inline constexpr int32_t kPromoBannerTypeStaticSingle = 1;
inline constexpr int32_t kPromoBannerTypeBackOffice = 2;
inline constexpr int32_t kPromoBannerTypeTridoraPromo = 3;
inline constexpr int32_t kPromoBannerTypeTridora21 = 4;

// One source of banners of the banner service, which owns it.
class ITndPokerPromoBannersProvider : public libvint::IWindowMessageCallback {
 public:
  ~ITndPokerPromoBannersProvider() override = default;

  // 0 consumes the message.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override = 0;
  // False: the provider is deleted.
  virtual bool Init(const CTndVariant& entry) = 0;
  virtual void Shutdown() = 0;
  virtual bool Start() = 0;
  virtual bool Stop() = 0;
  // Whether it would contribute banners now.
  virtual bool IsActive() = 0;
  virtual const TTndString<char>& GetId() = 0;
  virtual int32_t GetType() = 0;
  // Appends its banners for the category; answers whether `out` as a whole is non-empty.
  virtual bool CollectBanners(const TTndString<char>& category, bool includeNonCategorized,
                              std::vector<SPromoBannerEntry>& out) = 0;
};

}  // namespace tndpokerlib
