#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "platform/clock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tabletest {
namespace {

using tndpokerlib::testing::Compact;
using tndpokerlib::testing::GameState;
using tndpokerlib::testing::kHandJid;

// A finished two-seat hand whose rest of the deck held a turn and a river.
std::string FinishedWithRabbitHunt() {
  return GameState("finished", Compact(2),
                   "\"d\":[[700,0],[1],[[[1,700]]],[[0,0]],[0,0],[[1,\"Pair\"]],[[1,\"qcqd\"]]],"
                   "\"rabbithunt\":{\"turn\":[\"9h\"],\"river\":[\"2c\"]}");
}

struct SObject {
  bool visible = false;
  int32_t timerMs = 0;
};

class PokerTableRabbitHuntTest : public CTableHandTest {
 protected:
  static SObject Object(CHandTable& table, const char* name) {
    const std::lock_guard lock(table.GetModuleMutex());
    auto* object = dynamic_cast<libvint::CDisplayObject*>(table.GetGameStage()->FindObjectByName(name));
    EXPECT_NE(object, nullptr) << name;
    return object == nullptr ? SObject{} : SObject{object->IsVisible(), object->GetTimerInterval()};
  }
  // Sent as the engine sends clicks and timers: from the object itself.
  void PostFrom(CHandTable& table, const char* name, uint32_t id) {
    std::shared_ptr<libvint::IDisplayObject> object;
    {
      const std::lock_guard lock(table.GetModuleMutex());
      object = table.GetGameStage()->FindObjectByNameShared(name);
    }
    ASSERT_TRUE(object);
    m_window->PostMessage(object, id, CTndVariant());
    constexpr uint32_t kSettled = 0x7ffe0008;
    const int before = table.Count(kSettled);
    m_window->PostMessage(nullptr, kSettled, CTndVariant());
    ASSERT_TRUE(PassUntil([&] { return table.Count(kSettled) > before; }));
  }
};

TEST_F(PokerTableRabbitHuntTest, ADealtBackHuntOffersTheTouchAreaAndTheTimerEndsTheCards) {
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  Deliver(*table, {{kHandJid, GameState("init", Compact(2))}});
  Deliver(*table, {{kHandJid, FinishedWithRabbitHunt()}});
  ASSERT_TRUE(PassUntil([&] { return Object(*table, "touchActivateRabbitHuntManual").visible; }))
      << "dealt back (the default): the area is offered";
  EXPECT_EQ(Object(*table, "touchActivateRabbitHuntManual").timerMs, 2000);
  EXPECT_EQ(Object(*table, "rabbitHuntJustATimer").timerMs, 5000);
  EXPECT_EQ(m_doubles->board->rabbitHuntStreets, (std::vector<int32_t>{2, 3}));

  PostFrom(*table, "touchActivateRabbitHuntManual", 514);
  EXPECT_EQ(m_doubles->board->rabbitHuntStreets, (std::vector<int32_t>{2, 3, 2, 3})) << "the touch turns them up";
  EXPECT_FALSE(Object(*table, "touchActivateRabbitHuntManual").visible);
  EXPECT_EQ(Object(*table, "touchActivateRabbitHuntManual").timerMs, 0);

  PostFrom(*table, "rabbitHuntJustATimer", 275);
  EXPECT_EQ(m_doubles->board->rabbitHuntTimeOvers, 1) << "the timer takes the cards away";
}

TEST_F(PokerTableRabbitHuntTest, AnAutomaticHuntOffersNoTouch) {
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  CTndVariant automatic;
  automatic.SetKey("rabbitHuntFeature", 1);
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, automatic);
  Deliver(*table, {{kHandJid, GameState("init", Compact(2))}});
  Deliver(*table, {{kHandJid, FinishedWithRabbitHunt()}});
  ASSERT_TRUE(PassUntil([&] { return Object(*table, "rabbitHuntJustATimer").timerMs == 5000; }));
  EXPECT_FALSE(Object(*table, "touchActivateRabbitHuntManual").visible);
}

TEST_F(PokerTableRabbitHuntTest, TheOfferEndsWithItsTimeOrTheNextTableUpdate) {
  for (const bool byUpdate : {false, true}) {
    SCOPED_TRACE(byUpdate ? "table update" : "its own timer");
    std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
    ASSERT_TRUE(table);
    Deliver(*table, {{kHandJid, GameState("init", Compact(2))}});
    Deliver(*table, {{kHandJid, FinishedWithRabbitHunt()}});
    ASSERT_TRUE(PassUntil([&] { return Object(*table, "touchActivateRabbitHuntManual").visible; }));
    if (byUpdate) {
      Deliver(*table, {{tndpokerlib::testing::kTableJid,
                        tndpokerlib::testing::Body(
                            "tupdate", R"("instance":"cg000001","d":["s0|s1",[1,1],[1,1],[500,600],[0,0]])")}});
    } else {
      PostFrom(*table, "touchActivateRabbitHuntManual", 275);
    }
    EXPECT_FALSE(Object(*table, "touchActivateRabbitHuntManual").visible);
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

TEST_F(PokerTableRabbitHuntTest, AnOrientationChangeKeepsOnlyWhatIsLeftOfTheOffer) {
  // A table that has its game stage in both orientations.
  UseEditedDefinition("defs/turningTable.rdf.bin", [](CTndVariant& definition) {
    CTndVariant* landscape = nullptr;
    ASSERT_TRUE(definition.TryGet("stageGameLandscape", &landscape));
    CTndVariant portrait;
    portrait.DeepCopyFrom(*landscape);
    definition.SetKey("stageGamePortrait", portrait);
  });
  CFakeClock clock;
  clock.AdvanceNs(platform::clock::MonotonicNs());
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  Deliver(*table, {{kHandJid, GameState("init", Compact(2))}});
  Deliver(*table, {{kHandJid, FinishedWithRabbitHunt()}});
  ASSERT_TRUE(PassUntil([&] { return Object(*table, "touchActivateRabbitHuntManual").visible; }));
  libvint::CDevice* device = libvint::CDevice::GetInstance();

  clock.AdvanceMs(500);
  device->SetOrientationForTests(libvint::kOrientationPortrait);
  EXPECT_TRUE(Object(*table, "touchActivateRabbitHuntManual").visible);
  EXPECT_EQ(Object(*table, "touchActivateRabbitHuntManual").timerMs, 1500) << "the rest of the touch's 2000 ms";
  EXPECT_EQ(Object(*table, "rabbitHuntJustATimer").timerMs, 4500) << "the rest of the cards' 5000 ms";

  clock.AdvanceMs(1600);
  device->SetOrientationForTests(libvint::kOrientationLandscape);
  EXPECT_FALSE(Object(*table, "touchActivateRabbitHuntManual").visible) << "the touch's time is over";
  EXPECT_EQ(Object(*table, "rabbitHuntJustATimer").timerMs, 2900);
}

}  // namespace
}  // namespace tabletest
