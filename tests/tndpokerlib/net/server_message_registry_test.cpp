#include "tndpokerlib/net/server_message_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_message_classifier.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

// A record as the classifier posts it: the body's tags, the record's tag and
// its kinds.
CTndVariant Posted(const std::vector<const char*>& tags, uint32_t kinds = 0) {
  auto body = TndMakeVariant(TndVariantMap{});
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR);
  for (const char* tag : tags) list.PushBack(CTndVariant(tag));
  body->SetKey("tags", list);
  body->SetKey("payLoad", CTndVariant(TndVariantMap{}));
  auto record = TndMakeVariant(TndVariantMap{});
  record->SetKeyShared("data", body);
  if (!tags.empty()) record->SetKey("tag", tags[0]);
  record->SetKey("handMsg", (kinds & kTndHandMessage) != 0);
  if ((kinds & kTndPromoGameMessage) != 0) record->SetKey("promogameMsg", true);
  if ((kinds & kTndTableChatMessage) != 0) record->SetKey("tableChatMsg", true);
  CTndVariant posted;
  posted.SetShared(record);
  return posted;
}

struct SDispatchCase {
  std::vector<const char*> tags;
  uint32_t kinds;
  const char* reached;  // the consumers' marks, in the order they ran
};

class ServerMessageRegistryDispatchTest : public ::testing::TestWithParam<SDispatchCase> {};

