#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"
#include "app/bonusshop/bonus_shop_bundles_view_pages.h"
#include "app/selectors/lobby_selector_services.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/bonusshop/bonus_shop_test_support.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tndpokerlib/data/ipoker_db_bonus_shop_bundles_table.h"

namespace bonusshoptest {

// The creation data of each category page as the default asset set's
// records name them (types 1, 2, 3, 4, 5, 6).
inline std::string CreationData(int32_t type) {
  switch (type) {
    case 1:
      return R"({"bundleType": "jpsngticket", "bundlesInclusiveTags": ["jackpot"],
        "pageContainerDefPrefix": "bonusShopTridoraPage", "bundlesListDataProviderPrefix": "bonusShopTridoraBundles",
        "bundlesFilterItems": [{"internalValue": 1, "bundlesSupportedTags": ["trad"]},
                               {"internalValue": 2, "bundlesSupportedTags": ["lumora"]}]})";
    case 2:
      return R"({"bundleType": "cgticket", "pageContainerDefPrefix": "bonusShopCashGamesPage",
        "bundlesListDataProviderPrefix": "bonusShopCashGamesBundles",
        "bundlesFilterItems": [{"internalValue": 1, "bundlesFilter": {"game": "HoldEm"}},
                               {"internalValue": 2, "bundlesFilter": {"game": "Omaha"}}]})";
    case 3:
      return R"({"bundleType": "sngticket", "bundlesInclusiveTags": ["sng"],
        "pageContainerDefPrefix": "bonusShopSngPage", "bundlesListDataProviderPrefix": "bonusShopSngBundles",
        "bundlesFilterItems": [{"internalValue": 1, "bundlesSupportedTags": ["trad"]},
                               {"internalValue": 2, "bundlesSupportedTags": ["lumora"]}]})";
    case 4:
      return R"({"pageContainerDefPrefix": "bonusShopMttPage", "bundlesListDataProviderPrefix": "bonusShopMttBundles"})";
    case 5:
      return R"({"bundleType": "cashvoucher", "pageContainerDefPrefix": "bonusShopCashVoucherPage",
        "bundlesListDataProviderPrefix": "bonusShopCashVoucherBundles"})";
    default:
      return R"({"bundleType": "playbonus", "pageContainerDefPrefix": "bonusShopPlayBonusPage",
        "bundlesListDataProviderPrefix": "bonusShopPlayBonusBundles"})";
  }
}

// The asset set's bonus shop screen on the controls' 800 x 600 stage with
// its pictures and fonts, the English lobby texts, a real data store fed
// with server messages through its worker, and a category page made on the
// pages container "bonusShopContainerViews". What reaches the window is
// handed to the page with its sender, as the bonus shop view would; so are
// the store's announcements.
class CBundlePageTest : public buyintest::CBuyInPopupTest {
 protected:
  // Tiles of three per row: 240 x 150 at 16 px intervals, rows of 158 px
  // from the list's top at 40.
  static constexpr int32_t kListTop = 40;
  static constexpr int32_t kRowHeight = 158;

  void SetUp() override {
    buyintest::CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("lobby/bonusShop.rdf.bin");
    if (HasFatalFailure()) return;
    AddScreen();
    m_pages =
        std::dynamic_pointer_cast<libvint::CDisplayObject>(m_stage->FindObjectByNameShared("bonusShopContainerViews"));
    ASSERT_NE(m_pages, nullptr);
    Window(0).Get()->AddMessageCallback(m_queue);
  }
  void TearDown() override {
    m_page.reset();
    Window(0).Get()->RemoveMessageCallback(m_queue);
    buyintest::CBuyInPopupTest::TearDown();
  }

