#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"
#include "app/bonusshop/bonus_shop_view_filter_selector_popup.h"
#include "app/bonusshop/register_bonus_shop_views.h"
#include "app/bonusshop/talmir_lobby_sdi_bonus_shop_view.h"
#include "app/bonusshop/talmir_lobby_sdi_bonus_shop_view_filter_list_data_provider.h"
#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_sdi_container_child_views.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "platform/window_messages.h"
#include "tests/app/settings/settings_page_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using tndpokerlib::testing::ParseJson;

// Hold'em at stake levels 10 and 30 (stake amounts 2.00 and 1.00), Omaha at 20 (4.00); nothing at 90.
constexpr const char* kCashGamesAtThreeLevels = R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
    [1, "Paris", "trad", "HoldEm", "NL", 1, 2, 10, 200, 2, "", 0],
    [2, "Lyon", "trad", "Omaha", "PL", 1, 2, 20, 400, 2, "", 0],
    [3, "Nice", "trad", "HoldEm", "NL", 2, 4, 30, 100, 2, "", 0]]}})";
constexpr const char* kQueues = R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
    {"sngid": 71, "tournamentType": "JPSNG", "buyIn": 500, "tournamentTags": ["jackpot"]}]}})";

std::string CashTicketBundle(int id, int level, const char* game, int price = 100) {
  return R"({"bundleid": )" + std::to_string(id) + R"(, "price": )" + std::to_string(price) +
         R"(, "items": [{"itemtype": "cgticket", "value": 500, "minstakelevel": )" + std::to_string(level) +
         R"(, "maxstakelevel": )" + std::to_string(level) + R"(, "filters": {"game": ")" + game + R"("}}]})";
}

// Cash tickets 11 and 12 (Hold'em), 13 (Omaha), 14 (no game at its level);
// jackpot tickets 21 (a queue at its buy-in) and 22 (none); voucher 41.
std::string ShopBundles(const std::string& extra = "") {
  return "[" + extra + CashTicketBundle(11, 10, "HoldEm") + "," + CashTicketBundle(12, 30, "HoldEm") + "," +
         CashTicketBundle(13, 20, "Omaha") + "," + CashTicketBundle(14, 90, "HoldEm") + "," +
         R"({"bundleid": 21, "price": 100, "items": [{"itemtype": "jpsngticket", "value": 500, "filters": {"tags": ["jackpot", "trad"]}}]},
            {"bundleid": 22, "price": 100, "items": [{"itemtype": "jpsngticket", "value": 200, "filters": {"tags": ["jackpot", "lumora"]}}]},
            {"bundleid": 41, "price": 5000, "items": [{"itemtype": "cashvoucher", "value": 500}]}])";
}

// The engine on a running window with the lobby's own definitions and
// English texts, a real data store fed with the server's replies, the
// container's page view the shop is built under and the shop made by its
// registered factory from the lobby's type-8 entry. The test hands the view
// what reached the window, as the container would.
class BonusShopViewTest : public settingstest::CSettingsPageTest {
 protected:
  static constexpr const char* kContainer = "lobbyMainSDIContainerPageView";

