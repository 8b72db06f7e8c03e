#include "app/lobby/talmir_lobby_identity_create_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "foundation/object.h"
#include "libvint/core/device.h"
#include "libvint/widgets/iedit_box.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::testing::ParseJson;

CTndVariant ReadAsset(const std::string& file) {
  const std::vector<uint8_t> bytes =
      mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/" + file);
  CTndObject definition;
  if (bytes.empty() || !definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())))
    return CTndVariant();
  return CTndVariant(definition.GetEntries());
}

// The identity wrapper as the container builds it: a page object named like
// the container's on the test stage, the lobby's definitions (the asset
// set's identity records with the wrapper's page) and a data store whose
// player profile holds two identities.
class LobbyIdentityWrapperTest : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    m_configuration = ReadAsset("identityViews.rdf.bin");
    ASSERT_EQ(m_configuration.GetType(), CTndVariant::TYPE_MAP) << "build the assets target first";
    CTndVariant lobby = ReadAsset("lobby-Desktop.rdf.bin");
    CTndVariant* page = nullptr;
    ASSERT_TRUE(lobby.TryGet("lobbyIdentityCreateViewLandscape", &page));
    m_configuration.SetKey("lobbyIdentityCreateViewLandscape", CTndVariant().DeepCopyFrom(*page));
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    m_container->store = &m_store;
    m_store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                      tndpokerlib::testing::ServerMessage(
                          R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["Player One", 1],
                              [["Player One", 1], ["Second", 2]], 0, 0, [[], []],
                              [[1, 2, 3, 4], [], [], []], [], [2, 0]]}})"));
    ASSERT_TRUE(m_harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& p) {
      return p.id == tndpokerlib::VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED;
    }));
    m_stage->Lock();
    m_pageView = Add(R"({"type": "framelayout", "name": "lobbyMainSDIContainerPageView",
                        "layout_width": "match_parent", "layout_height": "match_parent"})");
    m_stage->Unlock();
    libvint::CDevice::GetInstance()->SetOrientationForTests(2);
  }
  void TearDown() override {
    m_view.reset();
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
    libvint::CDevice::GetInstance()->SetOrientationForTests(2);
    m_installed.reset();
    CLobbyWindowTest::TearDown();
  }

  std::shared_ptr<CTalmirLobbyIdentityCreateView> Make(const std::string& creation) {
    auto view = std::make_shared<CTalmirLobbyIdentityCreateView>();
    view->SetCreator(&m_creator);
    view->SetViewCreationData(ParseJson(creation));
    return view;
  }
  // Creates, then shows with `showData` under the stage lock.
  bool Open(const std::string& showData) {
    m_view = Make(R"({"pageContainerDefPrefix": "lobbyIdentityCreateView"})");
    if (!m_view->Create(m_pageView, m_configuration)) return false;
    m_view->GetGridProvider()->SetCreator(&m_creator);
    m_view->SetViewShowData(ParseJson(showData));
    m_stage->Lock();
    const bool shown = m_view->Show(true);
    m_stage->Unlock();
    return shown;
  }
  std::string InputText() {
    return dynamic_cast<libvint::IEditBox*>(Named("lobbyIdentityCreateViewAliasInput"))->GetText();
  }

  tndpokerlib::testing::CDataStoreHarness m_harness;
  tndpokerlib::CTalmirDB m_store{m_harness.Context()};
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  CTndVariant m_configuration;
  std::shared_ptr<libvint::CDisplayObject> m_pageView;
  std::shared_ptr<CTalmirLobbyIdentityCreateView> m_view;
};

TEST_F(LobbyIdentityWrapperTest, CreateNeedsAPrefixANamedParentAndADefinitionsMap) {
  struct SCase {
    const char* creation;
    bool namedParent;
    bool definitionsMap;
    bool created;
  } cases[] = {
      {R"({"pageContainerDefPrefix": "lobbyIdentityCreateView"})", true, true, true},
      {"{}", true, true, false},
      {R"({"pageContainerDefPrefix": ""})", true, true, false},
      {R"({"pageContainerDefPrefix": 13})", true, true, false},
      {R"("lobbyIdentityCreateView")", true, true, false},
      {R"({"pageContainerDefPrefix": "lobbyIdentityCreateView"})", false, true, false},
      {R"({"pageContainerDefPrefix": "lobbyIdentityCreateView"})", true, false, false},
  };
  m_stage->Lock();
  std::shared_ptr<libvint::CDisplayObject> unnamed = Add(R"({"type": "framelayout"})");
  m_stage->Unlock();
  for (const SCase& c : cases) {
    auto view = Make(c.creation);
    EXPECT_EQ(view->Create(c.namedParent ? m_pageView : unnamed, c.definitionsMap ? m_configuration : CTndVariant()),
              c.created)
        << c.creation << " named " << c.namedParent;
  }
  auto view = Make(R"({"pageContainerDefPrefix": "lobbyIdentityCreateView"})");
  EXPECT_FALSE(view->Create(nullptr, m_configuration));
  ASSERT_TRUE(view->Create(m_pageView, m_configuration));
  EXPECT_FALSE(view->Create(m_pageView, m_configuration)) << "created once";
  EXPECT_EQ(Named("lobbyIdentityCreateView"), nullptr) << "Create builds no object";
}

