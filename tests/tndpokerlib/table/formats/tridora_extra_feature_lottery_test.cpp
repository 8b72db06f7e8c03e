#include "tndpokerlib/table/formats/tridora_extra_feature_lottery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "libvint/core/device.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/popups/buyin/buyin_double_fixture.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/table/formats/view_random_seed.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"

namespace {

using tndpokerlib::CTridoraExtraFeatureLottery;

// The bodies of the double's jackpot script (tests/data/jackpot), in order.
std::vector<CTndVariant> ScriptBodies() {
  std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/jackpot/jackpot_sng.jsonl");
  std::vector<CTndVariant> bodies;
  for (std::string line; std::getline(in, line);) {
    CTndVariant record = jackpottest::ParseJson(line);
    CTndVariant* body = nullptr;
    if (record.TryGet("body", &body)) bodies.push_back(*body);
  }
  return bodies;
}

// The script's body with these tags and, when given, payLoad "type".
CTndVariant Body(const std::string& tag, const std::string& subTag, size_t nth = 1) {
  size_t seen = 0;
  for (const CTndVariant& body : ScriptBodies()) {
    CTndVariant* tags = nullptr;
    if (!const_cast<CTndVariant&>(body).TryGet("tags", &tags) || tags->Count() < 2) continue;
    if (tags->GetVector()[0]->ToString() == tag.c_str() && tags->GetVector()[1]->ToString() == subTag.c_str() &&
        ++seen == nth) {
      return body;
    }
  }
  return CTndVariant();
}

CTndVariant PayLoad(const CTndVariant& body) {
  CTndVariant* payload = nullptr;
  return const_cast<CTndVariant&>(body).TryGet("payLoad", &payload) ? *payload : CTndVariant();
}

CTndVariant Details(const CTndVariant& body) {
  CTndVariant payload = PayLoad(body);
  CTndVariant* details = nullptr;
  return payload.TryGet("lotteryDetails", &details) ? *details : CTndVariant();
}

CTndVariant ExtraHelloDetails() { return Details(Body("hello", "init")); }

CTndVariant With(CTndVariant details, const std::string& changes) {
  const CTndVariant replaced = jackpottest::ParseJson(changes);
  for (const auto& [key, value] : replaced.GetMap()) details.SetKey(key.c_str(), *value);
  return details;
}

// One ticket fits the queue 41 (buy-in 2.00, tag "tridoraFlash"); queue 42
// has no tags, so it fits nothing there.
constexpr const char* kTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
  [7001, "Jackpot 2.00", 4102444800, 200, {"trnids": [], "tags": ["tridoraFlash"]}, "active", 1767000000]]}})";

const std::set<uint32_t> kViewPosts = {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED,
                                       tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED,
                                       tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_STEP,
                                       tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED};
// The "tridoraFlash" item colours of the definition, by mode.
constexpr uint32_t kFlashColours[] = {0xFFB39DDB, 0xFF9FA8DA, 0xFF64B5F6, 0xFF4FC3F7,
                                      0xFF4DD0E1, 0xFF4DB6AC, 0xFF81C784};

class CExtraLotteryTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([this] { return m_wall.load(); });
    tndpokerlib::TndSetViewRandomSeedForTests(77);
    Receive(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
        {"sngId": 41, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "buyIn": 200,
                                "tournamentTags": ["tridoraFlash"]}},
        {"sngId": 42, "rules": {"tournamentType": "JPSNG", "game": "Omaha", "buyIn": 200}}]}})");
    Receive(kTickets);
    // The table's own record of what it was opened with; made mutable by
    // the test table, read-only through the interface.
    auto& parameters = const_cast<tndpokerlib::ITndPokerTable::CPokerTableParameters&>(*m_table.GetParameters());
    parameters.sngId = 41;
    parameters.tableId = 4711;
    parameters.tableJid = "table-4711@poker.localhost";
    m_root = PlaceList("tridoraExtraFeatureLotteryUIObjects", 800, 600);
    ASSERT_TRUE(m_root);
    MakeView();
  }
  void TearDown() override {
    if (m_view) Window(0).Get()->RemoveMessageCallback(m_view);
    m_view.reset();
    tndpokerlib::TndSetViewRandomSeedForTests(std::nullopt);
    platform::clock::UseSystemWallSource();
    jackpottest::CJackpotViewsTest::TearDown();
  }
  void MakeView() {
    if (m_view) Window(0).Get()->RemoveMessageCallback(m_view);
    ASSERT_TRUE(m_factories.tridoraExtraFeatureLottery);
    m_view = std::dynamic_pointer_cast<CTridoraExtraFeatureLottery>(m_factories.tridoraExtraFeatureLottery(m_table));
    ASSERT_TRUE(m_view);
    ASSERT_TRUE(m_view->Create(m_root, m_definitions));
    Window(0).Get()->AddMessageCallback(m_view);
  }
  void SetQueue(int32_t id) {
    const_cast<tndpokerlib::ITndPokerTable::CPokerTableParameters&>(*m_table.GetParameters()).sngId = id;
  }
  // Everything posted so far handed to the view, and what it posted on the
  // way, its own messages noted.
  void Settle() {
    for (int round = 0; round < 2; ++round) {
      for (uint32_t id : Delivered()) {
        if (kViewPosts.count(id) != 0) m_posts.push_back(id);
      }
    }
  }
  std::vector<uint32_t> TakePosts() {
    Settle();
    return std::exchange(m_posts, {});
  }
  // The fake clock and the stage on in frame steps, until `done` holds.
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
  void RunToPhase(int32_t phase, int64_t ms = 10000) {
    Run(ms, [&] { return m_view->GetPhase() == phase; });
  }
  libvint::CDisplayObject* Object(const std::string& suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(
        m_stage->FindObjectByName(TTndString<char>(("tridoraExtraFeatureLottery" + suffix).c_str())));
  }
  std::string Text(const std::string& suffix) {
    auto* text = dynamic_cast<libvint::CTextField*>(Object(suffix));
    return text ? std::string(text->GetText().c_str()) : std::string("(none)");
  }
  std::string ItemText(int32_t item) {
    auto* animation = Object("TridogonAnimation" + std::to_string(item));
    auto text = std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(animation, "0/2"));
    return text ? std::string(text->GetText().c_str()) : std::string("(none)");
  }
  void Click(const std::string& suffix) {
    m_stage->GetStageObject().Lock();
    Object(suffix)->PostMessage(514, CTndVariant());
    m_stage->GetStageObject().Unlock();
    Settle();
  }
  // The colour of an item's hexagon, above its prize text.
  SPixel ItemPixel(const platform::gpu::SRgbaImage& frame, int32_t item) {
    libvint::SRect bounds{};
    Object("TridogonAnimation" + std::to_string(item))->GetBounds(&m_stage->GetStageObject(), bounds);
    return PixelAt(frame, (bounds.left + bounds.right) / 2, bounds.top + (bounds.bottom - bounds.top) / 4);
  }
  static bool Near(const SPixel& pixel, uint32_t argb) {
    const auto close = [](int32_t a, uint32_t b) { return std::abs(a - static_cast<int32_t>(b & 0xFF)) <= 24; };
    return close(pixel.r, argb >> 16) && close(pixel.g, argb >> 8) && close(pixel.b, argb);
  }
  // The blink steps' start times and lengths, read back from the key frames.
  static std::vector<float> StepLengths(const CTndVariant& frames, size_t framesPerStep) {
    std::vector<float> lengths;
    const TndVariantVector& keys = frames.GetVector();
    for (size_t i = 0; i + framesPerStep <= keys.size(); i += framesPerStep) {
      CTndVariant* first = nullptr;
      CTndVariant* last = nullptr;
      keys[i]->TryGet("time", &first);
      keys[i + framesPerStep - 1]->TryGet("time", &last);
      lengths.push_back(last->ToFloat() - first->ToFloat());
    }
    return lengths;
  }
  // The view's call made on the window's thread, as the table makes it.
  template <class TCall>
  auto OnView(TCall call) {
    decltype(call()) result{};
    OnWindow([&] { result = call(); });
    return result;
  }
  // The offer up from the hello, at the choice.
  void Offer(const CTndVariant& details = ExtraHelloDetails()) {
    ASSERT_TRUE(OnView([&] { return m_view->PrepareOffer(details); }));
    ASSERT_TRUE(OnView([&] { return m_view->ShowOffer(details); }));
    TakePosts();
  }

  std::atomic<int64_t> m_wall{1767000000};
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTridoraExtraFeatureLottery> m_view;
  std::vector<uint32_t> m_posts;
};

