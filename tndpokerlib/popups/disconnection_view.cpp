#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/popups/disconnection_view.h"

#include <algorithm>
#include <climits>

#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

libvint::ITextField* TextFieldOf(libvint::CDisplayObject* object) {
  return object != nullptr ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField))
                           : nullptr;
}

int64_t NumberOf(const CTndVariant& data, const char* key) {
  CTndVariant* value = nullptr;
  if (data.GetType() != CTndVariant::TYPE_MAP || !data.TryGet(key, &value) || !value->IsNumber()) return 0;
  return value->ToInt64();
}

}  // namespace

std::shared_ptr<CTndDisconnectionView> CTndDisconnectionView::MakeShared() {
  return std::make_shared<CTndDisconnectionView>();
}

CTndDisconnectionView::CTndDisconnectionView() = default;
CTndDisconnectionView::~CTndDisconnectionView() = default;

bool CTndDisconnectionView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) {
  if (!parent || parent->GetStage() == nullptr || parent->GetName().empty()) return false;
  m_viewName = parent->GetName();
  m_stage = parent->GetStage();
  CTndStageLock lock(m_stage);
  BuildLayout(m_stage);
  return true;
}

void CTndDisconnectionView::BuildLayout(libvint::IStage* stage) {
  m_layouts.Bind(stage, [&](STndDisconnectionViewLayout& layout) {
    layout.root = TndFindStageChild(stage, m_viewName, "");
    layout.messageText = TndFindStageChild(stage, m_viewName, "TextMessage");
    layout.attemptsText = TndFindStageChild(stage, m_viewName, "TextAttemptsLeft");
    libvint::CDisplayObject* animation = TndFindStageChild(stage, m_viewName, "GenericAnimation");
    layout.animation = animation != nullptr
                           ? static_cast<libvint::IAnimation*>(animation->QueryKind(libvint::kQueryKindAnimation))
                           : nullptr;
    return layout.root != nullptr;
  });
}

void CTndDisconnectionView::SetMessageText(const TTndString<char>& text) {
  libvint::ITextField* field = Current() != nullptr ? TextFieldOf(Current()->messageText) : nullptr;
  if (field == nullptr || text.empty() || text == m_messageText) return;
  m_messageText = text;
  CTndStageLock lock(m_stage);
  field->SetText(text);
}

void CTndDisconnectionView::SetMessageTextId(const TTndString<char>& langId) {
  libvint::ITextField* field = Current() != nullptr ? TextFieldOf(Current()->messageText) : nullptr;
  if (field == nullptr || langId.empty() || langId == m_messageTextId) return;
  m_messageTextId = langId;
  CTndStageLock lock(m_stage);
  field->SetLangIdText(langId);
}

void CTndDisconnectionView::SetAttemptsLeft(int32_t count) {
  m_attemptsLeft = count;
  libvint::CDisplayObject* attempts = Current() != nullptr ? Current()->attemptsText : nullptr;
  if (attempts == nullptr) return;
  if (count <= 0) {
    attempts->SetVisible(false);
    return;
  }
  if (libvint::ITextField* field = TextFieldOf(attempts)) {
    libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
    const TTndString<char> pattern =
        localizer != nullptr ? localizer->GetText("common.message.reconnectionAttemptsLeft", false) : "";
    field->SetText(TTndString<char>::ReplacePlaceholders(pattern, {{"0", std::to_string(count).c_str()}}));
  }
  attempts->SetVisible(true);
}

bool CTndDisconnectionView::IsShown() { return m_shown; }

bool CTndDisconnectionView::Show(bool show) {
  if (m_stage == nullptr || Current() == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    BuildLayout(m_stage);
    SetAttemptsLeft(m_attemptsLeft);
    SetAnimationPlaying(true);
    TndClearStageWindowValue(&m_stage->GetStageObject());
    TndSetShown(Current()->root, true);
  } else {
    TndSetShown(Current()->root, false);
    SetAnimationPlaying(false);
    SetAttemptsLeft(0);
  }
  m_shown = show;
  return true;
}

void CTndDisconnectionView::SetOrientation(int32_t, int32_t) {
  if (!m_shown || Current() == nullptr) return;
  CTndStageLock lock(m_stage);
  TndSetShown(Current()->root, false);
  SetAnimationPlaying(false);
}

void CTndDisconnectionView::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(stage);
  BuildLayout(stage);
  // The stored texts were set on the old stage's field: set them again here.
  const TTndString<char> text = m_messageText;
  const TTndString<char> textId = m_messageTextId;
  m_messageText.clear();
  m_messageTextId.clear();
  if (!text.empty()) {
    SetMessageText(text);
  } else if (!textId.empty()) {
    SetMessageTextId(textId);
  }
  m_messageText = text;
  m_messageTextId = textId;
  SetAnimationPlaying(true);
  SetAttemptsLeft(m_attemptsLeft);
  TndSetShown(Current()->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CTndDisconnectionView::GetRootObject() {
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

int32_t CTndDisconnectionView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id != VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT || sender != nullptr || m_stage == nullptr) return -1;
  const int64_t maxAttempts = NumberOf(data, "maxAttempts");
  const int64_t current = NumberOf(data, "currentAttempt");
  const int64_t left = current > maxAttempts ? 0 : maxAttempts - current + 1;
  CTndStageLock lock(m_stage);
  SetAttemptsLeft(static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX)));
  return -1;
}

void CTndDisconnectionView::SetAnimationPlaying(bool playing) {
  if (Current() != nullptr && Current()->animation != nullptr) Current()->animation->SetPlaying(playing);
}

}  // namespace tndpokerlib
