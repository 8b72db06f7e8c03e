#include "tndpokerlib/table/promowidgets/poker_loyalty_brief_info_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_loyalty_fr_table.h"
#include "tndpokerlib/data/ipoker_db_playthrough_bonus_table.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/poker_loyalty_widget_ctrl.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kButtonUp = 514;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr int32_t kLandscape = 2;
constexpr int32_t kWholeWithGroups = 10;
constexpr int32_t kCompact = 11;
constexpr int32_t kMoney = 1;

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::Member;
using TndRecord::MemberPointer;

double Number(const CTndVariant& record, const char* key, double fallback = 0.0) {
  const CTndVariant* value = MemberPointer(record, key);
  if (value == nullptr || !TndRecord::IsConvertible(*value)) return fallback;
  const double number = value->ToDouble();
  return std::isfinite(number) ? number : fallback;
}

// Server numbers are held to 64 bits: a huge or broken value never
// overflows the conversion.
int64_t Whole(double value) {
  constexpr double kLimit = 9.0e18;
  if (!std::isfinite(value)) return 0;
  return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

int32_t Int(const CTndVariant& record, const char* key) {
  return static_cast<int32_t>(std::clamp<int64_t>(Whole(Number(record, key)), std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void SetLeftFraction(libvint::CDisplayObject& object, float fraction) {
  libvint::CLayoutParams* params = object.GetLayoutParams();
  if (params == nullptr) return;
  params->m_leftMarginUnit = libvint::kMarginUnitPercentOfParent;
  params->m_leftMarginValue = fraction;
  params->m_changed = true;
  object.RequestLayout();
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

TTndString<char> Decimal(int64_t value) { return TTndString<char>(std::to_string(value).c_str()); }

}  // namespace

CTndPokerLoyaltyBriefInfoPopup::CTndPokerLoyaltyBriefInfoPopup()
    : m_localizer(libvint::CBoss::GetInstance()->GetLocalizer(nullptr)),
      m_currencyFormatter(TndGetCurrencyFormatter()) {
  if (ITndPokerAppDB* store = TndGetPokerDataStore()) {
    m_loyaltyTable = FindTable<ITndPokerDBLoyaltyFrTable>(store, kLoyaltyFrTableGuid);
    m_balanceTable = FindTable<ITndPokerDBBalanceTable>(store, kBalanceTableGuid);
    m_playthroughBonusTable = FindTable<ITndPokerDBPlaythroughBonusTable>(store, kPlaythroughBonusTableGuid);
  }
}

CTndPokerLoyaltyBriefInfoPopup::~CTndPokerLoyaltyBriefInfoPopup() {
  m_currentLevelWidget.reset();
  m_nextLevelWidget.reset();
  m_displayObjects.clear();
}

bool CTndPokerLoyaltyBriefInfoPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                            const CTndVariant& definitions) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(object.get());
  if (root == nullptr || root->GetStage() == nullptr || root->GetName().empty()) return false;
  root->SetVisible(false);
  m_shown = false;
  m_name = root->GetName();
  m_definitions = definitions;
  if (const CTndVariant* flag =
          TndRecord::MemberPointerAt(definitions, {"defLoyalty2026BriefInfoPopupConfiguration", "useLoyalty2026"}))
    m_useLoyalty2026 = flag->ToBool();
  m_stage = root->GetStage();
  SelectDisplayObjects(m_stage);
  return true;
}

void CTndPokerLoyaltyBriefInfoPopup::FindObjects(SDisplayObjects& set, libvint::IStage* stage) {
  const auto find = [&](const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_name + suffix, set.root));
  };
  const auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(find(suffix)); };
  const auto numbered = [&](const char* infix) {
    std::vector<libvint::CDisplayObject*> found;
    for (int32_t i = 0;; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "%s%d", infix, i);
      libvint::CDisplayObject* object = find(name);
      if (object == nullptr) return found;
      found.push_back(object);
    }
  };
  set.progressBar = find("CurrentProgressBar");
  set.textCurrentLevelPoints = text("TextCurrentLevelPoints");
  set.textNextLevelPoints = text("TextNextLevelPoints");
  set.textCurrentPoints = text("TextCurrentPointsValue");
  set.pointsIndicator = find("CurrentPointsProgressIndicator");
  set.stepPrizesContainer = find("ContainerStepPrizes");
  set.stepPrizeContainers = numbered("ContainerStepPrize");
  set.stepCompletedMarkers = numbered("StepPrizeCompleted");
  set.textPointsToNext = text("TextPointsToNextLevelInfo");
  set.textStepPrizes = text("TextPointsToNextLevelInfoPrizes");
  set.monetaryContainer = find("ContainerMonetary");
  set.buttonOpenLoyalty = find("ButtonOpenLoyalty");
  set.textBonusPoints = text("TextBonusPoints");
  set.activeBonusContainer = find("ContainerActivePlaythoughBonus");
  set.textNoActiveBonus = text("TextNoActivePlaythoughBonus");
  set.textNextPayout = text("TextPlaythoughBonusNextPayout");
  set.bonusProgressBar = find("PlaythoughBonusProgress");
  set.nonMonetaryContainer = find("ContainerNonMonetary");
  set.buttonOpenGameLab = find("ButtonOpenGameLab");
}

