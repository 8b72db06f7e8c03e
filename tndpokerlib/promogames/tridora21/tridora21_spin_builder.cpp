#include "tndpokerlib/promogames/tridora21/tridora21_spin_builder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"

namespace tandu_tridora21 {
namespace {

constexpr float kDefaultFrameRate = 30.0f;

int32_t IntTuning(const CTndVariant& definition, const char* key, int32_t fallback) {
  int32_t value = fallback;
  return TndRecord::ReadNumberMember(definition, key, value) == TndRecord::ENumberRead::FOUND ? value : fallback;
}

// A value that is no finite number keeps the default.
float FloatTuning(const CTndVariant& definition, const char* key, float fallback) {
  double value = fallback;
  if (TndRecord::ReadNumberMember(definition, key, value) != TndRecord::ENumberRead::FOUND) return fallback;
  if (!std::isfinite(value) || std::fabs(value) > 1.0e7) return fallback;
  return static_cast<float>(value);
}

void ReadBattles(const CTndVariant& definition, STridora21SpinTuning& tuning) {
  const CTndVariant* battles = TndRecord::MemberPointer(definition, "numberOfBattles");
  if (!battles) return;
  std::vector<const CTndVariant*> values;
  if (TndRecord::IsArray(*battles)) {
    for (const auto& element : TndRecord::Elements(*battles)) values.push_back(element.get());
  } else if (TndRecord::IsMap(*battles)) {
    for (const auto& entry : battles->GetMap()) values.push_back(entry.second.get());
  }
  if (values.size() != 2) return;
  int32_t low = 0;
  int32_t high = 0;
  if (TndRecord::ReadNumber(values[0], low) != TndRecord::ENumberRead::FOUND ||
      TndRecord::ReadNumber(values[1], high) != TndRecord::ENumberRead::FOUND) {
    return;
  }
  // Each battle is a few turns of key frames: a definition never makes it
  // endless. The low end is capped first, so that the one above it cannot
  // overflow.
  low = std::clamp(low, 1, STridora21SpinTuning::kMaxBattles);
  if (high < low) high = low + 1;
  tuning.battlesMin = low;
  tuning.battlesMax = std::min(high, STridora21SpinTuning::kMaxBattles);
}

bool KeyTime(const TndVariantPtr& key, double& time) {
  return key && TndRecord::ReadNumberMember(*key, "time", time) == TndRecord::ENumberRead::FOUND && std::isfinite(time);
}

// A definition key beyond this is a fault: sums of such times would leave the
// float range the tweens keep their times in.
constexpr double kMaxSourceTimeMs = 1.0e7;

bool SourceKeyTime(const TndVariantPtr& key, double& time) {
  return KeyTime(key, time) && std::fabs(time) <= kMaxSourceTimeMs;
}

CTndVariant AlphaKey(double time, double alpha, bool jump) {
  CTndVariant key(TndVariantMap{});
  key.SetKey("time", static_cast<float>(time));
  key.SetKey("alpha", static_cast<float>(alpha));
  if (jump) key.SetKey("alpha_continuous", false);
  return key;
}

}  // namespace

STridora21SpinTuning STridora21SpinTuning::Read(const CTndVariant& definition, float frameRate) {
  STridora21SpinTuning tuning;
  if (!(frameRate > 0.0f)) frameRate = kDefaultFrameRate;
  tuning.stepFloorMs =
      std::max(FloatTuning(definition, "timeDiffSpinSectorAnimationStart", 70.0f), 1000.0f / frameRate);
  tuning.minSpinTimeMs = IntTuning(definition, "timeMinSpinLimit", 2000);
  if (tuning.minSpinTimeMs < 1000 || tuning.minSpinTimeMs > 5000) tuning.minSpinTimeMs = 1000;
  tuning.maxSpinTimeMs = IntTuning(definition, "timeMaxSpinLimit", 5000);
  if (tuning.maxSpinTimeMs < tuning.minSpinTimeMs + 1000 || tuning.maxSpinTimeMs > 10000) {
    tuning.maxSpinTimeMs = tuning.minSpinTimeMs + 1000;
  }
  tuning.slowdownRotations = std::max(FloatTuning(definition, "spinSlowdownRotations", 1.0f), 0.5f);
  tuning.slowdownMinSpeed = FloatTuning(definition, "spinSlowdownMinSpeed", 0.3f);
  if (tuning.slowdownMinSpeed < 0.1f || tuning.slowdownMinSpeed > 0.9f) tuning.slowdownMinSpeed = 0.3f;
  tuning.slowdownEasing = TndRecord::TextMember(definition, "spinSlowdownTransition", "linear");
  // A negative time would run the battle backwards.
  tuning.battleSectorLitMs = FloatTuning(definition, "timeBattleSectorLit", 750.0f);
  if (tuning.battleSectorLitMs < 0.0f) tuning.battleSectorLitMs = 750.0f;
  tuning.battleEdgesStartDelay = FloatTuning(definition, "timeBattleEdgesStartDelay", 0.5f);
  if (tuning.battleEdgesStartDelay < 0.0f) tuning.battleEdgesStartDelay = 0.5f;
  ReadBattles(definition, tuning);
  return tuning;
}

void STridora21SpinDraws::DrawUnset(const STridora21SpinTuning& tuning, std::mt19937_64& engine) {
  std::uniform_int_distribution<int32_t> word(0, 65535);
  if (startSector < 0) startSector = std::uniform_int_distribution<int32_t>(0, 5)(engine);
  if (direction == 0) direction = (word(engine) & 1) ? -1 : 1;
  if (nearMissStep < 0) nearMissStep = word(engine) & 1;
  if (spinTimeMs < 0) {
    spinTimeMs = std::uniform_int_distribution<int32_t>(tuning.minSpinTimeMs, tuning.maxSpinTimeMs)(engine);
  }
  if (battleCount < 0)
    battleCount = std::uniform_int_distribution<int32_t>(tuning.battlesMin, tuning.battlesMax)(engine);
}

int32_t CTridora21SpinBuilder::WrapSector(int32_t index) {
  const int32_t sector = index % kSectors;
  return sector < 0 ? sector + kSectors : sector;
}

CTridora21SpinBuilder::CTridora21SpinBuilder(const STridora21SpinSources& sources, const STridora21SpinTuning& tuning,
                                             TEasing easing)
    : m_sources(sources), m_tuning(tuning), m_easing(std::move(easing)) {
  if (!m_easing) m_easing = [](double ratio) { return ratio; };
}

double CTridora21SpinBuilder::EndOf(const TndVariantVector& program) {
  for (auto key = program.rbegin(); key != program.rend(); ++key) {
    double time = 0.0;
    if (KeyTime(*key, time)) return time;
  }
  return 0.0;
}

double CTridora21SpinBuilder::EndOf(const CTndVariant* program) {
  if (!program) return 0.0;
  const TndVariantVector& keys = TndRecord::Elements(*program);
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    double time = 0.0;
    if (SourceKeyTime(*key, time)) return time;
  }
  return 0.0;
}

