#include "tndpokerlib/popups/notifications/poker_lobby_new_ticket_gift_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/support/temp_dir.h"
#include "tests/libvint/core/test_window.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/media/media_http_support.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/media/cached_files_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using tndpokerlib::CTndPokerLobbyNewTicketGiftScene;
using tndpokerlib::testing::ParseJson;

// Cash-game tickets as the server lists them: id, name, stakes, expiry,
// amount, flops played, flops allowed, restriction, status, created, further,
// promo code. 9002 has played more flops than it allows.
constexpr const char* kTickets = R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [
  [9001, "Cash tables 0.50", 1, 100, 4102444800, 500, 3, 10, {}, "active", 1767000000, 0, ""],
  [9002, "Cash tables 1.00", 1, 200, 4102444800, 1000, 12, 10, {}, "active", 1767000000, 0, ""]]}})";

constexpr uint32_t kOpenMessage = 60101;
constexpr uint32_t kCloseMessage = 60102;

// The lobby's own definition (its pictures and fonts loaded) on the seat
// views' 800 x 600 window, the gift's Spine files taken from tests/data, a
// real data store fed the server's tickets, the currency formatter and the
// English texts; the scene registered on the window as the lobby does.
// Runs `work` on the window's message thread when kRun arrives, where the
// lobby turns its views.
class CRunOnMessageThread : public libvint::IWindowMessageCallback {
 public:
  static constexpr uint32_t kRun = 60050;
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id == kRun && work) work();
    return -1;
  }
  std::function<void()> work;
};

class CGiftSceneTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", m_definitions,
                                                 {{"fonts", "fonts"}, {"textures", "textures"}}));
    ASSERT_TRUE(libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->LoadFile(
        AssetFile("lobby/language/en_US.txt").c_str(), "en_US", true));
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(
        ParseJson(R"({"euro": {"default": {"currency": "€{amount}"}}, "native": {"default": {}}})"), m_store.get());
    m_container->store = m_store.get();
    m_container->formatter = m_formatter.get();
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       tndpokerlib::testing::ServerMessage(kTickets));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "tickets"));
    m_stage->Unlock();
  }
  void TearDown() override {
    if (m_scene) Window(0).Get()->RemoveMessageCallback(m_scene);
    m_scene.reset();
    m_stage->Lock();
    m_installed.reset();
    seatstest::CSeatViewsTest::TearDown();
  }

  // The scene's record of the modal stage, its Spine files from tests/data,
  // with `configuration` replacing keys of its configuration record.
  void MakeScene(const std::string& configuration = "{}") {
    if (m_scene) Window(0).Get()->RemoveMessageCallback(m_scene);
    CTndVariant* config = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("lobbyNewTicketGiftSceneConfiguration", &config));
    const CTndVariant changes = ParseJson(configuration);
    for (const auto& [key, value] : changes.GetMap()) config->SetKey(key.c_str(), *value);
    m_stage->Lock();
    if (m_root) m_stage->RemoveChild(m_root.get());
    m_root = SceneObject();
    ASSERT_TRUE(m_root);
    m_stage->AddChild(m_root);
    m_root->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    m_root->Layout(0, 0, 800, 600);
    m_stage->Unlock();
    m_scene = std::make_shared<CTndPokerLobbyNewTicketGiftScene>();
    ASSERT_TRUE(m_scene->Create(m_root, m_definitions));
    Window(0).Get()->AddMessageCallback(m_scene);
  }
  std::shared_ptr<libvint::CDisplayObject> SceneObject() {
    CTndVariant* modal = nullptr;
    if (!m_definitions.TryGet("stageModalLandscape", &modal)) return nullptr;
    CTndVariant record;
    for (const TndVariantPtr& entry : modal->GetVector()) {
      CTndVariant* name = nullptr;
      if (entry->TryGet("name", &name) && name->ToString() == "lobbyNewTicketGiftScene") record.DeepCopyFrom(*entry);
    }
    CTndVariant* children = nullptr;
    if (!record.TryGet("children", &children)) return nullptr;
    const std::string spine = std::string(TND_TEST_DATA_DIR) + "/spine/gift/gift.";
    for (const TndVariantPtr& child : children->GetVector()) {
      CTndVariant* type = nullptr;
      if (!child->TryGet("type", &type) || type->ToString() != "spineanimation") continue;
      child->SetKey("atlas", (spine + "atlas").c_str());
      child->SetKey("dataFile", (spine + "json").c_str());
    }
    return std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(record));
  }
  // The ids posted to the window up to now, once the window has handed them
  // to its callbacks (what they post meanwhile comes with the next call).
  std::vector<uint32_t> Delivered() {
    constexpr uint32_t kEnd = 60001;
    m_stage->PostMessage(kEnd, CTndVariant());
    for (size_t count = m_baseline + 1;;) {
      const auto messages = Window(0).WaitFor(count);
      for (size_t i = m_baseline; i < messages.size(); ++i) {
        if (messages[i].id != kEnd) continue;
        std::vector<uint32_t> ids;
        for (size_t j = m_baseline; j < i; ++j) ids.push_back(messages[j].id);
        m_baseline = i + 1;
        return ids;
      }
      count = messages.size() + 1;
    }
  }
  void Settle() {
    for (int round = 0; round < 2; ++round) {
      for (uint32_t id : Delivered()) m_seen.push_back(id);
    }
  }
  int Count(uint32_t id) { return static_cast<int>(std::count(m_seen.begin(), m_seen.end(), id)); }
  // Frames of 10 ms on the fake clock until `done` holds.
  void Run(int64_t ms, const std::function<bool()>& done = nullptr) {
    for (int64_t passed = 0; passed < ms; passed += 10) {
      m_nowNs += 10 * 1000000;
      m_stage->GetStageObject().Lock();
      m_stage->AdvanceTime(10);
      m_stage->GetStageObject().Unlock();
      Settle();
      if (done && done()) return;
    }
  }
  libvint::CDisplayObject* Object(const std::string& suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(
        m_stage->FindObjectByName(TTndString<char>(("lobbyNewTicketGiftScene" + suffix).c_str())));
  }
  std::string Text(const std::string& suffix) {
    auto* text = dynamic_cast<libvint::CTextField*>(Object(suffix));
    return text ? std::string(text->GetText().c_str()) : std::string("(none)");
  }
  void Tap() {
    m_stage->GetStageObject().Lock();
    Object("TouchCover")->PostMessage(514, CTndVariant());
    m_stage->GetStageObject().Unlock();
    Settle();
  }
  platform::gpu::SRgbaImage LockedFrame() {
    m_stage->Lock();
    platform::gpu::SRgbaImage frame = Frame();
    m_stage->Unlock();
    return frame;
  }
  static int32_t CountNear(const platform::gpu::SRgbaImage& frame, const libvint::SRect& area, SPixel colour) {
    int32_t count = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) {
        const SPixel pixel = PixelAt(frame, x, y);
        count += std::abs(pixel.r - colour.r) <= 12 && std::abs(pixel.g - colour.g) <= 12 &&
                         std::abs(pixel.b - colour.b) <= 12
                     ? 1
                     : 0;
      }
    }
    return count;
  }

  CTndVariant m_definitions;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndPokerLobbyNewTicketGiftScene> m_scene;
  std::vector<uint32_t> m_seen;
};

// tools/popupart/draw_gift_scene.py
constexpr SPixel kBox{214, 40, 57, 255};
constexpr SPixel kCardBand{0, 121, 107, 255};

