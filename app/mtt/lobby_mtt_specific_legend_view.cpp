#include "app/mtt/lobby_mtt_specific_legend_view.h"

#include <algorithm>
#include <utility>

#include "app/selectors/lobby_selector_services.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

namespace {

constexpr const char* kIconKeys[] = {"flip",   "hyper", "qualifier", "slow",        "turbo",    "omaha", "texas",
                                     "twitch", "promo", "bounty",    "bountyJPPKO", "estimate", "phased"};
constexpr int32_t kGravityTop = 0x30;
constexpr int32_t kGravityBottom = 0x50;

std::vector<int64_t> PathOf(const CTndVariant& pattern, const char* key) {
  const CTndVariant& path = Member(pattern, key);
  return path.GetType() == CTndVariant::TYPE_STRING ? tndpokerlib::TndParseSlashSeparatedIntegers(path.GetStringRef())
                                                    : std::vector<int64_t>();
}

template <class T>
T* ChildAt(libvint::CDisplayObject& parent, const std::vector<int64_t>& path) {
  return path.empty() ? nullptr : dynamic_cast<T*>(libvint::TndGetChildByIndices(&parent, path).get());
}

// GetChildObjectAt does not check the index.
libvint::CDisplayObject* ChildObject(const libvint::CDisplayObject& parent, size_t index) {
  return index < static_cast<size_t>(parent.GetNumChildren()) ? parent.GetChildObjectAt(static_cast<int32_t>(index))
                                                              : nullptr;
}

}  // namespace

CLobbyMttSpecificLegendView::CLobbyMttSpecificLegendView(SServices services) : m_services(std::move(services)) {}

CLobbyMttSpecificLegendView::~CLobbyMttSpecificLegendView() { DisarmPlacing(); }

bool CLobbyMttSpecificLegendView::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                         const CTndVariant& definitions) {
  if (!root || !IsMap(definitions) || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_name = root->GetName();
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->SetVisible(false);
  m_shown = false;
  m_patterns = {};
  const CTndVariant& config = Member(definitions, "defMttSpecificLobbyLegendViewConfig");
  const CTndVariant& textures = Member(Member(config, "textures"), "statusIcons");
  for (int32_t i = 0; i < kIconCount; ++i) m_textures[i] = TndRecord::Text(Member(textures, kIconKeys[i]));
  const CTndVariant& patterns = Member(config, "childrenPatterns");
  const char* const orientations[] = {"portrait", "landscape"};
  const char* const lines[] = {"defMttSpecificLobbyViewLegendPopupSpecificRowPortrait",
                               "defMttSpecificLobbyViewLegendPopupSpecificRowLandscape"};
  for (size_t i = 0; i < m_patterns.size(); ++i) {
    const CTndVariant& pattern = Member(patterns, orientations[i]);
    m_patterns[i].icon = PathOf(pattern, "icon");
    m_patterns[i].text = PathOf(pattern, "text");
    if (const CTndVariant* line = MemberPointer(definitions, lines[i])) m_patterns[i].line.DeepCopyFrom(*line);
  }
  m_stage = root->GetStage();
  const tndpokerlib::CTndStageLock lock(m_stage);
  BuildLayout(m_stage);
  return true;
}

void CLobbyMttSpecificLegendView::ChoosePattern() {
  m_pattern = &m_patterns[libvint::CDevice::GetInstance()->GetOrientation() == 2 ? 1 : 0];
}

void CLobbyMttSpecificLegendView::SetTournament(uint64_t id) {
  ChoosePattern();
  if (id == 0 || id == m_pattern->tournamentId) return;
  m_pattern->tournamentId = id;
  m_pattern->dirty = true;
}

void CLobbyMttSpecificLegendView::SetViewData(const CTndVariant& data) {
  uint64_t id = 0;
  if (TndRecord::ReadNumber(&data, id) == TndRecord::ENumberRead::FOUND) SetTournament(id);
}

void CLobbyMttSpecificLegendView::BuildLayout(libvint::IStage* stage) {
  ChoosePattern();
  if (stage == nullptr) return;
  SLayout& layout = m_layouts[stage];
  m_layout = &layout;
  if (layout.root) return;
  layout.root = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_name));
  layout.rows = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name + "TournamentSpecific"));
  if (!layout.root) return;
  if (const CTndVariant* stick = MemberPointer(layout.root->GetTag(), "stickByTopMargin"))
    m_pattern->stickByTopMargin = stick->ToFloat();
}

TTndString<char> CLobbyMttSpecificLegendView::Text(const char* key) const {
  return m_services.localizer != nullptr ? m_services.localizer->GetText(key, false) : TTndString<char>(key);
}

