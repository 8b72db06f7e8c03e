#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/lobby/lobby_sdi_container_child_views.h"
#include "app/selectors/lobby_game_selector_sub_page_factories.h"
#include "app/tickets/register_tickets_views.h"
#include "libvint/display/display_helpers.h"
#include "platform/gpu/png_writer.h"
#include "platform/window_messages.h"
#include "tests/app/tickets/tickets_view_fixture.h"
#include "tests/libvint/render/driver_test_support.h"

namespace {

using ticketstest::CCategoryPageDouble;
using ticketstest::CTicketsViewTest;
using tndpokerlib::testing::ParseJson;

constexpr const char* kCashSection = "cash [9001,9002,9003,9006,9007]";
constexpr const char* kShownRows = "1o 2 5l 7 8 11";

bool Holds(const std::vector<uint32_t>& ids, uint32_t id) {
  for (uint32_t each : ids)
    if (each == id) return true;
  return false;
}

class TicketsViewTest : public CTicketsViewTest {
 protected:
  std::string Money(int64_t amount) { return m_formatter->FormatEuro(amount, 0).c_str(); }
};

TEST_F(TicketsViewTest, ShownAsTheLobbysViewItListsTheStoresTicketsAndOpensTheCategorySelector) {
  ASSERT_NO_FATAL_FAILURE(MakeView(EntryCreationData()));
  m_view->SetViewShowData(CTndVariant());
  ASSERT_TRUE(m_view->Show(true));
  const std::vector<uint32_t> posted = Exchange();
  EXPECT_TRUE(Holds(posted, GM_TNDPOKER_SDI_TICKETS_VIEW_SHOWN));
  // No "showCategoryType", nothing pending: the default cash category.
  EXPECT_EQ(kShownRows, Rows());
  ASSERT_NE(pages[2], nullptr);
  EXPECT_TRUE(pages[2]->shown);
  EXPECT_EQ(std::vector<std::string>{kCashSection}, pages[2]->calls);
  EXPECT_EQ(pages[2]->pagesContainer, Named("ticketsViewContainerViews"));
  EXPECT_EQ(1u, pages.size()) << "pages are made on first selection";
  // Active counts: 9002 is past its expiry, 9006 expired.
  EXPECT_EQ("Cash games (3)", TextOf("ticketsViewTextFilterCategorySelector"));
  EXPECT_EQ("All (3)", TextOf("ticketsViewTextFilterGameSubTypeSelector"));
  EXPECT_TRUE(Visible("ticketsViewButtonFilterGameSubTypeSelector"));
  EXPECT_FALSE(Visible("ticketsViewButtonFilterBuyInSelector"));
  EXPECT_TRUE(Visible("ticketsViewContainerViewHeader"));
  // The view's own 210239 opened the category selector, the section selected.
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ((std::vector<std::string>{"Cash games (3)", "Jackpot sit-and-go (1)", "Sit-and-go (1)", "Tournaments (1)"}),
            PopupLabels());
  EXPECT_EQ(1, m_view->GetFilterSelectorPopup()->GetSelectedId());
  // Hidden: 210240, the list without rows, the model gone; shown again: the selector again.
  ASSERT_TRUE(m_view->Show(false));
  EXPECT_TRUE(Holds(Exchange(), GM_TNDPOKER_SDI_TICKETS_VIEW_HIDDEN));
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(pages[2]->shown);
  EXPECT_EQ(0, m_view->GetFilterListProvider()->GetCount());
  EXPECT_TRUE(m_view->GetCategories().empty());
  ASSERT_TRUE(m_view->Show(true));
  Exchange();
  EXPECT_TRUE(PopupShown());
}

TEST_F(TicketsViewTest, BothRoadsReachOneViewAndTheSubPageIgnoresPreselectIds) {
  CLobbySDIContainerChildViews views;
  RegisterTicketsViews(views);
  EXPECT_TRUE(views.Has(9));
  std::unique_ptr<ILobbyGameSelectorSubPage> subPage =
      TalmirGetSelectorSubPageFactories().Make(CLobbyGameSelectorSubPageFactories::kTicketsView, Services());
  ASSERT_NE(subPage, nullptr);
  m_definitions.GetOrAdd("ticketsViewPagesSetup")->SetKey("messagesToPreSelectCategory", ParseJson(R"({"60300": 3})"));
  subPage->SetPageData(SubPageCreationData());
  ASSERT_TRUE(subPage->Create(m_pageView, m_definitions));
  subPage->SetPageShowData(ParseJson(R"({"showCategoryType": 3})"));
  ASSERT_TRUE(subPage->Show(true));
  auto* view = dynamic_cast<CTalmirLobbySDITicketsView*>(subPage.get());
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->HandlesPreselectMessages());
  EXPECT_EQ("1 7 8o 9 10l 11", [&] {
    std::string rows;
    for (const STicketsFilterEntry* row : view->GetFilterModel().GetVisibleRows())
      rows +=
          (rows.empty() ? "" : " ") + std::to_string(row->id) + (row->open ? "o" : "") + (row->lastChild ? "l" : "");
    return rows;
  }());
  // Its own layout, without the header.
  ASSERT_NE(subPage->GetPageObject(), nullptr);
  EXPECT_EQ("ticketsSubPage", std::string(subPage->GetPageObject()->GetName().c_str()));
  auto* header = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("ticketsSubPageContainerViewHeader"));
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(header->IsVisible());
  EXPECT_EQ("tour [7001,7002]", pages[3]->calls.back());
  subPage->SetPageShowData(ParseJson(R"({"showCategoryType": 2})"));
  subPage->Show(false);
  EXPECT_EQ(-1, subPage->OnMessage(nullptr, 60300, ParseJson(R"({"showTicketDetails": 7})")));
  EXPECT_FALSE(subPage->IsShown()) << "a sub-page never shows itself for a preselect id";
  if (auto* root = dynamic_cast<libvint::CDisplayObject*>(subPage->GetPageObject())) root->SetVisible(false);
}

