#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/edit_box.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/window_messages.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/table/closing_window_stage.h"
#include "tests/tndpokerlib/table/seats/hud_service_double.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/hud_view_factories.h"
#include "tndpokerlib/table/seats/poker_table_hud_stats_hover_info_box.h"
#include "tndpokerlib/table/seats/poker_table_hud_stats_popup.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/poker_table_player_hud_elements.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace {

using tndpokerlib::CTndPokerTableHUDStatsHoverInfoBox;
using tndpokerlib::CTndPokerTableHUDStatsPopup;
using tndpokerlib::CTndPokerTablePlayerContainer;
using tndpokerlib::CTndPokerTablePlayerHUDElements;
using tndpokerlib::testing::Compact;
using tndpokerlib::testing::GameState;

constexpr uint32_t kEnter = 2304;
constexpr uint32_t kLeave = 675;
// Above 2^32, with the low 32 bits of another table's id.
constexpr uint64_t kTableId = (uint64_t{1} << 32) + 5;

// The test table with its seat views reachable, as the HUD moves to them,
// and the avatars' visibility set by the test.
class CHudTestTable : public seatstest::CViewsTestTable {
 public:
  bool GetPlayerContainer(int32_t index, std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer>& out) override {
    if (index < 0 || static_cast<size_t>(index) >= seats.size()) return false;
    out = seats[static_cast<size_t>(index)];
    return true;
  }
  bool IsAvatarVisible() override { return avatars; }

  std::vector<std::shared_ptr<CTndPokerTablePlayerContainer>> seats;
  bool avatars = true;
};

// The asset set's base table on its designed game stage (2048 x 1152 in the
// 800 x 600 window) with nine seat views, each with the HUD elements the
// registered factory makes, on a HUD-service double; the HUD's hover delay
// runs on the test's juggler.
class CHudTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    CTndPokerTablePlayerContainer::ResetSharedTablesForTests();
    CTndPokerTablePlayerHUDElements::ResetSharedStateForTests();
    m_savedSeatFactories = tndpokerlib::TndGetSeatChildFactories();
    tndpokerlib::STndTableControlFactories factories;
    tndpokerlib::TndRegisterHUDViewFactories(factories);
    m_hoverFactory = factories.hudHoverPopup;
    m_popupFactory = factories.hudStatsPopup;
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTableHUDServiceGuid, m_hud));
    std::vector<std::pair<std::string, std::string>> pictures = {{"table/seat", "table/table_seat.png"},
                                                                 {"table/felt", "table/table_felt.png"},
                                                                 {"table/hudNotes", "table/hud_notes.png"},
                                                                 {"table/hudEdit", "table/hud_edit.png"}};
    for (int i = 1; i <= 6; ++i) {
      pictures.emplace_back("table/hudTag" + std::to_string(i), "table/hud_tag_" + std::to_string(i) + ".png");
    }
    ASSERT_NO_FATAL_FAILURE(LoadFontAndPictures(pictures));
    CTndVariant texts;
    texts.SetKey("hud.description.vpip", "Voluntarily put money in the pot");
    texts.SetKey("hud.description.pfr", "Pre-flop raise");
    texts.SetKey("hud.profile.loose.vpip", "Plays many hands");
    texts.SetKey("hud.profile.loose.af", "Bets and raises often");
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(texts, "");

    ASSERT_NO_FATAL_FAILURE(ReadTableDefinitions(m_definitions));
    ASSERT_NO_FATAL_FAILURE(AddGameStage(m_definitions));
    // The UI-layout stage's objects (the popup and the hover box's container) over the game's.
    libvint::RegisterWidgetCreators(Creator());
    CTndVariant* ui = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("stageUILayoutLandscape", &ui));
    auto uiRoot = Creator().CreateFromDefinition(*ui->GetVector()[0]);
    ASSERT_NE(uiRoot, nullptr);
    m_stage->AddChild(uiRoot);
    m_stage->RequestLayout();
    Frame();
    m_table.SetTableId(kTableId);
    m_hud->subscribed.insert(kTableId);
    m_hud->tagColors[4] = 0xFFE04040;
  }
  void TearDown() override {
    m_table.seats.clear();
    tndpokerlib::TndReleasePokerServiceContainer();
    tndpokerlib::TndSetSeatChildFactories(m_savedSeatFactories);
    seatstest::CSeatViewsTest::TearDown();
  }

  static const CTndVariant& Member(const CTndVariant& record, const char* key) {
    CTndVariant* value = nullptr;
    EXPECT_TRUE(record.TryGet(key, &value)) << key;
    static const CTndVariant empty;
    return value ? *value : empty;
  }
  // Nine seat views as the table makes them on `stage` (the test's by
  // default), fed with `body`'s model.
  void MakeSeats(const std::string& body, libvint::IStage* stage = nullptr) {
    if (stage == nullptr) stage = m_stage.get();
    ASSERT_TRUE(m_table.Apply(body));
    const CTndVariant& common = Member(m_definitions, "playerCommonConfig");
    const CTndVariant& layouts = Member(Member(m_definitions, "playerSeatConfig"), "9");
    for (int32_t i = 0; i < 9; ++i) {
      auto seat = std::make_shared<CTndPokerTablePlayerContainer>(&m_table);
      seat->SetJuggler(&m_juggler);
      seat->Build(common);
      ASSERT_TRUE(
          seat->Create(stage->FindObjectByNameShared(("tablePlayerPos" + std::to_string(i)).c_str()), m_definitions));
      seat->SetSeatIndex(i);
      seat->Configure(*layouts.GetVector()[static_cast<size_t>(i)], common, 2, 9);
      m_table.seats.push_back(seat);
      ASSERT_NE(Hud(i), nullptr) << "the factory gave seat " << i << " its HUD";
      Hud(i)->SetJuggler(&m_juggler);
    }
    for (const auto& seat : m_table.seats) {
      if (auto* state = m_table.GetDataTableState()->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()))) {
        seat->Update(*state);
      }
    }
    m_stage->RequestLayout();
    Frame();
  }
  CTndPokerTablePlayerHUDElements* Hud(size_t seat) {
    return dynamic_cast<CTndPokerTablePlayerHUDElements*>(m_table.seats[seat]->GetHUDElements());
  }
  const CTndPokerTablePlayerHUDElements::SHUDElementsParts& Parts(size_t seat) { return *Hud(seat)->GetCurrentParts(); }
  // Every seat's HUD told that statistics arrived, as the service tells every window.
  void StatsArrived(uint64_t tableId = kTableId) {
    CTndVariant data(TndVariantMap{});
    data.SetKey("tid", tableId);
    for (size_t i = 0; i < m_table.seats.size(); ++i)
      Hud(i)->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_STATS_UPDATED, data);
  }
  std::vector<CTndVariant> PostedPayloads(uint32_t id) {
    std::vector<CTndVariant> found;
    for (const auto& message : Posted()) {
      if (message.id == id) found.push_back(message.data);
    }
    return found;
  }
  static std::string Json(const CTndVariant& value) {
    CTndVariant record(TndVariantMap{});
    record.SetKey("v", value);
    return TndObjectToJson(CTndObject(&record.GetMap()));
  }
  static tndpokerlib::SHUDPlayerStats Stats(float vpip, float pfr, float threeBet, int32_t profileTag = 4) {
    tndpokerlib::SHUDPlayerStats stats;
    stats.hands = 120;
    stats.profileTag = profileTag;
    stats.vpip = vpip;
    stats.pfr = pfr;
    stats.threeBet = threeBet;
    return stats;
  }
  std::shared_ptr<CTndPokerTableHUDStatsPopup> MakePopup() {
    auto popup = std::dynamic_pointer_cast<CTndPokerTableHUDStatsPopup>(m_popupFactory(m_table));
    EXPECT_TRUE(popup);
    if (!popup) return nullptr;
    EXPECT_TRUE(popup->Create(m_stage->FindObjectByNameShared("tableHUDStatsPopup"), m_definitions));
    return popup;
  }
  static std::string Text(const libvint::CTextField* text) { return text ? text->GetText().c_str() : "?"; }
  static std::string Text(const std::shared_ptr<libvint::CTextField>& text) {
    return text ? text->GetText().c_str() : "?";
  }

  CHudTestTable m_table;
  std::shared_ptr<seatstest::CHUDServiceDouble> m_hud = std::make_shared<seatstest::CHUDServiceDouble>();
  tndpokerlib::STndSeatChildFactories m_savedSeatFactories;
  tndpokerlib::STndTableControlFactories::TViewFactory m_hoverFactory;
  tndpokerlib::STndTableControlFactories::TViewFactory m_popupFactory;
  CTndVariant m_definitions;
};

