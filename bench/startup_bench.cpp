#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/shell/talmir_login_manager.h"
#include "app/shell/talmir_startup_sequence.h"
#include "foundation/variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using Clock = std::chrono::steady_clock;

COperatorDouble& Double() {
  static COperatorDouble operatorDouble;
  return operatorDouble;
}

// The module's thread and the main window's queue in one: steps and posts
// run on the benchmark's thread in arrival order.
class CPump : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    return Push([=, this] { Deliver(id, data); });
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return PostToAllWindows(id, data); }
  bool Push(std::function<void()> step) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_queue.push_back(std::move(step));
    }
    m_changed.notify_all();
    return true;
  }
  // Runs queued work until `done` holds; false after 20 s.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!done()) {
      std::function<void()> step;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_until(lock, deadline, [this] { return !m_queue.empty(); })) return false;
        step = std::move(m_queue.front());
        m_queue.pop_front();
      }
      step();
    }
    return true;
  }

  std::shared_ptr<tndpokerlib::CTndPokerTokenData> session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
  CTalmirLoginManager* manager = nullptr;
  bool connected = false;

 private:
  void Deliver(uint32_t id, const CTndVariant& data) {
    // The data store's part: it parses the session before the services see it.
    if (id == tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED) session->Parse(data);
    if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED) connected = true;
    if (manager != nullptr) manager->OnMessage(nullptr, id, data);
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::function<void()>> m_queue;
};

// One run of the start-up against the double, up to the lobby's ticket, then
// the login up to 108993; each state's time is a counter (ms).
void BM_StartupToConnected(benchmark::State& state) {
  if (!Double().IsRunning()) {
    state.SkipWithError("the operator test double did not start");
    return;
  }
  std::map<std::string, double> totals;
  for (auto _ : state) {
    auto pump = std::make_shared<CPump>();
    auto xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(pump, pump->session);
    STalmirLoginManagerContext context;
    context.poster = pump;
    context.httpClient = [] { return std::make_shared<tndpokerlib::CTndHttpListener2>(); };
    context.xmppManager = [xmpp] { return xmpp; };
    CTalmirLoginManager manager(context);
    pump->manager = &manager;
    std::string current;
    Clock::time_point since = Clock::now();
    const Clock::time_point start = since;
    auto mark = [&](const std::string& next) {
      const Clock::time_point now = Clock::now();
      if (!current.empty()) totals[current] += std::chrono::duration<double, std::milli>(now - since).count();
      current = next;
      since = now;
    };
    STalmirStartupHost host;
    host.runOnModuleThread = [pump](std::function<void()> step) { pump->Push(std::move(step)); };
    host.httpClient = [] { return std::make_shared<tndpokerlib::CTndHttpListener2>(); };
    host.initializeContainer = [&manager](const CTndVariant& configuration, const TTndString<char>&,
                                          const std::vector<TTndString<char>>&) { return manager.Init(configuration); };
    host.createLobby = [pump] {
      pump->PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
      return true;
    };
    host.onState = [&](const char* name) { mark(name); };
    STalmirStartupSettings settings;
    settings.configUrl = Double().ConfigUrl().c_str();
    settings.languages = {"en_US"};
    settings.version = "3.59.2";
    settings.clientId = "zuzoredeve_desktop-linux_3.59.2";
    CTalmirStartupSequence sequence(host, settings);
    sequence.Start();
    if (!pump->RunUntil([&] { return pump->connected; })) {
      state.SkipWithError("the start-up did not reach 108993");
      break;
    }
    mark("");
    totals["total"] += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    xmpp->Shutdown();
    pump->manager = nullptr;
  }
  for (const auto& [name, ms] : totals) {
    state.counters[name + "_ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
  }
}
BENCHMARK(BM_StartupToConnected)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The peer of the configuration state: one bare GET of the same address.
void BM_ConfigurationGetAlone(benchmark::State& state) {
  if (!Double().IsRunning()) {
    state.SkipWithError("the operator test double did not start");
    return;
  }
  for (auto _ : state) {
    auto pump = std::make_shared<CPump>();
    bool done = false;
    tndpokerlib::CTndHttpListener2 client;
    client.SetCompletedCallback([&](tndpokerlib::CTndHttpListener2*, int32_t) { pump->Push([&] { done = true; }); });
    client.SetFailedCallback(
        [&](tndpokerlib::CTndHttpListener2*, int32_t, int32_t) { pump->Push([&] { done = true; }); });
    client.Get(Double().ConfigUrl().c_str());
    pump->RunUntil([&] { return done; });
  }
}
BENCHMARK(BM_ConfigurationGetAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The peer of the login: the platform login and the XMPP log-in without the start-up.
void BM_LoginAlone(benchmark::State& state) {
  if (!Double().IsRunning()) {
    state.SkipWithError("the operator test double did not start");
    return;
  }
  for (auto _ : state) {
    auto pump = std::make_shared<CPump>();
    auto xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(pump, pump->session);
    STalmirLoginManagerContext context;
    context.poster = pump;
    context.httpClient = [] { return std::make_shared<tndpokerlib::CTndHttpListener2>(); };
    context.xmppManager = [xmpp] { return xmpp; };
    CTalmirLoginManager manager(context);
    CTndVariant configuration;
    configuration.SetKey("gettoken", Double().Url("/poker/gettoken").c_str());
    manager.Init(configuration);
    pump->manager = &manager;
    pump->PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
    if (!pump->RunUntil([&] { return pump->connected; })) {
      state.SkipWithError("no 108993");
      break;
    }
    xmpp->Shutdown();
    pump->manager = nullptr;
  }
}
BENCHMARK(BM_LoginAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