bool CLobbyMttSpecificLegendView::HasLink(const CTndVariant& record, const char* name) const {
  const CTndVariant& links = Member(record, "extraLinks");
  const CTndVariant* value = IsMap(links) ? MemberPointer(links, name) : nullptr;
  if (value == nullptr) return false;
  CTndVariant link;
  if (value->GetType() == CTndVariant::TYPE_STRING) {
    const CTndObject parsed(value->GetStringRef().c_str());
    if (!parsed.Get(m_services.brandCode, link)) return false;
  } else if (IsMap(*value)) {
    link = Member(*value, m_services.brandCode.c_str());
  }
  return link.GetType() == CTndVariant::TYPE_STRING && !link.GetStringRef().empty();
}

std::vector<CLobbyMttSpecificLegendView::SRow> CLobbyMttSpecificLegendView::Rows(const CTndVariant& record) const {
  const bool omaha = TndRecord::Text(Member(record, "game")) == "Omaha";
  const bool bounty = record.HasKey("__tagBounty");
  const bool mystery = bounty && Member(record, "mysteryProgressive").ToBool();
  bool qualifier = false, turbo = false, flip = false, hyper = false, slow = false, phased = false;
  for (const TndVariantPtr& tag : TndRecord::ListMember(record, "tournamentTags")) {
    if (!tag || tag->GetType() != CTndVariant::TYPE_STRING) continue;
    const TTndString<char>& text = tag->GetStringRef();
    qualifier |= text == "satellite";
    turbo |= text == "turbo";
    flip |= text == "flip";
    hyper |= text == "hyper";
    slow |= text == "slow";
    phased |= text == "phase";
  }
  std::vector<SRow> rows;
  if (HasLink(record, "twitch")) rows.push_back({m_textures[kTwitch], Text("mttSchedule.legendView.twitch")});
  if (HasLink(record, "promo")) rows.push_back({m_textures[kPromo], Text("specificMttLobby.legendView.promotion")});
  rows.push_back(
      {m_textures[omaha ? kOmaha : kTexas],
       Text("table.buyin.gameType") + "\n" + Text(omaha ? "common.gameType.omaha" : "common.gameType.texas")});
  if (qualifier) rows.push_back({m_textures[kQualifier], Text("specificMttLobby.legendView.qualifier")});
  if (phased) rows.push_back({m_textures[kPhased], Text("specificMttLobby.legendView.phased")});
  // The header's order, so that the row explains the speed icon it shows.
  const std::pair<bool, std::pair<EIcon, const char*>> speeds[] = {
      {flip, {kFlip, "schedule.flip"}},
      {hyper, {kHyper, "schedule.hyper"}},
      {turbo, {kTurbo, "schedule.turbo"}},
      {slow, {kSlow, "scheduleFilter.slow"}},
  };
  for (const auto& [set, speed] : speeds) {
    if (!set) continue;
    rows.push_back({m_textures[speed.first], Text("schedule.speed") + ": " + Text(speed.second)});
    break;
  }
  if (bounty)
    rows.push_back({m_textures[mystery ? kMystery : kBounty],
                    Text(mystery ? "specificMttLobby.legendView.bountyJPPKO" : "specificMttLobby.legendView.bounty")});
  if (Member(record, "durationEstimateSeconds").ToInt64() > 0)
    rows.push_back({m_textures[kEstimate], Text("specificMttLobby.legendView.estimate")});
  return rows;
}

void CLobbyMttSpecificLegendView::FillRows() {
  const TTndString<char> language =
      m_services.localizer != nullptr ? m_services.localizer->GetLanguage() : TTndString<char>();
  if (!m_pattern->dirty && language == m_pattern->language) return;
  m_pattern->language = language;
  CTndVariant record;
  if (m_services.tournaments == nullptr || !m_services.tournaments->GetTournament(m_pattern->tournamentId, record))
    record = CTndVariant();
  const std::vector<SRow> rows = Rows(record);
  libvint::CDisplayObjectsCreator* creator =
      m_services.creator != nullptr ? m_services.creator : libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (m_layout == nullptr || m_layout->rows == nullptr) return;
  libvint::CDisplayObject& container = *m_layout->rows;
  // Up to the end of the last filled line: a line just made would keep an
  // odd row count's spare cell as its definition shows it.
  const size_t wanted = std::max(rows.size() + rows.size() % 2, 2 * static_cast<size_t>(container.GetNumChildren()));
  for (size_t i = 0; i < wanted; ++i) {
    libvint::CDisplayObject* line = ChildObject(container, i / 2);
    if (line == nullptr) {
      std::shared_ptr<libvint::CDisplayObject> made =
          creator != nullptr && IsMap(m_pattern->line) ? creator->CreateFromDefinition(m_pattern->line) : nullptr;
      if (!made || ChildObject(*made, i % 2) == nullptr) break;
      container.AddChild(made);
      line = made.get();
    }
    libvint::CDisplayObject* cell = ChildObject(*line, i % 2);
    if (i < rows.size()) {
      if (cell != nullptr) FillCell(*cell, rows[i]);
      line->SetVisible(true);
      continue;
    }
    if (i % 2 == 1) {
      if (cell != nullptr) cell->SetVisible(false);
      continue;
    }
    line->SetVisible(false);
    ++i;
  }
  m_pattern->dirty = false;
}

