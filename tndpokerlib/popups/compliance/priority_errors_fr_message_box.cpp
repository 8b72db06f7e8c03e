#include "tndpokerlib/popups/compliance/priority_errors_fr_message_box.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_time_limit_fr.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {
constexpr uint32_t kClick = 514;
constexpr int32_t kTimeLimitNotSet = 1;
}  // namespace

CPriorityErrorsFrMessageBox::CPriorityErrorsFrMessageBox()
    : m_timeLimit(FindTable<ITndPokerDBTimeLimitFr>(TndGetPokerDataStore(), kTimeLimitFrTableGuid)) {}

CPriorityErrorsFrMessageBox::~CPriorityErrorsFrMessageBox() = default;

bool CPriorityErrorsFrMessageBox::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                         const CTndVariant& definitions) {
  auto* object = TndIsStageRoot(root.get()) ? nullptr : dynamic_cast<libvint::CDisplayObject*>(root.get());
  if (object == nullptr || definitions.GetType() != CTndVariant::TYPE_MAP || object->GetStage() == nullptr) {
    return false;
  }
  if (const CTndVariant* prefix = TndRecord::MemberPointer(object->GetTag(), "viewLayoutCreateDefIdPrefix"))
    m_layoutPrefix = prefix->ToString();
  if (const CTndVariant* variables =
          TndRecord::MemberPointerAt(definitions, {"defPriorityErrorsFrMsgBoxConfiguration", "errorCodeVariables"})) {
    m_errorCodeVariables = *variables;
  }
  if (object->GetName().empty()) return false;
  m_name = object->GetName();
  m_definitions = definitions;
  m_stage = object->GetStage();
  return true;
}

bool CPriorityErrorsFrMessageBox::HasTimeLimit() const { return m_timeLimit != nullptr && m_timeLimit->HasTimeLimit(); }

bool CPriorityErrorsFrMessageBox::SetErrorKind(int32_t kind) {
  if (m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (m_kind == kTimeLimitNotSet || m_kind == kind) return false;
  if (kind == kTimeLimitNotSet && HasTimeLimit()) return false;
  m_kind = kind;
  // A shown box takes the new kind's text at once: its Show(true) changes nothing.
  if (m_shown) UpdateInfoText();
  return true;
}

void CPriorityErrorsFrMessageBox::FindControls(libvint::IStage* stage) {
  if (stage == nullptr) return;
  if (!m_controls.Has(stage)) TndReplaceRootFromLayoutDefinition(stage, m_name, m_layoutPrefix, m_definitions);
  m_controls.Bind(stage, [&](SControls& c) {
    c.root = TndFindStageChild(stage, m_name, "");
    c.ok = TndFindStageChild(stage, m_name, "ButtonOK");
    c.info = TndTextFieldOf(TndFindStageChild(stage, m_name, "InfoText"));
    return c.root != nullptr;
  });
}

void CPriorityErrorsFrMessageBox::UpdateInfoText() {
  SControls* c = Current();
  if (c == nullptr || c->info == nullptr) return;
  const CTndVariant* variables =
      TndRecord::MemberPointer(m_errorCodeVariables, TTndString<char>::Format("%d", m_kind).c_str());
  const CTndVariant* langId = variables != nullptr ? TndRecord::MemberPointer(*variables, "infoTextLangId") : nullptr;
  if (langId == nullptr) return;
  c->info->SetLangIdText(langId->GetType() == CTndVariant::TYPE_STRING ? langId->GetStringRef() : "");
}

bool CPriorityErrorsFrMessageBox::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    if (m_kind == 0 || (m_kind == kTimeLimitNotSet && HasTimeLimit())) return false;
    FindControls(m_stage);
    UpdateInfoText();
  } else {
    m_kind = 0;
  }
  if (Current() != nullptr) TndSetShown(Current()->root, show);
  m_shown = show;
  TndPostToEveryWindow(show ? VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_SHOWN : VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN,
                       CTndVariant());
  return true;
}

void CPriorityErrorsFrMessageBox::SetOrientation(int32_t, int32_t) {
  if (!m_shown || Current() == nullptr) return;
  const CTndStageLock lock(m_stage);
  TndSetShown(Current()->root, false);
}

void CPriorityErrorsFrMessageBox::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  FindControls(stage);
  UpdateInfoText();
  if (Current() != nullptr) TndSetShown(Current()->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CPriorityErrorsFrMessageBox::GetRootObject() {
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

int32_t CPriorityErrorsFrMessageBox::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr || Current() == nullptr || !m_shown) return -1;
  if (sender != nullptr) {
    if (id != kClick || !TndIsSender(sender, Current()->ok)) return -1;
    const CTndVariant* variables =
        TndRecord::MemberPointer(m_errorCodeVariables, TTndString<char>::Format("%d", m_kind).c_str());
    const CTndVariant* link = variables != nullptr ? TndRecord::MemberPointer(*variables, "deepLinkId") : nullptr;
    if (link != nullptr && link->GetType() == CTndVariant::TYPE_STRING && !link->GetStringRef().empty()) {
      TndOpenLink(link->GetStringRef(), false);
    }
    Show(false);
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED && m_kind == kTimeLimitNotSet) {
    // A malformed or negative "timelimit" counts as absent.
    const std::optional<int64_t> limit = TndReadRemoteCount(TndRecord::MemberPointer(data, "timelimit"));
    if (limit && *limit != 0) Show(false);
  } else if (id == VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN) {
    Show(false);
  }
  return -1;
}

}  // namespace tndpokerlib
