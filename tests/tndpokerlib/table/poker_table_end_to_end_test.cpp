#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "libvint/display/stage.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/display/text_field.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "platform/gpu/rgba_image.h"
#include "platform/x11_window_system.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/support/double_session.h"
#include "tests/support/operator_double.h"
#include "tests/support/xvfb.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/thin_router.h"
#include "tndpokerlib/controls/poker_control_programs.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/table/seats/poker_table_cards_container.h"
#include "tndpokerlib/table/seats/seat_view_factories.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include "tests/tndpokerlib/table/table_x11_support.h"

namespace tabletest {
namespace {

using tndpokerlib::testing::ParseJson;

class PokerTableEndToEndTest : public CTableHandTest {
 protected:
  void TearDown() override {
    if (m_router) m_window->RemoveMessageCallback(m_router);
    // The router holds the table, whose views must go before the window.
    m_router.reset();
    if (m_xmpp) m_xmpp->Shutdown();
    CTableHandTest::TearDown();
  }

  // Logs u1 in at the double and connects XMPP; the table commands then
  // leave through the client's real connection and senders.
  void Connect() {
    const bool failedBefore = HasFailure();
    m_xmpp = doubletest::ConnectToDouble(m_double, m_window, false,
                                         [this](const std::function<bool()>& done) { return PassUntil(done); });
    // Its failures do not end the test: this does.
    ASSERT_TRUE(m_xmpp != nullptr && HasFailure() == failedBefore);
  }
  CTndVariant Commands(const std::string& filter, int count) {
    return ParseJson(m_double.Received("kind=xmpp&" + filter, count));
  }

  // Connects, plays the double's script and takes the hero's four decisions
  // as the action controls post them once the model offered each turn;
  // `beforeDecision` sees the table, under its lock, before each one, and
  // holds the decision back while it answers false.
  std::shared_ptr<CHandTable> PlayTheHand(const std::function<bool(CHandTable&, size_t)>& beforeDecision) {
    EXPECT_TRUE(m_double.IsRunning());
    Connect();
    if (HasFatalFailure()) return nullptr;
    // The script's addresses are the double's: "table-4711@poker.localhost"
    // and "hand-4711@poker.localhost".
    EXPECT_TRUE(m_double.PlayScript(std::string(TND_TEST_DATA_DIR) + "/table/e2e_hand.jsonl"));
    m_router = std::make_shared<CThinRouter>(Modules());
    m_window->AddMessageCallback(m_router);
    std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
    if (!table) return nullptr;
    CTndVariant bet;
    bet.SetInt64(200);
    CTndVariant call;
    call.SetInt64(300);
    const std::vector<std::pair<uint32_t, CTndVariant>> decisions = {
        {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_CHECK, CTndVariant()},
        {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_BET, bet},
        {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_CALL, call},
        {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, CTndVariant()},
    };
    size_t taken = 0;
    std::string status;
    const auto ended = [&] {
      status = m_double.ScriptStatus(0);
      return status.find("\"running\"") == std::string::npos;
    };
    // Each decision waits for its own turn: on a loaded machine one street
    // may take as long as the guard allows a wait.
    while (taken < decisions.size()) {
      bool decided = false;
      EXPECT_TRUE(PassUntil([&] {
        {
          const std::lock_guard lock(table->GetModuleMutex());
          const auto actions = m_doubles->actions;
          decided = actions && actions->heroTurn && static_cast<size_t>(actions->heroTurns) > taken &&
                    (!beforeDecision || beforeDecision(*table, taken));
          if (decided) m_window->PostMessage(nullptr, decisions[taken].first, decisions[taken].second);
        }
        return decided || ended();
      })) << "decision "
          << taken << " " << status;
      if (!decided) break;
      ++taken;
    }
    EXPECT_TRUE(PassUntil(ended)) << status;
    EXPECT_NE(status.find("\"done\""), std::string::npos) << status;
    EXPECT_EQ(taken, decisions.size());
    return table;
  }

