#include "tndpokerlib/table/actions/poker_table_leave_sit_out_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/tndpokerlib/table/closing_window_stage.h"
#include "tests/tndpokerlib/table/actions/leave_sit_out_fixture.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"

namespace {

using leavetest::CLeaveSitOutTest;
using tndpokerlib::CTndPokerTableLeaveSitOutListDataProvider;

struct SFilterCase {
  int32_t tableType;
  bool sitOutDisabled;
  int32_t orientation;
  bool portraitItems;
  std::vector<std::string> texts;
};

TEST_F(CLeaveSitOutTest, TheOptionListFiltersByTableTypeSitOutAndOrientation) {
  const std::vector<std::string> cash = {"Sit out next hand", "table.sitout.nextBB", "Sit out on all tables", "Leave"};
  const SFilterCase cases[] = {
      {0, false, 2, false, cash},
      {0, true, 2, false, {"Sit out next hand", "table.sitout.nextBB", "Sit out on all tables"}},
      {1, false, 2, false, {"Sit out next hand", "Leave", "Lobby"}},
      {2, true, 2, false, {"Sit out next hand"}},
      {3, false, 2, false, {"Sit out next hand", "Leave", "Lobby"}},
      {7, false, 2, false, {"Sit out next hand", "Leave"}},
      // Portrait without portrait items lists the landscape ones.
      {0, false, 1, false, cash},
      {0, false, 1, true, {"Portrait leave"}},
  };
  for (const SFilterCase& c : cases) {
    CTndPokerTableLeaveSitOutListDataProvider options;
    ASSERT_TRUE(options.Init(seatstest::Def(leavetest::OptionDefinitions(c.portraitItems)), c.tableType));
    options.SetSitOutDisabled(c.sitOutDisabled);
    options.SetOrientation(c.orientation);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < options.GetCount(); ++i) {
      auto row = options.GetView(i, nullptr);
      ASSERT_NE(row, nullptr);
      auto* label = dynamic_cast<libvint::CTextField*>(row->GetChildObjectAt(1));
      ASSERT_NE(label, nullptr);
      texts.emplace_back(label->GetLangIdText().empty() ? label->GetText().c_str() : label->GetLangIdText().c_str());
    }
    EXPECT_EQ(texts, c.texts) << "type " << c.tableType << " disabled " << c.sitOutDisabled << " orientation "
                              << c.orientation;
    EXPECT_EQ(options.GetView(options.GetCount(), nullptr), nullptr);
  }
  CTndPokerTableLeaveSitOutListDataProvider broken;
  EXPECT_FALSE(broken.Init(seatstest::Def("{defLeaveSitOutPopupItems: []}"), 0)) << "no row definition";
  EXPECT_FALSE(broken.Init(seatstest::Def("{defLeaveSitOutPopupItems: [], defLeaveSitOutPopupItemObjLandscape: {}, "
                                          "defLeaveSitOutPopupItemObjPortrait: 5}"),
                           0))
      << "a portrait row that is no record";
  EXPECT_FALSE(broken.Init(seatstest::Def("{defLeaveSitOutPopupItemObjLandscape: {}}"), 0)) << "no items";
}

TEST_F(CLeaveSitOutTest, SelectionMarksFollowTheSitOutModeExceptWhereSelectionIsNotAllowed) {
  CTndPokerTableLeaveSitOutListDataProvider options;
  ASSERT_TRUE(
      options.Init(seatstest::Def("{defLeaveSitOutPopupItems: ["
                                  "{sitoutTargetMode: 1, iconProps: {selected_color: 4278255360}},"
                                  "{sitoutTargetMode: 2, allowSelection: false, itemSelected: true},"
                                  "{sitoutTargetMode: 4}, {actionId: 5}],"
                                  "defLeaveSitOutPopupItemObjLandscape: {type: \"framelayout\", children: "
                                  "[{type: \"framelayout\", children: [{type: \"image\"}]}, {type: \"text\"}]}}"),
                   0));
  const auto selected = [&options] {
    std::vector<bool> marks;
    for (int32_t i = 0; i < options.GetCount(); ++i) marks.push_back(options.IsItemSelected(i));
    return marks;
  };
  options.SetSitOutMode(1);
  EXPECT_EQ(selected(), (std::vector<bool>{true, true, false, false})) << "item 1 keeps its mark";
  const auto row = options.GetView(0, nullptr);
  ASSERT_NE(row, nullptr);
  auto* icon = dynamic_cast<libvint::CImage*>(row->GetChildObjectAt(0)->GetChildObjectAt(0));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetColor(), 4278255360u) << "the selected item's icon tint";
  options.SetSitOutMode(99);
  EXPECT_EQ(selected(), (std::vector<bool>{false, true, false, false}));
  options.ToggleItemSelection(2);
  EXPECT_EQ(selected(), (std::vector<bool>{false, true, true, false}));
  options.ToggleItemSelection(1);
  EXPECT_EQ(selected(), (std::vector<bool>{false, true, true, false})) << "no selection changes on item 1";
  options.ToggleItemSelection(0);
  EXPECT_EQ(selected(), (std::vector<bool>{true, true, false, false})) << "one mark at a time";
  int32_t action = 0;
  bool broadcast = true;
  EXPECT_FALSE(options.GetItemAction(0, action, broadcast));
  EXPECT_TRUE(options.GetItemAction(3, action, broadcast));
  EXPECT_EQ(action, 5);
  EXPECT_FALSE(broadcast);
  EXPECT_FALSE(options.GetItemAction(4, action, broadcast)) << "outside the shown items";
}

