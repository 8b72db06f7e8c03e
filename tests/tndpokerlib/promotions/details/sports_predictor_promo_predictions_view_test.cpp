#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/promotions/details/details_fixture.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/sports_predictions_message_ids.h"
#include "tndpokerlib/promotions/details/sports_predictor_promo_predictions_view.h"
#include "tndpokerlib/promotions/isports_predictor_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {
namespace {

using CView = CSportsPredictorPromoPredictionsView;

constexpr int64_t kPredictionsNow = 1700000000;
constexpr uint32_t kClick = 514;

// The campaign the test sets: legs of events, its texts, and what the view
// sent through it.
class CSportsItem : public viewstest::TItem<ISportsPredictorPromotionProviderItem> {
 public:
  CSportsItem() : TItem("sportspredictor", 10, kPredictionsNow + 86400) { kindId = kSportsPredictorItemInterfaceId; }
  // The provider's order: the theme's text, the plain one, else none.
  TTndString<char> GetThemedText(const TTndString<char>& prefix, const TTndString<char>& key) override {
    for (const std::string& id : {std::string(prefix.c_str()) + "." + theme + "." + key.c_str(),
                                  std::string(prefix.c_str()) + "." + key.c_str()}) {
      if (const auto found = texts.find(id); found != texts.end()) return found->second.c_str();
    }
    return TTndString<char>();
  }
  const TTndString<char>& PeekCampaignId() override { return m_campaign; }
  TTndString<char> GetCampaignId() override { return m_campaign; }
  TTndString<char> GetTheme() override { return theme.c_str(); }
  int32_t GetLegCount() override { return static_cast<int32_t>(legs.size()); }
  int32_t GetCampaignType() override { return type; }
  const std::vector<std::pair<int32_t, int32_t>>& PeekLegPrizes(int32_t) override { return m_none; }
  std::vector<std::pair<int32_t, int32_t>> GetLegPrizes(int32_t) override { return {}; }
  const std::pair<int32_t, int32_t>& PeekLegCorrectPredictions(int32_t) override { return m_noPair; }
  std::pair<int32_t, int32_t> GetLegCorrectPredictions(int32_t) override { return {-1, -1}; }
  int32_t GetLegEventCount(int32_t leg) override {
    return leg >= 0 && static_cast<size_t>(leg) < legs.size() ? static_cast<int32_t>(legs[leg].size()) : 0;
  }
  bool GetLegEvents(int32_t leg, std::vector<SSportsPredictorEvent>& out) override {
    if (leg < 0 || static_cast<size_t>(leg) >= legs.size()) return false;
    out = legs[static_cast<size_t>(leg)];
    return true;
  }
  uint64_t GetLegStartTime(int32_t) override { return 0; }
  uint64_t GetLegEndTime(int32_t) override { return 0; }
  uint64_t GetLegLastEventTime(int32_t leg) override {
    uint64_t last = 0;
    if (leg >= 0 && static_cast<size_t>(leg) < legs.size()) {
      for (const SSportsPredictorEvent& event : legs[leg]) last = std::max(last, event.eventTime);
    }
    return last;
  }
  bool IsLegSettled(int32_t) override { return settled; }
  bool HasUnsettledLegs() override { return !settled; }
  bool GetMissionState(SSportsPredictorMissionState&) override { return false; }
  int64_t GetMissionExpiry() override { return 0; }
  bool IsLegMissionExpired(int32_t) override { return missionExpired; }
  bool RequestCampaigns() override { return true; }
  bool RequestLeg(int32_t leg) override { return requested.push_back(leg), true; }
  bool SendPredictions(int32_t leg, const std::vector<std::pair<int32_t, int32_t>>& pairs) override {
    sent.emplace_back(leg, pairs);
    return true;
  }
  void LockShared() override {}
  void UnlockShared() override {}

  std::string theme = "football";
  int32_t type = 0;
  bool settled = false;
  bool missionExpired = false;
  std::vector<std::vector<SSportsPredictorEvent>> legs;
  std::map<std::string, std::string> texts{
      {"sportspredictor.predictionsView.text.title", "Predict the matches"},
      {"sportspredictor.predictionsView.football.text.description", "Picks close on {0}"},
      {"sportspredictor.predictionsView.text.description", "Picks close soon"},
      {"sportspredictor.predictionsView.text.cancelled", "Cancelled"},
      {"sportspredictor.teams.team1", "Lions"}};
  std::vector<int32_t> requested;
  std::vector<std::pair<int32_t, std::vector<std::pair<int32_t, int32_t>>>> sent;

