#include "tndpokerlib/table/seats/poker_table_player_equity_box.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kNoColor = 0x333333;

struct SEquityColors {
  std::recursive_mutex mutex;
  bool filled = false;
  std::map<int32_t, uint32_t> colors;
};

SEquityColors& Colors() {
  static SEquityColors colors;
  return colors;
}

// The board step a street shows while its cards may still be on their way.
int32_t StepOfStreet(ITndPokerTable& table, int32_t street) {
  switch (street) {
    case 1:
      return table.IsFlopDealt() ? 1 : 0;
    case 2:
      return table.IsTurnDealt() ? 2 : 1;
    case 3:
      return table.IsRiverDealt() ? 3 : 2;
    case 4:
      return 3;
    default:
      // 5 is "no street yet".
      return street >= 0 && street <= 3 ? street : 0;
  }
}

int32_t CurrentStreet(ITndPokerTable* table) {
  CTndPokerDataTableState* model = table ? table->GetDataTableState() : nullptr;
  return model ? model->GetStreet() : 0;
}

}  // namespace

CTndPokerTablePlayerEquityBox::CTndPokerTablePlayerEquityBox(ITndPokerTable* table) : m_table(table) {}

CTndPokerTablePlayerEquityBox::~CTndPokerTablePlayerEquityBox() = default;

void CTndPokerTablePlayerEquityBox::ResetColorsForTests() {
  SEquityColors& colors = Colors();
  const std::lock_guard lock(colors.mutex);
  colors.filled = false;
  colors.colors.clear();
}

bool CTndPokerTablePlayerEquityBox::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                           const CTndVariant& definitions) {
  m_definitions = definitions;
  const CTndVariant* config = TndRecord::MemberPointer(m_definitions, "defEquityBoxConfig");
  const CTndVariant* patterns = config ? TndRecord::MemberPointer(*config, "childrenPatterns") : nullptr;
  if (patterns == nullptr || patterns->GetType() != CTndVariant::TYPE_MAP) return false;
  auto* root = dynamic_cast<libvint::CDisplayObject*>(parent.get());
  if (root == nullptr || root->GetStage() == nullptr) return false;
  m_patterns = patterns;
  ApplyConfig(*config);
  m_rootName = root->GetName();
  m_stage = root->GetStage();
  SelectLayout(TndViewDeviceOrientation());
  if (m_current && m_current->root) m_current->root->SetVisible(false);
  return true;
}

void CTndPokerTablePlayerEquityBox::ApplyConfig(const CTndVariant& config) {
  SEquityColors& colors = Colors();
  const std::lock_guard lock(colors.mutex);
  if (colors.filled) return;
  colors.filled = true;
  const CTndVariant* table = TndRecord::MemberPointer(config, "colors");
  if (table == nullptr || table->GetType() != CTndVariant::TYPE_MAP) return;
  for (const auto& [key, value] : table->GetMap()) {
    uint32_t color = 0;
    // A colour that is no number reads as absent.
    if (!TndViewReadColor(value.get(), color)) continue;
    colors.colors.emplace(std::atoi(key.c_str()), color);
  }
}

bool CTndPokerTablePlayerEquityBox::SelectLayout(int32_t orientation) {
  std::unique_ptr<SPosition>& position = m_positions[orientation];
  if (!position) position = std::make_unique<SPosition>();
  m_position = position.get();
  std::unique_ptr<SParts>& parts = m_parts[orientation];
  if (!parts) parts = CreatePartsRecord();
  m_current = parts.get();
  if (parts->root) return true;
  parts->root = TndViewFindOnStageShared(m_stage, m_rootName);
  if (!parts->root || m_patterns == nullptr) return false;
  const CTndVariant* entry = TndRecord::MemberPointer(*m_patterns, orientation == 2 ? "landscape" : "portrait");
  if (entry != nullptr) {
    const auto path = [&](const char* key) {
      const CTndVariant* value = TndRecord::MemberPointer(*entry, key);
      return value && value->GetType() == CTndVariant::TYPE_STRING ? TndViewChildAt(parts->root, value->GetStringRef())
                                                                   : nullptr;
    };
    parts->image = std::dynamic_pointer_cast<libvint::CImage>(path("equityImage"));
    parts->text = std::dynamic_pointer_cast<libvint::CTextField>(path("equityText"));
  }
  if (parts->text) {
    position->designFontSize = parts->text->GetFontSize();
    position->resizeFactor = TndViewReadFloat(TndRecord::MemberPointer(parts->text->GetTag(), "resizeFactor"), 0.0f);
  }
  OnLayoutBuilt(*parts, entry);
  return false;
}

