#include "app/history/lobby_history_page_download_requests_list_data_provider.h"

#include <algorithm>

#include "app/common/app_message_ids.h"
#include "app/history/history_civil_date.h"
#include "app/history/lobby_history_download_requests_list_owner.h"
#include "foundation/file.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/iprogress_bar.h"
#include "platform/window_messages.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/net/user_day_start.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr const char* kChildKeys[] = {"dateText",      "formatText",     "statusText",    "retryButton",
                                      "copyUrlButton", "downloadButton", "textNoResults", "downloadProgressBar"};

void SetVisible(const std::shared_ptr<libvint::CDisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

TTndString<char> DateText(uint64_t created) {
  const uint64_t local = tndpokerlib::TndUserLocalTime(created);
  const int64_t days = static_cast<int64_t>(local / 86400);
  const int64_t seconds = static_cast<int64_t>(local % 86400);
  int64_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  historydates::CivilFromDays(days, year, month, day);
  return TTndString<char>::Format("%04lld-%02d-%02d %02lld:%02lld", static_cast<long long>(year), month, day,
                                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60));
}

// Received over expected, kept at 0 while the size is unknown (no
// Content-Length) and never outside [0, 1].
float DownloadRatio(const std::pair<int64_t, int64_t>& progress) {
  if (progress.second <= 0 || progress.first <= 0) return 0.0f;
  return static_cast<float>(std::min<double>(1.0, static_cast<double>(progress.first) / progress.second));
}

}  // namespace

CLobbyHistoryPageDownloadRequestsListDataProvider::CLobbyHistoryPageDownloadRequestsListDataProvider(
    ILobbyHistoryDownloadRequestsListOwner* owner, tndpokerlib::ITndPokerHandHistoryExportService* exports)
    : m_owner(owner), m_exports(exports) {}

CLobbyHistoryPageDownloadRequestsListDataProvider::~CLobbyHistoryPageDownloadRequestsListDataProvider() = default;

libvint::CDisplayObject* CLobbyHistoryPageDownloadRequestsListDataProvider::StageObject() const {
  libvint::IStage* stage = m_owner != nullptr ? m_owner->GetOwnerStage() : nullptr;
  return stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr;
}

int32_t CLobbyHistoryPageDownloadRequestsListDataProvider::GetCount() {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return static_cast<int32_t>(m_records.size());
  const libvint::CTreeLock lock(*stage);
  return static_cast<int32_t>(m_records.size());
}

std::shared_ptr<libvint::CDisplayObject> CLobbyHistoryPageDownloadRequestsListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr || GetCreator() == nullptr) return nullptr;
  const libvint::CTreeLock lock(*stage);
  if (position < 0 || static_cast<size_t>(position) >= m_records.size()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> item = convertView;
  if (!item) item = GetCreator()->CreateFromDefinition(m_itemDefinition);
  if (!item) return nullptr;
  item->SetTag(CTndVariant(m_records[static_cast<size_t>(position)].id));
  FillItem(*item);
  return item;
}

bool CLobbyHistoryPageDownloadRequestsListDataProvider::LoadDefinition(const CTndVariant& definitions,
                                                                       const TTndString<char>& prefix) {
  if (m_owner == nullptr || !TndRecord::IsMap(definitions) || definitions.Count() == 0) return false;
  const CTndVariant* config = TndRecord::MemberPointer(definitions, (prefix + "DataProviderConfig").c_str());
  if (config == nullptr) return false;
  if (TndRecord::IsMap(*config)) {
    if (const CTndVariant* color = TndRecord::MemberPointer(*config, "pendingTextColor"))
      m_pendingColor = libvint::TndParseColor(*color);
    if (const CTndVariant* color = TndRecord::MemberPointer(*config, "completedTextColor"))
      m_completedColor = libvint::TndParseColor(*color);
    const CTndVariant& patterns = TndRecord::RecordMember(*config, "childrenPatterns");
    for (size_t child = 0; child < kChildCount; ++child)
      m_paths[child] = tndpokerlib::TndParseSlashSeparatedIntegers(TndRecord::TextMember(patterns, kChildKeys[child]));
  }
  const CTndVariant& item = TndRecord::Member(definitions, (prefix + "ItemLandscape").c_str());
  if (!TndRecord::IsMap(item)) return false;
  m_itemDefinition = item;
  return true;
}

void CLobbyHistoryPageDownloadRequestsListDataProvider::SetListView(
    const std::shared_ptr<libvint::CDisplayObject>& list) {
  m_list = list;
}

