#include "tndpokerlib/promotions/views/sports_predictor_promo_view_page.h"

#include <algorithm>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/isports_predictor_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/isports_predictor_promo_predictions_view.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr uint32_t kTimer = 275;
constexpr int32_t kRefreshMs = 60000;
constexpr const char* kDefaultPrefix = "defSportsPredictorPromoView";
constexpr const char* kSection = "sportspredictor";
constexpr int64_t kDay = 86400;

// A pair of definition values, portrait then landscape; unset unless a list of two.
void ReadPair(const CTndVariant& configuration, const char* key, const CTndVariant* (&out)[2]) {
  const CTndVariant* pair = TndFindKey(configuration, key);
  if (pair == nullptr || pair->GetType() != CTndVariant::TYPE_VECTOR || pair->Count() != 2) return;
  out[0] = pair->GetVector()[0].get();
  out[1] = pair->GetVector()[1].get();
}

size_t OrientationIndex() { return libvint::CDevice::GetInstance()->GetOrientation() == 2 ? 1 : 0; }

template <class T>
T* Find(libvint::IStage* stage, const TTndString<char>& prefix, const char* suffix) {
  return dynamic_cast<T*>(TndFindStageChild(stage, prefix, suffix));
}

template <class T>
T* PartAt(libvint::CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  const CTndVariant* path = TndFindKey(patterns, key);
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<T*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

TTndString<char> Number(int64_t value) { return TTndString<char>::Format("%d", TndClampToInt32(value)); }

}  // namespace

CSportsPredictorPromoViewPage::CSportsPredictorPromoViewPage() = default;
CSportsPredictorPromoViewPage::~CSportsPredictorPromoViewPage() = default;

