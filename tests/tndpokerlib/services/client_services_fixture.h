#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/animation/juggler.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/services/test_table_module.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace tndpokerlib::testing {

// The tables manager as the client services see it: the open test tables
// by instance id, everything else neutral.
class CServiceTablesManager : public ITndPokerTablesManager {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  uint64_t GetMaxTablesCount() override { return 21; }
  int64_t GetOpenedTablesCount(bool, bool) override {
    const std::lock_guard lock(m_mutex);
    return static_cast<int64_t>(m_tables.size());
  }
  int64_t GetOpenedTablesCountByType(int32_t) override { return GetOpenedTablesCount(false, false); }
  int64_t GetPendingTablesCount() override { return 0; }
  int64_t GetLoadingTablesCount() override { return 0; }
  TTndString<char> GenerateInstanceId() override { return "1000"; }
  bool CheckSpecificTablesLimit(int32_t) override { return true; }
  int32_t GetSpecificTablesLimit() override { return -1; }
  int32_t OpenTableByKind(int32_t, const CTndVariant&) override { return -1; }
  std::shared_ptr<ITndPokerTable> GetTableByTableId(uint64_t) override { return nullptr; }
  std::shared_ptr<ITndPokerTable> GetTableByInstance(const TTndString<char>& instance) override {
    const std::lock_guard lock(m_mutex);
    const auto found = m_tables.find(instance.c_str());
    return found == m_tables.end() ? nullptr : found->second;
  }
  CPokerTablesPriorityQueue* GetTablesPriorityQueue() override { return nullptr; }
  bool IsAnyTableBusy() override { return false; }
  bool ReplaceTableInstance(const TTndString<char>&, const TTndString<char>&) override { return false; }
  void RefreshServerTables() override {}
  bool SubscribeCashGamesTopScoresUpdate(const TTndString<char>&) override { return true; }
  bool UnsubscribeCashGamesTopScoresUpdate(const TTndString<char>&) override { return true; }
  bool GetTopStackList(uint32_t, std::vector<int64_t>&) override { return false; }
  void StoreCashGameInitialBuyIn(const TTndString<char>&, int64_t) override {}
  int64_t GetCashGameInitialBuyIn(const TTndString<char>&) override { return 0; }

  std::shared_ptr<CTestTableModule> Open(const std::string& instance) {
    auto table = std::make_shared<CTestTableModule>(&m_behaviour);
    const std::lock_guard lock(m_mutex);
    m_tables[instance] = table;
    return table;
  }
  void Close(const std::string& instance) {
    const std::lock_guard lock(m_mutex);
    m_tables.erase(instance);
  }

 private:
  CTestTableModule::SBehaviour m_behaviour;
  std::mutex m_mutex;
  std::map<std::string, std::shared_ptr<CTestTableModule>> m_tables;
};

// A real data store in a home of its own, the test tables manager, a
// juggler the test advances, the server clock the test sets and recording
// senders: the context every client service test gives its service.
class CClientServicesHarness {
 public:
  CClientServicesHarness() : m_store(std::make_unique<CTalmirDB>(m_data.Context())) {}

  STndClientServicesContext Context() {
    STndClientServicesContext context;
    context.store = [this] { return static_cast<ITndPokerAppDB*>(m_store.get()); };
    context.poster = &m_data.poster;
    context.serverMessages = [this] { return &serverMessages; };
    context.juggler = [this]() -> libvint::IJuggler* { return &juggler; };
    context.mainWindow = [this]() -> libvint::IWindow* { return mainWindow; };
    context.serverTimeSeconds = [this] { return now.load(); };
    context.findService = [this](const char* guid) -> ITndPokerLibService* {
      return std::string(guid) == kTablesManagerGuid && withTablesManager ? &tables : nullptr;
    };
    context.appVersion = [this] {
      const std::lock_guard lock(m_mutex);
      return TTndString<char>(version.c_str());
    };
    context.sendEmote = [this](uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& address,
                               int32_t assetId, int32_t showTime) {
      Record("emote " + std::to_string(tableId) + " " + instance.c_str() + " " + address.c_str() + " " +
             std::to_string(assetId) + " " + std::to_string(showTime));
      return sendSucceeds.load();
    };
    context.sendAchTrigger = [this](const TTndString<char>& event) {
      Record(std::string("achtrigger ") + event.c_str());
      return sendSucceeds.load();
    };
    return context;
  }

  // Advances the server clock and the juggler by whole seconds, one second a step.
  void Pass(int64_t seconds) {
    for (int64_t i = 0; i < seconds; ++i) {
      ++now;
      juggler.AdvanceTime(1000);
    }
  }

  std::vector<std::string> TakeSent() {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> sent;
    sent.swap(m_sent);
    return sent;
  }

  // The payloads posted with `id` since the last Mark, as JSON texts.
  std::vector<std::string> Posts(uint32_t id) {
    std::vector<std::string> texts;
    const std::vector<SPosted> posted = m_data.poster.Posted();
    for (size_t i = m_seenPosts; i < posted.size(); ++i)
      if (posted[i].id == id) texts.push_back(ToJson(posted[i].data));
    return texts;
  }
  void Mark() { m_seenPosts = m_data.poster.Posted().size(); }

  CTalmirDB& Store() { return *m_store; }
  CDataStoreHarness& Data() { return m_data; }

  CServiceTablesManager tables;
  // Where the services register their server messages; tests dispatch here
  // what the container would hand on.
  CTndServerMessageRegistry serverMessages;
  libvint::CJuggler juggler;
  std::atomic<int64_t> now{1000};
  std::atomic<bool> sendSucceeds{true};
  std::atomic<bool> withTablesManager{true};
  // The window whose first stage loaders report through; none by default.
  libvint::IWindow* mainWindow = nullptr;
  std::string version = "3.59.2";

 private:
  void Record(const std::string& line) {
    const std::lock_guard lock(m_mutex);
    m_sent.push_back(line);
  }

  CDataStoreHarness m_data;
  std::unique_ptr<CTalmirDB> m_store;
  std::mutex m_mutex;
  std::vector<std::string> m_sent;
  size_t m_seenPosts = 0;
};

}  // namespace tndpokerlib::testing
