#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/lobby/talmir_lobby_new_feature_info_balloon.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "tests/app/lobby/sdi_container_fixture.h"

namespace lobbytest {
namespace {

using Balloon = CTalmirLobbyNewFeatureInfoBalloon;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A balloon of 200 x 60 with its arrow child at the bottom middle, and the
// object it points at.
const char* const kDefinition = R"({
  "layout": [{"type": "framelayout", "name": "bubble", "touchable": true, "layout_width": 200, "layout_height": 60,
              "tag": {"configDefId": "bubbleConfig"},
              "children": [{"type": "text", "name": "bubbleTextInfo", "text": ""},
                           {"type": "framelayout", "layout_width": 20, "layout_height": 10,
                            "layout_gravity": "center_horizontal|bottom"}]},
             {"type": "framelayout", "name": "target", "layout_width": 100, "layout_height": 40,
              "layout_marginLeft": 300, "layout_marginTop": 400}],
  "bubbleConfig": {
    "currentFeatureId": 3, "langIdMsgFormat": "feature.%d.text %s", "broadcastMsgIdForClick": 4321,
    "disableShowNotifyMsgId": 4322,
    "arrowPointer": {"desktop": {"landscape": {"childPattern": "1", "offsetToLinkedObject": [0, "-5px"]}}},
    "linkedDisplayObject": {"objectId": "target"}
  }
})";

class TalmirLobbyNewFeatureInfoBalloonTest : public CSDIContainerFixture {
 protected:
  STalmirNewFeatureInfoBalloonContext Context() {
    STalmirNewFeatureInfoBalloonContext context;
    context.appConfigValue = [this](const TTndString<char>& key, CTndVariant& out) {
      CTndVariant* value = nullptr;
      if (!m_config.TryGet(key, &value)) return false;
      out = *value;
      return true;
    };
    context.userSettings = [this]() -> tndpokerlib::ITndCommonDBUserSettingsTable* { return &m_settings; };
    context.serverNow = [this] { return m_now; };
    context.broadcast = [this](uint32_t id, const CTndVariant&) { m_journal.Add("broadcast " + std::to_string(id)); };
    return context;
  }
  // The definition with the configuration's keys replaced by `changes`.
  CTndVariant Definition(const char* changes = "{}") {
    CTndVariant definition = jsontest::ParseJson(kDefinition);
    CTndVariant* config = definition.GetOrAdd("bubbleConfig");
    const CTndVariant replaced = jsontest::ParseJson(changes);
    for (const auto& [key, value] : replaced.GetMap()) config->SetKey(key.c_str(), *value);
    return definition;
  }
  bool Make(const char* changes = "{}") {
    if (!LayOut(Definition(changes), "layout")) return false;
    m_definitions = Definition(changes);
    m_balloon = std::make_shared<Balloon>(Context());
    return m_balloon->Create(m_stage->FindObjectByNameShared("bubble"), m_definitions);
  }
  void TearDown() override {
    m_balloon.reset();
    CSDIContainerFixture::TearDown();
  }

  CTndVariant m_config = jsontest::ParseJson(R"({"showLobbyNewFeatureInfoBalloon": true, "otherSwitch": false})");
  int64_t m_now = 1711841400;
  std::shared_ptr<Balloon> m_balloon;
};

TEST_F(TalmirLobbyNewFeatureInfoBalloonTest, CreateNeedsAFeatureAndTheSwitchOn) {
  struct SCase {
    const char* changes;
    bool created;
  };
  const SCase cases[] = {
      {"{}", true},
      {R"({"currentFeatureId": 0})", false},
      {R"({"currentFeatureId": {"id": 3}})", false},
      {R"({"currentFeatureId": "7th"})", true},
      {R"({"appConfigGlobalActivationKey": "otherSwitch"})", false},
      {R"({"appConfigGlobalActivationKey": "absentSwitch"})", false},
  };
  for (const SCase& row : cases) EXPECT_EQ(Make(row.changes), row.created) << row.changes;
  ASSERT_TRUE(Make());
  EXPECT_EQ(m_balloon->GetUsedSettingKey(), "offeredNewFeatureViewedByPlayer3");
  EXPECT_EQ(m_balloon->GetTextLangId(), "feature.3.text %s") << "a \"%s\" of the data stays as written";
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("bubbleTextInfo"))->GetLangIdText(), "feature.3.text %s");
  m_config = CTndVariant(TndVariantMap{});
  EXPECT_FALSE(Make()) << "without the switch";
}

TEST_F(TalmirLobbyNewFeatureInfoBalloonTest, ShowsInsideItsDateWindowUntilTheFeatureIsUsed) {
  struct SCase {
    const char* changes;
    bool used;
    bool shown;
  };
  const SCase cases[] = {
      {"{}", false, true},
      {R"({"startDate": 1711841400, "finishDate": 1711841400})", false, true},
      {R"({"startDate": 1711841401})", false, false},
      {R"({"startDate": 0, "finishDate": 1711841399})", false, false},
      {R"({"availabilityFilter": [{"available": false}]})", false, false},
      {R"({"availabilityFilter": [{"available": true}]})", false, true},
      {"{}", true, false},
  };
  for (const SCase& row : cases) {
    ASSERT_TRUE(Make(row.changes)) << row.changes;
    m_settings.SetValue("offeredNewFeatureViewedByPlayer3", CTndVariant(row.used));
    EXPECT_EQ(m_balloon->Show(true), row.shown) << row.changes;
    EXPECT_EQ(m_balloon->IsShown(), row.shown) << row.changes;
    EXPECT_THAT(Posted(),
                ElementsAreArray(row.shown ? std::vector<std::string>{"210282 3"} : std::vector<std::string>{}))
        << row.changes;
  }
}