bool CSportsPredictorPromoViewPage::Create(IPromotionProviderItem* item,
                                           const std::shared_ptr<libvint::IDisplayObject>& parent,
                                           const CTndVariant* params) {
  if (!parent || item == nullptr || params == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  const CTndVariant* configurationId = TndFindKey(item->GetCustomDefData(), "pageConfigurationDefId");
  if (configurationId == nullptr || configurationId->GetType() != CTndVariant::TYPE_STRING) return false;
  m_configuration = TndFindKey(*params, configurationId->GetStringRef().c_str());
  if (m_configuration == nullptr) return false;
  m_buttonLabelId = TndFindKey(*m_configuration, "langIdPageHeaderCustomButtonLabel");
  ReadPair(*m_configuration, "childrenPatterns", m_prizeItemPatterns);
  ReadPair(*m_configuration, "customButtonInHeaderProperties", m_buttonProperties);
  if (const CTndVariant* prefix = TndFindKey(*m_configuration, "legPrizesItemDefPrefix")) {
    m_prizeItemPrefix = prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef() : TTndString<char>();
  }
  if (const CTndVariant* colour = TndFindKey(*m_configuration, "colorDigitsMissionExpired")) {
    m_colourExpired = TndReadColour(*colour, m_colourExpired);
  }
  if (const CTndVariant* colour = TndFindKey(*m_configuration, "colorDigitsMissionActive")) {
    m_colourActive = TndReadColour(*colour, m_colourActive);
  }
  if (!TakeParent(item, parent, params)) return false;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  m_localizer = boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
  return true;
}

void CSportsPredictorPromoViewPage::SelectItem(IPromotionProviderItem* item) {
  m_item = item;
  m_sports = nullptr;
  if (item != nullptr) item->QueryInterface(kSportsPredictorItemInterfaceId, reinterpret_cast<void**>(&m_sports));
}

void CSportsPredictorPromoViewPage::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_sets.Bind(stage, [&](SDisplayObjectsSet& set) {
    const CTndVariant* prefixValue = TndFindKey(*m_configuration, "pageContainerDefPrefix");
    const TTndString<char> prefix = prefixValue != nullptr && prefixValue->GetType() == CTndVariant::TYPE_STRING
                                        ? prefixValue->GetStringRef()
                                        : TTndString<char>(kDefaultPrefix);
    const std::shared_ptr<libvint::CDisplayObject> root =
        TndBuildPageRoot(stage, m_parentName, *m_params, prefix, orientation);
    if (!root) return false;
    if (m_namePrefix.empty()) m_namePrefix = root->GetName();
    set.root = root.get();
    const TTndString<char>& p = m_namePrefix;
    set.legsPrizes = Find<libvint::CDisplayObject>(stage, p, "ContainerLegsPrizes");
    set.mission = Find<libvint::CDisplayObject>(stage, p, "ContainerMission");
    set.missionDeadlines = Find<libvint::CTextField>(stage, p, "TextMissionDeadlines");
    set.missionProgress = Find<libvint::CTextField>(stage, p, "TextMissionProgress");
    set.missionLegNo = Find<libvint::CTextField>(stage, p, "TextMissionLegNo");
    set.missionAction = Find<libvint::CTextField>(stage, p, "TextMissionAction");
    set.missionCompleted = Find<libvint::CDisplayObject>(stage, p, "IndicatorMissionCompleted");
    set.timeLeft = Find<libvint::CTextField>(stage, p, "TextMissionTimeLeft");
    set.timeLeftTimer = Find<libvint::CTextField>(stage, p, "TextMissionTimeLeftTimer");
    set.missionDescription = Find<libvint::CTextField>(stage, p, "TextMissionDescription");
    set.timeLeftDigits = Find<libvint::CDisplayObject>(stage, p, "ContainerTimeLeftDigits");
    if (set.timeLeftDigits != nullptr) {
      for (int32_t n = 0;; ++n) {
        auto* cell = dynamic_cast<CDigitalDigitCell*>(stage->FindObjectByNameUnder(
            TTndString<char>::Format("%sMissionTimeLeftDigit%d", p.c_str(), n), set.timeLeftDigits));
        if (cell == nullptr) break;
        cell->SetCharacter('\0', true);
        set.digits.push_back(cell);
      }
      for (int32_t n = 0;; ++n) {
        auto* separator = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(
            TTndString<char>::Format("%sMissionTimeLeftDigitSeparator%d", p.c_str(), n), set.timeLeftDigits));
        if (separator == nullptr) break;
        set.separators.push_back(separator);
      }
    }
    set.correctPredictions = Find<libvint::CTextField>(stage, p, "TextCorrectPredictions");
    set.readMore = Find<libvint::CDisplayObject>(stage, p, "ReadMoreLayout");
    TndAttachReadMore(set.readMore, TTndString<char>());
    set.expiry = Find<libvint::CTextField>(stage, p, "TextExpiredValue");
    return true;
  });
  if (m_sets.Current() != nullptr && m_sets.Current()->root == nullptr) m_sets.ForgetCurrent();
}

bool CSportsPredictorPromoViewPage::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_sets.Current() == nullptr) return false;
    if (m_sports != nullptr) m_sports->RequestCampaigns();
    UpdateAll();
  } else {
    StopMissionTimer();
    ClearTexts();
    if (m_predictions) m_predictions->Show(false);
  }
  if (SDisplayObjectsSet* set = m_sets.Current()) TndSetShown(set->root, show);
  m_shown = show;
  return true;
}

void CSportsPredictorPromoViewPage::SetOrientation(uint32_t orientation) {
  if (SDisplayObjectsSet* set = m_sets.Current(); m_shown && set != nullptr) {
    StopMissionTimer();
    m_expandedStates.clear();
    for (const SLegPrizesItem& leg : set->legItems) m_expandedStates.push_back(leg.item->IsSelected());
    ClearTexts();
    TndSetShown(set->root, false);
  }
  if (m_predictions) m_predictions->SetOrientation(static_cast<int32_t>(orientation));
}

