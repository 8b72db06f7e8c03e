#include "tndpokerlib/promotions/views/team_collector_promo_view_page.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/iteam_collector_promo_full_view_popup.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr const char* kDefaultPrefix = "defTeamCollectorPromoView";

// Definition and server data may hold any type: a number that is not one
// reads as `fallback`.
int64_t ReadInteger(const CTndVariant& value, int64_t fallback) {
  if (!value.IsNumber() && value.GetType() != CTndVariant::TYPE_BOOL) return fallback;
  return value.ToInt64();
}

float ReadFloat(const CTndVariant& value, float fallback) {
  return value.IsNumber() ? static_cast<float>(value.ToDouble()) : fallback;
}

const CTndVariant* Element(const CTndVariant& list, size_t index) {
  if (list.GetType() != CTndVariant::TYPE_VECTOR || index >= list.Count()) return nullptr;
  return list.GetVector()[index].get();
}

template <class T>
T* PartAt(libvint::CDisplayObject* root, const CTndVariant* patterns, const char* key) {
  const CTndVariant* path = patterns != nullptr ? TndFindKey(*patterns, key) : nullptr;
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<T*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

}  // namespace

CTeamCollectorPromoViewPage::CTeamCollectorPromoViewPage(ITndPokerAppDB* store) : m_store(store) {}

CTeamCollectorPromoViewPage::~CTeamCollectorPromoViewPage() = default;

bool CTeamCollectorPromoViewPage::Create(IPromotionProviderItem* item,
                                         const std::shared_ptr<libvint::IDisplayObject>& parent,
                                         const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr) return false;
  auto* missions = FindTable<ITndPokerDBMissionsTable>(m_store, kMissionsTableGuid);
  if (missions == nullptr) return false;
  const CTndVariant* prefix = TndFindKey(item->GetCustomDefData(), "containerDefPrefix");
  m_prefix = prefix != nullptr && prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef()
                                                                                : TTndString<char>(kDefaultPrefix);
  const bool desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  if (TndFindKey(*params, (m_prefix + "Landscape").c_str()) == nullptr) return false;
  if (!desktop && TndFindKey(*params, (m_prefix + "Portrait").c_str()) == nullptr) return false;
  const CTndVariant* configuration = TndFindKey(*params, (m_prefix + "Configuration").c_str());
  TTndString<char> key;
  if (configuration == nullptr || !item->GetDataKey(key) || key.empty()) return false;
  if (!TakeParent(item, parent, params)) return false;
  m_missionsTable = missions;
  m_tokenData = FindTable<ITndPokerTokenData>(m_store, kPokerTokenDataTableGuid);
  m_configuration = configuration;
  m_missionId = static_cast<uint32_t>(std::max(0, atoi(key.c_str())));
  const CTndVariant* textures = TndFindKey(*configuration, "textures");
  if (textures != nullptr && textures->Count() > 0) {
    m_assetsLoader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_assetsLoader->SetStage(m_stage);
    m_assetsLoader->SetTextures(*textures);
    if (!m_assetsLoader->Start()) m_assetsLoader.reset();
  }
  if (const CTndVariant* colours = TndFindKey(*configuration, "colors")) {
    if (const CTndVariant* value = TndFindKey(*colours, "textTaskCompleted"))
      m_taskCompletedColour = TndReadColour(*value, m_taskCompletedColour);
    if (const CTndVariant* value = TndFindKey(*colours, "textTaskActive"))
      m_taskActiveColour = TndReadColour(*value, m_taskActiveColour);
  }
  const CTndVariant* first = TndFindKey(*configuration, "progressiveDetailPagesAbbreviationsFirstIndex");
  if (first != nullptr && first->GetType() == CTndVariant::TYPE_STRING && !first->GetStringRef().empty())
    m_firstLabel = first->GetStringRef()[0];
  if (const CTndVariant* value = TndFindKey(*configuration, "descriptionLangIdPrefix"))
    m_descriptionPrefix = value->GetStringRef();
  if (const CTndVariant* value = TndFindKey(*configuration, "completedImageAlpha"))
    m_completedAlpha = ReadFloat(*value, m_completedAlpha);
  if (const CTndVariant* value = TndFindKey(*configuration, "nonCompletedImageAlpha"))
    m_notCompletedAlpha = ReadFloat(*value, m_notCompletedAlpha);
  m_localizer = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  m_mission = m_missionsTable->GetMission(m_missionId);
  return true;
}