// Names s0..s8 seated at nine seats (the hero at seat 0), seat 7 empty.
std::string NineWithSevenEmpty() { return GameState("init", Compact(9, {{1, "[1,1,1,1,1,1,1,0,1]"}})); }

TEST(HudStatText, ShowsTheWholePartOrADashWithoutValue) {
  struct SCase {
    float value;
    const char* text;
  };
  for (const SCase& c : {SCase{23.9f, "23"}, SCase{0.0f, "0"}, SCase{-1.0f, "-"}, SCase{100.0f, "100"},
                         SCase{std::nanf(""), "-"}, SCase{3e12f, "2147483647"}}) {
    EXPECT_EQ(CTndPokerTablePlayerHUDElements::FormatStat(c.value).c_str(), std::string(c.text)) << c.value;
  }
}

// Advanced and standard modes across the nine seats: numbers, the profile
// tag's colour, notes and tag icons (never on the hero's seat), an empty seat
// and a seat without statistics; the mode follows 109108.
TEST_F(CHudTest, ModesNotesAndTagsAcrossNineSeats) {
  m_hud->mode = 2;
  m_hud->stats[{kTableId, "s3"}] = Stats(23.9f, -1.0f, 7.5f);
  m_hud->stats[{kTableId, "s4"}] = Stats(50.0f, 12.0f, 3.0f);
  m_hud->stats[{kTableId, "s0"}] = Stats(10.0f, 10.0f, 10.0f);
  m_hud->notes["s4"] = {"calls too much", 0};
  m_hud->notes["s3"] = {"", 3};
  m_hud->notes["s0"] = {"my own note", 2};
  MakeSeats(NineWithSevenEmpty());
  for (size_t i = 0; i < 9; ++i) EXPECT_FALSE(Hud(i)->IsShown()) << "hidden until statistics arrive " << i;
  StatsArrived();
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(Hud(i)->IsShown(), i != 7) << "shown with the seat's player " << i;

  const auto& s3 = Parts(3);
  ASSERT_EQ(s3.items.size(), 3u);
  EXPECT_TRUE(s3.root->IsVisible());
  EXPECT_TRUE(s3.advancedContainer->IsVisible());
  EXPECT_FALSE(s3.standardContainer->IsVisible());
  EXPECT_EQ(Text(s3.items[0].second), "23");
  EXPECT_EQ(Text(s3.items[1].second), "-");
  EXPECT_EQ(Text(s3.items[2].second), "7");
  EXPECT_EQ(s3.items[1].first->GetColor(), 4280580020u) << "the PFR item in \"colorPfr\"";
  EXPECT_TRUE(s3.tag->IsVisible());
  EXPECT_EQ(std::string(s3.tag->GetTextureName().c_str()), "table/hudTag3");
  EXPECT_FALSE(s3.notes->IsVisible()) << "no note";

  const auto& s4 = Parts(4);
  EXPECT_TRUE(s4.notes->IsVisible());
  EXPECT_EQ(std::string(s4.notes->GetTooltip().c_str()), "calls too much");
  EXPECT_FALSE(s4.tag->IsVisible()) << "tag 0 shows no mark";
  const auto& s5 = Parts(5);
  EXPECT_FALSE(s5.advancedContainer->IsVisible() || s5.standardContainer->IsVisible()) << "no statistics";
  const auto& hero = Parts(0);
  EXPECT_TRUE(hero.advancedContainer->IsVisible());
  EXPECT_FALSE(hero.notes->IsVisible() || hero.tag->IsVisible()) << "never on the hero's own seat";
  // The HUD sits over its seat's plate.
  auto* seatRoot = dynamic_cast<libvint::CDisplayObject*>(m_table.seats[4]->GetRootObject().get());
  ASSERT_NE(seatRoot, nullptr);
  EXPECT_EQ(s4.root->GetX(), seatRoot->GetX());
  EXPECT_EQ(s4.root->GetY(), seatRoot->GetY());

  m_hud->mode = 1;
  for (size_t i = 0; i < 9; ++i)
    Hud(i)->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_MODE_CHANGED, CTndVariant(1));
  EXPECT_TRUE(s3.standardContainer->IsVisible());
  EXPECT_FALSE(s3.advancedContainer->IsVisible());
  EXPECT_EQ(s3.standardIndicator->GetColor(), 0xFFE04040u) << "the service's colour of profile tag 4";
  m_hud->mode = 0;
  Hud(3)->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_MODE_CHANGED, CTndVariant(0));
  EXPECT_FALSE(s3.standardContainer->IsVisible() || s3.advancedContainer->IsVisible());
  EXPECT_TRUE(s3.tag->IsVisible()) << "icons stay with the HUD off";

  // New notes for s5 only refresh s5.
  m_hud->stats[{kTableId, "s5"}] = Stats(1, 2, 3);
  m_hud->notes["s5"] = {"nit", 5};
  CTndVariant notes(TndVariantMap{});
  CTndVariant aliases;
  aliases.PushBack("s5");
  notes.SetKey("aliases", aliases);
  for (size_t i = 0; i < 9; ++i) Hud(i)->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_NOTES_UPDATED, notes);
  EXPECT_TRUE(s5.notes->IsVisible());
  EXPECT_EQ(std::string(s5.tag->GetTextureName().c_str()), "table/hudTag5");
}