// Five consumers as the client has them: a sub-tag route beside a whole-tag
// one, a consumer of every tag that leaves promo games and chat to others,
// and one that takes only the hand messages it names.
TEST_P(ServerMessageRegistryDispatchTest, RunsOnlyTheRegisteredRoutesOnceEachInOrder) {
  std::string reached;
  auto mark = [&reached](char name) { return [&reached, name](const STndRoutedServerMessage&) { reached += name; }; };
  CTndServerMessageRegistry registry;
  auto lobby = registry.Subscribe();
  auto tables = registry.Subscribe();
  auto history = registry.Subscribe();
  auto rating = registry.Subscribe();
  lobby->On("notify", nullptr, mark('L'), kTndPromoGameMessage);
  tables->On(nullptr, nullptr, mark('T'), kTndPromoGameMessage | kTndTableChatMessage);
  history->On("notify", "hhexport", mark('H'));
  history->On("hhexport", nullptr, mark('H'));
  rating->On("buyin", "ok", mark('R'), kTndHandMessage);
  rating->On("leave", nullptr, mark('R'));

  const SDispatchCase& dispatched = GetParam();
  const bool taken = registry.Dispatch(Posted(dispatched.tags, dispatched.kinds));

  EXPECT_EQ(reached, dispatched.reached);
  EXPECT_EQ(taken, !reached.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerMessageRegistryDispatchTest,
    ::testing::Values(SDispatchCase{{"notify", "hhexport"}, 0, "LTH"}, SDispatchCase{{"notify", "bonus"}, 0, "LT"},
                      SDispatchCase{{"notify"}, kTndPromoGameMessage, ""}, SDispatchCase{{"hhexport"}, 0, "TH"},
                      SDispatchCase{{"buyin", "ok"}, 0, "TR"}, SDispatchCase{{"buyin", "failed"}, 0, "T"},
                      SDispatchCase{{"buyin", "ok"}, kTndHandMessage, "T"},
                      SDispatchCase{{"emote"}, kTndTableChatMessage, ""}, SDispatchCase{{"leave"}, 0, "TR"},
                      SDispatchCase{{"Notify", "hhexport"}, 0, "T"}));

TEST(ServerMessageRegistryTest, AnUnregisteredTagReachesNoConsumer) {
  int reached = 0;
  CTndServerMessageRegistry registry;
  auto deeplinks = registry.Subscribe();
  auto hud = registry.Subscribe();
  deeplinks->On("getdeeplink", nullptr, [&reached](const STndRoutedServerMessage&) { ++reached; });
  hud->On("hudStatsUpdate", nullptr, [&reached](const STndRoutedServerMessage&) { ++reached; });
  hud->On("getLevel2Stats", nullptr, [&reached](const STndRoutedServerMessage&) { ++reached; });

  EXPECT_FALSE(registry.Dispatch(Posted({"getcashgames", "ok"})));
  EXPECT_FALSE(registry.Dispatch(Posted({})));
  EXPECT_FALSE(registry.Dispatch(CTndVariant("hudStatsUpdate"))) << "no record";
  EXPECT_EQ(reached, 0);
  EXPECT_TRUE(registry.Dispatch(Posted({"getLevel2Stats"})));
  EXPECT_EQ(reached, 1);
}

// The road the client takes: real server messages through the classifier,
// whose posts the hub hands to the registry.
TEST(ServerMessageRegistryTest, TakesTheClassifiedMessagesByTheirTagsAndKinds) {
  CTndPokerTokenData session;
  ASSERT_TRUE(session.Parse(ReadNetTestJson("login_reply.json")));
  CRecordingPoster poster;
  STndXmppClassifierContext context;
  context.session = &session;
  context.poster = &poster;
  std::vector<std::string> seen;
  auto note = [&seen](const char* consumer) {
    return [&seen, consumer](const STndRoutedServerMessage& message) {
      seen.push_back(std::string(consumer) + " " + message.tag + "/" + message.subTag);
      EXPECT_EQ(message.posted.GetShared().get(), &message.record) << "the posted record itself, not a copy";
    };
  };
  CTndServerMessageRegistry registry;
  auto lobby = registry.Subscribe();
  auto chat = registry.Subscribe();
  auto tables = registry.Subscribe();
  lobby->On("notify", nullptr, note("lobby"), kTndPromoGameMessage);
  chat->On("emote", nullptr, note("chat"), kTndPromoGameMessage);
  tables->On("act", nullptr, note("tables"), kTndPromoGameMessage | kTndTableChatMessage);
  tables->On("emote", nullptr, note("tables"), kTndPromoGameMessage | kTndTableChatMessage);
  const struct {
    const char* file;
    const char* from;
  } received[] = {
      {"msg_notify_modal.json", "notify.poker.test"},          {"msg_emote.json", "t12@cgctrl.poker.test"},
      {"msg_act.json", "hand7@cgctrl.poker.test/h"},           {"msg_hello_init.json", "t12@cgctrl.poker.test"},
      {"msg_promogame.json", "promo@games.poker.test/engine"},
  };
  for (const auto& message : received)
    ASSERT_TRUE(TndClassifyXmppMessage(ReadNetTestFile(message.file), message.from, context)) << message.file;

  for (const CRecordingPoster::SPost& post : poster.Posts()) {
    ASSERT_EQ(post.id, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED);
    registry.Dispatch(post.data);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"lobby notify/system", "chat emote/", "tables act/call"}));
}

TEST(ServerMessageRegistryTest, ARemovedConsumerGetsNothingAndOthersKeepTheirRoutes) {
  std::string reached;
  CTndServerMessageRegistry registry;
  auto first = registry.Subscribe();
  auto second = registry.Subscribe();
  first->On("leave", nullptr, [&](const STndRoutedServerMessage&) {
    reached += 'A';
    // Removing itself from inside its handler: the second still runs.
    first->Remove();
  });
  second->On("leave", nullptr, [&](const STndRoutedServerMessage&) { reached += 'B'; });

  registry.Dispatch(Posted({"leave"}));
  registry.Dispatch(Posted({"leave"}));
  first->On("leave", nullptr, [&](const STndRoutedServerMessage&) { reached += 'X'; });
  second.reset();
  EXPECT_FALSE(registry.Dispatch(Posted({"leave"})));
  EXPECT_EQ(reached, "ABB");
}

