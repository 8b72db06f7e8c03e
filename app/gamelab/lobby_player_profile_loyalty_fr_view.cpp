#include "app/gamelab/lobby_player_profile_loyalty_fr_view.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/common/app_message_ids.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/iprogress_bar.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_loyalty_fr_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/poker_loyalty_widget_ctrl.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

using libvint::CDisplayObject;
using libvint::CTextField;
using tndpokerlib::CTndPokerLoyaltyWidgetCtrl;
using tndpokerlib::CTndStageLock;
using TndRecord::Element;
using TndRecord::MemberPointer;

namespace {

constexpr int32_t kCreditsWhole = 10;
constexpr int32_t kCreditsCompact = 11;
constexpr const char* kLoyaltyCategory = "newloyalty";
constexpr const char* kAbbrevId = "newLoyalty.text.experiencePointsAbbrev";
constexpr const char* kLayoutPassEvent = "stagelayoutrecalculated";
constexpr const char* kPopupName = "loyaltyLobbyProfileViewStepPrizesInfoPopup";
// The last second of year 9999: the calendar breakdown never overflows.
constexpr int64_t kLastCalendarSecond = 253402300799;

int32_t SlotOf(int32_t orientation) { return orientation == 1 ? 0 : 1; }

CTndVariant FloatValue(float value) {
  CTndVariant variant;
  variant.SetFloat(value);
  return variant;
}

void SetVisible(CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

void SetText(CTextField* field, const TTndString<char>& text) {
  if (field != nullptr) field->SetText(text);
}

// Positions from server numbers may lie far off the scale; held within a
// million pixels, the layout's sums of margins and sizes stay inside int.
constexpr double kMaxLayoutPixels = 1 << 20;

int32_t LayoutPixels(double value) {
  return TndClampToInteger<int32_t>(std::clamp(value, -kMaxLayoutPixels, kMaxLayoutPixels));
}

void SetLeftMargin(CDisplayObject* object, float margin) {
  if (object == nullptr) return;
  object->SetProperty("layout_marginLeft", CTndVariant(LayoutPixels(margin)));
  object->RequestLayout();
}

void SetLayoutWidth(CDisplayObject* object, float width) {
  if (object == nullptr) return;
  object->SetProperty("layout_width", CTndVariant(std::max(0, LayoutPixels(width))));
  object->RequestLayout();
}

int32_t LayoutWidthOf(const CDisplayObject* object) {
  return object != nullptr ? object->GetLayoutParams()->m_layoutWidth : 0;
}

bool IsNumber(const CTndVariant* value) {
  return value != nullptr && (value->IsNumber() || value->GetType() == CTndVariant::TYPE_STRING);
}

double NumberOf(const CTndVariant& value, double fallback = 0.0) {
  double out = fallback;
  return TndRecord::ReadNumber(&value, out) == TndRecord::ENumberRead::FOUND ? out : fallback;
}

int32_t Int32Of(const CTndVariant& value, int32_t fallback = 0) {
  int32_t out = fallback;
  return TndRecord::ReadNumber(&value, out) == TndRecord::ENumberRead::FOUND ? out : fallback;
}

// Tenths, truncated; NaN and negatives give 0.
int32_t TenfoldOf(double multiplier) { return std::max(0, TndClampToInteger<int32_t>(multiplier * 10.0)); }

TTndString<char> MultiplierText(int32_t tenfold) {
  if (tenfold % 10 == 0) return TTndString<char>::Format("%d", tenfold / 10);
  return TTndString<char>::Format("%.1f", tenfold / 10.0);
}

// Where `value` lies between `start` and `end`, in 0..1; a level without span
// counts as done once its end is reached.
double FractionOf(int64_t value, int64_t start, int64_t end) {
  if (end == start) return value >= end ? 1.0 : 0.0;
  const double fraction = (static_cast<double>(value) - static_cast<double>(start)) /
                          (static_cast<double>(end) - static_cast<double>(start));
  return std::clamp(fraction, 0.0, 1.0);
}

void AppendLine(TTndString<char>& text, const TTndString<char>& line) {
  if (!text.empty()) text += "\n";
  text += line;
}

libvint::IProgressBar* ProgressBarOf(libvint::IDisplayObject* object) {
  auto* display = dynamic_cast<CDisplayObject*>(object);
  if (display == nullptr) return nullptr;
  return static_cast<libvint::IProgressBar*>(display->QueryKind(libvint::kQueryKindProgressBar));
}

}  // namespace

struct CLobbyPlayerProfileLoyaltyFrView::SLayout {
  std::shared_ptr<CDisplayObject> root;
  CDisplayObject* main = nullptr;
  CDisplayObject* excluded = nullptr;
  CDisplayObject* optInContainer = nullptr;
  CDisplayObject* optInButton = nullptr;
  CDisplayObject* infoButton = nullptr;
  CDisplayObject* closeButton = nullptr;
  CTextField* header = nullptr;
  CTextField* headerNonMonetary = nullptr;
  CTextField* explanation = nullptr;
  CTextField* totalPoints = nullptr;
  CTextField* totalPointsLabel = nullptr;
  CTextField* nextReset = nullptr;
  CDisplayObject* infoPopup = nullptr;
  CTextField* infoPopupText = nullptr;
  CDisplayObject* monetaryBottom = nullptr;
  CTextField* currentLevelWithName = nullptr;
  CTextField* currentLevelPrizes = nullptr;
  CTextField* nextLevelLabel = nullptr;
  CTextField* nextLevelPrizes = nullptr;
  CDisplayObject* readMore = nullptr;
  CTextField* bonusPoints = nullptr;
  CDisplayObject* bonusShopButton = nullptr;
  // The scale.
  CDisplayObject* scale = nullptr;
  CDisplayObject* expanded = nullptr;
  CTextField* minPoints = nullptr;
  CTextField* maxPoints = nullptr;
  CDisplayObject* indicator = nullptr;
  CTextField* currentPoints = nullptr;
  CTextField* currentPointsLabel = nullptr;
  CDisplayObject* currentPointsContainer = nullptr;
  CDisplayObject* prizeBalloon = nullptr;
  CTextField* prizeBalloonText = nullptr;
  std::vector<CDisplayObject*> delimiters;
  std::vector<CDisplayObject*> progressBars;
  std::vector<CDisplayObject*> collapsedIndicators;
  std::vector<libvint::IProgressBar*> collapsedProgress;
  std::vector<CDisplayObject*> stepContainers;
  std::vector<CDisplayObject*> stepBackgrounds;
  std::vector<libvint::IProgressBar*> stepProgress;
  std::vector<libvint::CImage*> stepImages;
  std::vector<CDisplayObject*> stepMarks;
  CDisplayObject* popup = nullptr;
  float popupAlpha = 1.0f;
  CDisplayObject* popupArrow = nullptr;
  std::vector<SPopupRow> popupRows;
};

SLoyaltyViewServices SLoyaltyViewServices::FromContainer() {
  SLoyaltyViewServices services;
  tndpokerlib::ITndPokerAppDB* store = tndpokerlib::TndGetPokerDataStore();
  services.loyalty =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBLoyaltyFrTable>(store, tndpokerlib::kLoyaltyFrTableGuid);
  services.balance =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBBalanceTable>(store, tndpokerlib::kBalanceTableGuid);
  tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &services.hub);
  services.formatter = tndpokerlib::TndGetCurrencyFormatter();
  if (libvint::CBoss* boss = libvint::CBoss::GetInstance()) services.localizer = boss->GetLocalizer(nullptr);
  return services;
}

CLobbyPlayerProfileLoyaltyFrView::CLobbyPlayerProfileLoyaltyFrView(const SLoyaltyViewServices& services)
    : m_services(services), m_hoverInput(services.platformId != 2 && services.platformId != 3) {}

CLobbyPlayerProfileLoyaltyFrView::~CLobbyPlayerProfileLoyaltyFrView() {
  CTndStageLock lock(m_stage);
  m_liveness->alive = false;
  DropTweens();
  DropPopupListener();
  m_levelItems.clear();
  m_currentWidget.reset();
}

std::function<void(const CTndVariant&)> CLobbyPlayerProfileLoyaltyFrView::Guarded(std::function<void()> action) {
  const std::shared_ptr<SLiveness> liveness = m_liveness;
  libvint::IStage* stage = m_stage;
  return [liveness, stage, action = std::move(action)](const CTndVariant&) {
    CTndStageLock lock(stage);
    if (liveness->alive) action();
  };
}

int32_t CLobbyPlayerProfileLoyaltyFrView::Orientation() const {
  if (m_orientationOverride != 0) return m_orientationOverride;
  return libvint::CDevice::GetInstance()->GetOrientation();
}

libvint::IJuggler* CLobbyPlayerProfileLoyaltyFrView::Juggler() const {
  if (m_juggler != nullptr) return m_juggler;
  libvint::IWindow* window = m_stage != nullptr ? m_stage->GetWindow() : nullptr;
  return window != nullptr ? window->GetJuggler() : nullptr;
}

