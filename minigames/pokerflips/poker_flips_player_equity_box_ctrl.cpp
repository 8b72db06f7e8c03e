#include "minigames/pokerflips/poker_flips_player_equity_box_ctrl.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/seats/poker_table_player_equity_box.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tandu_pokerflips {

namespace {

std::shared_ptr<libvint::CDisplayObject> ChildOf(const std::shared_ptr<libvint::CDisplayObject>& root,
                                                 const CTndVariant& patterns, const char* key) {
  const TTndString<char>& path = TndRecord::Text(TndRecord::Member(patterns, key));
  return path.empty() ? nullptr : tndpokerlib::TndViewChildAt(root, path);
}

}  // namespace

CTndPokerFlipsPlayerEquityBoxCtrl::~CTndPokerFlipsPlayerEquityBoxCtrl() = default;

bool CTndPokerFlipsPlayerEquityBoxCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                               const CTndVariant& definitions) {
  if (!object || m_stage || !object->GetStage() || object->GetName().empty()) return false;
  const auto display = tndpokerlib::TndViewObject(object);
  if (!display) return false;
  const TTndString<char>& id = TndRecord::Text(TndRecord::Member(display->GetTag(), "configurationId"));
  const CTndVariant* configuration = id.empty() ? nullptr : TndRecord::MemberPointer(definitions, id.c_str());
  if (!configuration || !LoadConfiguration(*configuration)) return false;
  m_name = object->GetName();
  m_stage = object->GetStage();
  return true;
}

bool CTndPokerFlipsPlayerEquityBoxCtrl::LoadConfiguration(const CTndVariant& configuration) {
  const CTndVariant* patterns = TndRecord::MemberPointer(configuration, "childrenPatterns");
  if (!patterns || !TndRecord::IsMap(*patterns)) return false;
  const CTndVariant* landscape = TndRecord::MemberPointer(*patterns, "landscape");
  m_patterns.DeepCopyFrom(landscape ? *landscape : *patterns);
  tndpokerlib::TndViewReadColor(TndRecord::MemberPointer(configuration, "colorWinMode"), m_winColor);
  tndpokerlib::TndViewReadColor(TndRecord::MemberPointer(configuration, "colorLooseMode"), m_loseColor);
  return true;
}

void CTndPokerFlipsPlayerEquityBoxCtrl::BuildForStage(libvint::IStage* stage) {
  if (!stage) return;
  std::unique_ptr<SSet>& set = m_sets[stage];
  if (!set) set = CreateDisplayObjectsSet();
  if (!set->root) {
    set->root = tndpokerlib::TndViewFindOnStageShared(stage, m_name);
    if (set->root) {
      set->label = ChildOf(set->root, m_patterns, "imageLabel");
      set->value = ChildOf(set->root, m_patterns, "textValue");
      BindExtraChildren(*set, m_patterns);
    }
  }
  m_current = set.get();
}

void CTndPokerFlipsPlayerEquityBoxCtrl::ShowRoot() {
  if (m_shown) return;
  BuildForStage(m_stage);
  if (m_current && m_current->root) m_current->root->SetVisible(true);
  m_shown = true;
}

bool CTndPokerFlipsPlayerEquityBoxCtrl::SetEquity(float percent, bool winning) {
  if (percent < 0.0f) {
    Show(false);
    return true;
  }
  if (!m_stage) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  ShowRoot();
  if (m_current && m_current->value) {
    if (auto* text = dynamic_cast<libvint::ITextField*>(m_current->value.get())) {
      text->SetText(tndpokerlib::CTndPokerTablePlayerEquityBox::FormatEquity(percent));
    }
  }
  if (m_current && m_current->label) m_current->label->SetColor(winning ? m_winColor : m_loseColor);
  Remember(percent, winning);
  return true;
}

void CTndPokerFlipsPlayerEquityBoxCtrl::Remember(float percent, bool winning) {
  m_lastEquity = percent;
  m_lastWinning = winning;
}

bool CTndPokerFlipsPlayerEquityBoxCtrl::Show(bool show) {
  if (show || !m_stage || !m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (m_current && m_current->value) {
    if (auto* text = dynamic_cast<libvint::ITextField*>(m_current->value.get())) text->SetText("");
  }
  if (m_current && m_current->root) m_current->root->SetVisible(false);
  Remember(-1.0f, false);
  m_shown = false;
  OnHidden();
  return true;
}

void CTndPokerFlipsPlayerEquityBoxCtrl::SetOrientation(int32_t, int32_t) {
  if (!m_shown || !m_current || !m_current->root) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_current->root->SetVisible(false);
}

void CTndPokerFlipsPlayerEquityBoxCtrl::Resize(int32_t, libvint::IStage* stage) {
  if (!stage) return;
  m_stage = stage;
  if (!m_shown) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_shown = false;
  SetEquity(m_lastEquity, m_lastWinning);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerFlipsPlayerEquityBoxCtrl::GetRootObject() {
  return m_current ? m_current->root : nullptr;
}

}  // namespace tandu_pokerflips
