#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tandu_tridora21 {

// The spin's tuning from the game definition, each value clamped to what the
// builder can play: the step floor is at least one frame, the spin time lies
// in 1000..10000 ms, at most ten battles.
struct STridora21SpinTuning {
  static constexpr int32_t kMaxBattles = 10;

  float stepFloorMs = 70.0f;
  int32_t minSpinTimeMs = 2000;
  int32_t maxSpinTimeMs = 5000;
  float slowdownRotations = 1.0f;
  float slowdownMinSpeed = 0.3f;
  TTndString<char> slowdownEasing = "linear";
  float battleSectorLitMs = 750.0f;
  float battleEdgesStartDelay = 0.5f;
  int32_t battlesMin = 1;
  int32_t battlesMax = 4;

  // A frame rate of 0 or less counts as 30.
  static STridora21SpinTuning Read(const CTndVariant& definition, float frameRate);
};

// The round's random choices; -1 (0 for the direction) is unset.
struct STridora21SpinDraws {
  int32_t startSector = -1;
  int32_t direction = 0;
  int32_t nearMissStep = -1;
  int32_t spinTimeMs = -1;
  int32_t battleCount = -1;

  // Draws what is unset from the engine, uniformly.
  void DrawUnset(const STridora21SpinTuning& tuning, std::mt19937_64& engine);
};

// The definition's programs a spin is built from; null where the definition
// has none, which leaves that step out.
struct STridora21SpinSources {
  const CTndVariant* highlight = nullptr;
  const CTndVariant* edges = nullptr;
  const CTndVariant* runningEdge = nullptr;
  const CTndVariant* firstBattleAppear = nullptr;
  const CTndVariant* firstBattleEdgeAppear = nullptr;
  const CTndVariant* secondBattleAppear = nullptr;
  const CTndVariant* secondBattleEdgeAppear = nullptr;
  const CTndVariant* battleDisappear = nullptr;
  const CTndVariant* battleEdgeDisappear = nullptr;
  const CTndVariant* battlePass = nullptr;
  // Posted ("__sendMsg") by the first pass of each battle turn: the stop
  // sector's, then its opponent's.
  CTndVariant stopSectorSound;
  CTndVariant opponentSound;
};

// The programs of one sector's parts.
struct STridora21SectorPrograms {
  TndVariantVector highlight;
  // The bottom, left and right edges take the same program.
  TndVariantVector edges;
  TndVariantVector runningEdge;
  // The second running light, an alpha program.
  TndVariantVector secondRunningEdge;
};

// Builds the key-frame programs of one spin of the six-sector wheel: the
// light runs at a fixed step, slows down along an easing curve onto the stop
// sector (the result, or its neighbour on a near miss), and the stop sector
// and its opponent fight battle turns until the result sector wins. Pure:
// made, used and dropped by the token-wheel game on its window thread.
class CTridora21SpinBuilder {
 public:
  static constexpr int32_t kSectors = 6;
  static constexpr int32_t kMaxBattlePasses = 50;
  static constexpr size_t kMaxKeyFrames = 20000;
  using TEasing = std::function<double(double)>;

  // Index 6 is sector 0, -1 sector 5.
  static int32_t WrapSector(int32_t index);

  // `easing` is the slowdown's transition; empty stands for linear.
  CTridora21SpinBuilder(const STridora21SpinSources& sources, const STridora21SpinTuning& tuning, TEasing easing);

  // The spin landing on `result` (0-5) with the draws, all set.
  void Build(const STridora21SpinDraws& draws, int32_t result);
  const std::array<STridora21SectorPrograms, kSectors>& GetPrograms() const { return m_programs; }
  int32_t GetStopSector() const { return m_stopSector; }
  int32_t GetOpponent() const { return m_opponent; }
  // A program met the key-frame cap and was cut there.
  bool WasCut() const { return m_cut; }

  // Key-frame copying; the programs' keys without "time" are skipped. Each
  // keeps a target at kMaxKeyFrames keys (the landing key comes on top).
  bool AppendDelayedKeyframes(const CTndVariant* program, double step, int32_t offset, TndVariantVector& target);
  bool AppendRepeatedKeyframes(const CTndVariant* program, double step, int32_t offset, int64_t count,
                               TndVariantVector& target);
  void AppendKeyframesAt(const CTndVariant* program, double start, TndVariantVector& target);
  void TrimKeyframesAfter(double time, bool boundary, TndVariantVector& target);

  // The time of a program's last key; 0 when empty. A definition's keys
  // beyond 10^7 ms are left out, as by the copying.
  static double EndOf(const TndVariantVector& program);
  static double EndOf(const CTndVariant* program);

 private:
  void BuildSlowdown(double step, double spinEnd, int32_t stopSector, int32_t slowdownStart,
                     const std::array<double, kSectors>& spinEnds);
  void BuildBattle(int32_t result, int32_t direction, int32_t battles);
  void AppendTurn(int32_t sector, const CTndVariant& sound, double delay, int32_t passes);
  // `always` passes the cap.
  bool Push(TndVariantVector& target, const CTndVariant& key, double time, bool always = false);

  STridora21SpinSources m_sources;
  STridora21SpinTuning m_tuning;
  TEasing m_easing;
  std::array<STridora21SectorPrograms, kSectors> m_programs;
  int32_t m_stopSector = -1;
  int32_t m_opponent = -1;
  // The end of the slowdown, where the battle starts.
  double m_landing = 0.0;
  double m_cursor = 0.0;
  bool m_cut = false;
};

}  // namespace tandu_tridora21