TTndString<char> CLobbyPlayerProfileLoyaltyFrView::Text(const char* langId) const {
  libvint::CLangLocalizer* localizer = m_services.localizer;
  return localizer != nullptr ? localizer->GetText(langId, false) : TTndString<char>();
}

TTndString<char> CLobbyPlayerProfileLoyaltyFrView::Format(int64_t amount, int32_t kind) const {
  if (m_services.formatter != nullptr) return m_services.formatter->FormatCredits(amount, kind);
  return TTndString<char>::Format("%lld", static_cast<long long>(amount));
}

void CLobbyPlayerProfileLoyaltyFrView::PostToWindow(uint32_t id) const {
  if (m_stage == nullptr) return;
  if (auto* stageObject = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject()))
    stageObject->PostMessage(id, CTndVariant());
}

void CLobbyPlayerProfileLoyaltyFrView::PostToAllWindows(uint32_t id) const {
  if (m_services.poster != nullptr) {
    m_services.poster->PostToAllWindows(id, CTndVariant());
    return;
  }
  if (libvint::CBoss* boss = libvint::CBoss::GetInstance()) boss->PostMessage(id, CTndVariant());
}

// --- creation and layouts ---------------------------------------------------

bool CLobbyPlayerProfileLoyaltyFrView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                              const CTndVariant& definitions) {
  if (!parent || m_stage != nullptr || m_services.loyalty == nullptr) return false;
  if (!TndRecord::IsMap(definitions)) return false;
  auto* parentObject = dynamic_cast<CDisplayObject*>(parent.get());
  if (parentObject == nullptr || parentObject->GetName().empty()) return false;
  const CTndVariant* prefix = MemberPointer(m_configuration, "pageContainerDefPrefix");
  const TTndString<char> pagePrefix =
      prefix != nullptr && prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef() : TTndString<char>();
  if (pagePrefix.empty()) return false;
  m_parentName = parentObject->GetName();
  m_pagePrefix = pagePrefix;
  if (const CTndVariant* id = MemberPointer(m_configuration, "configurationDefId")) {
    const CTndVariant& entry = TndRecord::Member(definitions, TndRecord::Text(*id).c_str());
    if (const CTndVariant* threshold = MemberPointer(entry, "minStepPrizesToShowSingleStepPrizePopup")) {
      if (TndRecord::IsArray(*threshold)) {
        const TndVariantVector& values = TndRecord::Elements(*threshold);
        if (!values.empty() && values[0]) m_singleStepThreshold[0] = Int32Of(*values[0], m_singleStepThreshold[0]);
        if (values.size() > 1 && values[1]) m_singleStepThreshold[1] = Int32Of(*values[1], m_singleStepThreshold[1]);
      } else if (IsNumber(threshold)) {
        m_singleStepThreshold[0] = m_singleStepThreshold[1] = Int32Of(*threshold, 4);
      }
    }
    m_showYearly = TndRecord::BoolMember(entry, "showYearlyXpProgress", m_showYearly);
    m_use2026Texts = TndRecord::BoolMember(entry, "useLoyalty2026", m_use2026Texts);
  }
  m_definitions = &definitions;
  m_stage = parent->GetStage();
  return m_stage != nullptr;
}

void CLobbyPlayerProfileLoyaltyFrView::Setup(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  const auto existing = m_layouts.find(stage);
  if (existing != m_layouts.end()) {
    m_layout = existing->second.get();
    return;
  }
  m_layout = nullptr;
  if (m_definitions == nullptr) return;
  const CTndVariant* definition =
      MemberPointer(*m_definitions, (m_pagePrefix + (orientation == 2 ? "Landscape" : "Portrait")).c_str());
  if (definition == nullptr || !TndRecord::IsMap(*definition) || definition->Count() == 0) return;
  auto* parent = dynamic_cast<CDisplayObject*>(stage->FindObjectByName(m_parentName));
  if (parent == nullptr) return;
  libvint::CDisplayObjectsCreator* creator = m_services.creator;
  if (creator == nullptr) creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  std::shared_ptr<CDisplayObject> root = creator != nullptr ? creator->CreateFromDefinition(*definition) : nullptr;
  if (!root) return;
  if (m_objectPrefix.empty()) m_objectPrefix = root->GetName();
  root->SetVisible(false);
  parent->AddChild(root);
  auto layout = std::make_unique<SLayout>();
  layout->root = root;
  BindFixed(*layout, stage);
  BindScale(*layout, stage, orientation);
  if (layout->readMore != nullptr) {
    if (std::shared_ptr<libvint::CEventListener> listener = tndpokerlib::TndGetPokerManagerEventListener())
      layout->readMore->AddEventListener(listener);
  }
  m_layout = layout.get();
  m_layouts[stage] = std::move(layout);
}

void CLobbyPlayerProfileLoyaltyFrView::BindFixed(SLayout& o, libvint::IStage* stage) {
  const auto find = [&](const char* suffix) {
    return dynamic_cast<CDisplayObject*>(stage->FindObjectByNameUnder(m_objectPrefix + suffix, o.root.get()));
  };
  const auto text = [&](const char* suffix) { return dynamic_cast<CTextField*>(find(suffix)); };
  o.main = find("MainViewContainer");
  o.excluded = find("ExcludedFromPromotionsText");
  o.optInContainer = find("ContainerOptIn");
  o.optInButton = find("ButtonOptIn");
  o.infoButton = find("ButtonInfo");
  o.closeButton = find("ButtonClose");
  o.header = text("TextHeader");
  o.headerNonMonetary = text("TextHeaderNonMonetary");
  o.explanation = text("TextLevelPointsExplanation");
  o.totalPoints = text("TextTotalPoints");
  o.totalPointsLabel = text("LabelTotalPoints");
  o.nextReset = text("TextNextReset");
  o.infoPopup = find("InfoPopup");
  o.infoPopupText = text("InfoPopupText");
  o.monetaryBottom = find("ContainerMonetaryBottom");
  o.currentLevelWithName = text("TextCurrentLevelWithName");
  o.currentLevelPrizes = text("TextCurrentLevelPrizes");
  o.nextLevelLabel = text("TextNextLevelLabel");
  o.nextLevelPrizes = text("TextNextLevelPrizes");
  o.readMore = find("LinkReadMore");
  o.bonusPoints = text("TextBonusPoints");
  o.bonusShopButton = find("ButtonEnterBonusShop");
  if (m_showYearly && o.totalPointsLabel != nullptr)
    o.totalPointsLabel->SetLangIdText("newLoyaltyFullView.label.yearlyPoints");
}

