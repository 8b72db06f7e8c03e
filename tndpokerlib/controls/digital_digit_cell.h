#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "libvint/display/image.h"
#include "libvint/display/layout_base.h"

namespace tndpokerlib {

// The stick mask of a character the digit cell shows (bit i lights stick
// i): the digits, "-", "_" and the blank (the null character); -1 for any
// other character. One table for the process.
int32_t TndDigitStickMasks(char character);

// One character in the manner of a seven-segment display: seven sticks, each
// an image of one stick texture, lit (the on alpha and the highlight colour)
// or dimmed (the off alpha and the cell's own colour). Sticks: 0 top, 1
// middle, 2 bottom bar, 3 upper left, 4 upper right, 5 lower left, 6 lower
// right upright. The cell measures, places and draws its sticks itself;
// they are not its children. Made by definitions as "digitaldigit".
// Setters take the stage's lock, so views may call them from a window's
// message thread; drawing runs on the render thread.
//   cell->SetChar('7', false);
class CDigitalDigitCell : public libvint::CLayoutBase {
 public:
  static constexpr int32_t kStickCount = 7;

  CDigitalDigitCell();

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  char GetChar() const { return m_character; }
  // False, changing nothing, for a character without a mask. Repaints the
  // sticks when the character differs from the shown one or with force.
  bool SetChar(char character, bool force);
  bool SetCharacter(char character, bool force) { return SetChar(character, force); }
  // Each repaints the shown character when the value changes.
  void SetStickOffAlpha(float alpha);
  void SetStickOnAlpha(float alpha);
  void SetStickHighlightColor(uint32_t argb);
  void SetOffAlpha(float alpha) { SetStickOffAlpha(alpha); }
  void SetOnAlpha(float alpha) { SetStickOnAlpha(alpha); }
  void SetOnColor(uint32_t argb) { SetStickHighlightColor(argb); }
  void SetSegmentColor(uint32_t argb) { SetStickHighlightColor(argb); }
  // Turns the sticks for a texture whose long side is vertical (true) or
  // horizontal.
  void SetStickOrientation(bool verticalTexture, bool force);
  void SetStickTexture(const std::shared_ptr<libvint::ITexture>& texture);
  void SetStickTextureName(const TTndString<char>& name);
  // The sticks' z and depth test (the cell's own z stays).
  void SetZ(int32_t z);
  void SetDepthTest(bool depthTest);
  const libvint::CImage& GetStick(int32_t index) const { return *m_sticks[static_cast<size_t>(index)]; }

  // The layout's keys, then "stickTexture", "stickTextureOrientation",
  // "colorStickHighlight", "alphaStickOff", "alphaStickOn" and "digit" (an
  // integer added to "0": digits, and -3, 47, -48 for "-", "_" and blank).
  void LoadDefinition(const CTndVariant& record) override;
  // The width of the width spec gives the cell (W, 2W) and the sticks their
  // sides from the stick texture's proportions.
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // The sticks in index order; neither the children nor the background.
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override;

 private:
  // The short and long side of a stick, whatever its turn.
  void StickSides(int32_t& shortSide, int32_t& longSide) const;

  std::array<std::shared_ptr<libvint::CImage>, kStickCount> m_sticks;
  char m_character = '\0';
  float m_offAlpha = 1.0f;
  float m_onAlpha = 1.0f;
  uint32_t m_highlightColour = 0xFFFFFFFF;
  bool m_verticalTexture = true;
};

// Character i of the text goes to cell firstCell + i, a space or a character
// the cells cannot show as the blank; every cell past the text is blanked and
// the cells before firstCell are left alone. Null cells are skipped.
//   TndSetDigitCells(cells, "0959", 2, false);
void TndSetDigitCells(std::span<CDigitalDigitCell* const> cells, std::string_view text, size_t firstCell, bool force);
void TndSetDigitCells(const std::vector<std::shared_ptr<CDigitalDigitCell>>& cells, std::string_view text,
                      size_t firstCell, bool force);

// The four cells "hhmm" of a countdown to a start: minutes rounded up,
// "0000" once nothing is left, and at most 99 h 59 min, which is all four
// cells can show.
TTndString<char> TndCountdownHoursMinutes(int64_t secondsLeft);

}  // namespace tndpokerlib