// What the popup does with the hero's sit-out mode and seat status codes.
struct SStep {
  enum EKind { kMode, kSeat, kApply, kReset, kDisable, kTextMode };
  EKind kind;
  int32_t value;
};
struct SModeCase {
  const char* name;
  uint64_t tableId;
  std::vector<SStep> steps;
  int32_t mode;
  int32_t state;  // the seat code of the state entered, -1 none
  std::vector<std::string> commands;
  bool sitInShown;
};

TEST_F(CLeaveSitOutTest, SitOutModesAndSeatCodes) {
  using S = SStep;
  const SModeCase cases[] = {
      {"server mode 3 keeps the all-tables mode", 7001, {{S::kMode, 4}, {S::kMode, 3}}, 4, -1, {}, false},
      {"server mode 3 otherwise", 7001, {{S::kMode, 1}, {S::kMode, 3}}, 3, -1, {}, false},
      {"a text payload is no mode", 7001, {{S::kTextMode, 1}}, 99, -1, {}, false},
      {"sitting out shows the sit-in button", 7001, {{S::kSeat, 4}}, 99, 4, {}, true},
      {"seat code 3 keeps sitting out", 7001, {{S::kSeat, 4}, {S::kSeat, 3}}, 99, 4, {}, true},
      {"in play only once the mode is 0", 7001, {{S::kMode, 1}, {S::kSeat, 1}}, 1, -1, {}, false},
      {"back in play", 7001, {{S::kSeat, 4}, {S::kMode, 0}, {S::kSeat, 1}}, 0, 0, {}, false},
      {"sitting in sets mode 0", 7001, {{S::kMode, 2}, {S::kSeat, 5}}, 0, 5, {}, false},
      {"waiting for the big blind", 7001, {{S::kSeat, 6}}, 99, 6, {}, false},
      {"an unknown code changes nothing", 7001, {{S::kSeat, 6}, {S::kSeat, 9}}, 99, 6, {}, false},
      {"sit out next hand", 7001, {{S::kApply, 1}}, 1, -1, {"sitout:1"}, false},
      {"sit out next big blind then back", 7001, {{S::kApply, 2}, {S::kApply, 0}}, 0, -1, {"sitout:2", "sitin"}, false},
      {"back in from all tables goes to every table", 7001, {{S::kMode, 4}, {S::kApply, 0}}, 4, -1, {}, false},
      {"no table id sends nothing", 0, {{S::kApply, 1}, {S::kApply, 0}}, 99, -1, {}, false},
      {"the seat left", 7001, {{S::kSeat, 4}, {S::kMode, 1}, {S::kReset, 0}}, 99, -1, {}, false},
      {"a spectator", 7001, {{S::kSeat, 4}, {S::kDisable, 0}}, 99, 4, {}, true},
  };
  for (const SModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_stage->RemoveChildren(0, -1);
    m_chrome.parameters->tableId = c.tableId;
    Build(false);
    Commands();
    for (const SStep& step : c.steps) {
      switch (step.kind) {
        case S::kMode:
          m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(step.value));
          break;
        case S::kTextMode:
          m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE,
                             CTndVariant(std::to_string(step.value).c_str()));
          break;
        case S::kSeat:
          m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITIN_RESULT, CTndVariant(step.value));
          break;
        case S::kApply:
          m_popup->ApplySitOutOption(step.value);
          break;
        case S::kReset:
          m_popup->ResetSitOut();
          break;
        case S::kDisable:
          m_popup->DisableSitOut();
          break;
      }
    }
    EXPECT_EQ(m_popup->GetSitOutMode(), c.mode);
    EXPECT_EQ(m_popup->GetCurrentState(), c.state < 0 ? nullptr : m_popup->GetState(c.state));
    EXPECT_EQ(Commands(), c.commands);
    EXPECT_EQ(m_sitIn->IsVisible(), c.sitInShown);
  }
}