bool CTridora21SpinBuilder::Push(TndVariantVector& target, const CTndVariant& key, double time, bool always) {
  if (target.size() >= kMaxKeyFrames && !always) {
    m_cut = true;
    return false;
  }
  auto copy = std::make_shared<CTndVariant>();
  copy->DeepCopyFrom(key);
  copy->SetKey("time", static_cast<float>(time));
  target.push_back(std::move(copy));
  return true;
}

bool CTridora21SpinBuilder::AppendDelayedKeyframes(const CTndVariant* program, double step, int32_t offset,
                                                   TndVariantVector& target) {
  if (!program) return false;
  bool first = true;
  for (const auto& key : TndRecord::Elements(*program)) {
    double time = 0.0;
    if (!SourceKeyTime(key, time)) continue;
    if (first && offset > 0 && !Push(target, *key, 0.0)) return true;
    first = false;
    if (!Push(target, *key, time + offset * step)) return true;
  }
  return true;
}

bool CTridora21SpinBuilder::AppendRepeatedKeyframes(const CTndVariant* program, double step, int32_t offset,
                                                    int64_t count, TndVariantVector& target) {
  if (!program) return false;
  const double start = EndOf(target);
  bool first = true;
  for (int64_t pass = 0; pass < count; ++pass) {
    for (const auto& key : TndRecord::Elements(*program)) {
      double time = 0.0;
      if (!SourceKeyTime(key, time)) continue;
      if (first && offset > 0 && start == 0.0 && !Push(target, *key, 0.0)) return true;
      first = false;
      if (!Push(target, *key, time + offset * step + kSectors * step * pass + start)) return true;
    }
  }
  return true;
}

void CTridora21SpinBuilder::AppendKeyframesAt(const CTndVariant* program, double start, TndVariantVector& target) {
  if (!program) return;
  for (const auto& key : TndRecord::Elements(*program)) {
    double time = 0.0;
    if (SourceKeyTime(key, time) && !Push(target, *key, time + start)) return;
  }
}

