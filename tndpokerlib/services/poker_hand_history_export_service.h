#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/callback_gate.h"
#include "tndpokerlib/services/guarded_delayed_call.h"
#include "tndpokerlib/services/hand_history_feed.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"
#include "tndpokerlib/services/table_services_context.h"

namespace tndpokerlib {

class CTndHttpListener2;
class IHttpListenerPoolService;
class ITndCommonDBUserSettingsTable;
class ITndPokerTokenData;

struct STndHandHistoryExportSettings {
  uint64_t maxHandTextBytes = kTndMaxHandTextBytes;
  // Longest export file downloaded; a longer one fails its download.
  uint64_t maxExportBytes = 1ull << 30;
};

// The hand-history export service (kHandHistoryExportServiceGuid). The
// feeder: while local storing is on, "hhfeed" pushes are queued by the
// message thread and a feeder thread decodes each hand and appends it to its
// file in the automatic export folder. The export requests: the player's
// exports are requested, listed and downloaded over HTTPS from the
// "pokercapi" link into the manual export folder.
// The service container owns it. OnMessage runs on the main window's message
// thread; the feeder thread writes the files; HTTP completions run on the
// clients' workers, the cooldown on the juggler's render thread. The queue
// mutex guards the hand queue and the automatic folder, the state mutex
// everything of the export requests; the two are never held together.
class CTndPokerHandHistoryExportService : public ITndPokerHandHistoryExportService {
 public:
  static constexpr const char* kSectionKey = "handHistoryExportService";

