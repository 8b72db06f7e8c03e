// The hand-history exports list reply body, as the export service reads it,
// and the local file each listed export would be downloaded to. No crash,
// leak or undefined behaviour; a reply is taken only when its status is
// "ok", an expired export is never listed, and every local file is one safe
// file name in the manual export folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "tndpokerlib/services/hand_history_feed.h"
#include "tndpokerlib/services/poker_hand_history_export_service.h"

namespace {

using tndpokerlib::CTndPokerHandHistoryExportService;

// The service with its export folders under the entry's documents folder.
CTndPokerHandHistoryExportService& Service() {
  static CTndPokerHandHistoryExportService* service = [] {
    auto* made = new CTndPokerHandHistoryExportService(tndpokerlib::STndTableServicesContext());
    if (!made->Init(CTndVariant()) || made->GetManualExportFolder().empty()) std::abort();
    return made;
  }();
  return *service;
}

void CheckLocalFile(const TTndString<char>& url) {
  const TTndString<char> folder = Service().GetManualExportFolder();
  const TTndString<char> path = Service().GetLocalPathForExportUrl(url);
  if (path.empty()) return;
  if (path.compare(0, folder.size(), folder) != 0) std::abort();
  const TTndString<char> name = path.substr(folder.size());
  if (!tndpokerlib::TndIsSafeHandFileName(name) || name.size() > tndpokerlib::kTndMaxHandFileNameBytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TTndString<char> body(reinterpret_cast<const char*>(data), size);
  CheckLocalFile(body);
  CTndObject reply;
  bool listed = false;
  std::vector<tndpokerlib::SHandHistoryExport> exports;
  if (!CTndPokerHandHistoryExportService::ReadExportsListReply(body, reply, listed, exports)) {
    if (!exports.empty()) std::abort();
    return 0;
  }
  TTndString<char> status;
  if (!reply.GetString("status", status) || status != "ok" || (!listed && !exports.empty())) std::abort();
  for (const tndpokerlib::SHandHistoryExport& entry : exports) {
    if (entry.status == "expired") std::abort();
    CheckLocalFile(entry.fileurl);
  }
  return 0;
}
