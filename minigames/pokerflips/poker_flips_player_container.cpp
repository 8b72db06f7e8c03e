#include "minigames/pokerflips/poker_flips_player_container.h"

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "minigames/pokerflips/lumora_flips_player_aie_indicator_ctrl.h"
#include "minigames/pokerflips/poker_flips_player_equity_box_ctrl.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tandu_pokerflips {

namespace {

using tndpokerlib::CTndStageLock;

void SetText(const std::shared_ptr<libvint::CDisplayObject>& object, const TTndString<char>& text) {
  if (auto* field = dynamic_cast<libvint::ITextField*>(object.get())) field->SetText(text);
}

void SetVisible(const std::shared_ptr<libvint::CDisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

}  // namespace

CTndPokerFlipsPlayerContainer::CTndPokerFlipsPlayerContainer(bool lumoraFlips) : m_lumoraFlips(lumoraFlips) {}

CTndPokerFlipsPlayerContainer::~CTndPokerFlipsPlayerContainer() = default;

bool CTndPokerFlipsPlayerContainer::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                           const CTndVariant& definitions) {
  if (!object || m_stage || !object->GetStage() || object->GetName().empty()) return false;
  m_stage = object->GetStage();
  m_name = object->GetName();
  BuildForStage(m_stage);
  auto equity = CreateEquityControl();
  if (equity->Create(m_stage->FindObjectByNameShared(m_name + "AIEIndicator"), definitions)) m_equity = equity;
  return true;
}

std::shared_ptr<CTndPokerFlipsPlayerEquityBoxCtrl> CTndPokerFlipsPlayerContainer::CreateEquityControl() const {
  if (m_lumoraFlips) return std::make_shared<CTndLumoraFlipsPlayerAIEIndicatorCtrl>();
  return std::make_shared<CTndPokerFlipsPlayerEquityBoxCtrl>();
}

void CTndPokerFlipsPlayerContainer::BuildForStage(libvint::IStage* stage) {
  if (!stage) return;
  SSet& set = m_sets[stage];
  m_current = &set;
  if (set.root) return;
  set.root = tndpokerlib::TndViewFindOnStageShared(stage, m_name);
  if (!set.root) return;
  set.animation = static_cast<libvint::IAnimation*>(set.root->QueryKind(libvint::kQueryKindAnimation));
  const CTndVariant& tag = set.root->GetTag();
  if (m_seatIndex < 0) {
    if (const CTndVariant* index = TndRecord::MemberPointer(tag, "playerSeatIndex")) m_seatIndex = index->ToInt32();
  }
  const CTndVariant& patterns = TndRecord::Member(tag, "childrenPatterns");
  const auto child = [&](const char* key) -> std::shared_ptr<libvint::CDisplayObject> {
    const TTndString<char>& path = TndRecord::Text(TndRecord::Member(patterns, key));
    return path.empty() ? nullptr : tndpokerlib::TndViewChildAt(set.root, path);
  };
  set.avatar = dynamic_cast<tndpokerlib::CTndPokerAvatar*>(child("avatar").get());
  set.alias = child("textPlayerAlias");
  if (!dynamic_cast<libvint::ITextField*>(set.alias.get())) set.alias.reset();
  set.strengthContainer = child("containerHandStrength");
  set.strengthText = child("textHandStrength");
  if (!dynamic_cast<libvint::ITextField*>(set.strengthText.get())) set.strengthText.reset();
}

void CTndPokerFlipsPlayerContainer::SetAvatarId(int32_t id) {
  if (id == m_avatarId) return;
  m_avatarId = id;
  ShowAvatar();
}

void CTndPokerFlipsPlayerContainer::ShowAvatar() {
  if (!m_current || !m_current->avatar) return;
  const CTndStageLock lock(m_stage);
  m_current->avatar->SetAvatarId(static_cast<uint32_t>(m_avatarId));
}

void CTndPokerFlipsPlayerContainer::SetAlias(const TTndString<char>& alias) {
  if (alias == m_alias) return;
  m_alias = alias;
  ShowAlias();
}

void CTndPokerFlipsPlayerContainer::ShowAlias() {
  if (!m_current || !m_current->alias) return;
  const CTndStageLock lock(m_stage);
  SetText(m_current->alias, m_alias);
}

