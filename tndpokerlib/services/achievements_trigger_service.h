#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/iachievements_trigger_service.h"

namespace libvint {
class IWindow;
}

namespace tndpokerlib {

class ITndPokerDBMissionsTable;
class ITndPokerTablesManager;

// Reports client-side achievement events: per numbered message, rules whose
// conditions a caught message satisfies send "achtrigger" with their
// achievement id, each once per login. It hears the main window through the
// container and every other window in which a game module became ready
// through a forwarder, so several message threads deliver at once; a rule's
// sent flag is taken by one exchange, so it sends at most once. The service
// container owns it; the forwarders on table windows hold only a weak
// reference to its rules.
class CAchievementsTriggerService : public IAchievementsTriggerService {
 public:
  static constexpr const char* kSectionKey = "achievementsService";

  struct Rule {
    TTndString<char> achId;
    int32_t stepId = 0;
    std::atomic<bool> sent{false};
    std::vector<CTndVariant> conditions;
  };

  // `missions` and `tablesManager` may be null (not owned).
  CAchievementsTriggerService(const STndClientServicesContext& context, ITndPokerDBMissionsTable* missions,
                              ITndPokerTablesManager* tablesManager);
  ~CAchievementsTriggerService() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;
  bool EvaluateConditions(const CTndVariant& conditions, const CTndVariant& payload) override;
  // The same test over the conditions a rule keeps.
  bool EvaluateConditions(const std::vector<CTndVariant>& conditions, const CTndVariant& payload);

 private:
  // What the forwarders reach: the rules (fixed after Init) with their sent
  // flags and the service's state for one delivery.
  struct SState {
    std::map<int32_t, std::vector<std::shared_ptr<Rule>>> rules;
    std::atomic<bool> active{false};
  };
  class CForwarder;

  static void Deliver(const std::shared_ptr<SState>& state, CAchievementsTriggerService* service,
                      libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void AddForwarderTo(const CTndVariant& data);
  // Rules of 108996 test the record whatever its tag: they take every tag.
  void SubscribeServerMessages();

  STndClientServicesContext m_context;
  ITndPokerDBMissionsTable* m_missions;
  ITndPokerTablesManager* m_tablesManager;
  bool m_enabled = false;
  bool m_checkForStepExistence = false;
  libvint::IWindow* m_mainWindow = nullptr;
  std::shared_ptr<SState> m_state;
  std::shared_ptr<CForwarder> m_forwarder;
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
};

}  // namespace tndpokerlib
