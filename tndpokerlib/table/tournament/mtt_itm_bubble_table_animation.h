#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <regex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/table/tournament/mtt_itm_bubble_table_animation_view.h"

namespace libvint {
class CEventListener;
class IDisplayObject;
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class CSpineAnimation;
class CTndPokerSoundsManager;
class ITndCommonDBUserSettingsTable;

// The bubbles of a tournament table on the bubble: every Spine object whose
// name matches "animationObjectsRegExpression", on every stage it is given,
// loops the idle animation (110328) and bursts once with a sound when the
// money is reached (110329); when the burst ends it hides them and posts
// 110331. Its assets are loaded on demand through the cached-assets loader.
// Made through the table's factory entry and owned by the table; runs on the
// table window's message thread, each stage changed under its own lock, one
// stage at a time.
class CTndMttItmBubbleTableAnimation : public libvint::IWindowMessageCallback, public ITndMttItmBubbleTableAnimation {
 public:
  // Private: the burst's end, reposted from the stop listener.

  CTndMttItmBubbleTableAnimation();
  ~CTndMttItmBubbleTableAnimation() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void AddStage(libvint::IStage* stage) override;
  // `stage` null: every registered visible stage.
  virtual bool Play(int32_t step, int32_t startMs, libvint::IStage* stage);
  virtual bool CollectAnimations(libvint::IStage* stage);
  virtual bool LoadAssets();
  virtual void OnAssetsLoaded();
  // The "animation_stop" listener: only posts (the stop may come under
  // another stage's lock).
  virtual void OnAnimationStop(libvint::IEvent* event);

  // `context`: the table module's definition record.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& context) override;
  bool IsShown() override { return m_playing; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetStep() const { return m_step; }
  bool IsLoading() const { return m_loader != nullptr; }
  // The Spine objects collected on the stage.
  std::vector<CSpineAnimation*> GetAnimations(libvint::IStage* stage) const;

 private:
  void OnBurstEnded();
  bool PlayOn(libvint::IStage* stage, int32_t step, int32_t startMs);

  int32_t m_step = 0;
  std::map<libvint::IStage*, std::vector<std::shared_ptr<libvint::IDisplayObject>>> m_stages;
  bool m_playing = false;
  CTndVariant m_context;
  std::shared_ptr<libvint::IDisplayObject> m_root;
  libvint::IStage* m_stage = nullptr;
  std::vector<TTndString<char>> m_animationNames;
  CTndVariant m_objectProps;
  CTndVariant m_assets;
  // Compiled once; empty when the definition's expression is missing or invalid.
  std::unique_ptr<std::regex> m_pattern;
  TTndString<char> m_burstSound;
  CTndPokerSoundsManager* m_sounds = nullptr;
  bool m_soundArmed = true;
  int32_t m_savedPosition = -1;
  bool m_wasPlaying = false;
  bool m_orientationPause = false;
  // Read by the stop listener, which runs wherever an animation stops.
  std::atomic<bool> m_ignoreStops{false};
  std::atomic<int32_t> m_stepSeen{0};
  // The stop listener reaches the view only while this lives.
  std::shared_ptr<CTndMttItmBubbleTableAnimation*> m_alive;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  // Set while the play after a load runs: what failed to load is not asked
  // for again (a missing file would start one load after the other).
  bool m_loadEnded = false;
  libvint::IStage* m_loaderStage = nullptr;
  std::shared_ptr<libvint::CEventListener> m_stopListener;
  ITndCommonDBUserSettingsTable* m_settings = nullptr;
};

}  // namespace tndpokerlib