// From the hello to the last extra: the choice with its texts, price,
// ticket and countdown; buying; the server's two draws growing each new
// hexagon and blinking it to the drawn mode's colour; the final screen; the
// first hand closing it. Frames of the offer and of a draw.
TEST_F(CExtraLotteryTest, AnOfferFromTheHelloThroughTwoDrawsToTheFirstHand) {
  const CTndVariant details = ExtraHelloDetails();
  EXPECT_FALSE(OnView([&] { return m_view->ShowOffer(With(details, R"({"extraAvailable": false})")); }))
      << "no extra to offer";
  ASSERT_TRUE(OnView([&] { return m_view->PrepareOffer(details); }));
  EXPECT_EQ(m_view->GetPhase(), 1);
  EXPECT_FALSE(Object("")->IsVisible()) << "prepared, not shown";
  EXPECT_FALSE(OnView([&] { return m_view->PrepareOffer(details); })) << "once";
  ASSERT_TRUE(OnView([&] { return m_view->ShowOffer(details); }));
  EXPECT_EQ(m_view->GetPhase(), 2);
  EXPECT_TRUE(m_view->IsShown());
  EXPECT_EQ(TakePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED,
                                                tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_STEP}));
  EXPECT_EQ(Text("TextDescription"), "Up to 5 times the prize: buy up to 2 extra draws at the buy-in.");
  EXPECT_EQ(Text("TextCurrentPrizePool"), "Prize pool: $300");
  EXPECT_EQ(ItemText(0), "$300") << "the jackpot lottery's prize, mode 4";
  EXPECT_EQ(Text("TextBuyInValue"), "$2");
  EXPECT_EQ(Text("TextTimeLeft"), "0:10");
  EXPECT_TRUE(Object("PaymentMethodSubLayout")->IsVisible());
  auto* ticket = dynamic_cast<tndpokerlib::CCheckBox2*>(Object("PaymentMethodTicketButton"));
  ASSERT_NE(ticket, nullptr);
  EXPECT_TRUE(ticket->IsSelected());
  EXPECT_FALSE(Object("PaymentMethodCashButton")->IsSelected());
  EXPECT_FALSE(Object("TridogonAnimation1")->IsVisible() && !ItemText(1).empty()) << "no second prize yet";
  EXPECT_FALSE(Object("ContainerConfirmationUI")->IsVisible());
  const platform::gpu::SRgbaImage offer = LockedFrame();
  Keep(offer, "extra_lottery_offer.png");
  EXPECT_TRUE(Near(ItemPixel(offer, 0), kFlashColours[4])) << "mode 4 in the queue's tag colour";
  EXPECT_FALSE(IsBlack(PixelAt(offer, 400, 60))) << "the panel";

  m_wall += 1;
  Run(300);
  EXPECT_EQ(Text("TextTimeLeft"), "0:09");

  Click("ButtonBuyIn");
  EXPECT_EQ(m_view->GetPhase(), 3);
  EXPECT_EQ(TakePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED}));
  EXPECT_FALSE(Object("ButtonBuyIn")->IsEnabled());
  EXPECT_FALSE(Object("ButtonCancel")->IsEnabled());
  EXPECT_TRUE(Object("ContainerConfirmationUI")->IsVisible());
  EXPECT_EQ(Text("TextConfirmedBuyInValue"), "$2");
  Click("ButtonBuyIn");
  EXPECT_EQ(m_view->GetPhase(), 3) << "a disabled button buys nothing";

  const CTndVariant firstDraw = Body("notify", "tour");
  ASSERT_TRUE(OnView([&] { return m_view->OnServerMessage(PayLoad(firstDraw), "notify", "tour"); }));
  EXPECT_EQ(m_view->GetPhase(), 4);
  EXPECT_EQ(m_view->GetExtraTimes(), 1);
  EXPECT_EQ(m_view->GetPrizePool(), 30000 + 800);
  EXPECT_EQ(m_view->GetIntroTime(), 2500) << "the shrinking of the first prize takes 500 ms of it";
  Run(250);
  EXPECT_EQ(m_view->GetPhase(), 4) << "the new hexagon still grows";
  Run(600, [&] { return !m_view->GetBlinkModes().empty(); });
  ASSERT_FALSE(m_view->GetBlinkModes().empty()) << "built once grown";
  EXPECT_EQ(m_view->GetBlinkModes(), (std::vector<int32_t>{3, 1, 4, 2})) << "the last entries of the order";
  Run(400);
  const platform::gpu::SRgbaImage draw = LockedFrame();
  Keep(draw, "extra_lottery_draw.png");
  RunToPhase(2);
  ASSERT_EQ(m_view->GetPhase(), 2) << "another extra is available";
  EXPECT_EQ(TakePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED}));
  EXPECT_EQ(ItemText(1), "$8");
  EXPECT_EQ(Text("TextCurrentPrizePool"), "Prize pool: $308");
  EXPECT_EQ(Text("TextTimeLeft"), "0:10") << "a new countdown";
  const platform::gpu::SRgbaImage drawn = LockedFrame();
  EXPECT_TRUE(Near(ItemPixel(drawn, 1), kFlashColours[2])) << "the drawn mode 2";
  EXPECT_TRUE(Near(ItemPixel(drawn, 0), kFlashColours[4]));

  Click("ButtonBuyIn");
  ASSERT_TRUE(OnView([&] { return m_view->OnServerMessage(PayLoad(Body("notify", "tour", 2)), "notify", "tour"); }));
  RunToPhase(5);
  ASSERT_EQ(m_view->GetPhase(), 5) << "the last extra";
  EXPECT_FALSE(Object("ContainerActionUI0")->IsVisible());
  EXPECT_TRUE(Object("ContainerConfirmationUI")->IsVisible());
  EXPECT_FALSE(Object("ContainerTimeLeft")->IsVisible());
  EXPECT_EQ(ItemText(2), "$50") << "mode 5, the second draw's last entry";
  TakePosts();

  // The first hand (told by the table's data state on the window's thread):
  // the offer goes, and the table is told once.
  OnWindow([&] {
    m_table.GetDataState()->DispatchEventWith(tndpokerlib::CTndPokerDataTableState::kHandChangedEvent, false, nullptr);
  });
  EXPECT_EQ(m_view->GetPhase(), 0);
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_FALSE(Object("")->IsVisible());
  EXPECT_EQ(TakePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED}));
}