void CSportsPredictorPromoViewPage::Resize(uint32_t orientation, libvint::IStage* stage) {
  if (m_predictions) m_predictions->Resize(static_cast<int32_t>(orientation), stage);
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(stage);
  BindStage(stage, orientation);
  SDisplayObjectsSet* set = m_sets.Current();
  if (set == nullptr) return;
  if (m_sports != nullptr) {
    const int32_t legs = m_sports->GetLegCount();
    if (static_cast<int32_t>(set->legItems.size()) < legs) {
      CreateLegPrizeItems(legs - static_cast<int32_t>(set->legItems.size()));
    }
  }
  for (size_t i = 0; i < set->legItems.size() && i < m_expandedStates.size(); ++i) {
    set->legItems[i].item->SetSelected(m_expandedStates[i]);
  }
  UpdateAll();
  TndSetShown(set->root, true);
}

int32_t CSportsPredictorPromoViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  if (SDisplayObjectsSet* set = m_sets.Current(); m_shown && set != nullptr) {
    if (sender != nullptr) {
      if (OnSenderMessage(*set, sender, id) == 0) return 0;
    } else if (id == VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED) {
      {
        const CTndStageLock lock(m_stage);
        UpdateAll();
      }
      TndPostPromotionThroughStage(m_stage, VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PAGE_CHANGED, CTndVariant());
    } else if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
      const CTndStageLock lock(m_stage);
      UpdateAll();
    } else if (id == VRM_TNDPOKERLIB_SPORTS_PREDICTOR_RESULTS_UPDATED) {
      const CTndStageLock lock(m_stage);
      UpdateMission();
    }
  }
  if (!m_predictions) return -1;
  return m_predictions->OnMessage(sender, id, data) == 0 ? 0 : -1;
}

int32_t CSportsPredictorPromoViewPage::OnSenderMessage(SDisplayObjectsSet& set, libvint::IDisplayObject* sender,
                                                       uint32_t id) {
  if (id == kClick) {
    for (size_t i = 0; i < set.legItems.size(); ++i) {
      SLegPrizesItem& leg = set.legItems[i];
      if (!TndIsSender(sender, leg.item)) continue;
      const CTndStageLock lock(m_stage);
      const bool expanded = !leg.item->IsSelected();
      leg.item->SetSelected(expanded);
      if (expanded) {
        UpdateLegPrizesText(i);
      } else {
        TndSetFieldText(leg.prizes, TTndString<char>());
      }
      SetLegExpanded(leg.expand, expanded);
      return 0;
    }
    return -1;
  }
  if (id == kTimer && TndIsSender(sender, set.mission)) {
    const CTndStageLock lock(m_stage);
    UpdateMissionTimeLeft();
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_PROMO_PAGE_STEP_110354) {
    const CTndStageLock lock(m_stage);
    OpenPredictions();
    return 0;
  }
  return -1;
}

void CSportsPredictorPromoViewPage::OpenPredictions() {
  if (m_predictions) {
    m_predictions->Show(true);
    return;
  }
  const auto& factory = TndGetPromotionDetailFactories().sportsPredictionsView;
  std::shared_ptr<ISportsPredictorPromoPredictionsView> view = factory ? factory() : nullptr;
  if (!view) return;
  view->SetItem(m_sports);
  const std::shared_ptr<libvint::IDisplayObject> host =
      m_stage != nullptr ? m_stage->FindObjectByNameShared("sportsPredictorPromoPredictionsView") : nullptr;
  if (!host || !view->Create(host, *m_params)) return;
  m_predictions = std::move(view);
  m_predictions->Show(true);
}

void CSportsPredictorPromoViewPage::StopMissionTimer() {
  if (SDisplayObjectsSet* set = m_sets.Current(); set != nullptr && set->mission != nullptr) {
    set->mission->SetTimer(0, false);
  }
}

TTndString<char> CSportsPredictorPromoViewPage::CampaignText(const char* key) {
  return m_sports != nullptr ? m_sports->GetCampaignText(kSection, key) : TTndString<char>();
}

TTndString<char> CSportsPredictorPromoViewPage::Localized(const TTndString<char>& id, const char* fallback) {
  return m_localizer != nullptr ? m_localizer->GetText(id, true) : TTndString<char>(fallback);
}