void CLobbyPlayerProfileLoyaltyFrView::BindScale(SLayout& o, libvint::IStage* stage, int32_t orientation) {
  const int32_t slot = SlotOf(orientation);
  const auto find = [&](const char* suffix) {
    return dynamic_cast<CDisplayObject*>(stage->FindObjectByNameUnder(m_objectPrefix + suffix, o.root.get()));
  };
  const auto text = [&](const char* suffix) { return dynamic_cast<CTextField*>(find(suffix)); };
  o.scale = find("LevelScalaContainer");
  if (o.scale != nullptr) {
    const CTndVariant& tag = o.scale->GetTag();
    ParseThresholdTable(TndRecord::Member(tag, "scalaWidthOpenedLevels"), m_tables[slot][kOpenedWidth]);
    ParseThresholdTable(TndRecord::Member(tag, "scalaWidthClosedLevels"), m_tables[slot][kClosedWidth]);
    ParseThresholdTable(TndRecord::Member(tag, "levelItemClosedMarginLeft"), m_tables[slot][kClosedMarginLeft]);
  }
  o.expanded = find("ExpandedLevelDataContainer");
  if (o.expanded != nullptr) {
    const CTndVariant& tag = o.expanded->GetTag();
    ParseThresholdTable(TndRecord::Member(tag, "layoutMarginLeftPerLevel"), m_tables[slot][kMarginLeftPerLevel]);
    ParseThresholdTable(TndRecord::Member(tag, "layoutWidth"), m_tables[slot][kExpandedWidth]);
    if (const CTndVariant* colours = MemberPointer(tag, "levelsColorCodes"); colours != nullptr && !m_hasLevelColours) {
      for (const TndVariantPtr& colour : TndRecord::Elements(*colours))
        m_levelColours.push_back(colour ? colour->ToUInt32() : 0u);
      m_hasLevelColours = true;
    }
  }
  o.minPoints = text("TextMinLevelPoints");
  o.maxPoints = text("TextMaxLevelPoints");
  o.indicator = find("CurrentPosIndicator");
  m_scaleLeftEdge[slot] = o.indicator != nullptr ? static_cast<float>(o.indicator->GetLayoutParams()->m_leftMargin) : 0;
  o.currentPoints = text("TextCurrentLevelPoints");
  o.currentPointsLabel = text("LabelCurrentLevelPoints");
  o.currentPointsContainer = find("ContainerCurrentLevelPoints");
  o.prizeBalloon = find("PrizeDescBalloon");
  o.prizeBalloonText = text("TextPrizeDescBalloon");
  const auto numbered = [&](const char* pattern, int32_t n) {
    return dynamic_cast<CDisplayObject*>(
        stage->FindObjectByName(TTndString<char>::Format(pattern, m_objectPrefix.c_str(), n)));
  };
  const auto collect = [&](const char* pattern, std::vector<CDisplayObject*>& list) {
    for (int32_t n = 0; CDisplayObject* object = numbered(pattern, n); ++n) list.push_back(object);
  };
  const auto collectBars = [&](const char* pattern, std::vector<libvint::IProgressBar*>& list) {
    for (int32_t n = 0;; ++n) {
      libvint::IProgressBar* bar = ProgressBarOf(numbered(pattern, n));
      if (bar == nullptr) break;
      list.push_back(bar);
    }
  };
  collect("%sLevelDelimiterContainer%d", o.delimiters);
  collect("%sLevelProgressbar%d", o.progressBars);
  collect("%sColapsedLevelIndicatorContainer%d", o.collapsedIndicators);
  collectBars("%sColapsedLevelProgress%d", o.collapsedProgress);
  collect("%sStepProgressContainer%d", o.stepContainers);
  collect("%sStepProgressBack%d", o.stepBackgrounds);
  collectBars("%sStepProgress%d", o.stepProgress);
  for (int32_t n = 0;; ++n) {
    auto* image = dynamic_cast<libvint::CImage*>(numbered("%sStepPrizeImage%d", n));
    if (image == nullptr) break;
    o.stepImages.push_back(image);
  }
  collect("%sStepPrizeCompletedIndicator%d", o.stepMarks);
  MakeLevelItems(o, stage);
  if (const CTndVariant* times = MemberPointer(o.root->GetTag(), "levelSwitchAnimationTimes")) {
    m_fadeOutMs = std::max(0, TndRecord::Int32Member(*times, "fadeOutTime", m_fadeOutMs));
    m_fadeInMs = std::max(0, TndRecord::Int32Member(*times, "fadeInTime", m_fadeInMs));
    m_switchMs = std::max(0, TndRecord::Int32Member(*times, "switchTime", m_switchMs));
  }
  o.popup = dynamic_cast<CDisplayObject*>(stage->FindObjectByName(kPopupName));
  if (o.popup == nullptr) return;
  o.popupAlpha = o.popup->GetAlpha();
  const TTndString<char> popupName(kPopupName);
  o.popupArrow = dynamic_cast<CDisplayObject*>(stage->FindObjectByNameUnder(popupName + "PointingArrow", o.popup));
  for (int32_t n = 0;; ++n) {
    auto* container = dynamic_cast<CDisplayObject*>(
        stage->FindObjectByNameUnder(popupName + TTndString<char>::Format("ContainerTextPrize%d", n), o.popup));
    auto* field = dynamic_cast<CTextField*>(
        stage->FindObjectByNameUnder(popupName + TTndString<char>::Format("TextPrize%d", n), o.popup));
    if (container == nullptr || field == nullptr) break;
    o.popupRows.push_back({container, field});
  }
}

void CLobbyPlayerProfileLoyaltyFrView::MakeLevelItems(SLayout& o, libvint::IStage* stage) {
  if (m_definitions == nullptr) return;
  if (m_levelItems.empty()) {
    for (int32_t n = 0;; ++n) {
      const std::shared_ptr<libvint::IDisplayObject> object =
          stage->FindObjectByNameShared(TTndString<char>::Format("%sLevelItemContainer%d", m_objectPrefix.c_str(), n));
      if (!object) break;
      auto item = std::make_unique<CTndPokerLoyaltyWidgetCtrl>(m_services.loyalty);
      if (!item->Create(object, *m_definitions)) break;
      item->SetData(CTndVariant(n));
      m_levelItems.push_back(std::move(item));
    }
  }
  if (m_currentWidget) return;
  const std::shared_ptr<libvint::IDisplayObject> object =
      stage->FindObjectByNameUnderShared(m_objectPrefix + "WidgetCurrentLevel", o.root.get());
  if (!object) return;
  auto widget = std::make_unique<CTndPokerLoyaltyWidgetCtrl>(m_services.loyalty);
  if (widget->Create(object, *m_definitions)) m_currentWidget = std::move(widget);
}

std::shared_ptr<libvint::IDisplayObject> CLobbyPlayerProfileLoyaltyFrView::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

CDisplayObject* CLobbyPlayerProfileLoyaltyFrView::GetObject(const char* suffix) const {
  if (m_layout == nullptr || m_stage == nullptr) return nullptr;
  return dynamic_cast<CDisplayObject*>(m_stage->FindObjectByNameUnder(m_objectPrefix + suffix, m_layout->root.get()));
}

CDisplayObject* CLobbyPlayerProfileLoyaltyFrView::GetStepContainer(size_t index) const {
  return m_layout != nullptr && index < m_layout->stepContainers.size() ? m_layout->stepContainers[index] : nullptr;
}

CDisplayObject* CLobbyPlayerProfileLoyaltyFrView::GetDelimiter(size_t index) const {
  return m_layout != nullptr && index < m_layout->delimiters.size() ? m_layout->delimiters[index] : nullptr;
}

CDisplayObject* CLobbyPlayerProfileLoyaltyFrView::GetStepPrizePopup() const {
  return m_layout != nullptr ? m_layout->popup : nullptr;
}

CTndPokerLoyaltyWidgetCtrl* CLobbyPlayerProfileLoyaltyFrView::GetLevelItem(size_t index) const {
  return index < m_levelItems.size() ? m_levelItems[index].get() : nullptr;
}

// --- showing ----------------------------------------------------------------

void CLobbyPlayerProfileLoyaltyFrView::PrepareLevelItems(int32_t orientation, libvint::IStage* stage) {
  for (const std::unique_ptr<CTndPokerLoyaltyWidgetCtrl>& item : m_levelItems) {
    item->Resize(orientation, stage);
    item->SetClickable(true);
    item->SetMultiplierVisible(true);
    item->SetDepthTestEnabled(false);
    item->SetZOrderBase(0);
  }
  if (m_currentWidget) m_currentWidget->Resize(orientation, stage);
}

bool CLobbyPlayerProfileLoyaltyFrView::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const int32_t orientation = Orientation();
  {
    CTndStageLock lock(m_stage);
    if (show) {
      RefreshOptInState();
      const bool reload = !m_optedOut && !m_blocked;
      if (reload) m_services.loyalty->Refresh(false);
      Setup(m_stage, orientation);
      PrepareLevelItems(orientation, m_stage);
      if (const CTndVariant* filter = MemberPointer(m_configuration, "filterNonMonetaryMarkets"))
        m_monetary = tndpokerlib::TndEvaluateLobbyFilters(*filter, true);
      if (reload) ReloadData();
      FillData();
    }
    if (m_layout != nullptr) m_layout->root->SetVisible(show);
    m_shown = show;
    if (!show) {
      // Finished first, so that the level they open is forgotten too.
      FinishSwitchTweens();
      m_openedLevel = -1;
      m_switching = false;
      ShowStepPrizes(-1);
      ShowInfoPopup(false);
      m_popupTween.reset();
      if (m_layout != nullptr && m_layout->popup != nullptr) m_layout->popup->SetAlpha(m_layout->popupAlpha);
      ResetScaleLayout(orientation);
    }
  }
  PostToWindow(show ? GM_TNDPOKER_LOYALTY_FR_VIEW_SHOWN_LOCAL : GM_TNDPOKER_LOYALTY_FR_VIEW_HIDDEN_LOCAL);
  PostToAllWindows(show ? GM_TNDPOKER_LOYALTY_FR_VIEW_SHOWN : GM_TNDPOKER_LOYALTY_FR_VIEW_HIDDEN);
  return true;
}

void CLobbyPlayerProfileLoyaltyFrView::SetOrientation(int32_t orientation, int32_t) {
  if (!m_shown || m_layout == nullptr) return;
  CTndStageLock lock(m_stage);
  DropPopupListener();
  const bool switching = m_switching;
  FinishSwitchTweens();
  m_popupTween.reset();
  SLayout& o = *m_layout;
  if (!switching && o.popup != nullptr) {
    m_popupWasVisible = o.popup->IsVisible();
    o.popup->SetVisible(false);
    o.popup->SetAlpha(o.popupAlpha);
  }
  o.root->SetVisible(false);
  for (const std::unique_ptr<CTndPokerLoyaltyWidgetCtrl>& item : m_levelItems) item->SetOrientation(orientation);
  if (m_currentWidget) m_currentWidget->SetOrientation(orientation);
  m_infoPopupWasVisible = o.infoPopup != nullptr && o.infoPopup->IsVisible();
  if (o.infoPopup != nullptr) ShowInfoPopup(false);
  ResetScaleLayout(orientation);
}

