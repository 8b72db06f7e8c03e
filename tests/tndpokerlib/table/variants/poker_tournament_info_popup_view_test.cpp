#include "tndpokerlib/table/tournament/poker_tournament_info_popup_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "platform/clock.h"
#include "platform/platform_id.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"

namespace {

using jackpottest::ParseJson;
using tndpokerlib::CTndPokerTournamentInfoPopup;

constexpr int64_t kInfoNow = 1'800'000'000;
// Where the definition's margins put the popup on the 800 x 600 stage.
constexpr int32_t kLeft = 424;
constexpr int32_t kTop = 56;
constexpr int32_t kPopupWidth = 360;
constexpr int32_t kPopupHeight = 420;

// The seat views' test table as a tournament table of a given seat count.
class CInfoPopupTestTable : public seatstest::CViewsTestTable {
 public:
  CInfoPopupTestTable() { m_own->mttTournamentId = 77; }
  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override { return m_own; }
  uint32_t GetSeatViewCount() const override { return seats; }
  void SetTournament(uint64_t id) { m_own->mttTournamentId = id; }

  std::atomic<uint32_t> seats{9};

 private:
  std::shared_ptr<CPokerTableParameters> m_own = std::make_shared<CPokerTableParameters>();
};

// The tournament definition's information popup on the seat views' stage,
// fed by the double's tournament records through a real data store.
class CTournamentInfoPopupViewTest : public jackpottest::CJackpotViewsTest {
 protected:
  std::string DefinitionFile() const override { return "table/mttPokerTable-Desktop.rdf.bin"; }
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([this] { return m_wall.load(); });
    // The table's texts use the font the client loads at its start.
    ASSERT_NO_FATAL_FAILURE(LoadClientFont());
    tndpokerlib::TndRegisterTournamentTableViews(m_factories);
    CTndVariant* modal = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("stageModalLandscape", &modal));
    for (const TndVariantPtr& record : modal->GetVector()) {
      CTndVariant* name = nullptr;
      if (!record->TryGet("name", &name) || name->ToString() != "tournamentTableInfoPopup") continue;
      m_root = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*record));
    }
    ASSERT_TRUE(m_root) << "the popup's place in the modal stage";
    m_stage->AddChild(m_root);
    Relayout();
    // The player "hero" owns "alt" and still owns "old" for an hour.
    Receive(R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["hero", 7], [["hero", 7], ["alt", 9]],
            "", 21, [[], [], []], [[], [], [], []], [["old", 4, )" +
            std::to_string(kInfoNow + 3600) + R"(], ["gone", 5, )" + std::to_string(kInfoNow - 1) + "]]]}}");
    m_popup = MakePopup();
    ASSERT_TRUE(m_popup);
    Window(0).Get()->AddMessageCallback(m_popup);
  }
  void TearDown() override {
    if (m_popup) Window(0).Get()->RemoveMessageCallback(m_popup);
    m_popup.reset();
    platform::clock::UseSystemWallSource();
    jackpottest::CJackpotViewsTest::TearDown();
  }
  std::shared_ptr<CTndPokerTournamentInfoPopup> MakePopup() {
    auto popup = std::dynamic_pointer_cast<CTndPokerTournamentInfoPopup>(m_factories.tournamentInfoPopup(m_info));
    if (!popup || !popup->Create(m_root, m_definitions)) return nullptr;
    return popup;
  }
  // The list view lays its rows out in the popup's own size.
  void Relayout() {
    m_stage->Lock();
    m_root->Measure(widgettest::Exactly(kPopupWidth), widgettest::Exactly(kPopupHeight));
    m_root->Layout(kLeft, kTop, kLeft + kPopupWidth, kTop + kPopupHeight);
    m_stage->Unlock();
  }
  // The double's tournament texts (tools/operatord/scripts/mtt_notices.jsonl)
  // with its times the fake clock's.
  static std::vector<std::string> DoubleTournamentTexts(int64_t now) {
    std::vector<std::string> bodies;
    for (const auto& line :
         tndpokerlib::testing::ReadTableScript("../../../tools/operatord/scripts/mtt_notices.jsonl")) {
      if (line.body.find("\"trnupdate\"") == std::string::npos) continue;
      std::string body = line.body;
      const std::pair<const char*, int64_t> times[] = {
          {"\"$nextLevel\"", now + 59}, {"\"$nextBreak\"", now + 1800}, {"\"$breakIn90\"", now + 90}};
      for (const auto& [name, value] : times) {
        for (size_t at = body.find(name); at != std::string::npos; at = body.find(name)) {
          body.replace(at, std::string(name).size(), std::to_string(value));
        }
      }
      bodies.push_back(body);
    }
    return bodies;
  }
  // The double's first record as tournament `id`, with `changes` applied
  // (a null value removes a key).
  void Tournament(uint64_t id, const std::string& changes) {
    const std::vector<std::string> texts = DoubleTournamentTexts(m_wall);
    ASSERT_FALSE(texts.empty());
    CTndVariant body = ParseJson(texts[0]);
    CTndVariant* payload = nullptr;
    ASSERT_TRUE(body.TryGet("payLoad", &payload));
    payload->SetKey("trid", static_cast<uint64_t>(id));
    if (!changes.empty()) {
      const CTndVariant edits = ParseJson(changes);
      for (const auto& [key, value] : edits.GetMap()) {
        if (value->GetType() == CTndVariant::TYPE_EMPTY) {
          payload->GetMapPtr()->erase(key);
        } else {
          payload->SetKey(key.c_str(), *value);
        }
      }
    }
    Receive(TndObjectToJson(CTndObject(&body.GetMap())).c_str());
  }
  libvint::CDisplayObject* Object(const std::string& name, libvint::CDisplayObject* under) {
    return dynamic_cast<libvint::CDisplayObject*>(
        m_stage->FindObjectByNameUnder(("tournamentTableInfoPopup" + name).c_str(), under));
  }
  libvint::CDisplayObject* Layout(const std::string& suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(
        m_stage->FindObjectByName(("tournamentTableInfoPopupLayout" + suffix).c_str()));
  }
  std::string ItemText(const std::string& layout, int index) {
    auto* text = dynamic_cast<libvint::CTextField*>(Object("TextItem" + std::to_string(index), Layout(layout)));
    return text ? std::string(text->GetText().c_str()) : "(none)";
  }
  // The texts of the list rows of a layout, top to bottom.
  std::vector<std::string> Rows(const std::string& layout) {
    Relayout();
    std::vector<std::string> texts;
    auto* list = dynamic_cast<libvint::CListView*>(Object("List", Layout(layout)));
    if (list == nullptr) return texts;
    m_stage->Lock();
    for (int32_t i = 0; i < list->GetNumChildren(); ++i) {
      auto row = std::dynamic_pointer_cast<libvint::CDisplayObject>(list->GetChildAt(i));
      auto value = tndpokerlib::TndViewChildAt(row, "1");
      auto* text = dynamic_cast<libvint::CTextField*>(value.get());
      texts.push_back(text ? std::string(text->GetText().c_str()) : "(none)");
    }
    m_stage->Unlock();
    return texts;
  }
  std::string Item(int32_t kind) {
    TTndString<char> text;
    EXPECT_TRUE(m_popup->GetItemText(kind, text));
    return text.c_str();
  }
  // The clock moves on and the stage's timers tick once.
  void Tick(int64_t seconds) {
    m_wall += seconds;
    m_nowNs += 500 * 1000000;
    m_stage->GetStageObject().Lock();
    m_stage->AdvanceTime(500);
    m_stage->GetStageObject().Unlock();
  }
  std::vector<uint32_t> PopupMessages() {
    std::vector<uint32_t> shownOrHidden;
    for (uint32_t id : Delivered()) {
      if (id == tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_SHOWN ||
          id == tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_HIDDEN) {
        shownOrHidden.push_back(id);
      }
    }
    return shownOrHidden;
  }
  void Click(const std::string& name, const std::string& layout) {
    auto* object = Object(name, Layout(layout));
    ASSERT_NE(object, nullptr) << name;
    Window(0).Get()->PostMessage(object->GetSharedPtr(), 514, CTndVariant());
    Delivered();
  }

  std::atomic<int64_t> m_wall{kInfoNow};
  CInfoPopupTestTable m_info;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndPokerTournamentInfoPopup> m_popup;
};

