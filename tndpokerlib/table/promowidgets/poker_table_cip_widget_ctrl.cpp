#include "tndpokerlib/table/promowidgets/poker_table_cip_widget_ctrl.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/iimage.h"
#include "libvint/display/itext_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {
namespace {

using TndRecord::IsMap;
using TndRecord::MemberPointer;
using TndRecord::Text;

// A first request and one retry: a file that is missing cancels every time.
constexpr int kMaxRequestsPerTexture = 2;
constexpr size_t kMaxGameIdLength = 64;

libvint::CDisplayObject* Concrete(const std::weak_ptr<libvint::IDisplayObject>& object) {
  return dynamic_cast<libvint::CDisplayObject*>(object.lock().get());
}

libvint::IImage* ImageOf(const std::weak_ptr<libvint::IDisplayObject>& object) {
  return dynamic_cast<libvint::IImage*>(object.lock().get());
}

std::weak_ptr<libvint::IDisplayObject> Child(const std::shared_ptr<libvint::IDisplayObject>& container,
                                             const CTndVariant* patterns, const char* key) {
  if (patterns == nullptr) return {};
  const CTndVariant* path = MemberPointer(*patterns, key);
  if (path == nullptr) return {};
  return libvint::TndGetChildByIndexPath(container.get(), Text(*path));
}

}  // namespace

CTndPokerTableCIPWidgetCtrl::CTndPokerTableCIPWidgetCtrl(ITndPokerCIPService* service, ITndCachedFilesService* files,
                                                         const TTndString<char>& textureFolder)
    : m_service(service), m_files(files), m_textureFolder(textureFolder) {
  if (m_service == nullptr) TndQueryPokerService(kCIPServiceGuid, &m_service);
}

CTndPokerTableCIPWidgetCtrl::~CTndPokerTableCIPWidgetCtrl() = default;