TEST_F(CLeaveSitOutTest, WithoutItsOwnSitInButtonThePopupAsksTheTable) {
  Build(false, false);
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITIN_RESULT, CTndVariant(4));
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITIN_RESULT, CTndVariant(5));
  std::vector<bool> shown;
  for (const auto& message : Posted()) {
    if (message.id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED) shown.push_back(message.data.ToBool());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

// The table closed while its popup opens: the window destroys the stage,
// and the frame event and slides that come later leave the popup alone.
TEST_F(CLeaveSitOutTest, AFrameAfterTheStageIsDestroyedLeavesItAlone) {
  auto table = std::make_shared<libvint::CStage>(Window(0).Get());
  table->SetSize(800, 600);
  m_root = Creator().CreateFromDefinition(seatstest::Def(leavetest::PopupObjects(false)));
  ASSERT_TRUE(m_root);
  table->AddChild(m_root);
  m_popup = std::make_shared<tndpokerlib::CTndPokerTableLeaveSitOutUI>(&m_chrome);
  m_popup->SetJuggler(&m_juggler);
  ASSERT_TRUE(m_popup->Create(m_root, seatstest::Def(leavetest::OptionDefinitions())));
  ASSERT_TRUE(m_popup->Show(true));
  RaiseFrame("eventRenderFrameStarts");
  table.reset();
  RaiseFrame("eventRenderFrameFinished");
  Settle();
  EXPECT_FALSE(m_popup->IsShown()) << "no slide on a destroyed stage";
  EXPECT_FALSE(m_popup->Show(false));
  m_popup->SetSeatState(4);
  EXPECT_TRUE(Commands().empty());
}

// A table released after its window closed while the popup opened: the
// window destroyed the stage, its juggler and its listeners, and the popup's
// end takes its frame listener and slide off nothing (under
// AddressSanitizer, no use after free).
TEST_F(CLeaveSitOutTest, APopupThatOutlivesItsWindowEndsWithoutIt) {
  tabletest::CClosingWindowStage window;
  libvint::CStage* table = window.Open(800, 600);
  ASSERT_NE(table, nullptr);
  m_root = Creator().CreateFromDefinition(seatstest::Def(leavetest::PopupObjects(false)));
  ASSERT_TRUE(m_root);
  table->AddChild(m_root);
  // The popup slides on the window's own juggler.
  m_popup = std::make_shared<tndpokerlib::CTndPokerTableLeaveSitOutUI>(&m_chrome);
  ASSERT_TRUE(m_popup->Create(m_root, seatstest::Def(leavetest::OptionDefinitions())));
  ASSERT_TRUE(m_popup->Show(true));
  window.Window().DispatchEventWith("eventRenderFrameStarts", false, nullptr);
  window.Window().DispatchEventWith("eventRenderFrameFinished", false, nullptr);
  ASSERT_TRUE(m_popup->IsAnimating()) << "the opening slide runs";
  m_root.reset();
  window.Close();
  m_popup.reset();
}

TEST_F(CLeaveSitOutTest, TheOpeningAndClosingSlidesTakeOneItemsTimePerOption) {
  Build(false);
  StartOpening();
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_FALSE(m_popup->Show(false)) << "no closing while opening";
  m_juggler.AdvanceTime(4 * 40 - 1);
  EXPECT_FALSE(m_popup->IsShown());
  m_juggler.AdvanceTime(1);
  EXPECT_TRUE(m_popup->IsShown());
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED,
                      tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED}),
            (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED}));
  CTndVariant margin;
  ASSERT_TRUE(m_root->GetProperty("layout_marginTop", margin));
  EXPECT_EQ(margin.ToInt32(), 0);
  EXPECT_TRUE(m_popup->ContainsObject(m_root.get()));
  EXPECT_TRUE(m_popup->ContainsObject(Named("tableLeaveSitOutPopupList")));
  EXPECT_FALSE(m_popup->ContainsObject(m_sitIn.get()));
  EXPECT_FALSE(m_popup->Show(true)) << "already open";

  ASSERT_TRUE(m_popup->Show(false));
  EXPECT_FALSE(m_popup->Show(true)) << "no opening while closing";
  EXPECT_FALSE(m_popup->ContainsObject(m_root.get())) << "nothing is contained while animating";
  m_juggler.AdvanceTime(4 * 40 - 1);
  EXPECT_TRUE(m_root->IsVisible());
  m_juggler.AdvanceTime(1);
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_FALSE(m_popup->IsShown());
  ASSERT_TRUE(m_root->GetProperty("layout_marginTop", margin));
  EXPECT_EQ(margin.ToInt32(), -200);
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED,
                      tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED}),
            (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED}));
}