  void SetUp() override {
    settingstest::CSettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterListViewCreators(Creator());
    libvint::RegisterScrollAndPageCreators(Creator());
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", m_definitions,
                                                 {{"fonts", "fonts"}, {"textures", "textures"}}));
    m_texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    ASSERT_TRUE(m_texts->LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "en_US", true));
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.get());
    m_formatter->ConfigureForLanguage("en_US");
    for (const char* body : {kCashGamesAtThreeLevels, kQueues}) ASSERT_NO_FATAL_FAILURE(Feed(body));
    m_pageView = Creator().CreateFromDefinition(
        widgettest::Def(std::string("{ type: \"framelayout\", name: \"") + kContainer +
                        "\", layout_width: \"match_parent\", layout_height: \"match_parent\" }"));
    m_stage->AddChild(m_pageView);
  }
  void TearDown() override {
    m_view.reset();
    settingstest::CSettingsPageTest::TearDown();
  }

  void Feed(const std::string& body) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       tndpokerlib::testing::ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "feed" + std::to_string(++m_marker)));
  }
  void FeedBundles(const std::string& bundles) {
    ASSERT_NO_FATAL_FAILURE(Feed(R"({"tags": ["getbundles", "ok"], "payLoad": {"bundles": )" + bundles + "}}"));
  }
  STalmirSelectorServices Services() {
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.currencyFormatter = m_formatter.get();
    services.localizer = m_texts;
    services.creator = &Creator();
    services.deviceOrientation = [] { return 2; };
    return services;
  }
  CTndVariant EntryCreationData() {
    for (const TndVariantPtr& entry :
         TndRecord::ListMember(TndRecord::Member(m_definitions, "lobbySDIContainerConfiguration"), "supportedViews"))
      if (TndRecord::Int32Member(*entry, "viewType") == CTalmirLobbySDIBonusShopView::kViewType)
        return TndRecord::Member(*entry, "viewCreationData");
    return CTndVariant();
  }
  void MakeView() {
    m_view = std::make_unique<CTalmirLobbySDIBonusShopView>(Services());
    m_view->SetViewCreationData(EntryCreationData());
    ASSERT_TRUE(m_view->Create(m_pageView, m_definitions));
  }
  // Shown with the bundles in the table and their announcement handed over,
  // the shown message too, so the category selector is open.
  void ShowWithBundles() {
    ASSERT_NO_FATAL_FAILURE(FeedBundles(ShopBundles()));
    ASSERT_NO_FATAL_FAILURE(MakeView());
    ASSERT_TRUE(m_view->Show(true));
    Send(tndpokerlib::VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED);
    Exchange();
  }
  std::vector<uint32_t> Exchange() {
    m_stage->PostMessage(kDelivered, CTndVariant());
    std::vector<uint32_t> ids;
    for (const auto& message : m_queue->TakeUntil(kDelivered)) {
      if (message.id != platform::kMsgLeftButtonDown && message.id != platform::kMsgLeftButtonUp)
        ids.push_back(message.id);
      m_view->OnMessage(message.sender, message.id, message.data);
    }
    return ids;
  }
  int32_t Send(uint32_t id, const CTndVariant& data = CTndVariant(), libvint::IDisplayObject* sender = nullptr) {
    return m_view->OnMessage(sender, id, data);
  }
  int32_t TapRow(int32_t row) {
    return Send(libvint::CListView::kMessageSelectedItemClicked,
                ParseJson("{\"selection\": " + std::to_string(row) + "}"), Named("bonusShopViewFilterList"));
  }
  void ClickOn(const std::string& name) {
    ASSERT_NE(Named(name), nullptr) << name;
    libvint::SRect bounds;
    m_stage->RequestStageLayout();
    Frame();
    Named(name)->GetBounds(nullptr, bounds);
    ASSERT_NO_FATAL_FAILURE(ClickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
    // The click, then what the view posted on it.
    m_clickPosts = Exchange();
    for (const uint32_t id : Exchange()) m_clickPosts.push_back(id);
  }
  void ClickPopupButton(int32_t index) {
    ASSERT_NO_FATAL_FAILURE(ClickOn("bonusShopFilterSelectorPopupButton" + std::to_string(index)));
  }
  libvint::CDisplayObject* Named(const std::string& name) const {
    auto root = m_view ? m_view->GetRootObject() : nullptr;
    if (!root) return nullptr;
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder(name.c_str(), root.get()));
  }
  std::string TextOf(const std::string& name) const {
    auto* text = dynamic_cast<libvint::CTextField*>(Named(name));
    return text != nullptr ? std::string(text->GetText().c_str()) : "<none>";
  }
  bool Visible(const std::string& name) const {
    libvint::CDisplayObject* object = Named(name);
    return object != nullptr && object->IsVisible();
  }
  std::vector<std::string> PopupLabels() const {
    std::vector<std::string> labels;
    for (int32_t i = 0; i < 8; ++i) {
      libvint::CDisplayObject* button = Named("bonusShopFilterSelectorPopupButton" + std::to_string(i));
      if (button == nullptr || !button->IsVisible()) break;
      auto* text = dynamic_cast<libvint::CTextField*>(button->GetChildAt(1).get());
      labels.push_back(text != nullptr ? text->GetText().c_str() : "<no label>");
    }
    return labels;
  }
  bool PopupShown() const {
    return m_view->GetFilterSelectorPopup() != nullptr && m_view->GetFilterSelectorPopup()->IsShown();
  }
  // The bar as "category | sub-type | buy-in", a hidden button as "-".
  std::string Bar() const {
    const auto part = [&](const char* button, const char* text) {
      return Visible(std::string("bonusShopView") + button) ? TextOf(std::string("bonusShopView") + text)
                                                            : std::string("-");
    };
    return part("ButtonFilterCategorySelector", "TextFilterCategorySelector") + " | " +
           part("ButtonFilterGameSubTypeSelector", "TextFilterGameSubTypeSelector") + " | " +
           part("ButtonFilterBuyInSelector", "TextFilterBuyInSelector");
  }
  // The rows as "id", o open, s selected.
  std::string Rows() const {
    std::string rows;
    for (const SBonusShopFilterEntry* row : m_view->GetFilterTree().GetRows()) {
      rows += (rows.empty() ? "" : " ") + std::to_string(row->id);
      if (row->expanded) rows += "o";
      if (row->selected) rows += "s";
    }
    return rows;
  }
  // The bundle ids the shown page lists, in its order.
  std::vector<uint32_t> PageBundles() const {
    std::vector<uint32_t> ids;
    CBonusShopBundlesViewPageBase* page = m_view->GetCurrentPage();
    for (size_t i = 0; page != nullptr && i < page->GetRowCount(); ++i) ids.push_back(page->GetRow(i)->bundleId);
    return ids;
  }

  CTndVariant m_definitions;
  libvint::CLangLocalizer* m_texts = nullptr;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  std::shared_ptr<libvint::CDisplayObject> m_pageView;
  std::unique_ptr<CTalmirLobbySDIBonusShopView> m_view;
  std::vector<uint32_t> m_clickPosts;
  int m_marker = 0;
};

