#include "tndpokerlib/promotions/details/team_collector_promo_full_view_popup.h"

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;

TTndString<char> StringAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

float AlphaAt(const CTndVariant& record, const char* key, float fallback) {
  const CTndVariant* value = TndFindKey(record, key);
  if (value == nullptr || value->GetType() < CTndVariant::TYPE_INT16 || value->GetType() > CTndVariant::TYPE_DOUBLE) {
    return fallback;
  }
  const double alpha = value->ToDouble();
  return alpha >= 0.0 && alpha <= 1.0 ? static_cast<float>(alpha) : fallback;
}

template <class T>
T* Named(libvint::IStage* stage, const TTndString<char>& name) {
  return dynamic_cast<T*>(stage->FindObjectByName(name));
}

// A phase step's value as an id: numbers and numeric texts.
int64_t StepId(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) return std::atoll(value.GetStringRef().c_str());
  if (value.GetType() < CTndVariant::TYPE_INT16 || value.GetType() > CTndVariant::TYPE_DOUBLE) return 0;
  return value.ToInt64();
}

}  // namespace

CTeamCollectorPromoFullViewPopup::CTeamCollectorPromoFullViewPopup(ITndPokerAppDB* store)
    : m_store(store != nullptr ? store : TndGetPokerDataStore()) {}

CTeamCollectorPromoFullViewPopup::~CTeamCollectorPromoFullViewPopup() = default;

bool CTeamCollectorPromoFullViewPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                              const CTndVariant* definitions) {
  if (!container || definitions == nullptr || m_stage != nullptr) return false;
  m_missions = FindTable<ITndPokerDBMissionsTable>(m_store, kMissionsTableGuid);
  if (m_missions == nullptr) return false;
  m_session = FindTable<ITndPokerTokenData>(m_store, kPokerTokenDataTableGuid);
  libvint::IStage* stage = container->GetStage();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(container.get());
  if (stage == nullptr || object == nullptr || container->GetName().empty()) return false;
  const CTndVariant* configurationId = TndFindKey(object->GetTag(), "configurationDefId");
  if (configurationId == nullptr) return false;
  const CTndVariant* configuration = TndFindKey(*definitions, StringAt(object->GetTag(), "configurationDefId").c_str());
  if (configuration != nullptr && configuration->GetType() == CTndVariant::TYPE_MAP) ReadConfiguration(*configuration);
  m_stage = stage;
  m_popupName = container->GetName();
  m_localizer = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  BuildLayout(m_stage);
  return true;
}

void CTeamCollectorPromoFullViewPopup::ReadConfiguration(const CTndVariant& configuration) {
  if (const CTndVariant* patterns = TndFindKey(configuration, "childrenPatterns")) {
    const bool landscape = libvint::CDevice::GetInstance()->GetOrientation() == 2;
    if (const CTndVariant* paths = TndFindKey(*patterns, landscape ? "landscape" : "portrait")) {
      if (TndFindKey(*paths, "imageItemIcon") != nullptr) {
        m_iconPath = StringAt(*paths, "imageItemIcon");
      }
      if (TndFindKey(*paths, "textItemCountryAbbreviation") != nullptr) {
        m_abbreviationPath = StringAt(*paths, "textItemCountryAbbreviation");
      }
    }
  }
  if (const CTndVariant* colours = TndFindKey(configuration, "colors")) {
    const std::pair<const char*, uint32_t*> keys[] = {{"textTaskCompleted", &m_look.taskCompleted},
                                                      {"textTaskActive", &m_look.taskActive},
                                                      {"textGroupCompleted", &m_look.groupCompleted},
                                                      {"textGroupActive", &m_look.groupActive}};
    for (const auto& [key, colour] : keys) {
      if (const CTndVariant* value = TndFindKey(*colours, key)) *colour = TndReadColour(*value, *colour);
    }
  }
  if (TndFindKey(configuration, "descriptionLangIdPrefix") != nullptr) {
    m_descriptionPrefix = StringAt(configuration, "descriptionLangIdPrefix");
  }
  m_look.completedAlpha = AlphaAt(configuration, "completedImageAlpha", m_look.completedAlpha);
  m_look.nonCompletedAlpha = AlphaAt(configuration, "nonCompletedImageAlpha", m_look.nonCompletedAlpha);
}

void CTeamCollectorPromoFullViewPopup::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SLayout>& cached = m_layouts[stage];
  if (!cached) cached = std::make_unique<SLayout>();
  m_layout = cached.get();
  // A stage without the popup yet is looked at again next time.
  if (m_layout->root != nullptr) return;
  SLayout& layout = *m_layout;
  layout.root = Named<libvint::CDisplayObject>(stage, m_popupName);
  layout.closeButton = Named<libvint::CDisplayObject>(stage, m_popupName + "ButtonClose");
  layout.outerQuad = Named<libvint::CDisplayObject>(stage, m_popupName + "OuterQuad");
  layout.groups.clear();
  for (int32_t g = 0;; ++g) {
    auto* group = Named<libvint::CDisplayObject>(stage, m_popupName + TTndString<char>::Format("Group%d", g));
    if (group == nullptr) break;
    layout.groups.push_back(group);
  }
  TndAttachReadMore(Named<libvint::CDisplayObject>(stage, m_popupName + "ReadMoreLayout"), TTndString<char>());
  layout.description = Named<libvint::CTextField>(stage, m_popupName + "Description");
}

