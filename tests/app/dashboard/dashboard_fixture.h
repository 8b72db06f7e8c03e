#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/dashboard/dashboard_context.h"
#include "app/dashboard/dashboard_view_helper_service.h"
#include "tests/libvint/core/test_window.h"
#include "tests/libvint/core/window_runner.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"

namespace dashboardtest {

using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ToJson;

// The fixture posts 108708 behind everything else to know the queue drained;
// nothing in the dashboard reads it.

// Posts into a test window whose message thread runs: the posts are queued
// and delivered later on that thread, as the engine's main window does.
class CWindowPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  explicit CWindowPoster(libvint::IWindow& window) : m_window(window) {}
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override { return PostToMainWindow(id, data); }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override {
    m_window.PostMessage(nullptr, id, data);
    return true;
  }

 private:
  libvint::IWindow& m_window;
};

// Records what the window delivers, for waiting on one message by a predicate.
class CRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    // The runner's message carries the test's own calls, no post of the model's.
    if (id == libvint_test::CWindowRunner::kRun) return -1;
    {
      const std::lock_guard lock(m_mutex);
      m_messages.push_back({id, data});
    }
    m_changed.notify_all();
    return -1;
  }
  // Waits until a message with the id arrived at or after `from`; its index, or -1.
  int64_t WaitFor(uint32_t id, size_t from) {
    std::unique_lock lock(m_mutex);
    int64_t found = -1;
    m_changed.wait_for(lock, libvint_test::kGuard, [&] {
      for (size_t i = from; i < m_messages.size(); ++i) {
        if (m_messages[i].id == id) return found = static_cast<int64_t>(i), true;
      }
      return false;
    });
    return found;
  }
  std::vector<libvint_test::CMessageRecorder::SMessage> Messages() {
    const std::lock_guard lock(m_mutex);
    return m_messages;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<libvint_test::CMessageRecorder::SMessage> m_messages;
};

// A hub whose market the test chooses.
class CMarketHub : public tndtest::CNullPromotionsHub {
 public:
  bool IsMonetary(const TTndString<char>&) override { return monetary; }
  bool monetary = true;
};

// A real data store in a home of its own, a test window with a running
// message thread that delivers the model's posts to the helper and then to a
// recorder, and a server clock the test sets.
class CDashboardTest : public ::testing::Test {
 protected:
  CDashboardTest() : store(std::make_unique<tndpokerlib::CTalmirDB>(harness.Context())), poster(window) {
    window.AddMessageCallback(recorder);
  }
  ~CDashboardTest() override {
    window.StopAndJoinThreads();
    if (helper) helper->Shutdown();
  }

  STndDashboardContext Context() {
    STndDashboardContext context;
    context.store = [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(store.get()); };
    context.poster = &poster;
    context.findService = [this](const char* guid) -> tndpokerlib::ITndPokerLibService* {
      return withHub && std::string(guid) == tndpokerlib::kPromotionsHelperServiceGuid ? &hub : nullptr;
    };
    context.serverTimeSeconds = [this] { return now.load(); };
    context.launchParameters = [this] { return launch; };
    // The real filter language reads process-wide state; here a filter is the verdict itself.
    context.evaluateFilters = [](const CTndVariant& filter) { return filter.GetStringRef() != "reject"; };
    context.sendGetCgTickets = [this] { return ++cgRequests, true; };
    context.sendGetTourTickets = [this] { return ++tourRequests, true; };
    context.sendGetBonuses = [this] { return ++bonusRequests, true; };
    return context;
  }

  // Builds the helper (or a subclass) over the section and starts the window's thread.
  template <class THelper = CTndPokerDashboardViewHelperService>
  THelper* MakeHelper(const std::string& providers, const std::string& conditions = "[]") {
    auto made = std::make_shared<THelper>(Context());
    EXPECT_TRUE(made->Init(Configuration(providers, conditions)));
    helper = made;
    // The helper first, so it has handled each message before the recorder sees it.
    window.RemoveMessageCallback(recorder);
    window.AddMessageCallback(helper);
    window.AddMessageCallback(recorder);
    if (!m_threadStarted) window.StartMessageThread();
    m_threadStarted = true;
    return made.get();
  }

  // Started and stopped on the window's message thread, which hands the
  // helper and its providers their messages, as at login and logout.
  bool StartOnWindow(CTndPokerDashboardViewHelperService& service) {
    bool started = false;
    EXPECT_TRUE(libvint_test::RunOnWindow(window, [&] { started = service.Start(); }));
    return started;
  }
  void StopOnWindow(CTndPokerDashboardViewHelperService& service) {
    EXPECT_TRUE(libvint_test::RunOnWindow(window, [&] { service.Stop(); }));
  }

  static CTndVariant Configuration(const std::string& providers, const std::string& conditions = "[]") {
    return ParseJson(R"({"dashboardViewService": {"widgetProviders": )" + providers +
                     R"(, "startSpecialConditions": )" + conditions + "}}");
  }

  // Waits until the queue is quiet: everything posted so far, and whatever
  // the handling of it posted in turn, went through the helper. The ids
  // that arrived since the last call, markers left out.
  std::vector<std::string> Drain() {
    std::vector<std::string> arrived;
    for (bool quiet = false; !quiet;) {
      poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED, CTndVariant());
      const int64_t marker = recorder->WaitFor(tndpokerlib::VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED, m_seen);
      if (marker < 0) {
        ADD_FAILURE() << "the window's queue did not drain";
        break;
      }
      const auto messages = recorder->Messages();
      quiet = static_cast<size_t>(marker) == m_seen;
      for (size_t i = m_seen; i < static_cast<size_t>(marker); ++i) {
        arrived.push_back(std::to_string(messages[i].id) + (messages[i].data.GetType() == CTndVariant::TYPE_EMPTY
                                                                ? ""
                                                                : " " + Describe(messages[i].data)));
      }
      m_seen = static_cast<size_t>(marker + 1);
    }
    return arrived;
  }

  static std::string Describe(const CTndVariant& data) {
    return data.GetType() == CTndVariant::TYPE_MAP ? ToJson(data) : data.ToString().c_str();
  }

  tndpokerlib::ITndCommonDBUserSettingsTable* Settings() {
    return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(store.get(),
                                                                              tndpokerlib::kUserSettingsTableGuid);
  }

  void Login(const std::string& jurisdiction) {
    store->OnMessage(
        nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
        ParseJson(R"({"xmpp": {"username": "p1", "password": "secret"}, "jurisdiction": ")" + jurisdiction + R"("})"));
  }

  tndpokerlib::testing::CDataStoreHarness harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> store;
  libvint_test::CTestWindow window{nullptr};
  std::shared_ptr<CRecorder> recorder = std::make_shared<CRecorder>();
  CWindowPoster poster;
  CMarketHub hub;
  bool withHub = true;
  std::atomic<int64_t> now{1'700'000'000};
  CTndVariant launch;
  std::shared_ptr<CTndPokerDashboardViewHelperService> helper;
  // The requests the providers sent.
  std::atomic<int> cgRequests{0};
  std::atomic<int> tourRequests{0};
  std::atomic<int> bonusRequests{0};

 private:
  size_t m_seen = 0;
  bool m_threadStarted = false;
};

}  // namespace dashboardtest
