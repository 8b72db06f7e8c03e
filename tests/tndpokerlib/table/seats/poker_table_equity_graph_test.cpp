#include "tndpokerlib/table/seats/poker_table_equity_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/closing_window_stage.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerTableEquityGraph;
using tndpokerlib::STndPokerSeatEquity;

constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFFFF0000u;

// The graph's layout as the table definition holds it: three segment
// containers (an image each) and four points (a dot and a text).
std::string Definitions(float lineMaxWidth, float lineMaxHeight) {
  std::string segments;
  for (int i = 0; i < 3; ++i) segments += "{type: \"framelayout\", visible: false, children: [{type: \"image\"}]},";
  std::string points;
  for (int i = 0; i < 4; ++i)
    points +=
        "{type: \"framelayout\", children: [{type: \"image\", visible: false}, {type: \"text\", visible: false}]},";
  return "{defEquityGraphLandscape: {type: \"framelayout\", name: \"tableAllInEquityGraph\", children: [{type: "
         "\"framelayout\", name: \"tableAllInEquityGraphElements\", children: [" +
         segments + points +
         "]}]}, tableAllInEquityGraphConfig: {tweenDuration: \"300\", equityWinningColor: 4278255360, "
         "equityLosingColor: \"4294901760\", landscape: {childrenPatterns: {equityLine: \"0\", equityDot: \"0\", "
         "equityText: \"1\", equityLineContainers: [\"0\", \"1\", \"2\"], equityPointContainers: [\"3\", \"4\", \"5\", "
         "\"6\"]}, lineMaxWidth: " +
         std::to_string(lineMaxWidth) + ", lineMaxHeight: " + std::to_string(lineMaxHeight) +
         ", textVerticalOffsetPercent: 0.05}}}";
}

class CEquityGraphTest : public seatstest::CSeatViewsTest {
 protected:
  std::shared_ptr<CTndPokerTableEquityGraph> Graph(float lineMaxWidth = 30, float lineMaxHeight = 80) {
    m_stage->RemoveChildren();
    Place<libvint::CDisplayObject>(
        "{type: \"framelayout\", name: \"tableAllInEquityGraph\", tag: {configurationDefId: \"defEquityGraph\"}}", 100,
        100, 300, 200);
    auto graph = std::make_shared<CTndPokerTableEquityGraph>(&m_table);
    m_definitions = seatstest::Def(Definitions(lineMaxWidth, lineMaxHeight));
    EXPECT_TRUE(graph->Create(m_stage->FindObjectByNameShared("tableAllInEquityGraph"), m_definitions));
    graph->SetJuggler(&m_juggler);
    return graph;
  }
  static float Rotation(const libvint::CImage& image) { return image.GetRotation(); }
  static float Width(const libvint::CImage& image) { return image.GetLayoutParams()->m_widthFraction; }
  static float Bottom(const libvint::CDisplayObject& object) { return object.GetLayoutParams()->m_bottomMarginValue; }

  CTndVariant m_definitions;
  CTndPokerTableEquityGraph::TEquities m_equities;
};

TEST_F(CEquityGraphTest, EquityTexts) {
  const struct {
    float equity;
    const char* text;
  } cases[] = {{42.5f, "43%"}, {2.5f, "3%"},   {99.5f, ">99%"},    {0.5f, "<1%"},   {100.0f, "100%"},
               {0.0f, "0%"},   {50.4f, "50%"}, {99.9995f, "100%"}, {0.0005f, "0%"}, {std::nanf(""), "0%"}};
  for (const auto& c : cases) EXPECT_EQ(CTndPokerTableEquityGraph::EquityText(c.equity), c.text) << c.equity;
}

