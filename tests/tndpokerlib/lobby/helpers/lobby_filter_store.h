#pragma once

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace tndpokerlib::testing {

// The active theme's properties, as the theme service answers them.
class CThemeDouble : public ITndAppGlobalThemeService {
 public:
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool GetActiveThemeId(TTndString<char>& out) override {
    out = "winter";
    return true;
  }
  bool GetThemeIdAt(uint64_t, TTndString<char>& out) override { return GetActiveThemeId(out); }
  bool GetThemeProperty(const TTndString<char>& key, CTndVariant** out) override {
    CTndVariant* found = nullptr;
    if (!properties.TryGet(key, &found)) return false;
    *out = found;
    return true;
  }
  bool GetThemePropertyAt(uint64_t, const TTndString<char>& key, CTndVariant** out) override {
    return GetThemeProperty(key, out);
  }
  bool GetThemePropertyById(const TTndString<char>&, const TTndString<char>& key, CTndVariant** out) override {
    return GetThemeProperty(key, out);
  }

  CTndVariant properties{TndVariantMap{}};
};

// A real data store behind the process-wide container, filled the way the
// server and the start-up fill it: the configuration, a login reply, the
// server's cash games and daily specials; plus a theme double.
class CLobbyFilterStore {
 public:
  CLobbyFilterStore() : m_installed(Container()) {
    m_container->store = m_store.get();
    m_container->RegisterService(kAppGlobalThemeServiceGuid, theme);
  }

  void Configure(const std::string& json) {
    void* found = nullptr;
    ASSERT_TRUE(m_store->QueryTable(kAppConfigTableGuid, &found));
    auto* config = static_cast<CTndCommonDBAppConfigTable*>(static_cast<ITndCommonDBAppConfigTable*>(found));
    ASSERT_TRUE(config->Update(json));
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_APP_CONFIG_LOADED, CTndVariant());
  }

  // The login reply (108998), then the session's jurisdiction reaches the
  // tables that follow it (108701).
  void Login(const std::string& json) {
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, ParseJson(json));
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  }

  void Logout() { m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()); }

  void Receive(const std::string& body) {
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(body));
    ASSERT_TRUE(DrainStore(*m_store, m_harness.poster, "drain-" + std::to_string(++m_drains)));
  }

  ITndPokerAppDB* Store() { return m_store.get(); }
  // A further service of the process-wide container.
  template <class TService>
  bool RegisterService(const char* guid, const std::shared_ptr<TService>& service) {
    return m_container->RegisterService(guid, service);
  }

  std::shared_ptr<CThemeDouble> theme = std::make_shared<CThemeDouble>();

 private:
  std::shared_ptr<CLobbyTestContainer> Container() {
    m_container = std::make_shared<CLobbyTestContainer>();
    return m_container;
  }

  CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store = std::make_unique<CTalmirDB>(m_harness.Context());
  std::shared_ptr<CLobbyTestContainer> m_container;
  CInstalledLobbyContainer m_installed;
  int m_drains = 0;
};

}  // namespace tndpokerlib::testing