TEST_F(CLeaveSitOutTest, WithTheCountdownBoxShownBothSlidesTakeTwoPhases) {
  Build(true);
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(1));
  CTndVariant removal;
  removal.SetKey("seconds", 90);
  removal.SetKey("timeReceived", static_cast<uint64_t>(tndpokerlib::TndGetServerTime()));
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_TIME, removal);
  ASSERT_TRUE(m_box->IsVisible());
  StartOpening();
  CTndVariant margin;
  m_juggler.AdvanceTime(40);
  ASSERT_TRUE(m_root->GetProperty("layout_marginTop", margin));
  EXPECT_EQ(margin.ToInt32(), 300 - 200) << "first phase: right above the box";
  EXPECT_FALSE(m_popup->IsShown());
  m_juggler.AdvanceTime(3 * 40 - 1);
  EXPECT_FALSE(m_popup->IsShown());
  m_juggler.AdvanceTime(1);
  EXPECT_TRUE(m_popup->IsShown());
  ASSERT_TRUE(m_root->GetProperty("layout_marginTop", margin));
  EXPECT_EQ(margin.ToInt32(), 0);
  ASSERT_TRUE(m_box->GetProperty("layout_marginTop", margin));
  EXPECT_EQ(margin.ToInt32(), 200) << "the box under the open panel";

  ASSERT_TRUE(m_popup->Show(false));
  m_juggler.AdvanceTime(3 * 40);
  ASSERT_TRUE(m_box->GetProperty("layout_marginTop", margin));
  EXPECT_EQ(margin.ToInt32(), 300) << "the box is back where it started";
  EXPECT_TRUE(m_popup->IsAnimating()) << "then the panel's last item";
  m_juggler.AdvanceTime(40);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_FALSE(m_popup->IsAnimating());
  ASSERT_TRUE(m_root->GetProperty("layout_marginTop", margin));
  EXPECT_EQ(margin.ToInt32(), -200);
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED,
                      tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED}),
            (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED,
                                   tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED}));
}

TEST_F(CLeaveSitOutTest, LeaveWithoutOptionsOrTableIdAsksTheTableToExit) {
  m_chrome.parameters->tableId = 0;
  Build(false);
  EXPECT_FALSE(m_popup->Show(true)) << "sit-out disabled before the table id";
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST}),
            (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST}));
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_ID_CHANGED, CTndVariant(7001));
  EXPECT_TRUE(m_popup->Show(true));

  m_stage->RemoveChildren(0, -1);
  m_chrome.parameters->tableId = 7001;
  Build(false, true,
        "{defLeaveSitOutPopupItems: [{text: \"tournaments only\", filter: {tabletype: [\"mtt\"]}}], "
        "defLeaveSitOutPopupItemObjLandscape: {type: \"framelayout\"}}");
  EXPECT_FALSE(m_popup->Show(true)) << "no option left after filtering";
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST}),
            (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST}));
}