TEST_F(CEquityGraphTest, SegmentsAndTheirColours) {
  struct SCase {
    const char* name;
    float lineMaxWidth;
    float lineMaxHeight;
    STndPokerSeatEquity start;
    STndPokerSeatEquity end;
    float width;
    float rotation;
    float bottom;
    uint32_t startColor;
    uint32_t endColor;
  };
  const SCase cases[] = {
      {"30 % to 80 %, the lead changing", 30, 80, {30, 2}, {80, 1}, 0.5f, -53.13f, -0.2f, kRed, kGreen},
      {"both ahead: one colour", 30, 80, {60, 1}, {70, 1}, 0.3105f, -14.93f, 0.1f, kGreen, kGreen},
      {"both behind, falling", 30, 80, {40, 2}, {10, 2}, 0.3841f, 38.66f, -0.1f, kRed, kRed},
      {"a width of 0 stands upright", 0, 80, {30, 2}, {80, 1}, 0.4f, -90.0f, -0.2f, kRed, kGreen},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto graph = Graph(c.lineMaxWidth, c.lineMaxHeight);
    m_equities = {{0, c.start}, {1, c.end}};
    graph->SetEquities(&m_equities);
    ASSERT_TRUE(graph->Show(true));
    const libvint::CImage* segment = graph->GetSegment(0);
    ASSERT_NE(segment, nullptr);
    EXPECT_NEAR(Width(*segment), c.width, 0.001f);
    EXPECT_NEAR(Rotation(*segment), c.rotation, 0.01f);
    EXPECT_NEAR(Bottom(*segment), c.bottom, 0.0001f);
    EXPECT_EQ(segment->GetVertexColor(0), c.startColor);
    EXPECT_EQ(segment->GetVertexColor(2), c.startColor);
    EXPECT_EQ(segment->GetVertexColor(1), c.endColor);
    EXPECT_EQ(segment->GetVertexColor(3), c.endColor);
    EXPECT_TRUE(graph->GetSegmentContainer(0)->IsVisible());
    EXPECT_EQ(graph->GetText(1)->GetText(), CTndPokerTableEquityGraph::EquityText(c.end.value));
    const float y = c.end.value / 100 - 0.5f;
    EXPECT_NEAR(Bottom(*graph->GetDot(1)), y, 0.0001f);
    EXPECT_NEAR(Bottom(*graph->GetText(1)), y >= 0 ? y - 0.05f : y + 0.05f, 0.0001f) << "on the inner side";
  }
}

TEST_F(CEquityGraphTest, StreetsAdvanceOnlyForwardAsTheBoardLands) {
  const auto graph = Graph();
  m_equities = {{0, {30, 2}}, {1, {80, 1}}, {2, {60, 1}}, {3, {90, 1}}};
  graph->SetEquities(&m_equities);
  m_equities.erase(1);
  m_equities.erase(2);
  m_equities.erase(3);
  ASSERT_TRUE(graph->Show(true));
  EXPECT_EQ(graph->GetStreetReached(), 0) << "no street yet";
  EXPECT_TRUE(graph->GetDot(0)->IsVisible());
  m_equities = {{0, {30, 2}}, {1, {80, 1}}, {2, {60, 1}}, {3, {90, 1}}};
  libvint::CDisplayObject* sender =
      m_stage->FindObjectByName("tableAllInEquityGraph") != nullptr
          ? dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("tableAllInEquityGraph"))
          : nullptr;
  ASSERT_NE(sender, nullptr);
  EXPECT_EQ(graph->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT, CTndVariant()), -1);
  EXPECT_TRUE(graph->GetSegmentContainer(0)->IsVisible());
  EXPECT_FALSE(graph->GetDot(1)->IsVisible()) << "the point waits for its segment";
  m_juggler.AdvanceTime(310);
  EXPECT_TRUE(graph->GetDot(1)->IsVisible());
  EXPECT_EQ(graph->GetText(1)->GetText(), "80%");
  graph->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_RIVER_DEALT, CTndVariant());
  m_juggler.AdvanceTime(310);
  EXPECT_TRUE(graph->GetDot(3)->IsVisible());
  graph->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_DEALT, CTndVariant());
  m_juggler.AdvanceTime(310);
  EXPECT_EQ(graph->GetStreetReached(), 3);
  EXPECT_FALSE(graph->GetSegmentContainer(1)->IsVisible()) << "a turn after the river changes nothing";
  EXPECT_FALSE(graph->GetDot(2)->IsVisible());
  // Hidden by the hero's state change, then gone with the setting off.
  graph->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED, CTndVariant(false));
  EXPECT_TRUE(graph->IsShown());
  graph->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED, CTndVariant(true));
  EXPECT_FALSE(graph->IsShown());
  EXPECT_FALSE(graph->GetSegmentContainer(0)->IsVisible()) << "segments reset";
  graph->SetEquities(&m_equities);
  ASSERT_TRUE(graph->Show(true));
  m_table.SetSetting("showAllInEquity", false);
  graph->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED, CTndVariant());
  EXPECT_FALSE(graph->IsShown());
  // A segment end after the graph is gone reaches nobody.
  auto doomed = Graph();
  doomed->SetEquities(&m_equities);
  doomed->Show(true);
  doomed->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT, CTndVariant());
  doomed.reset();
  m_juggler.AdvanceTime(310);
}

}  // namespace