// The blink sequence of a draw, over seeds: the Part's case (intro 3000
// after one extra, so 2500; final steps of 600 ms) gives the last four
// entries of the order with d slow steps, d from 1 to 3; a long intro adds
// shuffled runs of every mode before the order, and a huge one stays
// within 256 steps.
TEST_F(CExtraLotteryTest, TheBlinkSequenceFollowsTheIntroTime) {
  std::set<int32_t> slowCounts;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    tndpokerlib::TndSetViewRandomSeedForTests(seed);
    MakeView();
    Offer();
    Click("ButtonBuyIn");
    ASSERT_TRUE(OnView([&] { return m_view->OnServerMessage(PayLoad(Body("notify", "tour")), "notify", "tour"); }));
    Run(700, [&] { return !m_view->GetBlinkModes().empty(); });
    const int32_t d = m_view->GetFinalBlinkCount();
    slowCounts.insert(d);
    EXPECT_EQ(m_view->GetBlinkModes(), (std::vector<int32_t>{3, 1, 4, 2}));
    std::vector<float> expected(4, 120.0f);
    std::fill(expected.end() - d, expected.end(), 600.0f);
    EXPECT_EQ(StepLengths(m_view->GetBlinkKeyFrames(), 3), expected);
    RunToPhase(2);
    EXPECT_TRUE(OnView([&] { return m_view->Close(false); }));
    TakePosts();
  }
  EXPECT_EQ(slowCounts, (std::set<int32_t>{1, 2, 3})) << "d is drawn from 1 to 3";

  const std::vector<std::pair<int32_t, size_t>> intros = {{20000, 256}, {2000000000, 256}};
  for (const auto& [intro, most] : intros) {
    SCOPED_TRACE(intro);
    MakeView();
    Offer();
    Click("ButtonBuyIn");
    CTndVariant payload = PayLoad(Body("notify", "tour"));
    payload.SetKey("lotteryDetails",
                   With(Details(Body("notify", "tour")), R"({"totalIntroTime": )" + std::to_string(intro) + "}"));
    ASSERT_TRUE(OnView([&] { return m_view->OnServerMessage(payload, "notify", "tour"); }));
    Run(700, [&] { return !m_view->GetBlinkModes().empty(); });
    const std::vector<int32_t>& modes = m_view->GetBlinkModes();
    ASSERT_GT(modes.size(), 6u) << "a random prefix";
    EXPECT_LE(modes.size(), most);
    EXPECT_EQ(modes.size() % 6, 0u) << "whole runs";
    EXPECT_EQ(std::vector<int32_t>(modes.end() - 6, modes.end()), (std::vector<int32_t>{5, 0, 3, 1, 4, 2}));
    // The prefix is shuffled as a whole: each mode as often as there are runs.
    for (int32_t mode = 0; mode < 6; ++mode) {
      EXPECT_EQ(static_cast<size_t>(std::count(modes.begin(), modes.end() - 6, mode)), modes.size() / 6 - 1) << mode;
    }
    EXPECT_TRUE(OnView([&] { return m_view->Close(false); }));
    TakePosts();
  }
}