bool Holds(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

TEST_F(BonusShopViewTest, TheRegisteredViewIsTheShopAndShowingWithoutBundlesAsksForThemAndListsNothing) {
  CLobbySDIContainerChildViews views;
  RegisterBonusShopViews(views);
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<CTalmirLobbySDIBonusShopView>(
                         views.Make(CTalmirLobbySDIBonusShopView::kViewType)));
  ASSERT_NO_FATAL_FAILURE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_FALSE(m_view->Show(true)) << "already shown";
  EXPECT_TRUE(Holds(Exchange(), GM_TNDPOKER_SDI_BONUS_SHOP_VIEW_SHOWN));
  EXPECT_EQ("", Rows());
  EXPECT_EQ(2, m_view->GetCurrentCategoryType()) << "the default category's page, with no list yet";
  EXPECT_TRUE(PageBundles().empty());
  EXPECT_EQ(0, m_view->GetFilterListProvider()->GetCount());
  EXPECT_TRUE(PopupShown()) << "its own 210237 opens the category selector";
  EXPECT_TRUE(PopupLabels().empty());
  ASSERT_TRUE(m_view->Show(false));
  EXPECT_TRUE(Holds(Exchange(), GM_TNDPOKER_SDI_BONUS_SHOP_VIEW_HIDDEN));
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(m_view->GetCategories().empty());
}

