#include "libvint/display/image.h"
#include "tests/app/dashboard/dashboard_view_fixture.h"

namespace dashboardviewtest {
namespace {

TEST_F(DashboardViewTest, EachTileShowsItsWinnerAndReusesAControlShownBefore) {
  auto a = Provider(1, 9999, 1, R"({"pageContainerDefPrefix": "widgetA"})");
  auto b = Provider(2, 5, 2, R"({"pageContainerDefPrefix": "widgetB"})");
  auto c = Provider(3, 6, 4, R"({"pageContainerDefPrefix": "widgetC"})");
  auto d = Provider(4, 16, 1, R"({"pageContainerDefPrefix": "widgetD"})");
  m_helper.winners = {{1, a.get()}, {2, b.get()}, {4, c.get()}};
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ(m_helper.viewShown, 1);
  EXPECT_EQ(m_view->GetTileCount(), 3u) << "containers 1 to 3: the fourth area is none";
  EXPECT_TRUE(Visible("dashboardView"));
  EXPECT_TRUE(Visible("widgetA"));
  EXPECT_TRUE(Visible("widgetB")) << "types 5 and 6 are the base control with their definition";
  EXPECT_EQ(Object("widgetC"), nullptr) << "tile area 4 never gets a control";
  EXPECT_EQ(m_stage->FindObjectByNameUnder("widgetA", Object("dashboardViewTileAreaContainer1")), Object("widgetA"));
  EXPECT_EQ(m_view->GetTileControl(3), nullptr);
  IDashboardViewWidgetControl* first = m_view->GetTileControl(1);
  ASSERT_NE(first, nullptr);

  // Another provider wins tile 1, then the first wins it back.
  m_helper.winners[1] = d.get();
  Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGET_DATA_CHANGED, ParseJson(R"({"id": 4})"));
  EXPECT_FALSE(Visible("widgetA"));
  EXPECT_TRUE(Visible("widgetD"));
  EXPECT_EQ(a->hidden, 1);
  m_helper.winners[1] = a.get();
  Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED);
  EXPECT_EQ(m_view->GetTileControl(1), first) << "the control shown before is reused";
  EXPECT_TRUE(Visible("widgetA"));
  EXPECT_FALSE(Visible("widgetD"));
  EXPECT_EQ(m_view->GetControlCount(), 3u);
  // Nothing changed: the tile keeps its control without showing it again.
  Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED);
  EXPECT_EQ(a->shown, 2);

  // A provider gone from its area empties the tile.
  m_helper.winners.erase(2);
  Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED);
  EXPECT_EQ(m_view->GetTileControl(2), nullptr);
  EXPECT_FALSE(Visible("widgetB"));

  ASSERT_TRUE(m_view->Show(false));
  EXPECT_FALSE(Visible("dashboardView"));
  EXPECT_EQ(m_view->GetTileControl(1), nullptr);
  EXPECT_EQ(Posted(GM_TNDPOKER_DASHBOARD_VIEW_SHOWN), std::vector<std::string>{"stage -"});
  EXPECT_EQ(Posted(GM_TNDPOKER_DASHBOARD_VIEW_HIDDEN), std::vector<std::string>{"stage -"});
  EXPECT_FALSE(m_view->Show(false)) << "no change";
}

TEST_F(DashboardViewTest, ALaterLayoutOnAnotherStageKeepsTheFirstTileCount) {
  auto a = Provider(1, 5, 1, R"({"pageContainerDefPrefix": "widgetA"})");
  m_helper.winners = {{1, a.get()}};
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  ASSERT_EQ(m_view->GetTileCount(), 3u);
  auto* portrait = dynamic_cast<libvint::CStage*>(m_window->CreateStage());
  ASSERT_NE(portrait, nullptr);
  portrait->Lock();
  portrait->AddChild(m_creator.CreateFromDefinition(ParseJson(Frame("lobbyMainSDIContainerPageView"))));
  portrait->Unlock();
  m_view->SetOrientation(1);
  EXPECT_FALSE(Visible("dashboardView"));
  m_view->Resize(1, portrait);
  EXPECT_NE(portrait->FindObjectByName("dashboardViewTall"), nullptr) << "the portrait layout, built once";
  EXPECT_EQ(m_view->GetTileCount(), 3u) << "its one tile area does not change the count";
}

