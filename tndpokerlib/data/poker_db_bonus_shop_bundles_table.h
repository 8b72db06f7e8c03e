#pragma once

#include <cstdint>
#include <mutex>

#include "tndpokerlib/data/ipoker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// The bundles of the last "getbundles" reply, in the reply's order; each
// applied reply replaces the whole list and posts 108723.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBBonusShopBundlesTable : public ITndPokerDBBonusShopBundlesTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  explicit CTndPokerDBBonusShopBundlesTable(ITndNetMessagePoster* poster) : m_poster(poster) {}

  bool HasBundles() override;
  bool GetBundle(int32_t bundleId, CTndVariant& out) override;
  bool GetBundles(const TTndString<char>& itemType, const CTndVariant& filter, TndVariantVector& out) override;

  void Clear();
  // Keeps copies of the bundles: the payLoad is shared with other readers and
  // is left as it is. A payLoad without a "bundles" array changes nothing.
  void ApplyBundles(const CTndVariant& payload);

 private:
  ITndNetMessagePoster* m_poster;
  std::recursive_mutex m_mutex;
  TndVariantVector m_bundles;
};

}  // namespace tndpokerlib