TEST_F(BonusShopViewTest, TheBundlesBuildTheTreeAndThePopupsPicksMoveTheBarAndThePagesList) {
  ASSERT_NO_FATAL_FAILURE(ShowWithBundles());
  // Ids: cash 1, Hold'em 2 (amounts 3 = €1, 4 = €2), Omaha 5 (6 = €4);
  // jackpot 7 with its open queues 8; the empty sit-and-go, tournament and
  // play-bonus roots went, vouchers 11.
  EXPECT_EQ("1o 2 5 7 11", Rows());
  EXPECT_EQ("Cash game tickets (3) | All (3) | -", Bar());
  EXPECT_EQ((std::vector<uint32_t>{12, 11, 13}), PageBundles()) << "14 has no cash game; the page orders by stake";
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ((std::vector<std::string>{"Cash game tickets (3)", "Jackpot tickets (2)", "Cash vouchers (1)"}),
            PopupLabels());
  EXPECT_EQ(6, m_view->GetFilterListProvider()->GetCount()) << "five rows and the closing one";
  // The sub-type selector: Hold'em.
  ASSERT_NO_FATAL_FAILURE(ClickOn("bonusShopViewButtonFilterGameSubTypeSelector"));
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ((std::vector<std::string>{"Hold'em (2)", "Omaha (1)"}), PopupLabels());
  ASSERT_NO_FATAL_FAILURE(ClickPopupButton(0));
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ("1o 2o 3 4 5 7 11", Rows());
  EXPECT_EQ("Cash game tickets (3) | Hold'em (2) | Buy-in (2)", Bar());
  EXPECT_EQ((std::vector<uint32_t>{12, 11}), PageBundles());
  // The buy-in selector: 2.00, then the same amount again takes it back to Hold'em.
  ASSERT_NO_FATAL_FAILURE(ClickOn("bonusShopViewButtonFilterBuyInSelector"));
  EXPECT_EQ((std::vector<std::string>{"€1 (1)", "€2 (1)"}), PopupLabels());
  ASSERT_NO_FATAL_FAILURE(ClickPopupButton(1));
  EXPECT_EQ("1o 2o 3 4s 5 7 11", Rows());
  EXPECT_EQ("Cash game tickets (3) | Hold'em (2) | €2 (1)", Bar());
  EXPECT_EQ((std::vector<uint32_t>{11}), PageBundles());
  ASSERT_NO_FATAL_FAILURE(ClickOn("bonusShopViewButtonFilterBuyInSelector"));
  ASSERT_NO_FATAL_FAILURE(ClickPopupButton(1));
  EXPECT_EQ("Cash game tickets (3) | Hold'em (2) | Buy-in (2)", Bar());
  // Omaha has one amount: no buy-in button.
  ASSERT_NO_FATAL_FAILURE(ClickOn("bonusShopViewButtonFilterGameSubTypeSelector"));
  ASSERT_NO_FATAL_FAILURE(ClickPopupButton(1));
  EXPECT_EQ("Cash game tickets (3) | Omaha (1) | -", Bar());
  // The category selector keeps its choice: the jackpot category, its page and its queue item.
  ASSERT_NO_FATAL_FAILURE(ClickOn("bonusShopViewButtonFilterCategorySelector"));
  ASSERT_NO_FATAL_FAILURE(ClickPopupButton(1));
  EXPECT_EQ(1, m_view->GetCurrentCategoryType());
  EXPECT_EQ("1 7o 8 11", Rows());
  EXPECT_EQ("Jackpot tickets (2) | All (2) | -", Bar());
  EXPECT_EQ((std::vector<uint32_t>{22, 21}), PageBundles());
  EXPECT_EQ(0, TapRow(2));
  EXPECT_EQ("Jackpot tickets (2) | Open queues (1) | -", Bar()) << "22's buy-in has no queue";
  EXPECT_EQ((std::vector<uint32_t>{21}), PageBundles());
}

TEST_F(BonusShopViewTest, BundlesThatCameWhileNoShopWasShownAreListedAtItsShow) {
  // Asked for by another screen before the shop was ever made: no announcement reaches it.
  ASSERT_NO_FATAL_FAILURE(FeedBundles(ShopBundles()));
  ASSERT_NO_FATAL_FAILURE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ("1o 2 5 7 11", Rows());
  EXPECT_EQ("Cash game tickets (3) | All (3) | -", Bar());
  EXPECT_EQ((std::vector<uint32_t>{12, 11, 13}), PageBundles());
  // Changed while hidden: the next show lists the new bundles.
  ASSERT_TRUE(m_view->Show(false));
  ASSERT_NO_FATAL_FAILURE(FeedBundles("[" + CashTicketBundle(11, 10, "HoldEm") + "]"));
  EXPECT_EQ(-1, Send(tndpokerlib::VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED));
  EXPECT_EQ("1o 2 5 7 11", Rows()) << "a hidden shop builds nothing";
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ("Cash game tickets (1) | All (1) | -", Bar());
  EXPECT_EQ((std::vector<uint32_t>{11}), PageBundles());
}

