#include "tndpokerlib/net/server_message_registry.h"

#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"

namespace tndpokerlib {

namespace {

uint32_t KindsOf(const CTndVariant& record) {
  uint32_t kinds = 0;
  if (TndRecord::Member(record, "handMsg").ToBool()) kinds |= kTndHandMessage;
  if (TndRecord::Member(record, "promogameMsg").ToBool()) kinds |= kTndPromoGameMessage;
  if (TndRecord::Member(record, "tableChatMsg").ToBool()) kinds |= kTndTableChatMessage;
  return kinds;
}

const TTndString<char>& TagOf(const CTndVariant& record, const CTndVariant& body) {
  const CTndVariant* tag = TndRecord::MemberPointer(record, "tag");
  if (tag != nullptr && tag->GetType() == CTndVariant::TYPE_STRING) return tag->GetStringRef();
  return TndRecord::Text(TndRecord::Element(TndRecord::Member(body, "tags"), 0));
}

}  // namespace

// Held while one of the consumer's handlers runs; `removed` is written and
// read under it, so that Remove waits for a running handler and none starts
// after it.
struct CTndServerMessageRegistry::SConsumer {
  std::recursive_mutex calling;
  bool removed = false;
};

struct CTndServerMessageRegistry::SRoute {
  uint64_t order = 0;
  std::optional<TTndString<char>> subTag;
  uint32_t skippedKinds = 0;
  uint32_t requiredKinds = 0;
  Handler handler;
  std::shared_ptr<SConsumer> consumer;

  bool Takes(const TTndString<char>& messageSubTag, uint32_t kinds) const {
    return (skippedKinds & kinds) == 0 && (requiredKinds & kinds) == requiredKinds &&
           (!subTag || *subTag == messageSubTag);
  }

  void Run(const STndRoutedServerMessage& message) const {
    const std::lock_guard running(consumer->calling);
    if (consumer->removed) return;
    try {
      handler(message);
    } catch (const std::exception& error) {
      libvint::TndEngineLog(
          TTndString<char>::Format("[CTndServerMessageRegistry::Dispatch] %s: %s", message.tag.c_str(), error.what()));
    }
  }
};

struct CTndServerMessageRegistry::SState {
  using TRoute = std::shared_ptr<const SRoute>;

  mutable std::shared_mutex lock;
  uint64_t nextOrder = 0;
  std::map<TTndString<char>, std::vector<TRoute>, std::less<>> byTag;
  std::vector<TRoute> everyTag;

  // The routes that take the message, in the order they were added.
  std::vector<TRoute> RoutesFor(const TTndString<char>& tag, const TTndString<char>& subTag, uint32_t kinds) const {
    std::vector<TRoute> taken;
    const std::shared_lock read(lock);
    const auto found = byTag.find(tag);
    const std::vector<TRoute> none;
    const std::vector<TRoute>& ofTag = found == byTag.end() ? none : found->second;
    auto next = ofTag.begin();
    for (const TRoute& any : everyTag) {
      for (; next != ofTag.end() && (*next)->order < any->order; ++next)
        if ((*next)->Takes(subTag, kinds)) taken.push_back(*next);
      if (any->Takes(subTag, kinds)) taken.push_back(any);
    }
    for (; next != ofTag.end(); ++next)
      if ((*next)->Takes(subTag, kinds)) taken.push_back(*next);
    return taken;
  }

  void Add(const char* tag, std::shared_ptr<SRoute> route) {
    const std::unique_lock write(lock);
    route->order = nextOrder++;
    if (tag == nullptr) {
      everyTag.push_back(std::move(route));
    } else {
      byTag[TTndString<char>(tag)].push_back(std::move(route));
    }
  }

  void Erase(const std::shared_ptr<SConsumer>& consumer) {
    const auto ofConsumer = [&consumer](const TRoute& route) { return route->consumer == consumer; };
    const std::unique_lock write(lock);
    std::erase_if(everyTag, ofConsumer);
    for (auto tag = byTag.begin(); tag != byTag.end();) {
      std::erase_if(tag->second, ofConsumer);
      tag = tag->second.empty() ? byTag.erase(tag) : std::next(tag);
    }
  }
};

CTndServerMessageRegistry::CTndServerMessageRegistry() : m_state(std::make_shared<SState>()) {}

CTndServerMessageRegistry::~CTndServerMessageRegistry() = default;

std::unique_ptr<CTndServerMessageRegistry::CSubscription> CTndServerMessageRegistry::Subscribe() {
  return std::unique_ptr<CSubscription>(new CSubscription(m_state));
}

bool CTndServerMessageRegistry::Dispatch(const CTndVariant& posted) const {
  const CTndVariant& record = TndRecord::Resolved(posted);
  const CTndVariant& body = TndRecord::Member(record, "data");
  if (!TndRecord::IsMap(body)) return false;
  const TTndString<char>& tag = TagOf(record, body);
  const TTndString<char>& subTag = TndRecord::Text(TndRecord::Element(TndRecord::Member(body, "tags"), 1));
  const uint32_t kinds = KindsOf(record);
  const std::vector<SState::TRoute> routes = m_state->RoutesFor(tag, subTag, kinds);
  const STndRoutedServerMessage message{posted, record, body, tag, subTag, kinds};
  for (const SState::TRoute& route : routes) route->Run(message);
  return !routes.empty();
}

CTndServerMessageRegistry::CSubscription::CSubscription(std::weak_ptr<SState> state)
    : m_state(std::move(state)), m_consumer(std::make_shared<SConsumer>()) {}

CTndServerMessageRegistry::CSubscription::~CSubscription() { Remove(); }

void CTndServerMessageRegistry::CSubscription::On(const char* tag, const char* subTag, Handler handler,
                                                  uint32_t skippedKinds, uint32_t requiredKinds) {
  const std::shared_ptr<SState> state = m_state.lock();
  if (!state || !handler) return;
  {
    const std::lock_guard calling(m_consumer->calling);
    if (m_consumer->removed) return;
  }
  auto route = std::make_shared<SRoute>();
  if (subTag != nullptr) route->subTag = TTndString<char>(subTag);
  route->skippedKinds = skippedKinds;
  route->requiredKinds = requiredKinds;
  route->handler = std::move(handler);
  route->consumer = m_consumer;
  state->Add(tag, std::move(route));
}

void CTndServerMessageRegistry::CSubscription::Remove() {
  if (const std::shared_ptr<SState> state = m_state.lock()) state->Erase(m_consumer);
  const std::lock_guard calling(m_consumer->calling);
  m_consumer->removed = true;
}

std::unique_ptr<CTndServerMessageRegistry::CSubscription> TndSubscribeServerMessages(
    const std::function<CTndServerMessageRegistry*()>& registry) {
  CTndServerMessageRegistry* found = registry ? registry() : nullptr;
  return found == nullptr ? nullptr : found->Subscribe();
}

}  // namespace tndpokerlib
