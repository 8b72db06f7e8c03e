#include "minigames/pokerflips/lumora_flips_prize_ladder_ctrl.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/query_poker_service.h"

namespace tandu_pokerflips {

namespace {

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  const CTndVariant* path = TndRecord::MemberPointer(&patterns, key);
  if (!root || !path) return nullptr;
  const TTndString<char> text = TndRecord::Text(*path);
  if (text.empty()) return root;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, text).get());
}

// A whole number from a number, a decimal text or a truth value; 0 otherwise.
int32_t WholeNumber(const CTndVariant* value, int32_t fallback) {
  if (!value) return fallback;
  if (value->GetType() == CTndVariant::TYPE_STRING) return std::atoi(value->ToString().c_str());
  if (!TndRecord::IsNumberOrBool(*value)) return 0;
  return static_cast<int32_t>(value->ToDouble());
}

}  // namespace

CTndLumoraFlipsPrizeLadderCtrl::CTndLumoraFlipsPrizeLadderCtrl() {
  tndpokerlib::ITndPokerTextureServices* textures = nullptr;
  if (tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerTextureServicesGuid, &textures)) m_textures = textures;
}

bool CTndLumoraFlipsPrizeLadderCtrl::LoadConfiguration(const CTndVariant& configuration,
                                                       const CTndVariant& definitions) {
  m_villainNormalColour = TndRecord::UInt32Member(configuration, "colorVillainItemNormal", m_villainNormalColour);
  // The keys as the definitions spell them.
  m_villainCurrentColour = TndRecord::UInt32Member(configuration, "colorVillaiItemCurrent", m_villainCurrentColour);
  m_topVillainAvatarId =
      WholeNumber(TndRecord::MemberPointer(&configuration, "avatarIdVillainTop"), m_topVillainAvatarId);
  m_lowestVillainAvatarId =
      WholeNumber(TndRecord::MemberPointer(&configuration, "avatatIdVillainLowest"), m_lowestVillainAvatarId);
  m_lowestVillainAvatarId = std::min(m_lowestVillainAvatarId, m_topVillainAvatarId);
  m_villainsBarName = TndRecord::TextMember(configuration, "villainsBarUIControlId");
  m_villainItemPrefix = TndRecord::TextMember(configuration, "villainsBarUIControlItemDefPrefix");
  if (!m_villainItemPrefix.empty()) {
    const CTndVariant* item = TndRecord::MemberPointer(&definitions, (m_villainItemPrefix + "Landscape").c_str());
    m_hasVillainItem = item && TndRecord::IsMap(*item);
    if (m_hasVillainItem) m_villainItemDefinition.DeepCopyFrom(*item);
  }
  return true;
}

std::unique_ptr<CTndPokerFlipsPrizeLadderCtrl::SDisplayObjectsSet>
CTndLumoraFlipsPrizeLadderCtrl::CreateDisplayObjectsSet() {
  return std::make_unique<SLumoraFlipsDisplayObjectsSet>();
}

std::unique_ptr<CTndPokerFlipsPrizeLadderCtrl::SItemDisplayObjectsSet>
CTndLumoraFlipsPrizeLadderCtrl::CreateItemDisplayObjectsSet() {
  return std::make_unique<SLumoraFlipsItemDisplayObjectsSet>();
}

void CTndLumoraFlipsPrizeLadderCtrl::BuildStageExtras(libvint::IStage* stage, int32_t, SDisplayObjectsSet& set) {
  auto& lumora = static_cast<SLumoraFlipsDisplayObjectsSet&>(set);
  if (!m_villainsBarName.empty()) {
    lumora.villainsBar = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_villainsBarName));
  }
  const CTndVariant& patterns = GetChildrenPatterns();
  libvint::CDisplayObject* container = ChildAt(lumora.villainsBar, patterns, "containerVillainsItems");
  if (!container) container = lumora.villainsBar;
  libvint::CDisplayObjectsCreator* creator = nullptr;
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) creator = boss->GetDisplayObjectsCreator();
  if (GetCreator()) creator = GetCreator();
  for (int32_t i = 0; i < static_cast<int32_t>(set.items.size()); ++i) {
    auto& ticket = static_cast<SLumoraFlipsItemDisplayObjectsSet&>(*set.items[static_cast<size_t>(i)]);
    libvint::CDisplayObject* root = ticket.item.get();
    if (container && creator && m_hasVillainItem) {
      if (std::shared_ptr<libvint::CDisplayObject> villain = creator->CreateFromDefinition(m_villainItemDefinition)) {
        // Each at the front: the villains end in reverse ticket order.
        container->AddChildAt(villain, 0);
        ticket.villainIndicator = villain.get();
        root = villain.get();
      }
    }
    if (libvint::CDisplayObject* indicator = ChildAt(root, patterns, "itemContainerVillainIndicator")) {
      ticket.villainIndicator = indicator;
    }
    ticket.currentLevelHighlight = ChildAt(root, patterns, "itemImageVillainCurrentLevelHighlight");
    ticket.villainAvatar = dynamic_cast<tndpokerlib::CTndPokerAvatar*>(ChildAt(root, patterns, "itemVillainAvatar"));
    ticket.avatarBackground = ChildAt(root, patterns, "itemImageVillainAvatarBackground");
    ticket.wonLevelIndicator = ChildAt(root, patterns, "itemImageVillainWonLevelIndicator");
    ticket.stencilContainer = ChildAt(root, patterns, "itemContainerRenderUseStencil");
    if (ticket.stencilContainer) ticket.stencilContainer->SetStencilRef(i + 1);
  }
}

