#include "tndpokerlib/table/seats/poker_table_chip_stack_player.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <string>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/ijuggler.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {

namespace {

// The first "action_colors" record any seat of the process reads; filled
// once under the mutex, read under it by every table's message thread.
struct SActionColors {
  std::mutex mutex;
  bool filled = false;
  std::map<std::string, CTndVariant> colors;
};

SActionColors& ActionColors() {
  static SActionColors colors;
  return colors;
}

bool ReadPoint(const CTndVariant* value, libvint::SPoint& point) {
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR || value->Count() < 2) return false;
  const TndVariantVector& parts = value->GetVector();
  if (!parts[0] || !parts[1]) return false;
  point = {TndViewReadInt(parts[0].get(), 0), TndViewReadInt(parts[1].get(), 0)};
  return true;
}

const CTndVariant* FindIn(const CTndVariant* first, const CTndVariant* second, const char* key) {
  const CTndVariant* value = first ? TndRecord::MemberPointer(*first, key) : nullptr;
  return value != nullptr || second == nullptr ? value : TndRecord::MemberPointer(*second, key);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
  if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
  return a + b;
}

}  // namespace

CTndPokerTableChipStackPlayer::CTndPokerTableChipStackPlayer(ITndPokerTable* table)
    : CTndPokerTableChipStackBase(table) {
  TndQueryPokerService(kTndPokerSoundsManagerGuid, &m_sounds);
}

void CTndPokerTableChipStackPlayer::ResetActionColorsForTests() {
  SActionColors& colors = ActionColors();
  const std::lock_guard lock(colors.mutex);
  colors.filled = false;
  colors.colors.clear();
}

bool CTndPokerTableChipStackPlayer::Show(bool show) {
  if (!CTndPokerTableChipStackBase::Show(show)) return false;
  if (show) ApplySeatConfig(m_orientation);
  return true;
}

void CTndPokerTableChipStackPlayer::Resize(int32_t orientation, libvint::IStage* stage) {
  CTndPokerTableChipStackBase::Resize(orientation, stage);
  if (!m_shown) return;
  ApplySeatConfig(m_orientation);
  SetActionColor(m_lastAction);
}

void CTndPokerTableChipStackPlayer::SetLabelOverride(const TTndString<char>& text, bool on) {
  m_labelOverride = text;
  m_labelOverrideOn = on;
  UpdateLabel();
}

void CTndPokerTableChipStackPlayer::UpdateLabel() {
  if (m_labelOverrideOn) {
    SetLabel(m_labelOverride);
    return;
  }
  CTndPokerTableChipStackBase::UpdateLabel();
}

void CTndPokerTableChipStackPlayer::SetLabel(const TTndString<char>& text) {
  libvint::CDisplayObject* plate = GetPlate();
  if (plate == nullptr) return;
  libvint::CTextField* label = GetLabel();
  const bool changed = label == nullptr || label->GetText() != text;
  const bool pop = !m_noAnimation && m_table != nullptr && m_table->GetSettingsCache().IsChipMovementAnimations() &&
                   (!plate->IsVisible() || changed);
  plate->SetX(GetAmount() == 0 || m_config == nullptr ? 0 : m_config->labelX);
  if (!text.empty()) {
    libvint::IJuggler* juggler = Juggler();
    if (pop && juggler != nullptr && m_set->plateTween) {
      juggler->Remove(m_set->plateTween);
      m_set->plateTween->Reset(m_set->plate, 200, "easeOut");
      plate->SetScale(0.5f);
      m_set->plateTween->ScaleTo(1.0);
      juggler->Add(m_set->plateTween);
    } else {
      plate->SetY(0);
    }
  }
  CTndPokerTableChipStackBase::SetLabel(text);
}

void CTndPokerTableChipStackPlayer::SetActionColor(int32_t action) {
  m_lastAction = action;
  uint32_t color = kDefaultPlateColor;
  if (m_table != nullptr && m_table->GetSettingsCache().IsColoredBetAmountsLabels()) {
    SActionColors& colors = ActionColors();
    const std::lock_guard lock(colors.mutex);
    const auto found = colors.colors.find(std::to_string(action));
    if (found != colors.colors.end()) TndViewReadColor(&found->second, color);
  }
  m_plateColor = color | 0xFF000000u;
  if (libvint::CDisplayObject* plate = GetPlate()) plate->SetColor(m_plateColor);
}

