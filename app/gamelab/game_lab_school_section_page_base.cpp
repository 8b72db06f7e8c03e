#include "app/gamelab/game_lab_school_section_page_base.h"

#include "app/gamelab/game_lab_suggestion_widget.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/quad_multi_color.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

constexpr const char* kSides[2] = {"Left", "Right"};
constexpr const char* kSideKeys[2] = {"left", "right"};

void ShowText(libvint::CTextField* field, bool shown, const TTndString<char>& text) {
  if (field == nullptr) return;
  if (shown) field->SetText(text);
  field->SetVisible(shown);
}

// Places an indicator at the fraction of its parent by its percentage left
// margin. The page fills its values again at every layout pass that shows
// it: an indicator already in place asks for no further pass.
void PlaceIndicator(libvint::CDisplayObject* indicator, bool shown, float fraction) {
  if (indicator == nullptr) return;
  indicator->SetVisible(shown);
  if (!shown) return;
  libvint::CLayoutParams& params = *indicator->GetLayoutParams();
  if (params.m_leftMarginValue == fraction) return;
  params.m_leftMarginValue = fraction;
  params.m_changed = true;
  indicator->RequestLayout();
}

TTndString<char> TextKey(const CTndVariant& configuration, const char* key, const TTndString<char>& kept) {
  const CTndVariant* value = TndRecord::MemberPointer(configuration, key);
  if (value == nullptr) return kept;
  return TndRecord::Text(*value);
}

}  // namespace

CGameLabSchoolSectionPageBase::~CGameLabSchoolSectionPageBase() = default;

bool CGameLabSchoolSectionPageBase::ReadConfiguration(const CTndVariant& configuration) {
  if (const CTndVariant* widget = TndRecord::MemberPointer(configuration, "suggestionWidgetConfigDefId"))
    m_widgetDefinition = TndRecord::Text(*widget);
  for (size_t p = 0; p < 2; ++p) {
    const auto key = [&](const char* format) { return TTndString<char>::Format(format, kSideKeys[p]); };
    if (const CTndVariant* ranges = TndRecord::MemberPointer(configuration, key("%sPartRanges").c_str()))
      m_ranges[p].DeepCopyFrom(*ranges);
    m_titleLangIds[p] = TextKey(configuration, key("%sPartTitleLangId").c_str(), m_titleLangIds[p]);
    m_unitsTextureIds[p] = TextKey(configuration, key("%sPartUnitsTextureId").c_str(), m_unitsTextureIds[p]);
    m_lockedInfoIds[p] = TextKey(configuration, key("%sPartLockedInfoTextId").c_str(), m_lockedInfoIds[p]);
  }
  return true;
}

void CGameLabSchoolSectionPageBase::BindRoles(int32_t slot, libvint::CDisplayObject& root,
                                              const CTndVariant& patterns) {
  SSet& set = m_sets[slot];
  set.content = &root;
  if (!TndRecord::TextMember(patterns, "containerContent").empty())
    set.content = PatternChild(&root, patterns, "containerContent");
  for (size_t p = 0; p < 2; ++p) {
    const auto key = [&](const char* format) { return TTndString<char>::Format(format, kSides[p]); };
    const auto text = [&](const char* format) {
      return dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, key(format).c_str()));
    };
    SPartObjects& part = set.parts[p];
    part.generic = PatternChild(&root, patterns, key("container%sPartGenericWithBar").c_str());
    if (part.generic == nullptr) continue;
    part.locked = PatternChild(&root, patterns, key("container%sPartLocked").c_str());
    part.unlocked = PatternChild(&root, patterns, key("container%sPartUnlocked").c_str());
    part.value = text("text%sPartValue");
    part.lastMonth = text("text%sPartLastMonthValue");
    part.unlockInfo = text("text%sPartUnlockInfo");
    part.barMin = text("text%sPartBarMinValue");
    part.barMax = text("text%sPartBarMaxValue");
    part.currentIndicator = PatternChild(&root, patterns, key("indicator%sPartCurrent").c_str());
    part.lastMonthIndicator = PatternChild(&root, patterns, key("indicator%sPartLastMonth").c_str());
    part.suggestionContainer = PatternChild(&root, patterns, key("containerSuggestionWidget%sPart").c_str());
    part.units = dynamic_cast<libvint::CImage*>(PatternChild(&root, patterns, key("image%sPartUnits").c_str()));
    part.title = text("text%sPartTitle");
    part.bar = dynamic_cast<libvint::CQuadMultiColor*>(PatternChild(&root, patterns, key("bar%sPart").c_str()));
  }
  BindExtraObjects(slot, root, patterns);
  for (size_t p = 0; p < 2; ++p) {
    if (set.parts[p].suggestionContainer != nullptr && !m_widgets[p])
      CreateWidget(p, *set.parts[p].suggestionContainer);
  }
}

