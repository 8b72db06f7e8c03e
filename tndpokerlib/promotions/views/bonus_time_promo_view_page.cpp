#include "tndpokerlib/promotions/views/bonus_time_promo_view_page.h"

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr const char* kDefaultPrefix = "defBonusTimePromoView";
constexpr int32_t kJackpotSitAndGoGames = 3;

template <class T>
T* PartAt(libvint::CDisplayObject* root, const CTndVariant* patterns, const char* key) {
  const CTndVariant* path = patterns != nullptr ? TndFindKey(*patterns, key) : nullptr;
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<T*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

TTndString<char> Localized(const TTndString<char>& id) {
  libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  return texts != nullptr ? texts->GetText(id, true) : id;
}

}  // namespace

CBonusTimePromoViewPage::CBonusTimePromoViewPage() = default;
CBonusTimePromoViewPage::~CBonusTimePromoViewPage() = default;

bool CBonusTimePromoViewPage::Create(IPromotionProviderItem* item,
                                     const std::shared_ptr<libvint::IDisplayObject>& parent,
                                     const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr) return false;
  const CTndVariant* configurationId = TndFindKey(item->GetCustomDefData(), "pageConfigurationDefId");
  if (configurationId == nullptr) return false;
  const CTndVariant* configuration = TndFindKey(*params, configurationId->ToString().c_str());
  if (configuration == nullptr || !TakeParent(item, parent, params)) return false;
  m_pageConfiguration = configuration;
  return true;
}

void CBonusTimePromoViewPage::SelectItem(IPromotionProviderItem* item) {
  m_bonusTime = nullptr;
  if (item != nullptr) item->QueryInterface(kBonusTimeItemInterfaceId, reinterpret_cast<void**>(&m_bonusTime));
}

TTndString<char> CBonusTimePromoViewPage::Theme() const {
  // An empty theme (no push yet) reads as the default one.
  TTndString<char> theme = m_bonusTime != nullptr ? m_bonusTime->GetTheme() : TTndString<char>();
  return theme.empty() ? TTndString<char>("default") : theme;
}

void CBonusTimePromoViewPage::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    if (!m_rootName.empty()) parts.root = TndFindStageChild(stage, m_rootName, "");
    if (parts.root == nullptr) {
      const CTndVariant* prefix = TndFindKey(*m_pageConfiguration, "pageContainerDefPrefix");
      const TTndString<char> name = prefix == nullptr                               ? TTndString<char>(kDefaultPrefix)
                                    : prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef()
                                                                                    : TTndString<char>();
      const std::shared_ptr<libvint::CDisplayObject> root =
          TndBuildPageRoot(stage, m_parentName, *m_params, name, orientation);
      if (!root) return false;
      if (m_rootName.empty()) m_rootName = root->GetName();
      parts.root = root.get();
    }
    FindParts(parts, orientation);
    return true;
  });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

void CBonusTimePromoViewPage::FindParts(SParts& parts, uint32_t orientation) {
  const CTndVariant* patterns = TndFindKey(*m_pageConfiguration, "childrenPatterns");
  const CTndVariant* set = nullptr;
  if (patterns != nullptr && patterns->GetType() == CTndVariant::TYPE_VECTOR) {
    const size_t index = orientation == 2 ? 1 : 0;
    if (index < patterns->Count()) set = patterns->GetVector()[index].get();
  }
  parts.expandButton = PartAt<libvint::CDisplayObject>(parts.root, set, "buttonExpandPrizes");
  parts.expandIndicator = PartAt<libvint::CImage>(parts.root, set, "imageExpandPrizesIndicator");
  parts.prizesContainer = PartAt<libvint::CDisplayObject>(parts.root, set, "containerPrizes");
  parts.prizes = PartAt<libvint::CTextField>(parts.root, set, "textPrizes");
  parts.description = PartAt<libvint::CTextField>(parts.root, set, "textDescription");
  parts.progress = PartAt<libvint::CTextField>(parts.root, set, "textProgress");
  parts.playEligibleButton = PartAt<libvint::CDisplayObject>(parts.root, set, "buttonPlayEligibleGame");
  parts.brokenGamesContainer = PartAt<libvint::CDisplayObject>(parts.root, set, "containerBrokenGames");
  parts.brokenGames = PartAt<libvint::CTextField>(parts.root, set, "textBrokenGames");
  parts.playBrokenButton = PartAt<libvint::CDisplayObject>(parts.root, set, "buttonPlayBrokenGames");
  parts.readMore = PartAt<libvint::CDisplayObject>(parts.root, set, "containerReadMoreLayout");
  parts.endDate = PartAt<libvint::CTextField>(parts.root, set, "textExpired");
  const CTndVariant* baseLinkId = TndFindKey(*m_pageConfiguration, "baseTagLinkId");
  if (parts.readMore == nullptr || baseLinkId == nullptr) return;
  const TTndString<char> theme = Theme();
  const TTndString<char> base = baseLinkId->ToString();
  TndAttachReadMore(parts.readMore,
                    theme == "default" ? base : TTndString<char>::Format("%s_%s", base.c_str(), theme.c_str()));
}