// What the server may send wrongly is refused without touching anything
// beyond the lists; a short screen time never opens the offer.
TEST_F(CExtraLotteryTest, OffersAndDrawsThatCannotBeShownAreRefused) {
  EXPECT_FALSE(OnView([&] { return m_view->PrepareOffer(With(ExtraHelloDetails(), R"({"extraScreenTime": 2})")); }))
      << "declined at once";
  EXPECT_EQ(m_view->GetPhase(), 0);
  EXPECT_TRUE(OnView([&] { return m_view->PrepareOffer(With(ExtraHelloDetails(), R"({"extraScreenTime": "3"})")); }))
      << "3 s is enough";
  MakeView();
  const std::vector<std::pair<const char*, std::string>> offers = {
      {"4 entries for 7 modes", R"({"eliminationOrder": [3, 0, 6, 4]})"},
      {"no order", R"({"eliminationOrder": null})"},
      {"a drawn mode out of range", R"({"eliminationOrder": [3, 0, 6, 1, 5, 2, 9]})"},
      {"a negative drawn mode", R"({"eliminationOrder": [3, 0, 6, 1, 5, 2, -1]})"},
      {"a drawn mode without value", R"({"modeList": [{}, {}, {}, {}, {}, {}, {}]})"},
      {"a short screen time, never prepared", R"({"extraScreenTime": 1})"},
  };
  for (const auto& [name, changes] : offers) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(OnView([&] { return m_view->ShowOffer(With(ExtraHelloDetails(), changes)); }));
    EXPECT_FALSE(m_view->IsShown());
  }
  // Never prepared: ShowOffer prepares first, with the queue's price.
  MakeView();
  ASSERT_TRUE(OnView([&] { return m_view->ShowOffer(ExtraHelloDetails()); }));
  EXPECT_EQ(m_view->GetPhase(), 2);
  EXPECT_EQ(Text("TextBuyInValue"), "$2");
  TakePosts();
  Click("ButtonBuyIn");
  TakePosts();
  const CTndVariant draw = PayLoad(Body("notify", "tour"));
  const std::vector<std::pair<const char*, std::string>> draws = {
      {"another instance", R"({"instance": "other"})"},
      {"not a draw", R"({"type": "waitforplayers"})"},
      {"no details", R"({"lotteryDetails": null})"},
  };
  for (const auto& [name, changes] : draws) {
    SCOPED_TRACE(name);
    CTndVariant payload = With(draw, changes);
    if (changes.find("null") != std::string::npos) payload.GetMapPtr()->erase("lotteryDetails");
    EXPECT_FALSE(OnView([&] { return m_view->OnServerMessage(payload, "notify", "tour"); }));
  }
  const std::vector<std::pair<const char*, std::string>> details = {
      {"lists of different lengths", R"({"eliminationOrder": [5, 0, 3]})"},
      {"a drawn mode out of range", R"({"eliminationOrder": [5, 0, 3, 1, 4, 6]})"},
      {"an empty order", R"({"eliminationOrder": [], "modeList": []})"},
  };
  for (const auto& [name, changes] : details) {
    SCOPED_TRACE(name);
    CTndVariant payload = draw;
    payload.SetKey("lotteryDetails", With(Details(Body("notify", "tour")), changes));
    EXPECT_FALSE(OnView([&] { return m_view->OnServerMessage(payload, "notify", "tour"); }));
    EXPECT_EQ(m_view->GetPhase(), 3);
  }
  EXPECT_FALSE(
      OnView([&] { return m_view->OnServerMessage(With(draw, R"({"instance": "other"})"), "jpsngextra", "error"); }));
  EXPECT_EQ(m_view->GetPhase(), 3) << "another table's error";
  // An entry of the order that is not a mode still lets the drawn one blink.
  CTndVariant payload = draw;
  payload.SetKey("lotteryDetails",
                 With(Details(Body("notify", "tour")), R"({"eliminationOrder": [5, "x", -4, 1, 4, 2]})"));
  ASSERT_TRUE(OnView([&] { return m_view->OnServerMessage(payload, "notify", "tour"); }));
  RunToPhase(2);
  EXPECT_EQ(m_view->GetPhase(), 2);
  EXPECT_EQ(m_view->GetBlinkModes().back(), 2);
}