// The award's data for three new tickets through the whole presentation:
// the opening plays once, the loop waits for the tap, the tap ends the loop
// (its stop reports 4096) and reveals, the card comes in with the ticket's
// texts and the counter, and a second tap closes; frames of the gift and of
// the card.
TEST_F(CGiftSceneTest, OpeningLoopTapRevealTapWithTheirAnimationEnds) {
  MakeScene(R"({"sceneOpenNotifyMessageId": 60101, "sceneCloseNotifyMessageId": 60102})");
  m_scene->SetData(ParseJson(R"({"ticketId": 9001, "newTicketsCount": 3})"));
  EXPECT_FALSE(m_scene->Show(true)) << "always false";
  ASSERT_TRUE(m_scene->IsShown());
  EXPECT_EQ(m_scene->GetAnimationState(), 0);
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_FALSE(Object("TouchCover")->IsVisible()) << "no tap during the opening";
  Settle();
  EXPECT_EQ(Count(kOpenMessage), 1);
  EXPECT_EQ(Text("TextHeader"), "A gift for you!");
  EXPECT_EQ(Text("TextTicketName"), "Cash tables 0.50");
  EXPECT_EQ(Text("TextTicketCurrentValue"), "$5");
  EXPECT_EQ(Text("TextTicketFlopsLeftValue"), "7 flops left");
  EXPECT_FALSE(Text("TextTicketExpiredDateValue").empty());
  EXPECT_EQ(Text("TextTicketsCount"), "3");
  EXPECT_TRUE(Object("ContainerTicketsCounter")->IsVisible()) << "three new tickets";
  Run(200);
  const platform::gpu::SRgbaImage opening = LockedFrame();
  Keep(opening, "gift_scene_opening.png");
  EXPECT_GT(CountNear(opening, {320, 200, 480, 400}, kBox), 1000) << "the gift box in the middle";
  EXPECT_EQ(CountNear(opening, {200, 200, 600, 500}, kCardBand), 0) << "no card yet";

  Run(1000, [&] { return m_scene->GetAnimationState() == 1; });
  ASSERT_EQ(m_scene->GetAnimationState(), 1) << "the opening's end starts the loop";
  EXPECT_TRUE(Object("TouchCover")->IsVisible());
  auto* main = dynamic_cast<tndpokerlib::CSpineAnimation*>(Object("MainSpineAnimation"));
  ASSERT_NE(main, nullptr);
  Run(2000);
  EXPECT_EQ(m_scene->GetAnimationState(), 1) << "the loop repeats until the tap";
  EXPECT_TRUE(main->IsPlaying());

  const int ends = Count(4096);
  Tap();
  EXPECT_FALSE(Object("TouchCover")->IsVisible());
  EXPECT_EQ(m_scene->GetAnimationState(), 2) << "the stopped loop's end";
  EXPECT_GT(Count(4096), ends);
  Run(2000, [&] { return Object("TouchCover")->IsVisible(); });
  ASSERT_TRUE(Object("TouchCover")->IsVisible()) << "the card came in";
  EXPECT_TRUE(Object("TicketAppearsAnimation")->IsVisible());
  const platform::gpu::SRgbaImage card = LockedFrame();
  Keep(card, "gift_scene_card.png");
  EXPECT_GT(CountNear(card, {200, 200, 600, 500}, kCardBand), 5000) << "the card's band";

  Tap();
  EXPECT_FALSE(m_scene->IsShown());
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_EQ(Count(kCloseMessage), 1);
  EXPECT_FALSE(m_scene->Show(true)) << "the ticket was let go";
  EXPECT_FALSE(m_scene->IsShown());
}

// What the data and the definition decide, as a table: the counter, the
// flops left never below 0, the ticket id read without throwing, and the
// three animation names Create requires.
TEST_F(CGiftSceneTest, DataAndDefinitionCases) {
  struct SCase {
    const char* name;
    const char* data;
    bool opens;
    const char* flops;
    bool counter;
  };
  const SCase cases[] = {
      {"one ticket", R"({"ticketId": 9001, "newTicketsCount": 1})", true, "7 flops left", false},
      {"more flops played than allowed", R"({"ticketId": 9002})", true, "0 flops left", false},
      {"the id as text", R"({"ticketId": "9002", "newTicketsCount": 2})", true, "0 flops left", true},
      {"no ticket id", R"({"newTicketsCount": 4})", false, "", false},
      {"an unknown ticket", R"({"ticketId": 777})", false, "", false},
      {"a negative id", R"({"ticketId": -9001})", false, "", false},
      {"an id that is no number", R"({"ticketId": "abc"})", false, "", false},
  };
  MakeScene();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_scene->SetData(ParseJson(c.data));
    m_scene->Show(true);
    // What the scene's animations report reaches it before the next call,
    // as on the lobby's message thread.
    Settle();
    EXPECT_EQ(m_scene->IsShown(), c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(Text("TextTicketFlopsLeftValue"), c.flops);
    EXPECT_EQ(Object("ContainerTicketsCounter")->IsVisible(), c.counter);
    m_scene->Show(false);
    Settle();
  }
  m_scene->SetData(ParseJson("[]"));
  m_scene->SetData(ParseJson(R"({"ticketId": 9001})"));
  m_scene->SetData(CTndVariant(5));
  m_scene->Show(true);
  Settle();
  EXPECT_TRUE(m_scene->IsShown()) << "empty and plain data change nothing";
  m_scene->Show(false);
  Settle();

  for (const char* names : {R"(["gift_open", "gift_loop"])", R"(["a", "b", "c", "d"])", R"("gift_open")"}) {
    SCOPED_TRACE(names);
    CTndVariant* config = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("lobbyNewTicketGiftSceneConfiguration", &config));
    config->SetKey("spineMainAnimationIds", ParseJson(names));
    auto scene = std::make_shared<CTndPokerLobbyNewTicketGiftScene>();
    EXPECT_FALSE(scene->Create(m_root, m_definitions));
  }
}