bool CBonusTimePromoViewPage::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_parts.Current() == nullptr) return false;
    Refresh();
    UpdateExpandPrizes();
  } else {
    ClearTexts();
  }
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, show);
  m_shown = show;
  return true;
}

void CBonusTimePromoViewPage::Refresh() {
  SParts* parts = m_parts.Current();
  SBonusTimePromoData data;
  if (parts == nullptr || m_bonusTime == nullptr || !m_bonusTime->GetTokenData(data)) return;
  TTndString<char> prizes;
  for (size_t i = 0; i < data.prizes.size(); ++i) {
    const TTndString<char> text = Localized(TTndString<char>::Format("bonustime.prizes.prize%d", data.prizes[i]));
    prizes += TTndString<char>::Format("%s- %s", i == 0 ? "" : "\n", text.c_str());
  }
  TndSetFieldText(parts->prizes, prizes);
  TndSetFieldText(parts->description, Localized("bonustime.text.description." + Theme()));
  const SPromotionProgress counter = m_bonusTime->GetCounter();
  TndSetFieldText(parts->progress, counter.total < 0 ? TTndString<char>()
                                                     : TTndString<char>::Format("%d/%d", counter.done, counter.total));
  TndSetShown(parts->progress, counter.total >= 0);
  const bool broken = data.brokenGame > 0;
  TndSetShown(parts->brokenGamesContainer, broken);
  TndSetFieldText(parts->brokenGames,
                  broken ? TTndString<char>::FormatIndexedArgs(Localized("bonustime.text.brokenGamesAvailable").c_str(),
                                                               TTndString<char>::Format("%d", data.brokenGame).c_str())
                         : TTndString<char>());
  TndSetFieldText(parts->endDate, TndFormatPromotionEndTime(m_bonusTime->GetEndTime()));
}

void CBonusTimePromoViewPage::UpdateExpandPrizes() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || parts->prizesContainer == nullptr) return;
  const bool expanded = parts->expandButton == nullptr || parts->expandButton->IsSelected();
  if (parts->expandIndicator != nullptr) parts->expandIndicator->SetFlipTextureV(expanded);
  TndSetShown(parts->prizes, expanded);
  TndSetShown(parts->prizesContainer, true);
}

int32_t CBonusTimePromoViewPage::OnExpandPrizesClicked() {
  SParts* parts = m_parts.Current();
  const CTndStageLock lock(m_stage);
  if (parts != nullptr && parts->expandButton != nullptr) {
    parts->expandButton->SetSelected(!parts->expandButton->IsSelected());
  }
  UpdateExpandPrizes();
  return 0;
}

int32_t CBonusTimePromoViewPage::OnPlayEligibleGameClicked() {
  const int32_t game = m_bonusTime != nullptr ? m_bonusTime->GetEligibleGame(kJackpotSitAndGoGames) : 0;
  if (game != 0) {
    CTndVariant data;
    data.SetKey("selectGameId", game);
    TndPostPromotionToMainWindow(VRM_TNDPOKERLIB_SELECT_GAME, data);
  }
  return 0;
}

int32_t CBonusTimePromoViewPage::OnPlayBrokenGamesClicked() {
  TTndString<char> id;
  if (m_parts.Current() != nullptr && m_item != nullptr && m_item->GetId(id)) {
    CTndVariant data;
    data.SetKey("promoGameId", id);
    TndPostPromotionToEveryWindow(VRM_TNDPOKERLIB_OPEN_PROMO_GAME, data);
  }
  return 0;
}

void CBonusTimePromoViewPage::ClearTexts() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  TndSetFieldText(parts->description, TTndString<char>());
  TndSetFieldText(parts->progress, TTndString<char>());
  TndSetFieldText(parts->brokenGames, TTndString<char>());
  TndSetFieldText(parts->endDate, TTndString<char>());
}

void CBonusTimePromoViewPage::SetOrientation(uint32_t) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return;
  m_prizesExpanded = parts->expandButton != nullptr && parts->expandButton->IsSelected();
  TndSetShown(parts->root, false);
  ClearTexts();
}

void CBonusTimePromoViewPage::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BindStage(stage, orientation);
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  Refresh();
  if (parts->expandButton != nullptr) parts->expandButton->SetSelected(m_prizesExpanded);
  UpdateExpandPrizes();
  TndSetShown(parts->root, true);
}

int32_t CBonusTimePromoViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return -1;
  if (id == kClick && sender != nullptr) {
    if (TndIsSender(sender, parts->expandButton)) return OnExpandPrizesClicked();
    if (TndIsSender(sender, parts->playEligibleButton)) return OnPlayEligibleGameClicked();
    if (TndIsSender(sender, parts->playBrokenButton)) return OnPlayBrokenGamesClicked();
    return -1;
  }
  if (sender == nullptr &&
      (id == VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED || id == libvint::VRM_LIBVINT_LANGUAGE_LOADED)) {
    const CTndStageLock lock(m_stage);
    Refresh();
  }
  return -1;
}

bool CBonusTimePromoViewPage::GetBannerTextures(CTndVariant& out) {
  if (m_bonusTime == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_bonusTime->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr || textures->GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* themed = TndFindKey(*textures, Theme().c_str());
  if (themed == nullptr) return false;
  out = *themed;
  return true;
}

}  // namespace tndpokerlib