TEST_F(BonusShopViewTest, TheClosingRowAndStaleIndexesAreTakenAndChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(ShowWithBundles());
  ASSERT_EQ(0, TapRow(1));
  const std::string rows = Rows();
  const std::string bar = Bar();
  const std::vector<uint32_t> listed = PageBundles();
  // Seven rows: 7 is the closing one.
  ASSERT_EQ(8, m_view->GetFilterListProvider()->GetCount());
  for (const int32_t row : {7, 8, 99, -1}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(0, TapRow(row));
    EXPECT_EQ(rows, Rows());
    EXPECT_EQ(bar, Bar());
    EXPECT_EQ(listed, PageBundles());
  }
  EXPECT_EQ(0, Send(libvint::CListView::kMessageSelectedItemClicked, ParseJson(R"({"selection": "x"})"),
                    Named("bonusShopViewFilterList")));
  EXPECT_EQ(rows, Rows());
  // Another list's rows are not ours.
  EXPECT_EQ(-1, Send(libvint::CListView::kMessageSelectedItemClicked, ParseJson(R"({"selection": 3})")));
  EXPECT_EQ(rows, Rows());
}

TEST_F(BonusShopViewTest, AChangedListWhileShownKeepsTheSelectionByPathAndThePagesOldListStaysReadable) {
  ASSERT_NO_FATAL_FAILURE(ShowWithBundles());
  ASSERT_EQ(0, TapRow(2));  // Omaha
  ASSERT_EQ(0, TapRow(3));  // its 4.00
  EXPECT_EQ("1o 2 5o 6s 7 11", Rows());
  const TBonusShopBundleList kept = m_view->GetFilterTree().Find(6)->bundles;
  ASSERT_NO_FATAL_FAILURE(ClickOn("bonusShopViewButtonFilterCategorySelector"));
  ASSERT_TRUE(PopupShown());
  // Hold'em's 1.00 gone moves every id after it.
  ASSERT_NO_FATAL_FAILURE(FeedBundles("[" + CashTicketBundle(15, 10, "HoldEm", 200) + "," +
                                      CashTicketBundle(11, 10, "HoldEm") + "," + CashTicketBundle(13, 20, "Omaha") +
                                      "," + CashTicketBundle(16, 20, "Omaha", 300) + "]"));
  EXPECT_EQ(-1, Send(tndpokerlib::VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED));
  const SBonusShopFilterEntry* selected = m_view->GetFilterTree().Find(m_view->GetFilterTree().GetSelectedId());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(5, selected->id);
  EXPECT_EQ(400, selected->amount);
  EXPECT_EQ(SBonusShopFilterEntry::kAmountLevel, selected->level);
  EXPECT_EQ("1o 2 4o 5s", Rows());
  EXPECT_EQ("Cash game tickets (4) | Omaha (2) | -", Bar());
  EXPECT_EQ((std::vector<uint32_t>{13, 16}), PageBundles());
  EXPECT_TRUE(PopupShown()) << "the shown category selector is refreshed";
  EXPECT_EQ((std::vector<std::string>{"Cash game tickets (4)"}), PopupLabels());
  // The old tree's list is still whole.
  ASSERT_EQ(1u, kept->size());
  EXPECT_EQ(13u, TndRecord::Member(*kept->front(), "bundleid").ToUInt32());
  // A rebuild that leaves nothing selected hands the page its category's own list, never the old one.
  ASSERT_NO_FATAL_FAILURE(FeedBundles("[" + CashTicketBundle(11, 10, "HoldEm") + "]"));
  Send(tndpokerlib::VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED);
  EXPECT_EQ("Cash game tickets (1) | All (1) | -", Bar());
  EXPECT_EQ((std::vector<uint32_t>{11}), PageBundles());
}

