#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/path_resolver.h"
#include "foundation/variant.h"
#include "platform/folders.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerDBTournamentsDataTable;

constexpr uint64_t kTournaments = 10000;
constexpr int kUpdatesPerSecond = 1000;

// Counts the posts as the engine's poster would queue them.
class CCountingPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return ++m_posts, true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return ++m_posts, true; }

 private:
  std::atomic<uint64_t> m_posts{0};
};

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

std::string Players(uint64_t id, int count) {
  std::string players = "[";
  for (int p = 0; p < count; ++p) {
    if (p > 0) players += ",";
    players += "[0, ";
    players += std::to_string(1000 + p);
    players += ", \"player";
    players += std::to_string((id * 7 + p) % 997);
    players += "\"]";
  }
  return players + "]";
}

// A lobby of 10,000 tournaments as the server's full updates describe them.
void FillLobby(CTndPokerDBTournamentsDataTable& table) {
  for (uint64_t id = 1; id <= kTournaments; ++id) {
    const std::string n = std::to_string(id);
    table.ApplyTournamentsUpdate(
        Parse(R"({"trid": )" + n + R"(, "tname": "Tournament )" + n + R"(", "tournamentType": "MTT",
                 "tournamentStatus": "REGISTERING", "time": )" +
              std::to_string(1700000000 + id * 60) +
              R"(, "registrationOpens": 1690000000, "registrationCloses": 1800000000, "buyIn": )" +
              std::to_string(100 * (id % 50)) + R"(, "tournamentTags": ["turbo", ")" + (id % 10 ? "bounty" : "pinned") +
              R"("], "prizes": {"pool": 1000, "places": {"1": 500, "2": 300}}, "players": )" + Players(id, 20) + "}"),
        "");
  }
}

// The stream the server pushes while the lobby is open: status and prize
// changes, player joins and leaves, alias updates.
std::vector<std::pair<CTndVariant, TTndString<char>>> UpdateStream(size_t count) {
  std::vector<std::pair<CTndVariant, TTndString<char>>> stream;
  for (size_t i = 0; i < count; ++i) {
    const uint64_t id = 1 + (i * 7919) % kTournaments;
    const std::string n = std::to_string(id);
    switch (i % 4) {
      case 0:
        stream.emplace_back(
            Parse(R"({"trid": )" + n + R"(, "tournamentStatus": "RUNNING", "entrants": )" + std::to_string(i) + "}"),
            "");
        break;
      case 1:
        stream.emplace_back(
            Parse(R"({"trid": )" + n + R"(, "prizes": {"pool": )" + std::to_string(i) + R"(, "places": {"3": 100}}})"),
            "");
        break;
      case 2:
        stream.emplace_back(Parse(R"({"trid": )" + n + R"(, "players": [[0, 1, "newcomer)" + std::to_string(i % 300) +
                                  R"("], [0, -2, "player)" + std::to_string((id * 7) % 997) + R"("]]})"),
                            "players");
        break;
      default:
        stream.emplace_back(Parse(R"({"trid": )" + n + R"(, "oldalias": "player)" + std::to_string((id * 7 + 1) % 997) +
                                  R"(", "newalias": "renamed"})"),
                            "updatealias");
        break;
    }
  }
  return stream;
}