// A name the skeleton does not know: the opening cannot start, the touch
// cover shows at once and a tap closes.
TEST_F(CGiftSceneTest, AnOpeningThatCannotStartLetsATapClose) {
  MakeScene(R"({"spineMainAnimationIds": ["no_such_animation", "gift_loop", "gift_reveal"]})");
  m_scene->SetData(ParseJson(R"({"ticketId": 9001})"));
  m_scene->Show(true);
  Settle();
  ASSERT_TRUE(m_scene->IsShown());
  EXPECT_TRUE(Object("TouchCover")->IsVisible());
  Tap();
  EXPECT_FALSE(m_scene->IsShown());
}

// The theme's "lobbyNewTicketGiftScene" replaces the configured settings:
// its open message 0 suppresses the configured one, its header text shows
// when it names no language id.
TEST_F(CGiftSceneTest, TheThemeOverridesTheOpenMessageAndTheHeader) {
  auto theme = std::make_shared<tndpokerlib::testing::CThemeDouble>();
  theme->properties.SetKey("lobbyNewTicketGiftScene",
                           ParseJson(R"({"sceneOpenNotifyMessageId": 0, "textHeaderLangId": "",
                                         "textHeader": "Winter gift", "colorTextHeader": "4294901760"})"));
  m_container->RegisterService(tndpokerlib::kAppGlobalThemeServiceGuid, theme);
  MakeScene(R"({"sceneOpenNotifyMessageId": 60101, "sceneCloseNotifyMessageId": 60102})");
  m_scene->SetData(ParseJson(R"({"ticketId": 9001})"));
  m_scene->Show(true);
  ASSERT_TRUE(m_scene->IsShown());
  Settle();
  EXPECT_EQ(Count(kOpenMessage), 0) << "the theme's 0";
  EXPECT_EQ(Text("TextHeader"), "Winter gift");
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Object("TextHeader"))->GetTextColor(), 0xFFFF0000u);
  m_scene->Show(false);
  Settle();
  EXPECT_EQ(Count(kCloseMessage), 1) << "the configured close message stays";
}

