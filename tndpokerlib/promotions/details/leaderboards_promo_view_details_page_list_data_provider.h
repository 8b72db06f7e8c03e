#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"
#include "tndpokerlib/promotions/details/leaderboards_list_data_provider_base.h"

namespace tndpokerlib {

class ITndPokerAppDB;

// The ranking of one leaderboard: a row per ranked player with the rank,
// the alias (the initials for an empty one) and the points, from a copy of
// the leaderboard the table holds. Owned by the leaderboards details page;
// message thread, the copy under its own mutex against the list's reads.
class CLeaderboardsPromoViewDetailsPageListDataProvider : public CLeaderboardsListDataProviderBase {
 public:
  struct SPatterns {
    TTndString<char> textPosition;
    TTndString<char> textUsername;
    TTndString<char> textPoints;
  };

  // Null store: the poker container's.
  explicit CLeaderboardsPromoViewDetailsPageListDataProvider(ITndPokerAppDB* store = nullptr);

  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;
  // Copies the leaderboard from the table again, then tells the lists.
  void NotifyDataSetChanged() override;
  void NotifyDataSetInvalidated() override;

  virtual void SetLeaderboardId(const TTndString<char>& id);
  // `configuration` is the leaderboards item's custom data; false without
  // the table or its "detailsPage"."listItemDefPrefix".
  virtual bool Init(const CTndVariant* definitions, const CTndVariant* configuration);
  // False while no leaderboard is held.
  virtual bool GetLeaderboard(STndPokerDBLeaderboardRecord& out);
  virtual void ReadChildrenPatterns(const CTndVariant& definition, SPatterns& out);

  const TTndString<char>& GetLeaderboardId() const { return m_id; }

 protected:
  int32_t RowCount() override;

 private:
  void ResetRecord();

  ITndPokerAppDB* m_store;
  ITndPokerDBLeaderboardsTable* m_table = nullptr;
  TTndString<char> m_id;
  std::mutex m_mutex;
  STndPokerDBLeaderboardRecord m_record;
  SPatterns m_patterns[2];
};

// A player's name as the rankings show it: the alias, or the initials
// when the alias is empty.
const TTndString<char>& TndLeaderboardPlayerName(const STndPokerDBLeaderboardPlayerRecord& player);

}  // namespace tndpokerlib