 private:
  TTndString<char> m_campaign{"worldcup"};
  std::vector<std::pair<int32_t, int32_t>> m_none;
  std::pair<int32_t, int32_t> m_noPair{-1, -1};
};

// The view's configuration, its layout (three leg buttons, the confirm,
// waiting, error and mission containers) and an event item of two team
// images and texts, three outcomes of five marks each, the event time and
// the cancelled box; the props tell themselves apart by their alpha.
constexpr const char* kPredictionsDefinitions = R"({
  spConfig: { assetsGroupName: "sportsPredictions", delayAssetsUnloading: "30", keepAssetsOnLogout: true,
    viewLayoutCreateData: { football: { defViewPrefix: "spv", textureFormatTeam: "team/%02d",
      normalTeamObjProps: { alpha: 1.0 }, winningTeamObjProps: { alpha: 0.9 }, defeatedTeamObjProps: { alpha: 0.3 },
      normalItemSelectionProps: { alpha: 1.0 }, confirmedItemSelectionProps: { alpha: 0.5 },
      defEventItemPrefix: "spEvent",
      eventItemChildrenPatterns: [ { confirmHighlight: "0", imageTeams: ["1", "2"], textTeams: ["3", "4"],
        predictionsItems: ["5", "6", "7"], predItemReadyForSelection: "0", predItemConfirmed: "1",
        predItemSelection: "2", predItemWin: "3", predItemLoose: "4", textEventTime: "8",
        containerCancelled: "9", textCancelled: "9/0" } ] },
      triple: { defViewPrefix: "spv", defEventItemPrefix: "spTriple",
        eventItemChildrenPatterns: [ { container: ["0", "1", "2"], confirmHighlight: "0" } ] },
      bare: { defViewPrefix: "spv", defEventItemPrefix: "spTriple",
        eventItemChildrenPatterns: [ { container: [], confirmHighlight: "0" } ] } },
    textures: { common: [ { id: "sp/background", file: "@DOT@" } ] } },
  spvLandscape: { type: "framelayout", layout_width: 800, layout_height: 600, children: [
    { type: "quad", name: "spViewButtonClose", touchable: true, layout_width: 20, layout_height: 20 },
    { type: "framelayout", name: "spViewContainerLegSelector", layout_width: 300, layout_height: 30, children: [
      { type: "framelayout", name: "spViewContainerButtonLeg0", children: [
        { type: "quad", name: "spViewButtonLeg0", touchable: true, layout_width: 20, layout_height: 20 } ] },
      { type: "framelayout", name: "spViewContainerButtonLeg1", children: [
        { type: "quad", name: "spViewButtonLeg1", touchable: true, layout_width: 20, layout_height: 20 } ] },
      { type: "framelayout", name: "spViewContainerButtonLeg2", children: [
        { type: "quad", name: "spViewButtonLeg2", touchable: true, layout_width: 20, layout_height: 20 } ] },
      { type: "framelayout", name: "spViewContainerButtonLeg3", children: [
        { type: "quad", name: "spViewButtonLeg3", touchable: true, layout_width: 20, layout_height: 20 } ] } ] },
    { type: "linearlayout", name: "spViewContainerEventItems", orientation: "vertical", layout_width: 600 },
    { type: "framelayout", name: "spViewContainerConfirmation", children: [
      { type: "quad", name: "spViewButtonConfirm", touchable: true, layout_width: 40, layout_height: 20 } ] },
    { type: "quad", name: "spViewContainerWaitingForConfirmation", visible: false, layout_width: 9, layout_height: 9 },
    { type: "quad", name: "spViewContainerConfirmationError", visible: false, touchable: true, layout_width: 9,
      layout_height: 9 },
    { type: "quad", name: "spViewContainerMissionIncompleted", visible: false, layout_width: 9, layout_height: 9 },
    { type: "text", name: "spViewTextTitle", font: "DejaVuSans", font_size: 14, text: "" },
    { type: "text", name: "spViewTextDescription", font: "DejaVuSans", font_size: 14, text: "" } ] },
  spEventLandscape: { type: "framelayout", layout_width: 600, layout_height: 40, children: [
    { type: "quad", visible: false, layout_width: 600, layout_height: 40 },
    { type: "image", layout_width: 20, layout_height: 20 },
    { type: "image", layout_width: 20, layout_height: 20 },
    { type: "text", font: "DejaVuSans", font_size: 12, text: "" },
    { type: "text", font: "DejaVuSans", font_size: 12, text: "" },
    { type: "framelayout", touchable: true, layout_width: 30, layout_height: 30, children: [
      { type: "quad" }, { type: "quad" }, { type: "quad" }, { type: "quad" }, { type: "quad" } ] },
    { type: "framelayout", touchable: true, layout_width: 30, layout_height: 30, children: [
      { type: "quad" }, { type: "quad" }, { type: "quad" }, { type: "quad" }, { type: "quad" } ] },
    { type: "framelayout", touchable: true, layout_width: 30, layout_height: 30, children: [
      { type: "quad" }, { type: "quad" }, { type: "quad" }, { type: "quad" }, { type: "quad" } ] },
    { type: "text", font: "DejaVuSans", font_size: 12, text: "" },
    { type: "framelayout", visible: false, children: [ { type: "text", font: "DejaVuSans", font_size: 12, text: "" } ] } ] },
  spTripleLandscape: { type: "framelayout", children: [
    { type: "framelayout", children: [ { type: "quad" } ] },
    { type: "framelayout", children: [ { type: "quad" } ] },
    { type: "framelayout", children: [ { type: "quad" } ] } ] }
})";

