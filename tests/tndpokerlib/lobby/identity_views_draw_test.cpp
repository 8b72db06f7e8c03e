#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/iedit_box.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "libvint/animation/juggler.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view_creators.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/lobby/poker_lobby_first_login_view.h"
#include "tndpokerlib/lobby/poker_lobby_identity_create_view.h"
#include "tndpokerlib/lobby/poker_lobby_identity_quick_selector.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using libvint::SRect;

constexpr SPixel kPanel{0x20, 0x28, 0x33, 255};
constexpr SPixel kSuggestion{0x42, 0x4A, 0x52, 255};
constexpr SPixel kSubmit{0x43, 0xA0, 0x47, 255};
constexpr SPixel kErrorRed{227, 53, 53, 255};

int32_t CountBright(const platform::gpu::SRgbaImage& image, const SRect& area) {
  int32_t count = 0;
  for (int32_t y = std::max(0, area.top); y < std::min(image.height, area.bottom); ++y)
    for (int32_t x = std::max(0, area.left); x < std::min(image.width, area.right); ++x) {
      const SPixel pixel = PixelAt(image, x, y);
      count += pixel.r > 200 && pixel.g > 200 && pixel.b > 200 ? 1 : 0;
    }
  return count;
}

// The asset set's first login view on 800 x 600 with its English texts,
// refused once with three suggestions.
class IdentityViewsDrawTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadDefinitions("lobby/identityViews.rdf.bin", 800, 600, {"fonts"}, m_definitions));
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
  }
  void TearDown() override {
    libvint::TndSetLocalizerOverride(nullptr);
    CAssetSetTest::TearDown();
  }
  void WritePicture(const platform::gpu::SRgbaImage& frame, const char* file) {
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / file).string();
    ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
    std::cout << file << ": " << picture << "\n";
  }
  SRect BoundsOf(const char* name) const {
    SRect bounds;
    Named(name)->GetBounds(nullptr, bounds);
    return bounds;
  }

  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  CTndVariant m_definitions;
};

TEST_F(IdentityViewsDrawTest, DrawsTheFirstLoginViewWithItsSuggestions) {
  std::shared_ptr<libvint::CDisplayObject> container = m_creator.CreateFromDefinition(tndpokerlib::testing::ParseJson(
      R"({"type": "framelayout", "name": "lobbyFullAreaViewsContainer", "layout_width": "match_parent",
          "layout_height": "match_parent"})"));
  m_stage->AddChild(container);
  auto poster = std::make_shared<tndpokerlib::testing::CRecordingPoster>();
  tndpokerlib::CTndPokerLobbyFirstLoginView view(poster);
  view.SetCreator(&m_creator);
  m_stage->Lock();
  ASSERT_TRUE(view.Create(container, m_definitions));
  view.SetRegistrationDetails(tndpokerlib::testing::ParseJson(R"({"details": {"availableavatars": [14]}})"));
  ASSERT_TRUE(view.Show(true));
  dynamic_cast<libvint::IEditBox*>(Named("lobbyFirstLoginViewAliasInput"))->SetText("Ann");
  view.OnMessage(Named("lobbyFirstLoginViewAliasInput"), 768, CTndVariant());
  view.OnMessage(Named("lobbyFirstLoginViewSubmitButton"), 514, CTndVariant());
  view.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REGISTRATION_ERROR,
                 tndpokerlib::testing::ParseJson(
                     R"({"errorcode": "ALIAS_RESERVED", "details": {"aliassuggestions": ["Ann1", "Ann2", "Ann3"]}})"));
  m_stage->Unlock();
  m_stage->RequestLayout();
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_NO_FATAL_FAILURE(WritePicture(frame, "first_login_view.png"));

  EXPECT_GT(CountIn(frame, {0, 0, 800, 40}, kPanel), 800 * 38) << "the panel fills the stage";
  // Three of the five suggestion items, in their box colour with white text.
  for (int32_t n = 0; n < 5; ++n) {
    const std::string name = "lobbyFirstLoginViewAliasSuggestionItemContainer" + std::to_string(n);
    const SRect item = BoundsOf(name.c_str());
    const int32_t boxPixels = CountIn(frame, item, kSuggestion);
    if (n < 3) {
      EXPECT_GT(boxPixels, (item.right - item.left) * (item.bottom - item.top) / 2) << name;
      EXPECT_GT(CountBright(frame, item), 20) << name << ": its text";
    } else {
      EXPECT_EQ(boxPixels, 0) << name << " stays hidden";
    }
  }
  EXPECT_GT(CountIn(frame, BoundsOf("lobbyFirstLoginViewErrorText"), kErrorRed), 40) << "the notice in red";
  EXPECT_GT(CountIn(frame, BoundsOf("lobbyFirstLoginViewAliasInput"), kErrorRed), 20) << "the refused alias in red";
  EXPECT_EQ(CountBright(frame, BoundsOf("lobbyFirstLoginViewNormalWelcomeText")), 0)
      << "the welcome text gives way to the error";
  const SRect submit = BoundsOf("lobbyFirstLoginViewSubmitButton");
  EXPECT_GT(CountIn(frame, submit, kSubmit), (submit.right - submit.left) * (submit.bottom - submit.top) * 9 / 10);
}

