#include "app/tickets/ticket_details_view.h"

#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

CTicketDetailsView::CTicketDetailsView(const STalmirSelectorServices& services) : m_services(services) {}

CTicketDetailsView::~CTicketDetailsView() {
  if (m_bound != nullptr && m_bound->gamesList != nullptr) m_bound->gamesList->SetDataProvider(nullptr);
}

bool CTicketDetailsView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                const CTndVariant& definitions) {
  if (!parent || parent->GetStage() == nullptr || parent->GetName().empty()) return false;
  m_viewName = parent->GetName();
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(parent.get())) object->SetVisible(false);
  m_shown = false;
  m_provider = MakeProvider();
  if (!m_provider || !m_provider->LoadDefinition(definitions, ProviderPrefix())) {
    m_provider.reset();
    return false;
  }
  m_playButtonName = m_viewName + "ButtonPlay";
  libvint::IStage* stage = parent->GetStage();
  const tndpokerlib::CTndStageLock lock(stage);
  BindStageObjects(stage);
  m_stage = stage;
  return true;
}

void CTicketDetailsView::BindStageObjects(libvint::IStage* stage) {
  std::unique_ptr<SBoundObjects>& record = m_boundByStage[stage];
  if (!record) record = std::make_unique<SBoundObjects>();
  m_bound = record.get();
  if (record->root) return;
  record->root =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameUnderShared(m_viewName, m_parent));
  if (!record->root) return;
  const libvint::IDisplayObject* root = record->root.get();
  auto find = [&](const char* suffix) { return stage->FindObjectByNameUnder(m_viewName + suffix, root); };
  record->closeButton = dynamic_cast<libvint::CDisplayObject*>(find("ButtonClose"));
  record->gamesList = dynamic_cast<libvint::CListView*>(find("GamesListView"));
  for (const char* suffix : TextSuffixes()) record->texts[suffix] = dynamic_cast<libvint::CTextField*>(find(suffix));
  for (const char* suffix : ObjectSuffixes())
    record->objects[suffix] = dynamic_cast<libvint::CDisplayObject*>(find(suffix));
}

void CTicketDetailsView::SetTicketId(uint64_t ticketId) {
  if (ticketId == m_ticketId) return;
  m_ticketId = ticketId;
  if (!m_shown) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  UpdateTicketDetails();
}

bool CTicketDetailsView::Show(bool show) {
  if (show == m_shown || m_stage == nullptr || (show && m_ticketId == 0)) return false;
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (show) {
      BindStageObjects(m_stage);
      UpdateTicketDetails();
      OnShowing();
    }
    if (m_bound != nullptr && m_bound->root) m_bound->root->SetVisible(show);
    if (!show) {
      OnHiding();
      m_ticketId = 0;
      if (m_bound != nullptr && m_bound->gamesList != nullptr) m_bound->gamesList->SetDataProvider(nullptr);
      m_provider->SetTicketId(0);
    }
    m_shown = show;
  }
  PostToStage(show ? ShownMessage() : HiddenMessage(), CTndVariant());
  return true;
}

void CTicketDetailsView::SetOrientation(int32_t /*orientation*/, int32_t /*extra*/) {
  if (!m_shown || m_bound == nullptr || !m_bound->root) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  OnHiding();
  if (DetachesListOnOrientation() && m_bound->gamesList != nullptr) m_bound->gamesList->SetDataProvider(nullptr);
  m_bound->root->SetVisible(false);
}

void CTicketDetailsView::Resize(int32_t /*orientation*/, libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr || !m_shown) return;
  const tndpokerlib::CTndStageLock lock(stage);
  BindStageObjects(stage);
  UpdateTicketDetails();
  OnShowing();
  if (m_bound->root) m_bound->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTicketDetailsView::GetRootObject() {
  return m_bound != nullptr ? m_bound->root : nullptr;
}

int32_t CTicketDetailsView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_stage == nullptr || m_bound == nullptr) return -1;
  if (id == platform::kMsgLeftButtonUp && sender != nullptr) {
    if (m_bound->closeButton != nullptr && sender == m_bound->closeButton) {
      Show(false);
      return 0;
    }
    if (sender->GetName() != m_playButtonName) return -1;
    const auto* button = dynamic_cast<libvint::CDisplayObject*>(sender);
    const CTndVariant* gameId = button != nullptr ? TndRecord::MemberPointer(button->GetTag(), "gameId") : nullptr;
    if (gameId == nullptr || gameId->ToUInt64() == 0) return 0;
    Play(*gameId);
    Show(false);
    return 0;
  }
  if (sender == nullptr && id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
    Refresh();
    return -1;
  }
  if (sender == nullptr && id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    Show(false);
    return -1;
  }
  return OnKindMessage(sender, id, data);
}

void CTicketDetailsView::Refresh() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  UpdateTicketDetails();
  OnLanguageReloaded();
}

void CTicketDetailsView::SetHeaderText(const char* suffix, const TTndString<char>& text) const {
  if (m_bound == nullptr) return;
  const auto found = m_bound->texts.find(suffix);
  if (found != m_bound->texts.end() && found->second != nullptr) found->second->SetText(text);
}

libvint::CDisplayObject* CTicketDetailsView::HeaderObject(const char* suffix) const {
  if (m_bound == nullptr) return nullptr;
  const auto found = m_bound->objects.find(suffix);
  return found != m_bound->objects.end() ? found->second : nullptr;
}

void CTicketDetailsView::AttachList() {
  if (m_bound == nullptr || m_bound->gamesList == nullptr) return;
  m_provider->SetOrientation(m_services.Orientation());
  m_provider->SetTicketId(m_ticketId);
  m_bound->gamesList->SetDataProvider(m_provider);
}

void CTicketDetailsView::PostToStage(uint32_t id, const CTndVariant& data) const {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}
