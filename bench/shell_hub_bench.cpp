// A server message (108996) through the service container's hub to the data
// store and N services, at 1, 10 and 30 services, beside its peer: the same
// store and services called directly, without the hub. The hub's cost must
// grow linearly with the services (the Complexity lines).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/talmir_poker_manager.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_factories.h"

namespace {

// Reads the message's tag, as the services that take server messages do.
class CTagReader : public tndpokerlib::ITndPokerLibService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id != tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) return 1;
    const TndVariantPtr& record = data.GetShared();
    CTndVariant* tag = nullptr;
    if (record && record->TryGet("tag", &tag)) m_seen += tag->GetStringRef().size();
    return 1;
  }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }

  size_t m_seen = 0;
};

// A classified "notify" push, as the XMPP layer posts it.
CTndVariant ServerMessage() {
  auto record = std::make_shared<CTndVariant>();
  CTndVariant* body = record->GetOrAdd("data");
  body->GetOrAdd("tags")->PushBack("notify");
  body->GetOrAdd("tags")->PushBack("unknownkind");
  body->GetOrAdd("payLoad")->SetKey("id", 7);
  record->SetKey("tag", "notify");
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

void BM_HubToStoreAndServices(benchmark::State& state) {
  const int64_t services = state.range(0);
  tndpokerlib::CTndPokerServiceFactories factories;
  for (int64_t index = 0; index < services; ++index) {
    factories.Register(tndpokerlib::ETndServiceTrigger::ContainerInit, "service-" + std::to_string(index),
                       [] { return std::make_shared<CTagReader>(); });
  }
  auto manager = std::make_shared<CTalmirPokerManager>(factories, BenchParts());
  manager->Initialize(CTndVariant());
  const CTndVariant message = ServerMessage();
  for (auto _ : state)
    benchmark::DoNotOptimize(manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message));
  state.SetComplexityN(services);
  manager->Shutdown();
}
BENCHMARK(BM_HubToStoreAndServices)->Arg(1)->Arg(10)->Arg(30)->Complexity(benchmark::oN);

void BM_DirectToStoreAndServices(benchmark::State& state) {
  const int64_t count = state.range(0);
  tndpokerlib::CTalmirDB store(tndpokerlib::STndDataStoreContext{});
  std::vector<std::shared_ptr<CTagReader>> services;
  for (int64_t index = 0; index < count; ++index) services.push_back(std::make_shared<CTagReader>());
  const CTndVariant message = ServerMessage();
  for (auto _ : state) {
    store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message);
    for (const auto& service : services)
      benchmark::DoNotOptimize(
          service->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message));
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_DirectToStoreAndServices)->Arg(1)->Arg(10)->Arg(30)->Complexity(benchmark::oN);

}  // namespace