// The identity creation view and the identity panel over a real data store
// whose profile holds three identities and eight avatars, the third locked.
TEST_F(IdentityViewsDrawTest, DrawsTheIdentityCreationViewAndTheOpenPanel) {
  tndpokerlib::testing::CDataStoreHarness harness;
  tndpokerlib::CTalmirDB store(harness.Context());
  auto container = std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  container->store = &store;
  tndpokerlib::testing::CInstalledLobbyContainer installed(container);
  store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                  tndpokerlib::testing::ServerMessage(
                      R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["Player One", 1],
                          [["Player One", 1], ["Second", 2], ["Third", 3]], 0, 0, [[], [], []],
                          [[1, 2, 3, 4, 5, 6, 7, 8], [3], [5], []], [], [2, 0]]}})"));
  ASSERT_TRUE(harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& p) {
    return p.id == tndpokerlib::VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED;
  }));
  CTndVariant login(TndVariantMap{});
  login.SetKey("maxidentities", 3);
  store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, login);

  CTndVariant* tree = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("identityCreateView", &tree));
  std::shared_ptr<libvint::CDisplayObject> root = m_creator.CreateFromDefinition(*tree);
  m_stage->AddChild(root);
  tndpokerlib::CTndPokerLobbyIdentityCreateView view;
  ASSERT_TRUE(view.Create(root, m_definitions));
  view.GetGridProvider()->SetCreator(&m_creator);
  view.SeedRandom(3);
  m_stage->Lock();
  ASSERT_TRUE(view.Show(true));
  dynamic_cast<libvint::IEditBox*>(Named("identityCreateViewAliasInput"))->SetText("Newcomer");
  view.OnMessage(Named("identityCreateViewAliasInput"), 768, CTndVariant());
  m_stage->Unlock();
  m_stage->RequestLayout();
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_NO_FATAL_FAILURE(WritePicture(frame, "identity_create_view.png"));
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("identityCreateViewInfoText"))->GetText(),
            "Identity creations left: 2");
  EXPECT_GT(CountBright(frame, BoundsOf("identityCreateViewInfoText")), 40) << "the info text in white";
  const SRect submit = BoundsOf("identityCreateViewButtonSubmit");
  EXPECT_GT(CountIn(frame, submit, kSubmit), (submit.right - submit.left) * (submit.bottom - submit.top) * 9 / 10);
  // The grid: two rows of four cells, the selected avatar's frame in red,
  // the locked one under its shade.
  const SRect grid = BoundsOf("identityCreateViewAvatarsList");
  EXPECT_GT(CountIn(frame, grid, SPixel{0xE5, 0x32, 0x12, 255}), 100) << "the selected frame";
  EXPECT_GT(CountIn(frame, grid, SPixel{0x46, 0x46, 0x46, 255}), 6 * 100) << "the other frames";
  EXPECT_GT(CountIn(frame, grid, SPixel{0x43, 0xA0, 0x47, 255}), 24 * 12 / 2) << "the new avatar's label";
  EXPECT_EQ(CountBright(frame, grid), 0) << "no cell without its picture's place";
  m_stage->Lock();
  view.Show(false);
  m_stage->RemoveChild(root.get());
  m_stage->Unlock();

  // The panel, its popup open with the two other identities.
  ASSERT_TRUE(m_definitions.TryGet("identityQuickSelector", &tree));
  std::shared_ptr<libvint::CDisplayObject> panelRoot = m_creator.CreateFromDefinition(*tree);
  m_stage->AddChild(panelRoot);
  // Shared, as the lobby holds it: the slide's end reaches it weakly.
  auto panel = std::make_shared<tndpokerlib::CTndPokerLobbyIdentityQuickSelector>();
  libvint::CJuggler juggler;
  panel->SetJuggler(&juggler);
  m_stage->Lock();
  ASSERT_TRUE(panel->Create(panelRoot, m_definitions));
  ASSERT_TRUE(panel->Show(true));
  panel->OnMessage(Named("identityQuickSelectorCurrentAvatar"), 514, CTndVariant());
  m_stage->Unlock();
  juggler.AdvanceTime(500);
  ASSERT_TRUE(panel->IsPopupOpen());
  m_stage->RequestLayout();
  Frame();
  const platform::gpu::SRgbaImage open = Frame();
  ASSERT_NO_FATAL_FAILURE(WritePicture(open, "identity_quick_selector.png"));
  for (int32_t n = 0; n < 2; ++n) {
    const std::string slot = "identityQuickSelectorIdentityContainer" + std::to_string(n);
    EXPECT_GT(CountIn(open, BoundsOf(slot.c_str()), kSuggestion), 140 * 140 / 2) << slot;
    const std::string alias = "identityQuickSelectorIdentityAlias" + std::to_string(n);
    EXPECT_GT(CountBright(open, BoundsOf(alias.c_str())), 20) << alias;
  }
  EXPECT_EQ(CountIn(open, BoundsOf("identityQuickSelectorIdentityContainer2"), kSuggestion), 0)
      << "\"maxidentities\" 3: two slots";
  m_stage->Lock();
  m_stage->RemoveChild(panelRoot.get());
  m_stage->Unlock();
}

}  // namespace