void CLobbyPlayerProfileLoyaltyFrView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(stage);
  Setup(stage, orientation);
  PrepareLevelItems(orientation, stage);
  FillData();
  if (m_layout == nullptr) return;
  if (m_popupWasVisible && m_layout->popup != nullptr) ShowStepPrizes(m_selectedStep);
  ShowInfoPopup(m_infoPopupWasVisible);
  m_layout->root->SetVisible(true);
}

// --- data -------------------------------------------------------------------

void CLobbyPlayerProfileLoyaltyFrView::ReloadData() {
  m_record = CTndVariant();
  if (m_services.loyalty != nullptr) m_services.loyalty->GetData(m_record);
}

void CLobbyPlayerProfileLoyaltyFrView::RefreshOptInState() {
  const int32_t state = m_services.hub != nullptr ? m_services.hub->GetOptInState(kLoyaltyCategory) : 0;
  m_blocked = state == 3;
  m_optedOut = state == 2;
  m_optInOffered = state == 1;
}

double CLobbyPlayerProfileLoyaltyFrView::PointsMultiplier() const {
  const CTndVariant* value = MemberPointer(m_record, "pointsValueMultiplier");
  return value != nullptr ? NumberOf(*value, 1.0) : 1.0;
}

// Points values are scaled by the record's multiplier in double, truncated
// within 64 bits.
int64_t CLobbyPlayerProfileLoyaltyFrView::Scaled(const CTndVariant& record, const char* key) const {
  const CTndVariant* value = MemberPointer(record, key);
  if (value == nullptr) return 0;
  return TndClampToInteger<int64_t>(NumberOf(*value) * PointsMultiplier());
}

const CTndVariant& CLobbyPlayerProfileLoyaltyFrView::Levels() const {
  return TndRecord::Member(TndRecord::Member(m_record, "rewards"), "loyaltyLevels");
}

const CTndVariant& CLobbyPlayerProfileLoyaltyFrView::LevelRecord(int32_t level) const {
  static const CTndVariant none{};
  return level >= 0 ? Element(Levels(), static_cast<size_t>(level)) : none;
}

void CLobbyPlayerProfileLoyaltyFrView::UpdateBonusPoints() {
  if (m_services.balance == nullptr || m_layout == nullptr || m_layout->bonusPoints == nullptr) return;
  m_layout->bonusPoints->SetText(Format(m_services.balance->GetBonusPoints(), kCreditsWhole));
}

void CLobbyPlayerProfileLoyaltyFrView::ShowInfoPopup(bool show) {
  if (m_layout == nullptr || m_layout->infoPopup == nullptr) return;
  if (show && m_layout->infoPopupText != nullptr) {
    m_layout->infoPopupText->SetLangIdText(m_monetary ? "newLoyaltyFullView.infoPopup.descriptionFull"
                                                      : "newLoyaltyFullView.infoPopup.descriptionNonMonetary");
  }
  m_layout->infoPopup->SetVisible(show);
}

TTndString<char> CLobbyPlayerProfileLoyaltyFrView::MultiplierDescription(float multiplier) const {
  const TTndString<char> text = MultiplierText(TenfoldOf(multiplier));
  return TTndString<char>::FormatIndexedArgs(Text("newLoyaltyFullView.label.multiplierPrizeDescription").c_str(),
                                             text.c_str());
}

// The descriptions of the level's reward (its last "stepPrizes" entry).
void CLobbyPlayerProfileLoyaltyFrView::AddPrizeLines(const CTndVariant& levelRecord, TTndString<char>& text) const {
  const CTndVariant& steps = TndRecord::Member(levelRecord, "stepPrizes");
  const size_t count = TndRecord::IsArray(steps) ? steps.Count() : 0;
  if (count == 0) return;
  for (const TndVariantPtr& prize : TndRecord::Elements(Element(Element(steps, count - 1), 1))) {
    if (!prize) continue;
    AppendLine(text, "• " + TndRecord::Text(Element(*prize, 0)));
  }
}

TTndString<char> CLobbyPlayerProfileLoyaltyFrView::ExplanationText(int32_t shown, int32_t levels, int64_t retainedStart,
                                                                   int64_t points) const {
  const CTndVariant* next = MemberPointer(m_record, "nextQLoyaltyLevel");
  const int32_t nextLevel = next != nullptr ? Int32Of(*next, shown) : shown;
  const auto name = [this](int32_t level) {
    return Text(TTndString<char>::Format("loyalty2026.text.nameLevel%d", level).c_str());
  };
  const TTndString<char> s = TTndString<char>::Format("%d", shown);
  const TTndString<char> s1 = TTndString<char>::Format("%d", shown + 1);
  const TTndString<char> retainedGap = Format(retainedStart - points, kCreditsWhole);
  const TTndString<char> nextGap = Format(Scaled(LevelRecord(shown - 1), "levelUpPoints") - points, kCreditsWhole);
  const bool retaining = nextLevel < shown;
  if (shown < levels && retaining) {
    return TTndString<char>::FormatIndexedArgs(Text("loyalty2026.text.currentLevelRetainedPointsExplanation").c_str(),
                                               s.c_str(), name(shown).c_str(), retainedGap.c_str(), nextGap.c_str(),
                                               s1.c_str(), name(shown + 1).c_str());
  }
  if (shown < levels) {
    return TTndString<char>::FormatIndexedArgs(Text("loyalty2026.text.currentLevelPointsToNextExplanation").c_str(),
                                               s.c_str(), name(shown).c_str(), nextGap.c_str(), s1.c_str(),
                                               name(shown + 1).c_str());
  }
  if (retaining) {
    return TTndString<char>::FormatIndexedArgs(Text("loyalty2026.text.lastLevelRetainedPointsExplanation").c_str(),
                                               s.c_str(), name(shown).c_str(), retainedGap.c_str());
  }
  return TTndString<char>::FormatIndexedArgs(Text("loyalty2026.text.lastLevelKeepLevelExplanation").c_str(), s.c_str(),
                                             name(shown).c_str());
}

void CLobbyPlayerProfileLoyaltyFrView::FillData() {
  if (m_layout == nullptr) return;
  SLayout& o = *m_layout;
  const int32_t orientation = Orientation();
  SetVisible(o.excluded, m_optedOut);
  SetVisible(o.main, !m_optedOut && !m_blocked);
  SetVisible(o.optInContainer, m_optInOffered);
  if (m_optedOut || m_blocked) return;
  if ((!TndRecord::IsMap(m_record) && !TndRecord::IsArray(m_record)) || m_record.Count() == 0) return;
  const TTndString<char> abbrev = Text(kAbbrevId);
  const int64_t points = Scaled(m_record, "points");
  const int64_t total = m_showYearly ? Scaled(m_record, "yearlyPoints") : points;
  SetText(o.totalPoints, Format(total, kCreditsWhole) + " " + abbrev);
  if (o.nextReset != nullptr) o.nextReset->SetText(NextResetText());
  m_currentLevel = TndRecord::Int32Member(m_record, "loyaltyLevel");
  if (m_openedLevel < 0) m_openedLevel = m_currentLevel - 1;
  const int32_t retained = TndRecord::Int32Member(m_record, "loyaltyLevelRetained");
  const int32_t shown = std::max(retained, m_currentLevel);
  const double multiplier = TndRecord::DoubleMember(m_record, "pointMultiplier");
  SetVisible(o.header, m_monetary);
  SetVisible(o.headerNonMonetary, !m_monetary);
  TTndString<char> currentPrizes;
  TTndString<char> nextPrizes;
  const CTndVariant& levels = Levels();
  if (TndRecord::IsArray(levels)) {
    const int32_t count = static_cast<int32_t>(std::min<size_t>(levels.Count(), INT32_MAX));
    const int64_t retainedStart = retained - 1 > 0 ? Scaled(LevelRecord(retained - 2), "levelUpPoints") : 0;
    // The level's progress counts "points" even while the total shows the year's.
    const int64_t progress = points;
    int64_t previous = 0;
    for (int32_t i = 0; i < count; ++i) {
      const CTndVariant& level = LevelRecord(i);
      CTndPokerLoyaltyWidgetCtrl* item = GetLevelItem(static_cast<size_t>(i));
      if (item != nullptr) item->SetLevel(i + 1);
      const int64_t threshold = Scaled(level, "levelUpPoints");
      if (item != nullptr) {
        item->SetMultiplierVisible(m_monetary);
        if (m_monetary) item->SetMultiplier(TndRecord::FloatMember(level, "pointMultiplier"));
      }
      FillScaleLevel(i, FractionOf(progress, previous, threshold), orientation);
      if (i == m_currentLevel - 2) AddPrizeLines(level, currentPrizes);
      if (i == m_currentLevel - 1) {
        if (m_use2026Texts && o.explanation != nullptr)
          o.explanation->SetText(ExplanationText(shown, count, retainedStart, points));
        if (MemberPointer(level, "stepPrizes") != nullptr) {
          if (m_monetary && TenfoldOf(multiplier) > 0) {
            TTndString<char> line = "• " + MultiplierDescription(static_cast<float>(multiplier));
            if (!currentPrizes.empty()) line += "\n" + currentPrizes;
            currentPrizes = line;
          }
          const CTndVariant& nextLevel = LevelRecord(m_currentLevel);
          if (m_monetary && m_currentLevel < count && MemberPointer(nextLevel, "pointMultiplier") != nullptr &&
              TenfoldOf(TndRecord::DoubleMember(nextLevel, "pointMultiplier")) > 0) {
            nextPrizes = "• " + MultiplierDescription(TndRecord::FloatMember(nextLevel, "pointMultiplier"));
          }
          AddPrizeLines(level, nextPrizes);
        }
      }
      if (i == m_openedLevel) FillLevelDetails(i);
      previous = threshold;
      LayoutLevelItem(i);
    }
  }
  if (m_monetary) {
    const TTndString<char> number = TTndString<char>::Format("%d", shown);
    const TTndString<char> name = Text(TTndString<char>::Format("loyalty2026.text.nameLevel%d", shown).c_str());
    SetText(o.currentLevelWithName,
            TTndString<char>::FormatIndexedArgs(Text("loyalty2026.text.currentLevelWithName").c_str(), number.c_str(),
                                                name.c_str()));
    SetText(o.currentLevelPrizes, currentPrizes);
    SetVisible(o.nextLevelLabel, !nextPrizes.empty());
    SetText(o.nextLevelPrizes, nextPrizes);
  }
  SetVisible(o.monetaryBottom, m_monetary);
  UpdateBonusPoints();
  if (m_currentWidget) m_currentWidget->SetLevel(shown);
}

