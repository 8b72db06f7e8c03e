#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/bonusshop/bonus_shop_filter_entry.h"
#include "app/bonusshop/ibonus_shop_filter_rows_source.h"
#include "app/bonusshop/talmir_lobby_sdi_bonus_shop_view_filter_list_data_provider.h"
#include "foundation/object.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"

namespace {

using TProvider = CTalmirLobbySDIBonusShopViewFilterListDataProvider;
constexpr uint32_t kNormalText = 0xFF999999;
constexpr uint32_t kSelectedText = 0xFFFFFFFF;
// The asset set's indent per level and spacing around an open section.
constexpr int32_t kIndent = 18;
constexpr int32_t kSpacing = 8;

TBonusShopBundleList BundlesOfCount(size_t count) {
  auto bundles = std::make_shared<TndVariantVector>();
  for (size_t i = 0; i < count; ++i) bundles->push_back(std::make_shared<CTndVariant>(static_cast<int32_t>(i)));
  return bundles;
}

// The bonus shop view as the provider sees it: rows it reads under a
// recursive lock, which the test changes between calls.
class CRows : public IBonusShopFilterRowsSource {
 public:
  void Lock() override { m_lock.lock(); }
  void Unlock() override { m_lock.unlock(); }
  size_t GetFilterRowCount() override { return rows.size(); }
  const SBonusShopFilterEntry* GetFilterRow(size_t index) override {
    return index < rows.size() ? rows[index] : nullptr;
  }

  std::vector<const SBonusShopFilterEntry*> rows;

 private:
  std::recursive_mutex m_lock;
};

// The filter list provider set up from the asset set's bonus shop records
// (wrap "0", label "0/1", count "0/2", closing row defined) with the
// English texts.
class CFilterListProviderTest : public buyintest::CBuyInPopupTest {
 protected:
  void SetUp() override {
    buyintest::CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("lobby/bonusShop.rdf.bin");
    if (HasFatalFailure()) return;
    m_provider = std::make_shared<TProvider>(&m_rows);
    ASSERT_TRUE(m_provider->Setup(m_definitions, "bonusShopFilterList"));
    m_provider->SetOrientation(2);
  }
  void TearDown() override {
    m_provider.reset();
    buyintest::CBuyInPopupTest::TearDown();
  }

  SBonusShopFilterEntry& Add(SBonusShopFilterEntry* parent, const char* langId, const char* text, size_t bundles) {
    auto entry = std::make_unique<SBonusShopFilterEntry>();
    entry->langId = langId;
    entry->text = text;
    entry->parent = parent;
    entry->level = parent == nullptr ? 0 : parent->level + 1;
    entry->bundles = bundles > 0 ? BundlesOfCount(bundles) : nullptr;
    SBonusShopFilterEntry& added = *entry;
    if (parent != nullptr) {
      parent->children.push_back(std::move(entry));
    } else {
      m_roots.push_back(std::move(entry));
    }
    return added;
  }

  std::vector<std::unique_ptr<SBonusShopFilterEntry>> m_roots;
  CRows m_rows;
  std::shared_ptr<TProvider> m_provider;
};

libvint::CTextField* Field(libvint::CDisplayObject& row, const char* path) {
  return dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndexPath(&row, path).get());
}

TEST_F(CFilterListProviderTest, RowsAreIndentedSpacedColouredAndCountedByTheirEntry) {
  SBonusShopFilterEntry& cash = Add(nullptr, "bonusShop.filter.category.cashGames", "", 5);
  cash.expanded = true;
  SBonusShopFilterEntry& holdem = Add(&cash, "bonusShop.filter.holdem", "", 3);
  SBonusShopFilterEntry& omaha = Add(&cash, "bonusShop.filter.omaha", "", 2);
  omaha.expanded = true;  // its amounts are listed, so it is no longer last
  SBonusShopFilterEntry& small = Add(&omaha, "", "$1.00", 1);
  small.selected = true;
  SBonusShopFilterEntry& large = Add(&omaha, "", "$5.00", 0);
  large.lastInGroup = true;
  SBonusShopFilterEntry& jackpot = Add(nullptr, "bonusShop.filter.category.jackpot", "", 4);
  jackpot.expanded = true;
  SBonusShopFilterEntry& missing = Add(&jackpot, "bonusShop.filter.noSuchText", "", 2);
  missing.lastInGroup = true;
  m_rows.rows = {&cash, &holdem, &omaha, &small, &large, &jackpot, &missing};

  struct SExpected {
    int32_t left;
    int32_t top;
    int32_t bottom;
    const char* label;
    uint32_t colour;
    const char* amount;  // null: the count is hidden
  };
  const SExpected expected[] = {
      {0, 0, 0, "Cash game tickets", kSelectedText, "5"},  // an open root at the top gets no spacing above
      {kIndent, 0, 0, "Hold'em", kNormalText, "3"},
      {kIndent, 0, 0, "Omaha", kSelectedText, "2"},
      {2 * kIndent, 0, 0, "$1.00", kSelectedText, "1"},
      {2 * kIndent, 0, kSpacing, "$5.00", kNormalText, nullptr},  // no bundles: no count
      {0, kSpacing, 0, "Jackpot tickets", kSelectedText, "4"},
      {kIndent, 0, kSpacing, "", kNormalText, "2"},  // a text the language lacks is empty
  };
  ASSERT_EQ(m_provider->GetCount(), 8) << "seven rows and the closing row";
  for (int32_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const SExpected& want = expected[i];
    EXPECT_EQ(m_provider->GetItemViewType(i), TProvider::kFilterRowType);
    std::shared_ptr<libvint::CDisplayObject> row = m_provider->GetView(i, nullptr);
    ASSERT_NE(row, nullptr);
    auto* wrap = dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(row.get(), "0").get());
    ASSERT_NE(wrap, nullptr);
    const libvint::CLayoutParams& margins = *wrap->GetLayoutParams();
    EXPECT_EQ(margins.m_leftMargin, want.left);
    EXPECT_EQ(margins.m_topMargin, want.top);
    EXPECT_EQ(margins.m_bottomMargin, want.bottom);
    libvint::CTextField* label = Field(*row, "0/1");
    libvint::CTextField* amount = Field(*row, "0/2");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(std::string(label->GetText().c_str()), want.label);
    EXPECT_EQ(label->GetColor(), want.colour);
    EXPECT_EQ(amount->IsVisible(), want.amount != nullptr);
    if (want.amount == nullptr) continue;
    EXPECT_EQ(std::string(amount->GetText().c_str()), want.amount);
    EXPECT_EQ(amount->GetColor(), want.colour);
  }
}