void CLobbyHistoryPageDownloadRequestsListDataProvider::SetRequests(
    const std::vector<tndpokerlib::SHandHistoryExport>& requests) {
  {
    libvint::CDisplayObject* stage = StageObject();
    if (stage != nullptr) stage->Lock();
    m_records.assign(requests.rbegin(), requests.rend());
    m_index.clear();
    for (size_t i = 0; i < m_records.size(); ++i) m_index[m_records[i].id] = i;
    if (stage != nullptr) stage->Unlock();
  }
  NotifyDataSetChanged();
}

bool CLobbyHistoryPageDownloadRequestsListDataProvider::GetRequest(int32_t requestId,
                                                                   tndpokerlib::SHandHistoryExport& out) {
  const auto found = m_index.find(requestId);
  if (found == m_index.end()) return false;
  out = m_records[found->second];
  return true;
}

TTndString<char> CLobbyHistoryPageDownloadRequestsListDataProvider::GetGameTypeTextId(const TTndString<char>& code) {
  if (code == "jpsng") return "handHistory.tableTypeSelectorFilterPopup.triDora";
  if (code == "cg") return "handHistory.tableTypeSelectorFilterPopup.cashGame";
  if (code == "mtt") return "handHistory.tableTypeSelectorFilterPopup.tournament";
  if (code == "sng") return "handHistory.tableTypeSelectorFilterPopup.sitAndGo";
  return {};
}

std::shared_ptr<libvint::CDisplayObject> CLobbyHistoryPageDownloadRequestsListDataProvider::Child(
    const libvint::CDisplayObject& item, EChild which) const {
  if (m_paths[which].empty()) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(libvint::TndGetChildByIndices(&item, m_paths[which]));
}

void CLobbyHistoryPageDownloadRequestsListDataProvider::FillItem(libvint::CDisplayObject& item) {
  tndpokerlib::SHandHistoryExport record;
  if (!GetRequest(item.GetTag().ToInt32(), record)) return;
  const bool ready = record.status == "ready";
  const bool failed = record.status == "failed";
  const bool hasFile = !record.fileurl.empty();
  std::pair<int64_t, int64_t> progress;
  const bool downloading = m_exports != nullptr && m_exports->GetDownloadProgress(record.id, progress);
  const uint32_t color = ready ? m_completedColor : m_pendingColor;
  if (auto text = std::dynamic_pointer_cast<libvint::CTextField>(Child(item, kDateText))) {
    text->SetText(DateText(record.created));
    text->SetTextColor(color);
  }
  if (auto text = std::dynamic_pointer_cast<libvint::CTextField>(Child(item, kFormatText))) {
    text->SetLangIdText(GetGameTypeTextId(record.gametype));
    text->SetTextColor(color);
  }
  if (auto text = std::dynamic_pointer_cast<libvint::CTextField>(Child(item, kStatusText))) {
    text->SetLangIdText("lobby.historyView.downloads." + record.status);
    text->SetTextColor(color);
  }
  SetVisible(Child(item, kCopyUrlButton), ready && hasFile);
  SetVisible(Child(item, kDownloadButton), ready && hasFile && !downloading);
  SetVisible(Child(item, kProgressBar), ready && downloading);
  SetVisible(Child(item, kNoResultsText), ready && !hasFile);
  SetVisible(Child(item, kRetryButton), failed);
  if (downloading) UpdateDownloadProgress(record.id);
}

void CLobbyHistoryPageDownloadRequestsListDataProvider::UpdateDownloadProgress(int32_t requestId) {
  if (!m_list) return;
  for (int32_t i = 0; i < m_list->GetNumChildren(); ++i) {
    libvint::CDisplayObject* item = m_list->GetChildObjectAt(i);
    if (item == nullptr || item->GetTag().ToInt32() != requestId) continue;
    const std::shared_ptr<libvint::CDisplayObject> bar = Child(*item, kProgressBar);
    auto* progressBar = dynamic_cast<libvint::IProgressBar*>(bar.get());
    if (progressBar == nullptr) continue;
    std::pair<int64_t, int64_t> progress;
    // The end of a download is the service's word: the row then offers its buttons again.
    if (m_exports == nullptr || !m_exports->GetDownloadProgress(requestId, progress)) {
      progressBar->SetRatio(0.0f);
      bar->SetVisible(false);
      SetVisible(Child(*item, kDownloadButton), true);
      continue;
    }
    progressBar->SetRatio(DownloadRatio(progress));
    bar->SetVisible(true);
    SetVisible(Child(*item, kDownloadButton), false);
    return;
  }
}

