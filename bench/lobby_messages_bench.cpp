// A burst of 10,000 mixed server messages (108996: flash pushes for the
// lobby, flash pushes for tables, table messages and hand messages) through
// the lobby's window-message handler, with 1, 10 and 30 child receivers
// (each reads the message's tag, as the lobby's views and services do),
// beside its peer: the same messages handed to the same receivers directly.
// The lobby's share is the difference; both must grow linearly with the
// receivers (the Complexity lines). The lobby runs without its window, so a
// flash push for the lobby ends where it would be queued for the popup.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "foundation/variant.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr int32_t kBurst = 10000;

class CTagReader : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id != tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) return -1;
    const TndVariantPtr& record = data.GetShared();
    CTndVariant* tag = nullptr;
    if (record && record->TryGet("tag", &tag)) m_seen += tag->GetStringRef().size();
    return -1;
  }
  size_t m_seen = 0;
};

CTndVariant Classified(const char* firstTag, const char* secondTag, bool hand, const CTndVariant& payLoad) {
  auto record = std::make_shared<CTndVariant>();
  CTndVariant* body = record->GetOrAdd("data");
  body->GetOrAdd("tags")->PushBack(firstTag);
  body->GetOrAdd("tags")->PushBack(secondTag);
  body->SetKey("payLoad", payLoad);
  record->SetKey("tag", firstTag);
  record->SetKey("handMsg", hand);
  CTndVariant message;
  message.SetShared(record);
  return message;
}

CTndVariant FlashPayLoad(const char* scope) {
  CTndVariant payLoad(TndVariantMap{});
  CTndVariant* popup = payLoad.GetOrAdd("popup");
  popup->SetKey("type", "flash");
  popup->GetOrAdd("scope")->PushBack(scope);
  payLoad.GetOrAdd("msg")->PushBack(1201);
  payLoad.GetOrAdd("msg")->PushBack(1202);
  payLoad.SetKey("clientFlashNotificationId", 9);
  payLoad.GetOrAdd("props")->GetOrAdd("excludedcountries")->PushBack("XX");
  return payLoad;
}

// One in ten a flash push for the lobby, one in ten one for tables, three
// table messages and five hand messages.
std::vector<CTndVariant> Burst() {
  CTndVariant table(TndVariantMap{});
  table.SetKey("instance", "cg000001");
  table.SetKey("tid", 4711);
  CTndVariant hand(TndVariantMap{});
  hand.GetOrAdd("p")->PushBack(4711);
  hand.GetOrAdd("p")->PushBack(200);
  const CTndVariant kinds[] = {
      Classified("notify", "promo", false, FlashPayLoad("lobby")),
      Classified("notify", "promo", false, FlashPayLoad("table")),
      Classified("hello", "init", false, table),
      Classified("tupdate", "", false, table),
      Classified("notify", "queue", false, table),
      Classified("act", "", true, hand),
      Classified("pturn", "", true, hand),
      Classified("deal", "", true, hand),
      Classified("act", "", true, hand),
      Classified("blinds", "", true, hand),
  };
  std::vector<CTndVariant> burst;
  burst.reserve(kBurst);
  for (int32_t i = 0; i < kBurst; ++i) burst.push_back(kinds[i % 10]);
  return burst;
}

void BM_LobbyHandlesTheBurst(benchmark::State& state) {
  auto lobby = std::make_shared<CTalmirLobby>(STalmirLobbyContext());
  std::vector<std::shared_ptr<CTagReader>> receivers;
  for (int64_t i = 0; i < state.range(0); ++i) {
    receivers.push_back(std::make_shared<CTagReader>());
    lobby->AddMessageCallback(receivers.back());
  }
  const std::vector<CTndVariant> burst = Burst();
  for (auto _ : state) {
    for (const CTndVariant& message : burst)
      benchmark::DoNotOptimize(lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message));
  }
  state.SetItemsProcessed(state.iterations() * kBurst);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LobbyHandlesTheBurst)->Arg(1)->Arg(10)->Arg(30)->Complexity(benchmark::oN);

void BM_ReceiversAloneTakeTheBurst(benchmark::State& state) {
  std::vector<std::shared_ptr<CTagReader>> receivers;
  for (int64_t i = 0; i < state.range(0); ++i) receivers.push_back(std::make_shared<CTagReader>());
  const std::vector<CTndVariant> burst = Burst();
  for (auto _ : state) {
    for (const CTndVariant& message : burst) {
      for (const auto& receiver : receivers)
        benchmark::DoNotOptimize(
            receiver->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message));
    }
  }
  state.SetItemsProcessed(state.iterations() * kBurst);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReceiversAloneTakeTheBurst)->Arg(1)->Arg(10)->Arg(30)->Complexity(benchmark::oN);

}  // namespace