TEST(ServerMessageRegistryTest, AThrowingHandlerDoesNotStopTheNextConsumer) {
  bool reached = false;
  CTndServerMessageRegistry registry;
  auto faulty = registry.Subscribe();
  auto next = registry.Subscribe();
  faulty->On("hello", nullptr, [](const STndRoutedServerMessage&) { throw std::runtime_error("bad payload"); });
  next->On("hello", nullptr, [&reached](const STndRoutedServerMessage&) { reached = true; });

  EXPECT_TRUE(registry.Dispatch(Posted({"hello", "ok"})));
  EXPECT_TRUE(reached);
}

TEST(ServerMessageRegistryTest, ASubscriptionMayOutliveItsRegistry) {
  auto registry = std::make_unique<CTndServerMessageRegistry>();
  auto subscription = registry->Subscribe();
  subscription->On("hello", nullptr, [](const STndRoutedServerMessage&) {});
  registry.reset();
  subscription->On("leave", nullptr, [](const STndRoutedServerMessage&) {});
  subscription.reset();
}

// Remove on another thread waits for the consumer's running handler, and no
// handler of it starts afterwards: what lets a consumer unsubscribe in its
// destructor while the hub's thread dispatches.
TEST(ServerMessageRegistryTest, RemoveWaitsForTheRunningHandlerOnAnotherThread) {
  CTndServerMessageRegistry registry;
  auto consumer = registry.Subscribe();
  std::mutex gate;
  std::condition_variable changed;
  bool entered = false;
  bool release = false;
  std::atomic<int> finished{0};
  consumer->On("tupdate", nullptr, [&](const STndRoutedServerMessage&) {
    std::unique_lock lock(gate);
    entered = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
    ++finished;
  });
  std::thread dispatcher([&] { registry.Dispatch(Posted({"tupdate"})); });
  {
    std::unique_lock lock(gate);
    changed.wait(lock, [&] { return entered; });
  }
  bool removing = false;
  int finishedWhenRemoved = -1;
  std::thread remover([&] {
    {
      const std::lock_guard lock(gate);
      removing = true;
    }
    changed.notify_all();
    consumer->Remove();
    finishedWhenRemoved = finished.load();
  });
  {
    std::unique_lock lock(gate);
    changed.wait(lock, [&] { return removing; });
    release = true;
  }
  changed.notify_all();
  remover.join();
  dispatcher.join();
  EXPECT_EQ(finishedWhenRemoved, 1) << "Remove returned while the handler ran";
  EXPECT_EQ(finished.load(), 1);
  EXPECT_FALSE(registry.Dispatch(Posted({"tupdate"})));
}

// Subscribing, adding routes and removing them on several threads while
// others dispatch: every message reaches each consumer that stays at most
// once, and the one that stays throughout exactly once.
TEST(ServerMessageRegistryTest, SubscribesAndDispatchesFromManyThreads) {
  constexpr int kMessages = 2000;
  CTndServerMessageRegistry registry;
  std::atomic<int> steady{0};
  auto kept = registry.Subscribe();
  kept->On("notify", "bonus", [&steady](const STndRoutedServerMessage&) { ++steady; });
  std::atomic<bool> stop{false};
  std::vector<std::thread> churners;
  for (int index = 0; index < 3; ++index) {
    churners.emplace_back([&registry, &stop] {
      while (!stop) {
        auto passing = registry.Subscribe();
        passing->On("notify", nullptr, [](const STndRoutedServerMessage&) {});
        passing->On(nullptr, nullptr, [](const STndRoutedServerMessage&) {});
      }
    });
  }
  std::vector<std::thread> dispatchers;
  for (int index = 0; index < 2; ++index) {
    dispatchers.emplace_back([&registry] {
      for (int message = 0; message < kMessages / 2; ++message) registry.Dispatch(Posted({"notify", "bonus"}));
    });
  }
  for (std::thread& dispatcher : dispatchers) dispatcher.join();
  stop = true;
  for (std::thread& churner : churners) churner.join();
  EXPECT_EQ(steady.load(), kMessages);
}

}  // namespace
}  // namespace tndpokerlib