  COperatorDouble m_double;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::shared_ptr<CThinRouter> m_router;
};

TEST_F(PokerTableEndToEndTest, TheTableShakesHandsAndPlaysTheFoldHandThroughProsody) {
  std::shared_ptr<CHandTable> table = PlayTheHand(nullptr);
  ASSERT_TRUE(table);

  // The handshake: "hello" to the table address with the table's instance.
  const CTndVariant hello = Commands("action=hello&to=table-4711@poker.localhost", 1);
  ASSERT_EQ(hello.Count(), 1u);
  const CTndVariant& params = *hello.GetVector()[0]->GetMap().at("params");
  CTndVariant* tid = nullptr;
  CTndVariant* instance = nullptr;
  ASSERT_TRUE(params.TryGet("tid", &tid) && params.TryGet("instance", &instance));
  EXPECT_EQ(tid->ToInt64(), 4711);
  EXPECT_EQ(instance->ToString(), "cg000001");
  for (const char* action : {"check", "bet", "call", "fold"}) {
    const CTndVariant sent = Commands(std::string("action=") + action + "&to=hand-4711@poker.localhost", 1);
    EXPECT_GE(sent.Count(), 1u) << action;
  }
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_EQ(table->Parameters().tableJid, "table-4711@poker.localhost");
  EXPECT_EQ(table->Parameters().handJid, "hand-4711@poker.localhost");
  EXPECT_EQ(table->Parameters().tableId, 4711u);
}

// Places of the asset set's six-seat table, in stage points: the seats'
// places inside their rims, the board's cards, the total pot's label, and
// felt away from the board.
constexpr libvint::SRect kSeatPlaces[] = {
    {976, 1008, 1164, 1096}, {272, 648, 460, 736},   {272, 378, 460, 466},
    {976, 138, 1164, 226},   {1680, 378, 1868, 466}, {1680, 648, 1868, 736},
};
// The board's first three places (the deck's "board_positions", cards 44 x 62
// around each).
constexpr libvint::SRect kFlop[] = {{804, 475, 844, 525}, {904, 475, 944, 525}, {1004, 475, 1044, 525}};
constexpr libvint::SRect kTotalPot{844, 372, 1204, 420};
// The hole cards above the seats' plates (seat 0 the hero's, seat 4 alice's),
// inside their edges.
constexpr libvint::SRect kHeroCards[] = {{950, 896, 1010, 976}, {1038, 896, 1098, 976}};
constexpr libvint::SRect kAliceCards{1654, 266, 1714, 346};
constexpr libvint::SRect kMainPotLabel{978, 608, 1060, 640};
constexpr libvint::SRect kFeltOnly{1300, 500, 1500, 600};

// The same hand in a real X11 window: the table's own seats, board and pots,
// the window read back from the X server after the flop into
// "table_seats.png" in the build folder.
class PokerTableX11EndToEndTest : public PokerTableEndToEndTest {
 protected:
  // The programs, before the engine's driver prepares its own.
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      tndpokerlib::TndRegisterPokerControlPrograms();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    if (!m_xvfb.Running()) TND_X11_UNAVAILABLE() << "no X server for the x11 back-end: " << m_xvfb.Failure();
    m_peer = XOpenDisplay(m_xvfb.Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    m_x11 = platform::CX11WindowSystem::Connect(m_xvfb.Name().c_str());
    ASSERT_NE(m_x11, nullptr);
    m_windows = m_x11.get();
    PokerTableEndToEndTest::SetUp();
    if (HasFatalFailure()) return;
    m_stage->Lock();
    m_stage->SetActive(false);
    m_stage->Unlock();
    LoadFont();
    if (HasFatalFailure()) return;
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    section.SetKey("assetPath", AssetFile("media/"));
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerTextureServices::kConfigSection, section);
    m_textures->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_textures->Init(configuration));
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid,
                                                                            m_textures));
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::STndTableControlFactories views;
    tndpokerlib::TndRegisterSeatViewFactories(views);
    // The picture shows where the cards and chips land, not their way there.
    factories.cardsContainer = [this](tndpokerlib::ITndPokerTable& table) {
      CTndVariant still;
      still.SetKey("cardMovementAnimations", false);
      still.SetKey("chipMovementAnimations", false);
      table.GetSettingsCache().Update(&still);
      auto board = std::make_shared<tndpokerlib::CTndPokerTableCardsContainer>(&table);
      m_board = board;
      return board;
    };
    factories.chipStackPot = views.chipStackPot;
    // The real full-screen box, which keeps itself hidden until asked.
    factories.fullScreenMsgBox = [] { return std::make_shared<tndpokerlib::CTndFullScreenMsgBox>(); };
    factories.playerContainer = [this, make = views.playerContainer](tndpokerlib::ITndPokerTable& table) {
      auto seat = make(table);
      m_seats.push_back(seat);
      return seat;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    // The seat trees hold avatars and turn timers.
    tndpokerlib::TndRegisterPokerControlTypes(*m_boss->GetDisplayObjectsCreator());
  }
  void TearDown() override {
    // The seats' texts keep the window's glyph caches.
    m_doubles->seats.clear();
    m_seats.clear();
    if (m_x11) PokerTableEndToEndTest::TearDown();
    m_textures->Shutdown();
    m_x11.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
  }

  void LoadFont() {
    int64_t request = 0;
    ASSERT_EQ(Assets()->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    CTndVariant font;
    font.SetKey("id", "DejaVuSans");
    font.SetKey("file", AssetFile("fonts/DejaVuSans.ttf").c_str());
    ASSERT_TRUE(Assets()->QueueAssetRecord(request, libvint::EAssetKind::kFont, font));
    for (const auto& [id, file] : {std::pair{"normal", "media/decks/normal.xml"}, std::pair{"chips", "media/chips.xml"},
                                   std::pair{"ui", "media/ui.xml"}}) {
      CTndVariant atlas;
      atlas.SetKey("id", id);
      atlas.SetKey("file", AssetFile(file).c_str());
      ASSERT_TRUE(Assets()->QueueAssetRecord(request, libvint::EAssetKind::kAtlas, atlas)) << id;
    }
    const size_t loaded = m_recorder->Of(libvint::VRM_LIBVINT_ASSETS_LOADED).size();
    ASSERT_TRUE(Assets()->StartLoading());
    ASSERT_TRUE(PassUntilMessage(libvint::VRM_LIBVINT_ASSETS_LOADED, loaded + 1));
  }

  // The window's client area as the X server shows it.
  platform::gpu::SRgbaImage ReadWindow(libvint::IWindow* window) {
    if (window == nullptr) return {};
    return ReadX11Window(m_peer, m_x11->NativeWindow(window->GetNativeHandle()), window->GetClientWidth(),
                         window->GetClientHeight());
  }

  CXvfb m_xvfb;
  Display* m_peer = nullptr;
  std::unique_ptr<platform::CX11WindowSystem> m_x11;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<tndpokerlib::CTndPokerTextureServices> m_textures =
      std::make_shared<tndpokerlib::CTndPokerTextureServices>();
  std::weak_ptr<tndpokerlib::CTndPokerTableCardsContainer> m_board;
  std::vector<std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer>> m_seats;
};

