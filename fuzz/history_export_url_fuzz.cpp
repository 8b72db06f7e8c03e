// Export URLs from the server through the download-requests list's
// file-exists path: the local file it would test and write is always one
// file directly in the manual export folder, or none; no crash, leak or
// undefined behaviour, and nothing is written anywhere.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/history/lobby_history_page_download_requests_list_data_provider.h"
#include "tndpokerlib/services/hand_history_feed.h"
#include "tndpokerlib/services/poker_hand_history_export_service.h"

namespace {

// The service with its export folders under the entry's documents folder.
tndpokerlib::CTndPokerHandHistoryExportService& Service() {
  static tndpokerlib::CTndPokerHandHistoryExportService* service = [] {
    auto* made = new tndpokerlib::CTndPokerHandHistoryExportService(tndpokerlib::STndTableServicesContext());
    if (!made->Init(CTndVariant()) || made->GetManualExportFolder().empty()) std::abort();
    return made;
  }();
  return *service;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CLobbyHistoryPageDownloadRequestsListDataProvider* list =
      new CLobbyHistoryPageDownloadRequestsListDataProvider(nullptr, &Service());
  const TTndString<char> url(reinterpret_cast<const char*>(data), size);
  const TTndString<char> folder = Service().GetManualExportFolder();
  const TTndString<char> local = list->LocalFileForUrl(url);
  if (local.empty()) return 0;
  if (local.compare(0, folder.size(), folder) != 0) std::abort();
  const TTndString<char> name = local.substr(folder.size());
  if (name.empty() || name == "." || name == ".." || name.find('/') != TTndString<char>::npos) std::abort();
  if (!tndpokerlib::TndIsSafeHandFileName(name) || name.size() > tndpokerlib::kTndMaxHandFileNameBytes) std::abort();
  return 0;
}