// Applying the update stream as fast as the worker can: updates per second
// and the mean latency of one update (the time per iteration).
void BM_TournamentUpdateStream(benchmark::State& state) {
  CCountingPoster poster;
  CTndPokerDBTournamentsDataTable table(&poster, nullptr, "");
  FillLobby(table);
  const auto stream = UpdateStream(4096);
  size_t next = 0;
  for (auto _ : state) {
    const auto& [payload, subKind] = stream[next];
    table.ApplyTournamentsUpdate(payload, subKind);
    next = (next + 1) % stream.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TournamentUpdateStream)->Unit(benchmark::kMicrosecond);

// The stream paced at 1,000 updates per second for one second while a lobby
// page reads the lists on its own thread: per-update latency (mean, p99,
// max) and how many lobby reads went through meanwhile.
void BM_PacedUpdateStreamWhileTheLobbyReads(benchmark::State& state) {
  CCountingPoster poster;
  CTndPokerDBTournamentsDataTable table(&poster, nullptr, "");
  FillLobby(table);
  const auto stream = UpdateStream(kUpdatesPerSecond);
  const CTndVariant filter = Parse(R"({"__tagPinned": true, "tags": ["turbo"]})");
  std::vector<double> latencies;
  uint64_t reads = 0;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::atomic<uint64_t> lobbyReads{0};
    std::thread reader([&] {
      while (!done) {
        std::vector<tndpokerlib::TndTournamentRecordPtr> list;
        std::vector<tndpokerlib::TndTournamentRecordPtr> pinned;
        table.GetTournamentLists(filter, list, pinned);
        ++lobbyReads;
      }
    });
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < stream.size(); ++i) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 / kUpdatesPerSecond) * i);
      const auto before = std::chrono::steady_clock::now();
      table.ApplyTournamentsUpdate(stream[i].first, stream[i].second);
      latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
    }
    done = true;
    reader.join();
    reads += lobbyReads;
  }
  std::sort(latencies.begin(), latencies.end());
  double sum = 0;
  for (double latency : latencies) sum += latency;
  state.counters["mean_us"] = sum / static_cast<double>(latencies.size());
  state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
  state.counters["max_us"] = latencies.back();
  state.counters["lobby_reads_per_s"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(static_cast<int64_t>(latencies.size()));
}
BENCHMARK(BM_PacedUpdateStreamWhileTheLobbyReads)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// One lobby refresh over 10,000 tournaments: the list and the pinned list.
void BM_LobbyListsOfTenThousandTournaments(benchmark::State& state) {
  CCountingPoster poster;
  CTndPokerDBTournamentsDataTable table(&poster, nullptr, "");
  FillLobby(table);
  const CTndVariant filter = Parse(R"({"__tagPinned": true, "tags": ["turbo"]})");
  for (auto _ : state) {
    std::vector<tndpokerlib::TndTournamentRecordPtr> list;
    std::vector<tndpokerlib::TndTournamentRecordPtr> pinned;
    table.GetTournamentLists(filter, list, pinned);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_LobbyListsOfTenThousandTournaments)->Unit(benchmark::kMillisecond);

// Counts the store's money-in-play posts, which mark how far its worker got.
class CMarkerPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t id, const CTndVariant&) override {
    if (id != tndpokerlib::VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED) return true;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_markers;
    }
    m_changed.notify_all();
    return true;
  }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return true; }

  void WaitForMarkers(uint64_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_markers >= count; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  uint64_t m_markers = 0;
};

// A message as the connection hands it to the store: a shared record around the body.
CTndVariant ServerMessage(const std::string& body) {
  CTndVariant record(TndVariantMap{});
  record.SetKey("data", Parse(body));
  record.SetKey("handMsg", false);
  CTndVariant data;
  data.SetShared(TndMakeVariant(std::move(record)));
  return data;
}

// The store's settings files go to a scratch tree of their own.
class CScratchRoots {
 public:
  CScratchRoots() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lobby-bench-XXXXXX").string();
    m_root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    for (const char* folder : {"/data", "/documents", "/scratch"}) std::filesystem::create_directories(m_root + folder);
    platform::folders::UseTestRoots({m_root + "/data", m_root + "/documents", m_root + "/scratch"});
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
  }
  ~CScratchRoots() {
    CTndPathResolver::GetInstance()->ResetForTests();
    platform::folders::UseSystemRoots();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }

 private:
  std::string m_root;
};

// The store's worker routing 1,000 server messages that change no table: tags
// and sub-tags that a long dispatch reaches last or not at all, so the time is
// the queue and the route lookup. Items are messages.
void BM_StoreRoutesServerMessages(benchmark::State& state) {
  CScratchRoots roots;
  CMarkerPoster poster;
  tndpokerlib::STndDataStoreContext context;
  context.poster = &poster;
  uint64_t markers = 0;
  {
    tndpokerlib::CTalmirDB store(context);
    const std::vector<CTndVariant> kinds = {ServerMessage(R"({"tags": ["getmoneyinplay", "ok"], "payLoad": {}})"),
                                            ServerMessage(R"({"tags": ["notify", "unreadmessages"], "payLoad": {}})"),
                                            ServerMessage(R"({"tags": ["cgupdate", "tables"], "payLoad": {}})"),
                                            ServerMessage(R"({"tags": ["getbuyins", "failed"], "payLoad": {}})"),
                                            ServerMessage(R"({"tags": ["chat", "ok"], "payLoad": {}})")};
    std::vector<CTndVariant> messages;
    for (size_t i = 0; i < 1000; ++i) messages.push_back(kinds[i % kinds.size()]);
    const CTndVariant marker = ServerMessage(R"({"tags": ["getmoneyinplay", "ok"], "payLoad": {"moneyinplay": 1}})");
    for (auto _ : state) {
      for (const CTndVariant& message : messages)
        store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message);
      store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, marker);
      poster.WaitForMarkers(++markers);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages.size()));
  }
}
BENCHMARK(BM_StoreRoutesServerMessages)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