TEST_F(CTournamentInfoPopupViewTest, TheEightItemsOfTheDoublesRecord) {
  const struct {
    const char* what;
    const char* changes;
    int32_t kind;
    const char* expected;
  } cases[] = {
      {"rank through the alias", "", 0, "12/150 (320)"},
      {"rank through an identity", R"({"players": [["1", 1, "alt", 5, 100]]})", 0, "5/150 (320)"},
      {"an identity without a rank goes on to an expiring alias",
       R"({"players": [["1", 1, "alt", -1, 100], ["2", 1, "old", 7, 100]]})", 0, "7/150 (320)"},
      {"an expired alias is no longer the player's", R"({"players": [["1", 1, "gone", 3, 100]]})", 0, "-/150 (320)"},
      {"no rank, no entries", R"({"players": [["1", 1, "bob", 3, 100]], "count": null})", 0, "-/150"},
      {"no players left: nothing", R"({"playersleft": null})", 0, ""},
      {"entries that are not players are passed over",
       R"({"players": [5, ["x"], [1, 2, 3, 4], ["1", 1, "hero", "9", 1]]})", 0, "9/150 (320)"},
      {"the countdown within 60 s of the level", "", 1, "0:59\n($25.00/$50.00)"},
      {"a level without time", R"({"nextLevel": {"sb": 2500, "bb": 5000}})", 1, "($25.00/$50.00)"},
      {"a level without blinds", R"({"nextLevel": {"time": 1800000059}})", 1, "0:59\n"},
      {"a level that is no object counts as absent", R"({"nextLevel": [1, 2]})", 1, ""},
      {"the next break in minutes", "", 2, "<31 min"},
      {"1234 rounds up to 1300", "", 3, "$13.00"},
      {"1200 stays", "", 4, "$12.00"},
      {"999 stays", "", 5, "$9.99"},
      {"0 shows nothing", R"({"minstack": 0})", 5, ""},
      {"a negative stack shows nothing", R"({"maxstack": -500})", 3, ""},
      {"a stack that is no amount shows nothing", R"({"avgstack": {"x": 1}})", 4, ""},
      {"the first prize", "", 6, "#1: €1,200.00"},
      {"a first prize without its last place counts as absent",
       R"({"prizes": [{"first": 1, "prize": {"description": "€9"}}]})", 6, ""},
      {"150 left with 15 paid: the bubble prize and the players to go", "", 7, "€25.00 (135)"},
      {"20 left with 15 paid", R"({"playersleft": 20})", 7, "€25.00 (5)"},
      {"15 left: the prize of place 15", R"({"playersleft": 15})", 7, "€25.00"},
      {"a place without a prize", R"({"playersleft": 20, "placesPaid": 16})", 7, " (4)"},
      {"in the money without a prize", R"({"playersleft": 2, "prizes": []})", 7, ""},
  };
  uint64_t id = 100;
  for (const auto& c : cases) {
    Tournament(++id, c.changes);
    m_info.SetTournament(id);
    m_popup->LoadTournamentData();
    EXPECT_EQ(Item(c.kind), c.expected) << c.what;
  }
  TTndString<char> text = "kept";
  EXPECT_FALSE(m_popup->GetItemText(8, text));
  EXPECT_EQ(text, "kept");
  m_info.SetTournament(999);
  m_popup->LoadTournamentData();
  EXPECT_EQ(Item(0), "12/2 (320)") << "an unknown tournament keeps the snapshot";
}

