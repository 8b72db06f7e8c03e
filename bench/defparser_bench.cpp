// The definition parser against cJSON on the same bytes: lobby table lists
// (about 100 KB, and one of 1,000 tables), as the lobby receives them, a table
// "act" message of about 150 bytes, as a table receives many of them per
// second, a language file of about 50 KB of nested groups of texts, and the
// server bodies the tests replay (tests/data), one after the other. Both
// parsers build their whole tree and free it in every iteration.

#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "bench/defparser_texts.h"

namespace {

using benchtexts::LanguageFile;
using benchtexts::LobbyList;

using tnddefparser::CTndDefinitionParser2;

constexpr size_t kLobbyBytes = 100 * 1024;
constexpr int kLargeLobbyTables = 1000;
constexpr size_t kLanguageBytes = 50 * 1024;

using benchtexts::kAct;

const std::vector<std::string>& Bodies() {
  static const std::vector<std::string> bodies = benchtexts::ServerBodies(TND_TEST_DATA_DIR);
  return bodies;
}

size_t TotalBytes(const std::vector<std::string>& texts) {
  size_t bytes = 0;
  for (const std::string& text : texts) bytes += text.size();
  return bytes;
}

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
  static const std::string text = LobbyList(true, kLobbyBytes);
  ParseWithDefinitionParser(state, text);
}

void BM_cJSON_Parse_Lobby(benchmark::State& state) {
  static const std::string text = LobbyList(true, kLobbyBytes);
  ParseWithCJson(state, text);
}

// The same bytes through cJSON into a CTndObject, the record the definition
// parser fills.
void BM_JsonToRecord_Lobby(benchmark::State& state) {
  static const std::string text = LobbyList(true, kLobbyBytes);
  for (auto _ : state) {
    CTndObject record(text.c_str());
    benchmark::DoNotOptimize(record.GetEntries().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Building and freeing the parsed tree alone, without reading any text: the
// floor the variant's storage sets for every parser that fills it.
void BM_VariantDeepCopy_Lobby(benchmark::State& state) {
  static const std::string text = LobbyList(true, kLobbyBytes);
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
  static const std::string text = LobbyList(false, kLobbyBytes);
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
  static const std::string text = LanguageFile(kLanguageBytes);
  ParseWithDefinitionParser(state, text);
}

void BM_cJSON_Parse_Language(benchmark::State& state) {
  static const std::string text = LanguageFile(kLanguageBytes);
  ParseWithCJson(state, text);
}

void BM_DefParse_Act(benchmark::State& state) { ParseWithDefinitionParser(state, kAct); }

void BM_cJSON_Parse_Act(benchmark::State& state) { ParseWithCJson(state, kAct); }

// Some bodies are JSON arrays, so these read any root value.
void BM_DefParse_ServerBodies(benchmark::State& state) {
  const std::vector<std::string>& bodies = Bodies();
  for (auto _ : state) {
    for (const std::string& body : bodies) {
      CTndVariant tree;
      CTndDefinitionParser2 parser(body.data(), static_cast<int>(body.size()));
      parser.ParseVariant(tree);
      benchmark::DoNotOptimize(tree.Count());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes(bodies)));
}

void BM_cJSON_Parse_ServerBodies(benchmark::State& state) {
  const std::vector<std::string>& bodies = Bodies();
  for (auto _ : state) {
    for (const std::string& body : bodies) {
      cJSON* root = cJSON_Parse(body.c_str());
      if (root == nullptr) throw std::runtime_error("cJSON refused a body");
      benchmark::DoNotOptimize(root);
      cJSON_Delete(root);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes(bodies)));
}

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
BENCHMARK(BM_DefParse_ServerBodies);
BENCHMARK(BM_cJSON_Parse_ServerBodies);
