#include "app/dashboard/dashboard_view_widget_control_base.h"

#include <cstdint>

#include "app/common/app_message_ids.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/main_window_post.h"
#include "tndpokerlib/popups/notifications/notification_click_action.h"

namespace {

using TndRecord::MemberPointer;
using TndRecord::Resolved;
using TndRecord::TextOf;

constexpr uint32_t kClick = 514;

bool IsRecord(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_MAP; }

// A configured message id; text, fractions and values past int32 count as none.
int32_t ReadMessageId(const CTndVariant* value) {
  int32_t id = 0;
  if (value == nullptr || TndRecord::ReadNumber(value, id) != TndRecord::ENumberRead::FOUND) return 0;
  return id;
}

}  // namespace

CDashboardViewWidgetControlBase::CDashboardViewWidgetControlBase() = default;

// The loader cancels what it has not finished as it goes.
CDashboardViewWidgetControlBase::~CDashboardViewWidgetControlBase() = default;

bool CDashboardViewWidgetControlBase::IsActionAllowed(int64_t messageId) {
  return messageId == GM_TNDPOKER_DASHBOARD_ACTION || tndpokerlib::TndIsNotificationActionAllowed(messageId);
}

int32_t CDashboardViewWidgetControlBase::GetProviderId() { return m_provider != nullptr ? m_provider->GetId() : 0; }

void CDashboardViewWidgetControlBase::SetProvider(ITndPokerDashboardViewServiceWidgetProvider* provider) {
  if (m_provider == nullptr) m_provider = provider;
}

std::shared_ptr<libvint::IDisplayObject> CDashboardViewWidgetControlBase::GetRootObject() {
  return m_currentLayout != nullptr ? m_currentLayout->root : nullptr;
}

libvint::CDisplayObject* CDashboardViewWidgetControlBase::CurrentRoot() const {
  return m_currentLayout != nullptr ? m_currentLayout->root.get() : nullptr;
}

bool CDashboardViewWidgetControlBase::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                             const CTndVariant& definitions) {
  if (m_provider == nullptr || !parent || m_stage != nullptr) return false;
  m_containerName = parent->GetName();
  if (m_containerName.empty() || parent->GetStage() == nullptr) return false;
  if (!LoadDefinition(Resolved(m_provider->GetWidgetControlData()))) {
    const CTndVariant& data = Resolved(m_provider->GetWidgetControlData());
    const CTndVariant* configurationId = MemberPointer(&data, "configurationId");
    if (configurationId == nullptr || configurationId->GetType() != CTndVariant::TYPE_STRING) return false;
    const CTndVariant* entry = MemberPointer(&definitions, configurationId->GetStringRef().c_str());
    if (!IsRecord(entry) || !LoadDefinition(Resolved(*entry))) return false;
  }
  if (m_pageContainerDefPrefix.empty()) return false;
  m_definitions = &definitions;
  m_stage = parent->GetStage();
  return true;
}

bool CDashboardViewWidgetControlBase::LoadDefinition(const CTndVariant& data) {
  const CTndVariant* prefix = MemberPointer(&data, "pageContainerDefPrefix");
  if (prefix == nullptr || prefix->GetType() != CTndVariant::TYPE_STRING) return false;
  m_pageContainerDefPrefix = prefix->GetStringRef();
  m_clickMessageId = ReadMessageId(MemberPointer(&data, "clickMessageId"));
  if (const CTndVariant* param = MemberPointer(&data, "clickMessageParam")) m_clickMessageParam.DeepCopyFrom(*param);
  const CTndVariant* withOwner = MemberPointer(&data, "postClickMessageWithOwner");
  m_postClickMessageWithOwner = withOwner != nullptr && TndRecord::IsNumberOrBool(*withOwner) && withOwner->ToBool();
  m_textures = MemberPointer(&data, "textures");
  return true;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SLayout> CDashboardViewWidgetControlBase::CreateLayoutRecord() {
  return std::make_unique<SLayout>();
}

void CDashboardViewWidgetControlBase::BuildLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  if (const auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_currentLayout = found->second.get();
    return;
  }
  m_currentLayout = nullptr;
  const TTndString<char> name = m_pageContainerDefPrefix + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant* definition = MemberPointer(m_definitions, name.c_str());
  if (!IsRecord(definition) || Resolved(*definition).GetMap().empty()) return;
  auto* container = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_containerName));
  if (container == nullptr) return;
  libvint::CDisplayObjectsCreator* creator =
      m_creator != nullptr ? m_creator : libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  std::shared_ptr<libvint::CDisplayObject> root =
      creator != nullptr ? creator->CreateFromDefinition(Resolved(*definition)) : nullptr;
  if (!root) return;
  if (m_rootName.empty()) m_rootName = root->GetName();
  root->SetVisible(false);
  container->AddChild(root);
  std::unique_ptr<SLayout> layout = CreateLayoutRecord();
  layout->root = root;
  SLayout* built = layout.get();
  m_layouts[stage] = std::move(layout);
  OnLayoutCreated(stage, orientation, *built);
  m_currentLayout = built;
}