bool CTndPokerTableCIPWidgetCtrl::IsSafeGameId(const TTndString<char>& gameId) {
  if (gameId.empty() || gameId.size() > kMaxGameIdLength) return false;
  return std::all_of(gameId.begin(), gameId.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

bool CTndPokerTableCIPWidgetCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                         const CTndVariant&) {
  if (container == nullptr || m_service == nullptr) return false;
  libvint::IStage* stage = container->GetStage();
  if (stage == nullptr || container->GetName().empty()) return false;
  m_name = container->GetName();
  m_stage = stage;
  CTndStageLock lock(m_stage);
  Bind(m_stage);
  return true;
}

void CTndPokerTableCIPWidgetCtrl::Bind(libvint::IStage* stage) {
  if (stage == nullptr) return;
  const auto found = m_records.find(stage);
  // A stage made anew where a gone one was keeps no parts of the old one.
  if (found != m_records.end() && !found->second.container.expired()) {
    m_record = &found->second;
    return;
  }
  SRecord& record = m_records[stage];
  record = SRecord();
  m_record = &record;
  const std::shared_ptr<libvint::IDisplayObject> container = stage->FindObjectByNameShared(m_name);
  auto* concrete = dynamic_cast<libvint::CDisplayObject*>(container.get());
  if (concrete == nullptr) return;
  record.container = container;
  // Definitions carry no touch flag: the button takes the click itself.
  concrete->SetTouchable(true);
  const CTndVariant* patterns = MemberPointer(concrete->GetTag(), "childrenPatterns");
  if (patterns != nullptr && !IsMap(*patterns)) patterns = nullptr;
  record.gameIcon = Child(container, patterns, "imageGameIcon");
  record.newLabel = Child(container, patterns, "imageNewLabel");
  record.freeSpinsContainer = Child(container, patterns, "containerFreeSpinsCounter");
  record.freeSpinsText = Child(container, patterns, "textFreeSpinsCounter");
}

void CTndPokerTableCIPWidgetCtrl::SetGame(const SCIPGameInfo& game) {
  if (game.gameId == m_gameId) return;
  m_gameId = game.gameId;
  m_requests.clear();
  if (!m_shown || m_stage == nullptr || m_record == nullptr) return;
  CTndStageLock lock(m_stage);
  ReleaseTextures();
  Update();
  LoadTextures();
}

bool CTndPokerTableCIPWidgetCtrl::Update() {
  if (m_record == nullptr) return false;
  SCIPGameInfo game;
  const bool known = m_service != nullptr && m_service->IsEnabled() && IsSafeGameId(m_gameId) &&
                     m_service->GetGameInfo(m_gameId, game);
  if (known) {
    m_isNew = game.isNew;
    // A negative count from the server is no free spin.
    const uint32_t freeSpins = game.freeSpins > 0 ? static_cast<uint32_t>(game.freeSpins) : 0;
    auto* text = dynamic_cast<libvint::ITextField*>(m_record->freeSpinsText.lock().get());
    if (libvint::CDisplayObject* counter = Concrete(m_record->freeSpinsContainer))
      counter->SetVisible(freeSpins != 0 && text != nullptr);
    if (text != nullptr && freeSpins != 0) text->SetText(TTndString<char>::Format("%u", freeSpins));
    if (libvint::CDisplayObject* label = Concrete(m_record->newLabel)) label->SetVisible(m_isNew);
  }
  ShowContainer(known);
  return known;
}

bool CTndPokerTableCIPWidgetCtrl::NeedsLoad(const std::weak_ptr<libvint::IDisplayObject>& image,
                                            const TTndString<char>& textureId, CTndVariant& records) {
  libvint::IImage* target = ImageOf(image);
  if (target == nullptr || target->GetTexture() != nullptr) return false;
  if (libvint::CAssetsManager* assets = libvint::TndFindAssetsManager()) {
    if (const auto texture = assets->GetTexture(textureId)) {
      target->SetTexture(texture);
      return false;
    }
  }
  int& requests = m_requests[textureId];
  if (requests >= kMaxRequestsPerTexture) return false;
  ++requests;
  CTndVariant record;
  record.SetKey("smoothing", true);
  record.SetKey("mipmaps", true);
  record.SetKey("duplicate", true);
  record.SetKey("id", textureId);
  record.SetKey("file", TTndString<char>::Format("%s%s.png", m_textureFolder.c_str(), textureId.c_str()));
  records.PushBack(record);
  return true;
}

void CTndPokerTableCIPWidgetCtrl::LoadTextures() {
  if (m_record == nullptr) return;
  CTndVariant records;
  bool any = false;
  // The id names a file: anything else than a plain name loads nothing.
  if (IsSafeGameId(m_gameId)) {
    any = NeedsLoad(m_record->gameIcon, kIconPrefix + m_gameId, records);
    if (m_isNew) any = NeedsLoad(m_record->newLabel, kNewLabelTexture, records) || any;
  }
  if (!any) {
    // Retired rather than deleted: see the end of a load in OnMessage.
    if (m_loader) m_endedLoader = std::move(m_loader);
    return;
  }
  if (!m_loader) {
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>(m_files);
    m_loader->SetStage(m_stage);
  }
  // Replaced, not appended: the loader keeps its last list.
  m_loader->SetAssets(records);
  m_loading = true;
  m_loader->StartLoading();
}

void CTndPokerTableCIPWidgetCtrl::ReleaseTextures() {
  if (m_record == nullptr) return;
  for (const auto* image : {&m_record->gameIcon, &m_record->newLabel}) {
    if (libvint::IImage* target = ImageOf(*image)) target->SetTexture(nullptr);
  }
}

void CTndPokerTableCIPWidgetCtrl::ShowContainer(bool show) {
  if (m_record == nullptr) return;
  if (libvint::CDisplayObject* container = Concrete(m_record->container)) container->SetVisible(show);
}

bool CTndPokerTableCIPWidgetCtrl::Show(bool show) {
  if (m_stage == nullptr || m_record == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    if (m_gameId.empty()) return false;
    m_requests.clear();
    Bind(m_stage);
    // A game the service does not list stays out of sight until a list names it.
    const bool known = Update();
    LoadTextures();
    ShowContainer(known);
  } else {
    ShowContainer(false);
    ReleaseTextures();
    m_isNew = false;
  }
  m_shown = show;
  return true;
}

void CTndPokerTableCIPWidgetCtrl::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  CTndStageLock lock(m_stage);
  ReleaseTextures();
  ShowContainer(false);
}

void CTndPokerTableCIPWidgetCtrl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  Bind(m_stage);
  const bool known = Update();
  LoadTextures();
  ShowContainer(known);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableCIPWidgetCtrl::GetRootObject() {
  return m_record != nullptr ? m_record->container.lock() : nullptr;
}

int32_t CTndPokerTableCIPWidgetCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_record == nullptr || m_stage == nullptr) return -1;
  switch (id) {
    case platform::kMsgLeftButtonUp: {
      const std::shared_ptr<libvint::IDisplayObject> container = m_record->container.lock();
      if (sender == nullptr || sender != container.get()) return -1;
      if (m_service != nullptr && m_service->IsEnabled() && !m_gameId.empty()) m_service->LaunchGame(m_gameId);
      return 0;
    }
    case VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED:
    case VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED: {
      if (sender != nullptr) return -1;
      CTndStageLock lock(m_stage);
      if (m_service != nullptr && m_service->IsEnabled()) {
        Update();
      } else {
        Show(false);
      }
      return -1;
    }
    case libvint::VRM_LIBVINT_ASSETS_LOADED:
    case libvint::VRM_LIBVINT_ASSETS_CANCELED: {
      if (!m_loader || data.ToInt64() != m_loader->GetRequestId()) return -1;
      CTndStageLock lock(m_stage);
      m_loading = false;
      // A fresh loader for what is still missing: the ended one notices its
      // end only at the main loop's next frame and would refuse a new list
      // until then. Deleted now, it would cancel whatever the assets manager
      // loads meanwhile (another widget's icons), so it is kept until the
      // next one ends.
      m_endedLoader = std::move(m_loader);
      LoadTextures();
      return 0;
    }
    default:
      return -1;
  }
}

}  // namespace tndpokerlib