// The edit icon only with avatars hidden, the HUD off, no note and no tag.
TEST_F(CHudTest, TheEditIconNeedsHiddenAvatarsTheHudOffAndNoNoteOrTag) {
  struct SCase {
    bool avatars;
    int32_t mode;
    const char* note;
    int32_t tag;
    bool edit;
  };
  const SCase cases[] = {
      {false, 0, "", 0, true},   {true, 0, "", 0, false},  {false, 1, "", 0, false},
      {false, 0, "x", 0, false}, {false, 0, "", 2, false},
  };
  m_hud->stats[{kTableId, "s2"}] = Stats(1, 2, 3);
  MakeSeats(NineWithSevenEmpty());
  StatsArrived();
  for (const SCase& c : cases) {
    m_table.avatars = c.avatars;
    m_hud->mode = c.mode;
    m_hud->notes["s2"] = {c.note, c.tag};
    Hud(2)->Refresh();
    EXPECT_EQ(Parts(2).edit->IsVisible(), c.edit) << c.avatars << c.mode << c.note << c.tag;
  }
}

// A replay or a watched table shows no statistics and asks for none; the
// icons still follow the note and tag. Without a subscription the HUD waits
// for the statistics of its own 64-bit table id.
TEST_F(CHudTest, BlockedTablesAndTheSubscriptionDecideWhatShows) {
  m_hud->mode = 2;
  m_hud->stats[{kTableId, "s3"}] = Stats(30, 20, 10);
  m_hud->notes["s3"] = {"bluffs", 1};
  m_table.replayer = true;
  m_hud->subscribed.clear();
  MakeSeats(NineWithSevenEmpty());
  StatsArrived();
  EXPECT_TRUE(Hud(3)->IsShown()) << "blocked tables need no subscription";
  EXPECT_FALSE(Parts(3).advancedContainer->IsVisible());
  EXPECT_TRUE(Parts(3).notes->IsVisible());
  EXPECT_TRUE(Parts(3).tag->IsVisible());
  EXPECT_EQ(m_hud->statsQueries, 0);
  for (auto& seat : m_table.seats) seat->Show(false);
  m_table.seats.clear();

  m_table.replayer = false;
  MakeSeats(NineWithSevenEmpty());
  StatsArrived();
  EXPECT_FALSE(Hud(3)->IsShown()) << "not subscribed yet";
  m_hud->subscribed.insert(kTableId);
  StatsArrived(5);
  EXPECT_FALSE(Hud(3)->IsShown()) << "another table's, with the same low 32 bits";
  StatsArrived();
  EXPECT_TRUE(Hud(3)->IsShown());
  EXPECT_EQ(Text(Parts(3).items[0].second), "30");
  EXPECT_FALSE(Hud(7)->IsShown()) << "an empty seat never shows its HUD";
  EXPECT_FALSE(Hud(7)->Show(true));
}

