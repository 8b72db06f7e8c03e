#include "tndpokerlib/table/seats/poker_table_chip_stack_base.h"

#include <algorithm>
#include <cmath>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/layout_base.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

// A label's measure takes no bound from its field's box.
constexpr int32_t kUnboundedLabel = 4096;

std::shared_ptr<libvint::CDisplayObject> ChildOf(const std::shared_ptr<libvint::CDisplayObject>& parent,
                                                 int32_t index) {
  if (!parent || index >= parent->GetNumChildren()) return nullptr;
  return TndViewObject(parent->GetChildAt(index));
}

std::shared_ptr<libvint::CTextField> TextOf(const std::shared_ptr<libvint::CDisplayObject>& holder) {
  if (auto text = std::dynamic_pointer_cast<libvint::CTextField>(holder)) return text;
  for (int32_t i = 0; holder && i < holder->GetNumChildren(); ++i) {
    if (auto text = std::dynamic_pointer_cast<libvint::CTextField>(holder->GetChildAt(i))) return text;
  }
  return nullptr;
}

size_t Slot(int32_t orientation) { return orientation == 1 ? 0 : 1; }

// Where the plate's layout puts the label holder: its x once a pass placed
// it, before the plate's first pass its left margin.
int32_t HolderLeft(const libvint::CDisplayObject& plate, const libvint::CDisplayObject* holder) {
  if (holder == nullptr) return 0;
  if (plate.GetWidth() != 0 || holder->GetLayoutParams() == nullptr) return holder->GetX();
  return holder->GetLayoutParams()->m_leftMargin;
}

}  // namespace

CTndPokerTableChipStackBase::CTndPokerTableChipStackBase(ITndPokerTable* table) : m_table(table) {}

CTndPokerTableChipStackBase::~CTndPokerTableChipStackBase() = default;

CTndPokerTableChipStackBase::SConfig* CTndPokerTableChipStackBase::Config(int32_t orientation) {
  auto& config = m_configs[Slot(orientation)];
  if (!config) config = NewConfig();
  return config.get();
}

CTndPokerTableChipStackBase::SDisplaySet* CTndPokerTableChipStackBase::Set(int32_t orientation) {
  auto& set = m_sets[Slot(orientation)];
  if (!set) set = NewDisplaySet();
  return set.get();
}

bool CTndPokerTableChipStackBase::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_rootName = root->GetName();
  m_shown = root->IsVisible();
  m_orientation = TndViewDeviceOrientation();
  m_stage.Reset(root->GetStage());
  LoadDisplaySet(TndViewObject(root), m_orientation);
  // A stack without an amount shows no plate.
  UpdateLabel();
  return true;
}

void CTndPokerTableChipStackBase::LoadDisplaySet(const std::shared_ptr<libvint::CDisplayObject>& root,
                                                 int32_t orientation) {
  SConfig* config = Config(orientation);
  SDisplaySet* set = Set(orientation);
  if (!set->root && root) {
    set->root = root;
    set->plate = ChildOf(root, 0);
    set->plateIsLayout = dynamic_cast<libvint::CLayoutBase*>(set->plate.get()) != nullptr;
    if (set->plate) set->plateTween = std::make_shared<libvint::CTween>(set->plate, 200, "easeOut");
    set->renderer = std::dynamic_pointer_cast<CTndPokerTableChipStackRenderer>(ChildOf(root, 1));
    if (set->renderer && m_juggler) set->renderer->SetJuggler(m_juggler);
    set->labelHolder = ChildOf(set->plate, 0);
    set->label = TextOf(set->labelHolder);
    if (set->label) config->fontSize = set->label->GetFontSize();
    if (set->labelHolder) {
      config->resizeFactor =
          TndViewReadFloat(TndRecord::MemberPointer(set->labelHolder->GetTag(), "resizeFactor"), 0.0f);
    }
    if (set->plate) {
      config->labelDistance = set->plate->GetX();
      const libvint::CLayoutParams* params = set->plate->GetLayoutParams();
      config->plateHeight = params != nullptr ? params->m_layoutHeight : 0;
      config->plateWidth = params != nullptr ? params->m_layoutWidth : 0;
    }
  }
  m_set = set;
  m_config = config;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableChipStackBase::GetRootObject() {
  return m_set ? m_set->root : nullptr;
}

CTndPokerTableChipStackRenderer* CTndPokerTableChipStackBase::GetRenderer() const {
  return m_set ? m_set->renderer.get() : nullptr;
}

libvint::CDisplayObject* CTndPokerTableChipStackBase::GetPlate() const { return m_set ? m_set->plate.get() : nullptr; }

libvint::CTextField* CTndPokerTableChipStackBase::GetLabel() const { return m_set ? m_set->label.get() : nullptr; }

bool CTndPokerTableChipStackBase::Show(bool show) {
  if (show == m_shown) return false;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return false;
  if (show) {
    m_orientation = TndViewDeviceOrientation();
    LoadDisplaySet(TndViewFindOnStageShared(lock.Stage(), m_rootName), m_orientation);
    Refresh();
  }
  if (m_set && m_set->root) m_set->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPokerTableChipStackBase::SetOrientation(int32_t, int32_t) {
  if (m_shown && m_set && m_set->root) m_set->root->SetVisible(false);
}

void CTndPokerTableChipStackBase::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (orientation == m_orientation || (orientation != 1 && orientation != 2)) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  const bool noAnimation = m_noAnimation;
  m_noAnimation = true;
  m_orientation = orientation;
  LoadDisplaySet(TndViewFindOnStageShared(lock.Stage(), m_rootName), orientation);
  if (m_shown) Refresh();
  if (m_set && m_set->root) m_set->root->SetVisible(m_shown);
  m_noAnimation = noAnimation;
}

int32_t CTndPokerTableChipStackBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (id != VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED || sender == nullptr || !m_shown || !m_set) return -1;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() != nullptr) UpdateLabel();
  return -1;
}