TEST_F(TalmirLobbyNewFeatureInfoBalloonTest, ClicksAndTheUsedMessage) {
  ASSERT_TRUE(Make(R"({"broadcastMsgIdForClick": 0})"));
  ASSERT_TRUE(m_balloon->Show(true));
  EXPECT_EQ(m_balloon->OnMessage(Named("bubble"), 514, CTndVariant()), 0);
  EXPECT_TRUE(m_balloon->IsShown()) << "without a click message the bubble stays";

  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_balloon->Show(true));
  Posted();
  EXPECT_TRUE(Named("bubble")->IsTouchable()) << "the bubble takes the player's click, the lobby under it does not";
  EXPECT_EQ(m_balloon->OnMessage(Named("target"), 514, CTndVariant()), -1) << "not the bubble";
  EXPECT_EQ(m_balloon->OnMessage(Named("bubble"), 514, CTndVariant()), 0);
  EXPECT_THAT(m_journal.Take(), ElementsAre("broadcast 4321"));
  EXPECT_FALSE(m_balloon->IsShown());
  EXPECT_THAT(Posted(), ElementsAre("210283"));
  CTndVariant used;
  EXPECT_FALSE(m_settings.GetValue("offeredNewFeatureViewedByPlayer3", used)) << "a click is no use";

  EXPECT_EQ(m_balloon->OnMessage(nullptr, 4322, CTndVariant()), -1);
  ASSERT_TRUE(m_settings.GetValue("offeredNewFeatureViewedByPlayer3", used));
  EXPECT_EQ(used.GetType(), CTndVariant::TYPE_BOOL);
  EXPECT_TRUE(used.ToBool()) << "marked as used while hidden";
  EXPECT_FALSE(m_balloon->Show(true));
}

TEST_F(TalmirLobbyNewFeatureInfoBalloonTest, PlacementFollowsTheArrowsSide) {
  struct SCase {
    const char* what;
    libvint::SRect arrow;
    libvint::SPoint at;
  };
  // Linked object 300..400 x 400..440; bubble 200 x 60.
  const SCase cases[] = {
      {"arrow on the left edge: to the right, level with the middle", {0, 20, 10, 40}, {400, 390}},
      {"arrow on the right edge, right half: to the left", {190, 20, 200, 40}, {100, 390}},
      {"arrow at the bottom: above, centred", {90, 50, 110, 60}, {250, 340}},
      {"arrow at the top: below, centred", {90, 0, 110, 10}, {250, 440}},
      {"odd sizes halve by shifting", {91, 0, 110, 9}, {250, 440}},
  };
  for (const SCase& row : cases) {
    Balloon::SPlacementInput input;
    input.linked = {300, 400, 400, 440};
    input.arrow = row.arrow;
    input.root = {0, 0, 200, 60};
    const libvint::SPoint at = Balloon::Place(input, libvint::CLayoutParams());
    EXPECT_EQ(at.x, row.at.x) << row.what;
    EXPECT_EQ(at.y, row.at.y) << row.what;
  }
}

TEST_F(TalmirLobbyNewFeatureInfoBalloonTest, OffsetsInPixelsAndViewportUnits) {
  struct SCase {
    const char* horizontal;
    const char* vertical;
    int32_t dx;
    int32_t dy;
  };
  // A viewport of 1000 x 500; "%" is kept but moves nothing.
  const SCase cases[] = {
      {"50", "-7", 50, -7},
      {R"("50vw")", R"("10vh")", 500, 50},
      {R"("-250vw")", R"("20%")", -1000, 0},
      {R"("12px")", R"("match_parent")", 12, 0},
      {"[1]", "true", 0, 0},
  };
  for (const SCase& row : cases) {
    libvint::CLayoutParams offset;
    Balloon::ReadOffset(jsontest::ParseJson(row.horizontal), true, offset);
    Balloon::ReadOffset(jsontest::ParseJson(row.vertical), false, offset);
    Balloon::SPlacementInput input;
    input.linked = {300, 400, 400, 440};
    input.arrow = {90, 0, 110, 10};
    input.root = {0, 0, 200, 60};
    input.viewportWidth = 1000;
    input.viewportHeight = 500;
    const libvint::SPoint at = Balloon::Place(input, offset);
    EXPECT_EQ(at.x - 250, row.dx) << row.horizontal;
    EXPECT_EQ(at.y - 440, row.dy) << row.vertical;
  }
  libvint::CLayoutParams percent;
  ASSERT_TRUE(Balloon::ReadOffset(jsontest::ParseJson(R"("20%")"), true, percent));
  EXPECT_EQ(percent.m_leftMarginUnit, libvint::kMarginUnitPercentOfParent);
  EXPECT_FLOAT_EQ(percent.m_leftMarginValue, 0.2f);
}

TEST_F(TalmirLobbyNewFeatureInfoBalloonTest, TheLayoutPassPlacesTheBubbleAboveItsObject) {
  ASSERT_TRUE(Make());
  ASSERT_TRUE(m_balloon->Show(true));
  EXPECT_FLOAT_EQ(Named("bubble")->GetAlpha(), 0.0f) << "hidden until the first layout pass";
  auto* stage = dynamic_cast<libvint::CStage*>(m_stage);
  ASSERT_NE(stage, nullptr);
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    stage->RequestLayout();
    stage->UpdateLayout();
  }
  libvint::SRect bounds;
  Named("bubble")->GetBounds(nullptr, bounds);
  EXPECT_FLOAT_EQ(Named("bubble")->GetAlpha(), 1.0f);
  EXPECT_EQ(bounds.left, 300 + 50 - 10 - 90);
  EXPECT_EQ(bounds.top, 400 - 60 - 5);
}

}  // namespace
}  // namespace lobbytest