SSportsPredictorEvent Event(uint64_t id, int64_t startsIn, std::vector<int32_t> teams = {1, 2}) {
  SSportsPredictorEvent event;
  event.id = id;
  event.eventTime = static_cast<uint64_t>(kPredictionsNow + startsIn);
  event.teams = std::move(teams);
  return event;
}

class CPredictionsViewTest : public detailstest::CDetailsTest {
 protected:
  void SetUp() override {
    detailstest::CDetailsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    platform::clock::UseWallSourceForTests([] { return kPredictionsNow; });
    std::string text = kPredictionsDefinitions;
    text.replace(text.find("@DOT@"), 5, std::string(TND_TEST_DATA_DIR) + "/datastore/package/images/dot.png");
    m_definitions = widgettest::Def(text.c_str());
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(
        widgettest::Def(R"({ common: { text: { monthAbbrev: { month11: "Nov" } } } })"), "");
    ResetHost();
    m_item.legs = {{Event(1, 3600), Event(2, 7200), Event(3, 10800)}, {Event(11, 86400)}};
  }
  void TearDown() override {
    m_view.reset();
    platform::clock::UseSystemWallSource();
    detailstest::CDetailsTest::TearDown();
  }
  std::shared_ptr<libvint::IDisplayObject> Host() { return m_stage->FindObjectByNameShared("spView"); }
  // A fresh host: a view's layout takes the host's place.
  void ResetHost() {
    if (m_parent) m_parent->RemoveFromParent();
    m_parent = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", children: [
      { type: "group", name: "spView", tag: { configurationDefId: "spConfig" } } ] })"));
    m_stage->AddChild(m_parent);
  }
  void MakeView() {
    m_view.reset();
    ResetHost();
    m_view = std::make_shared<CView>();
    m_view->SetItem(&m_item);
    m_view->SetDelayJuggler(&m_delays);
    ASSERT_TRUE(m_view->Create(Host(), m_definitions));
  }
  void ShowView() {
    ASSERT_NO_FATAL_FAILURE(MakeView());
    m_view->Show(true);
    ASSERT_NE(m_view->GetLayout(), nullptr);
  }
  CView::SLayout& Layout() { return *m_view->GetLayout(); }
  CView::SOutcome& Outcome(size_t event, size_t outcome) { return Layout().items.at(event).outcomes.at(outcome); }
  int32_t Click(libvint::CDisplayObject* object) { return m_view->OnMessage(object, kClick, CTndVariant()); }
  int32_t Tell(uint32_t id, const CTndVariant& data = CTndVariant()) { return m_view->OnMessage(nullptr, id, data); }
  static bool Shown(const libvint::CDisplayObject* object) { return object != nullptr && object->IsVisible(); }
  static std::string TextOf(const libvint::CTextField* field) {
    return field != nullptr ? field->GetText().c_str() : "<none>";
  }
  // The messages the window got, handed to the view as the window does.
  void DeliverPosted(uint32_t id) {
    for (const auto& message : PostedMessages()) {
      if (message.id == id) m_view->OnMessage(nullptr, message.id, message.data);
    }
  }
  // The view's textures arrived and its loader gone: the loader's thread
  // posts the end of the load whenever it is done, which a loaded machine
  // delays past any number of passes.
  bool WaitForTextures() {
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    while (m_view->IsLoadingAssets() && std::chrono::steady_clock::now() < deadline) {
      for (const auto& message : PostedMessages()) m_view->OnMessage(nullptr, message.id, message.data);
    }
    return !m_view->IsLoadingAssets() && m_assets->HasGroupResources("sportsPredictions");
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CSportsItem m_item;
  libvint::CJuggler m_delays;
  std::shared_ptr<CView> m_view;
};