// Clicks on each part post 109242 with its payload; other senders pass on.
TEST_F(CHudTest, ClicksAskForThePopupWithTheirPayloads) {
  m_hud->mode = 2;
  m_hud->stats[{kTableId, "s3"}] = Stats(30, 20, 10);
  MakeSeats(NineWithSevenEmpty());
  StatsArrived();
  Posted();
  const auto& parts = Parts(3);
  struct SCase {
    libvint::IDisplayObject* sender;
    const char* payload;
  };
  const SCase cases[] = {
      {parts.edit.get(), R"({"v":{"focusNotesEditor":true,"idxPlayer":3,"showNotes":true}})"},
      {parts.notes.get(), R"({"v":{"focusNotesEditor":true,"idxPlayer":3,"showNotes":true}})"},
      {parts.tag.get(), R"({"v":{"idxPlayer":3,"showNotes":true}})"},
      {parts.standardContainer.get(), R"({"v":{"idxPlayer":3,"showNotes":false}})"},
      {parts.advancedContainer.get(), R"({"v":{"idxPlayer":3,"showNotes":false}})"},
      {parts.items[1].first.get(), R"({"v":{"idxPlayer":3}})"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Hud(3)->OnMessage(c.sender, platform::kMsgLeftButtonUp, CTndVariant()), 0);
    const auto posted = PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP);
    ASSERT_EQ(posted.size(), 1u) << c.payload;
    EXPECT_EQ(Json(posted[0]), c.payload);
  }
  EXPECT_EQ(Hud(3)->OnMessage(parts.root.get(), platform::kMsgLeftButtonUp, CTndVariant()), -1);
}

// A rest on an advanced item asks for the hover box after the delay; leaving
// first cancels it and always posts {"show": false}; a HUD gone before its
// delay ends leaves a call that does nothing.
// The engine hands presses and hovers only to touchable objects, which no
// definition can ask for: the HUD makes its statistics and icons so.
TEST_F(CHudTest, ThePointerFindsTheStatisticsAndTheNotesIcon) {
  m_hud->mode = 2;
  m_hud->stats[{kTableId, "s4"}] = Stats(30, 21.5f, 10);
  m_hud->notes["s4"] = {"calls too much", 0};
  MakeSeats(NineWithSevenEmpty());
  StatsArrived();
  m_stage->RequestLayout();
  Frame();
  const auto& parts = Parts(4);
  ASSERT_EQ(parts.items.size(), 3u);
  for (libvint::CDisplayObject* object : {parts.items[0].first.get(), parts.items[2].first.get(), parts.notes.get()}) {
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    const libvint::SPoint middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    EXPECT_EQ(m_stage->FindObjectAtPoint(m_stage.get(), middle), object) << middle.x << "," << middle.y;
  }
}

TEST_F(CHudTest, HoverDelayPostsTheBoxAndLeavingCancelsIt) {
  m_hud->mode = 2;
  m_hud->stats[{kTableId, "s4"}] = Stats(30, 21.5f, 10);
  m_hud->stats[{kTableId, "s5"}] = Stats(30, 21.5f, 10);
  MakeSeats(NineWithSevenEmpty());
  StatsArrived();
  m_stage->RequestLayout();
  Frame();
  Posted();
  const auto& parts = Parts(4);
  EXPECT_EQ(Hud(4)->OnMessage(parts.items[1].first.get(), kEnter, CTndVariant()), 0);
  m_juggler.AdvanceTime(399);
  EXPECT_TRUE(PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER).empty()) << "before the delay";
  m_juggler.AdvanceTime(1);
  auto posted = PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER);
  ASSERT_EQ(posted.size(), 1u);
  libvint::SRect bounds;
  parts.items[1].first->GetBounds(nullptr, bounds);
  const CTndVariant& hover = posted[0];
  EXPECT_TRUE(Member(hover, "show").ToBool());
  EXPECT_EQ(std::string(Member(hover, "value").ToString().c_str()), "21");
  EXPECT_EQ(Member(hover, "statIdx").ToInt32(), 1);
  EXPECT_EQ(Member(hover, "clientSeatIdx").ToInt32(), 4);
  EXPECT_FLOAT_EQ(Member(hover, "normalizedX").ToFloat(), ((bounds.left + bounds.right) / 2) / 2048.0f);
  EXPECT_FLOAT_EQ(Member(hover, "normalizedY").ToFloat(), bounds.top / 1152.0f);

  Hud(4)->OnMessage(parts.items[0].first.get(), kEnter, CTndVariant());
  m_juggler.AdvanceTime(200);
  EXPECT_EQ(Hud(4)->OnMessage(parts.items[0].first.get(), kLeave, CTndVariant()), 0);
  m_juggler.AdvanceTime(1000);
  posted = PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER);
  ASSERT_EQ(posted.size(), 1u) << "only the leave";
  EXPECT_EQ(Json(posted[0]), R"({"v":{"show":false}})");

  Hud(5)->OnMessage(Parts(5).items[0].first.get(), kEnter, CTndVariant());
  m_table.seats[5].reset();
  m_juggler.AdvanceTime(1000);
  EXPECT_TRUE(PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER).empty());
}