TEST_F(CTournamentInfoPopupViewTest, MinutesTextsWithoutACountdownSpan) {
  m_root->GetTag().SetKey("animateNextBlindsTimeSince", 0);
  std::shared_ptr<CTndPokerTournamentInfoPopup> popup = MakePopup();
  ASSERT_TRUE(popup);
  const struct {
    int64_t ahead;
    const char* expected;
  } cases[] = {{59, "<1 min"}, {60, "<2 min"}, {119, "<2 min"}, {0, "-"}, {-30, "-"}};
  for (const auto& c : cases) {
    EXPECT_EQ(popup->FormatMinutesUntil(m_wall + c.ahead), c.expected) << c.ahead;
  }
  Tournament(77, "");
  popup->LoadTournamentData();
  EXPECT_EQ(popup->GetBlindsCountdown(), -1);
  TTndString<char> text;
  popup->GetItemText(1, text);
  EXPECT_EQ(text, "<1 min\n($25.00/$50.00)");
}

TEST_F(CTournamentInfoPopupViewTest, TheNextLevelCountsDownOnTheFakeClocksAndRestartsAfterARefresh) {
  m_info.seats = 6;
  Tournament(77, "");
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(PopupMessages(), std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_SHOWN});
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(ItemText("", 0), "12/150 (320)");
  EXPECT_EQ(ItemText("", 1), "0:59\n($25.00/$50.00)");
  Tick(0);
  EXPECT_EQ(ItemText("", 1), "0:59\n($25.00/$50.00)");
  for (int64_t left = 58; left >= 0; --left) {
    Tick(1);
    ASSERT_EQ(ItemText("", 1), TTndString<char>::Format("0:%02d\n($25.00/$50.00)", static_cast<int>(left)).c_str());
  }
  Tick(5);
  EXPECT_EQ(ItemText("", 1), "0:00\n($25.00/$50.00)") << "a passed level stays at zero until a refresh";
  // The refresh is posted and runs on the window's message thread.
  Tournament(77, R"({"nextLevel": {"time": )" + std::to_string(m_wall + 600) + R"(, "sb": 5000, "bb": 10000}})");
  m_popup->Refresh();
  Delivered();
  EXPECT_EQ(ItemText("", 1), "<11 min\n($50.00/$100.00)");
  Tick(1);
  EXPECT_EQ(ItemText("", 1), "<10 min\n($50.00/$100.00)") << "the running timer writes once more and stops";
  Tick(60);
  EXPECT_EQ(ItemText("", 1), "<10 min\n($50.00/$100.00)") << "stopped outside the span";
  EXPECT_TRUE(m_popup->Show(false));
  EXPECT_EQ(PopupMessages(), std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_HIDDEN});
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_FALSE(m_popup->Show(false)) << "no change";
  EXPECT_EQ(Item(0), "") << "closing clears the snapshot";
}

