#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/animated_object_parts.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/views/itridora21_progress_bar_ctrl.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class IPromotionsHelperService;

// The token wheel's multiplier bar: fill and thumb at the collected
// multiplier's share of 21.0, the multiplier on the thumb and a hot look
// from a threshold on. It plays the server's progress steps one at a time
// and, when a step wins a token at its own table, asks the table to play the
// win from the thumb (110334). Owned by the token nudge (or a lobby page),
// which sets its parent and table and forwards the window's messages; every
// call comes on that window's message thread, display changes under the
// stage lock. Multipliers are in hundredths.
class CTridora21ProgressBarCtrl : public ITridora21ProgressBarCtrl {
 public:
  static constexpr int32_t kFullScale = 2100;

  CTridora21ProgressBarCtrl();
  ~CTridora21ProgressBarCtrl() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void SetParent(const std::shared_ptr<libvint::IDisplayObject>& parent) override { m_parent = parent; }
  virtual void SetInstanceId(const TTndString<char>& instance) { m_instance = instance; }
  virtual void BindToStage(libvint::IStage* stage);
  // True when no step was started (none left or none known).
  virtual bool ProcessNextStep();
  virtual void Refresh(bool force);
  virtual void Reset();
  // Hundredths, whole or with one decimal; empty under a tenth. Compact also
  // gives an empty text for fractions and for 100.0 and more.
  virtual void SetMultiplierText(libvint::CTextField* text, int32_t value, bool compact);
  virtual void AnimateBust(bool animate);
  virtual void AnimateProgress(bool tokenWon, bool animate);
  virtual void ApplyThumbTextTweens(const CTndVariant* tweens, bool play);
  virtual void OnTextTimer();
  virtual void OnThumbTimer();

  int32_t GetHotModeThreshold() const { return m_threshold; }
  float GetFillRatioLimit() const { return m_fillRatioLimit; }
  // The share of the bar a multiplier fills, in [0, 1].
  float Fraction(int32_t value) const;
  bool IsPlayingStep() const { return m_currentKey != 0; }

 private:
  struct SBinding {
    std::shared_ptr<libvint::CDisplayObject> root;
    STndAnimatedObjectParts fill;
    std::shared_ptr<libvint::CImage> barImage;
    STndAnimatedObjectParts thumb;
    STndAnimatedObjectParts thumbText;
    STndAnimatedObjectParts bustFill;
    STndAnimatedObjectParts bustThumb;
    STndAnimatedObjectParts bustText;
  };
  struct SSavedAnimation {
    bool playing = false;
    int32_t position = 0;
  };
  struct STimer {
    bool running = false;
    int64_t remainingMs = 0;
  };
  SBinding* Binding() const { return m_bindings.Current(); }
  const CTndVariant* Config(const char* key) const;
  const CTndVariant* Tweens(const char* set) const;
  void ApplyBarLook(bool hot);
  void StartTimer(libvint::CDisplayObject* object, STimer& timer, int64_t ms);
  void StartThumbTimer(const CTndVariant* tweens);
  void EndStep();
  // Ends a step whose fill does not report its end, on the root's timer.
  void ArmWatchdog();
  void StopAll();
  void CountFillStop();
  void Post(uint32_t id, const CTndVariant& data);
  // The step's animated parts in a fixed order, for pausing and resuming.
  std::array<libvint::IAnimation*, 6> Animations() const;
  bool UsedInStep(size_t index) const;
  void ResumeTimer(STimer& timer, libvint::CDisplayObject* object, void (CTridora21ProgressBarCtrl::*fire)());

  libvint::IStage* m_stage = nullptr;
  std::shared_ptr<libvint::IDisplayObject> m_parent;
  TTndString<char> m_name;
  bool m_shown = false;
  int32_t m_threshold = 1700;
  float m_fillRatioLimit = 1.0f;
  TTndString<char> m_instance;
  CTndVariant m_configuration;
  TTndStageBindings<SBinding> m_bindings;
  IPromotionsHelperService* m_hub = nullptr;
  IPromotionProviderItemTridora21* m_item = nullptr;
  uint64_t m_currentKey = 0;
  STridora21ProgressUpdate m_step;
  std::deque<uint64_t> m_pending;
  std::recursive_mutex m_queueMutex;
  std::array<SSavedAnimation, 6> m_saved;
  STimer m_thumbTimer;
  STimer m_textTimer;
  int64_t m_stepStartNs = 0;
  int32_t m_orientation = 2;
  // Ends of the fill posted by our own stops, still on their way.
  int32_t m_strayFillEnds = 0;
};

}  // namespace tndpokerlib