TEST_F(TicketsViewTest, ListTapsSelectEntriesHandThePageTheirTicketsAndFillTheBar) {
  ASSERT_NO_FATAL_FAILURE(MakeView(EntryCreationData()));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  EXPECT_EQ(0, TapRow(1));
  EXPECT_EQ("1o 2o 3 4l 5l 7 8 11", Rows());
  EXPECT_EQ("cash [9001,9002,9006,9007]", pages[2]->calls.back());
  EXPECT_EQ("Hold'em (2)", TextOf("ticketsViewTextFilterGameSubTypeSelector"));
  EXPECT_TRUE(Visible("ticketsViewButtonFilterBuyInSelector")) << "two buy-in groups";
  EXPECT_EQ("Buy-in (2)", TextOf("ticketsViewTextFilterBuyInSelector"));
  EXPECT_EQ(0, TapRow(3));
  EXPECT_EQ("1o 2o 3 4cl 5l 7 8 11", Rows());
  EXPECT_EQ("cash [9006]", pages[2]->calls.back());
  EXPECT_EQ(Money(20000) + " (0)", TextOf("ticketsViewTextFilterBuyInSelector"));
  // Omaha has one group: it shows, the buy-in selector does not.
  EXPECT_EQ(0, TapRow(4));
  EXPECT_EQ("1o 2 5o 6l 7 8 11", Rows()) << "an item showing groups is not the last row of its section";
  EXPECT_FALSE(Visible("ticketsViewButtonFilterBuyInSelector"));
  // Another category: its page is made and shown, the cash page hidden.
  EXPECT_EQ(0, TapRow(4));
  EXPECT_EQ("1 7o 8 11", Rows());
  EXPECT_FALSE(pages[2]->shown);
  ASSERT_NE(pages[1], nullptr);
  EXPECT_TRUE(pages[1]->shown);
  EXPECT_EQ("tour [7005]", pages[1]->calls.back());
  EXPECT_FALSE(Visible("ticketsViewButtonFilterGameSubTypeSelector")) << "a section without items";
  // A row that is not there is consumed and changes nothing.
  EXPECT_EQ(0, TapRow(40));
  EXPECT_EQ("1 7o 8 11", Rows());
}

