#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

inline constexpr const char* kHandHistoryExportServiceGuid = "929f411e-5887-49ef-bc5a-b9d5378a1e45";

// One export as the server lists it.
struct SHandHistoryExport {
  int32_t id = 0;
  uint64_t created = 0;
  uint64_t periodstart = 0;
  uint64_t periodend = 0;
  uint64_t updated = 0;
  TTndString<char> gametype;
  TTndString<char> fileurl;
  // "queued", "processing", "ready" or the server's own text.
  TTndString<char> status;
};
using SHandHistoryExportRecord = SHandHistoryExport;

// The hand-history export service: stores the hands the server pushes for
// the player's tables in local text files while local storing is on, and
// orders, lists and downloads exports of played hands. Any thread.
class ITndPokerHandHistoryExportService : public ITndPokerLibService {
 public:
  ~ITndPokerHandHistoryExportService() override = default;

  virtual bool IsHandHistoryFeederEnabled() = 0;
  // Tables ask the server for hand texts ("hh" 1 in "hello") exactly when true.
  virtual bool IsStoringHandsLocally() = 0;
  virtual TTndString<char> GetAutomaticExportFolder() = 0;
  virtual bool AreDownloadRequestsEnabled() = 0;
  virtual TTndString<char> GetManualExportFolder() = 0;
  // Neither a request under way nor an export queued or processing, and no
  // cooldown running.
  virtual bool CanRequestExport() = 0;
  virtual bool RequestExport(const TTndString<char>& gameType, uint64_t periodStart, uint64_t periodEnd) = 0;
  // The exports; while the list is stale it is requested and `out` left as
  // it was (108745 follows).
  virtual void GetExports(std::vector<SHandHistoryExport>& out) = 0;
  virtual bool DownloadExport(int32_t exportId) = 0;
  // (bytes received, total bytes) of a running download.
  virtual bool GetDownloadProgress(int32_t exportId, std::pair<int64_t, int64_t>& progress) = 0;
  // The file a download of the URL is written to; empty when the URL names
  // no usable file.
  virtual TTndString<char> GetLocalPathForExportUrl(const TTndString<char>& url) = 0;

  bool IsDownloadRequestsEnabled() { return AreDownloadRequestsEnabled(); }
  bool IsExportAvailable() { return AreDownloadRequestsEnabled(); }
  bool IsFeedEnabled() { return IsHandHistoryFeederEnabled(); }
  void GetExportRequests(std::vector<SHandHistoryExport>& out) { GetExports(out); }
  bool StartDownload(int32_t exportId) { return DownloadExport(exportId); }
  TTndString<char> GetLocalFilePath(const TTndString<char>& url) { return GetLocalPathForExportUrl(url); }
  TTndString<char> GetLocalHHFolder() { return GetAutomaticExportFolder(); }
  TTndString<char> GetExportsLocalFolder() { return GetManualExportFolder(); }
};

}  // namespace tndpokerlib
