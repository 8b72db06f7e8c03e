#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"

#include <algorithm>
#include <mutex>

#include "libvint/animation/tween.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/create.h"
#include "libvint/display/image.h"
#include "libvint/display/tree_lock.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/render/texture.h"
#include "tndpokerlib/controls/internal/control_values.h"
#include "tndpokerlib/controls/stage_reference.h"

namespace tndpokerlib {

namespace {

constexpr const char* kDefaultTexturePrefix = "chip/chip_";

// Written by any table's message thread while it builds its stages, read
// when another starts a move: guarded, and handed out as copies.
struct SMoveRecords {
  std::mutex mutex;
  CTndVariant move;
  CTndVariant fromPot;
};

SMoveRecords& MoveRecords() {
  static SMoveRecords records;
  return records;
}

void KeepIfList(const CTndVariant& config, const char* key, CTndVariant& kept) {
  CTndVariant* value = nullptr;
  if (!config.TryGet(key, &value) || value->GetType() != CTndVariant::TYPE_VECTOR) return;
  CTndVariant copy;
  copy.DeepCopyFrom(*value);
  kept = std::move(copy);
}

CTndVariant CopyOf(const CTndVariant& kept) {
  CTndVariant copy;
  copy.DeepCopyFrom(kept);
  return copy;
}

}  // namespace

void TndReadChipStackAnimationsConfig(const CTndVariant& config) {
  SMoveRecords& records = MoveRecords();
  const std::lock_guard lock(records.mutex);
  KeepIfList(config, "chip_stack_move_animation", records.move);
  KeepIfList(config, "chip_stack_from_pot_animation", records.fromPot);
}

CTndVariant TndGetChipStackMoveAnimation() {
  SMoveRecords& records = MoveRecords();
  const std::lock_guard lock(records.mutex);
  return CopyOf(records.move);
}

CTndVariant TndGetChipStackFromPotAnimation() {
  SMoveRecords& records = MoveRecords();
  const std::lock_guard lock(records.mutex);
  return CopyOf(records.fromPot);
}

CTndPokerTableChipStackRenderer::CTndPokerTableChipStackRenderer() {
  auto container = std::make_shared<libvint::CDisplayObject>();
  AddChildSorted(container, 0);
  m_container = container;
  SetVisible(false);
}

CTndPokerTableChipStackRenderer::~CTndPokerTableChipStackRenderer() = default;

std::shared_ptr<libvint::CDisplayObject> CTndPokerTableChipStackRenderer::CreateFromDefinition(
    const CTndVariant& record) {
  return libvint::TndCreate<CTndPokerTableChipStackRenderer>(&record);
}

const std::vector<uint64_t>& CTndPokerTableChipStackRenderer::Denominations() {
  static const std::vector<uint64_t> denominations = {100000000, 25000000, 10000000, 2500000, 1000000, 500000,
                                                      100000,    50000,    10000,    2500,    1000,    500,
                                                      100,       25,       10,       5,       1};
  return denominations;
}

void CTndPokerTableChipStackRenderer::SetValue(int64_t amount, bool immediate) {
  amount = std::max<int64_t>(amount, 0);
  if (amount == m_amount) {
    SetVisible(amount > 0);
    return;
  }
  m_amount = amount;
  BuildTower(immediate);
}

void CTndPokerTableChipStackRenderer::BuildTower(bool immediate) {
  if (m_amount <= 0) {
    SetVisible(false);
    return;
  }
  SetVisible(true);
  if (!m_chipTable || m_chipTable->empty()) return;
  const libvint::CTreeLock lock(*this);
  const TTndChipTable& table = *m_chipTable;
  uint32_t index = 0;
  size_t row = 0;
  auto rest = static_cast<uint64_t>(m_amount);
  while (rest >= 1 && index < m_heightLimit) {
    if (rest < table[row].denomination) {
      if (++row == table.size()) break;
      continue;
    }
    libvint::CImage* chip = GetChip(index, table[row].texture, immediate);
    if (!chip) break;
    chip->SetVisible(true);
    rest -= table[row].denomination;
    if (rest < 1) break;
    ++index;
  }
  // A limit that cut the tower leaves index one past the last chip shown.
  const uint32_t top = std::min(index, m_heightLimit - 1);
  for (uint32_t k = m_lastIndex; k > top; --k) {
    if (libvint::CImage* chip = GetChip(k, nullptr, false)) chip->SetVisible(false);
  }
  m_lastIndex = top;
}

libvint::CImage* CTndPokerTableChipStackRenderer::GetChip(uint32_t index,
                                                          const std::shared_ptr<libvint::ITexture>& texture,
                                                          bool immediate) {
  bool made = false;
  if (m_chips.size() < index + 1) {
    const libvint::CTreeLock lock(*this);
    const std::shared_ptr<libvint::CDisplayObject> container = m_container.lock();
    const int64_t dropMs = 400 + 15 * int64_t{index};
    const int64_t scatterMs = 600 + int64_t{index} + Random(400);
    while (m_chips.size() < index + 1) {
      auto chip = std::make_shared<libvint::CImage>();
      m_dropTweens.push_back(std::make_shared<libvint::CTween>(chip, dropMs, "easeOutBack"));
      m_scatterTweens.push_back(std::make_shared<libvint::CTween>(chip, scatterMs, "easeInOut"));
      if (container) container->AddChild(chip);
      m_chips.push_back(std::move(chip));
    }
    made = true;
  }
  libvint::CImage* chip = m_chips[index].get();
  if (!texture) return chip;
  chip->SetX(index == 0 ? 0 : Random(8) - 4);
  const int32_t restingY = -kChipSpacing * static_cast<int32_t>(index);
  if (immediate) {
    chip->SetY(restingY);
  } else {
    const std::shared_ptr<libvint::CTween>& drop = m_dropTweens[index];
    if (!made) drop->Reset(m_chips[index], 400 + 15 * int64_t{index}, "easeOutBack");
    chip->SetY(-static_cast<int32_t>(index));
    CTndVariant end;
    end.SetInt32(restingY);
    drop->Animate("y", end);
    if (libvint::IJuggler* juggler = Juggler()) juggler->Add(drop);
  }
  chip->SetTexture(texture);
  // The chips sit in a plain group that lays nothing out: each takes its picture's size.
  int32_t width = 0;
  int32_t height = 0;
  texture->GetSize(width, height);
  chip->SetSize(width, height);
  return chip;
}

void CTndPokerTableChipStackRenderer::StopMove() {
  m_potIndex = -1;
  m_scatterPoint = {0, 0};
  Stop();
}

void CTndPokerTableChipStackRenderer::Stop() {
  SetVisible(false);
  const bool wasPlaying = m_playing;
  m_playing = false;
  ReportStop(wasPlaying);
  if (m_potIndex >= 0) {
    CTndVariant payload;
    payload.SetKey("potIndex", m_potIndex);
    CTndVariant added;
    added.SetInt64(m_amount);
    payload.SetKey("addedValue", added);
    PostMessage(VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED, payload);
  } else if (m_scatterPoint.x != 0) {
    ScatterChips(m_amount, m_scatterPoint);
  }
}

void CTndPokerTableChipStackRenderer::LoadMoveRecords() {
  const CTndVariant records = TndGetChipStackMoveAnimation();
  const libvint::CTreeLock lock(*this);
  if (records.GetType() == CTndVariant::TYPE_VECTOR) {
    SetTweensVariant(records);
  } else {
    ClearTracks();
  }
}

void CTndPokerTableChipStackRenderer::MoveToPot(int32_t targetX, int32_t targetY, int32_t potIndex) {
  StopMove();
  m_potIndex = potIndex;
  SetX(0);
  SetY(0);
  m_fromX = 0;
  m_fromY = 0;
  m_targetX = targetX;
  m_targetY = targetY;
  LoadMoveRecords();
  SetCurrentFrame(0);
  Play(true);
}

void CTndPokerTableChipStackRenderer::MoveFromPot(int32_t fromX, int32_t fromY, const libvint::SPoint& scatterPoint) {
  StopMove();
  m_targetX = 0;
  m_targetY = 0;
  m_potIndex = -1;
  m_fromX = fromX;
  m_fromY = fromY;
  m_scatterPoint = scatterPoint;
  LoadMoveRecords();
  SetCurrentFrame(0);
  Play(true);
}

void CTndPokerTableChipStackRenderer::Play(bool play) {
  SetVisible(m_amount > 0 && play);
  if (play == m_playing || !HasTracks()) return;
  if (!play) {
    Stop();
    return;
  }
  m_currentTime = 0;
  SetPlaying(true);
}

void CTndPokerTableChipStackRenderer::ScatterChips(int64_t amount, const libvint::SPoint& point) {
  if (m_scatterTweens.size() < m_lastIndex) {
    SetValue(0, false);
    return;
  }
  m_amount = std::max<int64_t>(amount, 0);
  if (!m_container.expired()) {
    BuildTower(true);
    const size_t last = std::min<size_t>(m_scatterTweens.empty() ? 0 : m_scatterTweens.size() - 1, m_lastIndex);
    for (size_t k = 0; k < m_scatterTweens.size() && k <= last; ++k) {
      const std::shared_ptr<libvint::CTween>& scatter = m_scatterTweens[k];
      scatter->ResetProperties();
      scatter->MoveTo(point.x - 38 + Random(76), point.y - 32 + Random(64));
      if (libvint::IJuggler* juggler = Juggler()) juggler->Add(scatter);
    }
  }
  // The next SetValue always builds again.
  m_amount = -1;
}

void CTndPokerTableChipStackRenderer::SetChipsTowerHeightLimit(uint32_t limit) {
  if (limit == m_heightLimit) return;
  m_heightLimit = limit > 0 && limit < 20 ? limit : kDefaultTowerHeightLimit;
}

int32_t CTndPokerTableChipStackRenderer::GetPropertyId(const char* name) {
  const TTndString<char> text(name ? name : "");
  if (text == "target_x") return kPropertyTargetX;
  if (text == "target_y") return kPropertyTargetY;
  if (text == "from_x") return kPropertyFromX;
  if (text == "from_y") return kPropertyFromY;
  return CTweenAnimationLimited::GetPropertyId(name);
}

bool CTndPokerTableChipStackRenderer::GetPropertyValue(int32_t id, libvint::CDisplayObject* target,
                                                       CTndVariant& value) {
  switch (id) {
    case kPropertyTargetX:
      value.SetInt32(m_targetX);
      return true;
    case kPropertyTargetY:
      value.SetInt32(m_targetY);
      return true;
    case kPropertyFromX:
      value.SetInt32(m_fromX);
      return true;
    case kPropertyFromY:
      value.SetInt32(m_fromY);
      return true;
    default:
      return CTweenAnimationLimited::GetPropertyValue(id, target, value);
  }
}

bool CTndPokerTableChipStackRenderer::SetPropertyValue(int32_t id, libvint::CDisplayObject* target,
                                                       const CTndVariant& value) {
  if (id >= kPropertyTargetX && id <= kPropertyFromY) return false;
  return CTweenAnimationLimited::SetPropertyValue(id, target, value);
}

bool CTndPokerTableChipStackRenderer::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  const int32_t values[] = {m_targetX, m_targetY, m_fromX, m_fromY};
  const char* names[] = {"target_x", "target_y", "from_x", "from_y"};
  for (size_t i = 0; i < 4; ++i) {
    if (name != names[i]) continue;
    value.SetInt32(values[i]);
    return true;
  }
  return CTweenAnimationLimited::GetProperty(name, value);
}