// "resets" as a UTC date, clamped into years 1970-9999; empty without it.
TTndString<char> CLobbyPlayerProfileLoyaltyFrView::NextResetText() const {
  const CTndVariant* resets = MemberPointer(m_record, "resets");
  if (resets == nullptr) return TTndString<char>();
  int64_t seconds = 0;
  if (TndRecord::ReadNumber(resets, seconds) != TndRecord::ENumberRead::FOUND) return TTndString<char>();
  const time_t clamped = static_cast<time_t>(std::clamp<int64_t>(seconds, 0, kLastCalendarSecond));
  std::tm calendar{};
  if (gmtime_r(&clamped, &calendar) == nullptr) return TTndString<char>();
  const TTndString<char> month =
      Text(TTndString<char>::Format("common.text.monthAbbrev.month%d", calendar.tm_mon + 1).c_str());
  return TTndString<char>::Format("%s %s %d", Text("newLoyaltyFullView.label.nextReset").c_str(), month.c_str(),
                                  calendar.tm_mday);
}

// --- the scale --------------------------------------------------------------

void CLobbyPlayerProfileLoyaltyFrView::ParseThresholdTable(const CTndVariant& value, TThresholdTable& table) {
  if (value.IsNumber()) {
    table.emplace_back(0, static_cast<float>(NumberOf(value)));
    return;
  }
  if (!TndRecord::IsArray(value)) return;
  for (const TndVariantPtr& pair : TndRecord::Elements(value)) {
    if (!pair || !TndRecord::IsArray(*pair) || pair->Count() != 2) return;
    table.emplace_back(Int32Of(Element(*pair, 0)), static_cast<float>(NumberOf(Element(*pair, 1))));
  }
}

float CLobbyPlayerProfileLoyaltyFrView::LookUp(const TThresholdTable& table, int32_t count) {
  float value = 0.0f;
  for (const auto& [threshold, entry] : table) {
    if (threshold > count) break;
    value = entry;
  }
  return value;
}

int32_t CLobbyPlayerProfileLoyaltyFrView::GetStepCount(int32_t level) const {
  const CTndVariant& levels = Levels();
  if (level < 0 || !TndRecord::IsArray(levels) || static_cast<size_t>(level) >= levels.Count()) return -1;
  const CTndVariant* steps = MemberPointer(LevelRecord(level), "stepPrizes");
  if (steps == nullptr || !TndRecord::IsArray(*steps)) return -1;
  return steps->Count() == 0 ? 0 : static_cast<int32_t>(std::min<size_t>(steps->Count() - 1, INT32_MAX));
}

float CLobbyPlayerProfileLoyaltyFrView::LookUpFor(int32_t table, int32_t count, int32_t level,
                                                  int32_t orientation) const {
  if (count < 0) count = GetStepCount(level);
  if (count < 0) return 0.0f;
  return LookUp(m_tables[SlotOf(orientation)][table], count);
}

// The last badge's own width is part of the opened level's space.
float CLobbyPlayerProfileLoyaltyFrView::GetOpenedLevelWidth(int32_t count, int32_t level, int32_t orientation) const {
  float value = LookUpFor(kOpenedWidth, count, level, orientation);
  if (value > 0 && !m_levelItems.empty() && level == static_cast<int32_t>(m_levelItems.size()) - 1)
    value -=
        static_cast<float>(LayoutWidthOf(dynamic_cast<CDisplayObject*>(m_levelItems.back()->GetRootObject().get())));
  return value;
}

float CLobbyPlayerProfileLoyaltyFrView::GetClosedLevelWidth(int32_t count, int32_t level, int32_t orientation) const {
  return LookUpFor(kClosedWidth, count, level, orientation);
}

float CLobbyPlayerProfileLoyaltyFrView::GetClosedItemMarginLeft(int32_t count, int32_t level,
                                                                int32_t orientation) const {
  return LookUpFor(kClosedMarginLeft, count, level, orientation);
}

float CLobbyPlayerProfileLoyaltyFrView::GetMarginLeftPerLevel(int32_t count, int32_t level, int32_t orientation) const {
  return LookUpFor(kMarginLeftPerLevel, count, level, orientation);
}

float CLobbyPlayerProfileLoyaltyFrView::GetExpandedLayoutWidth(int32_t count, int32_t level,
                                                               int32_t orientation) const {
  float value = LookUpFor(kExpandedWidth, count, level, orientation);
  if (value > 0 && !m_levelItems.empty() && level == static_cast<int32_t>(m_levelItems.size()) - 1)
    value +=
        static_cast<float>(LayoutWidthOf(dynamic_cast<CDisplayObject*>(m_levelItems.back()->GetRootObject().get())));
  return value;
}

void CLobbyPlayerProfileLoyaltyFrView::FillScaleLevel(int32_t i, double fraction, int32_t orientation) {
  SLayout& o = *m_layout;
  const size_t index = static_cast<size_t>(i);
  const size_t delimiters = o.delimiters.size();
  if (index < delimiters) {
    CDisplayObject* delimiter = o.delimiters[index];
    if (i == m_openedLevel) {
      SetLayoutWidth(delimiter, GetOpenedLevelWidth(-1, i, orientation));
      delimiter->SetVisible(true);
    } else {
      const float width = index + 1 >= delimiters ? 0.0f : GetClosedLevelWidth(-1, m_openedLevel, orientation);
      SetLayoutWidth(delimiter, width);
      if (width == 0.0f) delimiter->SetVisible(false);
    }
  }
  if (index < o.progressBars.size()) {
    CDisplayObject* bar = o.progressBars[index];
    libvint::CLayoutParams& params = *bar->GetLayoutParams();
    params.m_layoutWidth = libvint::kLayoutPercentOfParent;
    params.m_widthFraction = static_cast<float>(fraction);
    bar->SetVisible(i == m_openedLevel || i < m_currentLevel - 1);
    bar->RequestLayout();
  }
  if (index < o.collapsedProgress.size()) {
    if (i != m_currentLevel - 1) {
      o.collapsedProgress[index]->SetRatio(static_cast<float>(fraction));
    } else if (const CTndVariant* steps = MemberPointer(LevelRecord(i), "stepPrizes")) {
      const double first = NumberOf(Element(Element(*steps, 0), 0)) / 100.0;
      o.collapsedProgress[index]->SetRatio(first <= fraction ? 0.5f : 0.0f);
    }
  }
  if (index < o.collapsedIndicators.size()) o.collapsedIndicators[index]->SetVisible(i != m_openedLevel);
}

void CLobbyPlayerProfileLoyaltyFrView::SetPointsText(CTextField* field, int64_t points) {
  if (field == nullptr) return;
  if (points < 0) {
    field->SetText(TTndString<char>());
    return;
  }
  field->SetText(Format(points, kCreditsCompact) + " " + Text(kAbbrevId));
}

