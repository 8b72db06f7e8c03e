#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "libvint/animation/juggler.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_db_server_notification_helper_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/notifications/custom_app_rating_view.h"
#include "tndpokerlib/popups/notifications/poker_notifications_button.h"
#include "tndpokerlib/popups/notifications/poker_notifications_list_popup.h"
#include "tndpokerlib/popups/notifications/poker_notifications_list_popup_list_data_provider.h"
#include "tndpokerlib/popups/notifications/poker_system_notifications_popup.h"

namespace tndpokerlib {
namespace {

using libvint::SRect;

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 800;
// tools/lobbyart/draw_notifications.py
constexpr SPixel kHeader{0, 121, 107, 255};
constexpr SPixel kRow{38, 50, 72, 255};
constexpr SPixel kPanel{28, 37, 54, 255};
constexpr SPixel kTicket{255, 160, 0, 255};
constexpr SPixel kPromo{171, 71, 188, 255};
constexpr SPixel kGold{255, 193, 7, 255};
constexpr SPixel kBanner{250, 250, 250, 255};
constexpr SPixel kClose{120, 120, 120, 255};

bool Near(const SPixel& a, const SPixel& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

int32_t CountNear(const platform::gpu::SRgbaImage& image, const SRect& area, const SPixel& colour) {
  int32_t count = 0;
  for (int32_t y = std::max(0, area.top); y < std::min(image.height, area.bottom); ++y)
    for (int32_t x = std::max(0, area.left); x < std::min(image.width, area.right); ++x)
      count += Near(PixelAt(image, x, y), colour) ? 1 : 0;
  return count;
}

// The asset set's notification records on a stage of 1280 x 800 with the
// English lobby texts, a real data store fed a "getnotis" reply, and the
// helper table's icons and click actions.
class NotificationViewsDrawTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    MakeWindow(kWidth, kHeight, kWidth, kHeight);
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("lobby/notificationViews.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    m_assets = std::make_unique<libvint::CAssetsManager>();
    ASSERT_TRUE(m_assets->Initialize(m_driver.get()));
    CTndVariant lists;
    for (const char* kind : {"fonts", "textures"}) lists.SetKey(kind, *m_definitions.GetOrAdd(kind));
    ASSERT_TRUE(LoadAssetLists(lists));
    libvint::TndSetAssetsManagerOverride(m_assets.get());
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterListViewCreators(m_creator);
    libvint::RegisterWidgetCreators(m_creator);
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_screen = m_creator.CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    // The creator leaves "visible" to the host, which hides what is marked hidden.
    Named("lobbyNotificationsListPopup")->SetVisible(false);
    Named("genericServerNotificationsPopup")->SetVisible(false);
    Named("appCustomRatingView")->SetVisible(false);

    m_store = std::make_unique<CTalmirDB>(m_harness.Context());
    m_container->store = m_store.get();
    m_installed = std::make_unique<testing::CInstalledLobbyContainer>(m_container);
    TndGetUserSettingsTable()->SetValue("timeZoneOffset", CTndVariant(60));
    auto* helper =
        FindTable<ITndPokerDBServerNotificationHelperTable>(m_store.get(), kServerNotificationHelperTableGuid);
    const CTndVariant configuration = testing::ParseJson(R"({"serverNotificationsVariables": {
      "serverNotificationsIconsMapping": {"1": {"icon": "notify/info"}, "7": {"icon": "notify/ticket"},
                                          "9": {"icon": "notify/promo"}},
      "serverNotificationsClickActions_lobby": [{"subjectIds": [9], "postMsg": 110255}]}})");
    ASSERT_TRUE(helper->Configure(CTndObject(&configuration.GetMap())));
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       testing::ServerMessage(R"({"tags": ["getnotis", "ok"], "payLoad": {"notis": [
      ["ticket", 3, [7, 7, 0], 0, {"ph": ["Sit & Go", "5.00 EUR"]}, 1700000000],
      ["promo", 2, [9, 9, 0], 0, {"ph": ["Double points week"]}, 1699990000],
      ["system", 1, [1, 1, 0], 1, {"ph": ["Player One"]}, 1699900000]]}})"));
    ASSERT_TRUE(testing::DrainStore(*m_store, m_harness.poster, "drawn"));
  }
  void TearDown() override {
    m_popup.reset();
    m_button.reset();
    m_installed.reset();
    m_store.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    CAssetSetTest::TearDown();
  }
  std::string Save(const platform::gpu::SRgbaImage& frame, const char* name) {
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(picture, frame));
    std::cout << name << ": " << picture << "\n";
    return picture;
  }

  libvint::CDisplayObjectsCreator m_creator;
  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  testing::CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store;
  std::shared_ptr<testing::CLobbyTestContainer> m_container = std::make_shared<testing::CLobbyTestContainer>();
  std::unique_ptr<testing::CInstalledLobbyContainer> m_installed;
  libvint::CJuggler m_juggler;
  std::shared_ptr<CTndPokerNotificationsListPopup> m_popup;
  std::shared_ptr<CTndPokerNotificationsButton> m_button;
};

