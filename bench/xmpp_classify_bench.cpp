#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_message_classifier.h"

namespace {

// Counts what would go to the windows; the engine's queue is not measured.
class CCountingPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return Count(); }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return Count(); }
  int64_t Posted() const { return m_posted.load(); }

 private:
  bool Count() {
    m_posted.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  std::atomic<int64_t> m_posted{0};
};

// The bodies a table receives during hands, in turn.
std::vector<std::string> TableMessages() {
  return {
      R"({"tags":["act","call"],"payLoad":{"p":["inst-42",3],"hid":9001,"aid":5,"seat":2,"amount":200,"stack":4800}})",
      R"({"tags":["pturn"],"payLoad":{"p":["inst-42",4],"hid":9001,"aid":6,"seat":3,"time":15,"options":["fold","call","raise"],"min":400,"max":9600}})",
      R"({"tags":["flop"],"payLoad":{"p":["inst-42",5],"hid":9001,"cards":["Ah","7d","2c"],"pots":[[1200,60]]}})",
      R"({"tags":["tupdate"],"payLoad":{"instance":"inst-42","seats":[{"s":1,"n":"ann","st":5000},{"s":2,"n":"bob","st":4800}]}})",
      R"({"tags":["finished"],"payLoad":{"p":["inst-42",9],"hid":9001,"winners":[{"seat":2,"amount":2400,"hand":"pair"}]}})",
  };
}

void BM_ClassifyAndPostTableMessages(benchmark::State& state) {
  constexpr int kMessages = 100000;
  tndpokerlib::CTndPokerTokenData session;
  CTndVariant reply;
  reply.SetKey("cgctrljid", "cgctrl.poker.test");
  reply.SetKey("promogamejid", "promo@games.poker.test");
  session.Parse(reply);
  CCountingPoster poster;
  tndpokerlib::STndXmppClassifierContext context;
  context.session = &session;
  context.poster = &poster;
  const std::vector<std::string> bodies = TableMessages();
  const TTndString<char> from = "t12@cgctrl.poker.test/table";
  for (auto _ : state) {
    for (int i = 0; i < kMessages; ++i) {
      benchmark::DoNotOptimize(tndpokerlib::TndClassifyXmppMessage(bodies[i % bodies.size()], from, context));
    }
  }
  if (poster.Posted() != static_cast<int64_t>(kMessages) * state.iterations())
    state.SkipWithError("a message was not posted");
  state.SetItemsProcessed(static_cast<int64_t>(kMessages) * state.iterations());
}
BENCHMARK(BM_ClassifyAndPostTableMessages)->Unit(benchmark::kMillisecond);

}  // namespace