int64_t CTndPokerTableChipStackBase::GetAmount() const {
  const std::lock_guard lock(m_mutex);
  return m_amount;
}

void CTndPokerTableChipStackBase::SetAmount(int64_t amount) {
  {
    const std::lock_guard lock(m_mutex);
    m_amount = amount;
  }
  Refresh();
}

libvint::SPoint CTndPokerTableChipStackBase::GetPosition() const {
  return m_set && m_set->root ? m_set->root->GetPosition() : libvint::SPoint{};
}

uint32_t CTndPokerTableChipStackBase::GetTowerHeightLimit() const {
  return GetRenderer() ? GetRenderer()->GetTowerHeightLimit()
                       : CTndPokerTableChipStackRenderer::kDefaultTowerHeightLimit;
}

void CTndPokerTableChipStackBase::SetTowerHeightLimit(uint32_t limit) {
  if (CTndPokerTableChipStackRenderer* renderer = GetRenderer()) renderer->SetTowerHeightLimit(limit);
}

bool CTndPokerTableChipStackBase::ChipAnimations() const {
  return !m_noAnimation && (m_table == nullptr || m_table->GetSettingsCache().IsChipMovementAnimations());
}

libvint::IJuggler* CTndPokerTableChipStackBase::Juggler() const {
  if (m_juggler != nullptr) return m_juggler;
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  return TndViewJuggler(stage.get());
}

void CTndPokerTableChipStackBase::Refresh() {
  int64_t amount = 0;
  {
    const std::lock_guard lock(m_mutex);
    m_displayedAmount = m_amount;
    amount = m_amount;
  }
  // "No animation" means at once, as the setting off does.
  const bool immediate = !ChipAnimations();
  if (CTndPokerTableChipStackRenderer* renderer = GetRenderer()) renderer->SetAmount(amount, immediate);
  UpdateLabel();
}

void CTndPokerTableChipStackBase::UpdateLabel() {
  const int64_t amount = GetAmount();
  if (amount < 1) {
    SetLabel("");
    return;
  }
  SetLabel(m_table != nullptr ? m_table->FormatAmount(amount, 0)
                              : TTndString<char>::Format("%lld", static_cast<long long>(amount)));
}

void CTndPokerTableChipStackBase::SetLabel(const TTndString<char>& text) {
  libvint::CDisplayObject* plate = GetPlate();
  if (plate == nullptr) return;
  if (text.empty()) {
    plate->SetVisible(false);
    return;
  }
  plate->SetVisible(true);
  if (libvint::CTextField* label = GetLabel()) label->SetText(text);
  FitPlate();
}

void CTndPokerTableChipStackBase::FitPlate() {
  if (!m_set || !m_set->plate || !m_set->plateIsLayout || !m_set->label) return;
  // Measured unbounded: the field's own box is the plate's old width, which
  // a grown font or a longer amount no longer fits in.
  libvint::STextMeasureRequest request;
  request.width = kUnboundedLabel;
  request.height = kUnboundedLabel;
  if (!m_set->label->MeasureText(m_set->label->GetText(), request)) return;
  const int32_t holderX = HolderLeft(*m_set->plate, m_set->labelHolder.get());
  const auto padding = static_cast<int32_t>(std::trunc(holderX * -1.8));
  const int32_t width = request.bounds.right - request.bounds.left - padding;
  // The parent's next layout pass sets the layout width again: never less
  // than the designed one, wider where the label needs it. Also for a plate
  // never laid out yet (hidden until its first amount), whose first pass
  // would otherwise give it the designed width.
  if (libvint::CLayoutParams* params = m_set->plate->GetLayoutParams(); params != nullptr && params->m_layoutWidth > 0)
    params->m_layoutWidth = std::max(width, m_config->plateWidth);
  // A plate without a size yet takes it from that pass.
  if (m_set->plate->GetWidth() == 0) return;
  m_set->plate->SetWidth(width);
}

void CTndPokerTableChipStackBase::SetLabelSide(bool left) {
  if (!m_config) return;
  m_config->labelOnLeft = left;
  m_config->labelX = left ? -m_config->labelDistance : m_config->labelDistance;
  if (libvint::CDisplayObject* plate = GetPlate()) {
    plate->SetX(m_config->labelX);
    plate->SetAnchorX(left ? 1.0f : 0.0f);
  }
}

void CTndPokerTableChipStackBase::SetScaleFactor(float scale) {
  if (!m_config || GetLabel() == nullptr) return;
  // A scale that is no number (or none below 1) leaves the font as defined.
  const float factor = std::isfinite(scale) && scale < 1.0f ? (1.0f - scale) * m_config->resizeFactor + 1.0f : 1.0f;
  const double size = std::trunc(static_cast<double>(m_config->fontSize) * factor);
  GetLabel()->SetFontSize(static_cast<uint16_t>(std::clamp(size, 1.0, 4096.0)));
  // A grown font would stand out of a plate of the designed height.
  libvint::CDisplayObject* plate = GetPlate();
  if (plate != nullptr && plate->GetLayoutParams() != nullptr && m_config->plateHeight > 0) {
    libvint::CLayoutParams params;
    params.CopyFrom(*plate->GetLayoutParams());
    params.m_layoutHeight = static_cast<int32_t>(std::trunc(static_cast<double>(m_config->plateHeight) * factor));
    plate->SetLayoutParams(params);
  }
  FitPlate();
}

}  // namespace tndpokerlib