TEST_F(TicketsViewTest, TheChosenRowIsDrawnSelectedAZeroCountShowsNoAmountAndTheFillerFollowsTheRows) {
  ASSERT_NO_FATAL_FAILURE(MakeView(EntryCreationData()));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  // A touch outside closes the selector that the show opened.
  Send(platform::kMsgLeftButtonDown, CTndVariant(), Named("ticketsViewContainerViewHeader"));
  Send(platform::kMsgLeftButtonUp, CTndVariant(), Named("ticketsViewContainerViewHeader"));
  ASSERT_FALSE(PopupShown());
  EXPECT_EQ(0, TapRow(4));
  ASSERT_EQ("1 7 8o 9 10l 11", Rows());
  auto* list = dynamic_cast<libvint::CListView*>(Named("ticketsViewFilterList"));
  ASSERT_NE(list, nullptr);
  CTalmirLobbySDITicketsViewFilterListDataProvider* provider = m_view->GetFilterListProvider();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(7, provider->GetCount()) << "six rows and the filler";
  EXPECT_EQ(CTalmirLobbySDITicketsViewFilterListDataProvider::kFillerRow, provider->GetItemViewType(6));
  m_stage->RequestStageLayout();
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_TRUE(platform::gpu::WritePngFile(PicturePath("tickets_view_filter.png"), frame));
  // Each row's label and amount by its text, with the pixels inside them.
  struct SRow {
    std::string label;
    libvint::CTextField* text = nullptr;
    libvint::CTextField* amount = nullptr;
  };
  std::vector<SRow> rows;
  for (int32_t i = 0; i < list->GetNumChildren(); ++i) {
    auto* row = dynamic_cast<libvint::CDisplayObject*>(list->GetChildAt(i).get());
    auto text = std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(row, "0/1"));
    auto amount = std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(row, "0/2"));
    if (text && row->IsVisible()) rows.push_back({text->GetText().c_str(), text.get(), amount.get()});
  }
  ASSERT_GE(rows.size(), 6u);
  const auto count = [&](libvint::CTextField* field, uint8_t grey) {
    libvint::SRect bounds;
    field->GetBounds(nullptr, bounds);
    int32_t found = 0;
    for (int32_t y = std::max(0, bounds.top); y < std::min(frame.height, bounds.bottom); ++y)
      for (int32_t x = std::max(0, bounds.left); x < std::min(frame.width, bounds.right); ++x) {
        const SPixel pixel = PixelAt(frame, x, y);
        const auto near = [grey](uint8_t value) { return value + 6 >= grey && value <= grey + 6; };
        found += near(pixel.r) && near(pixel.g) && near(pixel.b) ? 1 : 0;
      }
    return found;
  };
  const std::vector<std::string> labels = {"Cash games", "Jackpot sit-and-go", "Sit-and-go", "Regular",
                                           "Turbo",      "Tournaments"};
  for (size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(labels[i]);
    ASSERT_EQ(labels[i], rows[i].label);
    const bool chosen = labels[i] == "Sit-and-go";
    EXPECT_EQ(chosen, count(rows[i].text, 0xFF) > 20) << "drawn in the selected colour";
    EXPECT_EQ(!chosen, count(rows[i].text, 0x99) > 20) << "drawn in the normal colour";
    ASSERT_NE(rows[i].amount, nullptr);
    EXPECT_EQ(labels[i] != "Turbo", rows[i].amount->IsVisible()) << "a count of 0 shows no amount";
  }
  EXPECT_GT(count(rows[2].amount, 0xFF), 5) << "the chosen row's amount in the selected colour";
  // Hidden: no rows at all, not even the filler.
  ASSERT_TRUE(m_view->Show(false));
  EXPECT_EQ(0, provider->GetCount());
}