// Every state an event shows, one row each: its outcome marks, whether its
// outcomes take clicks, its time and cancelled box, and its teams' props.
TEST_F(CPredictionsViewTest, EachEventStateShowsItsMarks) {
  struct SRow {
    const char* state;
    SSportsPredictorEvent event;
    int32_t pick;  // the player's click on this outcome before the fill, -1 none
    bool touchable;
    bool confirmedMark;
    int32_t selectionMark;  // the outcome whose selection mark shows, -1 none
    int32_t win;            // the outcome whose win mark shows, -1 none
    int32_t lose;
    bool cancelled;
    bool timeShown;
    float team0Alpha;
    float team1Alpha;
  };
  const auto with = [](SSportsPredictorEvent event, bool confirmed, int32_t selection, int32_t result) {
    event.confirmed = confirmed;
    event.selection = selection;
    event.result = result;
    return event;
  };
  const std::vector<SRow> rows = {
      {"open", Event(1, 3600), -1, true, false, -1, -1, -1, false, true, 1.0f, 1.0f},
      {"picked", Event(2, 3600), 2, true, false, 2, -1, -1, false, true, 1.0f, 1.0f},
      {"confirmed before its start", with(Event(3, 3600), true, 1, -1), -1, false, true, 1, -1, -1, false, true, 1.0f,
       1.0f},
      {"started unconfirmed", Event(4, -60), -1, false, true, -1, -1, -1, false, false, 1.0f, 1.0f},
      {"won", with(Event(5, -7200), true, 0, 0), -1, false, true, -1, 0, -1, false, false, 0.9f, 0.3f},
      {"lost", with(Event(6, -7200), true, 2, 0), -1, false, true, -1, -1, 2, false, false, 0.9f, 0.3f},
      {"drawn: both teams win", with(Event(7, -7200), true, 1, 1), -1, false, true, -1, 1, -1, false, false, 0.9f,
       0.9f},
      {"won by the second team", with(Event(8, -7200), false, -1, 2), -1, false, true, -1, -1, -1, false, false, 0.3f,
       0.9f},
      {"cancelled", with(Event(9, -7200), true, 1, 3), -1, false, false, -1, -1, -1, true, false, 0.3f, 0.3f},
  };
  m_item.legs = {{}};
  for (const SRow& row : rows) m_item.legs[0].push_back(row.event);
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ASSERT_EQ(Layout().items.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].pick >= 0) {
      EXPECT_EQ(Click(Outcome(i, static_cast<size_t>(rows[i].pick)).root), 0);
    }
  }
  m_view->FillLeg(0);
  for (size_t i = 0; i < rows.size(); ++i) {
    const SRow& row = rows[i];
    const CView::SEventItem& item = Layout().items[i];
    SCOPED_TRACE(row.state);
    EXPECT_TRUE(Shown(item.root));
    EXPECT_EQ(Shown(item.confirmHighlight), row.pick >= 0);
    for (size_t j = 0; j < item.outcomes.size(); ++j) {
      const CView::SOutcome& outcome = item.outcomes[j];
      const int32_t n = static_cast<int32_t>(j);
      EXPECT_EQ(outcome.root->IsTouchable(), row.touchable) << j;
      EXPECT_EQ(Shown(outcome.ready), row.touchable) << j;
      EXPECT_EQ(Shown(outcome.confirmed), row.confirmedMark) << j;
      EXPECT_EQ(Shown(outcome.selection), row.selectionMark == n) << j;
      EXPECT_EQ(Shown(outcome.win), row.win == n) << j;
      EXPECT_EQ(Shown(outcome.lose), row.lose == n) << j;
      const float props = row.event.confirmed || row.event.result >= 0 ? 0.5f : 1.0f;
      EXPECT_FLOAT_EQ(outcome.selection->GetAlpha(), props) << j;
    }
    EXPECT_EQ(Shown(item.cancelled), row.cancelled);
    EXPECT_EQ(Shown(item.eventTime), !row.cancelled);
    EXPECT_EQ(TextOf(item.eventTime).empty(), !row.timeShown) << TextOf(item.eventTime);
    EXPECT_FLOAT_EQ(item.teamImages[0]->GetAlpha(), row.team0Alpha);
    EXPECT_FLOAT_EQ(item.teamImages[1]->GetAlpha(), row.team1Alpha);
    EXPECT_FLOAT_EQ(item.teamTexts[1]->GetAlpha(), row.team1Alpha);
  }
  EXPECT_TRUE(Shown(Layout().confirmation)) << "two events are open";
  EXPECT_EQ(TextOf(Layout().items[1].eventTime), "14 Nov, 23:13");
  EXPECT_EQ(TextOf(Layout().items[8].cancelledText), "Cancelled");
  EXPECT_EQ(TextOf(Layout().items[0].teamTexts[0]), "Lions");
  EXPECT_EQ(TextOf(Layout().items[0].teamTexts[1]), "Team 2") << "no text for team 2";
  EXPECT_EQ(Layout().items[0].teamImages[1]->GetTextureName(), "team/02");
}

// A settled leg shows no event time, and a leg without an open event hides
// its confirmation; a team slot the event does not fill hides.
TEST_F(CPredictionsViewTest, ASettledLegShowsNoTimesAndNoConfirmation) {
  m_item.legs = {{Event(1, 3600, {5})}};
  m_item.settled = true;
  m_item.legs[0][0].confirmed = true;
  ASSERT_NO_FATAL_FAILURE(ShowView());
  const CView::SEventItem& item = Layout().items.at(0);
  EXPECT_EQ(TextOf(item.eventTime), "");
  EXPECT_FALSE(Shown(Layout().confirmation));
  EXPECT_TRUE(Shown(item.teamImages[0]));
  EXPECT_FALSE(Shown(item.teamImages[1])) << "one team";
  EXPECT_FALSE(Shown(item.teamTexts[1]));
}