void CTeamCollectorPromoViewPage::SelectItem(IPromotionProviderItem* item) { m_item = item; }

void CTeamCollectorPromoViewPage::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    if (!m_containerId.empty()) parts.root = TndFindStageChild(stage, m_containerId, "");
    if (parts.root == nullptr) {
      const std::shared_ptr<libvint::CDisplayObject> root =
          TndBuildPageRoot(stage, m_parentName, *m_params, m_prefix, orientation);
      if (!root) return false;
      if (m_containerId.empty()) m_containerId = root->GetName();
      parts.root = root.get();
    }
    FindParts(parts, stage, orientation);
    return true;
  });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

void CTeamCollectorPromoViewPage::FindParts(SParts& parts, libvint::IStage* stage, uint32_t orientation) {
  const CTndVariant* patterns = TndFindKey(*m_configuration, "childrenPatterns");
  const CTndVariant* set =
      patterns != nullptr ? TndFindKey(*patterns, orientation == 2 ? "landscape" : "portrait") : nullptr;
  for (libvint::CDisplayObject* root : TndCollectNumberedChildren(stage, "teamCollectorPromoViewItem", "", 0)) {
    SItemParts item;
    item.root = root;
    item.icon = PartAt<libvint::CImage>(root, set, "imageItemIcon");
    item.progress = PartAt<libvint::CTextField>(root, set, "textItemProgress");
    item.task = PartAt<libvint::CTextField>(root, set, "textItemDescription");
    item.checkmark = PartAt<libvint::CDisplayObject>(root, set, "imageItemCheckmark");
    parts.items.push_back(item);
  }
  parts.reward = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_containerId, "RewardText"));
  parts.openFullViewButton = TndFindStageChild(stage, m_containerId, "OpenFullViewButton");
  parts.description = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_containerId, "Description"));
  TndAttachReadMore(TndFindStageChild(stage, m_containerId, "ReadMoreLayout"), TTndString<char>());
  parts.expiry = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_containerId, "TextExpiredValue"));
}

bool CTeamCollectorPromoViewPage::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    m_mission = m_missionsTable->GetMission(m_missionId);
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    Refresh();
  } else if (m_fullView) {
    m_fullView->Show(false);
  }
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, show);
  m_shown = show;
  return true;
}

bool CTeamCollectorPromoViewPage::ShowSubPage(int32_t index) {
  // The indicator's index: kept inside the phases' int32 numbers.
  m_phaseNumber = TndClampToInt32(int64_t{index} + 1);
  const CTndStageLock lock(m_stage);
  Refresh();
  return true;
}

void CTeamCollectorPromoViewPage::SetOrientation(uint32_t orientation) {
  if (SParts* parts = m_parts.Current(); m_shown && parts != nullptr) TndSetShown(parts->root, false);
  if (m_fullView) m_fullView->SetOrientation(orientation);
}

void CTeamCollectorPromoViewPage::Resize(uint32_t orientation, libvint::IStage* stage) {
  if (m_fullView) m_fullView->Resize(orientation, stage);
  m_stage = stage;
  if (!m_shown) return;
  BindStage(stage, orientation);
  Refresh();
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, true);
}

