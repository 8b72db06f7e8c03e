#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_sdi_container_main_menu_data_provider.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/pager_strip.h"
#include "tests/app/lobby/sdi_container_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace lobbytest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A small lobby of the test's own: a frame "sdi" with its menu strip and
// page view, five menu views (two of them by their default settings values
// only), views opened by messages, one filtered out, two malformed records.
const char* const kOwnDefinition = R"({
  "layout": [{"type": "framelayout", "name": "sdi", "tag": {"configurationId": "sdiConfig"},
              "layout_width": 800, "layout_height": 600,
              "children": [
                {"type": "framelayout", "name": "sdiMainMenuContainer", "layout_width": 800, "layout_height": 60,
                 "children": [{"type": "pagerstrip", "name": "sdiMainMenu", "orientation": "horizontal",
                               "layout_width": 800, "layout_height": 60}]},
                {"type": "framelayout", "name": "sdiPageView", "layout_width": 800, "layout_height": 540}]}],
  "sdiConfig": {
    "settingsKeyStoreMainMenuLastVisitedViewValue": "lobbyMainMenuLastVisitedView",
    "mainMenuDataProviderPrefix": "menu",
    "messagesRefreshAvailableViews": [5005],
    "supportedViews": [
      {"viewType": 2, "availableInMainMenu": true, "menuTitleLangId": "t.cash"},
      {"viewType": "3", "availableInMainMenu": true, "settingsStoreValue": "sitngo"},
      {"viewType": 4.7, "availableInMainMenu": true, "menuTitleLangId": "t.mtt"},
      {"viewType": 1, "availableInMainMenu": true},
      {"viewType": 7, "availableInMainMenu": true},
      {"viewType": 9, "messagesToShow": [5001], "messagesToClose": [5002],
       "viewShowData": {"tab": "all", "page": 1}, "viewCreationData": {"context": 1}},
      {"viewType": 10, "messagesToShow": [5003]},
      {"viewType": 11, "availableInMainMenu": true, "messagesToShow": [5004],
       "availabilityFilter": [{"available": false}]},
      {"viewType": 17, "availableInMainMenu": true},
      {"availableInMainMenu": true}
    ]
  },
  "menuDataProviderConfig": {"colors": {"itemNormal": 4286611584},
                             "childrenPatterns": {"landscape": {"text": "0"}}},
  "menuDataProviderItemLandscape": {"type": "framelayout", "layout_width": 120, "layout_height": 60,
    "children": [{"type": "text", "text": "keep", "layout_width": "wrap_content", "layout_height": "wrap_content"}]}
})";

class LobbySDIContainerTest : public CSDIContainerFixture {
 protected:
  void MakeOwn() {
    ASSERT_TRUE(MakeContainer(jsontest::ParseJson(kOwnDefinition), "sdi"));
    m_journal.Take();
  }
  void MakeAssetLobby() {
    const CTndVariant definition = AssetLobbyDefinition();
    ASSERT_NE(definition.GetType(), CTndVariant::TYPE_EMPTY) << "build the assets target first";
    ASSERT_TRUE(MakeContainer(definition));
  }
  // Shows the container and forgets what that did.
  void ShowAndForget() {
    ASSERT_TRUE(m_container->Show(true));
    m_journal.Take();
    Posted();
  }
  libvint::IDisplayObject* Strip(const char* name = "sdiMainMenu") { return Named(name); }
  int32_t Click(int32_t selection) {
    CTndVariant payload(TndVariantMap{});
    payload.SetKey("selection", selection);
    return m_container->OnMessage(Strip(), 4098, payload);
  }
};

