#include "tndpokerlib/table/core/table_spectator_seat.h"

#include <memory>
#include <vector>

#include "libvint/core/boss.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/table/seats/ipoker_table_player_container.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_sit_out_ui_handler.h"
#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/table/poker_table_hand_strength_ctrl.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tndpokerlib {

namespace {

constexpr const char* kHeroSeatPlace = "tablePlayerPos0";

// The definition's own copy with the spectator's seat layouts: for every
// seat count the data names, its first seat's record.
CTndVariant SpectatorDefinition(const CTndVariant& definition, const CTndVariant& layouts) {
  CTndVariant copy;
  copy.DeepCopyFrom(definition);
  CTndVariant* seats = nullptr;
  if (!copy.TryGet("playerSeatConfig", &seats) || seats->GetType() != CTndVariant::TYPE_MAP) return copy;
  for (const auto& [key, layout] : layouts.GetMap()) {
    CTndVariant* seatLayouts = nullptr;
    if (!layout || !seats->TryGet(key, &seatLayouts)) continue;
    TndVariantVector* list = seatLayouts->GetVectorPtr();
    if (list == nullptr || list->empty()) continue;
    auto first = std::make_shared<CTndVariant>();
    first->DeepCopyFrom(*layout);
    (*list)[0] = first;
  }
  return copy;
}

}  // namespace

CTndTableSpectatorSeat::CTndTableSpectatorSeat(CTndPokerTableBase& table) : m_table(table) {}

bool CTndTableSpectatorSeat::ReplaceHeroSeatPlace(libvint::IStage* stage, const CTndVariant& element) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CDisplayObjectsCreator* creator = boss == nullptr ? nullptr : boss->GetDisplayObjectsCreator();
  if (stage == nullptr || creator == nullptr) return false;
  auto old = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(kHeroSeatPlace));
  libvint::CDisplayObject* parent = old ? old->GetParent() : nullptr;
  std::shared_ptr<libvint::CDisplayObject> place = creator->CreateFromDefinition(element);
  if (parent == nullptr || !place) return false;
  place->SetName(kHeroSeatPlace);
  return parent->ReplaceChild(old.get(), place, true);
}

void CTndTableSpectatorSeat::MakeHeroSeatView(libvint::IStage* stage) {
  std::shared_ptr<ITndPokerTablePlayerContainer> view = m_table.CreatePlayerContainer(0, stage);
  if (!view) return;
  m_table.m_seatViews[0] = view;
  m_table.AddModuleComponent(view);
  const CTndPokerTableDataPlayerState* state = m_table.m_gameState ? m_table.m_gameState->GetPlayerState(0) : nullptr;
  view->SetSeatIndex(state != nullptr ? state->GetLocalIndex() : 0);
  auto positions = std::make_shared<std::vector<libvint::SPoint>>();
  for (const auto& pot : m_table.m_potViews) {
    const std::shared_ptr<libvint::IDisplayObject> root = pot ? pot->GetRootObject() : nullptr;
    auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
    positions->push_back(object == nullptr ? libvint::SPoint{} : object->GetPosition());
  }
  if (auto seatView = std::dynamic_pointer_cast<ITndPokerTableSeatView>(view)) {
    seatView->SetDealerButton(m_table.m_dealerButton);
    seatView->SetPotPositions(positions);
  }
}

void CTndTableSpectatorSeat::ConvertHeroSeatToSpectator() {
  // A spectator has no seat to sit out of.
  if (auto* sitOut = dynamic_cast<ITndPokerTableSitOutUIHandler*>(m_table.m_leaveSitOutPopup.get()))
    sitOut->DisableSitOut();
  const CTndVariant definition = m_table.DefinitionVariant();
  const CTndVariant* layouts =
      TndRecord::MemberPointer(&definition, "mttHeroPlayerConversionToSpectatorSeatsLayoutsData");
  const TndVariantVector& templates = TndRecord::ListMember(definition, "mttHeroPlayerConversionToSpectatorTemplate");
  if (m_table.m_seatViews.empty() || TndRecord::MemberPointer(&definition, "playerSeatConfig") == nullptr ||
      layouts == nullptr || layouts->GetType() != CTndVariant::TYPE_MAP || templates.size() != 2) {
    return;
  }
  // The cache keeps the loaded definition as it was.
  const CTndVariant spectator = SpectatorDefinition(definition, *layouts);
  m_table.m_definition.InsertAll(spectator.GetMap());

  const bool portrait = m_table.GetDeviceOrientation() == CTndPokerTableBase::kOrientationPortrait;
  const TndVariantPtr& current = templates[portrait ? 0 : 1];
  const TndVariantPtr& other = templates[portrait ? 1 : 0];
  libvint::IStage* stage = m_table.GetGameStage();
  if (stage != nullptr && current) {
    stage->GetStageObject().Lock();
    if (m_table.m_seatViews[0]) m_table.m_seatViews[0]->Show(false);
    m_table.m_seatViews[0].reset();
    if (m_table.ReplaceHeroSeatPlace(stage, *current)) m_table.MakeHeroSeatView(stage);
    if (m_table.m_gameState)
      m_table.ConfigurePlayerContainers(static_cast<int32_t>(m_table.m_gameState->GetSeatCount()));
    if (m_table.m_handStrength) m_table.m_handStrength->Show(false);
    m_table.m_handStrength.reset();
    if (m_table.m_manualTimeBankButton) m_table.m_manualTimeBankButton->Show(false);
    m_table.m_manualTimeBankButton.reset();
    stage->GetStageObject().Unlock();
  }
  libvint::IStage* otherStage = portrait ? m_table.GetLandscapeStage() : m_table.GetPortraitStage();
  if (otherStage != nullptr && otherStage != stage && other) {
    otherStage->GetStageObject().Lock();
    m_table.ReplaceHeroSeatPlace(otherStage, *other);
    otherStage->GetStageObject().Unlock();
  }
}

}  // namespace tndpokerlib
