#include "tndpokerlib/data/poker_db_bonus_shop_bundles_table.h"

#include <algorithm>
#include <exception>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;
using TndRecord::TextOf;

bool Contains(const CTndVariant& list, const TTndString<char>& text) {
  const TndVariantVector& elements = list.GetVector();
  return std::any_of(elements.begin(), elements.end(),
                     [&](const TndVariantPtr& element) { return TextOf(element.get()) == text; });
}

// The first item of a bundle when it is an object with "itemtype", else null.
const CTndVariant* FirstItem(const CTndVariant& bundle) {
  const CTndVariant* items = MemberPointer(bundle, "items");
  if (items == nullptr || items->GetType() != CTndVariant::TYPE_VECTOR || items->Count() == 0) return nullptr;
  const CTndVariant* item = items->GetVector().front().get();
  if (item == nullptr || !item->HasKey("itemtype")) return nullptr;
  return item;
}

// The item's "filters"."tags" when it is an array, else null.
const CTndVariant* ItemTags(const CTndVariant& item) {
  const CTndVariant* filters = MemberPointer(item, "filters");
  const CTndVariant* tags = filters != nullptr ? MemberPointer(*filters, "tags") : nullptr;
  return tags != nullptr && tags->GetType() == CTndVariant::TYPE_VECTOR ? tags : nullptr;
}

// The item's "filters"."variant", or null when it has none.
const CTndVariant* ItemVariant(const CTndVariant& item) {
  const CTndVariant* filters = MemberPointer(item, "filters");
  return filters != nullptr ? MemberPointer(*filters, "variant") : nullptr;
}

bool PassesTags(const CTndVariant& item, const CTndVariant& filter) {
  const CTndVariant* allowed = MemberPointer(filter, "tags");
  if (allowed == nullptr) return true;
  const CTndVariant* tags = ItemTags(item);
  if (tags == nullptr) return false;
  for (const TndVariantPtr& tag : tags->GetVector())
    if (!Contains(*allowed, TextOf(tag.get()))) return false;
  return true;
}

bool PassesExclusiveTags(const CTndVariant& item, const CTndVariant& filter) {
  const CTndVariant* excluded = MemberPointer(filter, "tagsExclusive");
  if (excluded == nullptr) return true;
  const CTndVariant* tags = ItemTags(item);
  if (tags == nullptr) return false;
  for (const TndVariantPtr& tag : tags->GetVector())
    if (Contains(*excluded, TextOf(tag.get()))) return false;
  return true;
}

bool PassesVariants(const CTndVariant& item, const CTndVariant& filter) {
  const CTndVariant* allowed = MemberPointer(filter, "variants");
  const CTndVariant* excluded = MemberPointer(filter, "variantsExcluded");
  if (allowed == nullptr && excluded == nullptr) return true;
  const CTndVariant* variant = ItemVariant(item);
  if (variant == nullptr) return false;
  const TTndString<char> text = TextOf(variant);
  if (allowed != nullptr && !Contains(*allowed, text)) return false;
  return excluded == nullptr || !Contains(*excluded, text);
}

bool Passes(const CTndVariant& bundle, const TTndString<char>& itemType, const CTndVariant& filter) {
  const CTndVariant* item = FirstItem(bundle);
  if (item == nullptr) return false;
  if (!itemType.empty() && TextOf(MemberPointer(*item, "itemtype")) != itemType) return false;
  return PassesTags(*item, filter) && PassesExclusiveTags(*item, filter) && PassesVariants(*item, filter);
}

// A "bundleid" that is not a number matches no id.
bool HasBundleId(const CTndVariant& bundle, int32_t bundleId) {
  const CTndVariant* id = MemberPointer(bundle, "bundleid");
  if (id == nullptr) return false;
  try {
    return id->ToUInt32() == static_cast<uint32_t>(bundleId);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool CTndPokerDBBonusShopBundlesTable::HasBundles() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return !m_bundles.empty();
}

bool CTndPokerDBBonusShopBundlesTable::GetBundle(int32_t bundleId, CTndVariant& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const TndVariantPtr& bundle : m_bundles) {
    if (bundle == nullptr || !HasBundleId(*bundle, bundleId)) continue;
    out.CopyFrom(*bundle);
    return true;
  }
  return false;
}

bool CTndPokerDBBonusShopBundlesTable::GetBundles(const TTndString<char>& itemType, const CTndVariant& filter,
                                                  TndVariantVector& out) {
  const TTndString<char> type = itemType.empty() ? TextOf(MemberPointer(filter, "itemtype")) : itemType;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const TndVariantPtr& bundle : m_bundles)
    if (bundle != nullptr && Passes(*bundle, type, filter)) out.push_back(bundle);
  return !out.empty();
}

void CTndPokerDBBonusShopBundlesTable::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_bundles.clear();
}

void CTndPokerDBBonusShopBundlesTable::ApplyBundles(const CTndVariant& payload) {
  const CTndVariant* bundles = MemberPointer(payload, "bundles");
  if (bundles == nullptr || bundles->GetType() != CTndVariant::TYPE_VECTOR) return;
  CTndVariant copy;
  copy.DeepCopyFrom(*bundles);
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_bundles.swap(*copy.GetVectorPtr());
  }
  if (m_poster != nullptr) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED, CTndVariant());
}

void CTndPokerDBBonusShopBundlesTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("getbundles", nullptr, [this](const STndServerMessage& m) { ApplyBundles(m.payload); });
}

}  // namespace tndpokerlib
