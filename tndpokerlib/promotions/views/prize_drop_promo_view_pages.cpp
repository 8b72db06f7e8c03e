#include "tndpokerlib/promotions/views/prize_drop_promo_view_pages.h"

#include <algorithm>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_prize_drop_promo_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace tndpokerlib {

namespace {

constexpr const char* kDefaultPrefix = "defPrizeDropPromoView";
constexpr const char* kDefaultVariables = "variablesPrizeDropPromoView";

// A missing text is empty, never its id.
TTndString<char> Localized(const TTndString<char>& id) {
  libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  return texts != nullptr ? texts->GetText(id, false) : TTndString<char>();
}

template <class T>
T* ChildAt(libvint::CDisplayObject* item, const CTndVariant& patterns, const char* key) {
  const TTndString<char> path = TndRecord::TextOf(TndRecord::MemberPointer(patterns, key));
  if (item == nullptr || path.empty()) return nullptr;
  return dynamic_cast<T*>(libvint::TndGetChildByIndexPath(item, path).get());
}

void Paint(libvint::CTextField* field, const TTndString<char>& text, uint32_t colour) {
  if (field == nullptr) return;
  field->SetText(text);
  field->SetColor(colour);
}

void ReadColour(const CTndVariant& variables, const char* key, uint32_t& colour) {
  if (const CTndVariant* value = TndFindKey(variables, key)) colour = TndReadColour(*value, colour);
}

}  // namespace

CPrizeDropPromoViewPages::CPrizeDropPromoViewPages(ITndPokerAppDB* store, ITndAppGlobalThemeService* theme)
    : m_store(store), m_theme(theme) {
  if (m_theme == nullptr) TndQueryPokerService(kAppGlobalThemeServiceGuid, &m_theme);
}

CPrizeDropPromoViewPages::~CPrizeDropPromoViewPages() = default;

bool CPrizeDropPromoViewPages::Create(IPromotionProviderItem* item,
                                      const std::shared_ptr<libvint::IDisplayObject>& parent,
                                      const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  const CTndVariant& custom = item->GetCustomDefData();
  const CTndVariant* prefixValue = TndFindKey(custom, "containerDefPrefix");
  const TTndString<char> prefix = prefixValue == nullptr
                                      ? TTndString<char>(kDefaultPrefix)
                                      : TndRecord::TextOf(TndRecord::MemberPointer(custom, "containerDefPrefix"));
  const TTndString<char> variablesName = TndFindKey(custom, "varsKey") == nullptr
                                             ? TTndString<char>(kDefaultVariables)
                                             : TndRecord::TextOf(TndRecord::MemberPointer(custom, "varsKey"));
  const CTndVariant* landscape = TndFindKey(*params, (prefix + "Landscape").c_str());
  if (landscape == nullptr) return false;
  m_definitions[1] = *landscape;
  if (const CTndVariant* portrait = TndFindKey(*params, (prefix + "Portrait").c_str())) m_definitions[0] = *portrait;
  if (const CTndVariant* variables = TndFindKey(*params, variablesName.c_str())) {
    if (const CTndVariant* colours = TndFindKey(*variables, "itemWidgetColors")) {
      for (const TndVariantPtr& colour : colours->GetVector()) {
        m_colours.tierWidgets.push_back(TndReadColour(*colour, 0xFFFFFFFF));
      }
    }
    ReadColour(*variables, "itemTextValuesNormalColor", m_colours.valuesNormal);
    ReadColour(*variables, "itemTextValuesDisabledColor", m_colours.valuesFinished);
    ReadColour(*variables, "itemTextHeadersNormalColor", m_colours.headersNormal);
    ReadColour(*variables, "itemTextHeadersDisabledColor", m_colours.headersFinished);
    ReadColour(*variables, "itemTextPrizeNormalColor", m_colours.prize);
  }
  if (m_store == nullptr) m_store = TndGetPokerDataStore();
  m_table = FindTable<ITndPokerDBPrizeDropPromoTable>(m_store, kPrizeDropPromoTableGuid);
  return TakeParent(item, parent, params);
}

void CPrizeDropPromoViewPages::SelectItem(IPromotionProviderItem* item) { m_item = item; }

const CTndVariant* CPrizeDropPromoViewPages::ThemeProperty(const char* key) const {
  CTndVariant* found = nullptr;
  if (m_theme == nullptr || !m_theme->GetThemeProperty(key, &found)) return nullptr;
  return found;
}

void CPrizeDropPromoViewPages::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) { return BindParts(stage, parts, orientation); });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

bool CPrizeDropPromoViewPages::BindParts(libvint::IStage* stage, SParts& parts, uint32_t orientation) {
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
  const CTndVariant* patternsValue = TndFindKey(parts.root->GetTag(), "itemChildrenPatterns");
  const CTndVariant patterns = patternsValue != nullptr ? *patternsValue : CTndVariant();
  const CTndVariant* icons = ThemeProperty("prizeDropCPViewTierIconTextureIds");
  const std::vector<libvint::CDisplayObject*> items = TndCollectNumberedChildren(stage, m_rootName, "Item", 0);
  for (size_t i = 0; i < items.size(); ++i) {
    STier tier;
    tier.item = items[i];
    BindTier(tier, i, patterns, icons);
    parts.tiers.push_back(tier);
  }
  return true;
}

