#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IAnimation;
class IStage;
class ITweenAnimation;
}  // namespace libvint

namespace tndpokerlib {

class CSpineAnimation;
class CTndPokerCurrencyFormatter;
class ITndPokerTable;

// One elimination of a jackpot knockout table on screen: the Spine
// animation of the loser's level, the text naming winners, bounty and loser,
// scan lines, and the won amount, which first runs through the record's
// drawn amounts and then settles on the real value. Its delay call marks the
// moment the winners' seats may show their level changes (110366); 110364
// reports the start, 110365 the close. A click jumps to the skip position or
// closes. Owned by the elimination scenario, which hands it its root
// (SetContainer) and the records (Start). Runs on the table window's message
// thread; every change of display objects under the stage's lock.
class CMttJpPkoEliminationAnimationScene : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr const char* kConfigurationId = "defMttJpPkoEliminationAnimationSceneConfiguration";
  static constexpr const char* kDefaultPrefix = "defMttJpPkoEliminationAnimationScene";
  static constexpr const char* kDefaultAnimation = "JB_pop_up_animation_base";
  // The won amount's key list never grows beyond this, whatever the draw
  // list and the frame durations: the rest of the time shows the value.
  static constexpr size_t kMaxGeneratedKeys = 4096;
  static constexpr float kMinFrameDurationMs = 1.0f;
  static constexpr float kDefaultFrameDurationMs = 100.0f;

  // What the won amount's key list is made of.
  struct SWinAmountPlan {
    std::vector<int64_t> draws;
    std::vector<float> frameDurations;
    float textShowTime = 2000.0f;
    float winShowTime = 7000.0f;
    float fadeOutTime = 9000.0f;
    int64_t value = 0;
    // The eliminated-text animation's duration; below 0 when there is none.
    int64_t eliminatedTextDuration = -1;
  };
  using TAmountText = std::function<TTndString<char>(int64_t amount)>;

  // The key list: alpha keys around the passes of shuffled draws, then the
  // value at the win time. No draws give no passes; a single distinct value
  // gives passes without the rule that two passes never end on one value.
  static CTndVariant BuildWinAmountKeys(const SWinAmountPlan& plan, std::mt19937& random, const TAmountText& text);

  explicit CMttJpPkoEliminationAnimationScene(ITndPokerTable* table);
  ~CMttJpPkoEliminationAnimationScene() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetContainer(const std::shared_ptr<libvint::CDisplayObject>& container);
  virtual bool Start(const CTndVariant& record);
  virtual void Skip();
  virtual bool BindLayout(libvint::IStage* stage, int32_t orientation);
  virtual void Play(bool restart);
  virtual void ClearTexts();
  virtual void BuildWinAmountTween();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Only closes.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Tests: the generator of the next key list.
  void SeedForTests(uint32_t seed) { m_random.seed(seed); }
  int32_t GetSkipPosition() const { return m_skipPosition; }
  const CTndVariant& GetRecord() const { return m_record; }

 private:
  struct SAnimated {
    std::shared_ptr<libvint::CDisplayObject> object;
    libvint::IAnimation* animation = nullptr;
  };
  struct SEliminationSceneLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<CSpineAnimation> spine;
    SAnimated eliminatedText;
    std::shared_ptr<libvint::CTextField> eliminationText;
    SAnimated winAmount;
    libvint::ITweenAnimation* winAmountKeys = nullptr;
    std::shared_ptr<libvint::CTextField> winAmountText;
    std::shared_ptr<CSpineAnimation> scanLines;
    SAnimated delayCall;
  };
  struct SSavedState {
    int32_t main = 0;
    int32_t eliminatedText = 0;
    int32_t winAmount = 0;
    int32_t scanLines = 0;
    int32_t delayCall = 0;
    bool delayCallPlaying = false;
    CTndVariant winAmountKeys;
  };

  static libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object);
  static void Restart(libvint::IAnimation* animation, int32_t position);
  static void Halt(libvint::IAnimation* animation, int32_t position);
  void FillLayout(SEliminationSceneLayout& layout, libvint::IStage* stage, const TTndString<char>& name);
  int32_t LevelIndex(const CTndVariant* loser);
  TTndString<char> AmountText(int64_t amount) const;
  bool IsFrom(libvint::IDisplayObject* sender, const SAnimated& part) const;
  bool IsFrom(libvint::IDisplayObject* sender, const std::shared_ptr<CSpineAnimation>& part) const;
  void PostStep(uint32_t id);

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  CTndVariant m_record;
  std::weak_ptr<libvint::CDisplayObject> m_container;
  CTndVariant m_definitions;
  TTndString<char> m_prefix = kDefaultPrefix;
  std::vector<TTndString<char>> m_animationIds;
  std::vector<uint32_t> m_winAmountColors;
  std::vector<float> m_frameDurations;
  int32_t m_skipPosition = 0;
  bool m_skipEnabled = true;
  int64_t m_value = 0;
  float m_textShowTime = 2000.0f;
  float m_winShowTime = 7000.0f;
  float m_fadeOutTime = 9000.0f;
  std::map<libvint::IStage*, std::unique_ptr<SEliminationSceneLayout>> m_layouts;
  SEliminationSceneLayout* m_layout = nullptr;
  CTndPokerCurrencyFormatter* m_formatter = nullptr;
  SSavedState m_saved;
  CTndVariant m_builtKeys;
  std::mt19937 m_random;
};

}  // namespace tndpokerlib