// Switching the extras off in the settings declines the open offer; an
// offer without a usable ticket hides the choice; the jurisdiction's
// native amount beside the price, left out for a rate that cannot divide.
TEST_F(CExtraLotteryTest, SettingsTicketsAndNativeCurrency) {
  Offer();
  m_stage->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                       jackpottest::ParseJson(R"({"enableTridoraExtraFeature": true})"));
  Settle();
  EXPECT_TRUE(m_view->IsShown());
  libvint::CBoss::GetInstance()->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                                             jackpottest::ParseJson(R"({"enableTridoraExtraFeature": false})"));
  Settle();
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_EQ(TakePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED}));

  SetQueue(42);
  MakeView();
  Offer();
  EXPECT_FALSE(Object("PaymentMethodSubLayout")->IsVisible()) << "no ticket fits queue 42";
  EXPECT_TRUE(Object("ContainerActionUI0")->IsVisible());
}

// A turn of the device during the draw's colour animation, through the
// orientation seam: the offer is rebuilt on the portrait stage's objects
// and the blink goes on from where it stopped with the same colours; the
// rebuilt shrink of the previous prize takes another 500 ms of the intro.
TEST_F(CExtraLotteryTest, ARotationDuringTheBlinkContinuesTheSameSequence) {
  auto portrait = std::make_shared<libvint::CStage>(Window(0).Get());
  portrait->SetSize(800, 600);
  portrait->SetViewportRect({0, 0, 800, 600});
  CTndVariant* records = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("tridoraExtraFeatureLotteryUIObjects", &records));
  auto root =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*records->GetVector()[0]));
  ASSERT_TRUE(root);
  portrait->GetStageObject().Lock();
  portrait->AddChild(root);
  root->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  root->Layout(0, 0, 800, 600);
  root->SetVisible(false);
  portrait->GetStageObject().Unlock();

  Offer();
  Click("ButtonBuyIn");
  ASSERT_TRUE(OnView([&] { return m_view->OnServerMessage(PayLoad(Body("notify", "tour")), "notify", "tour"); }));
  Run(700, [&] { return !m_view->GetBlinkModes().empty(); });
  Run(100);
  ASSERT_EQ(m_view->GetPhase(), 4);
  const std::vector<int32_t> modes = m_view->GetBlinkModes();
  const CTndVariant frames = m_view->GetBlinkKeyFrames();
  const int32_t intro = m_view->GetIntroTime();
  EXPECT_EQ(TakePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED}));
  bool hiddenWhileTurning = false;

  // The table turns its views on its window's message thread, so the ends
  // that the stops report come after both calls.
  OnWindow([&] {
    libvint::CDevice::GetInstance()->SetOrientationForTests(1);
    m_view->SetOrientation(2);
    hiddenWhileTurning = !Object("")->IsVisible();
    m_view->Resize(1, portrait.get());
  });
  Settle();
  EXPECT_TRUE(hiddenWhileTurning) << "hidden while the stage changes";
  EXPECT_TRUE(root->IsVisible());
  EXPECT_EQ(m_view->GetPhase(), 4);
  EXPECT_EQ(m_view->GetBlinkModes(), modes) << "the same sequence";
  EXPECT_TRUE(m_view->GetBlinkKeyFrames().Equals(frames));
  EXPECT_EQ(m_view->GetIntroTime(), intro - 500);
  EXPECT_TRUE(TakePosts().empty()) << "no attention messages on a redraw";
  for (int i = 0; i < 400 && m_view->GetPhase() == 4; ++i) {
    m_nowNs += 10 * 1000000;
    portrait->GetStageObject().Lock();
    portrait->AdvanceTime(10);
    portrait->GetStageObject().Unlock();
    Settle();
  }
  EXPECT_EQ(m_view->GetPhase(), 2) << "the blink ended on the portrait stage";
  auto* prize = dynamic_cast<libvint::CTextField*>(
      portrait->FindObjectByNameUnder("tridoraExtraFeatureLotteryTextCurrentPrizePool", root.get()));
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(std::string(prize->GetText().c_str()), "Prize pool: $308");
  OnWindow([&] {
    libvint::CDevice::GetInstance()->SetOrientationForTests(2);
    m_view->SetOrientation(1);
    m_view->Resize(2, m_stage.get());
  });
}

}  // namespace

