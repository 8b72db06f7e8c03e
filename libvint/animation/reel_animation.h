#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/animation_playback.h"
#include "libvint/animation/ireel_animation.h"
#include "libvint/core/rect.h"
#include "libvint/display/display_object.h"

namespace libvint {

// One spinning reel, as of a slot machine: a cyclic strip of symbol ids seen
// through the object's area and moving down as the reel plays. A revolution
// has a fixed number of frames, played at the revolution duration divided by
// the speed; play stops at the stop frame with its symbol in the third slot.
// It always turns one way: its reverse flag is only stored.
// Symbols are display objects given by code per id. Made by definition
// files as "reelanimation" ({"type": "reelanimation", "play": false}); the
// strip and symbols come from code through IReelAnimation:
//   reel->SetStrip({1, 2, 3, 1}); reel->SetSymbol(1, cherry); reel->SetPlaying(true);
//   reel->SetStopFrame(reel->GetFrameOfSymbol(2));
// It is advanced and drawn on the render thread with the stage locked.
class CReelAnimation : public CDisplayObject, public IReelAnimation, public CAnimationPlayback {
 public:
  static std::shared_ptr<CReelAnimation> Create();
  // The creator of "reelanimation".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  CReelAnimation();

  // "reverse" and "play" (bool values only), then the base keys.
  void LoadDefinition(const CTndVariant& record) override;
  // "frame" is the current frame; other names are the base's.
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override;
  void* QueryKind(int32_t kind) override;
  void OnAddedToParent() override;
  void OnSizeChanged() override;
  // Steps whole frames while playing (time short of a step carries to the
  // next call), then advances the symbols and the base.
  void AdvanceTime(int64_t elapsedMs) override;
  // The visible symbols inside the reel's area, then the children.
  void Render(CRenderSupport* renderSupport, float parentAlpha) override;
  // The part of the object symbols are laid out in: its own rectangle
  // narrowed by the clip rectangle, or the clip rectangle while it has no
  // size.
  virtual void UpdateReelArea();
  const SRect& GetReelArea() const { return m_reelArea; }

  // The symbols laid out for the current frame, top down: each one's id and
  // position. Runs the layout first.
  struct SPlacedSymbol {
    int32_t id;
    int32_t x;
    int32_t y;
  };
  std::vector<SPlacedSymbol> GetPlacedSymbols();

  int32_t GetFrameCount() override { return m_framesPerRevolution; }
  int32_t GetCurrentFrame() override { return m_currentFrame; }
  int64_t GetDuration() override { return m_revolutionDurationMs; }
  // Unchecked: any frame is shown.
  int32_t SetCurrentFrame(int32_t frame) override;
  int32_t SetStopFrame(int32_t frame) override;
  // Stopping a playing reel posts the completion message with {"id": name,
  // "object": the reel} and dispatches "animation_stop". Always true.
  bool SetPlaying(bool playing) override;
  int32_t GetRepeatCount() override { return 0; }
  void SetRepeatCount(int32_t) override {}

  int32_t GetStripLength() override;
  bool SetFramesPerRevolution(int32_t frames) override;
  bool SetRevolutionDuration(int64_t durationMs) override;
  bool SetStripOffset(float offset) override;
  bool SetSymbolText(const TTndString<char>& text, int32_t id) override;
  bool SetStrip(const std::vector<int32_t>& strip) override;
  bool ShowSymbol(int32_t index) override;
  int32_t GetSymbolAtFrame(int32_t frame) override;
  int32_t GetFrameOfSymbol(int32_t index) override;
  bool SetStripEntry(int32_t index, int32_t id) override;
  bool ResetStripAndShow(int32_t index) override;
  bool SetSymbolSize(int32_t width, int32_t height) override;
  bool SetCurrentStrip(const std::vector<int32_t>& strip) override;
  bool SetSymbol(int32_t id, const std::shared_ptr<CDisplayObject>& symbol) override;

 private:
  struct SVisibleItem {
    int32_t y = 0;
    int32_t x = 0;
    std::shared_ptr<CDisplayObject> symbol;
    int32_t id = 0;
  };

  void MarkDirty();
  // The frame's position in the strip changed without the frame: it is found
  // again at the next layout.
  void Relocate();
  // Finds the first visible symbol for the current frame and rebuilds the
  // visible items when needed. Holds the strip's mutex.
  void RunLayout();
  void LocateFirstSymbol();
  void RebuildVisibleItems();
  // The height of a slot: the symbol height when set, else the symbol's own
  // height; a slot is never less than 1 pixel, so that the area fills.
  int32_t SlotHeightOf(const CDisplayObject* symbol) const;
  CDisplayObject* SymbolOf(int32_t id) const;
  // The time of one frame at the speed; 0 when none can be computed.
  int64_t StepMs() const;

  int32_t m_framesPerRevolution = 100;
  int64_t m_revolutionDurationMs = 0;
  int32_t m_currentFrame = 0;
  int32_t m_laidOutFrame = -1;
  float m_stripOffset = 0.0f;
  int32_t m_symbolWidth = -1;
  int32_t m_symbolHeight = -1;
  int64_t m_stepClockMs = 0;
  // Time played since the start; the step clock trails it by less than a step.
  int64_t m_playedMs = 0;
  std::map<int32_t, TTndString<char>> m_symbolTexts;
  std::vector<int32_t> m_strip;
  std::vector<int32_t> m_baseStrip;
  std::map<int32_t, std::shared_ptr<CDisplayObject>> m_symbols;
  std::vector<SVisibleItem> m_visibleItems;
  size_t m_visibleCount = 0;
  std::atomic<bool> m_dirty = true;
  float m_firstSymbolOffset = 0.0f;
  int32_t m_firstVisibleIndex = 0;
  SRect m_reelArea;
  // Guards the strip, the symbols and the visible items.
  std::recursive_mutex m_stripMutex;
};

}  // namespace libvint