void CTndPokerTablePlayerEquityBox::SetPositionFromConfig(int32_t orientationIndex, const CTndVariant& seatRecord,
                                                          const CTndVariant* handRecord) {
  const int32_t key = orientationIndex + 1;
  std::unique_ptr<SPosition>& position = m_positions[key];
  if (!position) position = std::make_unique<SPosition>();
  const auto first = [&](const char* a, const char* b) -> const CTndVariant* {
    for (const char* name : {a, b}) {
      if (const CTndVariant* value = TndRecord::MemberPointer(seatRecord, name)) return value;
      if (const CTndVariant* value = handRecord ? TndRecord::MemberPointer(*handRecord, name) : nullptr) return value;
    }
    return nullptr;
  };
  const CTndVariant* place = first("equity_pos", "chips_pos");
  // A position that is no list of two numbers is ignored.
  if (place != nullptr && place->GetType() == CTndVariant::TYPE_VECTOR && place->Count() >= 2 &&
      place->GetVector()[0] && place->GetVector()[1]) {
    position->x = TndViewReadInt(place->GetVector()[0].get(), position->x);
    position->y = TndViewReadInt(place->GetVector()[1].get(), position->y);
  }
  if (const CTndVariant* side = first("equity_label_side", "chips_label_side")) {
    position->labelOnLeft = side->GetType() == CTndVariant::TYPE_STRING && side->GetStringRef() == "left";
  }
  PlaceAt(key);
}

void CTndPokerTablePlayerEquityBox::PlaceAt(int32_t orientation) {
  const auto position = m_positions.find(orientation);
  const auto parts = m_parts.find(orientation);
  if (position == m_positions.end() || parts == m_parts.end() || !position->second || !parts->second) return;
  SParts& set = *parts->second;
  if (!set.root) return;
  TndViewMoveTo(*set.root, position->second->x, position->second->y);
  if (set.image) set.image->SetAnchorX(position->second->labelOnLeft ? 1.0f : 0.0f);
}

void CTndPokerTablePlayerEquityBox::SetPlayerState(const CTndPokerTableDataPlayerState* state) { m_state = state; }

bool CTndPokerTablePlayerEquityBox::ShouldShow() {
  if (m_table == nullptr || m_state == nullptr || !m_state->HasEquity()) return false;
  if (!m_table->GetSettingsCache().IsShowAllInEquity()) return false;
  CTndPokerDataTableState* model = m_table->GetDataTableState();
  return model != nullptr && model->HasRevealedHoleCards();
}

TTndString<char> CTndPokerTablePlayerEquityBox::FormatEquity(float equity) {
  if (equity > 99.0f && equity < 99.999f) return ">99%";
  if (equity < 1.0f && equity > 0.001f) return "<1%";
  // printf rounds halves to even: round first so that 42.5 shows 43.
  const double rounded = std::round(static_cast<double>(equity));
  return TTndString<char>::Format("%d%%", TndClampToInteger<int32_t>(rounded));
}

void CTndPokerTablePlayerEquityBox::Refresh() {
  if (m_state == nullptr) return;
  if (m_streetRefresh) {
    const int32_t street = CurrentStreet(m_table);
    m_boardStep = street == 4 ? 3 : (street >= 0 && street <= 3 ? street : 0);
    m_streetRefresh = false;
  }
  const STndPokerSeatEquity* record = m_state->GetStreetRecord(m_boardStep);
  if (record == nullptr) return;
  uint32_t color = kNoColor;
  {
    SEquityColors& colors = Colors();
    const auto found = colors.colors.find(record->flag);
    if (found != colors.colors.end()) color = found->second;
  }
  if (m_current == nullptr) return;
  if (m_current->text) m_current->text->SetText(FormatEquity(record->value));
  if (m_current->image) m_current->image->SetColor(color | 0xFF000000u);
}

void CTndPokerTablePlayerEquityBox::SetScale(float scale) {
  if (m_current == nullptr || !m_current->text || m_position == nullptr) return;
  const float growth = scale < 1.0f ? 1.0f + (1.0f - scale) * m_position->resizeFactor : 1.0f;
  const int32_t size = TndClampToInteger<int32_t>(static_cast<double>(m_position->designFontSize) * growth);
  m_current->text->SetFontSize(static_cast<uint16_t>(std::min(std::max(size, 1), 65535)));
}

bool CTndPokerTablePlayerEquityBox::Show(bool show) {
  if (show == m_shown) return false;
  if (show) {
    CTndStageLock lock(m_stage);
    if (!SelectLayout(TndViewDeviceOrientation())) PlaceAt(TndViewDeviceOrientation());
    if (m_table != nullptr) m_boardStep = StepOfStreet(*m_table, CurrentStreet(m_table));
  } else {
    m_state = nullptr;
    m_boardStep = 0;
  }
  if (m_current && m_current->root) m_current->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPokerTablePlayerEquityBox::SetOrientation(int32_t, int32_t) {
  if (m_current && m_current->root) m_current->root->SetVisible(false);
}

void CTndPokerTablePlayerEquityBox::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  if (!SelectLayout(orientation)) PlaceAt(orientation);
  Refresh();
  if (m_current && m_current->root) m_current->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayerEquityBox::GetRootObject() {
  return m_current ? m_current->root : nullptr;
}

int32_t CTndPokerTablePlayerEquityBox::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_stage == nullptr || m_current == nullptr || sender == nullptr) return -1;
  int32_t step = 0;
  if (id == VRM_TNDPOKERLIB_TABLE_FLOP_DEALT) step = 1;
  if (id == VRM_TNDPOKERLIB_TABLE_TURN_DEALT) step = 2;
  if (id == VRM_TNDPOKERLIB_TABLE_RIVER_DEALT) step = 3;
  if (step <= m_boardStep) return -1;
  m_boardStep = step;
  CTndStageLock lock(m_stage);
  Refresh();
  return -1;
}

}  // namespace tndpokerlib