namespace {

// The table closed while the flop's segment draws: the window destroys the
// stage, and the tween's end shows no point on it.
TEST_F(CEquityGraphTest, ASegmentEndingAfterTheStageIsDestroyedShowsNothing) {
  auto table = std::make_shared<libvint::CStage>(Window(0).Get());
  table->SetSize(800, 600);
  table->AddChild(Creator().CreateFromDefinition(seatstest::Def(
      "{type: \"framelayout\", name: \"tableAllInEquityGraph\", tag: {configurationDefId: \"defEquityGraph\"}}")));
  auto graph = std::make_shared<CTndPokerTableEquityGraph>(&m_table);
  m_definitions = seatstest::Def(Definitions(30, 80));
  ASSERT_TRUE(graph->Create(table->FindObjectByNameShared("tableAllInEquityGraph"), m_definitions));
  graph->SetJuggler(&m_juggler);
  m_equities = {{0, {30, 2}}};
  graph->SetEquities(&m_equities);
  ASSERT_TRUE(graph->Show(true));
  m_equities[1] = {80, 1};
  auto* sender = dynamic_cast<libvint::CDisplayObject*>(table->FindObjectByName("tableAllInEquityGraph"));
  ASSERT_NE(sender, nullptr);
  graph->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT, CTndVariant());
  ASSERT_TRUE(graph->GetSegmentContainer(0)->IsVisible());
  ASSERT_FALSE(graph->GetDot(1)->IsVisible());
  table.reset();
  m_juggler.AdvanceTime(310);
  m_juggler.AdvanceTime(310);
  EXPECT_FALSE(graph->GetDot(1)->IsVisible()) << "nothing applied on a destroyed stage";
  graph.reset();
}

// A table released after its window closed while the flop's segment drew on
// the window's own juggler: the window destroyed the stage and the juggler,
// and the graph's end takes its tween off neither (under AddressSanitizer,
// no use after free).
TEST_F(CEquityGraphTest, AGraphThatOutlivesItsWindowEndsWithoutItsJuggler) {
  tabletest::CClosingWindowStage window;
  libvint::CStage* table = window.Open(800, 600);
  ASSERT_NE(table, nullptr);
  table->AddChild(Creator().CreateFromDefinition(seatstest::Def(
      "{type: \"framelayout\", name: \"tableAllInEquityGraph\", tag: {configurationDefId: \"defEquityGraph\"}}")));
  auto graph = std::make_shared<CTndPokerTableEquityGraph>(&m_table);
  m_definitions = seatstest::Def(Definitions(30, 80));
  ASSERT_TRUE(graph->Create(table->FindObjectByNameShared("tableAllInEquityGraph"), m_definitions));
  m_equities = {{0, {30, 2}}};
  graph->SetEquities(&m_equities);
  ASSERT_TRUE(graph->Show(true));
  m_equities[1] = {80, 1};
  auto* sender = dynamic_cast<libvint::CDisplayObject*>(table->FindObjectByName("tableAllInEquityGraph"));
  ASSERT_NE(sender, nullptr);
  graph->OnMessage(sender, tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT, CTndVariant());
  ASSERT_FALSE(graph->GetDot(1)->IsVisible()) << "the segment still draws on the window's juggler";
  window.Close();
  graph.reset();
}

}  // namespace