TEST_F(CLeaveSitOutTest, ChoosingAnOptionAppliesItsModeOrPostsItsActionAndCloses) {
  Build(false);
  const auto open = [this] {
    StartOpening();
    Settle();
    ASSERT_TRUE(m_popup->IsShown());
  };
  const auto choose = [this](int32_t index) {
    CTndVariant selection;
    selection.SetKey("selection", index);
    EXPECT_EQ(m_popup->OnMessage(Named("tableLeaveSitOutPopupList"), 4098, selection), 0);
    Settle();
    EXPECT_FALSE(m_popup->IsShown());
  };
  CTndVariant selection;
  selection.SetKey("selection", 0);
  EXPECT_EQ(m_popup->OnMessage(Named("tableLeaveSitOutPopupList"), 4098, selection), -1) << "closed: no choice";
  open();
  choose(0);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"sitout:1"}));
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(1));
  open();
  choose(0);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"sitin"})) << "the selected option sits back in";
  Posted();
  open();
  choose(3);
  EXPECT_TRUE(Commands().empty()) << "the leave option only posts its action";
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST}),
            (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST}));
  m_popup->OnMessage(m_sitIn.get(), 514, CTndVariant());
  EXPECT_EQ(Commands(), (std::vector<std::string>{"sitin"})) << "the sit-in button";
}

TEST_F(CLeaveSitOutTest, TheRemovalCountdownAndTheBriefInfoLabel) {
  Build(true);
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(1));
  const int64_t now = tndpokerlib::TndGetServerTime();
  CTndVariant removal;
  removal.SetKey("seconds", 90);
  removal.SetKey("timeReceived", static_cast<uint64_t>(now));
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_TIME, removal);
  EXPECT_EQ(m_popup->GetRemovalDeadline(), now + 90);
  EXPECT_TRUE(m_box->IsVisible());
  EXPECT_EQ(m_box->GetTimerInterval(), 1000) << "ticks every second";
  auto* header = dynamic_cast<libvint::CTextField*>(Named("globalSitOutPopupHeaderText"));
  auto* remaining = dynamic_cast<libvint::CTextField*>(Named("globalSitOutPopupRemainingText"));
  auto* brief = dynamic_cast<libvint::CTextField*>(Named("sitOutBriefInfoRemainingText"));
  const std::string left = tndpokerlib::TndFormatTimeUntil(static_cast<uint64_t>(now + 90)).c_str();
  EXPECT_FALSE(left.empty());
  EXPECT_EQ(std::string(remaining->GetText().c_str()), "You leave the seat in " + left);
  EXPECT_TRUE(header->GetLangIdText().empty()) << "the box starts in sit-out mode: its header as defined";
  EXPECT_EQ(brief->GetText().c_str(), left);
  EXPECT_EQ(m_brief->GetTimerInterval(), 3000) << "the brief info after its delay";
  m_popup->OnMessage(m_brief.get(), 275, CTndVariant());
  EXPECT_TRUE(m_brief->IsVisible());
  EXPECT_FALSE(m_box->IsVisible());
  m_popup->OnMessage(m_brief.get(), 514, CTndVariant());
  RaiseFrame("eventRenderFrameStarts");
  EXPECT_TRUE(m_box->IsVisible()) << "a click on the label opens the popup over the box";
  EXPECT_FALSE(m_brief->IsVisible());
  RaiseFrame("eventRenderFrameFinished");
  Settle();
  ASSERT_TRUE(m_popup->IsShown());
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant());
  EXPECT_TRUE(m_box->IsVisible()) << "no swap while the popup is open";

  CTndVariant again;
  again.SetKey("seconds", 60);
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_TIME, again);
  EXPECT_EQ(m_popup->GetRemovalDeadline(), now + 90) << "no \"timeReceived\": the deadline stays";
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(3));
  EXPECT_EQ(header->GetLangIdText(), "table.leave.header") << "the server removes the hero: leave mode";
  EXPECT_FALSE(remaining->IsVisible());
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(2));
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_TIME, again);
  EXPECT_EQ(header->GetLangIdText(), "table.sitout.header");
  EXPECT_TRUE(remaining->IsVisible());
  CTndVariant zero;
  zero.SetKey("seconds", 0);
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_TIME, zero);
  EXPECT_FALSE(m_box->IsVisible());
  EXPECT_FALSE(m_brief->IsVisible());
  EXPECT_EQ(m_popup->GetRemovalDeadline(), 0);
}