TEST_F(BonusShopViewTest, TheDisconnectionForgetsTheSelectionAndAnotherCategoryStartsFromTheDefault) {
  ASSERT_NO_FATAL_FAILURE(ShowWithBundles());
  ASSERT_EQ(0, TapRow(3));  // jackpot
  EXPECT_EQ(1, m_view->GetCurrentCategoryType());
  ASSERT_TRUE(m_view->Show(false));
  Exchange();
  // Hidden, only the disconnection is taken in.
  EXPECT_EQ(-1, TapRow(1));
  ASSERT_TRUE(m_view->Show(true));
  Exchange();
  EXPECT_EQ(1, m_view->GetCurrentCategoryType()) << "the last category again";
  EXPECT_EQ("Jackpot tickets (2) | All (2) | -", Bar());
  ASSERT_TRUE(m_view->Show(false));
  Send(tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, TndRecord::Int64Value(1));
  EXPECT_EQ(-1, m_view->GetFilterTree().GetSelectedId());
  ASSERT_TRUE(m_view->Show(true));
  Exchange();
  EXPECT_EQ(2, m_view->GetCurrentCategoryType()) << "the default category";
  EXPECT_EQ("1o 2 5 7 11", Rows()) << "the jackpot entry no longer looks chosen";
  EXPECT_EQ("Cash game tickets (3) | All (3) | -", Bar());
  // Another category shown than last time: the selection goes back to the default's first entry.
  ASSERT_EQ(0, TapRow(1));  // Hold'em
  ASSERT_TRUE(m_view->Show(false));
  m_view->SelectCategory(5);
  Exchange();
  EXPECT_TRUE(m_view->IsShown());
  EXPECT_EQ(5, m_view->GetCurrentCategoryType());
  EXPECT_EQ("1s 7 11", Rows()) << "the default's first entry chosen again, closed";
  // A category the shop does not list leaves the view as it is.
  m_view->SelectCategory(8);
  EXPECT_EQ(5, m_view->GetCurrentCategoryType());
}

TEST_F(BonusShopViewTest, PointsFollowTheBalanceTheCloseButtonAsksTheContainerAndAnOutsideTouchClosesTheSelector) {
  ASSERT_NO_FATAL_FAILURE(ShowWithBundles());
  ASSERT_NO_FATAL_FAILURE(Feed(R"({"tags": ["notify", "bonuspoints"], "payLoad": {"balance": 1234}})"));
  EXPECT_EQ(-1, Send(tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED));
  EXPECT_EQ("1,234", TextOf("bonusShopViewTextBonusPointsValue"));
  ASSERT_TRUE(PopupShown());
  // The release of the press that showed the view (a menu row's) may come
  // after the show's selector: it is no touch outside it.
  Send(platform::kMsgLeftButtonUp, CTndVariant(), Named("bonusShopViewTextBonusPointsValue"));
  EXPECT_TRUE(PopupShown());
  ASSERT_NO_FATAL_FAILURE(ClickOn("bonusShopViewButtonClose"));
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(Holds(m_clickPosts, GM_TNDPOKER_BONUS_SHOP_ACTION));
  EXPECT_TRUE(m_view->IsShown()) << "the container decides";
  // Another view's pick on the same window is not ours.
  m_view->GetFilterSelectorPopup()->SetSelectedId(7);
  EXPECT_EQ(-1, Send(GM_TNDPOKER_SDI_VIEW_STEP_210327, TndRecord::Int64Value(7)));
  EXPECT_EQ("1o 2 5 7 11", Rows());
}

TEST_F(BonusShopViewTest, CreateRefusesWhatItCannotBuild) {
  const auto created = [&](const std::string& creation, const std::shared_ptr<libvint::IDisplayObject>& parent) {
    CTalmirLobbySDIBonusShopView view(Services());
    view.SetViewCreationData(ParseJson(creation));
    return view.Create(parent, m_definitions);
  };
  EXPECT_TRUE(created(R"({"pagesSetupDataSectionId": "none", "pageContainerDefPrefix": "bonusShopView"})", m_pageView))
      << "a section that is not there keeps the defaults";
  EXPECT_FALSE(created(R"({"pageContainerDefPrefix": "bonusShopView"})", m_pageView));
  EXPECT_FALSE(created(R"({"pagesSetupDataSectionId": "bonusShopViewPagesSetup"})", m_pageView));
  EXPECT_FALSE(
      created(R"({"pagesSetupDataSectionId": "bonusShopViewPagesSetup", "pageContainerDefPrefix": ""})", m_pageView));
  EXPECT_FALSE(
      created(R"({"pagesSetupDataSectionId": "bonusShopViewPagesSetup", "pageContainerDefPrefix": "x"})", nullptr));
  STalmirSelectorServices noStore = Services();
  noStore.store = nullptr;
  CTalmirLobbySDIBonusShopView withoutTable(noStore);
  withoutTable.SetViewCreationData(EntryCreationData());
  EXPECT_FALSE(withoutTable.Create(m_pageView, m_definitions)) << "no bundles table";
}

}  // namespace
