// A stored hand (the "hhjson" of a replay reply) through the stored-hand
// parser: no crash, leak or undefined behaviour; a refused hand leaves no
// history, and every message of an accepted one is a game-state message that
// a fresh model applies.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_hand_history_serialized_json_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CTndVariant stored;
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(stored);
  } catch (const std::exception&) {
    return 0;
  }
  CTndVariant reply(TndVariantMap{});
  reply.SetKey("status", "ok");
  reply.SetKey("hid", 42);
  reply.SetKey("hhjson", stored);
  tndpokerlib::CTndPokerHandHistorySerializedJsonParser parser;
  if (!parser.Parse(reply)) {
    if (parser.GetHistory()) std::abort();
    return 0;
  }
  const auto history = parser.GetHistory();
  if (!history) std::abort();
  tndpokerlib::CTndPokerDataTableState model;
  for (const auto& message : history->messages) {
    CTndVariant* tags = nullptr;
    TTndString<char> tag;
    if (message->GetPtr("tags", &tags) && tags->Count() > 0) tag = tags->GetVector()[0]->GetStringRef();
    if (!model.ParseMessage(*message, tag)) std::abort();
    if (model.GetSeatCount() < 2 || model.GetSeatCount() > 10) std::abort();
  }
  return 0;
}