void CLobbyPlayerProfileLoyaltyFrView::FillLevelDetails(int32_t i) {
  if (m_layout == nullptr || i < 0) return;
  SLayout& o = *m_layout;
  const int32_t orientation = Orientation();
  const float edge = m_scaleLeftEdge[SlotOf(orientation)];
  const CTndVariant& levels = Levels();
  const int32_t count =
      TndRecord::IsArray(levels) ? static_cast<int32_t>(std::min<size_t>(levels.Count(), INT32_MAX)) : 0;
  const int64_t points = Scaled(m_record, "points");
  const int64_t minimum = i > 0 && i <= count ? Scaled(LevelRecord(i - 1), "levelUpPoints") : 0;
  SetPointsText(o.minPoints, minimum);
  int64_t maximum = 0;
  if (i < count) {
    maximum = Scaled(LevelRecord(i), "levelUpPoints");
    SetPointsText(o.maxPoints, i == count - 1 ? -1 : maximum);
  }
  const CTndVariant* steps = MemberPointer(LevelRecord(i), "stepPrizes");
  const int32_t stepCount = steps != nullptr && TndRecord::IsArray(*steps) ? std::max(0, GetStepCount(i)) : 0;
  float width = GetOpenedLevelWidth(stepCount, i, orientation);
  for (int32_t j = 0; j < stepCount; ++j) {
    const size_t s = static_cast<size_t>(j);
    const CTndVariant& step = Element(*steps, s);
    const double position = NumberOf(Element(step, 0));
    const int64_t remaining =
        TndClampToInteger<int64_t>(position / 100.0 * (static_cast<double>(maximum) - static_cast<double>(minimum))) -
        points + minimum;
    const bool reached = remaining < 1;
    const CTndVariant& prizes = Element(step, 1);
    if (s < o.stepImages.size()) {
      if (!TndRecord::IsArray(prizes) || prizes.Count() == 0) {
        o.stepImages[s]->RefreshTexture();
      } else {
        const CTndVariant& prize = Element(prizes, 0);
        const int32_t icon = TndRecord::IsArray(prize) && prize.Count() >= 2 ? Int32Of(Element(prize, 1)) - 1 : -1;
        o.stepImages[s]->SetTextureByName(TTndString<char>::Format("newloyalty/loyaltyIconPrize%d", icon));
      }
    }
    if (s < o.stepBackgrounds.size() && static_cast<size_t>(i) < m_levelColours.size())
      o.stepBackgrounds[s]->SetColor(m_levelColours[static_cast<size_t>(i)]);
    if (s < o.stepProgress.size()) o.stepProgress[s]->SetRatio(reached ? 1.0f : 0.0f);
    if (s < o.stepMarks.size()) o.stepMarks[s]->SetVisible(reached);
    if (s < o.stepContainers.size()) {
      CDisplayObject* container = o.stepContainers[s];
      SetLeftMargin(container, static_cast<float>(position / 100.0 * width) + edge);
      container->SetVisible(true);
    }
  }
  for (size_t s = static_cast<size_t>(stepCount); s < o.stepContainers.size(); ++s)
    o.stepContainers[s]->SetVisible(false);
  if (i == m_currentLevel - 1) {
    if (steps == nullptr) width = GetOpenedLevelWidth(-1, i, orientation);
    // Not clamped: points beyond the level put the indicator past the scale.
    double x = 0.0;
    if (maximum != minimum) {
      x = (static_cast<double>(points) - static_cast<double>(minimum)) /
          (static_cast<double>(maximum) - static_cast<double>(minimum)) * width;
    } else if (points >= maximum) {
      x = width;
    }
    if (o.indicator != nullptr) {
      SetLeftMargin(o.indicator, static_cast<float>(x) + edge);
      o.indicator->SetVisible(true);
    }
    if (o.currentPointsContainer != nullptr && o.currentPoints != nullptr) {
      o.currentPoints->SetText(Format(points, kCreditsWhole) + " " + Text(kAbbrevId));
      SetVisible(o.currentPointsLabel, m_showYearly);
      o.currentPointsContainer->OnMeasure(0, 0);
      const double half = static_cast<double>(o.currentPointsContainer->GetMeasuredWidth() / 2);
      double margin = edge + x - half;
      if (x < half) {
        margin = edge;
      } else if (x + half > width) {
        margin = edge + width - 2 * half;
      }
      SetLeftMargin(o.currentPointsContainer, static_cast<float>(margin));
      o.currentPointsContainer->SetVisible(true);
    }
  } else {
    SetVisible(o.indicator, false);
    SetVisible(o.currentPointsContainer, false);
  }
  LayoutExpandedLevelData(i);
}

void CLobbyPlayerProfileLoyaltyFrView::LayoutExpandedLevelData(int32_t i) {
  if (m_layout == nullptr || m_layout->expanded == nullptr) return;
  const int32_t orientation = Orientation();
  SetLeftMargin(m_layout->expanded, GetMarginLeftPerLevel(-1, i, orientation) * static_cast<float>(i));
  const float width = GetExpandedLayoutWidth(-1, i, orientation);
  if (width > 0) SetLayoutWidth(m_layout->expanded, width);
  m_layout->expanded->RequestLayout();
}

// Closed badges overlap by the margin when closed levels have no width:
// only the badge right of the opened one shows its multiplier, and the
// ones under it take no taps.
void CLobbyPlayerProfileLoyaltyFrView::LayoutLevelItem(int32_t i) {
  CTndPokerLoyaltyWidgetCtrl* item = GetLevelItem(static_cast<size_t>(i));
  if (item == nullptr || i < 0) return;
  const int32_t orientation = Orientation();
  const float margin = GetClosedItemMarginLeft(-1, m_openedLevel, orientation);
  const float closed = GetClosedLevelWidth(-1, m_openedLevel, orientation);
  if (closed != 0.0f || margin == 0.0f) return;
  auto* root = dynamic_cast<CDisplayObject*>(item->GetRootObject().get());
  if (i > m_openedLevel) {
    item->SetMultiplierVisible(i == m_openedLevel + 1);
    item->SetDepthTestEnabled(true);
    item->SetZOrderBase((-20 - i) * 15);
    const bool covered = i > m_openedLevel + 1;
    SetLeftMargin(root, covered ? -margin : 0.0f);
    item->SetClickable(!covered);
    return;
  }
  if (i > 0) SetLeftMargin(root, -margin);
  item->SetClickable(i == m_openedLevel);
  item->SetMultiplierVisible(i == m_openedLevel);
  item->SetDepthTestEnabled(false);
  item->SetZOrderBase(0);
}

void CLobbyPlayerProfileLoyaltyFrView::ResetScaleLayout(int32_t orientation) {
  for (const std::unique_ptr<CTndPokerLoyaltyWidgetCtrl>& item : m_levelItems) {
    item->SetClickable(true);
    item->SetMultiplierVisible(true);
    item->SetDepthTestEnabled(false);
    item->SetZOrderBase(0);
    SetLeftMargin(dynamic_cast<CDisplayObject*>(item->GetRootObject().get()), 0.0f);
  }
  if (m_layout == nullptr) return;
  const TThresholdTable& closed = m_tables[SlotOf(orientation)][kClosedWidth];
  const float width = closed.empty() ? 0.0f : closed.front().second;
  for (size_t i = 0; i < m_layout->delimiters.size(); ++i) {
    SetLayoutWidth(m_layout->delimiters[i], i + 1 == m_layout->delimiters.size() ? 0.0f : width);
    m_layout->delimiters[i]->SetVisible(true);
  }
}

// --- the step-prize popup -----------------------------------------------------

void CLobbyPlayerProfileLoyaltyFrView::ShowStepPrizes(int32_t step) {
  if (m_layout == nullptr || m_layout->popup == nullptr) return;
  SLayout& o = *m_layout;
  m_selectedStep = -1;
  if (step < 0) {
    DropPopupListener();
    o.popup->SetVisible(false);
    return;
  }
  const CTndVariant* prizesOfSteps = MemberPointer(LevelRecord(m_openedLevel), "stepPrizes");
  if (o.popupRows.empty() || prizesOfSteps == nullptr || !TndRecord::IsArray(*prizesOfSteps)) {
    o.popup->SetVisible(false);
    return;
  }
  const int32_t steps = std::max(0, GetStepCount(m_openedLevel));
  const int32_t selected = step < steps ? step : 0;
  const int32_t threshold = m_singleStepThreshold[SlotOf(Orientation())];
  const auto description = [&](int32_t j) {
    const CTndVariant& prize = Element(Element(Element(*prizesOfSteps, static_cast<size_t>(j)), 1), 0);
    const CTndVariant& text = Element(prize, 0);
    return text.GetType() == CTndVariant::TYPE_STRING ? text.GetStringRef() : TTndString<char>();
  };
  const auto hasPrize = [&](int32_t j) {
    const CTndVariant& prizes = Element(Element(*prizesOfSteps, static_cast<size_t>(j)), 1);
    return TndRecord::IsArray(prizes) && prizes.Count() > 0;
  };
  if (steps < threshold) {
    for (int32_t j = 0; j < steps && static_cast<size_t>(j) < o.popupRows.size(); ++j) {
      if (!hasPrize(j)) continue;
      o.popupRows[static_cast<size_t>(j)].text->SetText(description(j));
      o.popupRows[static_cast<size_t>(j)].container->SetVisible(true);
    }
  } else if (hasPrize(selected)) {
    const size_t middle = o.popupRows.size() / 2;
    for (size_t r = 0; r < o.popupRows.size(); ++r) {
      if (r == middle) o.popupRows[r].text->SetText(description(selected));
      o.popupRows[r].container->SetVisible(r == middle);
    }
  }
  m_selectedStep = selected;
  if (!o.popup->IsVisible()) o.popup->SetAlpha(0.0f);
  o.popup->SetVisible(true);
  o.popup->RequestLayout();
  if (m_popupListener) return;
  auto* host = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject());
  if (host == nullptr) return;
  const std::function<void(const CTndVariant&)> place = Guarded([this, steps, selected] {
    DropPopupListener();
    PlacePopup(steps, selected);
  });
  m_popupListener =
      libvint::CEventListener::Create(kLayoutPassEvent, [place](libvint::IEvent*) { place(CTndVariant()); });
  m_popupListenerHost = host;
  host->AddEventListener(m_popupListener);
}