void CTeamCollectorPromoFullViewPopup::FillGroup(libvint::CDisplayObject& group,
                                                 const CTndPokerMissionRecord::SMissionPhase& phase) {
  const CTndVariant* textIndex = TndFindKey(group.GetTag(), "indexOfGroupText");
  const int32_t title = textIndex != nullptr ? textIndex->ToInt32() : -1;
  size_t step = 0;
  for (int32_t i = 0; i < group.GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = group.GetChildObjectAt(i);
    if (i == title) {
      if (auto* text = dynamic_cast<libvint::CTextField*>(child)) {
        text->SetText(
            m_localizer->GetText(TTndString<char>::Format("srv.mission.phase.name.%d", phase.phaseId), false));
        text->SetColor(phase.done != 0 ? m_look.groupCompleted : m_look.groupActive);
      }
      continue;
    }
    const size_t n = step++;
    if (n >= phase.steps.size() || !phase.steps[n] || phase.steps[n]->GetType() != CTndVariant::TYPE_VECTOR ||
        phase.steps[n]->Count() < 2) {
      continue;
    }
    const TndVariantVector& values = phase.steps[n]->GetVector();
    if (!values[0] || !values[1]) continue;
    // Only the number reaches the asset and language ids.
    const long long id = static_cast<long long>(StepId(*values[0]));
    const bool done = values[1]->ToBool();
    if (auto* icon = dynamic_cast<libvint::CImage*>(libvint::TndGetChildByIndexPath(child, m_iconPath).get())) {
      icon->SetTextureByName(TTndString<char>::Format("teamCollector/%lld", id));
      icon->SetAlpha(done ? m_look.completedAlpha : m_look.nonCompletedAlpha);
    }
    if (auto* text =
            dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndexPath(child, m_abbreviationPath).get())) {
      text->SetText(m_localizer->GetText(TTndString<char>::Format("mission.step.abbrev.%lld", id), false));
      text->SetColor(done ? m_look.taskCompleted : m_look.taskActive);
    }
  }
}

void CTeamCollectorPromoFullViewPopup::FillGroups() {
  const std::shared_ptr<CTndPokerMissionRecord> mission = m_mission.lock();
  if (!mission || m_layout == nullptr || m_localizer == nullptr) return;
  const size_t phases = mission->GetPhaseCount();
  for (size_t g = 0; g < m_layout->groups.size() && g < phases; ++g) {
    CTndPokerMissionRecord::SMissionPhase phase;
    // A phase that cannot be read leaves its group as it was.
    if (mission->GetPhase(static_cast<int32_t>(g + 1), phase)) FillGroup(*m_layout->groups[g], phase);
  }
  ChooseDescription();
}

TTndString<char> CTeamCollectorPromoFullViewPopup::DescriptionSuffix() const {
  const TTndString<char> byMission = TTndString<char>::Format("mid-%u", m_missionId);
  if (m_localizer->HasText(m_descriptionPrefix + byMission)) return byMission;
  CTndPokerLibApp* app = CTndPokerLibApp::GetPokerLibApp();
  const TTndString<char> brand = app != nullptr ? app->GetBrandCode() : TTndString<char>();
  if (!brand.empty() && m_localizer->HasText(m_descriptionPrefix + brand)) return brand;
  IPromotionsHelperService* hub = nullptr;
  TndQueryPokerService(kPromotionsHelperServiceGuid, &hub);
  if (hub != nullptr && !hub->IsMonetary(TTndString<char>()) &&
      m_localizer->HasText(m_descriptionPrefix + "nonMonetary")) {
    return "nonMonetary";
  }
  return "default";
}

void CTeamCollectorPromoFullViewPopup::ChooseDescription() {
  if (m_session == nullptr || m_layout->description == nullptr) return;
  const TTndString<char> jurisdiction = m_session->GetJurisdiction();
  if (jurisdiction == m_jurisdiction && !m_layout->description->GetLangIdText().empty()) return;
  m_layout->description->SetLangIdText(m_descriptionPrefix + DescriptionSuffix());
  m_jurisdiction = jurisdiction;
}

void CTeamCollectorPromoFullViewPopup::LoadMission() {
  m_mission = m_missions != nullptr ? m_missions->GetMission(m_missionId) : nullptr;
}

bool CTeamCollectorPromoFullViewPopup::Show(bool show) {
  if (show == m_shown) return true;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      LoadMission();
      BuildLayout(m_stage);
      FillGroups();
    }
    m_shown = show;
    if (m_layout != nullptr && m_layout->root != nullptr) m_layout->root->SetVisible(show);
  }
  TndPostPromotionThroughStage(m_stage,
                               show ? VRM_TNDPOKERLIB_TEAM_COLLECTOR_FULL_VIEW_POPUP_SHOWN
                                    : VRM_TNDPOKERLIB_TEAM_COLLECTOR_FULL_VIEW_POPUP_HIDDEN,
                               CTndVariant());
  return true;
}

void CTeamCollectorPromoFullViewPopup::SetOrientation(uint32_t) {
  if (!m_shown || m_layout == nullptr || m_layout->root == nullptr) return;
  m_layout->root->SetVisible(false);
}

void CTeamCollectorPromoFullViewPopup::Resize(uint32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BuildLayout(stage);
  FillGroups();
  if (m_layout != nullptr && m_layout->root != nullptr) m_layout->root->SetVisible(true);
}

int32_t CTeamCollectorPromoFullViewPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_layout == nullptr) return -1;
  if (sender == nullptr && id == VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED) {
    const CTndStageLock lock(m_stage);
    LoadMission();
    FillGroups();
    return -1;
  }
  if (sender == nullptr && id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
    const CTndStageLock lock(m_stage);
    FillGroups();
    return -1;
  }
  if (id == kClick && sender != nullptr &&
      (sender == static_cast<libvint::IDisplayObject*>(m_layout->closeButton) ||
       sender == static_cast<libvint::IDisplayObject*>(m_layout->outerQuad))) {
    Show(false);
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