bool CDashboardViewWidgetControlBase::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    // The list is chosen again at every showing: a variant key or theme may have changed.
    m_texturesRequest.Load(TexturesToLoad(), TTndString<char>(), m_stage);
    BuildLayout(m_stage, libvint::CDevice::GetInstance()->GetOrientation());
    // Shown before the refresh, which may hide it again (a last-played
    // game that is gone).
    if (libvint::CDisplayObject* root = CurrentRoot()) root->SetVisible(true);
    OnShown();
    RefreshContent();
    if (m_provider != nullptr) m_provider->OnWidgetShown();
  } else {
    OnHidden();
    if (m_provider != nullptr) m_provider->OnWidgetHidden();
    if (libvint::CDisplayObject* root = CurrentRoot()) root->SetVisible(false);
  }
  m_shown = show;
  return true;
}

void CDashboardViewWidgetControlBase::SetOrientation(int32_t orientation, int32_t) {
  if (!m_shown || CurrentRoot() == nullptr) return;
  OnOrientationChanging(orientation);
  CurrentRoot()->SetVisible(false);
}

void CDashboardViewWidgetControlBase::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BuildLayout(stage, orientation);
  if (libvint::CDisplayObject* root = CurrentRoot()) root->SetVisible(true);
  RefreshContent();
  OnResized(orientation);
}

void CDashboardViewWidgetControlBase::RefreshContent() {
  if (libvint::CDisplayObject* root = CurrentRoot()) root->SetTouchable(m_clickMessageId > 0);
}

int32_t CDashboardViewWidgetControlBase::OnClick() {
  if (m_clickMessageId != 0) PostClickMessage(m_clickMessageId, m_clickMessageParam);
  return 0;
}

bool CDashboardViewWidgetControlBase::PostClickMessage(int32_t id, const CTndVariant& param) {
  if (id <= 0) return false;
  if (!IsActionAllowed(id)) {
    libvint::TndEngineLog(TTndString<char>::Format("[Dashboard] The widget's message %d is not allowed", id));
    return false;
  }
  if (m_postClickMessageWithOwner) {
    auto* stageObject =
        m_stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
    if (stageObject != nullptr) stageObject->PostMessage(static_cast<uint32_t>(id), param);
    return true;
  }
  tndpokerlib::TndPostToMainWindow(static_cast<uint32_t>(id), param);
  return false;
}

int32_t CDashboardViewWidgetControlBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  if (!m_shown || m_currentLayout == nullptr) return -1;
  if (id == kClick) return sender == CurrentRoot() && sender != nullptr ? OnClick() : -1;
  if (m_texturesRequest.IsCompletion(sender, id, data)) return 0;
  if (id == GM_TNDPOKER_DASHBOARD_WIDGET_DATA_CHANGED && sender == nullptr) {
    const CTndVariant* changed = MemberPointer(&data, "id");
    if (changed != nullptr && TndRecord::IsNumberOrBool(*changed) && changed->ToInt64() == GetProviderId()) {
      tndpokerlib::CTndStageLock lock(m_stage);
      RefreshContent();
    }
  }
  return -1;
}

libvint::CDisplayObject* CDashboardViewWidgetControlBase::FindUnder(const SLayout& layout, const char* suffix) const {
  if (m_stage == nullptr || !layout.root) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder(m_rootName + suffix, layout.root.get()));
}

libvint::CDisplayObject* CDashboardViewWidgetControlBase::ChildByPattern(libvint::CDisplayObject* row,
                                                                         const CTndVariant* pattern, const char* key) {
  const CTndVariant* path = MemberPointer(pattern, key);
  if (row == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(row, path->GetStringRef()).get());
}