  STalmirSelectorServices Services() {
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.currencyFormatter = m_formatter.get();
    services.localizer = &m_texts;
    services.creator = &Creator();
    services.deviceOrientation = [] { return 2; };
    return services;
  }
  void FeedBundles(const std::string& bundles) {
    Feed(R"({"tags": ["getbundles", "ok"], "payLoad": {"bundles": )" + bundles + "}}");
  }
  void Points(int64_t points) {
    Feed(R"({"tags": ["notify", "bonuspoints"], "payLoad": {"balance": )" + std::to_string(points) + "}}");
  }
  // The bundles table's bundles of the item type, as a snapshot the view would hand over.
  TBonusShopBundleList Bundles(const char* itemType) {
    auto* table = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBBonusShopBundlesTable>(
        m_store.get(), tndpokerlib::kBonusShopBundlesTableGuid);
    TndVariantVector found;
    if (table != nullptr) table->GetBundles(itemType, CTndVariant(), found);
    return std::make_shared<const TndVariantVector>(std::move(found));
  }
  // The page of the type, created with its default creation data, given the
  // bundles and shown, then laid out.
  void Open(int32_t type, TBonusShopBundleList bundles) {
    m_page = TalmirMakeBonusShopBundlesPage(type, Services());
    ASSERT_NE(m_page, nullptr);
    m_page->SetPageData(buyintest::ParseJson(CreationData(type)));
    ASSERT_TRUE(m_page->Create(m_pages, m_definitions));
    m_page->SetBundles(std::move(bundles));
    ASSERT_TRUE(m_page->Show(true));
    Lay();
  }
  // The list of the page's current layout, on whichever stage it is.
  libvint::CListView* List() const {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(m_page->GetPageObject());
    if (root == nullptr || root->GetStage() == nullptr) return nullptr;
    return dynamic_cast<libvint::CListView*>(
        root->GetStage()->FindObjectByNameUnder(root->GetName() + "BundlesListView", root));
  }
  // The tile at column `column` of list row `row` (as laid out), or null.
  libvint::CDisplayObject* Tile(int32_t row, int32_t column) const {
    libvint::CListView* list = List();
    if (list == nullptr || row >= list->GetNumChildren()) return nullptr;
    auto rowView = list->GetChildAt(row);
    if (!rowView || column >= rowView->GetNumChildren()) return nullptr;
    return dynamic_cast<libvint::CDisplayObject*>(rowView->GetChildAt(column).get());
  }
  std::string TileText(int32_t row, int32_t column, int32_t child) const {
    libvint::CDisplayObject* tile = Tile(row, column);
    auto* text = tile ? dynamic_cast<libvint::CTextField*>(tile->GetChildAt(child).get()) : nullptr;
    return text ? std::string(text->GetText().c_str()) : std::string("<none>");
  }
  bool TilePartVisible(int32_t row, int32_t column, int32_t child) const {
    libvint::CDisplayObject* tile = Tile(row, column);
    auto part = tile ? tile->GetChildAt(child) : nullptr;
    return part && part->IsVisible();
  }
  // A real click at a stage point, taken by the object under it or the first
  // of its parents that handles it, as the window's input walk does.
  void ClickAt(int32_t x, int32_t y) {
    Lay();
    for (libvint::IDisplayObject* object = m_stage->FindObjectAtPoint(m_stage.get(), {x, y}); object != nullptr;
         object = object->GetParent()) {
      if (!object->OnTouchBegin(buttontest::Pointer(x, y))) continue;
      object->OnTouchEnd(buttontest::Pointer(x, y));
      return;
    }
    ADD_FAILURE() << "nothing takes a click at " << x << ", " << y;
  }
  // Hands the page what reached the window since the last call (with the
  // senders) and what the store announced; answers what arrived.
  std::vector<CSenderQueue::SMessage> Deliver(std::vector<int32_t>* answers = nullptr) {
    m_stage->PostMessage(kMarker, CTndVariant());
    std::vector<CSenderQueue::SMessage> arrived = m_queue->TakeUntil(kMarker);
    for (const CSenderQueue::SMessage& message : arrived) {
      const int32_t answer = m_page->OnMessage(message.sender, message.id, message.data);
      if (answers && message.id == libvint::CListView::kMessageSelectedItemClicked) answers->push_back(answer);
    }
    const std::vector<tndpokerlib::testing::SPosted> posted = m_harness.poster.Posted();
    for (size_t i = m_seenPosts; i < posted.size(); ++i) m_page->OnMessage(nullptr, posted[i].id, posted[i].data);
    m_seenPosts = posted.size();
    return arrived;
  }
  // The bundle ids of the purchase requests among the messages.
  static std::vector<uint32_t> Purchases(const std::vector<CSenderQueue::SMessage>& messages) {
    std::vector<uint32_t> ids;
    for (const CSenderQueue::SMessage& message : messages) {
      if (message.id != tndpokerlib::VRM_TNDPOKERLIB_SHOW_BONUS_SHOP_BUY_POPUP) continue;
      EXPECT_EQ(message.data.GetType(), CTndVariant::TYPE_UINT32);
      ids.push_back(message.data.ToUInt32());
    }
    return ids;
  }

  static constexpr uint32_t kMarker = 60001;
  std::shared_ptr<libvint::CDisplayObject> m_pages;
  std::unique_ptr<CBonusShopBundlesViewPageBase> m_page;
  std::shared_ptr<CSenderQueue> m_queue = std::make_shared<CSenderQueue>();
  size_t m_seenPosts = 0;
};

}  // namespace bonusshoptest
