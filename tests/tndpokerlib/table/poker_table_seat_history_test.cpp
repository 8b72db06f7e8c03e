#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/popups/poker_table_player_hand_history_popup.h"

namespace tabletest {
namespace {

// The table's row of 109231: a seat view's click on its history anchor
// opens the action-history popup that the table made with its UI-layout
// stage, for the seat of the payload.
class PokerTableSeatHistoryTest : public CTableHandTest {};

TEST_F(PokerTableSeatHistoryTest, ASeatsClickOpensItsHistoryOnTheUILayoutStage) {
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  const auto popup = table->HandHistoryPopup();
  ASSERT_TRUE(popup) << "made with the UI-layout stage";
  DeliverScriptUntil(*table, "cash_hand.jsonl", "flop");
  // Posted as a seat view posts it: from an object of the table's stages.
  auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(popup->GetRootObject());
  ASSERT_TRUE(root);
  root->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED, CTndVariant("0"));
  root->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED, CTndVariant(0));
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(table->GetModuleMutex());
    return popup->IsShown();
  }));
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_EQ(popup->GetSeat(), 0) << "the text payload was ignored";
  const std::string text = popup->GetHistoryText().c_str();
  EXPECT_EQ(text.rfind("{d}", 0), 0u) << text;
  EXPECT_NE(text.find("{c2}"), std::string::npos) << "the hero's check: " << text;
}

}  // namespace
}  // namespace tabletest