void CSportsPredictorPromoViewPage::UpdateAll() {
  SDisplayObjectsSet* set = m_sets.Current();
  if (set == nullptr || m_sports == nullptr) return;
  UpdateLegPrizes();
  UpdateMission();
  UpdateCorrectPredictions();
  TndSetFieldText(set->expiry, TndFormatPromotionEndTime(m_sports->GetEndTime()));
}

void CSportsPredictorPromoViewPage::UpdateLegPrizes() {
  SDisplayObjectsSet* set = m_sets.Current();
  if (set == nullptr || m_sports == nullptr) return;
  const int32_t legs = m_sports->GetLegCount();
  if (static_cast<int32_t>(set->legItems.size()) < legs) {
    CreateLegPrizeItems(legs - static_cast<int32_t>(set->legItems.size()));
  }
  for (size_t i = 0; i < set->legItems.size(); ++i) {
    SLegPrizesItem& leg = set->legItems[i];
    if (static_cast<int32_t>(i) >= legs) {
      leg.item->SetVisible(false);
      continue;
    }
    TndSetFieldText(leg.title,
                    m_sports->GetCampaignText(
                        kSection, TTndString<char>::Format("text.prizesTitleLeg%d", static_cast<int32_t>(i) + 1)));
    const bool expanded = leg.item->IsSelected();
    SetLegExpanded(leg.expand, expanded);
    if (expanded) UpdateLegPrizesText(i);
    leg.item->SetVisible(true);
  }
}

void CSportsPredictorPromoViewPage::UpdateLegPrizesText(size_t leg) {
  SDisplayObjectsSet* set = m_sets.Current();
  if (set == nullptr || m_sports == nullptr || leg >= set->legItems.size()) return;
  const TTndString<char> pattern = CampaignText("text.correctXColon");
  m_sports->LockShared();
  const std::vector<std::pair<int32_t, int32_t>> prizes = m_sports->PeekLegPrizes(static_cast<int32_t>(leg));
  m_sports->UnlockShared();
  // The record keeps a leg's prizes by falling correct predictions; the
  // page lists them from the fewest up.
  TTndString<char> text;
  for (auto prize = prizes.rbegin(); prize != prizes.rend(); ++prize) {
    if (!text.empty()) text += "\n";
    text += TTndString<char>::FormatIndexedArgs(pattern.c_str(), Number(prize->first).c_str());
    text += " ";
    text += Localized(TTndString<char>::Format("sportspredictor.prizes.prize%d", prize->second), "");
  }
  libvint::CTextField* field = set->legItems[leg].prizes;
  TndSetFieldText(field, text);
  TndSetShown(field, !text.empty());
}

void CSportsPredictorPromoViewPage::SetLegExpanded(libvint::CImage* image, bool expanded) {
  if (image != nullptr) image->SetFlipTextureV(expanded);
}

void CSportsPredictorPromoViewPage::UpdateCorrectPredictions() {
  SDisplayObjectsSet* set = m_sets.Current();
  if (set == nullptr || m_sports == nullptr || set->correctPredictions == nullptr) return;
  TTndString<char> label = CampaignText("text.legXColon");
  label.MakeUpper();
  const int32_t legs = m_sports->GetLegCount();
  std::vector<std::pair<int32_t, int32_t>> pairs;
  m_sports->LockShared();
  for (int32_t leg = 0; leg < legs; ++leg) {
    const std::pair<int32_t, int32_t> pair = m_sports->PeekLegCorrectPredictions(leg);
    if (pair.first < 0) break;
    pairs.push_back(pair);
  }
  m_sports->UnlockShared();
  TTndString<char> lines;
  for (size_t j = 0; j < pairs.size(); ++j) {
    if (j != 0) lines += "\n";
    lines += TTndString<char>::FormatIndexedArgs(label.c_str(), Number(static_cast<int64_t>(j) + 1).c_str());
    lines += TTndString<char>::Format(" %d/%d", pairs[j].first, pairs[j].second);
  }
  if (!lines.empty()) {
    TTndString<char> text = CampaignText("text.correctPredictions");
    if (legs > 1) text += "\n";
    set->correctPredictions->SetText(text + lines);
  }
  set->correctPredictions->SetVisible(!lines.empty());
}

