#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_hand_history_serialized_json_parser.h"

namespace {

// An "act" body of a table with `seats` seats, every per-seat array filled,
// with equity for each seat: the largest message a table parses in a hand.
std::string ActBody(int seats, int actionId) {
  const auto perSeat = [seats](const std::string& value) {
    std::string list = "[";
    for (int i = 0; i < seats; ++i) list += (i > 0 ? "," : "") + value;
    return list + "]";
  };
  std::string names;
  std::string shown;
  for (int i = 0; i < seats; ++i) {
    names += (i > 0 ? "|player" : "player") + std::to_string(i);
    shown += (i > 0 ? "|ah" : "ah") + std::string("kd");
  }
  return R"({"tags":["act"],"payLoad":{"instance":"cg000001","hid":9001,"tid":4711,)"
         R"("p":["cg000001",2,0,"ahkd","Pair of kings"],"c":[")" +
         names + "\"," + perSeat("1") + "," + perSeat("98765") + "," + perSeat("200") + R"(,[[1200,60],[400,0]],")" +
         shown + R"(","","7c8d9h2s",0,)" + std::to_string(actionId) + ",0,0,0,2," + perSeat("501") + ",100," +
         perSeat("0") + ",50]," + R"("d":[1,3,200],"aie":)" + perSeat("33.3") + "}}";
}

CTndObject ParseBody(const std::string& text) {
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  CTndObject record;
  parser.Parse(record);
  return record;
}

// The peer: the server connection parsing the same body text.
void BM_TableMessageBodyText(benchmark::State& state) {
  const std::string body = ActBody(static_cast<int>(state.range(0)), 7);
  for (auto _ : state) benchmark::DoNotOptimize(ParseBody(body));
  state.SetItemsProcessed(state.iterations());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TableMessageBodyText)->DenseRange(2, 9)->Complexity(benchmark::oN);

// The model applying a parsed message: seats, cards, equity, records, events.
void BM_TableMessageModel(benchmark::State& state) {
  const CTndObject message = ParseBody(ActBody(static_cast<int>(state.range(0)), 7));
  tndpokerlib::CTndPokerDataTableState model;
  for (auto _ : state) {
    if (!model.ParseMessage(message, "act")) state.SkipWithError("not parsed");
    model.RaiseChangeEvents();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TableMessageModel)->DenseRange(2, 9)->Complexity(benchmark::oN);

std::string ReadFile(const std::string& name) {
  std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/table/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The peer: reading the stored hand's reply text into variants.
void BM_StoredHandReplyText(benchmark::State& state) {
  const std::string text = ReadFile("stored_hand_mtt_nine.json");
  for (auto _ : state) {
    CTndVariant reply;
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(reply);
    benchmark::DoNotOptimize(reply);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoredHandReplyText);

// Nine players over four streets into the replay's twenty table messages;
// items are the messages made.
void BM_StoredHandToMessages(benchmark::State& state) {
  const std::string text = ReadFile("stored_hand_mtt_nine.json");
  CTndVariant reply;
  tnddefparser::CTndDefinitionParser2 reader(text.c_str(), static_cast<int>(text.size()));
  reader.ParseVariant(reply);
  int64_t messages = 0;
  for (auto _ : state) {
    tndpokerlib::CTndPokerHandHistorySerializedJsonParser parser;
    if (!parser.Parse(reply)) state.SkipWithError("refused");
    messages += static_cast<int64_t>(parser.GetHistory()->messages.size());
  }
  state.SetItemsProcessed(messages);
}
BENCHMARK(BM_StoredHandToMessages);

}  // namespace