void CTndPokerLoyaltyBriefInfoPopup::MakeWidgets(libvint::IStage* stage) {
  for (auto [widget, suffix] :
       {std::pair{&m_currentLevelWidget, "WidgetCurrentLevel"}, std::pair{&m_nextLevelWidget, "WidgetNextLevel"}}) {
    if (*widget) continue;
    auto made = std::make_shared<CTndPokerLoyaltyWidgetCtrl>(m_loyaltyTable);
    if (made->Create(stage->FindObjectByNameShared(m_name + suffix), m_definitions)) *widget = made;
  }
}

void CTndPokerLoyaltyBriefInfoPopup::SelectDisplayObjects(libvint::IStage* stage) {
  if (stage == nullptr) return;
  SDisplayObjects& set = m_displayObjects[stage];
  if (set.root == nullptr) {
    set.root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name));
    if (set.root != nullptr) {
      FindObjects(set, stage);
      MakeWidgets(stage);
      const CTndVariant& tag = set.root->GetTag();
      if (const CTndVariant* request = MemberPointer(tag, "requestLoyaltyDataWhenBecomesVisible"))
        m_requestDataWhenVisible = request->ToBool();
      if (const CTndVariant* filter = MemberPointer(tag, "filterNonMonetaryMarkets"))
        m_monetaryMarket = TndEvaluateLobbyFilters(*filter, true);
    }
  }
  m_current = &set;
}

void CTndPokerLoyaltyBriefInfoPopup::LoadLoyaltyData() {
  if (m_loyaltyTable == nullptr) return;
  m_loyaltyData = CTndVariant();
  if (!m_loyaltyTable->GetData(m_loyaltyData)) m_loyaltyTable->Refresh(false);
}

TTndString<char> CTndPokerLoyaltyBriefInfoPopup::Text(const char* id) const {
  return m_localizer != nullptr ? m_localizer->GetText(id, true) : TTndString<char>(id);
}

TTndString<char> CTndPokerLoyaltyBriefInfoPopup::Points(int64_t amount, int32_t kind) const {
  return m_currencyFormatter != nullptr ? m_currencyFormatter->FormatCredits(amount, kind) : Decimal(amount);
}

CTndPokerLoyaltyBriefInfoPopup::SLevel CTndPokerLoyaltyBriefInfoPopup::ReadLevel() const {
  SLevel level;
  level.level = Int(m_loyaltyData, "loyaltyLevel");
  level.multiplier = Number(m_loyaltyData, "pointsValueMultiplier", 1.0);
  const CTndVariant* levels = TndRecord::MemberPointerAt(m_loyaltyData, {"rewards", "loyaltyLevels"});
  if (levels == nullptr) return level;
  const TndVariantVector& list = Elements(*levels);
  level.levelCount = static_cast<int32_t>(std::min<size_t>(list.size(), std::numeric_limits<int32_t>::max()));
  // A level outside the list has no thresholds and no prizes.
  if (level.level < 1 || level.level > level.levelCount) return level;
  const auto threshold = [&](int32_t index) {
    return Whole(Number(Element(*levels, static_cast<size_t>(index)), "levelUpPoints") * level.multiplier);
  };
  level.previous = level.level > 1 ? threshold(level.level - 2) : 0;
  level.next = threshold(level.level - 1);
  if (!m_monetaryMarket) return level;
  const CTndVariant& steps = Member(Element(*levels, static_cast<size_t>(level.level - 1)), "stepPrizes");
  level.stepCount = static_cast<int32_t>(std::min<size_t>(Elements(steps).size(), 1000));
  const int32_t step = Int(m_loyaltyData, "currentStep");
  if (step < 0 || step >= level.stepCount) return level;
  for (const TndVariantPtr& prize : Elements(Element(Element(steps, static_cast<size_t>(step)), 1))) {
    if (!prize) continue;
    const CTndVariant& text = Element(*prize, 0);
    if (text.GetType() != CTndVariant::TYPE_STRING) continue;
    if (!level.prizeText.empty()) level.prizeText += "\n";
    level.prizeText += text.GetStringRef();
  }
  return level;
}