// The open inbox below the highlighted bell: the header band, three rows
// with the ticket's and the promotion's icons, white subject texts, and the
// open indicator only on the promotion's row, which has a click action.
TEST_F(NotificationViewsDrawTest, TheOpenInboxUnderTheHighlightedButton) {
  m_button = std::make_shared<CTndPokerNotificationsButton>();
  ASSERT_TRUE(m_button->Create(m_stage->FindObjectByNameShared("lobbyOpenNotificationsListPopupButton"), {}));
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  m_popup = std::make_shared<CTndPokerNotificationsListPopup>();
  m_popup->SetJuggler(&m_juggler);
  ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameShared("lobbyNotificationsListPopup"), m_definitions));
  m_popup->GetDataProvider()->SetCreator(&m_creator);
  m_stage->RequestLayout();
  const platform::gpu::SRgbaImage closed = Frame();
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED,
                      testing::ParseJson(R"({"unreadMessages": 2})"));
  ASSERT_TRUE(m_popup->Show(true));
  m_juggler.AdvanceTime(100);
  m_stage->RequestLayout();
  const platform::gpu::SRgbaImage sliding = Frame();
  m_juggler.AdvanceTime(100);
  ASSERT_TRUE(m_popup->IsShown());
  m_stage->RequestLayout();
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  Save(frame, "notifications_list.png");

  // The area right of the top bar's middle: x 360..1120 from y 120.
  const SRect header{360, 120, 1120, 192};
  EXPECT_GT(CountNear(frame, header, kHeader), 760 * 72 / 2);
  EXPECT_GT(CountNear(frame, header, kWhite), 100) << "the title";
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("lobbyNotificationsListPopupHeaderContainer")->GetChildAt(1).get())
                ->GetText(),
            "Notifications");
  EXPECT_EQ(CountNear(closed, header, kHeader), 0) << "hidden before it opens";
  // The inbox ends above the bottom bar (y 640). Half way down, 260 pixels
  // above its place: its header is still above the clipping area and its
  // three rows end at y 316.
  EXPECT_EQ(CountNear(sliding, {360, 0, 1120, 800}, kHeader), 0) << "clipped above y 120";
  EXPECT_GT(CountNear(sliding, {360, 120, 1120, 256}, kRow), 760 * 100 / 2);
  EXPECT_EQ(CountNear(sliding, {360, 320, 1120, 800}, kRow), 0);
  EXPECT_GT(CountNear(frame, {360, 600, 1120, 640}, kPanel), 760 * 40 / 2) << "the panel down to the bottom bar";
  EXPECT_EQ(CountNear(frame, {360, 640, 1120, 800}, kPanel), 0) << "the bottom bar stays free";
  for (int32_t row = 0; row < 3; ++row) {
    const int32_t top = 192 + 128 * row;
    EXPECT_GT(CountNear(frame, {360, top, 1120, top + 128}, kRow), 760 * 128 / 3) << row;
    EXPECT_GT(CountNear(frame, {472, top + 18, 1000, top + 56}, kWhite), 50) << "subject of row " << row;
  }
  EXPECT_GT(CountNear(frame, {384, 224, 448, 288}, kTicket), 1000) << "the ticket icon";
  EXPECT_GT(CountNear(frame, {384, 352, 448, 416}, kPromo), 1000) << "the promotion icon";
  EXPECT_EQ(CountNear(frame, {1056, 236, 1096, 276}, kTicket), 0) << "no indicator without an action";
  EXPECT_GT(CountNear(frame, {1056, 364, 1096, 404}, kTicket), 40) << "the promotion's indicator";
  EXPECT_GT(CountNear(frame, {884, 20, 964, 100}, kGold), 1500) << "the bell highlighted";
  EXPECT_EQ(CountNear(closed, {884, 20, 964, 100}, kGold), 0) << "grey before the count";
}

