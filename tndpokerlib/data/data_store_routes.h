#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// One server message as the store's worker hands it to a table: the body's
// "payLoad" and the message's two tags ("" when absent).
struct STndServerMessage {
  const CTndVariant& payload;
  const TTndString<char>& tag;
  const TTndString<char>& subTag;
  // The whole body (its tags, "payLoad" and "fromjid") where the caller has it.
  const CTndVariant* body = nullptr;
};

// The data store's routes: which handler applies a server message, by its
// (tag, sub-tag), and which ones a numbered message, by its id. Each table
// declares its own routes when the store adds it, so the route of a message
// is read beside the operation that applies it:
//   routes.OnServerMessage("notify", "balance",
//                          [this](const STndServerMessage& m) { ApplyBalance(m.payload); });
// Filled on the store's constructing thread before its worker starts and only
// read afterwards, so it takes no lock.
class CTndDataStoreRoutes {
 public:
  using ServerHandler = std::function<void(const STndServerMessage&)>;
  using MessageHandler = std::function<void(const CTndVariant& data)>;

  // A null `subTag` takes every sub-tag of `tag` that has no route of its
  // own. The handlers of one route run in the order of their declaration.
  void OnServerMessage(const char* tag, const char* subTag, ServerHandler handler);
  // Messages the connection marked as a promo game's, whatever their tags;
  // they take no other route.
  void OnPromoGameMessage(ServerHandler handler);
  void OnNumberedMessage(uint32_t id, MessageHandler handler);

  // Calls `route` once for each tag with a route of every sub-tag (a null
  // sub-tag) and once for each sub-tag of the other tags, so that a message
  // matches at most one of the pairs; the promo game route is left out.
  void ForEachServerRoute(const std::function<void(const char* tag, const char* subTag)>& route) const;
  bool HasPromoGameRoute() const { return !m_promoGame.empty(); }

  // Runs the handlers of the message's route; false when it has none.
  bool ApplyServerMessage(const STndServerMessage& message, bool promoGame) const;
  void ApplyNumberedMessage(uint32_t id, const CTndVariant& data) const;
  void Clear();

 private:
  // No sub-tag: the route of every sub-tag without one of its own.
  using Route = std::pair<TTndString<char>, std::optional<TTndString<char>>>;

  std::map<Route, std::vector<ServerHandler>> m_server;
  std::vector<ServerHandler> m_promoGame;
  std::map<uint32_t, std::vector<MessageHandler>> m_numbered;
};

}  // namespace tndpokerlib
