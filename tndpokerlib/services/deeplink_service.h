#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/client_services_context.h"

namespace tndpokerlib {

// Turns a deep-link view id into a link by asking the server ("getdeeplink")
// and hands each answer to the oldest request of its view: as the response
// event on this dispatcher and 109022 to every window, or, for a view the
// configuration broadcasts, as the configured messages with "url". The
// service container owns it; requests come from any thread, answers on the
// main window's message thread, and no lock of the service is held while
// listeners run or messages are posted.
class CTndDeeplinkService : public ITndDeeplinkService, public ITndPokerLibService, public libvint::CEventDispatcher {
 public:
  static constexpr const char* kSectionKey = "deeplinkService";
  // Requests kept per view; a further one answers the oldest with "DROPPED".
  static constexpr size_t kMaxPendingPerView = 32;

  explicit CTndDeeplinkService(const STndClientServicesContext& context);
  ~CTndDeeplinkService() override;

  // Takes its answers ("getdeeplink") from the container's server messages
  // from Init to Shutdown.
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  // -1 unless started with a view id and the command went out. The request
  // is queued before the command is sent, so that an answer arriving at
  // once still finds it; a failed send removes it again.
  int64_t RequestDeeplink(const TTndString<char>& view, const CTndVariant& customData) override;
  int64_t RequestDeeplink(const TTndString<char>& view, CTndVariant&& customData);
  libvint::IEventDispatcher* GetEventDispatcher() override { return this; }

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Start() override;
  bool Stop() override;

 private:
  struct STndDeeplinkRequest {
    int64_t id = 0;
    CTndVariant customData;
  };
  // What an answer leads to, made under the mutex and delivered after it.
  struct SDelivery {
    CTndVariant record;
    bool event = false;
    std::vector<uint32_t> broadcasts;
  };

  int64_t Enqueue(const TTndString<char>& view, CTndVariant customData);
  void OnReply(const STndRoutedServerMessage& message);
  void CollectReply(const CTndVariant& payload, const TTndString<char>& status, std::vector<SDelivery>& out);
  static CTndVariant RequestRecord(const STndDeeplinkRequest& request);
  void Deliver(std::vector<SDelivery>& deliveries);

  STndClientServicesContext m_context;
  std::atomic<bool> m_initialised{false};
  std::atomic<bool> m_started{false};
  // Read-only after Init.
  std::map<TTndString<char>, std::vector<uint32_t>> m_broadcasts;
  std::mutex m_mutex;
  std::map<TTndString<char>, std::deque<STndDeeplinkRequest>> m_pending;
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
  static std::atomic<int64_t> s_requestCounter;
};

}  // namespace tndpokerlib