namespace {

using ExtraLotteryAtTheDoubleTest = buyintest::TBuyInDoubleTest<CExtraLotteryTest>;

// The commands the double receives over prosody: a decline for a short
// screen time, a buy by the one usable ticket, a buy in cash after choosing
// the ticket and then cash, a cancel; the double's error reply closing the
// offer with one 109428.
TEST_F(ExtraLotteryAtTheDoubleTest, TheChoicesReachTheDoubleAndItsErrorClosesTheOffer) {
  Connect();
  const auto command = [&](int nth) {
    const CTndVariant commands = Commands("jpsngextra", nth);
    EXPECT_GE(commands.Count(), static_cast<size_t>(nth));
    if (commands.Count() < static_cast<size_t>(nth)) return CTndVariant();
    CTndVariant* record = commands.GetVector()[static_cast<size_t>(nth - 1)].get();
    CTndVariant* params = nullptr;
    EXPECT_TRUE(record->TryGet("params", &params));
    CTndVariant* to = nullptr;
    EXPECT_TRUE(record->TryGet("to", &to));
    EXPECT_EQ(std::string(to->ToString().c_str()).rfind("table-4711@poker.localhost", 0), 0u);
    return params ? *params : CTndVariant();
  };
  const auto text = [](const CTndVariant& params, const char* key) {
    CTndVariant* value = nullptr;
    return const_cast<CTndVariant&>(params).TryGet(key, &value) ? std::string(value->ToString().c_str())
                                                                : std::string("(none)");
  };

  EXPECT_FALSE(OnView([&] { return m_view->PrepareOffer(With(ExtraHelloDetails(), R"({"extraScreenTime": 2})")); }));
  CTndVariant params = command(1);
  EXPECT_EQ(text(params, "extra"), "false");
  EXPECT_EQ(text(params, "buyInType"), "real");
  EXPECT_EQ(text(params, "tid"), "4711");
  EXPECT_EQ(text(params, "instance"), "inst");

  Offer();
  Click("ButtonBuyIn");
  params = command(2);
  EXPECT_EQ(text(params, "extra"), "true");
  EXPECT_EQ(text(params, "buyInType"), "ticket");
  EXPECT_EQ(text(params, "ticketId"), "7001");
  // The double's answer, as the table hands it over.
  const CTndVariant ok = TableMessage("jpsngextra", 1);
  CTndVariant* tags = nullptr;
  ASSERT_TRUE(const_cast<CTndVariant&>(ok).TryGet("tags", &tags));
  EXPECT_EQ(tags->GetVector()[1]->ToString(), "ok");
  EXPECT_TRUE(OnView([&] { return m_view->OnServerMessage(PayLoad(ok), "jpsngextra", "ok"); })) << "acknowledged";
  EXPECT_EQ(m_view->GetPhase(), 3);

  ASSERT_TRUE(OnView([&] { return m_view->OnServerMessage(PayLoad(Body("notify", "tour")), "notify", "tour"); }));
  RunToPhase(2);
  ASSERT_EQ(m_view->GetPhase(), 2);
  Click("PaymentMethodTicketButton");
  Click("PaymentMethodCashButton");
  Click("ButtonBuyIn");
  params = command(3);
  EXPECT_EQ(text(params, "extra"), "true");
  EXPECT_EQ(text(params, "buyInType"), "real") << "cash chosen last";
  EXPECT_EQ(text(params, "ticketId"), "(none)");
  TakePosts();

  ASSERT_NE(m_double.Control("POST", "jpsngextra", R"({"status": "error", "errorcode": "EXTRA_NOT_ALLOWED"})")
                .find("\"ok\": true"),
            std::string::npos);
  OnView([&] { return m_view->Close(false); });
  TakePosts();
  Offer();
  Click("ButtonBuyIn");
  command(4);
  // The double's first error reply, as the connection received it.
  CTndVariant error;
  ASSERT_TRUE(m_xmppPoster->WaitFor([&](const tndpokerlib::testing::SPosted& post) {
    if (post.id != tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) return false;
    const std::shared_ptr<CTndVariant> shared = post.data.GetShared();
    CTndVariant* record = nullptr;
    CTndVariant* received = nullptr;
    if (!shared || !shared->TryGet("data", &record) || !record->TryGet("tags", &received) || received->Count() < 2)
      return false;
    if (received->GetVector()[0]->ToString() != "jpsngextra" || received->GetVector()[1]->ToString() != "error")
      return false;
    error = *record;
    return true;
  }));
  TakePosts();
  EXPECT_TRUE(OnView([&] { return m_view->OnServerMessage(PayLoad(error), "jpsngextra", "error"); }));
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_EQ(TakePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED}))
      << "once";
  EXPECT_EQ(Commands("jpsngextra", 4).Count(), 4u) << "no decline for an error";

  Offer();
  Click("ButtonCancel");
  params = command(5);
  EXPECT_EQ(text(params, "extra"), "false");
  EXPECT_EQ(text(params, "buyInType"), "real");
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_FALSE(Object("")->IsVisible());
  EXPECT_EQ(TakePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED}));
}