// Clicks on outcomes as a table: a type-1 campaign keeps one pick per leg on
// the first outcome, any other type one pick per event; the confirm button
// is enabled exactly while a pick is held, and confirming sends the picks.
TEST_F(CPredictionsViewTest, PicksFollowTheCampaignType) {
  struct SClick {
    size_t event;
    size_t outcome;
  };
  struct SRow {
    const char* name;
    int32_t type;
    std::vector<SClick> clicks;
    std::vector<int32_t> selections;
    std::vector<std::pair<int32_t, int32_t>> sent;
  };
  const std::vector<SRow> rows = {
      {"type 1: a pick", 1, {{0, 2}}, {0, -1, -1}, {{0, 0}}},
      {"type 1: the pick moves", 1, {{0, 1}, {2, 1}}, {-1, -1, 0}, {{2, 0}}},
      {"type 1: a second click removes it", 1, {{0, 0}, {2, 0}, {2, 2}}, {-1, -1, -1}, {}},
      {"per event: one pick each", 0, {{0, 2}, {1, 1}}, {2, 1, -1}, {{0, 2}, {1, 1}}},
      {"per event: another outcome moves it", 2, {{1, 2}, {1, 0}}, {-1, 0, -1}, {{1, 0}}},
      {"per event: the same outcome removes it", 0, {{1, 2}, {1, 2}}, {-1, -1, -1}, {}},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    m_item.type = row.type;
    m_item.sent.clear();
    ASSERT_NO_FATAL_FAILURE(ShowView());
    EXPECT_FALSE(Layout().confirmButton->IsEnabled()) << "nothing picked yet";
    for (const SClick& click : row.clicks) EXPECT_EQ(Click(Outcome(click.event, click.outcome).root), 0);
    EXPECT_EQ(m_view->GetSelections()[0], row.selections);
    for (size_t i = 0; i < row.selections.size(); ++i) {
      EXPECT_EQ(Shown(Layout().items[i].confirmHighlight), row.selections[i] >= 0) << i;
    }
    EXPECT_EQ(Layout().confirmButton->IsEnabled(), !row.sent.empty());
    EXPECT_EQ(Click(Layout().confirmButton), 0);
    EXPECT_EQ(Shown(Layout().waiting), !row.sent.empty()) << "waiting only once something was sent";
    if (row.sent.empty()) {
      EXPECT_TRUE(m_item.sent.empty());
    } else {
      ASSERT_EQ(m_item.sent.size(), 1u);
      EXPECT_EQ(m_item.sent[0].first, 0);
      EXPECT_EQ(m_item.sent[0].second, row.sent);
    }
    m_view.reset();
  }
}

// The confirmation's answers: saved clears the current leg's picks (whichever
// leg it names) and refills the leg; failed shows the error until clicked;
// a campaign update ends the waiting.
TEST_F(CPredictionsViewTest, TheServersAnswerEndsTheWaiting) {
  ASSERT_NO_FATAL_FAILURE(ShowView());
  Click(Outcome(1, 2).root);
  Click(Layout().confirmButton);
  ASSERT_TRUE(Shown(Layout().waiting));
  m_item.legs[0][1].confirmed = true;
  m_item.legs[0][1].selection = 2;
  EXPECT_EQ(Tell(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_SAVED, CTndVariant().SetInt32(1)), -1);
  EXPECT_FALSE(Shown(Layout().waiting));
  EXPECT_EQ(m_view->GetSelections()[0], (std::vector<int32_t>{-1, -1, -1}));
  EXPECT_FALSE(Outcome(1, 2).root->IsTouchable()) << "refilled: confirmed now";
  EXPECT_TRUE(Shown(Outcome(1, 2).selection)) << "the server's pick";
  EXPECT_FALSE(Layout().confirmButton->IsEnabled());

  Click(Outcome(0, 0).root);
  Click(Layout().confirmButton);
  CTndVariant failure;
  failure.SetKey("errorcode", "LEG_CLOSED");
  failure.SetKey("legno", CTndVariant().SetInt32(0));
  Tell(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_FAILED, failure);
  EXPECT_TRUE(Shown(Layout().error));
  EXPECT_FALSE(Shown(Layout().waiting));
  EXPECT_EQ(m_view->GetSelections()[0][0], 0) << "the pick stays for another try";
  EXPECT_EQ(Click(Layout().error), 0);
  EXPECT_FALSE(Shown(Layout().error));

  Click(Layout().confirmButton);
  ASSERT_TRUE(Shown(Layout().waiting));
  Tell(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED);
  EXPECT_FALSE(Shown(Layout().waiting));
  EXPECT_EQ(m_item.sent.size(), 3u);
}

// A change of stage or orientation hides the view and clears its texts, and
// the resize shows it again refilled, the waiting or error state as it was.
TEST_F(CPredictionsViewTest, ARestagingKeepsTheWaitingAndTheErrorStates) {
  ASSERT_NO_FATAL_FAILURE(ShowView());
  Click(Outcome(0, 1).root);
  Click(Layout().confirmButton);
  ASSERT_TRUE(Shown(Layout().waiting));
  m_view->SetOrientation(2);
  EXPECT_FALSE(Shown(Layout().root));
  EXPECT_EQ(TextOf(Layout().description), "");
  EXPECT_EQ(TextOf(Layout().items[0].teamTexts[0]), "");
  m_view->Resize(2, m_stage.get());
  EXPECT_TRUE(Shown(Layout().root));
  EXPECT_TRUE(Shown(Layout().waiting));
  EXPECT_FALSE(Shown(Layout().error));
  EXPECT_EQ(TextOf(Layout().items[0].teamTexts[0]), "Lions");
  EXPECT_EQ(m_item.requested, (std::vector<int32_t>{0})) << "a resize asks for nothing";
  Tell(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_FAILED);
  m_view->SetOrientation(2);
  m_view->Resize(2, m_stage.get());
  EXPECT_TRUE(Shown(Layout().error));
  EXPECT_FALSE(Shown(Layout().waiting));
}