// The balloon is built once, from its definition + "Landscape", in the first
// orientation that has its container.
void CGameLabSchoolSectionPageBase::CreateWidget(size_t part, libvint::CDisplayObject& container) {
  if (m_widgetDefinition.empty() || Definitions() == nullptr) return;
  const CTndVariant* layout = TndRecord::MemberPointer(*Definitions(), (m_widgetDefinition + "Landscape").c_str());
  libvint::CDisplayObjectsCreator* creator = Services().creator;
  if (creator == nullptr) creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (layout == nullptr || creator == nullptr) return;
  std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*layout);
  if (!root) return;
  auto widget = std::make_unique<CGameLabSuggestionWidget>();
  widget->SetConfiguration(CTndVariant(m_widgetDefinition.c_str()));
  if (!widget->Create(root, *Definitions())) return;
  container.AddChild(root);
  m_widgets[part] = std::move(widget);
}

libvint::CDisplayObject* CGameLabSchoolSectionPageBase::LockablePart() const {
  return CurrentSlot() < 0 ? nullptr : m_sets[CurrentSlot()].content;
}

void CGameLabSchoolSectionPageBase::ReadData(const CTndVariant& data) {
  m_values = TndReadGameLabSchoolValues(data);
  ReadExtraData(data);
}

void CGameLabSchoolSectionPageBase::FillValues(int32_t slot) {
  for (size_t p = 0; p < 2; ++p) {
    if (m_sets[slot].parts[p].generic != nullptr) FillPart(p, m_sets[slot].parts[p]);
  }
  FillExtraValues(slot);
}

void CGameLabSchoolSectionPageBase::FillPart(size_t p, const SPartObjects& objects) {
  const SGameLabSchoolPart& values = m_values.parts[p];
  if (values.lock > 0) {
    const TTndString<char> pattern = Services().localizer != nullptr
                                         ? Services().localizer->GetText(m_lockedInfoIds[p].c_str(), false)
                                         : TTndString<char>();
    const TTndString<char> count = TTndString<char>::Format("%d", values.lock);
    ShowText(objects.unlockInfo, true, TTndString<char>::FormatIndexedArgs(pattern.c_str(), count.c_str()));
    ShowObject(objects.value, false);
    if (m_widgets[p]) m_widgets[p]->Show(false);
  } else {
    FillUnlockedPart(p, objects);
  }
  ShowText(objects.lastMonth, values.lastMonth >= 1, TTndString<char>::Format("%d", values.lastMonth));
  ShowObject(objects.locked, values.lock > 0);
  ShowObject(objects.unlocked, values.lock <= 0);
}

void CGameLabSchoolSectionPageBase::FillUnlockedPart(size_t p, const SPartObjects& objects) {
  const SGameLabSchoolPart& values = m_values.parts[p];
  const SGameLabSchoolBar bar = TndComputeGameLabSchoolBar(m_ranges[p], values.current, values.lastMonth);
  if (objects.bar != nullptr) {
    objects.bar->ClearQuads();
    for (const SGameLabSchoolBand& band : bar.bands)
      objects.bar->AddQuad({band.left, 0, band.right, 100}, {band.coreLeft, 0, band.coreRight, 0}, band.argb);
  }
  ShowText(objects.barMin, true, TTndString<char>::Format("%d", bar.min));
  ShowText(objects.barMax, true, TTndString<char>::Format("%d", bar.max));
  ShowText(objects.value, true, TTndString<char>::Format("%d", values.current));
  PlaceIndicator(objects.currentIndicator, bar.currentShown, bar.currentFraction);
  PlaceIndicator(objects.lastMonthIndicator, bar.lastMonthShown, bar.lastMonthFraction);
  if (!m_widgets[p]) return;
  m_widgets[p]->Show(true);
  m_widgets[p]->SetTextLangId(bar.suggestion.langId);
  m_widgets[p]->SetColor(bar.suggestion.argb);
}

void CGameLabSchoolSectionPageBase::UpdateTexts() {
  CGameLabAchievementsPageBase::UpdateTexts();
  if (CurrentSlot() < 0) return;
  for (size_t p = 0; p < 2; ++p) {
    const SPartObjects& part = m_sets[CurrentSlot()].parts[p];
    if (part.units != nullptr && !m_unitsTextureIds[p].empty()) part.units->SetTextureByName(m_unitsTextureIds[p]);
    if (part.title != nullptr && !m_titleLangIds[p].empty()) part.title->SetLangIdText(m_titleLangIds[p]);
  }
}

void CGameLabSchoolSectionPageBase::OnLanguageChanged() {
  UpdateTexts();
  RefreshValues();
}

void CGameLabSchoolSectionPageBase::SetOrientation(int32_t orientation, int32_t extra) {
  for (const std::unique_ptr<CGameLabSuggestionWidget>& widget : m_widgets) {
    if (!widget) continue;
    widget->SetOrientation(orientation, extra);
    widget->Show(false);
  }
}

void CGameLabSchoolSectionPageBase::Resize(int32_t orientation, libvint::IStage* stage) {
  CGameLabAchievementsPageBase::Resize(orientation, stage);
  if (CurrentSlot() < 0) return;
  tndpokerlib::CTndStageLock lock(stage);
  for (size_t p = 0; p < 2; ++p) {
    libvint::CDisplayObject* container = m_sets[CurrentSlot()].parts[p].suggestionContainer;
    if (!m_widgets[p] || container == nullptr) continue;
    m_widgets[p]->SetParent(container->shared_from_this());
    m_widgets[p]->Resize(orientation, stage);
  }
}