  explicit CTndPokerHandHistoryExportService(const STndTableServicesContext& context,
                                             const STndHandHistoryExportSettings& settings = {});
  ~CTndPokerHandHistoryExportService() override;
  CTndPokerHandHistoryExportService(const CTndPokerHandHistoryExportService&) = delete;
  CTndPokerHandHistoryExportService& operator=(const CTndPokerHandHistoryExportService&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  // Every hand queued before it is written before it returns.
  bool Stop() override;

  bool IsHandHistoryFeederEnabled() override { return m_feederEnabled; }
  bool IsStoringHandsLocally() override;
  TTndString<char> GetAutomaticExportFolder() override;
  bool AreDownloadRequestsEnabled() override { return m_downloadRequestsEnabled; }
  TTndString<char> GetManualExportFolder() override;
  bool CanRequestExport() override;
  bool RequestExport(const TTndString<char>& gameType, uint64_t periodStart, uint64_t periodEnd) override;
  void GetExports(std::vector<SHandHistoryExport>& out) override;
  bool DownloadExport(int32_t exportId) override;
  bool GetDownloadProgress(int32_t exportId, std::pair<int64_t, int64_t>& progress) override;
  TTndString<char> GetLocalPathForExportUrl(const TTndString<char>& url) override;

  // "<documents root>/History/Exports/<name>/", made when missing; empty
  // without a documents root.
  static TTndString<char> TndBuildDefaultExportFolder(const TTndString<char>& name);
  // The exports-list reply body: true when it is a JSON object whose
  // "status" is "ok"; `listed` then tells whether it holds an "exports"
  // array, whose entries other than the expired ones go to `exports`.
  // `reply` keeps what was read either way, for the failure report.
  static bool ReadExportsListReply(const TTndString<char>& body, CTndObject& reply, bool& listed,
                                   std::vector<SHandHistoryExport>& exports);

 private:
  struct SExportDownload {
    std::shared_ptr<CTndHttpListener2> client;
    int64_t received = 0;
    int64_t total = 0;
    TTndString<char> partPath;
    TTndString<char> finalPath;
  };

  void ResolveExportFolders();
  void SubscribeServerMessages();
  // A hand of the feed ("hhfeed"), for the feeder thread while hands are stored locally.
  void OnHandFeed(const STndRoutedServerMessage& message);
  // The server's word that exports are ready: the list is asked for again.
  void OnExportsReady();
  void OnLocalSettingsChanged(const CTndVariant& changes);
  void FeederThreadProc();
  // Takes one queued hand; false when the queue is empty.
  bool TakeQueuedHand(CTndVariant& entry, TTndString<char>& folder);
  void WriteHand(const CTndVariant& entry, const TTndString<char>& folder);
  bool RequestExportsList();
  void UpdateBusyStateAndNotify();
  void OnExportRequestCooldownOver();
  void PostExportFailure(const CTndVariant& failure);
  void PostTransferFailure(int32_t transferCode, int32_t httpCode);
  void ReportReplyFailure(int32_t httpCode, const CTndObject& reply);
  static bool ParseJsonReply(const TTndString<char>& body, CTndObject& reply);
  void OnRequestExportCompleted(CTndHttpListener2* client, int32_t httpCode);
  void OnRequestExportFailed(int32_t transferCode, int32_t httpCode);
  void OnExportsListCompleted(CTndHttpListener2* client, int32_t httpCode);
  void OnExportsListFailed(int32_t transferCode, int32_t httpCode);
  void OnDownloadProgress(int32_t exportId, CTndHttpListener2* client, int64_t total, int64_t received);
  void OnDownloadCompleted(int32_t exportId, CTndHttpListener2* client, int32_t httpCode);
  void OnDownloadFailed(int32_t exportId, CTndHttpListener2* client, int32_t transferCode);
  // Takes the download of the client out of the running ones; false when it
  // is not running (a cancelled one's partial file is removed then). Caller
  // holds the state mutex.
  bool ForgetDownloadLocked(int32_t exportId, CTndHttpListener2* client, SExportDownload& ended);
  // Aborts the download; it ends in m_cancelled. Caller holds the state mutex.
  void CancelDownloadLocked(SExportDownload download);
  void PostDownloadNotice(bool completed);
  // The session's player id and token in a request body.
  CTndObject SessionBody();
  // The "pokercapi" link and the path joined by one "/"; empty without a link.
  TTndString<char> EndpointUrl(const char* path) const;
  std::shared_ptr<CTndHttpListener2> NewClient();
  ITndCommonDBUserSettingsTable* LocalSettings();
  int64_t Now() const;
  void Post(uint32_t id, const CTndVariant& data = CTndVariant());

  STndTableServicesContext m_context;
  STndHandHistoryExportSettings m_settings;
  bool m_initialised = false;
  TTndString<char> m_baseUrl;
  bool m_feederEnabled = true;
  bool m_downloadRequestsEnabled = true;
  std::atomic<bool> m_storeLocally{false};
  uint64_t m_requestTimeLimitMs = 0;
  IHttpListenerPoolService* m_pool = nullptr;

  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
  std::recursive_mutex m_queueMutex;
  std::condition_variable_any m_queueWake;
  TTndString<char> m_automaticFolder;
  std::deque<CTndVariant> m_queue;
  bool m_work = false;
  bool m_stop = false;
  std::thread m_feederThread;

  std::shared_ptr<std::recursive_mutex> m_stateMutex = std::make_shared<std::recursive_mutex>();
  TTndString<char> m_manualFolder;
  bool m_listStale = true;
  bool m_busy = false;
  SHandHistoryExport m_pendingExport;
  std::vector<SHandHistoryExport> m_exports;
  std::shared_ptr<CTndHttpListener2> m_requestClient;
  std::shared_ptr<CTndHttpListener2> m_listClient;
  std::unordered_map<int32_t, SExportDownload> m_downloads;
  // Downloads cancelled and still ending: each partial file goes once its
  // transfer has ended, since a transfer that had not opened it yet would
  // make it again.
  std::vector<SExportDownload> m_cancelled;
  uint64_t m_downloadSerial = 0;
  CTndGuardedDelayedCall m_cooldown{m_stateMutex};
  CTndCallbackGate m_gate;
};

}  // namespace tndpokerlib
