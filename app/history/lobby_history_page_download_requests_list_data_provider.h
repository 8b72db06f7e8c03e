#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
}  // namespace libvint

class ILobbyHistoryDownloadRequestsListOwner;

// The rows of the download-requests tab: one per export the player asked
// for, newest first (the reverse of the export service's order), with its
// date, game type and status; a ready one offers download and copy-link
// buttons or, while it downloads, a progress bar; a failed one a retry
// button. Confirmations go to the tab as 210352. The tab owns it and gives it
// every window message it does not take itself, on the lobby window's
// message thread; rows are read and replaced under the owner's stage lock
// and the export service is called with the lock released.
class CLobbyHistoryPageDownloadRequestsListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  CLobbyHistoryPageDownloadRequestsListDataProvider(ILobbyHistoryDownloadRequestsListOwner* owner,
                                                    tndpokerlib::ITndPokerHandHistoryExportService* exports);
  ~CLobbyHistoryPageDownloadRequestsListDataProvider() override;

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

  // "<prefix>DataProviderConfig" (colours, child paths) and the row
  // "<prefix>ItemLandscape"; false without the row.
  bool LoadDefinition(const CTndVariant& definitions, const TTndString<char>& prefix);
  void SetListView(const std::shared_ptr<libvint::CDisplayObject>& list);
  // 0 when it acted on the message, -1 otherwise.
  int32_t HandleMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void SetRequests(const std::vector<tndpokerlib::SHandHistoryExport>& requests);
  static TTndString<char> GetGameTypeTextId(const TTndString<char>& code);
  void FillItem(libvint::CDisplayObject& item);
  void UpdateDownloadProgress(int32_t requestId);
  bool GetRequest(int32_t requestId, tndpokerlib::SHandHistoryExport& out);
  // The file a download of the URL writes: the export service's sanitised
  // path, taken only when it names one file directly in its manual export
  // folder; empty otherwise (no service, a URL naming no usable file).
  TTndString<char> LocalFileForUrl(const TTndString<char>& url) const;
  // The rows in the service's order, as SetRequests took them.
  std::vector<tndpokerlib::SHandHistoryExport> GetRequestsInServiceOrder() const {
    return {m_records.rbegin(), m_records.rend()};
  }

 private:
  enum EChild : size_t {
    kDateText,
    kFormatText,
    kStatusText,
    kRetryButton,
    kCopyUrlButton,
    kDownloadButton,
    kNoResultsText,
    kProgressBar,
    kChildCount
  };

  std::shared_ptr<libvint::CDisplayObject> Child(const libvint::CDisplayObject& item, EChild which) const;
  int32_t OnButtonReleased(libvint::IDisplayObject* sender);
  void Download(int32_t requestId);
  void CopyUrl(int32_t requestId);
  void Retry(int32_t requestId);
  // An empty id hides the info text.
  void PostInfoText(const char* langId);
  libvint::CDisplayObject* StageObject() const;

  ILobbyHistoryDownloadRequestsListOwner* m_owner;
  tndpokerlib::ITndPokerHandHistoryExportService* m_exports;
  std::vector<tndpokerlib::SHandHistoryExport> m_records;
  std::unordered_map<int32_t, size_t> m_index;
  std::shared_ptr<libvint::CDisplayObject> m_list;
  CTndVariant m_itemDefinition;
  uint32_t m_pendingColor = 0;
  uint32_t m_completedColor = 0;
  std::array<std::vector<int64_t>, kChildCount> m_paths;
};