void CTndPokerFlipsPlayerContainer::SetHandStrength(const TTndString<char>& text) {
  if (!m_stage || !m_current || !m_current->strengthText) return;
  const CTndStageLock lock(m_stage);
  m_handStrength = text;
  SetText(m_current->strengthText, text);
  SetVisible(m_current->strengthText, true);
  SetVisible(m_current->strengthContainer, true);
}

void CTndPokerFlipsPlayerContainer::ClearHandStrength() {
  if (!m_stage || !m_current || !m_current->strengthText) return;
  const CTndStageLock lock(m_stage);
  SetText(m_current->strengthText, "");
  SetVisible(m_current->strengthText, false);
  SetVisible(m_current->strengthContainer, false);
  m_handStrength.clear();
}

void CTndPokerFlipsPlayerContainer::ChangePlayer(int32_t avatarId, const TTndString<char>& alias) {
  if (!m_current || (avatarId == m_avatarId && alias == m_alias)) return;
  const CTndStageLock lock(m_stage);
  if (!m_current->animation) {
    SetAvatarId(avatarId);
    SetAlias(alias);
    return;
  }
  m_pendingAvatarId = avatarId;
  m_pendingAlias = alias;
  m_changePending = true;
  m_current->animation->SetPlaying(true);
}

int32_t CTndPokerFlipsPlayerContainer::OnAnimationComplete() {
  if (!m_changePending || !m_current || !m_current->animation) return 0;
  const CTndStageLock lock(m_stage);
  m_changePending = false;
  SetAvatarId(m_pendingAvatarId);
  SetAlias(m_pendingAlias);
  // Turned away: the new player shows as the seat turns back.
  m_current->animation->SetReverse(!m_current->animation->IsReverse());
  m_current->animation->SetPlaying(true);
  return 0;
}

int32_t CTndPokerFlipsPlayerContainer::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  if (id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE && m_current && m_current->root &&
      sender == m_current->root.get()) {
    return OnAnimationComplete();
  }
  const CTndVariant* seat = TndRecord::MemberPointer(data, "idxPlayer");
  if (id == tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_HOLE_CARD_DEALT && seat && m_seatIndex >= 0 &&
      seat->ToInt32() == m_seatIndex) {
    return 0;
  }
  return m_equity ? m_equity->OnMessage(sender, id, data) : -1;
}

void CTndPokerFlipsPlayerContainer::SetEquity(float percent, bool winning) {
  if (m_equity) m_equity->SetEquity(percent, winning);
}

void CTndPokerFlipsPlayerContainer::HideEquity() {
  if (m_equity) m_equity->Show(false);
}

void CTndPokerFlipsPlayerContainer::Rewind() {
  if (!m_current || !m_current->animation) return;
  m_current->animation->SetPlaying(false);
  m_current->animation->SetReverse(false);
  m_current->animation->SetCurrentFrame(0);
}

bool CTndPokerFlipsPlayerContainer::Show(bool show) {
  if (!m_stage || !m_current || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BuildForStage(m_stage);
    Rewind();
  } else {
    m_changePending = false;
    HideEquity();
  }
  SetVisible(m_current->root, show);
  m_shown = show;
  return true;
}

void CTndPokerFlipsPlayerContainer::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_equity) m_equity->SetOrientation(orientation, extra);
  if (!m_shown || !m_current) return;
  const CTndStageLock lock(m_stage);
  SetText(m_current->alias, "");
  SetVisible(m_current->strengthContainer, false);
  SetText(m_current->strengthText, "");
  SetVisible(m_current->strengthText, false);
  if (m_current->animation) m_current->animation->SetPlaying(false);
  SetVisible(m_current->root, false);
}

void CTndPokerFlipsPlayerContainer::Resize(int32_t orientation, libvint::IStage* stage) {
  if (m_equity) m_equity->Resize(orientation, stage);
  if (!stage) return;
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  BuildForStage(m_stage);
  ShowAvatar();
  ShowAlias();
  Rewind();
  if (m_current->strengthText) SetHandStrength(m_handStrength);
  SetVisible(m_current->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerFlipsPlayerContainer::GetRootObject() {
  return m_current ? m_current->root : nullptr;
}

}  // namespace tandu_pokerflips
