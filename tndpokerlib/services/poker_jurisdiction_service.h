#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/services/callback_gate.h"
#include "tndpokerlib/services/guarded_delayed_call.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/table_services_context.h"

namespace tndpokerlib {

class CTndHttpListener2;
class IHttpListenerPoolService;
class ITndPokerTokenData;

// The jurisdiction service (kJurisdictionServiceGuid): the jurisdiction in
// force is the login token's, or the configured constant one; the rules come
// from the "jurisdictionService" section and the client configuration, the
// reality checks from "poker/token/getrcinfo" under the "pokercapi" link.
// The service container owns it and calls Init, Start, Stop, Shutdown and
// OnMessage on the main window's message thread; the queries come from any
// thread, HTTP completions on the clients' workers, the periodic check on
// the juggler's render thread. The mutex guards the requests; the flags and
// rules are atomic or written only by Init, Start and Stop.
class CTndPokerJurisdictionService : public ITndPokerJurisdictionService {
 public:
  static constexpr const char* kSectionKey = "jurisdictionService";
  static constexpr const char* kRequestPath = "poker/token/getrcinfo";

  // A reality-check reply body as the popups read it: the object when its
  // "status" is "ok" (what a faulty text held before the fault counts),
  // null otherwise.
  static std::shared_ptr<CTndVariant> ReadRealityCheckReply(const TTndString<char>& body);

  // `uiViewType` gives the application's UI view type; 0 when empty.
  explicit CTndPokerJurisdictionService(const STndTableServicesContext& context,
                                        std::function<int32_t()> uiViewType = {});
  ~CTndPokerJurisdictionService() override;
  CTndPokerJurisdictionService(const CTndPokerJurisdictionService&) = delete;
  CTndPokerJurisdictionService& operator=(const CTndPokerJurisdictionService&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  int32_t GetBuyInRealityCheckState(int64_t requestId) override;
  int64_t RequestBuyInRealityCheck() override;
  std::shared_ptr<CTndVariant> GetRealityCheckResult(int64_t requestId) override;
  bool AcknowledgeRealityCheck(int64_t requestId) override;
  bool IsComplianceBarActive() override { return m_complianceBarActive; }
  bool ShowsComplianceBarOnTableWindows() override { return m_complianceBarActive && m_complianceBarOnTables; }
  float GetComplianceBarHeightRatio(int32_t index) override;
  bool IsStarted() override { return m_started; }
  uint32_t GetPeriodicRealityCheckMessage() override { return m_periodicSuccessMessage; }

  // Issues one request; its id, or 0 when it could not be sent.
  int64_t RequestRealityCheck(bool periodic);

  bool IsActive() const { return m_active; }
  TTndString<char> GetJurisdiction() const;
  TTndString<char> GetRequestUrl() const { return m_requestUrl; }
  bool IsJurisdictionForced() const { return m_jurisdictionForced; }
  bool IsBuyInCheckRequired() const { return m_buyInCheckRequired; }
  bool IsPeriodicCheckConfigured() const { return m_periodicConfigured; }
  int32_t GetPeriodicIntervalMinutes() const { return m_periodicInterval; }

 private:
  struct SRealityCheckRequest {
    std::shared_ptr<CTndVariant> reply;
    std::shared_ptr<CTndHttpListener2> client;
    bool periodic = false;
  };

  void OnHttpOperationCompleted(CTndHttpListener2* client, int32_t httpStatus);
  void OnHttpOperationFailed(CTndHttpListener2* client, int32_t transferCode, int32_t httpStatus);
  void ArmPeriodicCheck();
  void ResetRules();
  ITndPokerTokenData* Token() const;
  TTndString<char> TokenJurisdiction() const;
  bool Listed(const std::vector<TTndString<char>>& list, const TTndString<char>& jurisdiction) const;
  void Post(uint32_t id, const CTndVariant& data = CTndVariant());
  static CTndVariant RequestIdValue(int64_t id);

  STndTableServicesContext m_context;
  std::function<int32_t()> m_uiViewType;

  std::atomic<bool> m_active{false};
  std::atomic<bool> m_tokenJurisdictionKnown{false};
  std::atomic<bool> m_buyInCheckRequired{false};
  std::atomic<bool> m_periodicConfigured{false};
  std::atomic<bool> m_started{false};
  TTndString<char> m_jurisdiction;
  std::atomic<bool> m_checkAvailable{true};
  std::vector<TTndString<char>> m_complianceBarJurisdictions;
  std::atomic<bool> m_complianceBarActive{false};
  std::atomic<bool> m_complianceBarOnTables{true};
  std::atomic<float> m_heightRatios[2] = {0.1f, 0.1f};
  std::vector<TTndString<char>> m_buyInCheckJurisdictions;
  CTndVariant m_periodicRules;
  std::atomic<int32_t> m_periodicInterval{30};
  std::atomic<uint32_t> m_periodicSuccessMessage{VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC};
  std::atomic<uint32_t> m_periodicErrorMessage{VRM_TNDPOKERLIB_REALITY_CHECK_NL_PERIODIC_2};
  std::shared_ptr<std::recursive_mutex> m_mutex = std::make_shared<std::recursive_mutex>();
  std::map<int64_t, SRealityCheckRequest> m_requests;
  TTndString<char> m_apiBaseUrl;
  TTndString<char> m_requestUrl;
  bool m_jurisdictionForced = false;
  TTndString<char> m_forcedJurisdiction;
  bool m_hasTokenTable = false;
  IHttpListenerPoolService* m_pool = nullptr;
  CTndGuardedDelayedCall m_periodicTimer{m_mutex};
  CTndCallbackGate m_gate;
};

}  // namespace tndpokerlib