void CTndPokerTableChipStackRenderer::LoadDefinition(const CTndVariant& record) {
  // Only the display object's keys: the layout and animation keys of the
  // bases are not this control's.
  libvint::CDisplayObject::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (!m_chipTable && libvint::TndFindAssetsManager()) {
    const bool named = record.TryGet("texturePrefix", &value);
    BuildChipTable(named ? value->ToString() : TTndString<char>(kDefaultTexturePrefix));
  }
  if (record.TryGet("chipsTowerHeightLimit", &value)) {
    SetChipsTowerHeightLimit(TndReadUInt32Logged(*value, "CTndPokerTableChipStackRenderer", "chipsTowerHeightLimit"));
  }
}

void CTndPokerTableChipStackRenderer::BuildChipTable(const TTndString<char>& prefix) {
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  auto table = std::make_shared<TTndChipTable>();
  for (uint64_t denomination : Denominations()) {
    const TTndString<char> name =
        prefix + TTndString<char>::Format("%llu", static_cast<unsigned long long>(denomination));
    table->push_back({denomination, assets ? assets->GetTexture(name) : nullptr});
  }
  m_chipTable = std::move(table);
}

libvint::IJuggler* CTndPokerTableChipStackRenderer::Juggler() const {
  if (m_juggler) return m_juggler;
  const std::shared_ptr<libvint::CDisplayObject> container = m_container.lock();
  // Only a living stage leads to its window's juggler.
  const std::shared_ptr<libvint::IStage> stage =
      container ? CTndStageReference(container->GetStage()).Share() : nullptr;
  libvint::IWindow* window = stage ? stage->GetWindow() : nullptr;
  return window ? window->GetJuggler() : nullptr;
}

int32_t CTndPokerTableChipStackRenderer::Random(int32_t below) {
  return static_cast<int32_t>(m_random() % static_cast<uint32_t>(below));
}

}  // namespace tndpokerlib