TEST_F(LobbyIdentityWrapperTest, BuildsItsPageUnderTheParentOfEachStageThatHasIt) {
  ASSERT_TRUE(Open("{}"));
  libvint::CDisplayObject* page = Named("lobbyIdentityCreateView");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetParent(), m_pageView.get());
  EXPECT_TRUE(page->IsVisible());
  EXPECT_TRUE(m_view->HasLayoutFor(m_stage));
  EXPECT_EQ(m_view->GetRootObject().get(), page);

  // A second stage without the container's page object: no record, nothing shown there.
  libvint::IStage* other = m_window.CreateStage();
  m_view->SetOrientation(2);
  m_view->Resize(2, other);
  EXPECT_FALSE(m_view->HasLayoutFor(other));
  EXPECT_EQ(other->FindObjectByName("lobbyIdentityCreateView"), nullptr);
  // Back on the first stage its record is reused, not built again.
  m_view->Resize(2, m_stage);
  EXPECT_EQ(m_pageView->GetNumChildren(), 1);
  EXPECT_EQ(m_view->GetRootObject().get(), page);
}

TEST_F(LobbyIdentityWrapperTest, PortraitTakesThePortraitPageAndWithoutOneShowsNothing) {
  libvint::CDevice::GetInstance()->SetOrientationForTests(1);
  EXPECT_FALSE(Open("{}")) << "the lobby has no portrait page";
  EXPECT_EQ(m_pageView->GetNumChildren(), 0);
  m_view.reset();
  m_configuration.SetKey("lobbyIdentityCreateViewPortrait",
                         CTndVariant().DeepCopyFrom(*m_configuration.GetOrAdd("lobbyIdentityCreateViewLandscape")));
  m_configuration.GetOrAdd("lobbyIdentityCreateViewPortrait")->SetKey("layout_background", 4278190335u);
  ASSERT_TRUE(Open("{}"));
  ASSERT_EQ(m_pageView->GetNumChildren(), 1);
  EXPECT_EQ(Named("lobbyIdentityCreateView"), m_view->GetRootObject().get());
}

TEST_F(LobbyIdentityWrapperTest, ClosingPostsToTheContainerAndLeavesTheViewShown) {
  ASSERT_TRUE(Open("{}"));
  ASSERT_TRUE(m_recorder->WaitFor(1));  // shown
  EXPECT_EQ(m_view->OnMessage(Named("lobbyIdentityCreateViewButtonClose"), 514, CTndVariant()), 0);
  EXPECT_EQ(m_view->OnMessage(Named("lobbyIdentityCreateViewButtonCancel"), 514, CTndVariant()), 0);
  const std::vector<uint32_t> ids = PostedIds(3);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), GM_TNDPOKER_IDENTITY_CREATE_VIEW_CLOSE), 2);
  EXPECT_TRUE(m_view->IsShown()) << "the container decides";
  EXPECT_TRUE(Named("lobbyIdentityCreateView")->IsVisible());
  // A lost connection closes without asking.
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  m_stage->Lock();
  m_view->Show(false);
  m_stage->Unlock();
  const std::vector<uint32_t> after = PostedIds(4);
  EXPECT_EQ(std::count(after.begin(), after.end(), GM_TNDPOKER_IDENTITY_CREATE_VIEW_CLOSE), 2);
}

TEST_F(LobbyIdentityWrapperTest, AStringShowDataIsTheAliasToEdit) {
  ASSERT_TRUE(Open(R"("Second")"));
  EXPECT_EQ(InputText(), "Second");
  EXPECT_EQ(m_view->GetSelectedAvatar(), 2) << "that identity's avatar";
  m_stage->Lock();
  m_view->Show(false);
  m_view->SetViewShowData(ParseJson(R"({"alias": "Second"})"));
  ASSERT_TRUE(m_view->Show(true));
  m_stage->Unlock();
  EXPECT_EQ(InputText(), "") << "a record leaves the view in create mode";
}

}  // namespace