void CPrizeDropPromoViewPages::BindTier(STier& tier, size_t index, const CTndVariant& patterns,
                                        const CTndVariant* icons) {
  tier.icon = ChildAt<libvint::CImage>(tier.item, patterns, "icon");
  tier.progress = ChildAt<libvint::CTextField>(tier.item, patterns, "textProgress");
  tier.info = ChildAt<libvint::CTextField>(tier.item, patterns, "textInfo");
  tier.gamesTitle = ChildAt<libvint::CTextField>(tier.item, patterns, "textGamesTitle");
  tier.gamesValue = ChildAt<libvint::CTextField>(tier.item, patterns, "textGamesValue");
  tier.rewardTitle = ChildAt<libvint::CTextField>(tier.item, patterns, "textReward");
  tier.rewardValue = ChildAt<libvint::CTextField>(tier.item, patterns, "textRewardValue");
  if (tier.icon != nullptr) {
    const bool listed = icons != nullptr && icons->GetType() == CTndVariant::TYPE_VECTOR && index < icons->Count();
    if (listed) {
      const CTndVariant& name = *icons->GetVector()[index];
      tier.icon->SetTextureByName(name.GetType() == CTndVariant::TYPE_STRING ? name.GetStringRef()
                                                                             : TTndString<char>());
    } else if (index < m_colours.tierWidgets.size()) {
      tier.icon->SetColor(m_colours.tierWidgets[index]);
    }
  }
  for (libvint::CTextField* field : {tier.progress, tier.info, tier.gamesValue}) {
    if (field != nullptr) field->SetColor(m_colours.valuesNormal);
  }
  for (libvint::CTextField* field : {tier.gamesTitle, tier.rewardTitle}) {
    if (field != nullptr) field->SetColor(m_colours.headersNormal);
  }
  if (tier.rewardValue != nullptr) tier.rewardValue->SetColor(m_colours.prize);
}

bool CPrizeDropPromoViewPages::Show(bool show) {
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

void CPrizeDropPromoViewPages::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_table == nullptr) return;
  for (size_t i = 0; i < parts->tiers.size(); ++i) UpdateTierView(static_cast<uint32_t>(i));
  const uint64_t end = std::min<uint64_t>(m_table->GetEndTime(), std::numeric_limits<int64_t>::max());
  TndSetFieldText(parts->endDate, TndFormatPromotionEndTime(static_cast<int64_t>(end)));
}

void CPrizeDropPromoViewPages::UpdateTierView(uint32_t index) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_table == nullptr || index >= parts->tiers.size()) return;
  const int32_t key = TndClampToInt32(index);
  const TndVariantPtr record = m_table->GetTier(key);
  // A tier the table does not report keeps its last state.
  if (!record || record->GetType() != CTndVariant::TYPE_MAP || record->Count() == 0) return;
  STier& tier = parts->tiers[index];
  const SPromotionProgress awards = m_table->GetTierAwards(key);
  if (awards.total < 1) {
    TndSetShown(tier.item, false);
    return;
  }
  const bool finished = awards.done == awards.total;
  const uint32_t values = finished ? m_colours.valuesFinished : m_colours.valuesNormal;
  const uint32_t headers = finished ? m_colours.headersFinished : m_colours.headersNormal;
  Paint(tier.progress, TTndString<char>::Format("%d/%d", awards.done, awards.total), values);
  const TTndString<char> info =
      finished ? Localized("promo.prizeDrop.winsOver")
               : TTndString<char>::FormatIndexedArgs(
                     Localized("promo.prizeDropPopup.progressInfoTemplate").c_str(),
                     Localized(TTndString<char>::Format("promo.prizeDropPopup.tierName%d", key)).c_str());
  Paint(tier.info, info, values);
  if (tier.gamesTitle != nullptr) tier.gamesTitle->SetColor(headers);
  TndSetShown(tier.gamesTitle, !finished);
  if (finished) {
    Paint(tier.gamesValue, Localized("promo.prizeDrop.stakesOver"), m_colours.valuesFinished);
  } else {
    Paint(tier.gamesValue, TndRecord::TextOf(TndRecord::MemberPointer(*record, "hrgames")), m_colours.valuesNormal);
  }
  if (tier.rewardTitle != nullptr) tier.rewardTitle->SetColor(headers);
  TndSetShown(tier.rewardTitle, !finished);
  if (!finished)
    Paint(tier.rewardValue, TndRecord::TextOf(TndRecord::MemberPointer(*record, "hrprize")), m_colours.prize);
  TndSetShown(tier.rewardValue, !finished);
  TndSetShown(tier.item, true);
}

void CPrizeDropPromoViewPages::SetOrientation(uint32_t) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr || parts->root == nullptr) return;
  parts->root->SetFocused(false);
  parts->root->SetVisible(false);
}

void CPrizeDropPromoViewPages::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(stage);
  BindStage(stage, orientation);
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  Refresh();
  parts->root->SetFocused(true);
  parts->root->SetVisible(true);
}

int32_t CPrizeDropPromoViewPages::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (sender != nullptr || !m_shown || m_parts.Current() == nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED && m_table != nullptr && !m_table->IsRunning()) {
    Show(false);
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED || id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
    const CTndStageLock lock(m_stage);
    Refresh();
  }
  return -1;
}

bool CPrizeDropPromoViewPages::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  const CTndVariant* themed = ThemeProperty("cpViewBannerTextures");
  if (themed != nullptr && themed->GetType() == CTndVariant::TYPE_MAP) {
    if (const CTndVariant* banners = TndFindKey(*themed, "prizeDropPromoBanners")) {
      out = *banners;
      return true;
    }
  }
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

}  // namespace tndpokerlib
