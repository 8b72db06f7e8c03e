// The tournament monitor's list parse against cJSON on the same bytes, a
// list of 5,000 tournaments (about 2.4 MB, as the "tourupdates" list of a
// busy lobby), and the hand-history feed's inflation of one hand text (about
// 8 KB) against zlib's one-call uncompress into a buffer of the known size.

#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

#include "tndpokerlib/services/hand_history_feed.h"
#include "tndpokerlib/services/tournament_list.h"

namespace {

constexpr int kTournaments = 5000;

// The records of tools/operatord/tournament_lists.py.
std::string TournamentList(int count) {
  std::string text = "{\"updatetime\": 1767000000, \"updates\": [";
  for (int i = 0; i < count; ++i) {
    const int trid = 1000 + i;
    const int buyIn = (i % 6 + 1) * 250;
    text += std::string(i ? "," : "") +
            "{\"tags\": [\"trnupdate\", \"\"], \"payLoad\": {\"trid\": " + std::to_string(trid) +
            ", \"tname\": \"Tournament " + std::to_string(trid) +
            " NL Holdem\", \"tournamentType\": \"MTT\", \"gameType\": \"holdem\", \"limitType\": \"NL\", "
            "\"time\": " +
            std::to_string(1767000000 + 600 * (i % 500)) +
            ", \"registrationCloses\": 1767003600, \"running\": false, "
            "\"tournamentStatus\": \"REGISTERING\", \"entryAllowed\": true, \"buyIn\": " +
            std::to_string(buyIn) + ", \"fee\": " + std::to_string(buyIn / 10) +
            ", \"currency\": \"EUR\", \"seats\": 9, \"registered\": " + std::to_string(i * 7 % 300) +
            ", \"maxPlayers\": 1000, \"prizePool\": 25000, \"guaranteed\": 25000, \"speed\": \"turbo\", "
            "\"levelDuration\": 300, \"startingStack\": 10000, \"tournamentTags\": []}}";
  }
  return text + "]}";
}

std::string HandText() {
  std::string text;
  for (int line = 0; text.size() < 8000; ++line)
    text += "Seat " + std::to_string(line % 9 + 1) + ": player" + std::to_string(line) + " raises 2.50 to 5.00\n";
  return text;
}

std::string Compressed(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  out.resize(size);
  return out;
}

void BM_TournamentList_Parse(benchmark::State& state) {
  static const std::string text = TournamentList(kTournaments);
  for (auto _ : state) {
    tndpokerlib::STndTournamentList list;
    if (!tndpokerlib::TndParseTournamentList(text, list) || list.updates.size() != kTournaments)
      throw std::runtime_error("the list was not read");
    benchmark::DoNotOptimize(list.updates.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_cJSON_Parse_TournamentList(benchmark::State& state) {
  static const std::string text = TournamentList(kTournaments);
  for (auto _ : state) {
    cJSON* root = cJSON_Parse(text.c_str());
    if (root == nullptr) throw std::runtime_error("cJSON refused the text");
    benchmark::DoNotOptimize(root);
    cJSON_Delete(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_HandText_Inflate(benchmark::State& state) {
  static const std::string text = HandText();
  static const std::string stream = Compressed(text);
  std::string out;
  for (auto _ : state) {
    if (tndpokerlib::TndInflateHandText(stream, tndpokerlib::kTndMaxHandTextBytes, out) !=
        tndpokerlib::ETndHandInflate::Complete)
      throw std::runtime_error("the hand was not inflated");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_zlib_Uncompress_HandText(benchmark::State& state) {
  static const std::string text = HandText();
  static const std::string stream = Compressed(text);
  std::string out(text.size(), '\0');
  for (auto _ : state) {
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                   static_cast<uLong>(stream.size())) != Z_OK)
      throw std::runtime_error("zlib refused the stream");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_TournamentList_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cJSON_Parse_TournamentList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandText_Inflate);
BENCHMARK(BM_zlib_Uncompress_HandText);