// The table closed while a hover waits: the window destroys the stage, and
// neither the delayed call nor statistics that arrive later touch it.
TEST_F(CHudTest, AHoverOrStatisticsAfterTheStageIsDestroyedLeaveItAlone) {
  m_hud->mode = 2;
  m_hud->stats[{kTableId, "s4"}] = Stats(30, 21.5f, 10);
  CTndVariant* landscape = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("stageGameLandscape", &landscape));
  auto table = std::make_shared<libvint::CStage>(Window(0).Get());
  table->SetSize(2048, 1152);
  table->AddChild(Creator().CreateFromDefinition(*landscape->GetVector()[0]));
  MakeSeats(NineWithSevenEmpty(), table.get());
  StatsArrived();
  ASSERT_TRUE(Hud(4)->IsShown());
  Posted();
  EXPECT_EQ(Hud(4)->OnMessage(Parts(4).items[1].first.get(), kEnter, CTndVariant()), 0);
  const std::shared_ptr<libvint::CTextField> pfr = Parts(4).items[1].second;
  ASSERT_EQ(Text(pfr), "21");
  table.reset();
  m_juggler.AdvanceTime(1000);
  m_hud->stats[{kTableId, "s4"}] = Stats(40, 30.0f, 10);
  StatsArrived();
  EXPECT_TRUE(PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER).empty());
  EXPECT_EQ(Text(pfr), "21") << "nothing applied on a destroyed stage";
}

// A table released after its window closed while a hover waited on the
// window's own juggler: the window destroyed the stage and the juggler, and
// statistics arriving later and the HUD's end touch neither (under
// AddressSanitizer, no use after free).
TEST_F(CHudTest, AHudThatOutlivesItsWindowEndsWithoutItsJuggler) {
  m_hud->mode = 2;
  m_hud->stats[{kTableId, "s4"}] = Stats(30, 21.5f, 10);
  CTndVariant* landscape = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("stageGameLandscape", &landscape));
  tabletest::CClosingWindowStage window;
  libvint::CStage* table = window.Open(2048, 1152);
  ASSERT_NE(table, nullptr);
  table->AddChild(Creator().CreateFromDefinition(*landscape->GetVector()[0]));
  MakeSeats(NineWithSevenEmpty(), table);
  for (size_t i = 0; i < m_table.seats.size(); ++i) {
    m_table.seats[i]->SetJuggler(nullptr);
    Hud(i)->SetJuggler(nullptr);
  }
  StatsArrived();
  ASSERT_TRUE(Hud(4)->IsShown());
  EXPECT_EQ(Hud(4)->OnMessage(Parts(4).items[1].first.get(), kEnter, CTndVariant()), 0) << "the hover waits";
  window.Close();
  m_hud->stats[{kTableId, "s4"}] = Stats(40, 30.0f, 10);
  StatsArrived();
  m_table.seats.clear();
}

TEST(HudPopupStatValue, TruncatesPercentagesAndClampsTheBar) {
  struct SCase {
    float value;
    const char* text;
    float inset;
  };
  for (const SCase& c : {SCase{-1.0f, "-", 1.0f}, SCase{0.0f, "0%", 1.0f}, SCase{37.6f, "37%", 0.624f},
                         SCase{100.0f, "100%", 0.0f}, SCase{150.0f, "150%", 0.0f}, SCase{std::nanf(""), "-", 1.0f}}) {
    EXPECT_EQ(CTndPokerTableHUDStatsPopup::FormatStatValue(c.value).c_str(), std::string(c.text)) << c.value;
    EXPECT_NEAR(CTndPokerTableHUDStatsPopup::ProgressInset(c.value), c.inset, 1e-5f) << c.value;
  }
}