TEST_F(DashboardViewTest, CreateNeedsItsPrefixAndAControlItsDefinition) {
  EXPECT_FALSE(MakeView("{}"));
  ASSERT_TRUE(MakeView());
  struct SCase {
    const char* controlData;
    bool built;
  };
  const SCase cases[] = {
      {R"({"configurationId": "sharedWidget"})", true},
      {R"({"configurationId": "noSuchEntry"})", false},
      {R"({"clickMessageId": 110193})", false},
      {R"({"pageContainerDefPrefix": "widgetMissing"})", true},
  };
  for (const SCase& test : cases) {
    auto provider = Provider(static_cast<int32_t>(m_providers.size()) + 1, 5, 1, test.controlData);
    CDashboardViewWidgetControlBase control;
    control.SetCreator(&m_creator);
    control.SetProvider(provider.get());
    EXPECT_EQ(control.Create(m_parent, m_definitions), test.built) << test.controlData;
  }
  // A layout that is missing: shown, nothing visible, clicks ignored.
  auto missing = Provider(99, 5, 1, R"({"pageContainerDefPrefix": "widgetMissing", "clickMessageId": 110193})");
  CDashboardViewWidgetControlBase control;
  control.SetCreator(&m_creator);
  control.SetProvider(missing.get());
  ASSERT_TRUE(control.Create(m_parent, m_definitions));
  m_stage->Lock();
  EXPECT_TRUE(control.Show(true));
  EXPECT_FALSE(control.Show(true)) << "showing twice";
  EXPECT_EQ(control.GetRootObject(), nullptr);
  EXPECT_EQ(control.OnMessage(m_parent.get(), kClick, CTndVariant()), -1);
  m_stage->Unlock();
}

TEST_F(DashboardViewTest, ClicksPostTheirConfiguredMessagesWhenTheListAllowsThem) {
  struct SCase {
    const char* name;
    const char* controlData;
    uint32_t posted;
    std::vector<std::string> seen;
  };
  const SCase cases[] = {
      {"to the main window",
       R"({"clickMessageId": 110255, "clickMessageParam": {"showProviderItem": "p7"}})",
       tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM,
       {R"(none {"showProviderItem":"p7"})"}},
      {"through the stage",
       R"({"clickMessageId": 110255, "postClickMessageWithOwner": true})",
       tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM,
       {"stage -"}},
      {"not clickable", R"({"clickMessageId": 0})", tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM, {}},
      {"off the list", R"({"clickMessageId": 108196})", tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, {}},
      {"an action without a sender is not re-posted",
       R"({"clickMessageId": 210329, "clickMessageParam": {"actionMsgId": 110255}})",
       tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM,
       {}},
      {"an action re-posted through the stage",
       R"({"clickMessageId": 210329, "postClickMessageWithOwner": true,
           "clickMessageParam": {"actionMsgId": 110255, "actionMsgParam": {"showProviderItem": "p9"}}})",
       tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM,
       {R"(stage {"showProviderItem":"p9"})"}},
      {"an action off the list",
       R"({"clickMessageId": 210329, "postClickMessageWithOwner": true,
           "clickMessageParam": {"actionMsgId": 108196}})",
       tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST,
       {}},
      {"an action of 0",
       R"({"clickMessageId": 210329, "postClickMessageWithOwner": true,
           "clickMessageParam": {"actionMsgId": 0}})",
       tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM,
       {}},
  };
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  int32_t id = 0;
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    CTndVariant data = ParseJson(test.controlData);
    data.SetKey("pageContainerDefPrefix", "widgetA");
    auto provider = Provider(++id, 5, 1, ToJson(data));
    m_helper.winners = {{1, provider.get()}};
    Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED);
    auto* control = dynamic_cast<CDashboardViewWidgetControlBase*>(m_view->GetTileControl(1));
    ASSERT_NE(control, nullptr);
    auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(control->GetRootObject());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->IsTouchable(), control->GetClickMessageId() > 0);
    const size_t before = m_recorder->Of(test.posted).size();
    const size_t actionsBefore = m_recorder->Of(GM_TNDPOKER_DASHBOARD_ACTION).size();
    Deliver(root.get(), kClick);
    // The window hands the view what the click posted.
    Settle();
    const auto actions = m_recorder->Of(GM_TNDPOKER_DASHBOARD_ACTION);
    for (size_t i = actionsBefore; i < actions.size(); ++i) Deliver(actions[i].sender, actions[i].id, actions[i].data);
    EXPECT_EQ(Posted(test.posted, before), test.seen);
  }
}

