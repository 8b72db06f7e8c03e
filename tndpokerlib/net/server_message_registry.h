#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// The kinds the classifier marks a server message with ("handMsg",
// "promogameMsg", "tableChatMsg"); a route names those it leaves to others.
enum ETndServerMessageKind : uint32_t {
  kTndHandMessage = 1,
  kTndPromoGameMessage = 2,
  kTndTableChatMessage = 4,
};

// One server message (108996) as the registry hands it to a route: read once,
// before any route runs.
struct STndRoutedServerMessage {
  // As posted: a shared record, which a consumer that queues the message keeps.
  const CTndVariant& posted;
  // The classifier's record and its "data", the server's own message.
  const CTndVariant& record;
  const CTndVariant& body;
  // The record's "tag" (else the body's first tag) and the body's second tag.
  const TTndString<char>& tag;
  const TTndString<char>& subTag;
  uint32_t kinds;
};

// The main window's consumers of server messages, by tag: each consumer
// registers the tags (and sub-tags) it handles, and the hub hands every
// 108996 to Dispatch, which reads the tags once and runs only the routes that
// take them. The hub owns the registry; consumers keep their subscription.
//   m_serverRoutes = registry.Subscribe();
//   m_serverRoutes->On("getdeeplink", nullptr, [this](const STndRoutedServerMessage& m) { OnReply(m); });
// Any thread may subscribe, add routes, remove them and dispatch; handlers
// run on the dispatching thread with no lock of the registry held, so a
// handler may subscribe or remove routes, its own among them.
class CTndServerMessageRegistry {
 public:
  using Handler = std::function<void(const STndRoutedServerMessage&)>;
  class CSubscription;

  CTndServerMessageRegistry();
  ~CTndServerMessageRegistry();
  CTndServerMessageRegistry(const CTndServerMessageRegistry&) = delete;
  CTndServerMessageRegistry& operator=(const CTndServerMessageRegistry&) = delete;

  // A consumer's routes, none yet; they stay while the subscription lives.
  // It may outlive the registry.
  std::unique_ptr<CSubscription> Subscribe();

  // Runs the handlers of every route that takes the message, in the order the
  // routes were added, each once; a handler's exception is logged and the
  // next one runs. False, nothing run, when no route takes it or the message
  // is not a record whose "data" is one.
  bool Dispatch(const CTndVariant& posted) const;

 private:
  struct SConsumer;
  struct SRoute;
  struct SState;

  std::shared_ptr<SState> m_state;
};

// One consumer's routes in the registry.
class CTndServerMessageRegistry::CSubscription {
 public:
  ~CSubscription();
  CSubscription(const CSubscription&) = delete;
  CSubscription& operator=(const CSubscription&) = delete;

  // A null tag takes every tag, a null sub-tag every sub-tag of the tag;
  // `skippedKinds` (ETndServerMessageKind bits) are the messages the route
  // leaves to others, `requiredKinds` those it takes only.
  void On(const char* tag, const char* subTag, Handler handler, uint32_t skippedKinds = 0, uint32_t requiredKinds = 0);
  // Removes every route of the consumer. A handler of it running on another
  // thread finishes first, so call it outside the locks its handlers take;
  // from inside one of its own handlers it returns at once. Once it returns
  // no handler of the consumer starts.
  void Remove();

 private:
  friend class CTndServerMessageRegistry;

  explicit CSubscription(std::weak_ptr<SState> state);

  std::weak_ptr<SState> m_state;
  std::shared_ptr<SConsumer> m_consumer;
};

// A subscription to the registry a consumer's hook gives; null when the hook
// is empty or gives none (a container that takes no server messages).
std::unique_ptr<CTndServerMessageRegistry::CSubscription> TndSubscribeServerMessages(
    const std::function<CTndServerMessageRegistry*()>& registry);

}  // namespace tndpokerlib