void CTndPokerLoyaltyBriefInfoPopup::RefreshBars(const SLevel& level, int64_t points) {
  // Equal thresholds leave nothing to divide: the bar stays empty.
  const int64_t span = level.next - level.previous;
  float progress = 0.0f;
  if (level.next > 0 && span > 0) {
    progress = static_cast<float>(std::clamp(static_cast<double>(points - level.previous) / span, 0.0, 1.0));
  }
  if (m_current->progressBar != nullptr) TndViewSetWidthFraction(*m_current->progressBar, progress);
  if (m_current->pointsIndicator != nullptr) SetLeftFraction(*m_current->pointsIndicator, progress);
  const TTndString<char> abbreviation = Text("newLoyalty.text.experiencePointsAbbrev");
  if (m_current->textCurrentLevelPoints != nullptr)
    m_current->textCurrentLevelPoints->SetText(Points(level.previous, kCompact) + " " + abbreviation);
  if (m_current->textNextLevelPoints != nullptr) {
    const bool below = level.level < level.levelCount;
    if (below) m_current->textNextLevelPoints->SetText(Points(level.next, kCompact) + " " + abbreviation);
    m_current->textNextLevelPoints->SetVisible(below);
  }
  if (m_current->textCurrentPoints != nullptr) {
    m_current->textCurrentPoints->SetText(Points(points, kWholeWithGroups) + " " + abbreviation);
    PlacePointsText(progress);
  }
}

void CTndPokerLoyaltyBriefInfoPopup::PlacePointsText(float progress) {
  libvint::CTextField* text = m_current->textCurrentPoints;
  const CTndVariant* area = MemberPointer(text->GetTag(), "predefinedMoveAreaWidth");
  if (area == nullptr || !TndRecord::IsConvertible(*area) || m_stage == nullptr) return;
  const float width = area->ToFloat();
  libvint::STextMeasureRequest request;
  if (!std::isfinite(width) || !text->MeasureText(text->GetText(), request)) return;
  const libvint::SSize size = m_stage->GetStageSize();
  const int32_t reference = libvint::CDevice::GetInstance()->GetOrientation() == kLandscape ? size.width : size.height;
  if (reference <= 0) return;
  const float half = static_cast<float>(request.width / 2) / static_cast<float>(reference);
  const float point = width * progress;
  // Centred over the progress point, inside the move area.
  float left = point - half;
  if (half > point) {
    left = 0.0f;
  } else if (point + half > width) {
    left = width - 2 * half;
  }
  SetLeftFraction(*text, left);
}