TEST_F(LobbySDIContainerTest, TheAssetLobbyShowsItsFirstMenuViewWithoutAStoredValue) {
  MakeAssetLobby();
  ASSERT_NE(m_container->GetMainMenuProvider(), nullptr);
  EXPECT_EQ(m_container->GetMainMenuCount(), 0u) << "entries are built at every show";
  ASSERT_TRUE(m_container->Show(true));
  EXPECT_EQ(m_container->GetMainMenuCount(), 5u);
  EXPECT_THAT(m_journal.Take(),
              ElementsAre(R"(2 creation {"keyInSettingsToStoreLastVisitedPage":"lobbyLastVisitedCashPage",)"
                          R"("pageContainerDefPrefix":"cashSelectorPage","pagerStripDataProviderSuffix":)"
                          R"("sngSelectorPager","pagesSetupDataSectionId":"cashSelectorPagesSetup"})",
                          "2 data null", "2 show 1"));
  EXPECT_THAT(Posted(), ElementsAre("210303", "210305", "210301"));
  EXPECT_EQ(Stored(), "cashGame");
  EXPECT_TRUE(Named("lobbyMainSDIContainer")->IsVisible());
  EXPECT_TRUE(Named("lobbyMainSDIContainerMainMenuContainer")->IsVisible());
  EXPECT_EQ(m_made[2]->m_parent.get(), Strip("lobbyMainSDIContainerPageView"));
  EXPECT_TRUE(m_container->IsBannerVisible());
  EXPECT_FALSE(m_container->Show(true));

  // The menu's list view keeps the provider and may lay it out after the
  // container has gone.
  const auto provider = m_container->GetMainMenuProvider();
  EXPECT_EQ(provider->GetCount(), 5);
  m_container.reset();
  EXPECT_EQ(provider->GetCount(), 0);
  TTndString<char> title;
  EXPECT_FALSE(provider->GetItemTitle(0, title));
  EXPECT_FALSE(provider->IsItemSelected(0));
}

TEST_F(LobbySDIContainerTest, TargetLobbyPageWaitsForTheGateAndAppliesOnce) {
  MakeAssetLobby();
  m_launchParameters.SetKey("targetLobbyPage", "mtt");
  m_gate.m_waiting = true;
  ASSERT_TRUE(m_container->Show(true));
  EXPECT_EQ(m_container->GetCurrentViewType(), 2);
  EXPECT_EQ(Stored(), "<none>") << "nothing is stored while the gate waits";
  m_container->Show(false);
  m_gate.m_waiting = false;
  ASSERT_TRUE(m_container->Show(true));
  EXPECT_EQ(m_container->GetCurrentViewType(), 4);
  EXPECT_EQ(Stored(), "mtt");
  m_container->ShowView(3, CTndVariant(), false);
  m_container->Show(false);
  ASSERT_TRUE(m_container->Show(true));
  EXPECT_EQ(m_container->GetCurrentViewType(), 3) << "the launch parameter counts only once";
}

TEST_F(LobbySDIContainerTest, TheLastVisitedValueNamesTheViewShownFirst) {
  struct SCase {
    const char* stored;
    int32_t shown;
  };
  const SCase cases[] = {
      {"cashGame", 2}, {"sitngo", 3},   {"sng", 3},     {"mtt", 4},   {"tridora", 1},
      {"MTT", 2},      {"lumora20", 2}, {"unknown", 2}, {nullptr, 2},
  };
  MakeOwn();
  for (const SCase& row : cases) {
    m_container->Show(false);
    if (row.stored == nullptr) {
      m_settings.SetValue(kLastVisitedKey, CTndVariant(4));
    } else {
      m_settings.SetValue(kLastVisitedKey, CTndVariant(row.stored));
    }
    ASSERT_TRUE(m_container->Show(true));
    EXPECT_EQ(m_container->GetCurrentViewType(), row.shown) << (row.stored ? row.stored : "a number");
  }
}

TEST_F(LobbySDIContainerTest, ShowingAViewStoresItsSettingsValueOrItsTypesDefault) {
  struct SCase {
    int32_t viewType;
    const char* stored;
  };
  const SCase cases[] = {{3, "sitngo"}, {2, "cashGame"}, {7, "tridora"}, {4, "mtt"}, {9, "mtt"}, {11, "mtt"}};
  MakeOwn();
  ShowAndForget();
  for (const SCase& row : cases) {
    m_container->ShowView(row.viewType, CTndVariant(), false);
    EXPECT_EQ(Stored(), row.stored) << row.viewType;
  }
  EXPECT_EQ(m_container->GetCurrentViewType(), 9) << "a filtered view is never shown";
}

