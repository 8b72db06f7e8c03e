#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_view_doubles.h"

namespace tabletest {
namespace {

// Hand tables whose background is a recording double.
class PokerTableStageScaleTest : public CTableHandTest {
 protected:
  void SetUp() override {
    CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = RecordingFactories(m_doubles);
    factories.background = [this](tndpokerlib::ITndPokerTable&) { return m_background; };
    tndpokerlib::TndSetTableControlFactories(factories);
  }

  std::shared_ptr<CRecordingBackground> m_background = std::make_shared<CRecordingBackground>();
};

// A tile or a window gives the table the scale of its viewport's width over
// the widest designed stage (2560): every seat and pot gets it, and the
// background is laid out again on the stage's new size each time.
TEST_F(PokerTableStageScaleTest, SeatsPotsAndTheBackgroundFollowTheViewportsScale) {
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  ASSERT_FALSE(table->SeatViews().empty());
  ASSERT_FALSE(table->PotViews().empty());
  struct SCase {
    libvint::SRect tile;
    float scale;
  };
  const SCase cases[] = {
      {{0, 0, 960, 540}, 960.0f / 2560.0f},
      {{0, 0, 2560, 1440}, 1.0f},
      // A tile narrower than 4:3 keeps its width; the height is letterboxed.
      {{0, 0, 640, 720}, 640.0f / 2560.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.tile.right) + "x" + std::to_string(c.tile.bottom));
    const std::lock_guard lock(table->GetModuleMutex());
    const int reapplied = m_background->reapplied;
    table->SetTileableGameModuleArea(c.tile);
    EXPECT_EQ(m_background->reapplied, reapplied + 1);
    for (const auto& view : table->SeatViews()) {
      auto seat = std::dynamic_pointer_cast<CRecordingSeatView>(view);
      ASSERT_TRUE(seat);
      EXPECT_FLOAT_EQ(seat->scale, c.scale);
    }
    for (const auto& view : table->PotViews()) {
      auto pot = std::dynamic_pointer_cast<CRecordingPot>(view);
      ASSERT_TRUE(pot);
      EXPECT_FLOAT_EQ(pot->scale, c.scale);
    }
  }
}

}  // namespace
}  // namespace tabletest