void CLobbyPlayerProfileLoyaltyFrView::DropPopupListener() {
  if (!m_popupListener) return;
  if (m_popupListenerHost != nullptr) m_popupListenerHost->RemoveEventListener(m_popupListener);
  m_popupListener.reset();
  m_popupListenerHost = nullptr;
}

// Above the anchor step, the arrow under the selected one. Margins are the
// layout's pixels; a stage without size places nothing.
void CLobbyPlayerProfileLoyaltyFrView::PlacePopup(int32_t steps, int32_t selected) {
  if (m_layout == nullptr || m_layout->popup == nullptr || m_stage == nullptr) return;
  SLayout& o = *m_layout;
  const libvint::SSize size = m_stage->GetStageSize();
  const int32_t reference = Orientation() == 2 ? size.width : size.height;
  if (reference <= 0) return;
  const bool allPrizes = steps < m_singleStepThreshold[SlotOf(Orientation())];
  CDisplayObject* anchor = GetStepContainer(static_cast<size_t>(allPrizes ? 1 : selected));
  if (anchor == nullptr) return;
  // In the popup's parent's space: the view's root sits below the lobby's bars.
  const libvint::IDisplayObject* space = o.popup->GetParent();
  if (space == nullptr) space = &m_stage->GetStageObject();
  libvint::SRect bounds;
  anchor->GetBounds(space, bounds);
  const int32_t x = bounds.left + (bounds.right - bounds.left) / 2 - o.popup->GetWidth() / 2;
  const int32_t y = bounds.top - o.popup->GetHeight();
  o.popup->SetPosition(static_cast<float>(x), static_cast<float>(y));
  o.popup->GetLayoutParams()->SetPixelMargins(x, y, o.popup->GetLayoutParams()->m_rightMargin,
                                              o.popup->GetLayoutParams()->m_bottomMargin);
  if (o.popupArrow != nullptr) {
    if (CDisplayObject* step = GetStepContainer(static_cast<size_t>(selected))) {
      step->GetBounds(space, bounds);
      const int32_t a = bounds.left + (bounds.right - bounds.left) / 2 - x;
      SetLeftMargin(o.popupArrow, static_cast<float>(a) - o.popupArrow->GetPivotX());
      o.popupArrow->SetX(static_cast<float>(a));
    }
  }
  o.popup->SetAlpha(o.popupAlpha);
}

// --- the level switch ---------------------------------------------------------

std::shared_ptr<libvint::CTween> CLobbyPlayerProfileLoyaltyFrView::MakeTween(CDisplayObject* target, int32_t ms,
                                                                             const char* transition,
                                                                             const char* property,
                                                                             const CTndVariant& value) {
  auto tween = std::make_shared<libvint::CTween>(target->GetSharedPtr(), ms, transition);
  tween->Animate(property, value);
  return tween;
}

bool CLobbyPlayerProfileLoyaltyFrView::StartLevelSwitch(int32_t k) {
  if (m_switching || m_layout == nullptr || m_layout->expanded == nullptr) return false;
  if (k < 0 || static_cast<size_t>(k) >= m_levelItems.size()) return false;
  if (k == m_openedLevel && k <= 0) return false;
  const int32_t target = k == m_openedLevel ? m_openedLevel - 1 : k;
  SLayout& o = *m_layout;
  m_fadeTween = MakeTween(o.expanded, m_fadeOutMs, "linear", "alpha", FloatValue(0.0f));
  m_fadeTween->SetOnComplete(Guarded([this, target] { OnLevelFadeFinished(false, target); }), CTndVariant());
  if (o.popup != nullptr) {
    m_popupWasVisible = o.popup->IsVisible();
    m_popupTween = MakeTween(o.popup, m_fadeOutMs, "easeIn", "alpha", FloatValue(0.0f));
  } else {
    ShowStepPrizes(-1);
  }
  libvint::IJuggler* juggler = Juggler();
  if (juggler == nullptr) return true;
  m_switching = true;
  if (m_popupWasVisible && m_popupTween) juggler->Add(m_popupTween);
  juggler->Add(m_fadeTween);
  return true;
}

void CLobbyPlayerProfileLoyaltyFrView::OnLevelFadeFinished(bool fadeIn, int32_t level) {
  m_fadeTween.reset();
  if (m_layout == nullptr) return;
  SLayout& o = *m_layout;
  libvint::IJuggler* juggler = Juggler();
  if (fadeIn) {
    m_switching = false;
    if (m_popupWasVisible && o.popup != nullptr) {
      ShowStepPrizes(0);
      m_popupTween = MakeTween(o.popup, m_fadeInMs, "easeOut", "alpha", FloatValue(o.popupAlpha));
      if (juggler != nullptr) juggler->Add(m_popupTween);
    }
    return;
  }
  const int32_t orientation = Orientation();
  const int32_t old = m_openedLevel;
  const int32_t n = static_cast<int32_t>(m_levelItems.size());
  const float closed = GetClosedLevelWidth(-1, level, orientation);
  // Without an opened level there is nothing to narrow.
  if (CDisplayObject* delimiter = old >= 0 ? GetDelimiter(static_cast<size_t>(old)) : nullptr) {
    m_closingTween = MakeTween(delimiter, m_switchMs, "linear", "layout_width",
                               CTndVariant(TndClampToInteger<int32_t>(old + 1 >= n ? 0.0f : closed)));
    m_closingTween->SetOnComplete(Guarded([this, old] { OnClosingLevelResized(old); }), CTndVariant());
  }
  const float closedOld = GetClosedLevelWidth(-1, old, orientation);
  const float marginNew = GetClosedItemMarginLeft(-1, level, orientation);
  const float marginOld = GetClosedItemMarginLeft(-1, old, orientation);
  const bool visible = closed > 0;
  if (closedOld == closed) {
    if (old >= 0 && static_cast<size_t>(old) < o.collapsedIndicators.size())
      o.collapsedIndicators[static_cast<size_t>(old)]->SetVisible(visible);
  } else {
    for (int32_t i = 0; i < n; ++i) {
      const size_t index = static_cast<size_t>(i);
      // The old and the new delimiter have their own tweens; the last one stays closed.
      CDisplayObject* delimiter = GetDelimiter(index);
      const bool last = m_layout != nullptr && index + 1 >= m_layout->delimiters.size();
      if (delimiter != nullptr && i != old && i != level && !last) {
        if (visible) delimiter->SetVisible(true);
        if (LayoutWidthOf(delimiter) != TndClampToInteger<int32_t>(closed))
          m_scaleTweens.push_back(MakeTween(delimiter, m_switchMs, "linear", "layout_width",
                                            CTndVariant(TndClampToInteger<int32_t>(closed))));
      }
      if (index < o.collapsedIndicators.size()) o.collapsedIndicators[index]->SetVisible(visible);
      if (marginNew != marginOld && i > 0) {
        auto* root = dynamic_cast<CDisplayObject*>(m_levelItems[index]->GetRootObject().get());
        const int32_t target = TndClampToInteger<int32_t>(-marginNew);
        if (root != nullptr && root->GetLayoutParams()->m_leftMargin != target)
          m_scaleTweens.push_back(MakeTween(root, m_switchMs, "linear", "layout_marginLeft", CTndVariant(target)));
      }
    }
  }
  CDisplayObject* opening = GetDelimiter(static_cast<size_t>(level));
  if (opening != nullptr) {
    opening->SetVisible(true);
    m_openingTween = MakeTween(opening, m_switchMs, "linear", "layout_width",
                               CTndVariant(TndClampToInteger<int32_t>(GetOpenedLevelWidth(-1, level, orientation))));
    m_openingTween->SetOnComplete(Guarded([this, level] { OpenLevel(level); }), CTndVariant());
  }
  if (juggler != nullptr) {
    for (const std::shared_ptr<libvint::CTween>& tween : m_scaleTweens) juggler->Add(tween);
    if (m_closingTween) juggler->Add(m_closingTween);
    if (m_openingTween) juggler->Add(m_openingTween);
  }
  // A layout without the new level's delimiter opens it at once.
  if (opening == nullptr) OpenLevel(level);
}