void CTndPokerTableChipStackPlayer::SetPotPositions(int32_t orientation,
                                                    const std::shared_ptr<const std::vector<libvint::SPoint>>& points) {
  SConfig* config = Config(orientation);
  if (!config->potPositions) config->potPositions = points;
}

void CTndPokerTableChipStackPlayer::LoadSeatConfig(const std::vector<const CTndVariant*>& seatRecords,
                                                   const std::vector<const CTndVariant*>& defaultRecords,
                                                   int32_t seatCount) {
  if (seatRecords.size() != 2 || defaultRecords.size() != 2) return;
  const TTndString<char> countKey = TTndString<char>::Format("%d", seatCount);
  for (int32_t i = 0; i < 2; ++i) {
    const CTndVariant* seat = seatRecords[static_cast<size_t>(i)];
    const CTndVariant* byCount = seat ? TndRecord::MemberPointer(*seat, countKey.c_str()) : nullptr;
    const CTndVariant* common = defaultRecords[static_cast<size_t>(i)];
    SConfig* config = Config(i + 1);
    ReadPoint(FindIn(seat, byCount, "chips_pos"), config->chipsPosition);
    if (const CTndVariant* side = seat ? TndRecord::MemberPointer(*seat, "chips_label_side") : nullptr) {
      config->labelOnLeft = side->GetType() == CTndVariant::TYPE_STRING && side->GetStringRef() == "left";
    }
    if (common != nullptr) {
      config->labelDistance =
          TndViewReadInt(TndRecord::MemberPointer(*common, "chips_label_distance"), config->labelDistance);
    }
    libvint::SPoint collect;
    if (ReadPoint(FindIn(seat, byCount, "collect_pos"), collect)) {
      config->collectOffset = {collect.x - config->chipsPosition.x, collect.y - config->chipsPosition.y};
    }
    const CTndVariant* limit = FindIn(seat, byCount, "chipsTowerHeightLimit");
    if (limit == nullptr && common != nullptr) limit = TndRecord::MemberPointer(*common, "chipsTowerHeightLimit");
    SDisplaySet* set = m_sets[static_cast<size_t>(i)].get();
    if (limit != nullptr && set != nullptr && set->renderer) {
      set->renderer->SetTowerHeightLimit(static_cast<uint32_t>(std::max(TndViewReadInt(limit, 0), 0)));
    }
    const CTndVariant* colors = common ? TndRecord::MemberPointer(*common, "action_colors") : nullptr;
    if (colors != nullptr && colors->GetType() == CTndVariant::TYPE_MAP) {
      SActionColors& shared = ActionColors();
      const std::lock_guard lock(shared.mutex);
      if (!shared.filled) {
        for (const auto& [key, value] : colors->GetMap()) {
          if (value) shared.colors[key] = *value;
        }
        shared.filled = true;
      }
    }
    ApplySeatConfig(i + 1);
  }
  m_set = Set(m_orientation);
  m_config = Config(m_orientation);
}

void CTndPokerTableChipStackPlayer::ApplySeatConfig(int32_t orientation) {
  SDisplaySet* set = m_sets[orientation == 1 ? 0 : 1].get();
  SConfig* config = m_configs[orientation == 1 ? 0 : 1].get();
  if (set == nullptr || config == nullptr || !set->root) return;
  // Margins too, so that the stage's next layout pass keeps the stack there.
  TndViewMoveTo(*set->root, config->chipsPosition.x, config->chipsPosition.y);
  SDisplaySet* current = m_set;
  SConfig* currentConfig = m_config;
  m_set = set;
  m_config = config;
  SetLabelSide(config->labelOnLeft);
  m_set = current;
  m_config = currentConfig;
}

bool CTndPokerTableChipStackPlayer::MovesAnimate() const {
  if (m_noAnimation) return false;
  if (m_table == nullptr) return true;
  return m_table->GetSettingsCache().IsChipMovementAnimations() && !m_table->IsAnimationSkipped();
}