TEST_F(CLeaveSitOutTest, TheTurnSwapsToTheBriefInfoAtOnceAndUpdatesWaitForTheSlide) {
  Build(true);
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(2));
  const int64_t now = tndpokerlib::TndGetServerTime();
  CTndVariant removal;
  removal.SetKey("seconds", 120);
  removal.SetKey("timeReceived", static_cast<uint64_t>(now));
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_TIME, removal);
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant());
  EXPECT_TRUE(m_brief->IsVisible()) << "the hero has to act";
  EXPECT_FALSE(m_box->IsVisible());

  // A notice while the opening slide hides the box waits for its end.
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(0));
  EXPECT_FALSE(m_box->IsVisible());
  ASSERT_TRUE(m_popup->Show(true));
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(1));
  removal.SetKey("seconds", 80);
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_TIME, removal);
  EXPECT_FALSE(m_box->IsVisible()) << "deferred";
  RaiseFrame("eventRenderFrameStarts");
  RaiseFrame("eventRenderFrameFinished");
  m_juggler.AdvanceTime(4 * 40);
  ASSERT_TRUE(m_popup->IsShown());
  EXPECT_TRUE(m_box->IsVisible()) << "applied once the slide finished";
  CTndVariant margin;
  ASSERT_TRUE(m_box->GetProperty("layout_marginTop", margin));
  EXPECT_EQ(margin.ToInt32(), 200) << "under the open panel";
  EXPECT_EQ(m_popup->GetRemovalDeadline(), now + 80);
}

}  // namespace

namespace {

// Waits until the window's message thread has handled everything posted to
// it before this call.
void Drain(enginetest::CRunningWindow& window) {
  constexpr uint32_t kEnd = 60001;
  size_t from = window.WaitFor(0).size();
  window.Get()->PostMessage(nullptr, kEnd, CTndVariant());
  window.TakeUntil(kEnd, from);
}

TEST_F(CLeaveSitOutTest, SitOutOnAllTablesReachesEveryTableWindowAndOnlyCashTablesAct) {
  Build(false);
  enginetest::CRunningWindow& second = m_windows->AddWindow();
  auto secondStage = std::make_shared<libvint::CStage>(second.Get());
  secondStage->SetSize(800, 600);
  chrometest::CChromeTable tournament;
  tournament.parameters->tableId = 8001;
  tournament.parameters->mttTournamentId = 55;
  tournament.parameters->tableJid = "table8001@tables.test";
  tournament.GetDataTableState()->SetTableType(1);
  secondStage->Lock();
  auto root = Creator().CreateFromDefinition(seatstest::Def(leavetest::PopupObjects(false)));
  ASSERT_NE(root, nullptr);
  secondStage->AddChild(root);
  auto other = std::make_shared<tndpokerlib::CTndPokerTableLeaveSitOutUI>(&tournament);
  ASSERT_TRUE(other->Create(root, seatstest::Def(leavetest::OptionDefinitions())));
  secondStage->Unlock();
  Window(0).Get()->AddMessageCallback(m_popup);
  second.Get()->AddMessageCallback(other);
  Commands();

  const auto broadcast = [&](int32_t mode) {
    m_popup->ApplySitOutOption(mode);
    // The message threads take the stages' locks.
    m_stage->Unlock();
    Drain(Window(0));
    Drain(second);
    m_stage->Lock();
  };
  broadcast(4);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"sitout:3"})) << "the cash table only, in sit-out mode 3";
  EXPECT_EQ(m_popup->GetSitOutMode(), 4);
  EXPECT_EQ(other->GetSitOutMode(), 99) << "the tournament table changes nothing";
  EXPECT_TRUE(Options().IsItemSelected(2)) << "the all-tables option is marked";
  m_popup->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITOUT_MODE, CTndVariant(3));
  EXPECT_EQ(m_popup->GetSitOutMode(), 4) << "the server's mode 3 keeps the all-tables mode";
  broadcast(0);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"sitin"}));
  EXPECT_EQ(m_popup->GetSitOutMode(), 0);

  Window(0).Get()->RemoveMessageCallback(m_popup);
  second.Get()->RemoveMessageCallback(other);
  secondStage->Lock();
  secondStage->RemoveChildren(0, -1);
  secondStage->Unlock();
}

}  // namespace

namespace {

TEST_F(CLeaveSitOutTest, AFrameOrASlideEndAfterThePopupWentDoesNothing) {
  Build(false);
  ASSERT_TRUE(m_popup->Show(true));
  m_popup.reset();
  RaiseFrame("eventRenderFrameStarts");
  EXPECT_FALSE(m_root->IsVisible()) << "the frame listener went with the popup";
  m_stage->RemoveChildren(0, -1);
  Build(false);
  StartOpening();
  m_juggler.AdvanceTime(40);
  m_popup.reset();
  Settle();
  EXPECT_TRUE(
      PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_OPENED, tndpokerlib::VRM_TNDPOKERLIB_TABLE_LEAVE_UI_CLOSED})
          .empty())
      << "the slide went with the popup";
}

}  // namespace