// A card picture the asset set does not hold is fetched from the loopback
// HTTP server first: the scene waits for it (a second Show too) and shows
// once it is there; hiding lets it go again.
TEST_F(CGiftSceneTest, MissingAssetsLoadFromTheServerBeforeTheSceneShows) {
  CTestHttpServer server;
  ASSERT_TRUE(server.IsRunning());
  CTempDir cache;
  CTndVariant section;
  section.SetKey("folder", cache.Path());
  CTndVariant configuration;
  configuration.SetKey(tndpokerlib::CTndCachedFilesService::kConfigSection, section);
  auto files = std::make_shared<tndpokerlib::CTndCachedFilesService>();
  ASSERT_TRUE(files->Init(configuration));
  ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndCachedFilesServiceGuid, files));
  const std::vector<uint8_t> png = mediatest::ReadFile(AssetFile("lobby/gift_ticket_card.png"));
  mediatest::SetEtagFile(server, "card.png", "1", 30, std::string(png.begin(), png.end()), "release-card");
  MakeScene(R"({"sceneAssets": {"textures": [{"id": "lobby/giftCardFromServer", "file": ")" +
            server.Url("/etag-file/card.png") + R"("}]}})");
  m_scene->SetData(ParseJson(R"({"ticketId": 9001})"));
  m_scene->Show(true);
  EXPECT_FALSE(m_scene->IsShown()) << "waiting for its picture";
  EXPECT_TRUE(m_scene->IsLoadingAssets());
  m_scene->Show(true);
  EXPECT_FALSE(m_scene->IsShown()) << "a second show waits for the load too";
  mediatest::Mark(server, "release-card");
  // The download and the load end on their own threads, whenever they get to.
  const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
  while (!m_scene->IsShown() && std::chrono::steady_clock::now() < deadline) {
    libvint::CBoss::GetInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
    Settle();
  }
  ASSERT_TRUE(m_scene->IsShown());
  EXPECT_FALSE(m_scene->IsLoadingAssets());
  EXPECT_NE(m_assets->GetTexture("lobby/giftCardFromServer"), nullptr);
  EXPECT_EQ(mediatest::EtagCounts(server, "card.png"), "1 1");
  Settle();
  m_scene->Show(false);
  Settle();
  EXPECT_EQ(m_assets->GetTexture("lobby/giftCardFromServer"), nullptr) << "unloaded on hide";
  files->Shutdown();
}

// A turn of the device while the loop waits for the tap: the scene leaves
// the stage and goes on with the loop on the other stage's objects, where
// the tap reveals the card.
TEST_F(CGiftSceneTest, ATurnDuringTheLoopGoesOnOnTheNewStage) {
  auto other = std::make_shared<libvint::CStage>(Window(0).Get());
  other->SetSize(800, 600);
  other->SetViewportRect({0, 0, 800, 600});
  MakeScene();
  auto root = SceneObject();
  ASSERT_TRUE(root);
  other->GetStageObject().Lock();
  other->AddChild(root);
  root->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  root->Layout(0, 0, 800, 600);
  root->SetVisible(false);
  other->GetStageObject().Unlock();
  m_scene->SetData(ParseJson(R"({"ticketId": 9001})"));
  m_scene->Show(true);
  Run(1000, [&] { return m_scene->GetAnimationState() == 1; });
  ASSERT_EQ(m_scene->GetAnimationState(), 1);

  bool hidden = false;
  auto turn = std::make_shared<CRunOnMessageThread>();
  turn->work = [&] {
    m_scene->SetOrientation(2);
    hidden = !m_root->IsVisible();
    m_scene->Resize(2, other.get());
  };
  Window(0).Get()->AddMessageCallback(turn);
  m_stage->PostMessage(CRunOnMessageThread::kRun, CTndVariant());
  Settle();
  Window(0).Get()->RemoveMessageCallback(turn);
  EXPECT_TRUE(hidden) << "the old stage's scene hides";
  EXPECT_TRUE(root->IsVisible());
  const auto named = [&](const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(
        other->FindObjectByName(TTndString<char>((std::string("lobbyNewTicketGiftScene") + suffix).c_str())));
  };
  auto* main = dynamic_cast<tndpokerlib::CSpineAnimation*>(named("MainSpineAnimation"));
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsPlaying()) << "the loop goes on";
  EXPECT_TRUE(named("TouchCover")->IsVisible());
  EXPECT_EQ(m_scene->GetAnimationState(), 1);
  EXPECT_EQ(std::string(dynamic_cast<libvint::CTextField*>(named("TextTicketName"))->GetText().c_str()),
            "Cash tables 0.50");
  other->GetStageObject().Lock();
  named("TouchCover")->PostMessage(514, CTndVariant());
  other->GetStageObject().Unlock();
  Settle();
  EXPECT_EQ(m_scene->GetAnimationState(), 2) << "the tap on the new stage reveals";
  for (int i = 0; i < 300 && !named("TouchCover")->IsVisible(); ++i) {
    m_nowNs += 10 * 1000000;
    other->GetStageObject().Lock();
    other->AdvanceTime(10);
    other->GetStageObject().Unlock();
    Settle();
  }
  EXPECT_TRUE(named("TicketAppearsAnimation")->IsVisible());
  EXPECT_TRUE(named("TouchCover")->IsVisible());
}

}  // namespace
