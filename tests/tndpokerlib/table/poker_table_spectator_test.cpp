#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"

namespace tabletest {
namespace {

using tndpokerlib::testing::Compact;
using tndpokerlib::testing::GameState;
using tndpokerlib::testing::kHandJid;
using tndpokerlib::testing::ParseJson;

constexpr const char* kSpectatorDefinition = "defs/spectatorTable.rdf.bin";

class PokerTableSpectatorTest : public CTableHandTest {
 protected:
  // The asset set's table with a spectator template and the six-seat
  // layout the spectator's seat takes.
  void WriteSpectatorDefinition() {
    UseEditedDefinition(kSpectatorDefinition, [](CTndVariant& definition) {
      definition.SetKey("mttHeroPlayerConversionToSpectatorSeatsLayoutsData",
                        ParseJson(R"({"6": [{"dealer_button_pos": [11, 22]}], "5": [{"dealer_button_pos": [1, 1]}]})"));
      definition.SetKey("mttHeroPlayerConversionToSpectatorTemplate",
                        ParseJson(R"([{"type": "framelayout", "name": "spectatorPortrait"},
                                      {"type": "framelayout", "name": "spectatorPlace",
                                       "children": [{"type": "framelayout", "name": "spectatorMark"}]}])"));
    });
  }

  static int32_t FirstSeatDealerX(CHandTable& table) {
    const CTndVariant* seats = nullptr;
    CTndVariant* six = nullptr;
    table.GetTableDefinition().GetPtr("playerSeatConfig", const_cast<CTndVariant**>(&seats));
    if (seats == nullptr || !seats->TryGet("6", &six) || six->Count() == 0) return -1;
    CTndVariant* pos = nullptr;
    const CTndVariant& first = *six->GetVector()[0];
    const CTndVariant* record =
        first.GetType() == CTndVariant::TYPE_VECTOR && first.Count() > 0 ? first.GetVector()[0].get() : &first;
    if (!record->TryGet("dealer_button_pos", &pos) || pos->Count() < 1) return -1;
    return pos->GetVector()[0]->ToInt32();
  }
};

TEST_F(PokerTableSpectatorTest, TheHerosSeatTakesTheTemplateAndTheSpectatorsLayout) {
  ASSERT_NO_FATAL_FAILURE(WriteSpectatorDefinition());
  ITndPokerTable::CPokerTableParameters parameters = ScriptTable();
  parameters.cashGameId = 0;
  parameters.mttTournamentId = 345;
  std::shared_ptr<CHandTable> table = OpenHandTable(parameters);
  ASSERT_TRUE(table);
  Deliver(*table, {{kHandJid, GameState("init", Compact(6))}});
  const int32_t loadedDealerX = FirstSeatDealerX(*table);
  ASSERT_NE(loadedDealerX, 11);

  const size_t made = m_doubles->seats.size();
  std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> before;
  {
    const std::lock_guard lock(table->GetModuleMutex());
    before = table->SeatViews()[0];
    table->ConvertHeroSeatToSpectator();
  }
  {
    const std::lock_guard lock(table->GetModuleMutex());
    ASSERT_EQ(m_doubles->seats.size(), made + 1) << "a new view for the hero's place";
    EXPECT_NE(table->SeatViews()[0], before);
    auto seat = std::dynamic_pointer_cast<CRecordingSeatView>(table->SeatViews()[0]);
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->GetSeatIndex(), 0);
    EXPECT_EQ(seat->GetDealerButtonPosition(), (libvint::SPoint{11, 22})) << "configured with the spectator's layout";
    EXPECT_FALSE(before->IsShown()) << "the old view is hidden";

    libvint::IStage* stage = table->GetGameStage();
    auto* mark = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("spectatorMark"));
    ASSERT_NE(mark, nullptr) << "the template's object took the place";
    EXPECT_EQ(mark->GetParent(), stage->FindObjectByName("tablePlayerPos0")) << "under the seat place's name";
    EXPECT_EQ(FirstSeatDealerX(*table), 11) << "the table's own copy changed";
  }

  ITndPokerTable::CPokerTableParameters second = ScriptTable();
  second.instance = "cg000002";
  std::shared_ptr<CHandTable> other = OpenHandTable(second);
  ASSERT_TRUE(other);
  EXPECT_EQ(FirstSeatDealerX(*other), loadedDealerX) << "the loaded definition stays as it was";
}

TEST_F(PokerTableSpectatorTest, WithoutTheTemplateNothingChanges) {
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  Deliver(*table, {{kHandJid, GameState("init", Compact(6))}});
  const std::lock_guard lock(table->GetModuleMutex());
  const auto before = table->SeatViews()[0];
  table->ConvertHeroSeatToSpectator();
  EXPECT_EQ(table->SeatViews()[0], before);
}

}  // namespace
}  // namespace tabletest