void CLobbyPlayerProfileLoyaltyFrView::OnClosingLevelResized(int32_t old) {
  m_closingTween.reset();
  m_scaleTweens.clear();
  if (m_layout == nullptr || old < 0 || static_cast<size_t>(old) >= m_layout->progressBars.size()) return;
  m_layout->progressBars[static_cast<size_t>(old)]->SetVisible(old < m_currentLevel - 1);
}

void CLobbyPlayerProfileLoyaltyFrView::OpenLevel(int32_t level) {
  m_openingTween.reset();
  m_openedLevel = level;
  if (m_layout == nullptr) return;
  SLayout& o = *m_layout;
  const size_t index = static_cast<size_t>(level);
  if (index < o.collapsedIndicators.size()) o.collapsedIndicators[index]->SetVisible(false);
  if (index < o.progressBars.size()) o.progressBars[index]->SetVisible(true);
  FillLevelDetails(level);
  const int32_t orientation = Orientation();
  if (GetClosedLevelWidth(-1, level, orientation) == 0.0f && GetClosedItemMarginLeft(-1, level, orientation) != 0.0f) {
    for (size_t i = 0; i < m_levelItems.size(); ++i) LayoutLevelItem(static_cast<int32_t>(i));
  } else {
    for (const std::unique_ptr<CTndPokerLoyaltyWidgetCtrl>& item : m_levelItems) {
      item->SetClickable(true);
      item->SetMultiplierVisible(true);
      item->SetDepthTestEnabled(false);
      item->SetZOrderBase(0);
    }
  }
  if (o.expanded == nullptr) {
    m_switching = false;
    return;
  }
  m_fadeTween = MakeTween(o.expanded, m_fadeInMs, "linear", "alpha", FloatValue(1.0f));
  m_fadeTween->SetOnComplete(Guarded([this, level] { OnLevelFadeFinished(true, level); }), CTndVariant());
  if (libvint::IJuggler* juggler = Juggler()) juggler->Add(m_fadeTween);
}

// Finishing one phase starts the next, so the switch is finished round by
// round until it ends (four rounds: fade-out, widths, fade-in, spare). The
// scale tweens go first in each round, before the closing width's
// completion lets them go unfinished.
void CLobbyPlayerProfileLoyaltyFrView::FinishSwitchTweens() {
  for (int32_t round = 0; round < 4 && m_switching; ++round) {
    const std::vector<std::shared_ptr<libvint::CTween>> scale = std::move(m_scaleTweens);
    m_scaleTweens.clear();
    for (const std::shared_ptr<libvint::CTween>& tween : scale) tween->Finish();
    for (std::shared_ptr<libvint::CTween>* slot : {&m_closingTween, &m_openingTween, &m_fadeTween}) {
      // The completion releases the slot: the tween is held here meanwhile.
      const std::shared_ptr<libvint::CTween> tween = *slot;
      slot->reset();
      if (tween) tween->Finish();
    }
  }
}

void CLobbyPlayerProfileLoyaltyFrView::DropTweens() {
  libvint::IJuggler* juggler = Juggler();
  for (std::shared_ptr<libvint::CTween>* slot : {&m_fadeTween, &m_closingTween, &m_openingTween, &m_popupTween}) {
    if (*slot && juggler != nullptr) juggler->Remove(*slot);
    slot->reset();
  }
  for (const std::shared_ptr<libvint::CTween>& tween : m_scaleTweens)
    if (juggler != nullptr) juggler->Remove(tween);
  m_scaleTweens.clear();
}

// --- messages -----------------------------------------------------------------

int32_t CLobbyPlayerProfileLoyaltyFrView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                    const CTndVariant& data) {
  if (m_shown && m_layout != nullptr) {
    if (sender == nullptr) {
      if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED) {
        CTndStageLock lock(m_stage);
        ReloadData();
        FillData();
      } else if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
        CTndStageLock lock(m_stage);
        FillData();
      } else if (id == tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED) {
        const bool wasExcluded = m_optedOut || m_blocked;
        RefreshOptInState();
        CTndStageLock lock(m_stage);
        if (wasExcluded && !m_optedOut && !m_blocked) {
          m_services.loyalty->Refresh(false);
          ReloadData();
        }
        FillData();
      } else if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED) {
        CTndStageLock lock(m_stage);
        UpdateBonusPoints();
      }
    } else if (OnSenderMessage(sender, id, data) == 0) {
      return 0;
    }
    if (PassToLevelItems(sender, id, data) == 0) return 0;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) m_record = CTndVariant();
  return -1;
}

int32_t CLobbyPlayerProfileLoyaltyFrView::PassToLevelItems(libvint::IDisplayObject* sender, uint32_t id,
                                                           const CTndVariant& data) {
  for (const std::unique_ptr<CTndPokerLoyaltyWidgetCtrl>& item : m_levelItems) {
    if (item->OnMessage(sender, id, data) == 0) return 0;
  }
  return -1;
}

int32_t CLobbyPlayerProfileLoyaltyFrView::StepIndexOf(libvint::IDisplayObject* sender) const {
  for (const libvint::IDisplayObject* object = sender; object != nullptr; object = object->GetParent()) {
    const auto& steps = m_layout->stepContainers;
    const auto found = std::find(steps.begin(), steps.end(), object);
    if (found != steps.end()) return static_cast<int32_t>(found - steps.begin());
    if (object == m_layout->root.get()) break;
  }
  return -1;
}

int32_t CLobbyPlayerProfileLoyaltyFrView::OnSenderMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                          const CTndVariant& data) {
  SLayout& o = *m_layout;
  const auto is = [sender](const CDisplayObject* object) { return object != nullptr && sender == object; };
  if (id == platform::kMsgLeftButtonDown) {
    if (!is(o.infoPopup) && !is(o.infoButton)) ShowInfoPopup(false);
    return -1;
  }
  if (id == platform::kMsgLeftButtonUp) {
    if (is(o.prizeBalloon) || is(o.popup)) {
      ShowStepPrizes(-1);
      return 0;
    }
    if (is(o.infoButton)) {
      CTndStageLock lock(m_stage);
      ShowInfoPopup(true);
      return 0;
    }
    if (is(o.closeButton)) {
      PostToWindow(GM_TNDPOKER_LOYALTY_FR_ACTION);
      return 0;
    }
    if (is(o.excluded)) {
      const CTndVariant* link = MemberPointer(o.excluded->GetTag(), "linkId");
      if (link != nullptr) {
        const TTndString<char> id = link->ToString();
        if (m_services.openLink) {
          m_services.openLink(id);
        } else {
          tndpokerlib::TndOpenLink(id, false);
        }
      }
      return 0;
    }
    if (is(o.optInButton)) {
      if (o.optInContainer != nullptr && o.optInContainer->IsVisible()) {
        o.optInContainer->SetVisible(false);
        if (m_services.hub != nullptr) m_services.hub->SelectOptIn(kLoyaltyCategory, true);
      }
      return 0;
    }
    if (is(o.bonusShopButton)) {
      PostToWindow(tndpokerlib::VRM_TNDPOKERLIB_LOYALTY_FR_OPEN_PROFILE);
      return 0;
    }
    const int32_t step = StepIndexOf(sender);
    if (step >= 0) {
      if (!m_switching && !m_hoverInput) {
        CTndStageLock lock(m_stage);
        ShowStepPrizes(step);
      }
      return 0;
    }
    return -1;
  }
  if (id == libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER) {
    if (is(o.infoButton)) {
      if (m_hoverInput) {
        CTndStageLock lock(m_stage);
        ShowInfoPopup(true);
      }
      return 0;
    }
    const int32_t step = StepIndexOf(sender);
    if (step >= 0 && m_hoverInput && !m_switching) {
      CTndStageLock lock(m_stage);
      ShowStepPrizes(step);
      return 0;
    }
    return -1;
  }
  if (id == platform::kMsgMouseLeave) {
    if (is(o.infoButton)) {
      if (m_hoverInput) {
        CTndStageLock lock(m_stage);
        ShowInfoPopup(false);
      }
      return 0;
    }
    const int32_t step = StepIndexOf(sender);
    if (step >= 0 && m_hoverInput) {
      CTndStageLock lock(m_stage);
      ShowStepPrizes(-1);
      return 0;
    }
    return -1;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_SHOW_LOYALTY_BRIEF_INFO) {
    if (m_switching || !data.IsNumber()) return -1;
    CTndStageLock lock(m_stage);
    return StartLevelSwitch(data.ToInt32()) ? 0 : -1;
  }
  if (id == GM_TNDPOKER_LOYALTY_FR_STEP && o.popup != nullptr) ShowStepPrizes(-1);
  return -1;
}