TEST_F(TicketsViewTest, ClicksOnThePopupPickCategoriesAndItemsWithAndWithoutKeepingTheSelection) {
  ASSERT_NO_FATAL_FAILURE(MakeView(EntryCreationData()));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ASSERT_TRUE(PopupShown());
  ASSERT_NO_FATAL_FAILURE(ClickPopupButton(2));
  Exchange();
  EXPECT_FALSE(PopupShown());
  Exchange();
  EXPECT_EQ("1 7 8o 9 10l 11", Rows()) << "the sit-and-go section picked";
  EXPECT_EQ("tour [7001,7002]", pages[3]->calls.back());
  // The category selector keeps the selection: picking it again closes the open section.
  ASSERT_NO_FATAL_FAILURE(ClickOn("ticketsViewButtonFilterCategorySelector"));
  Exchange();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(8, m_view->GetFilterSelectorPopup()->GetSelectedId());
  ASSERT_NO_FATAL_FAILURE(ClickPopupButton(2));
  Exchange();
  Exchange();
  EXPECT_EQ("1 7 8c 11", Rows());
  // The game sub-type selector does not: its items, a pick, the same pick again takes it back.
  ASSERT_NO_FATAL_FAILURE(ClickOn("ticketsViewButtonFilterGameSubTypeSelector"));
  Exchange();
  EXPECT_EQ((std::vector<std::string>{"Regular (1)", "Turbo (0)"}), PopupLabels());
  ASSERT_NO_FATAL_FAILURE(ClickPopupButton(0));
  Exchange();
  Exchange();
  EXPECT_EQ("1 7 8oc 9o 10l 11", Rows()) << "the section opens again and stays marked";
  EXPECT_EQ("tour [7001]", pages[3]->calls.back());
  ASSERT_NO_FATAL_FAILURE(ClickOn("ticketsViewButtonFilterGameSubTypeSelector"));
  Exchange();
  ASSERT_NO_FATAL_FAILURE(ClickPopupButton(0));
  Exchange();
  Exchange();
  EXPECT_EQ("1 7 8c 11", Rows()) << "taken back to its section";
}

TEST_F(TicketsViewTest, AnOutsideTouchClosesTheSelectorAndOnlyItsOwnPickIsTaken) {
  ASSERT_NO_FATAL_FAILURE(MakeView(EntryCreationData()));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ASSERT_TRUE(PopupShown());
  // The release of the press that showed the view (a tab's, a menu row's)
  // may come after the show's selector: it is no touch outside it.
  Send(platform::kMsgLeftButtonUp, CTndVariant(), Named("ticketsViewFilterList"));
  EXPECT_TRUE(PopupShown());
  ASSERT_NO_FATAL_FAILURE(ClickOn("ticketsViewButtonClose"));
  Exchange();
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(Holds(Exchange(), GM_TNDPOKER_TICKETS_VIEW_ACTION)) << "the close button asks the container";
  // Another popup's pick on the same window is not ours.
  m_view->GetFilterSelectorPopup()->SetSelectedId(8);
  EXPECT_EQ(-1, Send(GM_TNDPOKER_SDI_VIEW_STEP_210327, TndRecord::Int64Value(8)));
  EXPECT_EQ(kShownRows, Rows());
  // Our own pick naming no entry of the tree is ignored.
  m_view->OpenCategorySelector();
  m_view->GetFilterSelectorPopup()->SetSelectedId(99);
  EXPECT_EQ(0, Send(GM_TNDPOKER_SDI_VIEW_STEP_210327, TndRecord::Int64Value(99)));
  EXPECT_EQ(kShownRows, Rows());
  // Hidden, a resize opens no selector.
  ASSERT_TRUE(m_view->Show(false));
  m_view->SetOrientation(2);
  m_view->Resize(2, m_stage.get());
  EXPECT_FALSE(PopupShown());
  // Shown, it does, and the layout comes back.
  ASSERT_TRUE(m_view->Show(true));
  m_view->GetFilterSelectorPopup()->Show(false);
  m_view->SetOrientation(2);
  EXPECT_FALSE(m_view->GetPageObject()->IsVisible());
  m_view->Resize(2, m_stage.get());
  EXPECT_TRUE(PopupShown());
  EXPECT_TRUE(m_view->GetPageObject()->IsVisible());
}