void CTndLumoraFlipsPrizeLadderCtrl::UpdateItemExtras(int32_t index, SItemDisplayObjectsSet& item, const SLevelTexts&) {
  auto& ticket = static_cast<SLumoraFlipsItemDisplayObjectsSet&>(item);
  if (ticket.villainAvatar) {
    ticket.villainAvatar->SetAvatarId(
        static_cast<uint32_t>(std::max(m_topVillainAvatarId - index, m_lowestVillainAvatarId)));
  }
  if (ticket.wonLevelIndicator) ticket.wonLevelIndicator->SetVisible(IsWon(index));
  const int32_t count = GetLevelCount();
  const int32_t firstWon = GetFirstWonItem();
  const bool current = (index < count - 1 && firstWon == index + 1) || (index == count - 1 && firstWon < 0);
  if (ticket.currentLevelHighlight) ticket.currentLevelHighlight->SetVisible(current);
  if (ticket.avatarBackground)
    ticket.avatarBackground->SetColor(current ? m_villainCurrentColour : m_villainNormalColour);
  if (ticket.villainIndicator) ticket.villainIndicator->SetVisible(true);
}

void CTndLumoraFlipsPrizeLadderCtrl::HideItemExtras(int32_t index) {
  if (const SLumoraFlipsItemDisplayObjectsSet* ticket = GetVillain(index)) {
    if (ticket->villainIndicator) ticket->villainIndicator->SetVisible(false);
  }
}

void CTndLumoraFlipsPrizeLadderCtrl::OnAfterShow() {
  // Hidden with the ladder, shown with it again.
  if (libvint::CDisplayObject* bar = GetVillainsBar()) bar->SetVisible(true);
}

void CTndLumoraFlipsPrizeLadderCtrl::OnHidden() {
  if (libvint::CDisplayObject* bar = GetVillainsBar()) bar->SetVisible(false);
  ReleaseVillainAvatars();
}

void CTndLumoraFlipsPrizeLadderCtrl::ReleaseVillainAvatars() {
  SDisplayObjectsSet* set = GetCurrentSet();
  if (!set) return;
  for (const auto& item : set->items) {
    auto& ticket = static_cast<SLumoraFlipsItemDisplayObjectsSet&>(*item);
    if (ticket.villainAvatar) ticket.villainAvatar->ReleaseAvatar();
  }
}

void CTndLumoraFlipsPrizeLadderCtrl::SetOrientation(int32_t orientation, int32_t extra) {
  CTndPokerFlipsPrizeLadderCtrl::SetOrientation(orientation, extra);
  if (!IsShown() || !GetCurrentSet()) return;
  tndpokerlib::CTndStageLock lock(GetStage());
  if (libvint::CDisplayObject* bar = GetVillainsBar()) bar->SetVisible(false);
  // Held through the change, so the rebuilt villains find their pictures.
  if (m_textures) m_textures->SetKeepAvatarTextures(true);
  m_releaseTexturesOnResize = true;
  ReleaseVillainAvatars();
}

void CTndLumoraFlipsPrizeLadderCtrl::Resize(int32_t orientation, libvint::IStage* stage) {
  CTndPokerFlipsPrizeLadderCtrl::Resize(orientation, stage);
  if (!IsShown() || !GetStage()) return;
  tndpokerlib::CTndStageLock lock(GetStage());
  if (m_releaseTexturesOnResize && m_textures) m_textures->SetKeepAvatarTextures(false);
  m_releaseTexturesOnResize = false;
  if (libvint::CDisplayObject* bar = GetVillainsBar()) bar->SetVisible(true);
}

const CTndLumoraFlipsPrizeLadderCtrl::SLumoraFlipsItemDisplayObjectsSet* CTndLumoraFlipsPrizeLadderCtrl::GetVillain(
    int32_t index) const {
  SDisplayObjectsSet* set = GetCurrentSet();
  if (!set || index < 0 || index >= static_cast<int32_t>(set->items.size())) return nullptr;
  return static_cast<const SLumoraFlipsItemDisplayObjectsSet*>(set->items[static_cast<size_t>(index)].get());
}

libvint::CDisplayObject* CTndLumoraFlipsPrizeLadderCtrl::GetVillainsBar() const {
  SDisplayObjectsSet* set = GetCurrentSet();
  return set ? static_cast<SLumoraFlipsDisplayObjectsSet*>(set)->villainsBar : nullptr;
}

}  // namespace tandu_pokerflips
