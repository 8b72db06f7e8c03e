#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/history/history_hand_rows.h"
#include "app/history/history_hands_reply.h"

// The hand-history list's work: ten "gethands" replies of 500 hands read and
// merged as a listing and as today's refresh, and the shown rows filtered by
// a buy-in and sorted again for 2,000 and 20,000 held hands. Items are rows,
// so the per-row cost of the two sizes compares directly (the goal: at
// 20,000 no more than 1.5 times that at 2,000).
namespace {

constexpr int32_t kGames = 12;

// One page of `count` hands from `newest` down, newest first, as the server writes it.
std::string Page(uint64_t newest, int32_t count, bool next) {
  std::string body = R"({"status": "ok", "hands": [)";
  for (int32_t i = 0; i < count; ++i) {
    const uint64_t hid = newest - static_cast<uint64_t>(i);
    const int64_t game = static_cast<int64_t>(hid % kGames);
    body += (i == 0 ? "[" : ",[") + std::to_string(hid) + "," + std::to_string(1000 + (hid * 37) % 900) + "," +
            std::to_string(1784070000 + hid) + "," + std::to_string((hid * 131) % 5000) + ",0," + std::to_string(game) +
            R"(,"t","ahkd",1200])";
  }
  body += R"(], "refs": {)";
  for (int32_t game = 0; game < kGames; ++game)
    body += (game == 0 ? "\"" : ",\"") + std::to_string(game) + "\": \"label " + std::to_string(game % 5) + "\"";
  body += "}";
  if (next) body += ", \"nexthid\": " + std::to_string(newest - static_cast<uint64_t>(count));
  return body + "}";
}

void ReadAndAdd(CHistoryHandRows& rows, const std::vector<std::string>& pages, bool merge) {
  for (const std::string& page : pages) {
    SHistoryHandsReply reply;
    TndParseHistoryHandsReply(page, reply);
    if (merge) {
      rows.Merge(reply.hands, 20000);
    } else {
      rows.Append(reply.hands, 20000);
    }
    rows.AddRefs(reply.refs);
    rows.ApplyBuyInFilter(0, 0);
  }
}

void BM_ListTenRepliesOf500(benchmark::State& state) {
  std::vector<std::string> pages;
  for (int32_t page = 0; page < 10; ++page) pages.push_back(Page(100000 - 500 * page, 500, page < 9));
  CHistoryHandRows rows;
  for (auto _ : state) {
    rows.Clear();
    ReadAndAdd(rows, pages, false);
    benchmark::DoNotOptimize(rows.Count());
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ListTenRepliesOf500)->Unit(benchmark::kMillisecond);

// Today's refresh: each reply brings 250 new hands on top of 250 held ones.
void BM_MergeTenRepliesOf500(benchmark::State& state) {
  std::vector<std::string> pages;
  for (int32_t page = 0; page < 10; ++page) pages.push_back(Page(100000 + 250 * page, 500, false));
  CHistoryHandRows rows;
  for (auto _ : state) {
    state.PauseTiming();
    rows.Clear();
    SHistoryHandsReply first;
    TndParseHistoryHandsReply(Page(99750, 5000, false), first);
    rows.Append(first.hands, 20000);
    state.ResumeTiming();
    ReadAndAdd(rows, pages, true);
    benchmark::DoNotOptimize(rows.Count());
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_MergeTenRepliesOf500)->Unit(benchmark::kMillisecond);

// A buy-in chosen and the three sort columns in turn, over the held rows.
void BM_FilterAndSort(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  CHistoryHandRows rows;
  SHistoryHandsReply reply;
  TndParseHistoryHandsReply(Page(static_cast<uint64_t>(count) + 10, count, false), reply);
  rows.Append(reply.hands, 20000);
  rows.AddRefs(reply.refs);
  int32_t round = 0;
  for (auto _ : state) {
    rows.ApplyBuyInFilter(round % 6, round % 3);
    rows.Sort((round + 1) % 3);
    benchmark::DoNotOptimize(rows.Shown().data());
    ++round;
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FilterAndSort)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
