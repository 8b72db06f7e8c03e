#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/table/promowidgets/itridora_boost_promo_table_view.h"

namespace libvint {
class CDisplayObject;
class IAnimateable;
class IAnimation;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerSoundsManager;

// The boost promotion's animation over a jackpot table after the draw: the
// themed animations named root + "AnimationTheme<n>" with a sound, then the
// fade root + "AnimationFadeView", built under the root from the definition
// the root's tag "prefixChildrenObjsDef" names (+ "Portrait" / "Landscape").
// The prize texts root + "PrizeText<n>" show "tridoraBoost.prize.desc.<n>".
// Posts 110291 when shown, 110293 when the last theme ends and the fade
// starts, 110292 when hidden. Owned (shared) by its table, one per table;
// every call comes on the table window's message thread.
class CTridoraBoostPromoTableView : public ITridoraBoostPromoTableView,
                                    public std::enable_shared_from_this<CTridoraBoostPromoTableView> {
 public:
  // Without a sounds manager the container's is used (none: silent).
  explicit CTridoraBoostPromoTableView(CTndPokerSoundsManager* sounds = nullptr);
  ~CTridoraBoostPromoTableView() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void SetPrizeIndex(int32_t index) override;
  void Play(int64_t timeLimitMs) override;
  // Its animations run on the window's juggler: nothing to step.
  void Update(int64_t) override {}
  virtual void CenterOnStage();
  virtual void BindToStage(libvint::IStage* stage, int32_t orientationIndex);
  virtual void StopSound();
  virtual void UpdatePrizeTexts();

  int32_t GetPrizeIndex() const { return m_prizeIndex; }
  bool HasPendingHide() const { return m_pendingHide != nullptr; }
  // The longest time limit the hide is scheduled for.
  static constexpr int64_t kMaxTimeLimitMs = 24LL * 60 * 60 * 1000;

 private:
  struct SBinding {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> fadeObject;
    libvint::IAnimation* fade = nullptr;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> themeObjects;
    std::vector<libvint::IAnimation*> themes;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> prizeTexts;
  };
  // The current binding, only when its parts were built.
  SBinding* Binding() const {
    SBinding* binding = m_bindings.Current();
    return binding != nullptr && binding->root ? binding : nullptr;
  }
  bool FillBinding(libvint::IStage* stage, int32_t orientationIndex, SBinding& binding);
  void ScheduleHide(int64_t delayMs);
  void EndThemePhase();
  bool AnyStartedThemePlays() const;

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  CTndVariant m_definitions[2];
  int32_t m_prizeIndex = 0;
  TTndStageBindings<SBinding> m_bindings;
  libvint::IStage* m_boundStage = nullptr;
  int32_t m_boundIndex = 0;
  std::shared_ptr<libvint::IAnimateable> m_pendingHide;
  // A hide posted by the juggler names its arming; a later arming or a
  // hide in between makes an older one stale.
  int32_t m_hideGeneration = 0;
  CTndPokerSoundsManager* m_sounds = nullptr;
  int64_t m_soundHandle = -1;
  bool m_fadeWasPlaying = false;
  int32_t m_fadePosition = -1;
  std::vector<bool> m_themeWasPlaying;
  std::vector<int32_t> m_themePositions;
  // Themes started since the phase began; the phase ends when none of them
  // plays any more (a count of completions drifts when Play restarts one).
  std::vector<bool> m_themeStarted;
  int32_t m_started = 0;
  // The fade this view started, whose end hides it.
  bool m_fading = false;
  // Between SetOrientation and Resize the themes are stopped on purpose.
  bool m_suspended = false;
};

}  // namespace tndpokerlib