// The leg selector: shown with several legs, a button per leg; a click on
// another leg asks for it and fills it; a disconnection goes back to leg 0.
TEST_F(CPredictionsViewTest, LegButtonsSelectAndRequestTheirLeg) {
  m_item.legs.push_back({Event(21, 172800), Event(22, 172800)});
  ASSERT_NO_FATAL_FAILURE(ShowView());
  EXPECT_EQ(m_item.requested, (std::vector<int32_t>{0})) << "the shown leg is asked for";
  EXPECT_TRUE(Shown(Layout().legSelector));
  ASSERT_EQ(Layout().legButtonContainers.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Shown(Layout().legButtonContainers[i]), i < 3) << i;
  EXPECT_TRUE(Layout().legButtons[0]->IsSelected());
  EXPECT_EQ(Click(Layout().legButtons[2]), 0);
  EXPECT_EQ(m_item.requested, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(m_view->GetCurrentLeg(), 2);
  EXPECT_FALSE(Layout().legButtons[0]->IsSelected());
  EXPECT_TRUE(Layout().legButtons[2]->IsSelected());
  EXPECT_TRUE(Shown(Layout().items[1].root));
  EXPECT_FALSE(Shown(Layout().items[2].root)) << "the leg has two events";
  EXPECT_EQ(Click(Layout().legButtons[2]), 0);
  EXPECT_EQ(m_item.requested.size(), 2u) << "the current leg is not asked again";
  m_item.legs[2][0].teams = {7, 8};
  Tell(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_UPDATED, CTndVariant().SetInt32(1));
  EXPECT_EQ(TextOf(Layout().items[0].teamTexts[0]), "Lions") << "another leg's update";
  Tell(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_UPDATED, CTndVariant().SetInt32(2));
  EXPECT_EQ(TextOf(Layout().items[0].teamTexts[0]), "Team 7");
  Tell(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED);
  EXPECT_EQ(m_view->GetCurrentLeg(), 0);

  m_view.reset();
  m_item.legs.resize(1);
  ASSERT_NO_FATAL_FAILURE(ShowView());
  EXPECT_FALSE(Shown(Layout().legSelector)) << "one leg";
}

// The description fills in the leg's deadline in the user's zone; the texts
// come themed first; hiding clears the texts and the picks.
TEST_F(CPredictionsViewTest, TextsAndTheDeadline) {
  ASSERT_NO_FATAL_FAILURE(ShowView());
  EXPECT_EQ(TextOf(Layout().title), "Predict the matches");
  EXPECT_EQ(TextOf(Layout().description),
            "Picks close on 2023-11-15  02:13\xC2\xA0"
            "CET")
      << "the theme's text, with the latest event's time";
  m_item.theme = "tennis";
  m_item.legs[0] = {};
  m_view->FillLeg(0);
  EXPECT_EQ(TextOf(Layout().description), "Picks close soon") << "without {0} as written";
  Click(Outcome(0, 1).root);
  m_view->Show(false);
  EXPECT_EQ(TextOf(Layout().description), "");
  EXPECT_FALSE(Shown(Layout().root));
  EXPECT_EQ(m_view->GetSelections(), (std::vector<std::vector<int32_t>>{{}, {}}));
}

// Items are made as a leg needs them, at most a hundred; several events per
// instance when "container" names their places, one when it names none.
TEST_F(CPredictionsViewTest, EventItemsAreMadePerInstanceAndCapped) {
  struct SRow {
    const char* theme;
    size_t events;
    int32_t instances;
    size_t records;
  };
  const std::vector<SRow> rows = {
      {"football", 150, 100, 100},
      {"triple", 9, 3, 9},
      {"triple", 10, 4, 12},
      {"bare", 2, 2, 2},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(std::string(row.theme) + " " + std::to_string(row.events));
    m_item.theme = row.theme;
    m_item.legs = {std::vector<SSportsPredictorEvent>(row.events, Event(1, 3600))};
    ASSERT_NO_FATAL_FAILURE(ShowView());
    EXPECT_EQ(Layout().eventItems->GetNumChildren(), row.instances);
    EXPECT_EQ(Layout().items.size(), row.records);
    m_view.reset();
  }
}

TEST_F(CPredictionsViewTest, CreateNeedsItsConfigurationAndTheme) {
  CView noItem;
  EXPECT_FALSE(noItem.Create(Host(), m_definitions));
  m_item.theme = "hockey";
  CView noTheme;
  noTheme.SetItem(&m_item);
  EXPECT_FALSE(noTheme.Create(Host(), m_definitions)) << "no create data for the theme";
  m_item.theme = "football";
  CView noConfiguration;
  noConfiguration.SetItem(&m_item);
  EXPECT_FALSE(noConfiguration.Create(Host(), widgettest::Def(R"({ other: {} })")));
  CView made;
  made.SetItem(&m_item);
  EXPECT_TRUE(made.Create(Host(), m_definitions));
  EXPECT_FALSE(made.Create(Host(), m_definitions)) << "once";
}

// The group's delayed unload: a hide arms it, a show within the delay or a
// disconnection (the view keeps its assets over a logout) stops it, and only
// the generation that is pending unloads when its message comes.
TEST_F(CPredictionsViewTest, TheDelayedUnloadRunsOutUnlessAShowOrADisconnectionComes) {
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ASSERT_TRUE(WaitForTextures());
  m_view->Show(false);
  EXPECT_TRUE(m_view->HasPendingUnload());
  m_delays.AdvanceTime(29'999);
  DeliverPosted(VRM_TNDPOKERLIB_SPORTS_PREDICTIONS_UNLOAD_ASSETS);
  EXPECT_TRUE(m_assets->HasGroupResources("sportsPredictions"));
  m_view->Show(true);
  EXPECT_FALSE(m_view->HasPendingUnload()) << "shown within the delay";
  EXPECT_FALSE(m_view->IsLoadingAssets()) << "nothing loads again";
  m_delays.AdvanceTime(60'000);
  DeliverPosted(VRM_TNDPOKERLIB_SPORTS_PREDICTIONS_UNLOAD_ASSETS);
  EXPECT_TRUE(m_assets->HasGroupResources("sportsPredictions"));

  m_view->Show(false);
  Tell(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED);
  EXPECT_FALSE(m_view->HasPendingUnload()) << "kept over the disconnection";
  m_delays.AdvanceTime(60'000);
  DeliverPosted(VRM_TNDPOKERLIB_SPORTS_PREDICTIONS_UNLOAD_ASSETS);
  EXPECT_TRUE(m_assets->HasGroupResources("sportsPredictions"));

  // An unload already on its way when the view is shown again does nothing.
  m_view->Show(true);
  m_view->Show(false);
  m_delays.AdvanceTime(30'000);
  const auto posted = PostedMessages();
  m_view->Show(true);
  m_view->Show(false);
  for (const auto& message : posted) m_view->OnMessage(nullptr, message.id, message.data);
  EXPECT_TRUE(m_assets->HasGroupResources("sportsPredictions"));
  EXPECT_TRUE(m_view->HasPendingUnload());
  m_delays.AdvanceTime(30'000);
  DeliverPosted(VRM_TNDPOKERLIB_SPORTS_PREDICTIONS_UNLOAD_ASSETS);
  EXPECT_FALSE(m_view->HasPendingUnload());
  EXPECT_FALSE(m_assets->HasGroupResources("sportsPredictions")) << "the delay ran out";
}

// A delay of one second or less is none, and then the logout rule does not
// apply either.
TEST_F(CPredictionsViewTest, AShortDelayUnloadsAtOnce) {
  CTndVariant* configuration = m_definitions.GetOrAdd("spConfig");
  configuration->SetKey("delayAssetsUnloading", CTndVariant().SetInt32(1));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ASSERT_TRUE(WaitForTextures());
  m_view->Show(false);
  EXPECT_FALSE(m_view->HasPendingUnload());
  EXPECT_FALSE(m_assets->HasGroupResources("sportsPredictions"));
  m_view->Show(true);
  EXPECT_TRUE(m_view->IsLoadingAssets()) << "asked for again";
  ASSERT_TRUE(WaitForTextures());
}

// A team's texture name takes the team id only through exactly one integer
// conversion; any other format is used as written.
TEST(TeamTextureNameTest, OnlyOneIntegerConversionFillsIn) {
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"teams/%d", "teams/7"},
      {"teams/%03d", "teams/007"},
      {"teams/%i", "teams/7"},
      {"%-3d|", "7  |"},
      {"%5u", "    7"},
      {"100%%/%d", "100%/7"},
      {"teams/%s", "teams/%s"},
      {"%d/%d", "%d/%d"},
      {"teams", "teams"},
      {"teams/%n", "teams/%n"},
      {"%100d", "%100d"},
      {"teams/%", "teams/%"},
      {"teams/%ld", "teams/%ld"},
      {"%%d", "%%d"},
      {"%x", "%x"},
  };
  for (const auto& [format, name] : rows) EXPECT_EQ(TndFormatTeamTextureName(format, 7), name) << format;
  EXPECT_EQ(TndFormatTeamTextureName("t%d", -4), "t-4");
}

}  // namespace

namespace {

// The asset set's view over the promotions view's host: every part and role
// is found, the flags load as the view's group, and the rows draw their
// states (PNG kept in the build folder).
TEST_F(CPredictionsViewTest, TheAssetSetsViewDrawsItsRows) {
  CTndVariant definitions;
  ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", definitions, {{"fonts", "fonts"}}));
  CTndVariant* flags =
      definitions.GetOrAdd("sportsPredictorPredictionsConfiguration")->GetOrAdd("textures")->GetOrAdd("football");
  ASSERT_EQ(flags->Count(), 12u);
  for (const TndVariantPtr& record : flags->GetVector()) {
    record->SetKey("file", AssetFile(record->GetOrAdd("file")->ToString().substr(12).c_str()).c_str());
  }
  m_parent->RemoveFromParent();
  m_parent = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", children: [
    { type: "framelayout", name: "sportsPredictorPromoPredictionsView",
      tag: { configurationDefId: "sportsPredictorPredictionsConfiguration" },
      layout_width: "match_parent", layout_height: "match_parent" } ] })"));
  m_stage->AddChild(m_parent);
  SSportsPredictorEvent confirmed = Event(3, 86400, {5, 6});
  confirmed.confirmed = true;
  confirmed.selection = 2;
  SSportsPredictorEvent won = Event(4, -86400, {7, 8});
  won.confirmed = true;
  won.selection = 0;
  won.result = 0;
  m_item.legs = {{Event(1, 3600, {1, 2}), Event(2, 7200, {3, 4}), confirmed, won}, {Event(11, 86400)}};
  m_view = std::make_shared<CView>();
  m_view->SetItem(&m_item);
  ASSERT_TRUE(m_view->Create(m_stage->FindObjectByNameShared("sportsPredictorPromoPredictionsView"), definitions));
  m_view->Show(true);
  ASSERT_NE(m_view->GetLayout(), nullptr);
  ASSERT_TRUE(WaitForTextures());
  CView::SLayout& layout = Layout();
  for (const void* part :
       {static_cast<const void*>(layout.root), static_cast<const void*>(layout.closeButton),
        static_cast<const void*>(layout.legSelector), static_cast<const void*>(layout.eventItems),
        static_cast<const void*>(layout.confirmation), static_cast<const void*>(layout.confirmButton),
        static_cast<const void*>(layout.confirmLabel), static_cast<const void*>(layout.waiting),
        static_cast<const void*>(layout.error), static_cast<const void*>(layout.title),
        static_cast<const void*>(layout.description), static_cast<const void*>(layout.errorText),
        static_cast<const void*>(layout.waitingText), static_cast<const void*>(layout.missionIncomplete)}) {
    EXPECT_NE(part, nullptr);
  }
  ASSERT_EQ(layout.legButtons.size(), 3u);
  ASSERT_EQ(layout.items.size(), 4u);
  for (const CView::SEventItem& item : layout.items) {
    EXPECT_NE(item.confirmHighlight, nullptr);
    ASSERT_EQ(item.teamImages.size(), 2u);
    ASSERT_EQ(item.teamTexts.size(), 2u);
    ASSERT_EQ(item.outcomes.size(), 3u);
    for (const CView::SOutcome& outcome : item.outcomes) {
      for (const void* mark : {static_cast<const void*>(outcome.ready), static_cast<const void*>(outcome.confirmed),
                               static_cast<const void*>(outcome.selection), static_cast<const void*>(outcome.win),
                               static_cast<const void*>(outcome.lose)}) {
        EXPECT_NE(mark, nullptr);
      }
    }
    EXPECT_NE(item.eventTime, nullptr);
    EXPECT_NE(item.cancelledText, nullptr);
  }
  EXPECT_EQ(Click(Outcome(0, 2).root), 0);
  m_parent->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  m_parent->Layout(0, 0, 800, 600);
  const auto frame = Frame();
  Keep(frame, "sports_predictions_asset_view.png");
  const auto box = [&](const libvint::CDisplayObject* object) {
    libvint::SRect rect{};
    object->GetBounds(nullptr, rect);
    return rect;
  };
  const auto centre = [&](const libvint::CDisplayObject* object) {
    const libvint::SRect r = box(object);
    return PixelAt(frame, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  const SPixel picked = centre(Outcome(0, 2).selection);
  EXPECT_GT(picked.g, 100) << "the player's pick is green";
  const SPixel serverPick = centre(Outcome(2, 2).selection);
  EXPECT_GT(serverPick.b, 150) << "the confirmed pick is blue";
  const SPixel open = PixelAt(frame, box(Outcome(1, 0).ready).left + 4, box(Outcome(1, 0).ready).top + 4);
  EXPECT_GT(open.b, open.r) << "an open outcome's plate";
  EXPECT_LT(open.g, 100);
  const libvint::SRect closed = box(Outcome(2, 0).confirmed);
  EXPECT_LE(closed.bottom - closed.top, 4) << "a closed outcome is underlined, not covered";
  EXPECT_GT(PixelAt(frame, (closed.left + closed.right) / 2, closed.top + 1).b, 150) << "in the confirmed colour";
  const SPixel flag = centre(Layout().items[0].teamImages[0]);
  EXPECT_GT(flag.r + flag.g + flag.b, 600) << "the flag's white middle band";
  const libvint::SRect won_ = box(Outcome(3, 0).win);
  EXPECT_GT(PixelAt(frame, (won_.left + won_.right) / 2, (won_.top + won_.bottom) / 2).g, 180) << "the won mark";
  EXPECT_EQ(TextOf(Layout().items[0].teamTexts[0]), "Lions");
}

}  // namespace
}  // namespace tndpokerlib
