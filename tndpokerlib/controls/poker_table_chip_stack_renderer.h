#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "foundation/variant.h"
#include "libvint/animation/tween_animation_limited.h"
#include "libvint/core/point.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class CImage;
class CTween;
class IJuggler;
class ITexture;
}  // namespace libvint

namespace tndpokerlib {

struct STndChip {
  uint64_t denomination = 0;
  std::shared_ptr<libvint::ITexture> texture;
};
// The chip pictures, largest denomination first.
using TTndChipTable = std::vector<STndChip>;

// Keeps, for every renderer of the process, copies of the records
// "chip_stack_move_animation" and "chip_stack_from_pot_animation" of a
// table's "tableChipsAnimationsConfig" (each only when it is a list; another
// or absent entry keeps the previous copy). Any thread.
void TndReadChipStackAnimationsConfig(const CTndVariant& config);
// Copies of the kept records (empty before any was read).
CTndVariant TndGetChipStackMoveAnimation();
CTndVariant TndGetChipStackFromPotAnimation();

// One amount of chips at a table shown as a tower of chip pictures: split
// greedily into the 17 denominations, stacked upward 7 px apart with a
// little sideways jitter, at most "chipsTowerHeightLimit" chips, optionally
// dropping into place. It also moves the tower to a pot (then posts
// VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED) or from a pot to a point where the
// chips scatter, playing the process-wide move records as its tween
// animation. Made by definitions as "chipstackrenderer"; starts hidden.
// Tower building takes the stage's lock, so seat and pot views call it from
// a window's message thread; the tweens run on the window's juggler.
//   renderer->SetValue(2600, false);  // a 2500 and a 100 chip drop in
class CTndPokerTableChipStackRenderer : public libvint::CTweenAnimationLimited {
 public:
  static constexpr uint32_t kDefaultTowerHeightLimit = 19;
  static constexpr int32_t kChipSpacing = 7;
  static constexpr int32_t kPropertyTargetX = 18;
  static constexpr int32_t kPropertyTargetY = 19;
  static constexpr int32_t kPropertyFromX = 20;
  static constexpr int32_t kPropertyFromY = 21;

  CTndPokerTableChipStackRenderer();
  ~CTndPokerTableChipStackRenderer() override;

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);
  // The 17 denominations, largest first.
  static const std::vector<uint64_t>& Denominations();

  // The same amount again only shows (above 0) or hides the tower; another
  // is built at once (immediate) or dropping in. An amount of 0 or less
  // shows no tower.
  void SetValue(int64_t amount, bool immediate);
  void SetAmount(int64_t amount, bool immediate) { SetValue(amount, immediate); }
  int64_t GetValue() const { return m_amount; }
  // Ends a move without posting to a pot or scattering.
  void StopMove();
  void Stop() override;
  void MoveToPot(int32_t targetX, int32_t targetY, int32_t potIndex);
  void MoveTo(int32_t targetX, int32_t targetY, int32_t potIndex) { MoveToPot(targetX, targetY, potIndex); }
  void MoveFromPot(int32_t fromX, int32_t fromY, const libvint::SPoint& scatterPoint);
  void MoveFrom(int32_t fromX, int32_t fromY, const libvint::SPoint& point) { MoveFromPot(fromX, fromY, point); }
  // Builds the amount's tower at once and sends each chip to a random place
  // around the point.
  void ScatterChips(int64_t amount, const libvint::SPoint& point);
  void SendChipsTo(int64_t amount, const libvint::SPoint& point) { ScatterChips(amount, point); }
  void SetChipTable(const std::shared_ptr<TTndChipTable>& table) { m_chipTable = table; }
  const std::shared_ptr<TTndChipTable>& GetChipTable() const { return m_chipTable; }
  void SetDenominations(const std::shared_ptr<TTndChipTable>& table) { SetChipTable(table); }
  const std::shared_ptr<TTndChipTable>& GetDenominations() const { return GetChipTable(); }
  uint32_t GetChipsTowerHeightLimit() const { return m_heightLimit; }
  // 1 to 19 are kept; anything else means 19.
  void SetChipsTowerHeightLimit(uint32_t limit);
  uint32_t GetTowerHeightLimit() const { return GetChipsTowerHeightLimit(); }
  void SetTowerHeightLimit(uint32_t limit) { SetChipsTowerHeightLimit(limit); }
  // Visibility follows the amount and the flag; starts or stops the move.
  void Play(bool play);

  // The chip images made so far (shown or hidden) and the top chip's index.
  const std::vector<std::shared_ptr<libvint::CImage>>& GetChipImages() const { return m_chips; }
  uint32_t GetLastIndex() const { return m_lastIndex; }
  int32_t GetPotIndex() const { return m_potIndex; }
  // The jitter and scatter positions come from a generator of this object;
  // tests seed it.
  void SetRandomSeed(uint32_t seed) { m_random.seed(seed); }
  // The juggler the tweens run on in place of the window's, for a window
  // without one; not owned.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }

  int32_t GetPropertyId(const char* name) override;
  bool GetPropertyValue(int32_t id, libvint::CDisplayObject* target, CTndVariant& value) override;
  bool SetPropertyValue(int32_t id, libvint::CDisplayObject* target, const CTndVariant& value) override;
  // "target_x", "target_y", "from_x" and "from_y" as int32.
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  // The display object's keys, then "texturePrefix" (while the chip table
  // is built) and "chipsTowerHeightLimit".
  void LoadDefinition(const CTndVariant& record) override;

 private:
  void BuildTower(bool immediate);
  libvint::CImage* GetChip(uint32_t index, const std::shared_ptr<libvint::ITexture>& texture, bool immediate);
  void BuildChipTable(const TTndString<char>& prefix);
  void LoadMoveRecords();
  // The juggler set, else that of the window showing the chips; null without either.
  libvint::IJuggler* Juggler() const;
  int32_t Random(int32_t below);

  std::shared_ptr<TTndChipTable> m_chipTable;
  int64_t m_amount = 0;
  std::vector<std::shared_ptr<libvint::CImage>> m_chips;
  std::vector<std::shared_ptr<libvint::CTween>> m_dropTweens;
  std::vector<std::shared_ptr<libvint::CTween>> m_scatterTweens;
  uint32_t m_lastIndex = 0;
  uint32_t m_heightLimit = kDefaultTowerHeightLimit;
  int32_t m_targetX = 0;
  int32_t m_targetY = 0;
  int32_t m_fromX = 0;
  int32_t m_fromY = 0;
  libvint::SPoint m_scatterPoint;
  int32_t m_potIndex = -1;
  std::weak_ptr<libvint::CDisplayObject> m_container;
  std::minstd_rand m_random{std::random_device{}()};
  // The test's juggler; otherwise the window's, reached only through the
  // living stage: the view may outlive its window.
  libvint::IJuggler* m_juggler = nullptr;
};

}  // namespace tndpokerlib