void CTeamCollectorPromoViewPage::Refresh() {
  const TndMissionRecordPtr mission = m_mission.lock();
  if (!mission) return;
  if (m_phaseNumber < 0) m_phaseNumber = std::max(mission->GetCurrentPhase(), 1);
  CTndPokerMissionRecord::SMissionPhase phase;
  SParts* parts = m_parts.Current();
  if (parts == nullptr || !mission->GetPhase(m_phaseNumber, phase)) return;
  for (size_t i = 0; i < parts->items.size() && i < phase.steps.size(); ++i) {
    if (phase.steps[i]) RefreshStep(parts->items[i], *phase.steps[i], phase);
  }
  TndSetFieldText(parts->reward, Localized(TTndString<char>::Format("srv.mission.phase.prize.%d", phase.phaseId)));
  TndSetFieldText(parts->expiry, TndFormatPromotionEndTime(phase.expires));
  RefreshDescription(*parts);
}

void CTeamCollectorPromoViewPage::RefreshStep(SItemParts& item, const CTndVariant& step,
                                              const CTndPokerMissionRecord::SMissionPhase& phase) {
  const int32_t id = TndClampToInt32(Element(step, 0) != nullptr ? ReadInteger(*Element(step, 0), 0) : 0);
  if (Element(step, 0) != nullptr) {
    if (item.icon != nullptr) item.icon->SetTextureByName(TTndString<char>::Format("teamCollector/%d", id));
    TTndString<char> task = Localized(TTndString<char>::Format("srv.mission.step.desc.%d", id));
    if (Element(step, 2) != nullptr) {
      const TndVariantVector arguments(step.GetVector().begin() + 2, step.GetVector().end());
      task = TTndString<char>::FormatIndexed(task.c_str(), arguments);
    }
    const TTndString<char> name = Localized(TTndString<char>::Format("srv.mission.step.name.%d", id));
    TndSetFieldText(item.task, TTndString<char>::Format("%s: %s", name.c_str(), task.c_str()));
  }
  if (const CTndVariant* doneFlag = Element(step, 1)) {
    const bool done = ReadInteger(*doneFlag, 0) != 0;
    if (item.icon != nullptr) item.icon->SetAlpha(done ? m_completedAlpha : m_notCompletedAlpha);
    if (item.task != nullptr) item.task->SetTextColor(done ? m_taskCompletedColour : m_taskActiveColour);
    TndSetShown(item.checkmark, done);
  }
  bool found = false;
  for (const TndVariantPtr& entry : phase.stepProgress) {
    const CTndVariant* stepId = entry ? TndFindKey(*entry, "step") : nullptr;
    const CTndVariant* current = entry ? TndFindKey(*entry, "current") : nullptr;
    const CTndVariant* max = entry ? TndFindKey(*entry, "max") : nullptr;
    if (stepId == nullptr || current == nullptr || max == nullptr || ReadInteger(*stepId, -1) != id) continue;
    TndSetFieldText(item.progress, TTndString<char>::Format("%d/%d", TndClampToInt32(ReadInteger(*current, 0)),
                                                            TndClampToInt32(ReadInteger(*max, 0))));
    found = true;
  }
  TndSetShown(item.progress, found);
  TndSetShown(item.root, true);
}

void CTeamCollectorPromoViewPage::RefreshDescription(SParts& parts) {
  if (m_tokenData == nullptr || parts.description == nullptr) return;
  const TTndString<char> jurisdiction = m_tokenData->GetJurisdiction();
  if (jurisdiction == m_lastJurisdiction && !parts.description->GetLangIdText().empty()) return;
  parts.description->SetLangIdText(m_descriptionPrefix + DescriptionSuffix());
  m_lastJurisdiction = jurisdiction;
}

TTndString<char> CTeamCollectorPromoViewPage::DescriptionSuffix() {
  const auto has = [&](const TTndString<char>& suffix) {
    return m_localizer != nullptr && m_localizer->HasText(m_descriptionPrefix + suffix);
  };
  const TTndString<char> mission = TTndString<char>::Format("mid-%u", m_missionId);
  if (has(mission)) return mission;
  if (const CTndPokerLibApp* app = CTndPokerLibApp::GetPokerLibApp()) {
    const TTndString<char> brand = app->GetBrandCode();
    if (has(brand)) return brand;
  }
  IPromotionsHelperService* hub = nullptr;
  TndQueryPokerService(kPromotionsHelperServiceGuid, &hub);
  if (hub != nullptr && !hub->IsMonetary(TTndString<char>()) && has("nonMonetary")) return "nonMonetary";
  return "default";
}

