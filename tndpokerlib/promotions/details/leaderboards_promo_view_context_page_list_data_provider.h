#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"
#include "tndpokerlib/promotions/details/leaderboards_list_data_provider_base.h"

namespace tndpokerlib {

class IPromotionsHelperService;
class ITndPokerAppDB;

// The rows of the player's leaderboards: the running ones the player may
// take part in, the best position first, each with its position and a
// details mark, or an opt-in button while the player still has to opt in.
// Owned by the leaderboards context page; message thread, rebuilt only by
// the page with the stage locked.
class CLeaderboardsPromoViewContextPageListDataProvider : public CLeaderboardsListDataProviderBase {
 public:
  struct SPatterns {
    TTndString<char> textTitle;
    TTndString<char> textPosition;
    TTndString<char> openDetailsIndicator;
    TTndString<char> buttonOptIn;
  };

  // Null store: the poker container's.
  explicit CLeaderboardsPromoViewContextPageListDataProvider(ITndPokerAppDB* store = nullptr);

  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;
  // Rebuilds the rows from the table and the hub, then tells the lists.
  void NotifyDataSetChanged() override;
  void NotifyDataSetInvalidated() override;

  // `configuration` is the leaderboards item's custom data; false without
  // the table or its "contextPage"."listItemDefPrefix".
  virtual bool Init(int32_t unused, const CTndVariant* definitions, const CTndVariant* configuration);
  virtual int32_t GetLeaderboardCount() { return RowCount(); }
  virtual bool GetLeaderboard(int32_t index, STndPokerDBLeaderboardRecord& out);
  virtual void ReadChildrenPatterns(const CTndVariant& definition, SPatterns& out);

  const SPatterns& GetPatterns(size_t index) const { return m_patterns[index]; }

 protected:
  int32_t RowCount() override { return static_cast<int32_t>(m_rows.size()); }

 private:
  // True when the player needs no opt-in for the row's category.
  bool IsOptedIn(const STndPokerDBLeaderboardRecord& record) const;

  ITndPokerAppDB* m_store;
  ITndPokerDBLeaderboardsTable* m_table = nullptr;
  IPromotionsHelperService* m_hub = nullptr;
  std::vector<STndPokerDBLeaderboardRecord> m_rows;
  SPatterns m_patterns[2];
};

}  // namespace tndpokerlib
