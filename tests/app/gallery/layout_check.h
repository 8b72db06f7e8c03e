#pragma once

#include <optional>
#include <string>
#include <vector>

#include "libvint/core/rect.h"
#include "platform/gpu/rgba_image.h"
#include "platform/screen_geometry.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IStage;
}  // namespace libvint

// One fault the layout check found: the screen, the object's path from its
// stage (names, "#i" for an unnamed child), the rule and the measured figure.
struct SLayoutFinding {
  std::string screen;
  std::string path;
  std::string rule;
  std::string figure;
};

// What the check needs to know of the screen beyond its objects.
struct SLayoutCheckContext {
  std::string screen;
  // A table window tiled at its smallest reference size: secondary labels
  // may go down to 10 px there.
  bool tiled = false;
  // A table: its key texts (names, stacks, bets, the pot, the action
  // captions, a seat's own texts) need 14 px, and the action panel must leave the seats,
  // the players' cards and the board free.
  bool table = false;
  // The window's _NET_WM_NAME as the X server holds it; unset, the title is
  // not checked.
  std::optional<std::string> title = std::nullopt;
};

// The readability check of one drawn window: walks the visible objects of
// its stages (back to front) and measures each text against the frame the
// X server shows. Rules, each reported with its figure:
//   text-size      a text under 12 px glyph height (14 for a table's key
//                  texts; 10 for other texts when tiled), the glyph height
//                  being the font size in window pixels;
//   clipped        a text cut by its own box, by a clipping parent or by
//                  the window's edge (a one-line text that its field ends
//                  in an ellipsis is fitted);
//   covered        a text drawn over by a later sibling of it or of one of
//                  its parents;
//   contrast       text pixels under 4.5:1 against the pixels around them;
//   caption-centre a button's label (its caption with the button's own
//                  texts) more than 2 px off the button's centre;
//   panel-overlap  on a table, the action panel over a seat, a player's
//                  cards or a board card (where the 3D scene's camera
//                  draws it);
//   info-overlap   on a table, a text or the button of the window's
//                  information line over a seat, a player's cards, a bet
//                  or a board card;
//   seat-text-outside
//                  on a table, a glyph of a text laid on a seat's plate
//                  past the plate's face: over its rim or its rounded
//                  corners;
//   raw-text       a raw language id or a placeholder ("n/a", "{0}", ...);
//   blank-button   a button (a CButton, or a control a player clicks:
//                  the innermost touchable object) that shows neither a
//                  caption nor an icon: its box drawn as one flat plate,
//                  or a CButton with no caption and nothing else drawn
//                  under it;
//   above-veil     while a veil (a translucent shade over the whole window,
//                  on a stage after the first) is up, a control of the
//                  screen beneath drawn over it undimmed: a later top-level
//                  child of the veil's stage, or of a later stage, that
//                  lies off the veil's popup and everything stacked on it;
//   window-title   the window's title empty; a poker table's (a window
//                  whose info line names its game) without that game's
//                  name or without a stake figure.
// A text that a later stage draws over (a popup's stage, its shade) is not
// checked: the screen behind the popup is a gallery screen of its own. On
// the stages after the first, whose top-level children are the popups and
// menus in the order they opened, a later top-level child hides what lies
// under it the same way. A text that a list cuts is a row scrolled partly
// out of view: it is not read either.
// Used on the thread that owns the stages' frames (the main thread in the
// gallery), with no stage locked: it locks each stage while it reads it.
//   CLayoutCheck check({"lobby@1280x800"});
//   check.Check(stages, frame);
//   for (const SLayoutFinding& finding : check.Findings()) ...
class CLayoutCheck {
 public:
  explicit CLayoutCheck(SLayoutCheckContext context) : m_context(std::move(context)) {}

  // Checks the stages, drawn in that order into the frame (the window's
  // client pixels).
  void Check(const std::vector<libvint::IStage*>& stages, const platform::gpu::SRgbaImage& frame);
  const std::vector<SLayoutFinding>& Findings() const { return m_findings; }

  // The text is a language id left as it is or a placeholder.
  static bool IsRawText(const std::string& text);
  // The relative-luminance contrast ratio of two sRGB colours (1 to 21).
  static double ContrastRatio(const uint8_t* a, const uint8_t* b);