TEST_F(TicketsViewTest, APushWhileShownRebuildsWithTheSameIdsAndOldListsStayReadable) {
  ASSERT_NO_FATAL_FAILURE(MakeView(EntryCreationData()));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  EXPECT_EQ(0, TapRow(4));
  EXPECT_EQ("tour [7001,7002]", pages[3]->calls.back());
  ASSERT_NO_FATAL_FAILURE(ClickOn("ticketsViewButtonFilterGameSubTypeSelector"));
  Exchange();
  ASSERT_TRUE(PopupShown());
  ASSERT_NO_FATAL_FAILURE(Feed(ticketstest::kTournamentTicketsPush));
  ASSERT_FALSE(m_harness.poster.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED).empty());
  const TTournamentTicketList kept = pages[3]->tournament;
  EXPECT_EQ(-1, Send(tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED));
  // Same ids, the selection back on the current category's section.
  EXPECT_EQ("1 7 8o 9 10l 11", Rows());
  EXPECT_EQ("tour [7001,7002,7006]", pages[3]->calls.back());
  EXPECT_NE(kept, pages[3]->tournament);
  EXPECT_EQ("Regular",
            std::string(m_view->GetFilterModel().FindEntry(9)->langId.empty()
                            ? ""
                            : m_texts->GetText(m_view->GetFilterModel().FindEntry(9)->langId, false).c_str()));
  EXPECT_FALSE(PopupShown()) << "a selector of the old tree closes";
  // The page's lists of the old trees are still there to read.
  EXPECT_EQ("[7001,7002]", CCategoryPageDouble::Ids(*kept));
  ASSERT_TRUE(m_view->Show(false));
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ("[7001,7002]", CCategoryPageDouble::Ids(*kept));
  EXPECT_GT(pages[3]->ReadKept(), 0u);
}

// The tickets of a slow server come after the show: the category selector
// that opened at the show stays open, on the new tree.
TEST_F(TicketsViewTest, APushWhileTheCategorySelectorIsOpenKeepsItOpenOnTheNewTree) {
  ASSERT_NO_FATAL_FAILURE(MakeView(EntryCreationData()));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ASSERT_TRUE(PopupShown());
  ASSERT_NO_FATAL_FAILURE(Feed(ticketstest::kTournamentTicketsPush));
  EXPECT_EQ(-1, Send(tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED));
  ASSERT_TRUE(PopupShown()) << "the category selector stays";
  EXPECT_EQ((std::vector<std::string>{"Cash games (3)", "Jackpot sit-and-go (1)", "Sit-and-go (1)", "Tournaments (1)"}),
            PopupLabels());
  EXPECT_EQ(1, m_view->GetFilterSelectorPopup()->GetSelectedId());
  // Its pick names the new tree's section, with the pushed ticket.
  ASSERT_NO_FATAL_FAILURE(ClickPopupButton(2));
  Exchange();
  EXPECT_FALSE(PopupShown());
  Exchange();
  ASSERT_NE(pages[3], nullptr);
  ASSERT_FALSE(pages[3]->calls.empty());
  EXPECT_EQ("tour [7001,7002,7006]", pages[3]->calls.back()) << "the sit-and-go section picked";
}