TEST_F(LobbySDIContainerTest, ShowDataMergesThePayloadIntoTheConfiguredData) {
  struct SCase {
    const char* what;
    uint32_t id;
    const char* payload;
    const char* given;
  };
  const SCase cases[] = {
      {"record into record, the payload wins", 5001, R"({"page": 2, "extra": true})",
       R"(9 data {"extra":true,"page":2,"tab":"all"})"},
      {"the pending data was used up", 5001, "null", R"(9 data {"page":1,"tab":"all"})"},
      {"a non-record against a record is ignored", 5001, "7", R"(9 data {"page":1,"tab":"all"})"},
      {"without configured data the payload is the data", 5003, "7", "10 data 7"},
      {"a record without configured data", 5003, R"({"a": 1})", R"(10 data {"a":1})"},
  };
  MakeOwn();
  ShowAndForget();
  for (const SCase& row : cases) {
    m_container->OnMessage(nullptr, row.id, jsontest::ParseJson(row.payload));
    const std::vector<std::string> journal = m_journal.Take();
    EXPECT_THAT(journal, ::testing::Contains(row.given)) << row.what;
  }
}

TEST_F(LobbySDIContainerTest, ShowCloseAndRefreshMessages) {
  struct SCase {
    const char* what;
    uint32_t id;
    int32_t currentAfter;
    std::vector<std::string> posted;
  };
  const SCase cases[] = {
      {"a show id opens its view", 5001, 9, {"210303", "210306"}},
      {"the same id again shows it again", 5001, 9, {"210303", "210306"}},
      {"a refresh keeps a view outside the menu", 5005, 9, {"210303", "210306"}},
      {"its close id goes back to the last menu view", 5002, 3, {"210303", "210305"}},
      {"a close id of another view does nothing", 5002, 3, {}},
      {"a refresh of a menu view shows the last visited one", 5005, 3, {"210303", "210305"}},
      {"a filtered view's id does nothing", 5004, 3, {}},
      {"an unknown id does nothing", 5999, 3, {}},
  };
  MakeOwn();
  m_settings.SetValue(kLastVisitedKey, CTndVariant("sitngo"));
  ShowAndForget();
  for (const SCase& row : cases) {
    m_container->OnMessage(nullptr, row.id, CTndVariant());
    EXPECT_EQ(m_container->GetCurrentViewType(), row.currentAfter) << row.what;
    EXPECT_THAT(Posted(), ElementsAreArray(row.posted)) << row.what;
  }
}

TEST_F(LobbySDIContainerTest, WhileHiddenShowIdsAreGoneAndRequestsShowTheContainer) {
  MakeOwn();
  ShowAndForget();
  m_container->Show(false);
  EXPECT_THAT(m_journal.Take(), ElementsAre("2 show 0"));
  EXPECT_THAT(Posted(), ElementsAre("210302"));
  m_container->OnMessage(nullptr, 5001, CTndVariant());
  EXPECT_FALSE(m_container->IsShown()) << "the show ids were cleared with the entries";
  EXPECT_THAT(Posted(), IsEmpty());

  m_container->ShowView(10, jsontest::ParseJson("5"), false);
  EXPECT_TRUE(m_container->IsShown());
  EXPECT_EQ(m_container->GetCurrentViewType(), 10);
  EXPECT_THAT(m_journal.Take(), ElementsAre("10 creation null", "10 data 5", "10 show 1"));
  EXPECT_THAT(Posted(), ElementsAre("210303", "210306", "210301"));

  m_container->Show(false);
  m_settings.SetValue(kLastVisitedKey, CTndVariant("mtt"));
  m_container->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOBBY_SHOWN, CTndVariant());
  EXPECT_TRUE(m_container->IsShown());
  EXPECT_EQ(m_container->GetCurrentViewType(), 4);
}