TEST_F(CTournamentInfoPopupViewTest, SeatCountChangeRebindsTheLayoutAndInfoModeChangesOnlyTheRows) {
  Tournament(77, "");
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_TRUE(Layout("9")->IsVisible());
  EXPECT_FALSE(Layout("")->IsVisible()) << "only the nine-seat layout shows";
  const std::vector<std::string> nine = Rows("9");
  ASSERT_EQ(nine.size(), 8u);
  EXPECT_EQ(nine[0], "12/150 (320)");
  EXPECT_EQ(nine[1], "0:59\n($25.00/$50.00)");
  EXPECT_EQ(nine[7], "€25.00 (135)");
  // The table went from nine seats to six.
  m_info.seats = 6;
  m_stage->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED, CTndVariant(6));
  Delivered();
  EXPECT_FALSE(Layout("9")->IsVisible());
  EXPECT_TRUE(Layout("")->IsVisible());
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(ItemText("", 0), "12/150 (320)");
  std::vector<std::string> rows = Rows("");
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[3], "$13.00");
  const platform::gpu::SRgbaImage values = LockedFrame();
  Keep(values, "tournament_info_popup_values.png");

  Click("ButtonInfo", "");
  EXPECT_TRUE(m_popup->IsInfoMode());
  rows = Rows("");
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], "Your place / players left (entries)");
  EXPECT_EQ(rows[1], "Time to the next level and its blinds");
  EXPECT_EQ(rows[7], "Prize at the money bubble (players to go)");
  EXPECT_EQ(ItemText("", 0), "12/150 (320)") << "fixed items keep their values";
  EXPECT_EQ(ItemText("", 1), "0:59\n($25.00/$50.00)");
  Tick(1);
  EXPECT_EQ(Rows("")[1], "Time to the next level and its blinds") << "no tick overwrites the explanation";
  EXPECT_EQ(ItemText("", 1), "0:58\n($25.00/$50.00)");
  const platform::gpu::SRgbaImage info = LockedFrame();
  Keep(info, "tournament_info_popup_info_mode.png");

  // The info icon: the ring's inside is the panel's colour, filled blue
  // when selected.
  const int32_t iconX = kLeft + kPopupWidth - 44 - 28 + 6;
  const int32_t iconY = kTop + 8 + 14;
  const SPixel off = PixelAt(values, iconX, iconY);
  const SPixel on = PixelAt(info, iconX, iconY);
  EXPECT_LT(off.b, 80) << "normal icon";
  EXPECT_GT(on.b, 200) << "selected icon";
  EXPECT_LT(on.r, 60);
  // The panel's colour around the texts, and more text in the explained rows.
  const SPixel panel = PixelAt(values, kLeft + kPopupWidth - 10, kTop + kPopupHeight - 6);
  EXPECT_NEAR(panel.r, 0x16, 12);
  EXPECT_NEAR(panel.b, 0x38, 12);
  const auto whiteIn = [](const platform::gpu::SRgbaImage& frame, int32_t top, int32_t bottom) {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = kLeft + 46; x < kLeft + kPopupWidth; ++x) {
        const SPixel pixel = PixelAt(frame, x, y);
        count += pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
      }
    }
    return count;
  };
  const int32_t rowsTop = kTop + 92;
  EXPECT_GT(whiteIn(values, rowsTop, rowsTop + 40), 20) << "the first row's value";
  EXPECT_GT(whiteIn(info, rowsTop, rowsTop + 40), whiteIn(values, rowsTop, rowsTop + 40) * 2)
      << "its longer explanation";

  Click("ButtonInfo", "");
  EXPECT_FALSE(m_popup->IsInfoMode());
  EXPECT_EQ(Rows("")[1], "0:58\n($25.00/$50.00)") << "values and the countdown are back";
  Click("ButtonInfo", "");
  ASSERT_TRUE(m_popup->IsInfoMode());
  Click("ButtonClose", "");
  EXPECT_FALSE(m_popup->IsShown());
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_FALSE(m_popup->IsInfoMode()) << "every opening starts with values";
}

TEST_F(CTournamentInfoPopupViewTest, CreateRefusesAListWithoutItsRows) {
  m_root->GetTag().GetMapPtr()->erase("listDataProviderPrefix");
  EXPECT_FALSE(MakePopup()) << "a list needs the prefix of its rows";
  m_root->GetTag().SetKey("listDataProviderPrefix", "nothingHere");
  EXPECT_FALSE(MakePopup()) << "the prefix names no rows";
  m_root->GetTag().SetKey("listDataProviderPrefix", "tournamentInfo");
  EXPECT_TRUE(MakePopup()) << "the desktop needs no portrait row";
  platform::UsePlatformIdForTests(2);
  EXPECT_FALSE(MakePopup()) << "other platforms need the portrait row";
  platform::UseSystemPlatformId();
  CTndPokerTournamentInfoPopup unbound(m_info);
  EXPECT_FALSE(unbound.Create(nullptr, m_definitions));
  EXPECT_FALSE(unbound.Show(true)) << "never bound";
}

}  // namespace
