#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "libvint/animation/tween.h"
#include "libvint/display/image.h"
#include "libvint/widgets/iprogress_bar.h"
#include "platform/gpu/vector.h"

// The bar of a player's time to act: an image cut down as the time passes.
// Over most of the time it shortens from one end; over the last part its end
// piece ("border_width" wide) closes toward its middle line; meanwhile its
// tint moves through the colour stops of "color_bar". The ratio is the
// elapsed fraction of the duration. Times are milliseconds of the system
// clock since 1970, but elapsed time is measured on the monotonic clock from
// a wall time read once, so that setting the system clock never jumps the
// bar. Made by definitions as "playerturntimer"; runs on its stage's render
// thread, driven from a window's message thread with the stage locked.
//   timer->SetDuration(15000); timer->SetVisible(true); timer->Start();
class CTndPokerPlayerTurnTimer : public libvint::CImage, public libvint::IProgressBar {
 public:
  CTndPokerPlayerTurnTimer();

  static std::shared_ptr<libvint::CDisplayObject> Create(const CTndVariant& record);

  // Kind 13 answers the IProgressBar.
  void* QueryKind(int32_t kind) override;

  float GetRatio() override { return m_ratio; }
  // False, changing nothing, unless 0 <= ratio <= 1 (NaN included); a new
  // ratio recomputes the tint and the shape.
  bool SetRatio(float ratio) override;
  bool SetProgress(float progress) { return SetRatio(progress); }

  // Whether the bar shortens from its right end.
  bool GetAlign() const { return m_rightAligned; }
  void SetAlign(bool rightAligned);
  bool GetDirection() const { return GetAlign(); }
  void SetDirection(bool rightAligned) { SetAlign(rightAligned); }
  int32_t GetBorderWidth() const { return m_borderWidth; }
  void SetBorderWidth(int32_t pixels);
  int32_t GetStartOffset() const { return m_startOffset; }
  void SetStartOffset(int32_t pixels);
  int64_t GetDuration() const { return m_durationMs; }
  // False while running or for the current duration.
  bool SetDuration(int64_t durationMs);
  // False while running or hidden; else the ratio goes to 0 and the time starts now.
  bool Start();
  // False unless running and visible; the bar keeps its shape and tint.
  bool Stop();
  bool IsRunning() const { return m_running; }
  int64_t GetStartTime() const { return m_startTimeMs; }
  // Only while visible and running, for a time above 0: moves the start
  // and shows the time elapsed since at once.
  void SetStartTime(int64_t startTimeMs);
  // The time since the start while running, else 0; setting it moves the start.
  int64_t GetElapsed() const;
  void SetElapsed(int64_t elapsedMs) { SetStartTime(NowMs() - elapsedMs); }
  // The clock the start times are given on.
  int64_t NowMs() const;
  // The tint as last computed (opaque ARGB) and the shown rectangle's
  // corners (bottom-left, bottom-right, top-left, top-right).
  uint32_t GetBarColor() const { return m_barColour; }
  const std::array<platform::gpu::SFloat2, 4>& GetBarCorners() const { return m_corners; }

  // Hiding also stops the timer.
  void SetVisible(bool visible) override;
  void AdvanceTime(int64_t elapsedMs) override;
  // The image's keys, then "ratio" (float or double only), "align",
  // "color_bar", "border_width" and "start_offset".
  void LoadDefinition(const CTndVariant& record) override;
  void RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) override;

 private:
  struct SColourStop {
    libvint::CTween::TEasing easing;
    uint32_t colour = 0;
    float ratio = 0.0f;
  };

  void LoadColourStops(const CTndVariant& stops);
  void UpdateLengths();
  void UpdateBarColor();
  void UpdateBarGeometry();

  float m_ratio = 0.0f;
  bool m_rightAligned = false;
  int64_t m_durationMs = 0;
  int32_t m_borderWidth = 0;
  int32_t m_startOffset = 0;
  std::vector<SColourStop> m_stops;
  bool m_running = false;
  int64_t m_startTimeMs = 0;
  int32_t m_totalLength = 0;
  int32_t m_straightLength = 0;
  int32_t m_halfHeight = 0;
  uint32_t m_barColour = 0xFF000000;
  std::array<platform::gpu::SFloat2, 4> m_corners{};
  bool m_geometryBuilt = false;
  // The wall time in ms read once, and the monotonic time it was read at.
  int64_t m_anchorWallMs = 0;
  int64_t m_anchorMonotonicNs = 0;
};
