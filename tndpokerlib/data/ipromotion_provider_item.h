#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/libvintaro_unknown.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/promotion_types.h"

namespace tndpokerlib {

// One promotion as the hub, the promotion views and the table widgets see
// it; the kind's own operations are reached by QueryInterface with the
// kind's item interface id. Pointers to items are borrowed: valid until the
// provider stops, is rebuilt or shut down, never across a logout. Called on
// message threads and view threads; each kind guards its own state.
class IPromotionProviderItem : public libvint::ILibVintaroUnknown, public libvint::IWindowMessageCallback {
 public:
  ~IPromotionProviderItem() override = default;

  // True for the base id and the kind's item id; other ids: false, `out` untouched.
  bool QueryInterface(const char* interfaceId, void** out) override = 0;
  // Provider active, then eligibility for the filter, then the running window.
  virtual bool IsAvailable(const SPromotionTableFilter* filter) = 0;
  virtual bool IsMonetary() = 0;
  // kPromotionNoPriority when none.
  virtual int32_t GetPriority() = 0;
  // Server seconds; 0 without an end. Some kinds answer while inactive: test <= 0.
  virtual int64_t GetEndTime() = 0;
  virtual bool GetId(TTndString<char>& out) = 0;
  // A mission item's mission number in decimal; other kinds as GetId.
  virtual bool GetServerId(TTndString<char>& out) = 0;
  virtual bool GetIcon(TTndString<char>& out) = 0;
  // "langIdPromoTitle" through the localizer first, else "promoTitle"; false, `out` untouched, without either.
  virtual bool GetTitle(TTndString<char>& out) = 0;
  virtual bool GetSubTitle(TTndString<char>& out) = 0;
  virtual bool GetReadMoreLinkId(TTndString<char>& out) = 0;
  virtual SPromotionProgress GetProgress() = 0;
  virtual const CTndVariant& GetCustomDefData() = 0;
  virtual bool IsActivated() = 0;
  virtual void Deactivate() = 0;
  virtual bool IsOptInAllowed() = 0;
  // The second argument means nothing to any kind.
  virtual bool CanOptIn(const TTndString<char>& category, bool fromBanner) = 0;
  virtual bool OptIn(const TTndString<char>& category) = 0;
  virtual bool UsesOptIn() = 0;
  virtual bool IsMission() = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // GetPriority.
  int32_t GetSortOrder() { return GetPriority(); }
  // GetProgress.
  SPromotionProgress GetCounter() { return GetProgress(); }
  // IsActivated.
  bool NeedsAttention() { return IsActivated(); }
  // Deactivate.
  void ClearAttention() { Deactivate(); }
  // IsMission.
  bool IsMissionItem() { return IsMission(); }
  // GetServerId.
  bool GetDataKey(TTndString<char>& out) { return GetServerId(out); }
  // UsesOptIn.
  bool RequiresOptIn() { return UsesOptIn(); }
  // UsesOptIn.
  bool IsOptInCandidate() { return UsesOptIn(); }
};

}  // namespace tndpokerlib