void CTndPokerTableChipStackPlayer::PostPotChips(int32_t pot, int64_t amount) {
  if (!m_set || !m_set->root || amount <= 0) return;
  CTndVariant payload;
  payload.SetKey("potIndex", CTndVariant().SetInt32(pot));
  payload.SetKey("addedValue", CTndVariant().SetInt64(amount));
  m_set->root->PostMessage(VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED, payload);
}

CTndPokerTableChipStackRenderer* CTndPokerTableChipStackPlayer::GetMover(size_t index) {
  if (!m_set || !m_set->root) return nullptr;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return nullptr;
  while (m_set->movers.size() <= index) {
    auto mover = std::make_shared<CTndPokerTableChipStackRenderer>();
    if (m_set->renderer) {
      mover->SetPivot(m_set->renderer->GetPivotX(), m_set->renderer->GetPivotY());
      mover->SetDenominations(m_set->renderer->GetDenominations());
    }
    if (m_juggler) mover->SetJuggler(m_juggler);
    m_set->root->AddChild(mover);
    m_set->movers.push_back(std::move(mover));
  }
  return m_set->movers[index].get();
}

int64_t CTndPokerTableChipStackPlayer::MoveToPots(const std::vector<int64_t>& contributions,
                                                  const std::vector<int64_t>& winnings) {
  const bool animate = MovesAnimate();
  m_winnings = winnings;
  if (m_set) {
    for (const auto& mover : m_set->movers) mover->Stop();
  }
  const std::vector<libvint::SPoint>* pots =
      m_config && m_config->potPositions ? m_config->potPositions.get() : nullptr;
  const libvint::SPoint root = GetPosition();
  int64_t sum = 0;
  for (size_t j = 0; j < contributions.size(); ++j) {
    const int64_t contribution = contributions[j];
    if (contribution == 0) continue;
    sum = SaturatingAdd(sum, contribution);
    // Only a pot with a position gets a mover; any other contribution
    // reaches its pot at once, or the pot would never reach its target.
    if (animate && pots != nullptr && j < pots->size()) {
      CTndPokerTableChipStackRenderer* mover = GetMover(j);
      mover->SetAmount(contribution, contribution == GetAmount());
      mover->MoveToPot((*pots)[j].x - root.x, (*pots)[j].y - root.y, static_cast<int32_t>(j));
    } else {
      PostPotChips(static_cast<int32_t>(j), contribution);
    }
    if (j == 0 && m_table != nullptr && m_sounds != nullptr && m_table->TakeChipSoundRequest() && m_set) {
      m_sounds->PlayChipsMoveSound(m_set->root.get());
    }
  }
  return sum;
}

int64_t CTndPokerTableChipStackPlayer::AwardPots() {
  if (m_winnings.empty()) return 0;
  const bool animate = MovesAnimate();
  const std::vector<libvint::SPoint>* pots =
      m_config && m_config->potPositions ? m_config->potPositions.get() : nullptr;
  const libvint::SPoint root = GetPosition();
  int64_t sum = 0;
  for (size_t i = 0; i < m_winnings.size(); ++i) {
    const int64_t won = m_winnings[i];
    if (won <= 0) continue;
    if (animate && pots != nullptr && i < pots->size()) {
      CTndPokerTableChipStackRenderer* mover = GetMover(i);
      mover->SetAmount(won, true);
      mover->MoveFromPot((*pots)[i].x - root.x, (*pots)[i].y - root.y, m_config->collectOffset);
    }
    if (i == 0 && m_table != nullptr && m_sounds != nullptr && m_table->TakeChipSoundRequest() && m_set) {
      m_sounds->PlayChipsMoveSound(m_set->root.get());
    }
    sum = SaturatingAdd(sum, won);
  }
  m_winnings.clear();
  if (!animate) SetAmount(sum);
  return sum;
}

void CTndPokerTableChipStackPlayer::ReturnToSeat(int64_t remainder) {
  if (remainder <= 0 || !m_set || !m_set->root || !m_set->renderer) return;
  if (MovesAnimate() && m_config != nullptr) {
    m_set->renderer->ScatterChips(remainder, m_config->collectOffset);
    return;
  }
  SetAmount(0);
}

}  // namespace tndpokerlib
