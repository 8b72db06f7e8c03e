#pragma once

#include <memory>
#include <mutex>

#include "foundation/object.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class CTndHttpListener2;
class ITndPokerAppDB;

// The client configuration as the start-up module received it, with the
// one-shot defaults of the data store's configuration, and the links
// configuration fetched from "<linksconfig>/<language>.json" after each
// Update and each change of the user's language. Its own recursive mutex
// guards both objects, since the links arrive on an HTTP request thread.
// Loaded on the service container's thread, its links applied on the HTTP
// client's thread; read from any thread.
class CTndCommonDBAppConfigTable : public ITndCommonDBAppConfigTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  CTndCommonDBAppConfigTable(ITndPokerAppDB* store, const STndDataStoreContext& context);
  ~CTndCommonDBAppConfigTable() override;
  CTndCommonDBAppConfigTable(const CTndCommonDBAppConfigTable&) = delete;
  CTndCommonDBAppConfigTable& operator=(const CTndCommonDBAppConfigTable&) = delete;

  bool Update(const TTndString<char>& text) override;
  void RequestLinksConfiguration() override;
  bool GetValue(const TTndString<char>& key, CTndVariant& out) override;
  bool GetValuePtr(const TTndString<char>& key, CTndVariant** out) override;
  bool GetLink(const TTndString<char>& key, CTndVariant& out) override;
  bool IsAnySeatSngEnabled() override;
  bool IsSngGameTypeEnabled(const TTndString<char>& name) override;
  bool IsLumoraEnabled() override;
  bool SetValue(const TTndString<char>& key, const CTndVariant& value) override;

  // Fills the gaps of the current configuration at once and of the next one.
  bool SetDefaults(const CTndVariant& object);
  void SetChangeMessageId(int32_t id) { m_changeMessageId = id; }
  // Test seam: a links request was sent and has not ended yet.
  bool IsLinksRequestPendingForTests();

 private:
  void OnHttpOperationCompleted(CTndHttpListener2* client, int32_t httpStatus);
  void OnHttpOperationFailed(CTndHttpListener2* client);
  TTndString<char> LinksLanguage();

  ITndPokerAppDB* m_store;
  STndDataStoreContext m_context;
  std::recursive_mutex m_mutex;
  CTndObject m_configuration;
  CTndObject m_links;
  CTndObject m_defaults;
  int32_t m_changeMessageId = 0;
  std::shared_ptr<CTndHttpListener2> m_linksClient;
};

}  // namespace tndpokerlib