void CSportsPredictorPromoViewPage::UpdateMission() {
  SDisplayObjectsSet* set = m_sets.Current();
  if (set == nullptr || m_sports == nullptr) return;
  SSportsPredictorMissionState info;
  const bool hasMission = m_sports->GetMission(info);
  TndSetShown(set->mission, hasMission);
  if (!hasMission) return;
  TndSetFieldText(set->missionProgress,
                  info.max >= 1 ? TTndString<char>::Format("%d/%d", info.current, info.max) : TTndString<char>());
  if (set->missionLegNo != nullptr) {
    const bool severalLegs = m_sports->GetLegCount() >= 2;
    set->missionLegNo->SetVisible(severalLegs);
    if (severalLegs) {
      const TTndString<char> leg = Number(int64_t{info.legIndex} + 1);
      TTndString<char> text =
          TTndString<char>::FormatIndexedArgs(CampaignText("text.legXMission").c_str(), leg.c_str());
      if (text.empty()) {
        text = TTndString<char>::Format("LEG %s MISSION: ", leg.c_str());
      } else if (text.back() != ' ') {
        text += " ";
      }
      set->missionLegNo->SetText(text);
    }
  }
  if (set->missionAction != nullptr) {
    TTndString<char> action = Localized(TTndString<char>::Format("srv.mission.step.desc.%u", info.step), "");
    if (!info.stepDetails.empty()) {
      std::vector<TTndString<char>> strings;
      for (const TndVariantPtr& detail : info.stepDetails) strings.push_back(detail ? detail->ToString() : "");
      std::vector<const char*> texts;
      for (const TTndString<char>& text : strings) texts.push_back(text.c_str());
      action = TTndString<char>::FormatIndexedTexts(action.c_str(), texts);
    }
    set->missionAction->SetText(action);
  }
  TndSetShown(set->missionCompleted, info.completed);
  UpdateMissionTimeLeft();
  TndSetFieldText(set->missionDescription, CampaignText("text.description"));
  TndSetFieldText(set->timeLeft, CampaignText("text.timeLeftMission"));
}

void CSportsPredictorPromoViewPage::UpdateMissionTimeLeft() {
  SDisplayObjectsSet* set = m_sets.Current();
  if (set == nullptr || m_sports == nullptr) return;
  const int64_t end = m_sports->GetMissionEndTime();
  if (end == 0) {
    StopMissionTimer();
    return;
  }
  const int64_t now = TndGetServerTime();
  if (now >= end) {
    SetMissionDigits("0000", m_colourExpired);
    return;
  }
  const int64_t remaining = end - now;
  const int64_t hours = remaining / 3600;
  const int64_t minutes = (remaining / 60) % 60;
  if (hours < 24) {
    SetMissionDigits(TTndString<char>::Format("%02d%02d", TndClampToInt32(hours), TndClampToInt32(minutes)),
                     m_colourActive);
    return;
  }
  const int64_t days = remaining / kDay;
  const int64_t hoursOfDay = hours % 24;
  const TTndString<char> text =
      Number(days) + " " + Localized(days < 2 ? "units.day" : "units.days", days < 2 ? "day" : "days") + "  " +
      Number(hoursOfDay) + " " +
      Localized(hoursOfDay < 2 ? "units.hour" : "units.hours", hoursOfDay < 2 ? "hour" : "hours");
  if (set->timeLeftTimer != nullptr) {
    set->timeLeftTimer->SetText(text);
    set->timeLeftTimer->SetVisible(true);
  }
  TndSetShown(set->timeLeftDigits, false);
  if (set->mission != nullptr) set->mission->SetTimer(kRefreshMs, true);
}