void CTridora21SpinBuilder::TrimKeyframesAfter(double time, bool boundary, TndVariantVector& target) {
  TndVariantPtr lastRemoved;
  while (!target.empty()) {
    double keyTime = 0.0;
    if (KeyTime(target.back(), keyTime) && keyTime <= time) break;
    lastRemoved = target.back();
    target.pop_back();
  }
  if (!boundary || !lastRemoved || target.empty()) return;
  lastRemoved->SetKey("time", static_cast<float>(time));
  target.push_back(lastRemoved);
}

void CTridora21SpinBuilder::Build(const STridora21SpinDraws& draws, int32_t result) {
  m_programs = {};
  m_cut = false;
  const int32_t resultSector = WrapSector(result);
  const double cycle = EndOf(m_sources.highlight);
  // Without a highlight program that takes time the light cannot run.
  const double step = cycle > 0.0 ? std::min(cycle, std::max(cycle / kSectors, double{m_tuning.stepFloorMs})) : 0.0;
  const int64_t passes = step > 0.0 ? static_cast<int64_t>(draws.spinTimeMs / (kSectors * step)) : 0;
  const int32_t slowdownSteps = static_cast<int32_t>(std::floor(kSectors * m_tuning.slowdownRotations + 0.5));
  m_stopSector = WrapSector(resultSector + draws.nearMissStep * draws.direction);
  const int32_t slowdownStart = WrapSector(m_stopSector - slowdownSteps % kSectors + 1);
  const int32_t lead = WrapSector(slowdownStart - draws.startSector);

  std::array<double, kSectors> spinEnds{};
  double spinEnd = 0.0;
  for (int32_t sector = 0; sector < kSectors; ++sector) {
    STridora21SectorPrograms& programs = m_programs[sector];
    Push(programs.secondRunningEdge, AlphaKey(0.0, 0.0, true), 0.0);
    if (step <= 0.0) continue;
    const int32_t offset = WrapSector(sector - draws.startSector);
    const int64_t count = offset < lead ? passes + 1 : passes;
    AppendRepeatedKeyframes(m_sources.highlight, step, offset, count, programs.highlight);
    AppendRepeatedKeyframes(m_sources.edges, step, offset, count, programs.edges);
    AppendRepeatedKeyframes(m_sources.runningEdge, step, offset, count, programs.runningEdge);
    spinEnds[sector] = EndOf(programs.highlight);
    spinEnd = std::max(spinEnd, spinEnds[sector]);
  }
  m_landing = spinEnd;
  if (step > 0.0) BuildSlowdown(step, spinEnd - cycle + step, m_stopSector, slowdownStart, spinEnds);
  BuildBattle(resultSector, draws.direction, std::clamp(draws.battleCount, 1, STridora21SpinTuning::kMaxBattles));
  static std::atomic<bool> s_cutLogged{false};
  if (m_cut && !s_cutLogged.exchange(true)) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTridora21SpinBuilder::Build] The spin definition makes more than %zu key frames in one program; cut there",
        kMaxKeyFrames));
  }
}

void CTridora21SpinBuilder::BuildSlowdown(double step, double easeStart, int32_t stopSector, int32_t slowdownStart,
                                          const std::array<double, kSectors>& spinEnds) {
  const int32_t slowdownSteps = static_cast<int32_t>(std::floor(kSectors * m_tuning.slowdownRotations + 0.5));
  const int32_t remainder = slowdownSteps % kSectors;
  const int32_t rounds = slowdownSteps / kSectors;
  std::array<STridora21SectorPrograms, kSectors> slowdown;
  double first = std::numeric_limits<double>::max();
  double last = 0.0;
  for (int32_t sector = 0; sector < kSectors; ++sector) {
    const int32_t offset = WrapSector(sector - slowdownStart);
    const int32_t count = offset < remainder ? rounds + 1 : rounds;
    if (count == 0) continue;
    STridora21SectorPrograms& programs = slowdown[sector];
    if (sector == stopSector) {
      // The last step onto the stop sector is its first battle appearance.
      if (count > 1) {
        AppendRepeatedKeyframes(m_sources.highlight, step, offset, count - 1, programs.highlight);
        AppendRepeatedKeyframes(m_sources.edges, step, offset, count - 1, programs.edges);
      }
      const double at = offset * step + kSectors * step * (count - 1);
      AppendKeyframesAt(m_sources.firstBattleAppear, at, programs.highlight);
      AppendKeyframesAt(m_sources.firstBattleEdgeAppear, at, programs.edges);
    } else {
      AppendRepeatedKeyframes(m_sources.highlight, step, offset, count, programs.highlight);
      AppendRepeatedKeyframes(m_sources.edges, step, offset, count, programs.edges);
    }
    AppendRepeatedKeyframes(m_sources.runningEdge, step, offset, count, programs.runningEdge);
    double time = 0.0;
    if (!programs.highlight.empty() && KeyTime(programs.highlight.front(), time)) first = std::min(first, time);
    last = std::max(last, EndOf(programs.highlight));
  }
  const double span = last - first;
  double landing = m_landing;
  auto remap = [&](const TndVariantVector& keys, TndVariantVector& target, double end) {
    for (const auto& key : keys) {
      double time = 0.0;
      if (!KeyTime(key, time)) continue;
      // Steps that start and end together are not eased: the curve has no span.
      const double eased =
          span > 0.0 ? easeStart + time / std::max(1.0 - m_easing(time / span), double{m_tuning.slowdownMinSpeed})
                     : easeStart + time;
      if (!std::isfinite(eased) || eased <= end) continue;
      if (!Push(target, *key, eased)) return;
      landing = std::max(landing, eased);
    }
  };
  for (int32_t sector = 0; sector < kSectors; ++sector) {
    STridora21SectorPrograms& programs = m_programs[sector];
    const double edgesEnd = EndOf(programs.edges);
    const double runningEnd = EndOf(programs.runningEdge);
    remap(slowdown[sector].highlight, programs.highlight, spinEnds[sector]);
    remap(slowdown[sector].edges, programs.edges, edgesEnd);
    remap(slowdown[sector].runningEdge, programs.runningEdge, runningEnd);
  }
  m_landing = landing;
}