// Left alone, the offer's countdown ends at 0:00 and stops there: the offer
// stays open and nothing goes to the server, which ends the offer with its
// next hand or takes a late choice.
TEST_F(ExtraLotteryAtTheDoubleTest, ARunOutCountdownStopsAtZeroAndSendsNothing) {
  Connect();
  Offer();
  EXPECT_EQ(Text("TextTimeLeft"), "0:10");
  m_wall += 9;
  Run(300);
  EXPECT_EQ(Text("TextTimeLeft"), "0:01");
  m_wall += 1;
  Run(300);
  EXPECT_EQ(Text("TextTimeLeft"), "0:00");
  EXPECT_EQ(Object("ContainerTimeLeft")->GetTimerInterval(), 0) << "the countdown stopped";
  m_wall += 5;
  Run(300);
  EXPECT_EQ(Text("TextTimeLeft"), "0:00");
  EXPECT_EQ(m_view->GetPhase(), 2);
  EXPECT_TRUE(m_view->IsShown());
  EXPECT_TRUE(Object("ButtonBuyIn")->IsEnabled());
  EXPECT_EQ(TakePosts(), (std::vector<uint32_t>{})) << "the offer did not end";
  // The first command the double sees is the late buy: no decline went first.
  Click("ButtonBuyIn");
  const CTndVariant commands = Commands("jpsngextra", 1);
  ASSERT_GE(commands.Count(), 1u);
  CTndVariant* params = nullptr;
  CTndVariant* extra = nullptr;
  ASSERT_TRUE(commands.GetVector()[0]->TryGet("params", &params) && params->TryGet("extra", &extra));
  EXPECT_EQ(std::string(extra->ToString().c_str()), "true");
}

}  // namespace
