#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/widgets/edit_box.h"
#include "tests/app/selectors/mtt_schedule_fixture.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/controls/toggle.h"

namespace mtttest {
namespace {

using tndpokerlib::CCheckBox2Frame;
using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ToJson;
using TndRecord::Member;

// The filter bar of the asset set's schedule record, on the schedule's own
// objects in the screen's container, driven by a test that plays its
// window's message thread.
class MttScheduleFilterViewTest : public CMttScheduleTest {
 protected:
  void SetUp() override {
    CMttScheduleTest::SetUp();
    m_stage->Lock();
    m_root = m_creator.CreateFromDefinition(Definition("mttSchedulePageLandscape"));
    Object("lobbySDIContainerFrame")->AddChild(m_root);
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  void DropPages() override { m_view.reset(); }

  void MakeView(bool resetOnHide = false) {
    Object("mttScheduleFilter")->GetTag().SetKey("resetFiltersOnHide", resetOnHide);
    m_view = std::make_unique<CLobbyGamesSelectorMttScheduleFilterView>(Services());
    ASSERT_TRUE(m_view->Create(m_stage->FindObjectByNameShared("mttScheduleFilter"), m_definitions));
  }
  CCheckBox2Frame* Button(const char* row, int i) {
    return dynamic_cast<CCheckBox2Frame*>(Object(std::string("mttScheduleFilterButton") + row + std::to_string(i)));
  }
  // The click of a row button as the input walk gives it: the frame changes
  // its own state, then the view hears of it.
  void Press(CCheckBox2Frame* button) {
    Click(button);
    Pump();
  }
  void Pump() {
    for (const CRecordingWindow::SPost& post : m_window.Take())
      m_view->OnMessage(post.sender.get(), post.id, post.data);
  }
  std::string LastPosted() {
    const std::vector<CTndVariant> posts = m_window.PayloadsOf(GM_TNDPOKER_MTT_SCHEDULE_FILTER_CHANGED);
    return posts.empty() ? "<none>" : ToJson(posts.back());
  }
  std::string Built(bool remember = false) {
    CTndVariant out;
    m_view->BuildFilter(out, remember);
    return ToJson(out);
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::unique_ptr<CLobbyGamesSelectorMttScheduleFilterView> m_view;
};

TEST_F(MttScheduleFilterViewTest, BuildFilterWritesEachRowUnderItsGroupsKeys) {
  ASSERT_NO_FATAL_FAILURE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  struct SCase {
    const char* what;
    std::vector<std::pair<const char*, int>> selected;
    std::vector<std::pair<int, int>> tags;
    std::string expected;
  };
  const std::vector<SCase> cases = {
      {"nothing", {}, {}, "{}"},
      {"two buy-in ranges",
       {{"BuyIn", 1}, {"BuyIn", 2}},
       {},
       R"({"buyIn":[{"maxValue":1000,"minValue":1},{"maxValue":5000,"minValue":1001}]})"},
      {"open ends stay out", {{"BuyIn", 0}, {"BuyIn", 3}}, {}, R"({"buyIn":[{"maxValue":0},{"minValue":5001}]})"},
      {"single choice: the first selected", {{"Players", 1}, {"Players", 2}}, {}, R"({"seats":9})"},
      {"game type value", {{"GameType", 1}}, {}, R"({"game":"Omaha"})"},
      {"tags included and excluded",
       {},
       {{0, 1}, {1, -1}, {3, 1}},
       R"({"tags":["turbo","hyper","satellite"],"tagsExclude":["bounty"]})"},
      {"an invalid record's button stays out", {{"GameType", 2}}, {}, "{}"},
  };
  for (const SCase& c : cases) {
    m_stage->Lock();
    m_view->ResetButtons();
    for (const auto& [row, i] : c.selected) Button(row, i)->SetSelected(true);
    for (const auto& [i, state] : c.tags) Button("Tag", i)->Set3State(state);
    m_stage->Unlock();
    EXPECT_EQ(c.expected, Built()) << c.what;
  }
  EXPECT_FALSE(Button("GameType", 2)->IsVisible()) << "\"valid\": false hides the button";
}

TEST_F(MttScheduleFilterViewTest, RowClicksPublishAndThePlayersRowKeepsOneButtonFree) {
  ASSERT_NO_FATAL_FAILURE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  m_view->SetExpanded(true);
  Press(Button("Players", 0));
  Press(Button("Players", 1));
  EXPECT_TRUE(Button("Players", 0)->IsSelected());
  EXPECT_TRUE(Button("Players", 1)->IsSelected());
  Press(Button("Players", 2));
  EXPECT_FALSE(Button("Players", 0)->IsSelected()) << "the first other button of the row gives way";
  EXPECT_TRUE(Button("Players", 2)->IsSelected());
  EXPECT_EQ(R"({"seats":9})", LastPosted());

  // A tag button runs through included, excluded and off.
  Press(Button("Tag", 1));
  EXPECT_EQ(R"({"seats":9,"tags":["bounty"]})", LastPosted());
  Press(Button("Tag", 1));
  EXPECT_EQ(R"({"seats":9,"tagsExclude":["bounty"]})", LastPosted());
  Press(Button("Tag", 1));
  EXPECT_EQ(R"({"seats":9})", LastPosted());
}

TEST_F(MttScheduleFilterViewTest, TheNameTypedIntoTheBoxFiltersButIsNeverRemembered) {
  ASSERT_NO_FATAL_FAILURE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  auto* input = dynamic_cast<libvint::CEditBox*>(Object("mttScheduleFilterInputName"));
  ASSERT_NE(nullptr, input);
  EXPECT_FALSE(input->IsVisible()) << "closed until its button opens it";
  Click(Object("mttScheduleFilterButtonNameSearch"));
  Pump();
  EXPECT_TRUE(input->IsVisible());
  m_stage->Lock();
  input->SetFocused(true);
  m_stage->Unlock();
  for (const char key : std::string("ABC")) {
    CTndVariant record = libvint_test::KeyRecord(256, key);
    record.SetKey("char", static_cast<int32_t>(key));
    m_window.DispatchInputMessage(record);
  }
  Pump();
  EXPECT_EQ("ABC", std::string(input->GetText().c_str()));
  EXPECT_EQ("ABC", std::string(m_view->GetNameSearchText().c_str()));
  EXPECT_EQ(R"({"tname":"ABC"})", LastPosted());
  EXPECT_EQ("{}", ToJson(m_view->GetLastFilter())) << "the name never goes into the last filter";
  CTndVariant preset;
  EXPECT_FALSE(UserSettings()->GetValue("mttFullScheduleFilterPreset", preset));
}

TEST_F(MttScheduleFilterViewTest, TheFirstFilterBecomesThePresetAndLaterOnesOnlyWhileThePresetIsOn) {
  ASSERT_NO_FATAL_FAILURE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  auto* preset = Object("mttScheduleFilterButtonPresetOn");
  EXPECT_FALSE(preset->IsEnabled()) << "no preset yet";
  m_view->SetExpanded(true);
  Press(Button("BuyIn", 1));
  CTndVariant stored;
  ASSERT_TRUE(UserSettings()->GetValue("mttFullScheduleFilterPreset", stored));
  EXPECT_EQ(R"({"buyIn":[{"maxValue":1000,"minValue":1}]})", ToJson(stored));
  EXPECT_TRUE(preset->IsEnabled());
  EXPECT_TRUE(preset->IsSelected());
  Press(Button("BuyIn", 2));
  ASSERT_TRUE(UserSettings()->GetValue("mttFullScheduleFilterPreset", stored));
  EXPECT_EQ(R"({"buyIn":[{"maxValue":1000,"minValue":1},{"maxValue":5000,"minValue":1001}]})", ToJson(stored))
      << "the preset is on: it follows";
  m_stage->Lock();
  preset->SetSelected(false);
  m_stage->Unlock();
  Press(Button("BuyIn", 3));
  ASSERT_TRUE(UserSettings()->GetValue("mttFullScheduleFilterPreset", stored));
  EXPECT_EQ(R"({"buyIn":[{"maxValue":1000,"minValue":1},{"maxValue":5000,"minValue":1001}]})", ToJson(stored))
      << "the preset is off: it stays";

  // Switching it on applies the preset to the buttons.
  m_stage->Lock();
  preset->SetSelected(true);
  m_stage->Unlock();
  m_view->OnMessage(preset, tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED, CTndVariant(true));
  EXPECT_TRUE(Button("BuyIn", 1)->IsSelected());
  EXPECT_TRUE(Button("BuyIn", 2)->IsSelected());
  EXPECT_FALSE(Button("BuyIn", 3)->IsSelected());
  EXPECT_EQ(ToJson(stored), LastPosted());
}

TEST_F(MttScheduleFilterViewTest, AnExternalFilterShowsWhatTheButtonsCanAndKeepsTheRest) {
  ASSERT_NO_FATAL_FAILURE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  m_view->ApplyExternalFilter(
      ParseJson(R"({"tags": ["hyper", "pinned", "turbo"], "tagsExclude": ["bounty"], "targetTournamentId": 12345})"));
  EXPECT_EQ(1, Button("Tag", 0)->Get3State()) << "both of its values were asked for";
  EXPECT_EQ(-1, Button("Tag", 1)->Get3State());
  EXPECT_EQ(R"({"tags":["pinned"],"targetTournamentId":12345})", ToJson(m_view->GetExternalFilter()))
      << "the shown tags are consumed, an emptied key goes";
  EXPECT_EQ("12345", std::string(m_view->GetNameSearchText().c_str()));
  auto* input = dynamic_cast<libvint::CEditBox*>(Object("mttScheduleFilterInputName"));
  EXPECT_TRUE(input->IsVisible());
  EXPECT_EQ("12345", std::string(input->GetText().c_str()));
  EXPECT_EQ(
      R"({"tags":["turbo","hyper","pinned"],"tagsExclude":["bounty"],"targetTournamentId":12345,"tname":"12345"})",
      LastPosted());
  EXPECT_TRUE(Object("mttScheduleFilterButtonActivateFilter")->IsSelected());

  // Hidden, the external filter goes.
  ASSERT_TRUE(m_view->Show(false));
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, m_view->GetExternalFilter().GetType());
}

TEST_F(MttScheduleFilterViewTest, WithoutResetOnHideTheFilterComesBackAndWithItEveryShowStartsCleared) {
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset on hide" : "kept over a hide");
    ASSERT_NO_FATAL_FAILURE(MakeView(reset));
    m_window.Forget();
    ASSERT_TRUE(m_view->Show(true));
    m_view->SetExpanded(true);
    Press(Button("GameType", 0));
    EXPECT_EQ(R"({"game":"HoldEm"})", LastPosted());
    ASSERT_TRUE(m_view->Show(false));
    m_window.Forget();
    ASSERT_TRUE(m_view->Show(true));
    EXPECT_EQ(!reset, Button("GameType", 0)->IsSelected());
    EXPECT_EQ(reset ? "<none>" : R"({"game":"HoldEm"})", LastPosted());
    ASSERT_TRUE(m_view->Show(false));
    // The next round's view finds the objects as a fresh schedule has them.
    m_view.reset();
    UserSettings()->RemoveValue("mttFullScheduleFilterPreset");
    m_stage->Lock();
    for (const char* row : {"BuyIn", "Players", "GameType"})
      for (int i = 0; i < 3; ++i) Button(row, i)->SetSelected(false);
    Object("mttScheduleFilterButtonActivateFilter")->SetSelected(false);
    m_stage->Unlock();
  }
}

}  // namespace
}  // namespace mtttest