void CTndPokerLoyaltyBriefInfoPopup::RefreshInfoLine(const SLevel& level) {
  libvint::CTextField* line = m_current->textPointsToNext;
  if (line == nullptr) return;
  const double multiplier = level.multiplier;
  const bool hasRetained = MemberPointer(m_loyaltyData, "loyaltyLevelRetained") != nullptr;
  const int32_t retained = Int(m_loyaltyData, "loyaltyLevelRetained");
  if (m_monetaryMarket && m_useLoyalty2026) {
    if ((hasRetained && level.level < retained) || level.level >= level.levelCount) {
      line->SetVisible(false);
      return;
    }
    const int64_t points = Whole(std::ceil(Number(m_loyaltyData, "pointsToNextLevel") * multiplier));
    char name[64];
    std::snprintf(name, sizeof name, "loyalty2026.text.nameLevel%d", level.level + 1);
    const TTndString<char> pattern = Text("loyalty2026.text.pointsToNextLevelWithName");
    line->SetText(TTndString<char>::FormatPositional(pattern.c_str(), Decimal(points).c_str(),
                                                     Decimal(level.level + 1).c_str(), Text(name).c_str()));
    line->SetVisible(true);
    return;
  }
  if (m_monetaryMarket) {
    const int64_t points = Whole(Number(m_loyaltyData, "pointsToNextStep") * multiplier);
    const TTndString<char> pattern = Text("newLoyaltyInfoPopup.text.pointsToPrize");
    line->SetText(TTndString<char>::FormatPositional(pattern.c_str(), Decimal(points).c_str(), ""));
    if (m_current->textStepPrizes != nullptr) {
      m_current->textStepPrizes->SetText(level.prizeText);
      m_current->textStepPrizes->SetVisible(true);
    }
    return;
  }
  const int64_t points = Whole(Number(m_loyaltyData, "pointsToNextLevel") * multiplier);
  const TTndString<char> pattern = Text("newLoyaltyInfoPopup.text.pointsToNextLevel");
  line->SetText(TTndString<char>::FormatPositional(pattern.c_str(), Decimal(points).c_str()));
  SetVisible(m_current->textStepPrizes, false);
}

void CTndPokerLoyaltyBriefInfoPopup::RefreshSteps(const SLevel& level) {
  const int32_t step = Int(m_loyaltyData, "currentStep");
  const auto& containers = m_current->stepPrizeContainers;
  const size_t placed = std::min<size_t>(containers.size(), static_cast<size_t>(std::max(level.stepCount - 1, 0)));
  for (size_t i = 0; i < placed; ++i) {
    SetLeftFraction(*containers[i], static_cast<float>(i + 1) / static_cast<float>(level.stepCount));
    // A later level with more steps shows again what an earlier one hid.
    containers[i]->SetVisible(true);
    if (i < m_current->stepCompletedMarkers.size())
      m_current->stepCompletedMarkers[i]->SetVisible(static_cast<int64_t>(i) < step);
  }
  for (size_t i = placed; i < containers.size(); ++i) containers[i]->SetVisible(false);
  UpdatePlaythroughBonus();
  RefreshBonusPoints();
}

void CTndPokerLoyaltyBriefInfoPopup::RefreshWidgets(const SLevel& level) {
  if (m_currentLevelWidget) {
    m_currentLevelWidget->SetLevel(level.level);
    m_currentLevelWidget->Show(true);
  }
  if (m_nextLevelWidget) {
    const bool below = level.level < level.levelCount;
    m_nextLevelWidget->SetLevel(level.level + 1);
    m_nextLevelWidget->Show(below);
  }
}

void CTndPokerLoyaltyBriefInfoPopup::RefreshLoyalty() {
  if (m_current == nullptr || m_current->root == nullptr || !TndRecord::IsMap(m_loyaltyData)) return;
  const SLevel level = ReadLevel();
  const int64_t points = Whole(Number(m_loyaltyData, "points") * level.multiplier);
  if (TndRecord::MemberPointerAt(m_loyaltyData, {"rewards", "loyaltyLevels"}) != nullptr) RefreshBars(level, points);
  RefreshInfoLine(level);
  if (m_monetaryMarket) RefreshSteps(level);
  SetVisible(m_current->stepPrizesContainer, level.stepCount > 0);
  SetVisible(m_current->monetaryContainer, m_monetaryMarket);
  SetVisible(m_current->nonMonetaryContainer, !m_monetaryMarket);
  RefreshWidgets(level);
}

void CTndPokerLoyaltyBriefInfoPopup::RefreshBonusPoints() {
  if (m_current == nullptr || m_balanceTable == nullptr || m_current->textBonusPoints == nullptr) return;
  m_current->textBonusPoints->SetText(Points(m_balanceTable->GetBonusPoints(), kWholeWithGroups));
}