void CLobbyMttSpecificLegendView::FillCell(libvint::CDisplayObject& cell, const SRow& row) const {
  if (auto* image = ChildAt<libvint::CImage>(cell, m_pattern->icon)) image->SetTextureByName(row.texture);
  if (auto* text = ChildAt<libvint::CTextField>(cell, m_pattern->text)) text->SetText(row.text);
  cell.SetVisible(true);
}

bool CLobbyMttSpecificLegendView::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    BuildLayout(m_stage);
    FillRows();
    if (m_pattern->stickByTopMargin > 0.0f) {
      ArmPlacing();
      if (m_layout->root) m_layout->root->SetAlpha(0.0f);
    }
  } else {
    DisarmPlacing();
  }
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CLobbyMttSpecificLegendView::ArmPlacing() {
  DisarmPlacing();
  auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject());
  if (stageObject == nullptr) return;
  m_layoutPasses = 0;
  const std::weak_ptr<CLobbyMttSpecificLegendView> self = weak_from_this();
  m_layoutListener = libvint::CEventListener::Create("stagelayoutrecalculated", [self](libvint::IEvent*) {
    if (const auto legend = self.lock()) legend->OnStageLayoutRecalculated();
  });
  stageObject->AddEventListener(m_layoutListener);
}

void CLobbyMttSpecificLegendView::DisarmPlacing() {
  if (!m_layoutListener) return;
  if (m_stage != nullptr) {
    if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
      stageObject->RemoveEventListener(m_layoutListener);
  }
  m_layoutListener.reset();
}

void CLobbyMttSpecificLegendView::OnStageLayoutRecalculated() {
  if (++m_layoutPasses == 1) {
    Place();
    return;
  }
  DisarmPlacing();
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetAlpha(1.0f);
}

void CLobbyMttSpecificLegendView::Place() {
  const float stick = m_pattern->stickByTopMargin;
  libvint::CDisplayObject* root = m_layout != nullptr ? m_layout->root.get() : nullptr;
  libvint::CLayoutParams* params = root != nullptr ? root->GetLayoutParams() : nullptr;
  auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject());
  if (stick <= 0.0f || params == nullptr || stageObject == nullptr) return;
  const float height = static_cast<float>(stageObject->GetHeight());
  const float base = params->m_topMarginUnit == libvint::kMarginUnitViewportWidth
                         ? static_cast<float>(stageObject->GetWidth())
                         : height;
  // A definition without a gravity places top left: start from no bits.
  int32_t gravity = std::max(params->m_gravity, 0);
  if (stick * base < height - static_cast<float>(params->m_bottomMargin) - static_cast<float>(root->GetHeight())) {
    gravity = (gravity | kGravityTop) & ~0x40;
    params->m_topMarginValue = stick;
  } else {
    gravity = (gravity | kGravityBottom) & ~0x20;
    params->m_topMarginValue = 0.0f;
  }
  params->m_gravity = gravity;
  root->RequestLayout();
}

void CLobbyMttSpecificLegendView::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  DisarmPlacing();
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(false);
}

void CLobbyMttSpecificLegendView::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  const uint64_t id = m_pattern->tournamentId;
  BuildLayout(stage);
  if (m_pattern->tournamentId != id) {
    m_pattern->tournamentId = id;
    m_pattern->dirty = true;
  }
  FillRows();
  if (m_pattern->stickByTopMargin > 0.0f) ArmPlacing();
  if (m_layout->root) m_layout->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CLobbyMttSpecificLegendView::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

bool CLobbyMttSpecificLegendView::ContainsObject(libvint::IDisplayObject* object) {
  return object != nullptr && m_layout != nullptr && object == m_layout->root.get();
}

int32_t CLobbyMttSpecificLegendView::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (id != libvint::VRM_LIBVINT_LANGUAGE_LOADED || !m_shown || m_stage == nullptr) return -1;
  const tndpokerlib::CTndStageLock lock(m_stage);
  FillRows();
  return -1;
}

void RegisterMttLobbyLegendView(CTalmirLobbyViewFactories& factories) {
  factories.Set("CLobbyMttSpecificLegendView", []() -> CTalmirLobbyViewFactories::TView {
    const STalmirSelectorServices selector = TalmirDefaultSelectorServices();
    CLobbyMttSpecificLegendView::SServices services;
    services.tournaments = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
        selector.store, tndpokerlib::kTournamentsDataTableGuid);
    services.localizer = selector.localizer;
    services.creator = selector.creator;
    services.brandCode = selector.brandCode;
    return std::make_shared<CLobbyMttSpecificLegendView>(std::move(services));
  });
}