TEST_F(TicketsViewTest, APreselectIdShowsTheHiddenViewOnItsCategoryWithTheTicketsDetails) {
  m_definitions.GetOrAdd("ticketsViewPagesSetup")
      ->SetKey("messagesToPreSelectCategory", ParseJson(R"({"60300": 3, "60301": 9, "60302": "1"})"));
  ASSERT_NO_FATAL_FAILURE(MakeView(EntryCreationData()));
  // A category the view does not have changes nothing.
  EXPECT_EQ(-1, Send(60301));
  EXPECT_FALSE(m_view->IsShown());
  // A ticket id beyond 32 bits travels whole to the page.
  EXPECT_EQ(-1, Send(60300, ParseJson(R"({"showTicketDetails": 4294967303})")));
  EXPECT_TRUE(m_view->IsShown());
  EXPECT_EQ("1 7 8o 9 10l 11", Rows());
  ASSERT_NE(pages[3], nullptr);
  EXPECT_EQ(std::vector<uint64_t>{4294967303ull}, pages[3]->details);
  // Shown: the numeric text selects its category in place.
  EXPECT_EQ(-1, Send(60302));
  EXPECT_EQ("1 7o 8 11", Rows());
  // A lost connection forgets the category: the next show starts from the default.
  EXPECT_EQ(-1, Send(tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED));
  ASSERT_TRUE(m_view->Show(false));
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ(kShownRows, Rows());
  EXPECT_EQ(m_view->GetCurrentPage(), pages[2]);
}

TEST_F(TicketsViewTest, CategoriesAreReadLenientlyAndAFailedPageShowsNone) {
  CTndVariant* setup = m_definitions.GetOrAdd("ticketsViewPagesSetup");
  setup->SetKey("supportedCategories", ParseJson(R"([
    {"categoryType": 0}, {"categoryType": 5}, {"categoryType": "abc"}, {"titleLangId": "x"}, 7,
    {"categoryType": "3", "titleLangId": "tickets.category.sng", "viewCreationData": {"ticketsInclusiveTags": ["sng"]}},
    {"categoryType": 1, "availabilityFilter": {"never": true}},
    {"categoryType": 2, "titleLangId": "tickets.category.cash"}
  ])"));
  setup->SetKey("defaultCategoryType", CTndVariant("3"));
  failingType = 2;
  ASSERT_NO_FATAL_FAILURE(MakeView(EntryCreationData()));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ASSERT_EQ(2u, m_view->GetCategories().size());
  EXPECT_EQ(3, m_view->GetCategories()[0].type);
  EXPECT_EQ(2, m_view->GetCategories()[1].type);
  EXPECT_EQ("1o 2", Rows()) << "the default from a numeric text";
  EXPECT_EQ(m_view->GetCurrentPage(), pages[3]);
  EXPECT_EQ(0, TapRow(1));
  EXPECT_FALSE(pages[3]->shown) << "the failed page's category hides the previous page";
  EXPECT_EQ(nullptr, m_view->GetCurrentPage());
}

TEST_F(TicketsViewTest, CreateRefusesWhatItCannotBuildAndWithoutALayoutTouchesNothing) {
  struct SCase {
    const char* name;
    const char* creationData;
    bool withStore;
  };
  const SCase refused[] = {
      {"no record", "[1]", true},
      {"no setup section id", R"({"pageContainerDefPrefix": "ticketsView"})", true},
      {"empty prefix", R"({"pagesSetupDataSectionId": "ticketsViewPagesSetup", "pageContainerDefPrefix": ""})", true},
      {"no tickets tables",
       R"({"pagesSetupDataSectionId": "ticketsViewPagesSetup", "pageContainerDefPrefix": "ticketsView"})", false},
  };
  for (const SCase& c : refused) {
    STalmirSelectorServices services = Services();
    if (!c.withStore) services.store = nullptr;
    CTalmirLobbySDITicketsView view(services, false);
    view.SetViewCreationData(ParseJson(c.creationData));
    EXPECT_FALSE(view.Create(m_pageView, m_definitions)) << c.name;
  }
  CTalmirLobbySDITicketsView unnamed(Services(), false);
  unnamed.SetViewCreationData(EntryCreationData());
  EXPECT_FALSE(
      unnamed.Create(Creator().CreateFromDefinition(widgettest::Def("{ type: \"framelayout\" }")), m_definitions))
      << "a parent without a name";
  // A layout the definitions lack: shown and hidden as state only.
  ASSERT_NO_FATAL_FAILURE(MakeView(
      ParseJson(R"({"pagesSetupDataSectionId": "ticketsViewPagesSetup", "pageContainerDefPrefix": "noSuchLayout"})")));
  EXPECT_FALSE(m_view->Create(m_pageView, m_definitions)) << "created once";
  EXPECT_TRUE(m_view->Show(true));
  EXPECT_TRUE(m_view->IsShown());
  EXPECT_FALSE(Holds(Exchange(), GM_TNDPOKER_SDI_TICKETS_VIEW_SHOWN));
  EXPECT_EQ(nullptr, m_view->GetPageObject());
  EXPECT_EQ(-1, Send(libvint::VRM_LIBVINT_LANGUAGE_LOADED));
  EXPECT_EQ(-1, Send(platform::kMsgLeftButtonUp, CTndVariant(), m_pageView.get()));
  m_view->Resize(2, m_stage.get());
  EXPECT_EQ(nullptr, m_view->GetFilterSelectorPopup());
  EXPECT_TRUE(m_view->Show(false));
}

