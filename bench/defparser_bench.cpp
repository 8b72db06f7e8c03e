// The definition parser against cJSON on the same bytes: lobby table lists
// (about 100 KB, and one of 1,000 tables), as the lobby receives them, a table
// "act" message of about 150 bytes, as a table receives many of them per
// second, and a language file of about 50 KB of nested groups of texts. Both
// parsers build their whole tree and free it in every iteration.

#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/variant.h"

namespace {

using tnddefparser::CTndDefinitionParser2;

constexpr size_t kLobbyBytes = 100 * 1024;
constexpr int kLargeLobbyTables = 1000;
constexpr size_t kLanguageBytes = 50 * 1024;

// One table of the lobby list. `json` quotes the keys and separates members
// with commas; otherwise it writes the looser definition-text form.
std::string Table(int index, bool json) {
  const char* format =
      json ? "{\"id\": %d, \"name\": \"Table %d - Night Owls\", \"game\": \"holdem\", \"limit\": \"nl\", "
             "\"sb\": 0.25, \"bb\": 0.5, \"seats\": 9, \"players\": %d, \"waiting\": %d, "
             "\"avgpot\": %d.75, \"flags\": {\"fast\": true, \"private\": false, \"jackpot\": null}, "
             "\"currency\": \"EUR\", \"occupied\": [1, 2, 5, 6, 8, 9]}"
           : "{id: %d name: \"Table %d - Night Owls\" game: holdem limit: nl "
             "sb: 0.25 bb: 0.5 seats: 9 players: %d waiting: %d "
             "avgpot: %d.75 flags: {fast: true private: false jackpot: null} "
             "currency: EUR occupied: [1, 2, 5, 6, 8, 9]}";
  char buffer[512];
  std::snprintf(buffer, sizeof(buffer), format, 100000 + index, index, index % 10, index % 4, index % 97);
  return buffer;
}

// Tables are added until the text has `minBytes` or holds `maxTables` tables.
std::string LobbyList(bool json, size_t minBytes = kLobbyBytes, int maxTables = 1 << 30) {
  std::string text = json ? "{\"type\": \"lobby_tables\", \"ts\": 1700000000, \"tables\": ["
                          : "{type: lobby_tables ts: 1700000000 tables: [";
  for (int i = 0; text.size() < minBytes && i < maxTables; ++i) {
    text += (i == 0 ? "" : ", ") + Table(i, json);
  }
  return text + "]}";
}

// One dialog of a language file: a group of texts, one with a placeholder.
std::string LanguageDialog(int group, int dialog) {
  char buffer[512];
  std::snprintf(buffer, sizeof(buffer),
                "\"dialog%d\": {\"title\": \"Table %d.%d\", "
                "\"text\": \"The connection to the server was lost. Reconnecting in {0} seconds.\", "
                "\"ok\": \"OK\", \"cancel\": \"Cancel\", \"retry\": \"Try again\", "
                "\"tooltip\": \"Opens the cashier to buy chips for this table\"}",
                dialog, group, dialog);
  return buffer;
}

// Groups of dialogs of texts, in JSON so that cJSON reads the same bytes.
std::string LanguageFile() {
  std::string text = "{";
  for (int group = 0; text.size() < kLanguageBytes; ++group) {
    text += (group == 0 ? "\"" : ", \"") + std::string("group") + std::to_string(group) + "\": {";
    for (int dialog = 0; dialog < 8; ++dialog) {
      text += (dialog == 0 ? "" : ", ") + LanguageDialog(group, dialog);
    }
    text += "}";
  }
  return text + "}";
}

const std::string kAct =
    "{\"cmd\": \"act\", \"tid\": 4711, \"hid\": 987654321, \"seat\": 3, \"action\": \"raise\", "
    "\"amount\": 12.5, \"stack\": 187.25, \"pot\": 43.0, \"next\": 4, \"timeout\": 15000}";

void ParseWithDefinitionParser(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    CTndDefinitionParser2 parser(text.data(), static_cast<int>(text.size()));
    CTndObject record;
    parser.Parse(record);
    benchmark::DoNotOptimize(record.GetEntries().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["messages/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void ParseWithCJson(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    cJSON* root = cJSON_Parse(text.c_str());
    if (root == nullptr) {
      throw std::runtime_error("cJSON refused the text");
    }
    benchmark::DoNotOptimize(root);
    cJSON_Delete(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["messages/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DefParse_Lobby(benchmark::State& state) {
  static const std::string text = LobbyList(true);
  ParseWithDefinitionParser(state, text);
}

void BM_cJSON_Parse_Lobby(benchmark::State& state) {
  static const std::string text = LobbyList(true);
  ParseWithCJson(state, text);
}

// The same bytes through cJSON into a CTndObject, the record the definition
// parser fills.
void BM_JsonToRecord_Lobby(benchmark::State& state) {
  static const std::string text = LobbyList(true);
  for (auto _ : state) {
    CTndObject record(text.c_str());
    benchmark::DoNotOptimize(record.GetEntries().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Building and freeing the parsed tree alone, without reading any text: the
// floor the variant's storage sets for every parser that fills it.
void BM_VariantDeepCopy_Lobby(benchmark::State& state) {
  static const std::string text = LobbyList(true);
  CTndVariant parsed;
  CTndDefinitionParser2 parser(text.data(), static_cast<int>(text.size()));
  parser.ParseVariant(parsed);
  for (auto _ : state) {
    CTndVariant copy;
    copy.DeepCopyFrom(parsed);
    benchmark::DoNotOptimize(copy.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DefParse_LobbyDefinitionText(benchmark::State& state) {
  static const std::string text = LobbyList(false);
  ParseWithDefinitionParser(state, text);
}

void BM_DefParse_Lobby1000(benchmark::State& state) {
  static const std::string text = LobbyList(true, std::string::npos, kLargeLobbyTables);
  ParseWithDefinitionParser(state, text);
}

void BM_cJSON_Parse_Lobby1000(benchmark::State& state) {
  static const std::string text = LobbyList(true, std::string::npos, kLargeLobbyTables);
  ParseWithCJson(state, text);
}

void BM_DefParse_Language(benchmark::State& state) {
  static const std::string text = LanguageFile();
  ParseWithDefinitionParser(state, text);
}

void BM_cJSON_Parse_Language(benchmark::State& state) {
  static const std::string text = LanguageFile();
  ParseWithCJson(state, text);
}

void BM_DefParse_Act(benchmark::State& state) { ParseWithDefinitionParser(state, kAct); }

void BM_cJSON_Parse_Act(benchmark::State& state) { ParseWithCJson(state, kAct); }

}  // namespace

BENCHMARK(BM_DefParse_Lobby);
BENCHMARK(BM_cJSON_Parse_Lobby);
BENCHMARK(BM_JsonToRecord_Lobby);
BENCHMARK(BM_VariantDeepCopy_Lobby);
BENCHMARK(BM_DefParse_LobbyDefinitionText);
BENCHMARK(BM_DefParse_Lobby1000);
BENCHMARK(BM_cJSON_Parse_Lobby1000);
BENCHMARK(BM_DefParse_Language);
BENCHMARK(BM_cJSON_Parse_Language);
BENCHMARK(BM_DefParse_Act);
BENCHMARK(BM_cJSON_Parse_Act);
