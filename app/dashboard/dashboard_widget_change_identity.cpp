#include "app/dashboard/dashboard_widget_change_identity.h"

#include <string>

#include "foundation/record_members.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/net/ipoker_token_data.h"

bool CDashboardWidgetChangeIdentity::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardViewWidgetControlBase::LoadDefinition(data)) return false;
  int32_t alternative = 0;
  if (TndRecord::ReadNumber(TndRecord::MemberPointer(&data, "clickAlternativeMessageId"), alternative) ==
      TndRecord::ENumberRead::FOUND)
    m_clickAlternativeMessageId = alternative;
  if (const CTndVariant* show = TndRecord::MemberPointer(&data, "showPlayerProfileAvatars"))
    m_showPlayerProfileAvatars = TndRecord::IsNumberOrBool(*show) && show->ToBool();
  if (const CTndVariant* ids = TndRecord::MemberPointer(&data, "showAvatars");
      ids != nullptr && ids->GetType() == CTndVariant::TYPE_VECTOR) {
    m_showAvatars.clear();
    for (const TndVariantPtr& id : ids->GetVector()) {
      uint32_t avatar = 0;
      // A value that is no avatar id counts as the empty avatar 0.
      if (id) TndRecord::ReadNumber(id.get(), avatar);
      m_showAvatars.push_back(avatar);
    }
  }
  return true;
}

void CDashboardWidgetChangeIdentity::OnLayoutCreated(libvint::IStage*, int32_t, SLayout& layout) {
  auto& identity = static_cast<SIdentityLayout&>(layout);
  for (int32_t n = 0;; ++n) {
    const std::string name = "Avatar" + std::to_string(n);
    auto* avatar = dynamic_cast<tndpokerlib::CTndPokerAvatar*>(FindUnder(layout, name.c_str()));
    if (avatar == nullptr) break;
    identity.avatars.push_back(avatar);
  }
}

void CDashboardWidgetChangeIdentity::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<SIdentityLayout*>(CurrentLayout());
  if (layout == nullptr) return;
  std::vector<uint32_t> ids = m_showAvatars;
  const size_t avatars = layout->avatars.size();
  if (m_showPlayerProfileAvatars && m_playerProfile != nullptr) {
    const std::vector<tndpokerlib::__SPlayerIdentityRecord__> identities = m_playerProfile->GetIdentities();
    if (identities.size() > avatars) {
      ids.clear();
      for (size_t i = 1; i < identities.size(); ++i)
        ids.push_back(identities[i].avatarId > 0 ? static_cast<uint32_t>(identities[i].avatarId) : 0);
    }
  }
  for (size_t i = 0; i < avatars; ++i) {
    tndpokerlib::CTndPokerAvatar* avatar = layout->avatars[i];
    if (i < ids.size()) {
      avatar->SetAvatarId(ids[i]);
      avatar->SetVisible(true);
    } else {
      avatar->ResetAvatar();
      avatar->SetVisible(false);
    }
  }
}

int32_t CDashboardWidgetChangeIdentity::OnClick() {
  if (m_playerProfile != nullptr && m_tokenData != nullptr && m_clickAlternativeMessageId > 0 &&
      m_playerProfile->GetIdentities().size() >= m_tokenData->GetMaxIdentities()) {
    PostClickMessage(m_clickAlternativeMessageId, CTndVariant());
    return 0;
  }
  if (GetClickMessageId() != 0) PostClickMessage(GetClickMessageId(), ClickMessageParam());
  return 0;
}

void CDashboardWidgetChangeIdentity::OnOrientationChanging(int32_t) {
  auto* layout = static_cast<SIdentityLayout*>(CurrentLayout());
  m_previousAvatars = layout != nullptr ? layout->avatars : std::vector<tndpokerlib::CTndPokerAvatar*>();
}

void CDashboardWidgetChangeIdentity::ReleaseAvatars(const std::vector<tndpokerlib::CTndPokerAvatar*>* avatars) {
  auto* layout = static_cast<SIdentityLayout*>(CurrentLayout());
  if (layout == nullptr) return;
  for (tndpokerlib::CTndPokerAvatar* avatar : avatars != nullptr ? *avatars : layout->avatars) avatar->ResetAvatar();
}