 private:
  // Where one stage's objects land in the window.
  struct SStageMapping {
    libvint::IStage* stage = nullptr;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int32_t left = 0;
    int32_t top = 0;
  };

  // Walks the stage's top-level children; `layered` lets each hide what
  // the ones before it show under it.
  void WalkStage(const SStageMapping& mapping, libvint::CDisplayObject& root, const std::string& path, bool layered,
                 std::vector<platform::SRect> drawnAbove);
  void Walk(const SStageMapping& mapping, libvint::CDisplayObject& object, const std::string& path, float alpha);
  static bool ScrolledPartlyOut(const SStageMapping& mapping, libvint::CDisplayObject& object,
                                const platform::SRect& ink);
  // Under a view drawn later over the whole of one of its parents: a page
  // shown over another, whose texts are not on screen.
  static bool UnderAViewAbove(const SStageMapping& mapping, libvint::CDisplayObject& object,
                              const platform::SRect& ink);
  void CheckText(const SStageMapping& mapping, libvint::CTextField& field, const std::string& path, float alpha);
  static double GlyphPx(const SStageMapping& mapping, libvint::CTextField& field);
  void CheckSize(const SStageMapping& mapping, libvint::CTextField& field, const std::string& path);
  // The object or a parent waits for the next layout pass: a button drawn
  // before it has its size shows as a bare plate for a frame.
  static bool AwaitsLayout(libvint::CDisplayObject& object);
  void CheckClipping(const SStageMapping& mapping, libvint::CTextField& field, const std::string& path,
                     const platform::SRect& ink);
  void CheckCovering(const SStageMapping& mapping, libvint::CTextField& field, const std::string& path,
                     const platform::SRect& ink);
  // Reports the first later sibling of `child` under `parent` that draws
  // over the ink; true when it found one.
  bool ReportCovering(const SStageMapping& mapping, libvint::CDisplayObject& parent, libvint::CDisplayObject& child,
                      const std::string& path, const platform::SRect& ink);
  void CheckContrast(libvint::CTextField& field, const std::string& path, const std::vector<platform::SRect>& glyphs,
                     const platform::SRect& ink);
  void CheckCaption(const SStageMapping& mapping, libvint::CDisplayObject& button, const std::string& path);
  void CheckBlankButton(const SStageMapping& mapping, libvint::CDisplayObject& button, const std::string& path);
  // Whether the rectangle is drawn in the frame as one flat colour.
  bool FlatInFrame(const platform::SRect& rect) const;
  void CheckVeils(const std::vector<SStageMapping>& mappings);
  // Reports the controls of a layer drawn over the veil.
  void ReportAboveVeil(const SStageMapping& mapping, libvint::CDisplayObject& layer, const std::string& path,
                       const std::string& veil);
  void CheckTitle(const std::vector<SStageMapping>& mappings);
  void CheckTableParts(const std::vector<SStageMapping>& mappings);
  // The texts laid on a seat's plate keep to its face, inside its rim.
  void CheckSeatTexts(const SStageMapping& mapping, libvint::CDisplayObject& seat, const std::string& path);
  void Report(const std::string& path, const std::string& rule, const std::string& figure);

  // The object's stage bounds in window pixels.
  static platform::SRect WindowRect(const SStageMapping& mapping, const libvint::CDisplayObject& object);
  // The stage's place in the window, within the frame.
  platform::SRect StageArea(const SStageMapping& mapping) const;
  static platform::SRect StageToWindow(const SStageMapping& mapping, const libvint::SRect& bounds);
  // The piece's place in window pixels as the clipping objects between it
  // and `top` (both included) cut it: a list's row scrolled out draws nothing.
  static platform::SRect ClippedRect(const SStageMapping& mapping, libvint::CDisplayObject& piece,
                                     libvint::CDisplayObject& top);
  // The field's text bounds (its laid-out lines), in window pixels.
  static platform::SRect TextBoundsInWindow(const SStageMapping& mapping, libvint::CTextField& field);
  // The field's glyphs with pixels, in window pixels.
  static std::vector<platform::SRect> GlyphRects(const SStageMapping& mapping, libvint::CTextField& field);

  SLayoutCheckContext m_context;
  platform::gpu::SRgbaImage m_frame;
  // What the stages above the one being walked draw, in window pixels.
  const std::vector<platform::SRect>* m_drawnAbove = nullptr;
  std::vector<SLayoutFinding> m_findings;
};
