#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

inline constexpr const char* kJurisdictionServiceGuid = "07d4b863-184d-4c3d-a802-e506b9580a43";

// The rules that depend on the player's jurisdiction: the reality check
// before a buy-in, the periodic reality check and the compliance bar. Found
// in the service container by kJurisdictionServiceGuid. The queries may be
// called on any thread.
class ITndPokerJurisdictionService : public ITndPokerLibService {
 public:
  ~ITndPokerJurisdictionService() override = default;

  // 0: no check needed or the request has its reply; -1: a check failed
  // since the last Stop; 1: a check is needed and there is no reply yet.
  virtual int32_t GetBuyInRealityCheckState(int64_t requestId) = 0;
  // The id of the buy-in check started, or 0 when none is needed or it
  // could not be sent.
  virtual int64_t RequestBuyInRealityCheck() = 0;
  virtual std::shared_ptr<CTndVariant> GetRealityCheckResult(int64_t requestId) = 0;
  virtual bool AcknowledgeRealityCheck(int64_t requestId) = 0;
  virtual bool IsComplianceBarActive() = 0;
  virtual bool ShowsComplianceBarOnTableWindows() = 0;
  // Index 1 (portrait) the first ratio, 2 (landscape) the second; 0 while
  // the bar is inactive.
  virtual float GetComplianceBarHeightRatio(int32_t index) = 0;
  // Set by every Start, cleared by every Stop, whatever the jurisdiction.
  virtual bool IsStarted() = 0;
  // The message a successful periodic check posts (its configured
  // "messages"."success"), on which the owners open the Dutch popup.
  virtual uint32_t GetPeriodicRealityCheckMessage() { return VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC; }

  int32_t CheckBuyInRealityCheck(int64_t requestId) { return GetBuyInRealityCheckState(requestId); }
  int32_t CheckBuyInAllowed(int64_t requestId) { return GetBuyInRealityCheckState(requestId); }
  int32_t GetRealityCheckState(int64_t requestId) { return GetBuyInRealityCheckState(requestId); }
  int32_t GetBuyInCheckState(int64_t requestId) { return GetBuyInRealityCheckState(requestId); }
  int64_t RequestBuyInCheck() { return RequestBuyInRealityCheck(); }
  std::shared_ptr<CTndVariant> GetRealityCheck(int64_t requestId) { return GetRealityCheckResult(requestId); }
  bool CloseRealityCheck(int64_t requestId) { return AcknowledgeRealityCheck(requestId); }
  bool IsJurisdictionBarEnabled() { return IsComplianceBarActive(); }
  bool IsJurisdictionBarShown() { return ShowsComplianceBarOnTableWindows(); }
  float GetJurisdictionBarHeightRatio(int32_t orientation) { return GetComplianceBarHeightRatio(orientation); }
};

}  // namespace tndpokerlib
