#pragma once

#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/promotion_types.h"

namespace tndpokerlib {

class IPromotionProviderItem;

// One entry of "promotionProviders", created by kind and owned by the hub.
// Single-item providers are their own item; list providers own separate
// items. The hub calls it under its provider lock, so a provider may call
// back into the hub on the same thread.
class IPromotionProvider : public libvint::IWindowMessageCallback {
 public:
  ~IPromotionProvider() override = default;

  // 0 consumes the message: later providers and the hub do not see it.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override = 0;
  // False: the hub deletes the provider.
  virtual bool Init(const CTndVariant& entry) = 0;
  virtual void Shutdown() = 0;
  // After login; true when active. Again while active changes nothing.
  virtual bool Start() = 0;
  virtual bool Stop() = 0;
  virtual bool GetId(TTndString<char>& out) = 0;
  // False when the icon is empty.
  virtual bool GetIcon(TTndString<char>& out) = 0;
  virtual bool HasItems(const SPromotionTableFilter* filter) = 0;
  // Appends the available items (and opt-in allowed ones when asked), in the provider's order.
  virtual bool GetItems(const SPromotionTableFilter* filter, bool optInAllowedOnly,
                        std::vector<IPromotionProviderItem*>& out) = 0;
  virtual IPromotionProviderItem* FindItem(const TTndString<char>& itemId) = 0;
  // Single-item providers answer false.
  virtual bool HasActivatedItems() = 0;
  virtual bool GetAllItems(std::vector<IPromotionProviderItem*>& out) = 0;
};

// The providers that own a list of items ("missions", "promogames").
class IPromotionListProvider : public IPromotionProvider {
 public:
  ~IPromotionListProvider() override = default;

  // "langIdTitlePrefix".
  virtual bool GetTitleLangIdPrefix(TTndString<char>& out) = 0;
  // "customDefData"; the empty variant when none.
  virtual const CTndVariant& GetCustomDefData() = 0;
  // "defaultReadMoreLinkId".
  virtual bool GetDefaultReadMoreLinkId(TTndString<char>& out) = 0;
  // Rebuilds the items from the data table; earlier item pointers stay valid until Stop.
  virtual void RefreshItems() = 0;
};

}  // namespace tndpokerlib