TEST_F(TicketsViewTest, TheDestroyedViewLeavesItsListWithoutAProviderAndTheProviderEmpty) {
  ASSERT_NO_FATAL_FAILURE(MakeView(EntryCreationData()));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  auto* list = dynamic_cast<libvint::CListView*>(Named("ticketsViewFilterList"));
  ASSERT_NE(list, nullptr);
  std::shared_ptr<libvint::IListDataProvider> provider = list->GetDataProvider();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(7, provider->GetCount());
  const std::shared_ptr<libvint::IDisplayObject> root = m_view->GetRootObject();
  m_view.reset();
  EXPECT_EQ(nullptr, list->GetDataProvider());
  EXPECT_EQ(0, provider->GetCount());
  EXPECT_EQ(nullptr, provider->GetView(0, nullptr));
  m_stage->RequestStageLayout();
  Frame();
}

TEST_F(TicketsViewTest, TheFilterListDefinitionLoadsOnlyWhatItNeedsAndNeverThrows) {
  CTalmirLobbySDITicketsViewFilterModel model({});
  const auto load = [&](const CTndVariant& definitions, const char* prefix) {
    CTalmirLobbySDITicketsViewFilterListDataProvider provider(&model, m_texts, &Creator(), [] { return 2; });
    return provider.LoadDefinition(definitions, prefix);
  };
  EXPECT_TRUE(load(m_definitions, "ticketsFilterList"));
  EXPECT_FALSE(load(m_definitions, ""));
  EXPECT_FALSE(load(m_definitions, "noSuchList"));
  EXPECT_FALSE(load(CTndVariant(TndVariantMap{}), "ticketsFilterList"));
  CTndVariant emptyItem = m_definitions;
  emptyItem.SetKey("ticketsFilterListItemLandscape", CTndVariant(TndVariantMap{}));
  EXPECT_FALSE(load(emptyItem, "ticketsFilterList"));
  CTndVariant words;
  words.DeepCopyFrom(m_definitions);
  words.GetOrAdd("ticketsFilterListDataProviderConfig")->SetKey("colorTextNormal", CTndVariant("white"));
  words.GetOrAdd("ticketsFilterListDataProviderConfig")->SetKey("colorTextSelected", CTndVariant("0xZZ"));
  CTalmirLobbySDITicketsViewFilterListDataProvider provider(&model, m_texts, &Creator(), [] { return 2; });
  EXPECT_NO_THROW(EXPECT_TRUE(provider.LoadDefinition(words, "ticketsFilterList")));
  EXPECT_EQ(0u, provider.GetNormalColor());
  EXPECT_TRUE(provider.ShowsActiveTicketsCount());
  EXPECT_FALSE(provider.SetOrientation(2));
  EXPECT_TRUE(provider.SetOrientation(1));
  EXPECT_EQ(0, provider.GetCount()) << "a model without rows";
}

}  // namespace