void CTndPokerLoyaltyBriefInfoPopup::UpdatePlaythroughBonus() {
  if (m_current == nullptr) return;
  SPlaythroughBonusDBTableRecord bonus;
  const bool active = m_playthroughBonusTable != nullptr && m_playthroughBonusTable->GetActiveBonus(bonus);
  if (active && bonus.currentStep < bonus.steps.size() && bonus.steps[bonus.currentStep]) {
    const CTndVariant& current = *bonus.steps[bonus.currentStep];
    double done = 0.0;
    for (size_t i = 0; i < bonus.currentStep; ++i) {
      if (bonus.steps[i]) done += Element(*bonus.steps[i], 0).ToDouble();
    }
    const double amount = Element(current, 0).ToDouble();
    // A step with nothing to play through shows an empty bar.
    const double share =
        amount > 0.0 ? std::clamp((static_cast<double>(bonus.progress) - done) / amount, 0.0, 1.0) : 0.0;
    if (m_current->bonusProgressBar != nullptr)
      TndViewSetWidthFraction(*m_current->bonusProgressBar, static_cast<float>(share));
    if (m_current->textNextPayout != nullptr) {
      const int64_t payout = Whole(Element(current, 1).ToDouble());
      const TTndString<char> money =
          m_currencyFormatter != nullptr ? m_currencyFormatter->FormatMoney(payout, kMoney) : Decimal(payout);
      const TTndString<char> pattern = Text("myProfile.frontPage.bonusNextPayout2");
      m_current->textNextPayout->SetText(TTndString<char>::FormatPositional(pattern.c_str(), money.c_str()));
    }
  }
  SetVisible(m_current->activeBonusContainer, active);
  SetVisible(m_current->textNoActiveBonus, !active);
}

bool CTndPokerLoyaltyBriefInfoPopup::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      SelectDisplayObjects(m_stage);
      if (m_requestDataWhenVisible && m_loyaltyTable != nullptr) m_loyaltyTable->Refresh(false);
      LoadLoyaltyData();
      RefreshLoyalty();
    }
    if (m_current != nullptr) SetVisible(m_current->root, show);
    m_shown = show;
  }
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) {
    stage->PostMessage(show ? VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_SHOWN : VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_HIDDEN,
                       CTndVariant());
  }
  return true;
}

void CTndPokerLoyaltyBriefInfoPopup::SetOrientation(int32_t orientation, int32_t extra) {
  for (const auto& widget : {m_currentLevelWidget, m_nextLevelWidget}) {
    if (widget) widget->SetOrientation(orientation, extra);
  }
  if (!m_shown || m_current == nullptr) return;
  const CTndStageLock lock(m_stage);
  SetVisible(m_current->root, false);
}

void CTndPokerLoyaltyBriefInfoPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  for (const auto& widget : {m_currentLevelWidget, m_nextLevelWidget}) {
    if (widget) widget->Resize(orientation, stage);
  }
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  SelectDisplayObjects(stage);
  RefreshLoyalty();
  SetVisible(m_current->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerLoyaltyBriefInfoPopup::GetRootObject() {
  return m_current != nullptr && m_current->root != nullptr ? m_current->root->GetSharedPtr() : nullptr;
}

bool CTndPokerLoyaltyBriefInfoPopup::ContainsObject(libvint::IDisplayObject* object) {
  if (m_current == nullptr || object == nullptr) return false;
  return object == m_current->root || object == m_current->buttonOpenLoyalty || object == m_current->buttonOpenGameLab;
}

int32_t CTndPokerLoyaltyBriefInfoPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  if (m_shown && m_current != nullptr && m_current->root != nullptr) {
    if (sender == nullptr) {
      const CTndStageLock lock(m_stage);
      if (id == VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED) {
        LoadLoyaltyData();
        RefreshLoyalty();
      } else if (id == kLanguageLoaded) {
        RefreshLoyalty();
      } else if (id == VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED) {
        RefreshBonusPoints();
      } else if (id == VRM_TNDPOKERLIB_DB_PLAYTHROUGH_BONUS_UPDATED) {
        UpdatePlaythroughBonus();
      }
    } else if (id == kButtonUp && (sender == m_current->buttonOpenGameLab || sender == m_current->buttonOpenLoyalty)) {
      const bool gameLab = sender == m_current->buttonOpenGameLab;
      Show(false);
      libvint::CBoss::GetInstance()->PostMessage(
          gameLab ? VRM_TNDPOKERLIB_OPEN_GAME_LAB_SECTION : VRM_TNDPOKERLIB_LOYALTY_INFO_OPEN_PROFILE, CTndVariant());
      return 0;
    }
  }
  for (const auto& widget : {m_currentLevelWidget, m_nextLevelWidget}) {
    if (widget && widget->OnMessage(sender, id, data) == 0) return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