// A flash notification of subject 7 in its banner over the top bar: the
// language text with its placeholders, the helper's ticket icon and the
// close button. Without a window no frame comes, so it shows at once.
TEST_F(NotificationViewsDrawTest, AFlashNotificationInItsBanner) {
  auto banner = std::make_shared<CTndPokerSystemNotificationsPopup>();
  banner->SetActionContext("lobby");
  ASSERT_TRUE(banner->Create(m_stage->FindObjectByNameShared("genericServerNotificationsPopup"), m_definitions));
  STndServerNotificationData record;
  record.flashId = 5;
  record.subjectId = 7;
  record.bodyId = 7;
  record.placeholders = {CTndVariant("Sit & Go"), CTndVariant("5.00 EUR")};
  ASSERT_TRUE(banner->Enqueue(record));
  ASSERT_TRUE(banner->IsShown());
  m_stage->RequestLayout();
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  Save(frame, "notifications_banner.png");
  EXPECT_GT(CountNear(frame, {280, 0, 1000, 120}, kBanner), 720 * 120 / 2);
  EXPECT_EQ(CountNear(frame, {0, 120, kWidth, kHeight}, kBanner), 0) << "nothing of it below the top bar";
  EXPECT_GT(CountNear(frame, {308, 20, 388, 100}, kTicket), 2000) << "the ticket icon";
  EXPECT_GT(CountNear(frame, {948, 12, 988, 52}, kClose), 60) << "the close button";
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("genericServerNotificationsPopupTextBody"))->GetText(),
            "You received a Sit & Go ticket for 5.00 EUR.");
  EXPECT_GT(CountNear(frame, {408, 16, 940, 56}, SPixel{33, 33, 33, 255}), 100) << "the dark subject text";
}

// The app rating prompt with three of its five stars chosen: the gold stars,
// the grey ones, the scene's text and the enabled yes button.
TEST_F(NotificationViewsDrawTest, TheAppRatingPromptWithThreeStars) {
  auto view = std::make_shared<CTndCustomAppRatingView>(nullptr);
  ASSERT_TRUE(view->Create(m_stage->FindObjectByNameShared("appCustomRatingView"), CTndVariant()));
  ASSERT_TRUE(view->Show(true));
  EXPECT_EQ(view->OnMessage(Named("appCustomRatingViewRatingButton2"), 514, CTndVariant()), 0);
  m_stage->RequestLayout();
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  Save(frame, "app_rating.png");
  // The view is 720 x 420 in the middle: x 280..1000, y 190..610; the stars
  // 72 wide every 92 pixels from x 420, y 360.
  for (int32_t star = 0; star < 5; ++star) {
    const SRect area{420 + 92 * star, 360, 492 + 92 * star, 432};
    EXPECT_EQ(CountNear(frame, area, kGold) > 1000, star < 3) << star;
    EXPECT_EQ(CountNear(frame, area, SPixel{90, 98, 112, 255}) > 1000, star >= 3) << star;
  }
  EXPECT_GT(CountNear(frame, {300, 230, 980, 330}, kWhite), 300) << "the scene's text";
  EXPECT_GT(CountNear(frame, {700, 498, 940, 570}, kHeader), 5000) << "yes, enabled";
}

}  // namespace
}  // namespace tndpokerlib