TEST_F(LobbySDIContainerTest, MenuClicksOutsideTheMenuOrOnTheCurrentItemShowNothing) {
  struct SCase {
    const char* what;
    const char* payload;
    int32_t currentAfter;
    std::vector<std::string> posted;
  };
  const SCase cases[] = {
      {"the second item", R"({"selection": 1})", 3, {"210303", "210305"}},
      {"the current item again", R"({"selection": 1})", 3, {}},
      {"past the end", R"({"selection": 5})", 3, {}},
      {"a negative position", R"({"selection": -1})", 3, {}},
      {"no selection", "{}", 3, {}},
      {"not a record", "2", 3, {}},
      {"the last item", R"({"selection": 4})", 7, {"210303", "210305"}},
  };
  MakeOwn();
  ShowAndForget();
  ASSERT_EQ(m_container->GetMainMenuCount(), 5u);
  for (const SCase& row : cases) {
    EXPECT_EQ(m_container->OnMessage(Strip(), 4098, jsontest::ParseJson(row.payload)), 0) << row.what;
    EXPECT_EQ(m_container->GetCurrentViewType(), row.currentAfter) << row.what;
    EXPECT_THAT(Posted(), ElementsAreArray(row.posted)) << row.what;
  }
  EXPECT_EQ(m_container->OnMessage(nullptr, 4098, jsontest::ParseJson(R"({"selection": 0})")), -1)
      << "only the strip's clicks select";
  EXPECT_EQ(m_container->GetCurrentViewType(), 7);
}

TEST_F(LobbySDIContainerTest, AnEmptyMenuShowsNoViewAndIgnoresClicks) {
  CTndVariant definition = jsontest::ParseJson(kOwnDefinition);
  CTndVariant* config = definition.GetOrAdd("sdiConfig");
  config->SetKey("supportedViews", jsontest::ParseJson(R"([{"viewType": 9, "messagesToShow": [5001]}])"));
  ASSERT_TRUE(MakeContainer(definition, "sdi"));
  ASSERT_TRUE(m_container->Show(true));
  EXPECT_EQ(m_container->GetCurrentViewType(), -1);
  EXPECT_FALSE(Named("sdiMainMenuContainer")->IsVisible());
  EXPECT_EQ(Click(0), 0);
  EXPECT_EQ(m_container->GetCurrentViewType(), -1);
  m_container->OnMessage(nullptr, 5001, CTndVariant());
  EXPECT_EQ(m_container->GetCurrentViewType(), 9);
  m_container->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOBBY_SHOWN, CTndVariant());
  EXPECT_EQ(m_container->GetCurrentViewType(), 9);
}

TEST_F(LobbySDIContainerTest, SyncMenuAnswersTheCurrentViewsMenuPosition) {
  MakeOwn();
  ShowAndForget();
  Click(2);
  Posted();
  m_container->OnMessage(Named("sdi"), GM_TNDPOKER_SDI_CONTAINER_SYNC_MENU, CTndVariant());
  EXPECT_THAT(Posted(), ElementsAre("210268 2"));
  m_container->OnMessage(nullptr, 5001, CTndVariant());
  Posted();
  m_container->OnMessage(Named("sdi"), GM_TNDPOKER_SDI_CONTAINER_SYNC_MENU, CTndVariant());
  EXPECT_THAT(Posted(), IsEmpty()) << "a view outside the menu has no position";
}

TEST_F(LobbySDIContainerTest, ChildViewsGetEveryMessageInTypeOrderUntilOneConsumes) {
  MakeOwn();
  ShowAndForget();
  m_container->OnMessage(nullptr, 5003, CTndVariant());
  Click(2);
  Click(3);
  for (const auto& [type, view] : m_made) view->m_recordsMessages = true;
  m_journal.Take();
  EXPECT_EQ(m_container->OnMessage(nullptr, 777, CTndVariant()), -1);
  EXPECT_THAT(m_journal.Take(), ElementsAre("1 message 777", "2 message 777", "4 message 777", "10 message 777"));
  m_made[2]->m_consumes[777] = true;
  EXPECT_EQ(m_container->OnMessage(nullptr, 777, CTndVariant()), 0);
  EXPECT_THAT(m_journal.Take(), ElementsAre("1 message 777", "2 message 777"));
}

