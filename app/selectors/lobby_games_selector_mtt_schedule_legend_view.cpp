#include "app/selectors/lobby_games_selector_mtt_schedule_legend_view.h"

#include <utility>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

constexpr uint32_t kLeftButtonUp = 514;

}  // namespace

CLobbyGamesSelectorMttScheduleLegendView::CLobbyGamesSelectorMttScheduleLegendView(STalmirSelectorServices services)
    : m_services(std::move(services)) {}

bool CLobbyGamesSelectorMttScheduleLegendView::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                                      const CTndVariant&) {
  if (!container || container->GetStage() == nullptr) return false;
  m_name = container->GetName();
  if (m_name.empty()) return false;
  SetupDisplayObjects(container->GetStage());
  m_stage = container->GetStage();
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CLobbyGamesSelectorMttScheduleLegendView::GetRootObject() {
  if (m_currentSet == nullptr || m_currentSet->container == nullptr) return nullptr;
  return m_currentSet->container->GetSharedPtr();
}

void CLobbyGamesSelectorMttScheduleLegendView::SetupDisplayObjects(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<__SDisplayObjectsSet__>& entry = m_sets[stage];
  if (!entry) entry = std::make_unique<__SDisplayObjectsSet__>();
  __SDisplayObjectsSet__& set = *entry;
  if (set.container == nullptr) {
    set.container = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_name, m_searchRoot));
    if (set.container != nullptr) {
      const auto child = [&](const char* suffix) {
        return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_name + suffix, set.container));
      };
      set.expandedContainer = child("ExpandedViewContainer");
      set.closedContainer = child("ClosedViewContainer");
      set.expandButton = child("ButtonExpand");
      set.expandedIndicator = dynamic_cast<libvint::CImage*>(child("ExpandedIndicator"));
      set.jpPkoIndicator = child("IndicatorJpPko");
    }
  }
  m_currentSet = &set;
}

void CLobbyGamesSelectorMttScheduleLegendView::UpdateExpandedState() {
  if (m_currentSet == nullptr) return;
  if (m_currentSet->jpPkoIndicator != nullptr) {
    bool shown = false;
    auto* config = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_services.store,
                                                                                   tndpokerlib::kAppConfigTableGuid);
    CTndVariant value;
    if (config != nullptr && config->GetValue("showJpPkoMttUiElements", value)) shown = value.ToBool();
    m_currentSet->jpPkoIndicator->SetVisible(shown);
  }
  if (m_currentSet->expandedContainer != nullptr) m_currentSet->expandedContainer->SetVisible(m_expanded);
  if (m_currentSet->closedContainer != nullptr) m_currentSet->closedContainer->SetVisible(!m_expanded);
  if (m_currentSet->expandedIndicator != nullptr) m_currentSet->expandedIndicator->SetFlipTextureV(!m_expanded);
}

bool CLobbyGamesSelectorMttScheduleLegendView::Show(bool show) {
  if (m_stage == nullptr || m_currentSet == nullptr || show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    SetupDisplayObjects(m_stage);
    UpdateExpandedState();
    if (m_currentSet->container != nullptr) m_currentSet->container->SetVisible(true);
  } else {
    // The legend opens closed next time.
    if (m_currentSet->container != nullptr) m_currentSet->container->SetVisible(false);
    m_expanded = false;
  }
  m_shown = show;
  return true;
}

void CLobbyGamesSelectorMttScheduleLegendView::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_currentSet == nullptr || m_currentSet->container == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_currentSet->container->SetVisible(false);
}

void CLobbyGamesSelectorMttScheduleLegendView::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  SetupDisplayObjects(stage);
  UpdateExpandedState();
  if (m_currentSet->container != nullptr) m_currentSet->container->SetVisible(true);
}

int32_t CLobbyGamesSelectorMttScheduleLegendView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                            const CTndVariant&) {
  if (!m_shown || m_currentSet == nullptr || id != kLeftButtonUp || sender == nullptr ||
      sender != static_cast<libvint::IDisplayObject*>(m_currentSet->expandButton))
    return -1;
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_expanded = !m_expanded;
  UpdateExpandedState();
  return 0;
}
