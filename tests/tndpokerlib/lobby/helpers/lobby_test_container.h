#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib::testing {

// The basic container with the two members the lobby helpers ask it for: a
// data store and a currency formatter, both owned by the test.
class CLobbyTestContainer : public CTndBasicPokerServiceContainer {
 public:
  CLobbyTestContainer() : CTndBasicPokerServiceContainer(m_factories) {}

  ITndPokerAppDB* GetDataStore() override { return store; }
  CTndPokerCurrencyFormatter* GetCurrencyFormatter() override { return formatter; }
  // The services made with the default contexts register here; a test hands
  // on what the container would (testsupport::CServerMessageHub).
  CTndServerMessageRegistry* GetServerMessageRegistry() override { return &serverMessages; }
  // Records the links instead of opening them.
  bool OpenLink(const TTndString<char>& link, bool) override {
    std::lock_guard<std::mutex> lock(m_linksMutex);
    m_links.push_back(link);
    return true;
  }
  std::vector<std::string> Links() {
    std::lock_guard<std::mutex> lock(m_linksMutex);
    return m_links;
  }

  // The window limit the tables see; 0 keeps the container's own.
  int32_t GetMaxAppWindows() override {
    return maxAppWindows > 0 ? maxAppWindows : CTndBasicPokerServiceContainer::GetMaxAppWindows();
  }

  ITndPokerAppDB* store = nullptr;
  CTndPokerCurrencyFormatter* formatter = nullptr;
  CTndServerMessageRegistry serverMessages;
  int32_t maxAppWindows = 0;

 private:
  CTndPokerServiceFactories m_factories;
  std::mutex m_linksMutex;
  std::vector<std::string> m_links;
};

// Makes `container` the process-wide one for the scope, with the helpers'
// remembered lookups dropped on both ends.
class CInstalledLobbyContainer {
 public:
  explicit CInstalledLobbyContainer(std::shared_ptr<CLobbyTestContainer> container) {
    TndReleasePokerServiceContainer();
    TndForgetLobbyHelperLookups();
    TndSetPokerServiceContainerFactory([container] { return container; });
  }
  ~CInstalledLobbyContainer() {
    TndReleasePokerServiceContainer();
    TndSetPokerServiceContainerFactory(nullptr);
    TndForgetLobbyHelperLookups();
  }
  CInstalledLobbyContainer(const CInstalledLobbyContainer&) = delete;
  CInstalledLobbyContainer& operator=(const CInstalledLobbyContainer&) = delete;
};

}  // namespace tndpokerlib::testing