int32_t CLobbyHistoryPageDownloadRequestsListDataProvider::HandleMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                                         const CTndVariant& data) {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr || !m_list) return -1;
  if (id == platform::kMsgLeftButtonUp && sender != nullptr) return OnButtonReleased(sender);
  if (id == tndpokerlib::VRM_TNDPOKERLIB_HH_EXPORT_DOWNLOAD_PROGRESS) {
    const libvint::CTreeLock lock(*stage);
    UpdateDownloadProgress(data.ToInt32());
    return 0;
  }
  return -1;
}

int32_t CLobbyHistoryPageDownloadRequestsListDataProvider::OnButtonReleased(libvint::IDisplayObject* sender) {
  libvint::CDisplayObject* stage = StageObject();
  int32_t requestId = 0;
  EChild pressed = kChildCount;
  {
    const libvint::CTreeLock lock(*stage);
    for (int32_t i = 0; i < m_list->GetNumChildren() && pressed == kChildCount; ++i) {
      libvint::CDisplayObject* item = m_list->GetChildObjectAt(i);
      if (item == nullptr) continue;
      for (const EChild button : {kDownloadButton, kCopyUrlButton, kRetryButton}) {
        const std::shared_ptr<libvint::CDisplayObject> child = Child(*item, button);
        if (!child || child.get() != sender) continue;
        pressed = button;
        requestId = item->GetTag().ToInt32();
        break;
      }
    }
  }
  if (pressed == kDownloadButton) return Download(requestId), 0;
  if (pressed == kCopyUrlButton) return CopyUrl(requestId), 0;
  if (pressed == kRetryButton) return Retry(requestId), 0;
  PostInfoText(nullptr);
  return -1;
}

void CLobbyHistoryPageDownloadRequestsListDataProvider::Download(int32_t requestId) {
  tndpokerlib::SHandHistoryExport record;
  {
    const libvint::CTreeLock lock(*StageObject());
    if (!GetRequest(requestId, record) || record.fileurl.empty()) return;
  }
  if (m_exports == nullptr) return;
  const TTndString<char> local = LocalFileForUrl(record.fileurl);
  if (!local.empty() && TndFileExists(local)) {
    PostInfoText("lobby.historyView.downloads.infoText.fileExists");
    return;
  }
  if (m_exports->DownloadExport(requestId)) PostInfoText("lobby.historyView.downloads.infoText.downloadStarted");
}

TTndString<char> CLobbyHistoryPageDownloadRequestsListDataProvider::LocalFileForUrl(const TTndString<char>& url) const {
  if (m_exports == nullptr) return {};
  // The service's own file name for the URL, as the download would write it.
  const TTndString<char> folder = m_exports->GetManualExportFolder();
  const TTndString<char> local = m_exports->GetLocalPathForExportUrl(url);
  if (folder.empty() || local.size() <= folder.size() || local.compare(0, folder.size(), folder) != 0) return {};
  const TTndString<char> name = local.substr(folder.size());
  if (name == "." || name == ".." || name.find('/') != TTndString<char>::npos) return {};
  return local;
}

void CLobbyHistoryPageDownloadRequestsListDataProvider::CopyUrl(int32_t requestId) {
  tndpokerlib::SHandHistoryExport record;
  {
    const libvint::CTreeLock lock(*StageObject());
    if (!GetRequest(requestId, record) || record.fileurl.empty()) return;
  }
  libvint::CDevice::GetInstance()->SetClipboardText(record.fileurl.c_str());
  PostInfoText("lobby.historyView.downloads.infoText.copiedURL");
}

void CLobbyHistoryPageDownloadRequestsListDataProvider::Retry(int32_t requestId) {
  tndpokerlib::SHandHistoryExport record;
  {
    const libvint::CTreeLock lock(*StageObject());
    if (!GetRequest(requestId, record)) return;
  }
  if (m_exports != nullptr) m_exports->RequestExport(record.gametype, record.periodstart, record.periodend);
}

void CLobbyHistoryPageDownloadRequestsListDataProvider::PostInfoText(const char* langId) {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  CTndVariant info;
  info.SetKey("visible", langId != nullptr);
  if (langId != nullptr) info.SetKey("langid_text", langId);
  stage->PostMessage(GM_TNDPOKER_HH_DOWNLOAD_INFO_TEXT, info);
}