// The popup on a villain: header, the statistics table with its bars, the
// second-level request once per opening, the mode buttons (the display
// follows 109108), the pages by tab, the tags and the note sent on focus
// loss; an orientation switch keeps the typed note; hiding forgets the player.
TEST_F(CHudTest, ThePopupShowsStatisticsModesTagsAndTheNote) {
  m_hud->mode = 2;
  tndpokerlib::SHUDPlayerStats stats = Stats(37.6f, 12.0f, -1.0f);
  stats.wsd = 150.0f;
  m_hud->stats[{kTableId, "s3"}] = stats;
  m_hud->notes["s3"] = {"raises light", 2};
  MakeSeats(NineWithSevenEmpty());
  auto popup = MakePopup();
  ASSERT_TRUE(popup);
  Posted();
  EXPECT_FALSE(popup->Show(true)) << "nothing without a player";
  EXPECT_FALSE(popup->IsShown());
  popup->SetPlayer(3);
  popup->Show(true);
  ASSERT_TRUE(popup->IsShown());
  const auto posted = Posted();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back().id, tndpokerlib::VRM_TNDPOKERLIB_HUD_STATS_POPUP_SHOWN);
  EXPECT_EQ(m_hud->level2Requests, std::vector<std::string>{"s3"});
  const auto& parts = *popup->GetCurrentParts();
  EXPECT_TRUE(parts.root->IsVisible());
  EXPECT_EQ(Text(parts.aliasText), "s3");
  EXPECT_TRUE(parts.headers[2]->IsVisible() && !parts.headers[0]->IsVisible() && !parts.headers[1]->IsVisible());
  ASSERT_EQ(parts.rows.size(), 12u);
  EXPECT_EQ(Text(parts.rows[0].standardValue), "37%");
  EXPECT_EQ(Text(parts.rows[0].advancedValue), "37%");
  EXPECT_EQ(Text(parts.rows[2].advancedValue), "12%");
  EXPECT_EQ(Text(parts.rows[4].advancedValue), "-") << "3-bet without value";
  EXPECT_EQ(Text(parts.handsTexts[1]), "120");
  EXPECT_NEAR(parts.rows[0].bar->GetClipRectArea().right, 0.624f, 1e-5f);
  EXPECT_FLOAT_EQ(parts.rows[4].bar->GetClipRectArea().right, 1.0f) << "no value, fully clipped";
  EXPECT_FLOAT_EQ(parts.rows[11].bar->GetClipRectArea().right, 0.0f) << "150 fills the bar, no more";
  EXPECT_TRUE(parts.crest->IsVisible()) << "profile tag 4 has a player type";
  EXPECT_TRUE(parts.advancedView->IsVisible() && !parts.standardView->IsVisible());
  EXPECT_TRUE(parts.modeButtons[2]->IsSelected());
  EXPECT_TRUE(parts.statsPage->IsVisible() && !parts.notesPage->IsVisible());

  EXPECT_EQ(popup->OnMessage(parts.modeButtons[1], platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_EQ(m_hud->modeWrites, std::vector<int32_t>{1});
  EXPECT_TRUE(parts.advancedView->IsVisible()) << "until the service says so";
  m_hud->mode = 1;
  popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_MODE_CHANGED, CTndVariant(1));
  EXPECT_TRUE(parts.standardView->IsVisible() && !parts.advancedView->IsVisible());
  EXPECT_TRUE(parts.modeButtons[1]->IsSelected() && !parts.modeButtons[2]->IsSelected());

  // Statistics of another table change nothing; this table's re-read without a new request.
  m_hud->stats[{kTableId, "s3"}] = Stats(50.0f, 12.0f, 3.0f);
  CTndVariant other(TndVariantMap{});
  other.SetKey("tid", uint64_t{5});
  popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_STATS_UPDATED, other);
  EXPECT_EQ(Text(parts.rows[0].advancedValue), "37%");
  CTndVariant own(TndVariantMap{});
  own.SetKey("tid", kTableId);
  popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_STATS_UPDATED, own);
  EXPECT_EQ(Text(parts.rows[0].advancedValue), "50%");
  EXPECT_EQ(m_hud->level2Requests.size(), 1u);

  // Notes page: the note in the editor, tag 2 selected.
  EXPECT_EQ(popup->OnMessage(parts.notesTab, platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_EQ(popup->GetPage(), 1);
  EXPECT_TRUE(parts.notesPage->IsVisible() && !parts.statsPage->IsVisible());
  ASSERT_NE(parts.noteEditor, nullptr);
  EXPECT_EQ(std::string(parts.noteEditor->GetText().c_str()), "raises light");
  ASSERT_EQ(parts.tags.size(), 6u);
  EXPECT_EQ(popup->GetSelectedTag(), 2);
  EXPECT_TRUE(parts.tags[2].selected->IsVisible());
  EXPECT_EQ(std::string(parts.tags[3].image->GetTextureName().c_str()), "table/hudTag3");
  EXPECT_EQ(std::string(parts.tags[0].image->GetTextureName().c_str()), "table/hudEdit") << "object 0 keeps its own";
  popup->OnMessage(parts.tags[2].object, platform::kMsgLeftButtonUp, CTndVariant());
  EXPECT_TRUE(m_hud->tagWrites.empty()) << "the selected tag again sends nothing";
  EXPECT_EQ(popup->OnMessage(parts.tags[4].object, platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_EQ(m_hud->tagWrites, (std::vector<std::pair<std::string, int32_t>>{{"s3", 4}}));
  EXPECT_FALSE(parts.tags[2].selected->IsVisible());
  EXPECT_TRUE(parts.tags[4].selected->IsVisible());

  // A note typed, kept through an orientation switch, sent when the editor loses the focus.
  parts.noteEditor->SetText("raises light, folds to 3-bets");
  popup->SetOrientation(2);
  EXPECT_FALSE(parts.root->IsVisible());
  parts.noteEditor->SetText("");
  popup->Resize(2, m_stage.get());
  EXPECT_TRUE(parts.root->IsVisible());
  EXPECT_EQ(std::string(parts.noteEditor->GetText().c_str()), "raises light, folds to 3-bets");
  EXPECT_TRUE(m_hud->noteWrites.empty()) << "nothing before the focus goes";
  EXPECT_EQ(popup->OnMessage(parts.noteEditor, 2311, CTndVariant()), 0);
  EXPECT_EQ(m_hud->noteWrites,
            (std::vector<std::pair<std::string, std::string>>{{"s3", "raises light, folds to 3-bets"}}));

  EXPECT_TRUE(popup->ContainsObject(parts.tags[1].object));
  EXPECT_TRUE(popup->ContainsObject(parts.labels[16]));
  EXPECT_FALSE(popup->ContainsObject(parts.root)) << "the dimmed layer closes it";
  Posted();
  popup->OnMessage(parts.closeButton, platform::kMsgLeftButtonUp, CTndVariant());
  EXPECT_FALSE(popup->IsShown());
  EXPECT_FALSE(parts.root->IsVisible());
  EXPECT_EQ(popup->GetPage(), 0);
  const auto hidden = Posted();
  ASSERT_FALSE(hidden.empty());
  EXPECT_EQ(hidden.back().id, tndpokerlib::VRM_TNDPOKERLIB_HUD_STATS_POPUP_HIDDEN);
  EXPECT_FALSE(popup->Show(true)) << "the player went with the hide";
}

// Opened on the notes page with the focus asked for (the desktop): the
// editor has the focus with the caret at the end; a replay shows the blocked
// header and asks for no statistics; notes arriving move the selection.
TEST_F(CHudTest, ThePopupFocusesTheNoteAndFollowsNotesOnBlockedTables) {
  m_hud->notes["s5"] = {"short stack", 1};
  m_table.replayer = true;
  m_hud->subscribed.clear();
  MakeSeats(NineWithSevenEmpty());
  auto popup = MakePopup();
  ASSERT_TRUE(popup) << "a replay needs no subscription";
  popup->SetPlayer(5);
  popup->OpenNotesPage(true);
  popup->Show(true);
  const auto& parts = *popup->GetCurrentParts();
  EXPECT_TRUE(parts.headers[1]->IsVisible() && !parts.headers[2]->IsVisible());
  EXPECT_EQ(m_hud->statsQueries, 0);
  EXPECT_TRUE(parts.notesPage->IsVisible());
  EXPECT_TRUE(popup->IsNoteEditorFocused());
  EXPECT_EQ(popup->GetSelectedTag(), 1);
  m_hud->notes["s5"] = {"short stack, shoves", 5};
  CTndVariant notes(TndVariantMap{});
  CTndVariant aliases;
  aliases.PushBack("s5");
  notes.SetKey("aliases", aliases);
  popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_NOTES_UPDATED, notes);
  EXPECT_EQ(popup->GetSelectedTag(), 5);
  EXPECT_FALSE(parts.tags[1].selected->IsVisible());
  EXPECT_TRUE(parts.tags[5].selected->IsVisible());
  EXPECT_EQ(std::string(parts.noteEditor->GetText().c_str()), "short stack, shoves");
  popup->Show(false);
  EXPECT_FALSE(popup->IsNoteEditorFocused());

  m_table.replayer = false;
  auto unsubscribed = std::dynamic_pointer_cast<CTndPokerTableHUDStatsPopup>(m_popupFactory(m_table));
  EXPECT_FALSE(unsubscribed->Create(m_stage->FindObjectByNameShared("tableHUDStatsPopup"), m_definitions))
      << "an unsubscribed table makes no popup";
}

// The hover box: made from its record in the container on the first show,
// coloured and described by the statistic (7 keeps the previous one),
// placed in two layout passes with its left edge clamped to the stage, and
// hidden by 109245 of its own seat only.
TEST_F(CHudTest, TheHoverBoxIsPlacedInTwoPassesAndClampedToTheStage) {
  auto view = m_hoverFactory(m_table);
  auto box = std::dynamic_pointer_cast<CTndPokerTableHUDStatsHoverInfoBox>(view);
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->Create(nullptr, m_definitions));
  ASSERT_TRUE(box->Create(m_stage->FindObjectByNameShared("tableLayoutStageContainerDynamicPopups"), m_definitions));
  const auto show = [&](float x, float y, int32_t stat, int32_t seat) {
    CTndVariant data(TndVariantMap{});
    data.SetKey("show", true);
    data.SetKey("normalizedX", x);
    data.SetKey("normalizedY", y);
    data.SetKey("value", "21");
    data.SetKey("statIdx", stat);
    data.SetKey("clientSeatIdx", seat);
    box->SetData(data);
    EXPECT_TRUE(box->Show(true));
  };
  show(0.5f, 0.5f, 1, 4);
  const auto* parts = box->GetCurrentParts();
  ASSERT_NE(parts, nullptr);
  ASSERT_TRUE(parts->image && parts->valueText && parts->descriptionText);
  EXPECT_EQ(parts->image->GetColor(), 4280580020u);
  EXPECT_EQ(std::string(parts->descriptionText->GetText().c_str()), "Pre-flop raise");
  EXPECT_EQ(Text(parts->valueText), "21");
  EXPECT_FLOAT_EQ(parts->box->GetAlpha(), 0.0f) << "placed while invisible";
  m_stage->RequestLayout();
  Frame();
  m_stage->RequestLayout();
  Frame();
  EXPECT_FLOAT_EQ(parts->box->GetAlpha(), 1.0f) << "revealed one pass later";
  // (0.5 - 0.05) x 2048 and the bottom at (0.5 - 0.01) x 1152.
  EXPECT_EQ(parts->box->GetX(), 921);
  EXPECT_EQ(parts->box->GetY() + parts->box->GetHeight(), 564);

  show(0.99f, 0.5f, 7, 4);
  EXPECT_EQ(parts->image->GetColor(), 4280580020u) << "statistic 7 keeps the colour";
  m_stage->RequestLayout();
  Frame();
  Frame();
  EXPECT_EQ(parts->box->GetX() + parts->box->GetWidth(), 2048) << "right edge on the stage's";
  parts->box->GetLayoutParams()->m_layoutWidth = 3000;
  parts->box->GetLayoutParams()->m_changed = true;
  m_stage->RequestLayout();
  Frame();
  show(0.3f, 0.5f, 0, 4);
  m_stage->RequestLayout();
  Frame();
  Frame();
  EXPECT_EQ(parts->box->GetX(), 0) << "a box wider than the stage starts at its left edge";

  box->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_SEAT_EMPTY_HOVER, CTndVariant(5));
  EXPECT_TRUE(box->IsShown()) << "another seat emptied";
  box->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_SEAT_EMPTY_HOVER, CTndVariant(4));
  EXPECT_FALSE(box->IsShown());
  EXPECT_FALSE(parts->box->IsVisible());
}

}  // namespace

