#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/packed_variant.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/callback_gate.h"
#include "tndpokerlib/services/guarded_delayed_call.h"
#include "tndpokerlib/services/ipoker_tournament_monitor_service.h"
#include "tndpokerlib/services/table_services_context.h"

namespace libvint {
class CEventListener;
}

namespace tndpokerlib {

class CTndHttpListener2;
class IHttpListenerPoolService;

// Limits and pacing of the monitor's downloads.
struct STndTournamentMonitorSettings {
  // Longest list body and detail file kept; a longer one fails its download.
  uint64_t maxListBytes = 64ull * 1024 * 1024;
  uint64_t maxDetailBytes = 4ull * 1024 * 1024;
  // The poll thread's pause between two ticks.
  int64_t pollPeriodMs = 1000;
};

// The tournament monitor service (kTournamentMonitorServiceGuid). It
// subscribes the lobby to tournament and sit-and-go updates on the monitor
// component ("lobby_subscribe"), seeds the tournaments table from a list
// downloaded over HTTP ("tourupdates", or the "httptourmon" monitor list
// polled by a thread of its own together with the detail files of the
// subscribed tournaments), applies the list's updates one per window
// message and announces the result with 109034.
// The service container owns it. Numbered messages arrive on the main
// window's message thread; HTTP completions run on the clients' workers, the
// list is parsed on a parse thread, the poll thread polls, the retry runs on
// the juggler's render thread. The list state has a mutex of its own; the
// recursive mutex guards the detail subscriptions. Every entry from another
// thread catches what it throws.
class CTndPokerTournamentMonitorService : public ITndPokerTournamentMonitorService {
 public:
  static constexpr int32_t kFailedDownloadLimit = 3;
  static constexpr int64_t kRetryDelayMs = 3000;

  explicit CTndPokerTournamentMonitorService(const STndTableServicesContext& context,
                                             const STndTournamentMonitorSettings& settings = {});
  ~CTndPokerTournamentMonitorService() override;
  CTndPokerTournamentMonitorService(const CTndPokerTournamentMonitorService&) = delete;
  CTndPokerTournamentMonitorService& operator=(const CTndPokerTournamentMonitorService&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;
  bool SubscribeTournamentDetails(uint64_t tournamentId) override;
  bool UnsubscribeTournamentDetails(uint64_t tournamentId) override;

  // "app_pause" stops the poll thread; "app_resume" starts it again while
  // the service runs.
  void OnAppPause();
  void OnAppResume();

  bool IsHttpMonitorMode() const { return m_monitorMode; }
  // A cached-list download is under way.
  bool IsListDownloadPending();
  bool IsPollThreadRunning();
  // Ticks of the poll thread since construction, so that a caller can wait
  // for one made after a change.
  uint64_t GetPollTickCount() const { return m_pollTicks.load(); }
  int32_t GetMonitorRefreshInterval();
  // The refresh interval of a subscribed tournament's detail file; -1 when
  // there is none.
  int32_t GetDetailsRefreshInterval(uint64_t tournamentId, const TTndString<char>& kind);
  bool IsRetryPending() const { return m_retryTimer.IsArmed(); }

 private:
  struct SDetailsFile {
    int32_t refreshInterval = 10;
    int64_t lastFetch = 0;
    TTndString<char> etag;
    uint64_t requestId = 0;
    std::shared_ptr<CTndHttpListener2> client;
  };
  struct SSubscription {
    int32_t references = 0;
    std::map<TTndString<char>, SDetailsFile> files;
  };
  struct SDetailsRequest {
    uint64_t tournamentId = 0;
    TTndString<char> kind;
  };
  enum class EListRequest { None, List, Monitor };

  void OnMasterState(const CTndVariant& data);
  void OnMonitorState(const CTndVariant& data);
  void SubscribeServerMessages();
  // A reply of the monitor to its subscriptions: the time its kind was
  // last brought up to date is kept.
  void OnMonitorReply(const STndRoutedServerMessage& message);
  void OnCacheDownloaded();
  void ApplyNextPendingUpdate();
  bool RequestTournamentsCachedList();
  bool SendLobbySubscribe(const TTndString<char>& kind, uint64_t lastUpdateTime, int32_t level);
  void SubscribeMttUpdates();
  void ResubscribeAll();
  // Sends "lobby_subscribe" from 0, recording the kind with 0 when it could
  // not be sent and is not recorded yet.
  void SubscribeFromStart(const TTndString<char>& kind);
  void ResetCachedListStateLocked();
  void OnHttpOperationCompleted(CTndHttpListener2* client, int32_t status);
  void OnHttpOperationFailed(CTndHttpListener2* client, int32_t error, int32_t status);
  void OnListCompleted(EListRequest kind, CTndHttpListener2* client, int32_t status);
  void OnDetailsCompleted(uint64_t requestId, CTndHttpListener2* client, int32_t status);
  void OnDetailsFailed(uint64_t requestId, int32_t error);
  void OnListDownloadFailed(EListRequest kind, int32_t error, int32_t status);
  void OnRetryTimer();
  void ParseReceivedCachedJson();
  void JoinParseThread();
  void PollThreadProc();
  void StartPollThread();
  void StopPollThread();
  void PollTick();
  void PollMonitorList(int64_t now);
  void PollDetailFiles(int64_t now);
  EListRequest ListRequestOf(uint64_t requestId);
  std::shared_ptr<CTndHttpListener2> NewClient(int32_t connectTimeout, uint64_t maxBytes);
  TTndString<char> ResolveMonitorAddress();
  int64_t Now() const;
  void Post(uint32_t id, const CTndVariant& data = CTndVariant());
  void Log(const TTndString<char>& line);

  STndTableServicesContext m_context;
  STndTournamentMonitorSettings m_settings;
  IHttpListenerPoolService* m_pool = nullptr;
  std::shared_ptr<libvint::CEventListener> m_pauseListener;
  std::shared_ptr<libvint::CEventListener> m_resumeListener;
  bool m_monitorMode = false;
  TTndString<char> m_listUrl;
  TTndString<char> m_monitorBaseUrl;

  // Guards everything down to m_pending: the list and monitor-list state
  // shared by the message thread, the HTTP workers, the parse and poll
  // threads and the retry.
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
  std::mutex m_listMutex;
  std::atomic<uint32_t> m_state{0};
  double m_listUpdateTime = 0;
  TTndString<char> m_monitorAddress;
  std::map<TTndString<char>, double> m_kindUpdateTimes;
  TTndString<char> m_listETag;
  uint64_t m_listRequestId = 0;
  int32_t m_failedDownloads = 0;
  std::shared_ptr<CTndHttpListener2> m_listClient;
  std::shared_ptr<CTndHttpListener2> m_monitorClient;
  TTndString<char> m_receivedBody;
  int32_t m_monitorRefreshInterval = 60;
  TTndString<char> m_monitorETag;
  int64_t m_monitorLastFetch = 0;
  uint64_t m_monitorRequestId = 0;
  bool m_drainedOnce = false;
  std::vector<CTndPackedVariant> m_pending;

  std::recursive_mutex m_mutex;
  std::map<uint64_t, SSubscription> m_subscriptions;
  std::map<uint64_t, SDetailsRequest> m_detailRequests;

  std::thread m_parseThread;
  std::mutex m_pollMutex;
  std::condition_variable m_pollWake;
  bool m_pollStop = false;
  std::thread m_pollThread;
  std::atomic<uint64_t> m_pollTicks{0};
  CTndGuardedDelayedCall m_retryTimer;
  CTndCallbackGate m_gate;
};

}  // namespace tndpokerlib
