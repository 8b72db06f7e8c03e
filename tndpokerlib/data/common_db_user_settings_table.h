#pragma once

#include <atomic>
#include <memory>

#include "foundation/object.h"
#include "tndpokerlib/data/internal/settings_table_base.h"
#include "tndpokerlib/net/user_time_zone_settings.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class CTndHttpListener2;
class ITndPokerAppDB;
class ITndPokerTokenData;

// The player's preferences, kept in "cache:/settings.dat" and synchronised
// with the settings service after each login: the server's copy is merged in
// ("/getsettings") and every save also sends the whole values
// ("/setsettings"). Every change is announced with the change message and the
// event "event_dbtable_usersettings_updated" and saved five seconds after the
// last one; an object or array value is stored and announced even when equal.
// Written from any thread and by its sync replies on the HTTP client's thread;
// read from any thread.
class CTndCommonDBUserSettingsTable : public CTndSettingsTableBase, public ITndUserTimeZoneSettings {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  CTndCommonDBUserSettingsTable(ITndPokerAppDB* store, const STndDataStoreContext& context);
  ~CTndCommonDBUserSettingsTable() override;

  using CTndSettingsTableBase::GetValue;
  using CTndSettingsTableBase::SetValue;
  using CTndSettingsTableBase::SetValues;
  bool IsSynchronized() override { return m_synchronized; }
  void Save(const CTndVariant& argument) override;

  // Builds the request from the session and the address from the
  // configuration's "gettoken", then asks for the server's copy; false when
  // any of them is missing.
  bool StartServerSync();
  // Test seam: a request to the settings service has not ended yet.
  bool IsServerRequestPendingForTests();

  bool GetValue(const TTndString<char>& key, CTndVariant& value) override;
  void SetValue(const TTndString<char>& key, const CTndVariant& value) override;
  void SetValues(const CTndVariant& values) override;

 protected:
  virtual void OnServerSettingsFirstMerged() {}

 private:
  bool RequestServerSettings();
  bool BuildRequestParams();
  std::shared_ptr<CTndHttpListener2> NewClient();
  void OnHttpOperationCompleted(CTndHttpListener2* client, int32_t httpStatus);
  void OnHttpOperationFailed(CTndHttpListener2* client);
  void MergeServerSettings(const CTndVariant& settings);
  void ReleaseClient(CTndHttpListener2* client);

  ITndPokerAppDB* m_store;
  IHttpListenerPoolService* m_httpPool;
  std::atomic<bool> m_syncEnabled{false};
  std::atomic<bool> m_synchronized{false};
  std::shared_ptr<CTndHttpListener2> m_getClient;
  std::shared_ptr<CTndHttpListener2> m_setClient;
  CTndObject m_requestParams;
  TTndString<char> m_address;
  ITndPokerTokenData* m_session = nullptr;
};

}  // namespace tndpokerlib
