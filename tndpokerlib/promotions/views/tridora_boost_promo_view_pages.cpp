#include "tndpokerlib/promotions/views/tridora_boost_promo_view_pages.h"

#include <cstdlib>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/idevice.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/promotions/itrido_boost_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {

namespace {

constexpr const char* kDefaultPrefix = "defTridoraBoostPromoView";
constexpr const char* kConfiguration = "defTridoraBoostPromoViewConfiguration";

// Numbers truncated, texts by their leading digits.
int32_t TierNumber(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING)
    return static_cast<int32_t>(std::strtol(value.GetStringRef().c_str(), nullptr, 10));
  return value.ToInt32();
}

TTndString<char> PathOf(const CTndVariant& patterns, const char* key) {
  const CTndVariant* path = TndFindKey(patterns, key);
  return path != nullptr && path->GetType() == CTndVariant::TYPE_STRING ? path->GetStringRef() : TTndString<char>();
}

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject* root, const TTndString<char>& path) {
  if (root == nullptr || path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

void SetLangId(libvint::CTextField* field, const TTndString<char>& prefix, int32_t tier) {
  if (field == nullptr || prefix.empty()) return;
  field->SetLangIdText(TTndString<char>::Format("%s%d", prefix.c_str(), tier));
}

}  // namespace

CTridoraBoostPromoViewPages::CTridoraBoostPromoViewPages() = default;
CTridoraBoostPromoViewPages::~CTridoraBoostPromoViewPages() = default;

bool CTridoraBoostPromoViewPages::Create(IPromotionProviderItem* item,
                                         const std::shared_ptr<libvint::IDisplayObject>& parent,
                                         const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  const CTndVariant& custom = item->GetCustomDefData();
  const CTndVariant* prefixValue = TndFindKey(custom, "containerDefPrefix");
  const TTndString<char> prefix = prefixValue == nullptr ? TTndString<char>(kDefaultPrefix)
                                  : prefixValue->GetType() == CTndVariant::TYPE_STRING ? prefixValue->GetStringRef()
                                                                                       : TTndString<char>();
  const CTndVariant* landscape = TndFindKey(*params, (prefix + "Landscape").c_str());
  if (landscape == nullptr) return false;
  const CTndVariant* configuration = TndFindKey(*params, kConfiguration);
  const CTndVariant* patterns = configuration != nullptr ? TndFindKey(*configuration, "childrenPatterns") : nullptr;
  const CTndVariant* landscapePatterns = patterns != nullptr ? TndFindKey(*patterns, "landscape") : nullptr;
  const bool desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  const CTndVariant* portraitPatterns = patterns != nullptr ? TndFindKey(*patterns, "portrait") : nullptr;
  if (landscapePatterns == nullptr || (!desktop && portraitPatterns == nullptr)) return false;
  m_definitions[1] = *landscape;
  if (const CTndVariant* portrait = TndFindKey(*params, (prefix + "Portrait").c_str())) m_definitions[0] = *portrait;
  if (const CTndVariant* tiers = TndFindKey(custom, "availableTiers")) {
    for (const TndVariantPtr& tier : tiers->GetVector()) m_tiers.push_back(TierNumber(*tier));
  }
  if (const CTndVariant* value = TndFindKey(custom, "prefixLangIdInfoText")) m_infoPrefix = value->ToString();
  if (const CTndVariant* value = TndFindKey(custom, "prefixLangIdGamesValue")) m_gamesPrefix = value->ToString();
  if (const CTndVariant* value = TndFindKey(custom, "prefixLangIdRewardValue")) m_rewardPrefix = value->ToString();
  if (const CTndVariant* colours = TndFindKey(*configuration, "itemWidgetColors")) {
    for (const TndVariantPtr& colour : colours->GetVector()) m_colours.push_back(TndReadColour(*colour, 0xFFFFFFFF));
  }
  m_patterns[1] = *landscapePatterns;
  if (!desktop) m_patterns[0] = *portraitPatterns;
  item->QueryInterface(kTridoBoostItemInterfaceId, reinterpret_cast<void**>(&m_boost));
  return TakeParent(item, parent, params);
}

void CTridoraBoostPromoViewPages::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    if (!m_rootName.empty()) parts.root = TndFindStageChild(stage, m_rootName, "");
    if (parts.root == nullptr) {
      const CTndVariant& definition = m_definitions[orientation == 2 ? 1 : 0];
      auto* parent = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_parentName));
      libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
      if (definition.GetType() != CTndVariant::TYPE_MAP || definition.Count() == 0 || parent == nullptr ||
          creator == nullptr) {
        return false;
      }
      const std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(definition);
      if (!root) return false;
      if (m_rootName.empty()) m_rootName = root->GetName();
      root->SetVisible(false);
      parent->AddChild(root, true);
      parts.root = root.get();
    }
    parts.readMore = TndFindStageChild(stage, m_rootName, "ReadMoreLayout");
    TndAttachReadMore(parts.readMore, TTndString<char>());
    parts.endDate = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_rootName, "TextExpiredValue"));
    BindTiers(stage, parts, orientation);
    return true;
  });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

