#include "app/bonusshop/cash_games_bonus_shop_bundles_view_page.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/cash_games_bonus_shop_bundles_list_view_data_provider.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using TndRecord::MemberPointer;

constexpr int32_t kMoneyKind = 0;

int64_t Int64Of(const CTndVariant* value) {
  return value != nullptr && TndRecord::IsConvertible(*value) ? value->ToInt64() : 0;
}

// The filter's text does not contradict the item's: either side missing or empty on the filter is no mismatch.
bool Fits(const CTndVariant& filter, const CTndVariant* itemFilters, const char* key) {
  const TTndString<char>& wanted = TndRecord::TextOf(MemberPointer(filter, key));
  const CTndVariant* held = MemberPointer(itemFilters, key);
  return wanted.empty() || held == nullptr || TndRecord::Text(*held) == wanted;
}

}  // namespace

CCashGamesBonusShopBundlesViewPage::CCashGamesBonusShopBundlesViewPage(STalmirSelectorServices services)
    : CBonusShopBundlesViewPageBase(std::move(services), {}) {
  m_cashGamesTable = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(m_services.store,
                                                                                    tndpokerlib::kCashGamesTableGuid);
}

CCashGamesBonusShopBundlesViewPage::~CCashGamesBonusShopBundlesViewPage() { DetachLists(); }

std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> CCashGamesBonusShopBundlesViewPage::MakeProvider() {
  return std::make_shared<CCashGamesBonusShopBundlesListViewDataProvider>();
}

std::unique_ptr<SBundleRow> CCashGamesBonusShopBundlesViewPage::MakeRow(const CTndVariant&,
                                                                        const CTndVariant& firstItem) {
  auto row = std::make_unique<SCashGameBundleRow>();
  row->requiredFlops = static_cast<int32_t>(Int64Of(MemberPointer(firstItem, "reqturnover")));
  row->variantFlags = ComputeVariantFlags(firstItem);
  LabelWithGames(*row, firstItem);
  return row;
}

void CCashGamesBonusShopBundlesViewPage::LabelWithGames(SCashGameBundleRow& row, const CTndVariant& firstItem) const {
  if (m_cashGamesTable == nullptr) return;
  tndpokerlib::__SCashGamesTicketDBTableRecord__ query;
  query.minimumStake = static_cast<uint64_t>(Int64Of(MemberPointer(firstItem, "minstakelevel")));
  query.maximumStake = static_cast<uint64_t>(Int64Of(MemberPointer(firstItem, "maxstakelevel")));
  const CTndVariant* filters = MemberPointer(firstItem, "filters");
  for (const char* key : {"game", "variant"}) {
    if (const CTndVariant* value = MemberPointer(filters, key))
      query.attributes[key] = std::make_shared<CTndVariant>(*value);
  }
  std::vector<tndpokerlib::__SCashGameDBTableRecord__> games;
  m_cashGamesTable->GetCashGamesForTicket(query, games);
  TTndString<char> firstShortName;
  for (const tndpokerlib::__SCashGameDBTableRecord__& game : games) {
    const auto id = static_cast<int32_t>(game.id);
    if (std::find(row.gameIds.begin(), row.gameIds.end(), id) != row.gameIds.end()) continue;
    row.gameIds.push_back(id);
    const size_t count = row.gameIds.size();
    if (count == 1) {
      row.gameLabel = game.name;
      firstShortName = game.type;
      row.stakeAmount = static_cast<int64_t>(game.maximumBuyIn);
      continue;
    }
    if (row.gameLabel.empty()) continue;
    if (count == 2) {
      const tndpokerlib::CTndPokerCurrencyFormatter* formatter = m_services.currencyFormatter;
      const int64_t stake = static_cast<int64_t>(game.maximumBuyIn);
      row.gameLabel =
          (formatter ? formatter->FormatMoney(stake, kMoneyKind) : TTndString<char>()) + " " + firstShortName;
    }
    // A plain substring test, as the labels have always been built.
    if (row.gameLabel.find(game.type) == TTndString<char>::npos) row.gameLabel += "/" + game.type;
  }
}

int32_t CCashGamesBonusShopBundlesViewPage::ComputeVariantFlags(const CTndVariant& firstItem) const {
  const CTndVariant* itemFilters = MemberPointer(firstItem, "filters");
  int32_t flags = 0;
  for (const std::shared_ptr<CTndVariant>& entry : m_filterItems) {
    if (!entry) continue;
    const CTndVariant* filter = MemberPointer(*entry, "bundlesFilter");
    if (filter != nullptr && itemFilters != nullptr &&
        (!Fits(*filter, itemFilters, "game") || !Fits(*filter, itemFilters, "variant")))
      continue;
    flags |= static_cast<int32_t>(Int64Of(MemberPointer(*entry, "internalValue")));
  }
  return flags;
}

bool CCashGamesBonusShopBundlesViewPage::RowLess(const SBundleRow& a, const SBundleRow& b) const {
  const auto& left = static_cast<const SCashGameBundleRow&>(a);
  const auto& right = static_cast<const SCashGameBundleRow&>(b);
  return std::tie(left.stakeAmount, left.variantFlags, left.value, left.price) <
         std::tie(right.stakeAmount, right.variantFlags, right.value, right.price);
}
