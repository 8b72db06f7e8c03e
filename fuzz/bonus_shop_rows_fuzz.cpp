// A "getbundles" payload as the bonus shop's bundles table applies it, with
// the cash games ("cashgames"), sit-and-go queues ("games") and bonus points
// ("balance") of the same JSON object through their real tables, then every
// category page's rebuild of its rows from the table's bundles. No crash,
// leak or undefined behaviour; a page's rows come only from bundles with a
// uint32 "bundleid" and a first item holding "value", at most one row each.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/bonus_shop_bundles_view_pages.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_db_balance_table.h"
#include "tndpokerlib/data/poker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"

namespace {

// The four tables the pages read, answered by GUID.
class CShopStore : public tndpokerlib::ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    const std::string id(guid);
    if (id == tndpokerlib::kBonusShopBundlesTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerDBBonusShopBundlesTable*>(&bundles);
    } else if (id == tndpokerlib::kBalanceTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerDBBalanceTable*>(&balance);
    } else if (id == tndpokerlib::kCashGamesTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerDBCashGamesTable*>(&cashGames);
    } else if (id == tndpokerlib::kSngQueuesTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerDBSNGQueuesTable*>(&queues);
    } else {
      return false;
    }
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "cg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }

  tndpokerlib::CTndPokerDBBonusShopBundlesTable bundles{nullptr};
  tndpokerlib::CTndPokerDBBalanceTable balance{nullptr};
  tndpokerlib::CTndPokerDBCashGamesTable cashGames{nullptr};
  tndpokerlib::CTndPokerDBSNGQueuesTable queues{nullptr};
};

const char* kCreation[] = {
    R"({"bundleType": "jpsngticket", "bundlesInclusiveTags": ["jackpot"], "pageContainerDefPrefix": "page",
      "bundlesListDataProviderPrefix": "p", "bundlesFilterItems": [{"internalValue": 1,
      "bundlesSupportedTags": ["trad"]}, {"internalValue": 2}]})",
    R"({"bundleType": "cgticket", "pageContainerDefPrefix": "page", "bundlesListDataProviderPrefix": "p",
      "bundlesFilterItems": [{"internalValue": 1, "bundlesFilter": {"game": "HoldEm"}}, {"internalValue": 2,
      "bundlesFilter": {"variant": "lumora"}}]})",
    R"({"bundleType": "sngticket", "bundlesInclusiveTags": ["sng"], "pageContainerDefPrefix": "page",
      "bundlesListDataProviderPrefix": "p", "bundlesFilterItems": [{"internalValue": 2,
      "bundlesSupportedTags": ["lumora", "trad"]}]})",
    R"({"pageContainerDefPrefix": "page", "bundlesListDataProviderPrefix": "p"})",
    R"({"bundleType": "cashvoucher", "pageContainerDefPrefix": "page", "bundlesListDataProviderPrefix": "p"})",
    R"({"bundleType": "playbonus", "pageContainerDefPrefix": "page", "bundlesListDataProviderPrefix": "p"})",
};

struct SShop {
  CShopStore store;
  std::shared_ptr<libvint::CStage> stage = std::make_shared<libvint::CStage>(nullptr);
  std::vector<std::unique_ptr<CBonusShopBundlesViewPageBase>> pages;
};

SShop& Shop() {
  static SShop* shop = [] {
    auto* made = new SShop;
    auto parent = std::make_shared<libvint::CDisplayObject>();
    parent->SetName("bonusShopContainerViews");
    made->stage->AddChild(parent);
    const CTndVariant definitions(
        CTndObject(R"({"pDataProviderConfig": {}, "pItemLandscape": {"type": "framelayout"}})").GetEntries());
    STalmirSelectorServices services;
    services.store = &made->store;
    for (int32_t type = 1; type <= 6; ++type) {
      std::unique_ptr<CBonusShopBundlesViewPageBase> page = TalmirMakeBonusShopBundlesPage(type, services);
      page->SetPageData(CTndVariant(CTndObject(kCreation[type - 1]).GetEntries()));
      if (!page->Create(parent, definitions)) std::abort();
      made->pages.push_back(std::move(page));
    }
    return made;
  }();
  return *shop;
}

// How many rows a bundle may give: one when its id and first item are whole.
std::map<uint32_t, int32_t> ValidIds(const TndVariantVector& bundles) {
  std::map<uint32_t, int32_t> ids;
  for (const TndVariantPtr& bundle : bundles) {
    if (!bundle || !TndRecord::IsMap(*bundle)) continue;
    uint32_t id = 0;
    if (TndRecord::ReadNumberMember(*bundle, "bundleid", id) != TndRecord::ENumberRead::FOUND) continue;
    const CTndVariant& first = TndRecord::Element(TndRecord::Member(*bundle, "items"), 0);
    if (!TndRecord::IsMap(first) || TndRecord::MemberPointer(first, "value") == nullptr) continue;
    ++ids[id];
  }
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CTndVariant payload(CTndObject(text.c_str()).GetEntries());
  SShop& shop = Shop();
  shop.store.cashGames.ApplyCashGames(payload);
  shop.store.queues.ApplySngList(payload);
  shop.store.balance.ApplyBonusPoints(payload);
  shop.store.bundles.ApplyBundles(payload);
  // The table's bundles (those with a first item) and the payload's whole list.
  TndVariantVector listed;
  shop.store.bundles.GetBundles("", CTndVariant(), listed);
  const TndVariantVector& sent = TndRecord::Elements(TndRecord::Member(payload, "bundles"));
  const tndpokerlib::CTndStageLock lock(shop.stage.get());
  for (const TndVariantVector* bundles : {static_cast<const TndVariantVector*>(&listed), &sent}) {
    const auto snapshot = std::make_shared<const TndVariantVector>(*bundles);
    const std::map<uint32_t, int32_t> valid = ValidIds(*bundles);
    for (const auto& page : shop.pages) {
      page->SetBundles(snapshot);
      page->RebuildRows();
      std::map<uint32_t, int32_t> seen;
      for (size_t i = 0; i < page->GetRowCount(); ++i) {
        const SBundleRow* row = page->GetRow(i);
        if (row == nullptr) std::abort();
        const auto allowed = valid.find(row->bundleId);
        if (allowed == valid.end() || ++seen[row->bundleId] > allowed->second) std::abort();
      }
      if (page->GetRow(page->GetRowCount()) != nullptr) std::abort();
    }
  }
  return 0;
}
