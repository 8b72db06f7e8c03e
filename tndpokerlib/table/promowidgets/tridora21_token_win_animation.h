#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/animated_object_parts.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/table/promowidgets/itridora21_token_win_animation.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The token wheel's win at a jackpot table: a token flies in from the
// progress bar's thumb, spins through coloured tokens, slows down and stops
// on the won tier with its glow and prize text. Made once by the table on its
// UI-layout stage, driven on the table window's message thread, display
// changes under the stage lock. It always ends with 110339, also when it
// refuses to start.
class CTridora21TokenWinAnimation : public ITridora21TokenWinAnimation {
 public:
  // Colours 0-2 show on the metal token, 3 on the diamond one.
  static constexpr int32_t kColourCount = 4;
  static constexpr int32_t kDiamond = 3;
  static constexpr uint32_t kMostSlowdownSteps = 1000;
  static constexpr int64_t kMostFastCycles = 1000;
  // The spin's four parts, in the order of their key-frame lists.
  enum EPart { kMetal = 0, kDiamondPart = 1, kGlow = 2, kText = 3 };

  CTridora21TokenWinAnimation();
  ~CTridora21TokenWinAnimation() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void Start(const CTndVariant& payload) override;

  virtual void BindToStage(libvint::IStage* stage);
  // Copies of the frames of `frames` that have a "time", shifted by `offset`.
  static void AppendTweens(const CTndVariant& frames, double offset, TndVariantVector& out);
  // The slowed-down time of a key frame at `time` of a slow-down `length` long.
  virtual double SlowdownTime(const TTndString<char>& transition, double length, double time);
  // Builds the four parts' key frames for the tier; plays them when asked.
  virtual void BuildSpin(bool play);

  // Test seams: a fixed draw and spin time, the tier, the lists built last.
  void SeedRandom(uint64_t seed) { m_random.seed(seed); }
  void SetSpinTime(int32_t ms) { m_spinTime = ms; }
  void SetTier(int32_t tier) { m_tier = tier; }
  int32_t GetSpinTime() const { return m_spinTime; }
  float GetIntroTime() const { return m_introTime; }
  const TndVariantVector& GetBuilt(EPart part) const { return m_built[part]; }
  uint32_t GetGlowColour(int32_t index) const { return m_glowColours[static_cast<size_t>(index)]; }

 private:
  struct SBinding {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::array<STndAnimatedObjectParts, 5> parts;  // intro, metal, diamond, glow, tier text
    std::shared_ptr<libvint::CTextField> winText;
    std::shared_ptr<libvint::CImage> glowImage;
  };
  struct SSaved {
    bool playing = false;
    int32_t position = 0;
  };
  SBinding* Binding() const { return m_bindings.Current(); }
  bool ReadDefinitions(const CTndVariant& tweens, const CTndVariant* variables);
  int32_t DrawColour();
  // One colour step at `at` into the metal and diamond lists; its end time.
  double AppendColour(int32_t colour, double at, TndVariantVector& metal, TndVariantVector& diamond);
  void Post(uint32_t id);
  void HideAll();

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  int32_t m_minSpinTime = 1000;
  int32_t m_maxSpinTime = 1500;
  float m_winningTokenTime = 1000.0f;
  float m_minSlowdownSpeed = 0.3f;
  uint32_t m_slowdownSteps = 3;
  float m_slowdownConstant = 100.0f;
  float m_introOffsetX = -4.68f;
  float m_introOffsetY = -4.68f;
  TTndString<char> m_transition;
  TTndString<char> m_prizeTextPrefix;
  std::vector<uint32_t> m_prizeTextColours;
  std::vector<uint32_t> m_glowColours;
  int32_t m_spinTime = -1;
  float m_introTime = 900.0f;
  std::array<SSaved, 4> m_saved;
  int32_t m_tier = -1;
  TTndStageBindings<SBinding> m_bindings;
  CTndVariant m_greyTweens;
  std::vector<CTndVariant> m_colourTweens;
  CTndVariant m_glowWinTweens;
  CTndVariant m_tierTextTweens;
  std::mt19937_64 m_random;
  std::array<TndVariantVector, 4> m_built;
};

}  // namespace tndpokerlib