TEST_F(LobbySDIContainerTest, AViewWhoseCreateFailsIsTriedAgainOnTheNextRequest) {
  m_failingTypes[9] = true;
  MakeOwn();
  ShowAndForget();
  m_container->OnMessage(nullptr, 5001, CTndVariant());
  EXPECT_EQ(m_container->GetCurrentViewType(), 2);
  EXPECT_EQ(m_container->GetCachedView(9), nullptr);
  m_failingTypes.clear();
  m_container->OnMessage(nullptr, 5001, CTndVariant());
  EXPECT_EQ(m_container->GetCurrentViewType(), 9);
  EXPECT_THAT(m_journal.Take(), ::testing::Contains(R"(9 creation {"context":1})"));
}

TEST_F(LobbySDIContainerTest, TheMainMenuDrawsTitlesInTheNormalColourAndTheCurrentOneSelected) {
  MakeOwn();
  ShowAndForget();
  const auto provider = m_container->GetMainMenuProvider();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->GetNormalColor(), 4286611584u);
  EXPECT_EQ(provider->GetSelectedColor(), 4286611584u) << "\"itemNormal\" alone sets both colours";
  m_texts.AddTexts(jsontest::ParseJson(R"({"t.cash": "Cash"})"), "");
  for (int32_t position = 0; position < 3; ++position) {
    const auto item = provider->GetView(position, nullptr);
    ASSERT_NE(item, nullptr);
    auto* text = dynamic_cast<libvint::CTextField*>(item->GetChildAt(0).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetColor(), 4286611584u);
    EXPECT_EQ(std::string(text->GetText().c_str()), position == 0 ? "Cash" : position == 1 ? "keep" : "t.mtt");
  }
  EXPECT_TRUE(provider->IsItemSelected(0));
  EXPECT_FALSE(provider->IsItemSelected(1));
  EXPECT_EQ(provider->GetView(5, nullptr), nullptr);
  EXPECT_FALSE(provider->SetOrientation(2)) << "the same orientation changes nothing";
}

TEST_F(LobbySDIContainerTest, AMenuWithoutItsLandscapeItemLeavesTheContainerWithoutMenu) {
  CTndVariant withoutPortrait = jsontest::ParseJson(kOwnDefinition);
  ASSERT_TRUE(MakeContainer(withoutPortrait, "sdi"));
  EXPECT_NE(m_container->GetMainMenuProvider(), nullptr) << "a desktop needs no portrait item";

  CTndVariant withoutLandscape = jsontest::ParseJson(kOwnDefinition);
  withoutLandscape.SetKey("menuDataProviderItemLandscape", CTndVariant(TndVariantMap{}));
  ASSERT_TRUE(MakeContainer(withoutLandscape, "sdi"));
  EXPECT_EQ(m_container->GetMainMenuProvider(), nullptr);
  ASSERT_TRUE(m_container->Show(true));
  EXPECT_EQ(m_container->GetCurrentViewType(), 2) << "the container works without its menu";
  EXPECT_EQ(m_container->OnMessage(nullptr, 4108, CTndVariant()), -1);
}

TEST_F(LobbySDIContainerTest, RefusesAParentWithoutItsConfiguration) {
  CTndVariant missing = jsontest::ParseJson(kOwnDefinition);
  missing.GetMapPtr()->erase("sdiConfig");
  EXPECT_FALSE(MakeContainer(missing, "sdi"));
  EXPECT_FALSE(MakeContainer(jsontest::ParseJson(kOwnDefinition), "sdiPageView"))
      << "an object without a configurationId";
  EXPECT_TRUE(MakeContainer(jsontest::ParseJson(kOwnDefinition), "sdi"));
}

}  // namespace
}  // namespace lobbytest