TEST_F(DashboardViewTest, TheCloseButtonClosesThePageThroughTheContainer) {
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ(Deliver(Object("dashboardViewButtonClose"), kClick), 0);
  EXPECT_EQ(Posted(GM_TNDPOKER_DASHBOARD_TOGGLE_OFF), std::vector<std::string>{"stage -"});
}

// The page's textures: real PNG files through the real loader and assets
// manager, with the delayed unload on a juggler the test advances.
class DashboardViewTexturesTest : public DashboardViewTest {
 protected:
  void SetUp() override {
    DashboardViewTest::SetUp();
    platform::gpu::SRgbaImage image{4, 4, std::vector<uint8_t>(64, 200)};
    m_file = m_files.Path() + "/tile.png";
    ASSERT_TRUE(platform::gpu::WritePngFile(m_file, image));
  }
  std::string Creation(const std::string& assets) {
    return R"({"pageContainerDefPrefix": "dashboardView", "assets": {"textures": [{"id": "dashboard/tile", "file": ")" +
           m_file + R"("}], "groupName": "dashboard")" + assets + "}}";
  }
  bool WaitForLoad() {
    const bool ended = PassUntil([&] {
      for (const auto& message : m_recorder->Of(4099)) Deliver(nullptr, 4099, message.data);
      for (const auto& message : m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY))
        Deliver(message.sender, message.id, message.data);
      return !m_view->IsLoadingTextures();
    });
    return ended && Loaded();
  }
  bool Loaded() { return Assets()->GetTexture("dashboard/tile") != nullptr; }
  // The delay ran out: the unload message the juggler posted reaches the view.
  void Expire(int64_t ms) {
    m_delays.AdvanceTime(ms);
    Settle();
    for (const auto& message : m_recorder->Of(GM_TNDPOKER_DASHBOARD_UNLOAD_ASSETS))
      Deliver(message.sender, message.id, message.data);
  }
  bool WaitForGroupGone() {
    return PassUntil([&] { return !Assets()->IsLoading() && !Assets()->HasGroupResources("dashboard"); }) && !Loaded();
  }
  size_t Loads() { return m_recorder->Of(4099).size(); }

  CTempDir m_files;
  std::string m_file;
};

// The page's pictures are made while their textures still load: each shows
// its texture once the load has ended, the page's and a widget's alike.
TEST_F(DashboardViewTexturesTest, PicturesMadeBeforeTheirTexturesShowThemOnceLoaded) {
  const std::string face = R"({"type": "image", "name": "%s", "texture": "dashboard/tile"})";
  m_definitions.SetKey(
      "dashboardViewLandscape",
      ParseJson(Frame("dashboardView", R"(, "children": [)" + TTndString<char>::Format(face.c_str(), "pageFace") +
                                           ", " + Frame("dashboardViewTileAreaContainer1") + "]")));
  m_definitions.SetKey(
      "widgetALandscape",
      ParseJson(Frame("widgetA", R"(, "children": [)" + TTndString<char>::Format(face.c_str(), "widgetFace") + "]")));
  auto provider = Provider(1, 5, 1,
                           R"({"pageContainerDefPrefix": "widgetA", "textures": [{"id": "dashboard/tile",
                                        "file": ")" +
                               m_file + R"("}]})");
  m_helper.winners = {{1, provider.get()}};
  ASSERT_TRUE(MakeView(Creation("")));
  ASSERT_TRUE(m_view->Show(true));
  const auto texture = [&](const char* name) {
    auto* image = dynamic_cast<libvint::CImage*>(Object(name));
    return image != nullptr && image->GetTexture() != nullptr;
  };
  ASSERT_NE(Object("widgetFace"), nullptr);
  ASSERT_TRUE(WaitForLoad());
  EXPECT_TRUE(texture("pageFace"));
  IDashboardViewWidgetControl* widget = m_view->GetTileControl(1);
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(PassUntil([&] {
    for (const auto& message : m_recorder->Of(4099)) Deliver(nullptr, 4099, message.data);
    for (const auto& message : m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY))
      Deliver(message.sender, message.id, message.data);
    return !dynamic_cast<CDashboardViewWidgetControlBase*>(widget)->IsLoadingTextures();
  }));
  EXPECT_TRUE(texture("widgetFace"));
}