void CTridoraBoostPromoViewPages::BindTiers(libvint::IStage* stage, SParts& parts, uint32_t orientation) {
  const CTndVariant& patterns = m_patterns[orientation == 2 ? 1 : 0];
  const TTndString<char> iconPath = PathOf(patterns, "icon");
  const TTndString<char> infoPath = PathOf(patterns, "textInfo");
  const TTndString<char> gamesPath = PathOf(patterns, "textGamesValue");
  const TTndString<char> rewardPath = PathOf(patterns, "textRewardValue");
  for (const int32_t tier : m_tiers) {
    libvint::CDisplayObject* item =
        TndFindStageChild(stage, TTndString<char>::Format("%sItem%d", m_rootName.c_str(), tier), "");
    if (item == nullptr) break;
    STier bound;
    bound.item = item;
    bound.icon = ChildAt(item, iconPath);
    if (bound.icon != nullptr && tier >= 0 && static_cast<size_t>(tier) < m_colours.size()) {
      bound.icon->SetColor(m_colours[static_cast<size_t>(tier)]);
    }
    bound.info = dynamic_cast<libvint::CTextField*>(ChildAt(item, infoPath));
    bound.games = dynamic_cast<libvint::CTextField*>(ChildAt(item, gamesPath));
    bound.reward = dynamic_cast<libvint::CTextField*>(ChildAt(item, rewardPath));
    SetLangId(bound.info, m_infoPrefix, tier);
    SetLangId(bound.games, m_gamesPrefix, tier);
    SetLangId(bound.reward, m_rewardPrefix, tier);
    item->SetVisible(true);
    parts.tiers.push_back(bound);
  }
}

bool CTridoraBoostPromoViewPages::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_parts.Current() == nullptr) return false;
    Refresh();
  }
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, show);
  m_shown = show;
  return true;
}

void CTridoraBoostPromoViewPages::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_boost == nullptr) return;
  TndSetFieldText(parts->endDate, TndFormatPromotionEndTime(m_boost->GetEndTime()));
}

void CTridoraBoostPromoViewPages::SetOrientation(uint32_t) {
  if (m_shown && m_parts.Current() != nullptr) TndSetShown(m_parts.Current()->root, false);
}

void CTridoraBoostPromoViewPages::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BindStage(stage, orientation);
  if (m_parts.Current() == nullptr) return;
  Refresh();
  TndSetShown(m_parts.Current()->root, true);
}

int32_t CTridoraBoostPromoViewPages::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr && m_shown) {
    const CTndStageLock lock(m_stage);
    Refresh();
  }
  return -1;
}

bool CTridoraBoostPromoViewPages::GetBannerTextures(CTndVariant& out) {
  if (m_boost == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_boost->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

}  // namespace tndpokerlib