TEST_F(PokerTableX11EndToEndTest, AfterTheFlopTheWindowShowsTheBoardThePotAndTheNames) {
  libvint::SRect viewport{};
  libvint::SSize stageSize{};
  platform::gpu::SRgbaImage picture;
  // Stage points to window pixels.
  const auto at = [&](int32_t x, int32_t y) {
    const int32_t width = viewport.right - viewport.left;
    const int32_t height = viewport.bottom - viewport.top;
    return PixelAt(picture, viewport.left + x * width / stageSize.width, viewport.top + y * height / stageSize.height);
  };
  // Pixels brighter than `floor` in every channel inside a rectangle of
  // stage points (white by default).
  const auto WhiteIn = [&](const libvint::SRect& area, int floor = 200) {
    int count = 0;
    for (int32_t y = area.top; y < area.bottom; y += 2) {
      for (int32_t x = area.left; x < area.right; x += 2) {
        const SPixel pixel = at(x, y);
        count += pixel.r > floor && pixel.g > floor && pixel.b > floor ? 1 : 0;
      }
    }
    return count;
  };
  // The card backs' red, between the lines of their pattern.
  const auto RedIn = [&](const libvint::SRect& area) {
    int count = 0;
    for (int32_t y = area.top; y < area.bottom; y += 2) {
      for (int32_t x = area.left; x < area.right; x += 2) {
        const SPixel pixel = at(x, y);
        count += pixel.r > pixel.g + 40 ? 1 : 0;
      }
    }
    return count;
  };
  std::shared_ptr<CHandTable> table = PlayTheHand([&](CHandTable& playing, size_t decision) {
    // The hero's bet is the first decision after the flop: it waits until
    // the window shows the dealt flop.
    if (decision != 1) return true;
    const std::shared_ptr<tndpokerlib::CTndPokerTableCardsContainer> board = m_board.lock();
    if (!board || !board->IsFlopDealt()) return false;
    // The seats' fades (in for players, out for empty seats) have ended.
    for (const auto& seat : m_seats) {
      auto* root = dynamic_cast<libvint::CDisplayObject*>(seat->GetRootObject().get());
      if (root == nullptr) continue;
      // The fades step on the render thread, under the stage's lock.
      const tndpokerlib::CTndStageLock lock(root->GetStage());
      if (root->IsVisible() && root->GetAlpha() < 1.0f) return false;
    }
    libvint::IStage* stage = playing.GetCurrentGameStage();
    viewport = stage->GetViewportRect();
    stageSize = stage->GetStageObjectSize();
    picture = ReadWindow(stage->GetWindow());
    if (picture.width == 0 || stageSize.width == 0) return false;
    // The board, the seats' cards, names and the pots, which may still be
    // landing: the frame that shows them all, as checked below.
    const bool dealt = WhiteIn(kFlop[0]) > 50 && WhiteIn(kFlop[1]) > 50 && WhiteIn(kFlop[2]) > 50 &&
                       WhiteIn(kHeroCards[1]) > 50 && RedIn(kAliceCards) > 100;
    const bool labelled = WhiteIn(kSeatPlaces[0]) > 20 && WhiteIn(kSeatPlaces[4]) > 20 &&
                          WhiteIn(kSeatPlaces[5]) > 20 && WhiteIn(kTotalPot) > 20 && WhiteIn(kMainPotLabel, 120) > 5;
    // A card or chip still flying over the felt beside the board (under load).
    const bool settled = WhiteIn(kFeltOnly) == 0;
    if (!dealt || !labelled || !settled) return false;
    EXPECT_TRUE(platform::gpu::WritePngFile(
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "table_seats.png").string(),
        picture));
    return true;
  });
  ASSERT_TRUE(table);
  ASSERT_GT(picture.width, 0);
  for (const libvint::SRect& place : kFlop) EXPECT_GT(WhiteIn(place), 50) << "a flop card's face at " << place.left;
  EXPECT_LT(WhiteIn({1104, 475, 1144, 525}), 10) << "no turn card yet";
  // The seats' names on the places of the players, none on an empty place;
  // the pot's total over the board.
  EXPECT_GT(WhiteIn(kSeatPlaces[0]), 20) << "hero";
  EXPECT_GT(WhiteIn(kSeatPlaces[4]), 20) << "alice";
  EXPECT_GT(WhiteIn(kSeatPlaces[5]), 20) << "bob";
  EXPECT_EQ(WhiteIn(kSeatPlaces[1]), 0) << "an empty seat";
  // The hero's cards over the plate (the second face up, white); the
  // others' cards show their red backs.
  EXPECT_GT(WhiteIn(kHeroCards[1]), 50) << "the hero's second card";
  EXPECT_GT(RedIn(kAliceCards), 100) << "a red card back";
  EXPECT_GT(WhiteIn(kTotalPot), 20) << "the total pot";
  // Small on the label's grey, the amount's glyphs are light grey.
  EXPECT_GT(WhiteIn(kMainPotLabel, 120), 5) << "the main pot's amount";
  EXPECT_EQ(WhiteIn(kFeltOnly), 0) << "the felt beside the board";
  const SPixel felt = at(kFeltOnly.left, kFeltOnly.top);
  EXPECT_GT(felt.g, felt.r + 40) << "the felt's green";
}

}  // namespace
}  // namespace tabletest