TEST_F(CFilterListProviderTest, ARowReusedForAnotherEntryTakesAllOfItsLook) {
  SBonusShopFilterEntry& cash = Add(nullptr, "bonusShop.filter.category.cashGames", "", 5);
  cash.expanded = true;
  SBonusShopFilterEntry& empty = Add(&cash, "", "Nothing", 0);
  empty.lastInGroup = true;
  m_rows.rows = {&cash, &empty};
  std::shared_ptr<libvint::CDisplayObject> row = m_provider->GetView(0, nullptr);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(m_provider->GetView(1, row), row) << "the reused row is filled, not replaced";
  EXPECT_EQ(std::string(Field(*row, "0/1")->GetText().c_str()), "Nothing");
  EXPECT_EQ(Field(*row, "0/1")->GetColor(), kNormalText);
  EXPECT_FALSE(Field(*row, "0/2")->IsVisible()) << "the count of the first entry must not stay";
  auto* wrap = dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(row.get(), "0").get());
  EXPECT_EQ(wrap->GetLayoutParams()->m_leftMargin, kIndent);
  EXPECT_EQ(wrap->GetLayoutParams()->m_bottomMargin, kSpacing);
}

TEST_F(CFilterListProviderTest, TheCountFollowsTheViewsRowsAndTheClosingRowOnlyClosesRows) {
  EXPECT_EQ(m_provider->GetCount(), 0) << "no rows: no closing row either";
  EXPECT_EQ(m_provider->GetView(0, nullptr), nullptr);
  SBonusShopFilterEntry& cash = Add(nullptr, "", "Cash", 2);
  SBonusShopFilterEntry& jackpot = Add(nullptr, "", "Jackpot", 1);
  m_rows.rows = {&cash, &jackpot};
  ASSERT_EQ(m_provider->GetCount(), 3) << "the provider reads the view's rows, it keeps no copy";
  EXPECT_EQ(m_provider->GetItemViewType(2), TProvider::kClosingRowType);
  std::shared_ptr<libvint::CDisplayObject> closing = m_provider->GetView(2, nullptr);
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(Field(*closing, "0/1"), nullptr) << "the closing row is the empty row, not a filter row";
  EXPECT_EQ(m_provider->GetView(3, nullptr), nullptr);
  EXPECT_EQ(m_provider->GetView(-1, nullptr), nullptr);
  m_rows.rows.pop_back();
  EXPECT_EQ(m_provider->GetCount(), 2);
  m_provider->DetachView();
  EXPECT_EQ(m_provider->GetCount(), 0);
  EXPECT_EQ(m_provider->GetView(0, nullptr), nullptr);
}

TEST_F(CFilterListProviderTest, PortraitWithoutItsDefinitionsHasNoClosingRowAndMakesNoRow) {
  SBonusShopFilterEntry& cash = Add(nullptr, "", "Cash", 2);
  m_rows.rows = {&cash};
  EXPECT_FALSE(m_provider->SetOrientation(2)) << "unchanged";
  ASSERT_TRUE(m_provider->SetOrientation(1));
  EXPECT_EQ(m_provider->GetCount(), 1);
  EXPECT_EQ(m_provider->GetView(0, nullptr), nullptr) << "the asset set has no portrait row";
  ASSERT_TRUE(m_provider->SetOrientation(2));
  EXPECT_EQ(m_provider->GetCount(), 2);
  EXPECT_NE(m_provider->GetView(0, nullptr), nullptr);
}

TEST_F(CFilterListProviderTest, SetupNeedsItsConfigurationAndALandscapeRow) {
  const auto with = [&](const char* name, const CTndVariant& value) {
    CTndVariant definitions;
    definitions.DeepCopyFrom(m_definitions);
    *definitions.GetOrAdd(name) = value;
    return definitions;
  };
  CTndVariant withoutConfiguration;
  withoutConfiguration.GetOrAdd("bonusShopFilterListItemLandscape")
      ->DeepCopyFrom(*m_definitions.GetOrAdd("bonusShopFilterListItemLandscape"));
  struct SCase {
    const char* what;
    CTndVariant definitions;
    const char* prefix;
  };
  const SCase cases[] = {
      {"no definitions", CTndVariant(), "bonusShopFilterList"},
      {"empty prefix", m_definitions, ""},
      {"unknown prefix", m_definitions, "noSuchList"},
      {"no configuration", withoutConfiguration, "bonusShopFilterList"},
      {"empty landscape row", with("bonusShopFilterListItemLandscape", CTndVariant(TndVariantMap())),
       "bonusShopFilterList"},
      {"landscape row not a record", with("bonusShopFilterListItemLandscape", CTndVariant("row")),
       "bonusShopFilterList"},
  };
  for (const SCase& c : cases) {
    TProvider provider(&m_rows);
    EXPECT_FALSE(provider.Setup(c.definitions, c.prefix)) << c.what;
  }
}

}  // namespace
