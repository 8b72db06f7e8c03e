// Lines of table message text, each parsed as the server connection parses a
// body, applied in turn to one game-state model: no crash, leak or undefined
// behaviour, and the model's bounds hold after every message (at most ten
// seats, five board cards and four cards a seat; the dealer on a seat or none).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"

namespace {

using tndpokerlib::CTndPokerDataTableState;
using tndpokerlib::CTndPokerTableDataPlayerState;

bool ParseBody(const std::string& text, CTndObject& record) {
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.Parse(record);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TTndString<char> FirstTag(const CTndObject& record) {
  CTndVariant* tags = nullptr;
  if (!record.GetPtr("tags", &tags) || tags->GetType() != CTndVariant::TYPE_VECTOR || tags->Count() == 0) return {};
  const TndVariantPtr& first = tags->GetVector().front();
  return first ? first->GetStringRef() : TTndString<char>();
}

void CheckBounds(CTndPokerDataTableState& model) {
  if (model.GetSeatCount() > CTndPokerDataTableState::kMaxSeats) std::abort();
  if (model.GetPlayerStateCount() > CTndPokerDataTableState::kMaxSeats) std::abort();
  if (model.GetBoardCards().size() > CTndPokerDataTableState::kMaxBoardCards) std::abort();
  const int32_t dealer = model.GetDealerIndex();
  if (dealer < -1 || (dealer >= 0 && static_cast<uint32_t>(dealer) >= model.GetSeatCount())) std::abort();
  model.RaiseChangeEvents();
  for (uint32_t i = 0; i < model.GetPlayerStateCount(); ++i) {
    CTndPokerTableDataPlayerState* seat = model.GetPlayerState(i);
    if (seat->GetCurrentCards().size() > CTndPokerTableDataPlayerState::kMaxHoleCards) std::abort();
    for (uint32_t card = 0; card < 5; ++card) {
      if (seat->GetHoleCard(card).empty()) std::abort();
    }
    seat->GetLastActionKind();
    seat->GetStreetRecord(5);
    tndpokerlib::STndPokerSeatTurnInfo turn;
    seat->GetTurnInfo(turn);
  }
  for (size_t pot = 0; pot <= model.GetPots().size(); ++pot) model.GetPotAmount(pot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CTndPokerDataTableState model;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    CTndObject record;
    if (ParseBody(input.substr(start, end - start), record)) {
      model.ParseMessage(record, FirstTag(record));
      CheckBounds(model);
    }
    if (input.size() - end < 1) break;
    start = end + 1;
  }
  model.ResetHandState();
  if (!model.GetBoardCards().empty()) std::abort();
  return 0;
}
