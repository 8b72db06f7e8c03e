// A server message (108996) through the service container's hub, at 1, 10
// and 30 consumers, each handling a tag of its own, beside the road the hub
// took before its registry: the same message handed to the data store and to
// every consumer, each reading the tag to find it is not its own. On the
// hub's road the tag is read once and only its consumer runs, so its cost
// stays flat (the Complexity lines); the broadcast grows with the consumers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/talmir_poker_manager.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_factories.h"

namespace {

std::string TagOf(int64_t index) { return "tag" + std::to_string(index); }

// A consumer of one tag: it registers for it, or, handed every message,
// reads the tag and compares, as the consumers did before the registry.
class CTagConsumer : public tndpokerlib::ITndPokerLibService {
 public:
  CTagConsumer(std::string tag, tndpokerlib::ITndPokerServiceContainer* container)
      : m_tag(std::move(tag)), m_container(container) {}

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id != tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) return 1;
    const TndVariantPtr& record = data.GetShared();
    CTndVariant* tag = nullptr;
    if (record && record->TryGet("tag", &tag) && tag->GetStringRef() == m_tag.c_str()) ++m_taken;
    return 1;
  }
  bool Init(const CTndVariant&) override {
    tndpokerlib::CTndServerMessageRegistry* registry =
        m_container == nullptr ? nullptr : m_container->GetServerMessageRegistry();
    if (registry == nullptr) return true;
    m_routes = registry->Subscribe();
    m_routes->On(m_tag.c_str(), nullptr, [this](const tndpokerlib::STndRoutedServerMessage&) { ++m_taken; });
    return true;
  }
  void Shutdown() override { m_routes.reset(); }
  bool Start() override { return true; }
  bool Stop() override { return true; }

  size_t m_taken = 0;

 private:
  std::string m_tag;
  tndpokerlib::ITndPokerServiceContainer* m_container;
  std::unique_ptr<tndpokerlib::CTndServerMessageRegistry::CSubscription> m_routes;
};

// A classified push of the first consumer's tag, as the XMPP layer posts it.
CTndVariant ServerMessage() {
  auto record = std::make_shared<CTndVariant>();
  CTndVariant* body = record->GetOrAdd("data");
  body->GetOrAdd("tags")->PushBack(TagOf(0).c_str());
  body->GetOrAdd("tags")->PushBack("ok");
  body->GetOrAdd("payLoad")->SetKey("id", 7);
  record->SetKey("tag", TagOf(0).c_str());
  record->SetKey("handMsg", false);
  CTndVariant message;
  message.SetShared(record);
  return message;
}

CTalmirPokerManager::SParts BenchParts() {
  CTalmirPokerManager::SParts parts;
  parts.createDataStore = [] { return std::make_shared<tndpokerlib::CTalmirDB>(tndpokerlib::STndDataStoreContext{}); };
  parts.startWebViews = [] { return true; };
  parts.stopWebViews = [] {};
  parts.mainWindow = [] { return nullptr; };
  return parts;
}

void BM_HubToTheRegisteredConsumer(benchmark::State& state) {
  const int64_t consumers = state.range(0);
  tndpokerlib::CTndPokerServiceFactories factories;
  std::shared_ptr<CTalmirPokerManager> manager;
  for (int64_t index = 0; index < consumers; ++index) {
    factories.Register(tndpokerlib::ETndServiceTrigger::ContainerInit, "service-" + std::to_string(index),
                       [index, &manager] { return std::make_shared<CTagConsumer>(TagOf(index), manager.get()); });
  }
  manager = std::make_shared<CTalmirPokerManager>(factories, BenchParts());
  manager->Initialize(CTndVariant());
  const CTndVariant message = ServerMessage();
  for (auto _ : state)
    benchmark::DoNotOptimize(manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message));
  state.SetComplexityN(consumers);
  manager->Shutdown();
}
BENCHMARK(BM_HubToTheRegisteredConsumer)->Arg(1)->Arg(10)->Arg(30)->Complexity(benchmark::oN);

void BM_EveryConsumerReadsTheTag(benchmark::State& state) {
  const int64_t count = state.range(0);
  tndpokerlib::CTalmirDB store(tndpokerlib::STndDataStoreContext{});
  std::vector<std::shared_ptr<CTagConsumer>> consumers;
  for (int64_t index = 0; index < count; ++index)
    consumers.push_back(std::make_shared<CTagConsumer>(TagOf(index), nullptr));
  const CTndVariant message = ServerMessage();
  for (auto _ : state) {
    store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message);
    for (const auto& consumer : consumers)
      benchmark::DoNotOptimize(
          consumer->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message));
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_EveryConsumerReadsTheTag)->Arg(1)->Arg(10)->Arg(30)->Complexity(benchmark::oN);

}  // namespace