TTndString<char> CTeamCollectorPromoViewPage::Localized(const TTndString<char>& id) const {
  return m_localizer != nullptr ? m_localizer->GetText(id, true) : id;
}

int32_t CTeamCollectorPromoViewPage::GetSubPageCount() {
  const TndMissionRecordPtr mission = m_mission.lock();
  return mission ? TndClampToInt32(mission->GetPhaseCount()) : 0;
}

int32_t CTeamCollectorPromoViewPage::GetProgressIndex() {
  const TndMissionRecordPtr mission = m_mission.lock();
  return mission ? mission->GetCurrentPhase() - 2 : -1;
}

bool CTeamCollectorPromoViewPage::GetProgressLabels(std::vector<TTndString<char>>& out) {
  out.clear();
  const int32_t count = GetSubPageCount();
  const bool numbers = m_firstLabel >= '0' && m_firstLabel <= '9';
  for (int32_t i = 0; i < count; ++i) {
    if (numbers) {
      out.push_back(TTndString<char>::Format("%d", m_firstLabel - '0' + i));
    } else {
      out.push_back(TTndString<char>(std::string(1, static_cast<char>(m_firstLabel + i))));
    }
  }
  return true;
}

bool CTeamCollectorPromoViewPage::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

void CTeamCollectorPromoViewPage::OpenFullView() {
  if (!m_fullView) {
    const auto& make = TndGetPromotionDetailFactories().teamCollectorFullViewPopup;
    std::shared_ptr<ITeamCollectorPromoFullViewPopup> view = make ? make() : nullptr;
    if (view && view->Create(TndFindStageChildShared(m_stage, "teamCollectorFullViewPopup", ""), m_params))
      m_fullView = view;
  }
  if (!m_fullView) return;
  m_fullView->SetMissionId(m_missionId);
  m_fullView->Show(true);
}

int32_t CTeamCollectorPromoViewPage::ForwardToFullView(libvint::IDisplayObject* sender, uint32_t id,
                                                       const CTndVariant& data) {
  return m_fullView && m_fullView->OnMessage(sender, id, data) == 0 ? 0 : -1;
}

int32_t CTeamCollectorPromoViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SParts* parts = m_parts.Current();
  if (m_shown && parts != nullptr) {
    if (sender != nullptr && id == kClick && TndIsSender(sender, parts->openFullViewButton)) {
      TndPostPromotionThroughStage(m_stage, VRM_TNDPOKERLIB_TEAM_COLLECTOR_STEP, CTndVariant());
      return 0;
    }
    if (id == VRM_TNDPOKERLIB_TEAM_COLLECTOR_STEP) {
      const CTndStageLock lock(m_stage);
      OpenFullView();
      return ForwardToFullView(sender, id, data);
    }
    if (sender == nullptr &&
        (id == VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED || id == libvint::VRM_LIBVINT_LANGUAGE_LOADED)) {
      const CTndStageLock lock(m_stage);
      if (id == VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED) m_mission = m_missionsTable->GetMission(m_missionId);
      Refresh();
      return ForwardToFullView(sender, id, data);
    }
  }
  const bool assetsEnded = id == libvint::VRM_LIBVINT_ASSETS_LOADED || id == libvint::VRM_LIBVINT_ASSETS_CANCELED;
  if (sender == nullptr && assetsEnded && m_assetsLoader && ReadInteger(data, -2) == m_assetsLoader->GetRequestId()) {
    if (id == libvint::VRM_LIBVINT_ASSETS_LOADED && m_shown && m_stage != nullptr) {
      const CTndStageLock lock(m_stage);
      Refresh();
    }
    m_assetsLoader.reset();
    return 0;
  }
  return ForwardToFullView(sender, id, data);
}

}  // namespace tndpokerlib