namespace {

// Seats with their HUDs, advanced and standard, the hover box over one
// statistic and the popup open on seat 3, drawn into "table_hud.png".
TEST_F(CHudTest, SeatsWithTheirHudsAndTheHoverBoxAreDrawn) {
  m_hud->mode = 2;
  for (int i = 0; i < 9; ++i) {
    const std::string alias = "s" + std::to_string(i);
    m_hud->stats[{kTableId, alias}] = Stats(20.0f + i, 10.0f + i, 5.0f);
  }
  m_hud->notes["s2"] = {"limps a lot", 4};
  MakeSeats(NineWithSevenEmpty());
  StatsArrived();
  m_hud->mode = 1;
  Hud(5)->Refresh();
  // The seats' fade-in.
  m_juggler.AdvanceTime(600);
  auto box = std::dynamic_pointer_cast<CTndPokerTableHUDStatsHoverInfoBox>(m_hoverFactory(m_table));
  ASSERT_TRUE(box->Create(m_stage->FindObjectByNameShared("tableLayoutStageContainerDynamicPopups"), m_definitions));
  m_stage->RequestLayout();
  Frame();
  Posted();
  Hud(2)->ShowHoverInfo(0);
  const auto hover = PostedPayloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER);
  ASSERT_EQ(hover.size(), 1u);
  box->SetData(hover[0]);
  box->Show(true);
  // Only the HUD's parts of the UI-layout stage.
  if (auto* uiRoot = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("tableUILayoutRoot"))) {
    for (int32_t i = 0; i < uiRoot->GetNumChildren(); ++i) {
      auto* child = dynamic_cast<libvint::CDisplayObject*>(uiRoot->GetChildAt(i).get());
      const std::string name = child ? child->GetName().c_str() : "";
      if (child && name != "tableHUDStatsPopup" && name != "tableLayoutStageContainerDynamicPopups") {
        child->SetVisible(false);
      }
    }
  }
  auto popup = MakePopup();
  ASSERT_TRUE(popup);
  m_hud->mode = 2;
  popup->SetPlayer(3);
  popup->Show(true);
  for (int pass = 0; pass < 3; ++pass) {
    m_stage->RequestLayout();
    Frame();
  }
  const auto frame = Frame();
  controlstest::CControlsTest::Keep(frame, "table_hud.png");
  const auto at = [&](int32_t x, int32_t y) {
    EXPECT_TRUE(x >= 0 && x < 2048 && y >= 0 && y < 1152) << x << "," << y;
    return PixelAt(frame, std::clamp(x, 0, 2047) * 800 / 2048, std::clamp(y, 0, 1151) * 600 / 1152);
  };
  // Left of the middle, beside an item's digits.
  const auto centre = [&](const std::shared_ptr<libvint::CDisplayObject>& object, int32_t shift = 14) {
    libvint::SRect box;
    object->GetBounds(m_stage.get(), box);
    return at((box.left + box.right) / 2 - shift, (box.top + box.bottom) / 2);
  };
  // Seat 3's VPIP item in "colorVpip" (0xFF30A02D), its PFR in "colorPfr" (0xFF2060B4).
  const SPixel vpip = centre(Parts(3).items[0].first);
  EXPECT_TRUE(vpip.g > 120 && vpip.r < 90 && vpip.b < 90) << int(vpip.r) << "," << int(vpip.g) << "," << int(vpip.b);
  const SPixel pfr = centre(Parts(3).items[1].first);
  EXPECT_TRUE(pfr.b > 130 && pfr.r < 80) << int(pfr.r) << "," << int(pfr.g) << "," << int(pfr.b);
  // Seat 5 in standard mode: the indicator in profile tag 4's red.
  const SPixel indicator = centre(Parts(5).standardIndicator, 0);
  EXPECT_TRUE(indicator.r > 180 && indicator.g < 100) << int(indicator.r) << "," << int(indicator.g);
  // Seat 2's tag mark (tag 4, green) beside its notes icon.
  const SPixel tag = centre(Parts(2).tag, 0);
  EXPECT_TRUE(tag.g > 120 && tag.r < 120) << int(tag.r) << "," << int(tag.g) << "," << int(tag.b);
  // The hover box's colour mark in VPIP green, above seat 2's VPIP item.
  const auto* hoverParts = box->GetCurrentParts();
  ASSERT_NE(hoverParts, nullptr);
  EXPECT_FLOAT_EQ(hoverParts->box->GetAlpha(), 1.0f);
  libvint::SRect mark;
  hoverParts->image->GetBounds(m_stage.get(), mark);
  const SPixel markPixel = at((mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2);
  EXPECT_TRUE(markPixel.g > 120 && markPixel.r < 90) << int(markPixel.r) << "," << int(markPixel.g);
  libvint::SRect item;
  Parts(2).items[0].first->GetBounds(m_stage.get(), item);
  EXPECT_LE(mark.bottom, item.top) << "the box stands above the statistic";
  // The popup's VPIP bar: blue over 23 % of its width, the dark panel after it.
  const auto& popupParts = *popup->GetCurrentParts();
  libvint::SRect barBox;
  popupParts.rows[0].bar->GetBounds(m_stage.get(), barBox);
  const int32_t barY = (barBox.top + barBox.bottom) / 2;
  const SPixel filled = at(barBox.left + (barBox.right - barBox.left) / 10, barY);
  EXPECT_TRUE(filled.b > 150 && filled.r < 100) << int(filled.r) << "," << int(filled.g) << "," << int(filled.b);
  const SPixel clipped = at(barBox.left + (barBox.right - barBox.left) * 6 / 10, barY);
  EXPECT_TRUE(clipped.b < 80) << "clipped beyond the value " << int(clipped.b);
  libvint::SRect close;
  popupParts.closeButton->GetBounds(m_stage.get(), close);
  const SPixel closePixel = at((close.left + close.right) / 2, (close.top + close.bottom) / 2);
  EXPECT_TRUE(closePixel.r > 150 && closePixel.g < 90) << "the red close button";
}

}  // namespace