TEST_F(DashboardViewTexturesTest, TheGroupLoadsOnceAndGoesAtOnceWithoutADelay) {
  ASSERT_TRUE(MakeView(Creation(R"(, "delayAssetsUnloading": 1, "keepAssetsOnLogout": true)")));
  ASSERT_TRUE(m_view->Show(true));
  ASSERT_TRUE(WaitForLoad());
  EXPECT_TRUE(Assets()->HasGroupResources("dashboard"));
  EXPECT_FALSE(m_view->IsLoadingTextures());
  ASSERT_TRUE(m_view->Show(false));
  EXPECT_FALSE(m_view->HasPendingUnload()) << "a delay of one second is none";
  EXPECT_TRUE(WaitForGroupGone());
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_TRUE(m_view->IsLoadingTextures()) << "the group is asked for again";
  ASSERT_TRUE(WaitForLoad());
  EXPECT_EQ(Loads(), 2u);
}

TEST_F(DashboardViewTexturesTest, ADelayedUnloadWaitsAndAShowOrADisconnectionStopsIt) {
  ASSERT_TRUE(MakeView(Creation(R"(, "delayAssetsUnloading": 30, "keepAssetsOnLogout": true)")));
  ASSERT_TRUE(m_view->Show(true));
  ASSERT_TRUE(WaitForLoad());

  ASSERT_TRUE(m_view->Show(false));
  EXPECT_TRUE(m_view->HasPendingUnload());
  Expire(29'999);
  EXPECT_TRUE(Loaded());
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_FALSE(m_view->HasPendingUnload()) << "shown within the delay";
  EXPECT_FALSE(m_view->IsLoadingTextures()) << "nothing loads again";
  Expire(60'000);
  EXPECT_TRUE(Loaded());

  ASSERT_TRUE(m_view->Show(false));
  Deliver(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED);
  EXPECT_FALSE(m_view->HasPendingUnload()) << "kept over the disconnection";
  Expire(60'000);
  EXPECT_TRUE(Loaded());

  ASSERT_TRUE(m_view->Show(true));
  ASSERT_TRUE(m_view->Show(false));
  Expire(30'000);
  EXPECT_TRUE(WaitForGroupGone()) << "the delay ran out";
  EXPECT_EQ(Loads(), 1u);
}

TEST_F(DashboardViewTexturesTest, AnUnloadMessageOfAnEarlierHideDoesNothing) {
  ASSERT_TRUE(MakeView(Creation(R"(, "delayAssetsUnloading": 30)")));
  ASSERT_TRUE(m_view->Show(true));
  ASSERT_TRUE(WaitForLoad());
  ASSERT_TRUE(m_view->Show(false));
  m_delays.AdvanceTime(30'000);
  ASSERT_TRUE(PassUntil([&] { return !m_recorder->Of(GM_TNDPOKER_DASHBOARD_UNLOAD_ASSETS).empty(); }));
  // Shown again before the message thread took the unload.
  ASSERT_TRUE(m_view->Show(true));
  for (const auto& message : m_recorder->Of(GM_TNDPOKER_DASHBOARD_UNLOAD_ASSETS))
    Deliver(message.sender, message.id, message.data);
  Settle();
  EXPECT_TRUE(Loaded());
  EXPECT_TRUE(Assets()->HasGroupResources("dashboard"));
}

TEST_F(DashboardViewTexturesTest, AWidgetRequestsItsTexturesOnceWithoutChangingItsDefinition) {
  const std::string data =
      R"({"pageContainerDefPrefix": "widgetA", "textures": [{"id": "dashboard/widget", "file": ")" + m_file + R"("}]})";
  auto a = Provider(1, 5, 1, data);
  m_helper.winners = {{1, a.get()}};
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  ASSERT_TRUE(PassUntil([&] {
    for (const auto& message : m_recorder->Of(4099)) Deliver(nullptr, 4099, message.data);
    return Assets()->GetTexture("dashboard/widget") != nullptr;
  }));
  ASSERT_TRUE(m_view->Show(false));
  ASSERT_TRUE(m_view->Show(true));
  Settle();
  EXPECT_EQ(Loads(), 1u) << "the texture was there already";
  EXPECT_EQ(tndpokerlib::testing::ToJson(a->GetWidgetControlData()), tndpokerlib::testing::ToJson(ParseJson(data)));
}

}  // namespace

namespace {

// The lobby definitions of the asset set built beside the test program.
CTndVariant LobbyDefinitions() {
  const std::vector<uint8_t> bytes =
      mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/lobby-Desktop.rdf.bin");
  CTndObject definition;
  if (bytes.empty() || !definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())))
    return CTndVariant();
  return CTndVariant(definition.GetEntries());
}

// The container's entry of the dashboard.
CTndVariant DashboardEntry(const CTndVariant& definitions) {
  const CTndVariant* views =
      TndRecord::MemberPointerAt(definitions, {"lobbySDIContainerConfiguration", "supportedViews"});
  if (views == nullptr) return CTndVariant();
  for (const TndVariantPtr& view : TndRecord::Elements(*views)) {
    if (view && TndRecord::Int32Member(*view, "viewType") == 15) return *view;
  }
  return CTndVariant();
}

TEST_F(DashboardViewTest, TheAssetSetsPageHasItsTilesItsCloseButtonAndItsWidgets) {
  m_definitions = LobbyDefinitions();
  ASSERT_EQ(m_definitions.GetType(), CTndVariant::TYPE_MAP) << "build the assets target first";
  const CTndVariant entry = DashboardEntry(m_definitions);
  const auto ids = [&](const char* key) {
    std::vector<int64_t> found;
    for (const TndVariantPtr& id : TndRecord::Elements(TndRecord::Member(entry, key))) found.push_back(id->ToInt64());
    return found;
  };
  EXPECT_EQ(ids("messagesToShow"), (std::vector<int64_t>{210316, 209195})) << "a met start condition opens it too";
  EXPECT_EQ(ids("messagesToClose"), std::vector<int64_t>{210315});

  // The double's configuration names its widgets' definitions by type.
  std::vector<std::shared_ptr<CTestProvider>> providers;
  // The base control: what each definition draws without a provider's data.
  for (int32_t type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
    providers.push_back(
        Provider(type, 5, type, R"({"configurationId": "dashboardWidget)" + std::to_string(type) + R"("})"));
    m_helper.winners[type] = providers.back().get();
  }
  ASSERT_TRUE(MakeView(ToJson(TndRecord::Member(entry, "viewCreationData"))));
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ(m_view->GetTileCount(), 13u);
  for (int32_t type = 1; type <= 13; ++type) {
    const std::string area = "dashboardViewTileAreaContainer" + std::to_string(type);
    const std::string widget = "dashboardWidget" + std::to_string(type);
    EXPECT_NE(m_stage->FindObjectByNameUnder(widget.c_str(), Object(area.c_str())), nullptr) << widget;
  }
  EXPECT_EQ(Deliver(Object("dashboardViewButtonClose"), kClick), 0);
  EXPECT_EQ(Posted(GM_TNDPOKER_DASHBOARD_TOGGLE_OFF), std::vector<std::string>{"stage -"});
}

}  // namespace
}  // namespace dashboardviewtest
