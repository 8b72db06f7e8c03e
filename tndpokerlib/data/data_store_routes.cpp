#include "tndpokerlib/data/data_store_routes.h"

namespace tndpokerlib {

void CTndDataStoreRoutes::OnServerMessage(const char* tag, const char* subTag, ServerHandler handler) {
  Route route{tag, subTag == nullptr ? std::nullopt : std::optional<TTndString<char>>(subTag)};
  m_server[std::move(route)].push_back(std::move(handler));
}

void CTndDataStoreRoutes::OnPromoGameMessage(ServerHandler handler) { m_promoGame.push_back(std::move(handler)); }

void CTndDataStoreRoutes::OnNumberedMessage(uint32_t id, MessageHandler handler) {
  m_numbered[id].push_back(std::move(handler));
}

void CTndDataStoreRoutes::ForEachServerRoute(
    const std::function<void(const char* tag, const char* subTag)>& route) const {
  for (const auto& [pair, handlers] : m_server) {
    const auto& [tag, subTag] = pair;
    if (!subTag) {
      route(tag.c_str(), nullptr);
    } else if (m_server.find(Route{tag, std::nullopt}) == m_server.end()) {
      route(tag.c_str(), subTag->c_str());
    }
  }
}

bool CTndDataStoreRoutes::ApplyServerMessage(const STndServerMessage& message, bool promoGame) const {
  const std::vector<ServerHandler>* handlers = promoGame ? &m_promoGame : nullptr;
  if (!promoGame) {
    auto found = m_server.find(Route{message.tag, message.subTag});
    if (found == m_server.end()) found = m_server.find(Route{message.tag, std::nullopt});
    if (found != m_server.end()) handlers = &found->second;
  }
  if (handlers == nullptr || handlers->empty()) return false;
  for (const ServerHandler& handler : *handlers) handler(message);
  return true;
}

void CTndDataStoreRoutes::ApplyNumberedMessage(uint32_t id, const CTndVariant& data) const {
  auto found = m_numbered.find(id);
  if (found == m_numbered.end()) return;
  for (const MessageHandler& handler : found->second) handler(data);
}

void CTndDataStoreRoutes::Clear() {
  m_server.clear();
  m_promoGame.clear();
  m_numbered.clear();
}

}  // namespace tndpokerlib