void CSportsPredictorPromoViewPage::SetMissionDigits(const TTndString<char>& text, uint32_t colour) {
  SDisplayObjectsSet* set = m_sets.Current();
  if (set == nullptr) return;
  for (size_t i = 0; i < set->digits.size(); ++i) {
    set->digits[i]->SetSegmentColor(colour);
    set->digits[i]->SetCharacter(i < text.size() ? text[i] : ' ', true);
  }
  for (libvint::CDisplayObject* separator : set->separators) separator->SetColor(colour);
  TndSetShown(set->timeLeftDigits, true);
  if (set->timeLeftTimer != nullptr) {
    set->timeLeftTimer->SetText(TTndString<char>());
    set->timeLeftTimer->SetVisible(false);
  }
  if (set->mission != nullptr) set->mission->SetTimer(kRefreshMs, true);
}

void CSportsPredictorPromoViewPage::CreateLegPrizeItems(int32_t count) {
  SDisplayObjectsSet* set = m_sets.Current();
  if (set == nullptr || count <= 0 || set->legsPrizes == nullptr || m_prizeItemPrefix.empty()) return;
  const size_t index = OrientationIndex();
  const CTndVariant* definition =
      TndFindKey(*m_params, (m_prizeItemPrefix + (index == 1 ? "Landscape" : "Portrait")).c_str());
  const CTndVariant* patterns = m_prizeItemPatterns[index];
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (definition == nullptr || definition->GetType() != CTndVariant::TYPE_MAP || definition->Count() == 0 ||
      patterns == nullptr || creator == nullptr) {
    return;
  }
  for (int32_t n = 0; n < count; ++n) {
    const std::shared_ptr<libvint::CDisplayObject> object = creator->CreateFromDefinition(*definition);
    if (!object) return;
    object->SetVisible(false);
    set->legsPrizes->AddChild(object, true);
    SLegPrizesItem leg;
    leg.item = object.get();
    leg.title = PartAt<libvint::CTextField>(leg.item, *patterns, "legPrizesItemTextTitle");
    leg.expand = PartAt<libvint::CImage>(leg.item, *patterns, "legPrizesItemImageExpand");
    leg.prizes = PartAt<libvint::CTextField>(leg.item, *patterns, "legPrizesItemTextPrizes");
    set->legItems.push_back(leg);
  }
}

void CSportsPredictorPromoViewPage::ClearTexts() {
  SDisplayObjectsSet* set = m_sets.Current();
  if (set == nullptr) return;
  for (SLegPrizesItem& leg : set->legItems) {
    TndSetFieldText(leg.title, TTndString<char>());
    TndSetFieldText(leg.prizes, TTndString<char>());
  }
  TndSetFieldText(set->correctPredictions, TTndString<char>());
  TndSetFieldText(set->missionDeadlines, TTndString<char>());
}

const TTndString<char>& CSportsPredictorPromoViewPage::GetCustomButtonText() {
  m_buttonText.clear();
  if (m_buttonLabelId != nullptr) {
    const TTndString<char> id = m_buttonLabelId->ToString();
    m_buttonText = m_localizer != nullptr ? m_localizer->GetText(id, true) : id;
  }
  return m_buttonText;
}

const CTndVariant& CSportsPredictorPromoViewPage::GetCustomButtonProperties() {
  const CTndVariant* properties = m_buttonProperties[OrientationIndex()];
  if (m_sports == nullptr || properties == nullptr || !m_sports->HasUnsettledLeg()) return TndEmptyVariant();
  return *properties;
}

bool CSportsPredictorPromoViewPage::GetBannerTextures(CTndVariant& out) {
  if (m_sports == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_sports->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  if (textures->GetType() == CTndVariant::TYPE_VECTOR) {
    out = *textures;
    return true;
  }
  if (textures->GetType() != CTndVariant::TYPE_MAP) return false;
  TTndString<char> theme = m_sports->GetCampaignTheme();
  theme.MakeLower();
  const CTndVariant* entry = theme.empty() ? nullptr : TndFindKey(*textures, theme.c_str());
  if (entry == nullptr) return false;
  out = *entry;
  return true;
}

}  // namespace tndpokerlib