void CTridora21SpinBuilder::AppendTurn(int32_t sector, const CTndVariant& sound, double delay, int32_t passes) {
  const double pass = EndOf(m_sources.battlePass);
  STridora21SectorPrograms& programs = m_programs[sector];
  for (int32_t index = 0; index < passes; ++index) {
    const size_t firstKey = programs.runningEdge.size();
    AppendKeyframesAt(m_sources.battlePass, m_cursor, programs.runningEdge);
    AppendKeyframesAt(m_sources.battlePass, m_cursor + delay, programs.secondRunningEdge);
    if (index == 0 && firstKey < programs.runningEdge.size() && sound.GetType() != CTndVariant::TYPE_EMPTY) {
      programs.runningEdge[firstKey]->SetKey("__sendMsg", sound);
    }
    m_cursor += pass + delay + 0.1;
  }
}

void CTridora21SpinBuilder::BuildBattle(int32_t result, int32_t direction, int32_t battles) {
  const int32_t neighbour = WrapSector(result + direction);
  m_opponent = m_stopSector == result ? neighbour : result;
  const double landing = m_landing;
  Push(m_programs[result].secondRunningEdge, AlphaKey(landing, 0.0, true), landing);
  Push(m_programs[neighbour].secondRunningEdge, AlphaKey(landing, 0.0, true), landing);
  AppendKeyframesAt(m_sources.secondBattleAppear, landing + 1.0, m_programs[m_opponent].highlight);
  AppendKeyframesAt(m_sources.secondBattleEdgeAppear, landing + 1.0, m_programs[m_opponent].edges);
  const double pass = EndOf(m_sources.battlePass);
  const double delay = pass * m_tuning.battleEdgesStartDelay;
  // A pass shorter than a millisecond would make a turn of countless passes.
  const int32_t passes =
      pass >= 1.0
          ? static_cast<int32_t>(std::min(std::floor(std::max(pass + delay, double{m_tuning.battleSectorLitMs}) / pass),
                                          double{kMaxBattlePasses}))
          : 0;
  TrimKeyframesAfter(passes * pass + landing + 1.0, true, m_programs[m_opponent].runningEdge);
  m_cursor = landing + 1.1;
  auto disappear = [this](int32_t sector) {
    AppendKeyframesAt(m_sources.battleDisappear, m_cursor, m_programs[sector].highlight);
    AppendKeyframesAt(m_sources.battleEdgeDisappear, m_cursor, m_programs[sector].edges);
  };
  for (int32_t battle = 1; battle <= battles; ++battle) {
    AppendTurn(m_stopSector, m_sources.stopSectorSound, delay, passes);
    if (battle == battles && m_stopSector != result) disappear(m_stopSector);
    AppendTurn(m_opponent, m_sources.opponentSound, delay, passes);
  }
  if (m_stopSector == result) {
    AppendTurn(m_stopSector, m_sources.stopSectorSound, delay, passes);
    disappear(m_opponent);
  }
  // Past the cap too: the landing ends the spin.
  Push(m_programs[result].highlight, AlphaKey(m_cursor, 1.0, false), m_cursor, true);
}

}  // namespace tandu_tridora21
