// g++ 12 reports a false "may be used uninitialized" inside <regex>'s own
// std::function moves at -O1 and above; the pragma must precede every
// include to reach those header lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/app/gallery/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <functional>
#include <regex>
#include <utility>
#include <vector>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_base.h"
#include "libvint/display/quad.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/button.h"
#include "libvint/widgets/edit_box.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/scroll_layout.h"
#include "tests/app/gallery/table_parts.h"
#include "tndpokerlib/controls/spine_animation.h"

namespace {

constexpr float kInvisibleAlpha = 0.05f;
constexpr double kMinimumContrast = 4.5;
constexpr int32_t kCaptionTolerancePx = 2;
// A later sibling covers a text when it lies over this share of its ink.
constexpr double kCoveredShare = 0.10;
// How far past its box, as a share of the glyph height, a glyph may reach sideways.
constexpr double kSideBearingShare = 0.12;
// A piece over this share of the window covers it: a veil, a shade or a page.
constexpr double kWholeWindowShare = 0.90;
// A veil dims what lies under it: its colour's opacity, through its parents', in this range.
constexpr double kVeilLeastOpacity = 0.15;
constexpr double kVeilMostOpacity = 0.95;
// A plate is flat when fewer pixels than this stray from its colour by more
// than the tolerance in a channel: a glyph of the smallest caption has more.
constexpr int32_t kFlatTolerance = 24;
constexpr int32_t kShownPixels = 12;

// Table texts a player reads at a glance: those named so, and a seat's own
// texts (its name, stack and last action), which its tree leaves unnamed.
bool IsKeyTableText(const std::string& path) {
  static const std::regex key("(name|stack|bet|pot|action)", std::regex::icase);
  static const std::regex seat("/tablePlayerPos[0-9]+/");
  return std::regex_search(path, key) || std::regex_search(path, seat);
}

std::string Format(const char* format, double a, double b = 0.0) {
  char text[96];
  std::snprintf(text, sizeof(text), format, a, b);
  return text;
}

platform::SRect Union(const platform::SRect& a, const platform::SRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

int64_t OverlapArea(const platform::SRect& a, const platform::SRect& b) {
  const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

int64_t Area(const platform::SRect& rect) {
  return rect.IsEmpty() ? 0 : static_cast<int64_t>(rect.Width()) * rect.Height();
}

double Luminance(const uint8_t* rgb) {
  const auto linear = [](uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

// A one-line text that its field ends in an ellipsis where it is cut: the
// player sees that it goes on (a long name in its column). A wrapped text
// cut at its last line is still a fault.
bool EndedByItsEllipsis(libvint::CTextField& field) {
  return field.IsShowTextNotFitIndicator() && !field.IsWordWrap() && field.GetLineCount() == 1;
}

// The text without the field's colour codes ("{c1}", "{d}").
std::string Plain(const std::string& text) {
  static const std::regex codes(R"(\{(c[0-9]+|d)\})");
  return std::regex_replace(text, codes, "");
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Describe(const platform::SRect& rect) {
  return std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()) + "@" + std::to_string(rect.left) + "," +
         std::to_string(rect.top);
}

std::string PathOf(const std::string& parent, const libvint::CDisplayObject& object, int32_t index) {
  const std::string name = object.GetName().c_str();
  return parent + "/" + (name.empty() ? "#" + std::to_string(index) : name);
}

// A layout draws only its background, an image only its texture, a Spine
// animation what its skeleton drew in the last frame; other quads their
// colour.
bool Draws(libvint::CDisplayObject& object) {
  if (object.GetWidth() <= 0 || object.GetHeight() <= 0) return false;
  if (const auto* spine = dynamic_cast<tndpokerlib::CSpineAnimation*>(&object)) {
    const auto& batches = spine->GetDrawnBatches();
    return std::any_of(batches.begin(), batches.end(), [](const auto& batch) { return batch.vertexCount > 0; });
  }
  if (const auto* layout = dynamic_cast<libvint::CLayoutBase*>(&object)) return layout->HasBackground();
  if (const auto* image = dynamic_cast<libvint::CImage*>(&object)) return image->GetTexture() != nullptr;
  const auto* quad = dynamic_cast<libvint::CQuad*>(&object);
  return quad != nullptr && (quad->GetColor() >> 24) != 0;
}

// Whether the rectangle lies on the face of a seat's plate in the box: the
// box less the plate's light rim, with its rounded corners, as
// tools/tableart/draw_table.py draws the seat picture (a rim of 1/16 of the
// plate's height, corners of 23/72 of it). A pixel's rounding is allowed.
bool InPlateFace(const platform::SRect& box, const platform::SRect& rect) {
  const double rim = box.Height() / 16.0;
  const double radius = box.Height() * 23.0 / 72.0 - rim + 1.0;
  const double left = box.left + rim - 1.0;
  const double right = box.right - rim + 1.0;
  const double top = box.top + rim - 1.0;
  const double bottom = box.bottom - rim + 1.0;
  const auto inside = [&](double x, double y) {
    if (x < left || x > right || y < top || y > bottom) return false;
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
  return inside(rect.left, rect.top) && inside(rect.right, rect.top) && inside(rect.left, rect.bottom) &&
         inside(rect.right, rect.bottom);
}

// The shown texts under a seat, with their paths.
void CollectSeatFields(libvint::CDisplayObject& object, const std::string& path,
                       std::vector<std::pair<libvint::CTextField*, std::string>>& fields) {
  if (!object.IsVisible() || object.GetAlpha() <= 0.0f) return;
  if (auto* field = dynamic_cast<libvint::CTextField*>(&object); field != nullptr && !field->GetText().empty()) {
    fields.emplace_back(field, path);
  }
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    if (child == nullptr) continue;
    const std::string name = child->GetName().c_str();
    CollectSeatFields(*child, path + "/" + (name.empty() ? "#" + std::to_string(i) : name), fields);
  }
}

// Visible quads, images and texts under the object: what draws pixels.
void CollectDrawn(libvint::CDisplayObject& object, float alpha, std::vector<libvint::CDisplayObject*>& drawn) {
  const float shown = alpha * object.GetAlpha();
  if (!object.IsVisible() || shown < kInvisibleAlpha) return;
  if (auto* text = dynamic_cast<libvint::CTextField*>(&object)) {
    if (!Trimmed(text->GetText().c_str()).empty()) drawn.push_back(&object);
  } else if (Draws(object)) {
    drawn.push_back(&object);
  }
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    if (libvint::CDisplayObject* child = object.GetChildObjectAt(i)) CollectDrawn(*child, shown, drawn);
  }
}

// Whether the rectangle covers the area: a stage's place in the window, which
// a stage of another aspect leaves bands beside.
bool CoversWindow(const platform::SRect& rect, const platform::SRect& area) {
  return static_cast<double>(OverlapArea(rect, area)) >= kWholeWindowShare * static_cast<double>(Area(area));
}

// The opacity of what the object itself draws: its colour's alpha for a
// quad or a layout's background, and the object's own alpha (`alpha`).
double DrawnOpacity(libvint::CDisplayObject& object, float alpha) {
  if (const auto* layout = dynamic_cast<libvint::CLayoutBase*>(&object)) {
    return alpha * (layout->GetBackgroundColor() >> 24) / 255.0;
  }
  if (dynamic_cast<libvint::CImage*>(&object) != nullptr) return alpha;
  if (const auto* quad = dynamic_cast<libvint::CQuad*>(&object)) return alpha * (quad->GetColor() >> 24) / 255.0;
  return alpha;
}

// The first translucent piece under the object over the whole of the
// stage's area: a veil dimming what lies under it.
libvint::CDisplayObject* FindVeil(libvint::CDisplayObject& object, float alpha,
                                  const std::function<platform::SRect(libvint::CDisplayObject&)>& place,
                                  const platform::SRect& area) {
  const float shown = alpha * object.GetAlpha();
  if (!object.IsVisible() || shown < kInvisibleAlpha) return nullptr;
  if (Draws(object) && CoversWindow(place(object), area)) {
    const double opacity = DrawnOpacity(object, shown);
    if (opacity >= kVeilLeastOpacity && opacity <= kVeilMostOpacity) return &object;
  }
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    if (child == nullptr) continue;
    if (libvint::CDisplayObject* veil = FindVeil(*child, shown, place, area)) return veil;
  }
  return nullptr;
}

bool Shown(libvint::CDisplayObject& object) { return object.IsVisible() && object.GetAlpha() >= kInvisibleAlpha; }

bool HasShownTouchable(libvint::CDisplayObject& object) {
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    if (child == nullptr || !Shown(*child)) continue;
    if ((child->IsTouchable() && child->IsEnabled()) || HasShownTouchable(*child)) return true;
  }
  return false;
}

// A control a player clicks for a button: a CButton, or the innermost
// shown touchable object that is neither a text (a link is its own
// caption), a list, a scroll layout nor an entry field.
bool IsButton(libvint::CDisplayObject& object) {
  if (dynamic_cast<libvint::CButton*>(&object) != nullptr) return true;
  if (!object.IsTouchable() || !object.IsEnabled() || HasShownTouchable(object)) return false;
  return dynamic_cast<libvint::CTextField*>(&object) == nullptr &&
         dynamic_cast<libvint::CListView*>(&object) == nullptr &&
         dynamic_cast<libvint::CScrollLayout*>(&object) == nullptr &&
         dynamic_cast<libvint::CEditBox*>(&object) == nullptr;
}

// A stake figure in a title: blinds ("0.50/1"), an amount with its currency
// ("€2", "10 EUR") or a limit with its buy-in ("NL100"); a table's number
// in brackets is none.
bool HasStakeFigure(const std::string& title) {
  static const std::regex stake(
      R"([0-9]+([.,][0-9]+)?\s*/\s*[0-9]+([.,][0-9]+)?|(€|\$|£)\s*[0-9]|[0-9]\s*(€|EUR|USD|GBP)|\b(NL|PL|FL)\s*[0-9])");
  return std::regex_search(title, stake);
}

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
  const auto lower = [](std::string value) {
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value;
  };
  return lower(text).find(lower(part)) != std::string::npos;
}

// Where the client shows the not-available text as the value itself: a
// tournament's expanded row gives it for the rebuy, add-on and bounty
// fields of a tournament without them, and for a level length it lacks;
// the tournament lobby's data rows give it for the same values.
bool IsGivenPlaceholder(const std::string& path, const std::string& text) {
  static const std::regex row(R"(/mttScheduleListView/#[0-9]+/#[0-9]+/#1$)");
  static const std::regex lobbyRow(
      R"(/mttSpecificLobbyViewTextData(LateRegLevels|Rebuy|Addon|RebuyAddonLevels|BountyValue|LevelUpTime)$)");
  return Trimmed(text) == "n/a" && (std::regex_search(path, row) || std::regex_search(path, lobbyRow));
}

}  // namespace

bool CLayoutCheck::IsRawText(const std::string& shown) {
  const std::string text = Trimmed(Plain(shown));
  if (text.empty()) return false;
  static const std::regex patterns[] = {
      // A dotted language id: "lobby.buttons.play".
      std::regex(R"(^[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z_][A-Za-z0-9_]*)+$)"),
      // An object or language name: "tableButtonSitOut".
      std::regex(R"(^[a-z]+([A-Z][a-z0-9]+){2,}$)"),
      // A server code: "INSUFFICIENT_FUNDS".
      std::regex(R"(^[A-Z0-9]+(_[A-Z0-9]+)+$)"),
      // Placeholders and missing values.
      std::regex(R"(^(n/?a|null|nil|none|undefined|nan|tbd|todo|\?+|-1)$)", std::regex::icase),
      std::regex(R"(\{[0-9A-Za-z_]+\}|%[0-9]*[sdfi]|\$[A-Za-z_]+|<[A-Za-z_]+>)"),
      // An id shown in place of a name.
      std::regex(R"(^(id|ID|Id)\s*[:#=]?\s*[0-9]+$|^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-)"),
  };
  for (const std::regex& pattern : patterns) {
    if (std::regex_search(text, pattern)) return true;
  }
  return false;
}

double CLayoutCheck::ContrastRatio(const uint8_t* a, const uint8_t* b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void CLayoutCheck::Check(const std::vector<libvint::IStage*>& stages, const platform::gpu::SRgbaImage& frame) {
  m_frame = frame;
  std::vector<SStageMapping> mappings;
  for (libvint::IStage* stage : stages) {
    if (stage == nullptr || !stage->IsActive()) continue;
    SStageMapping mapping;
    mapping.stage = stage;
    const libvint::SRect viewport = stage->GetViewportRect();
    const libvint::SSize size = stage->GetStageObjectSize();
    if (viewport.right > viewport.left && size.width > 0 && size.height > 0) {
      mapping.scaleX = static_cast<double>(viewport.right - viewport.left) / size.width;
      mapping.scaleY = static_cast<double>(viewport.bottom - viewport.top) / size.height;
      mapping.left = viewport.left;
      mapping.top = viewport.top;
    }
    mappings.push_back(mapping);
  }
  // Back to front, so that what the later stages draw is known when a text
  // of an earlier one is checked: a text under a popup's stage is not read.
  std::vector<std::vector<platform::SRect>> drawnAbove(mappings.size());
  for (size_t i = mappings.size(); i-- > 1;) {
    drawnAbove[i - 1] = drawnAbove[i];
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&mappings[i].stage->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    std::vector<libvint::CDisplayObject*> drawn;
    CollectDrawn(*root, 1.0f, drawn);
    for (libvint::CDisplayObject* piece : drawn) drawnAbove[i - 1].push_back(WindowRect(mappings[i], *piece));
    root->Unlock();
  }
  for (size_t i = 0; i < mappings.size(); ++i) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&mappings[i].stage->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    WalkStage(mappings[i], *root, "s" + std::to_string(i), i > 0, drawnAbove[i]);
    root->Unlock();
  }
  m_drawnAbove = nullptr;
  CheckVeils(mappings);
  if (m_context.table) CheckTableParts(mappings);
  if (m_context.title) CheckTitle(mappings);
}

void CLayoutCheck::WalkStage(const SStageMapping& mapping, libvint::CDisplayObject& root, const std::string& path,
                             bool layered, std::vector<platform::SRect> drawnAbove) {
  const float shown = root.GetAlpha();
  if (!root.IsVisible() || shown < kInvisibleAlpha) return;
  // Front to back over the layers, each hidden by what the ones after it draw.
  for (int32_t i = root.GetNumChildren(); i-- > 0;) {
    libvint::CDisplayObject* layer = root.GetChildObjectAt(i);
    if (layer == nullptr) continue;
    m_drawnAbove = &drawnAbove;
    Walk(mapping, *layer, PathOf(path, *layer, i), shown);
    if (!layered) continue;
    std::vector<libvint::CDisplayObject*> drawn;
    CollectDrawn(*layer, shown, drawn);
    for (libvint::CDisplayObject* piece : drawn) drawnAbove.push_back(WindowRect(mapping, *piece));
  }
}

void CLayoutCheck::Walk(const SStageMapping& mapping, libvint::CDisplayObject& object, const std::string& path,
                        float alpha) {
  const float shown = alpha * object.GetAlpha();
  if (!object.IsVisible() || shown < kInvisibleAlpha) return;
  if (auto* field = dynamic_cast<libvint::CTextField*>(&object)) CheckText(mapping, *field, path, shown);
  if (dynamic_cast<libvint::CButton*>(&object) != nullptr) CheckCaption(mapping, object, path);
  if (IsButton(object)) CheckBlankButton(mapping, object, path);
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    if (child != nullptr) Walk(mapping, *child, PathOf(path, *child, i), shown);
  }
}

void CLayoutCheck::CheckText(const SStageMapping& mapping, libvint::CTextField& field, const std::string& path,
                             float alpha) {
  const std::string text = field.GetText().c_str();
  if (Trimmed(Plain(text)).empty()) return;
  const std::vector<platform::SRect> glyphs = GlyphRects(mapping, field);
  platform::SRect ink{};
  for (const platform::SRect& glyph : glyphs) ink = Union(ink, glyph);
  // A text outside the window or without drawn glyphs shows nothing to read.
  if (ink.IsEmpty() || OverlapArea(ink, {0, 0, m_frame.width, m_frame.height}) == 0) return;
  for (const platform::SRect& above : *m_drawnAbove) {
    if (2 * OverlapArea(ink, above) >= Area(ink)) return;
  }
  if (ScrolledPartlyOut(mapping, field, ink) || UnderAViewAbove(mapping, field, ink)) return;
  const std::string langId = field.GetLangIdText().c_str();
  if ((IsRawText(text) && !IsGivenPlaceholder(path, text)) || (!langId.empty() && text == langId))
    Report(path, "raw-text", "\"" + text + "\"");
  CheckSize(mapping, field, path);
  CheckClipping(mapping, field, path, ink);
  CheckCovering(mapping, field, path, ink);
  if (alpha >= 0.5f) CheckContrast(field, path, glyphs, ink);
}

bool CLayoutCheck::UnderAViewAbove(const SStageMapping& mapping, libvint::CDisplayObject& object,
                                   const platform::SRect& ink) {
  libvint::CDisplayObject* child = &object;
  for (libvint::CDisplayObject* parent = object.GetParent(); parent != nullptr; parent = parent->GetParent()) {
    const platform::SRect area = WindowRect(mapping, *parent);
    // Or the whole of the object's own ancestor there: a view over a page
    // switch leaves the strip above it on screen.
    const platform::SRect page = child == &object ? area : WindowRect(mapping, *child);
    bool later = false;
    for (int32_t i = 0; i < parent->GetNumChildren(); ++i) {
      libvint::CDisplayObject* sibling = parent->GetChildObjectAt(i);
      later = later || sibling == child;
      if (!later || sibling == child || sibling == nullptr) continue;
      std::vector<libvint::CDisplayObject*> drawn;
      CollectDrawn(*sibling, 1.0f, drawn);
      for (libvint::CDisplayObject* piece : drawn) {
        const platform::SRect rect = ClippedRect(mapping, *piece, *sibling);
        const bool whole = OverlapArea(rect, area) >= Area(area) || OverlapArea(rect, page) >= Area(page);
        if (whole && OverlapArea(ink, rect) >= Area(ink)) return true;
      }
    }
    child = parent;
  }
  return false;
}

bool CLayoutCheck::ScrolledPartlyOut(const SStageMapping& mapping, libvint::CDisplayObject& object,
                                     const platform::SRect& ink) {
  for (libvint::CDisplayObject* parent = object.GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (dynamic_cast<libvint::CListView*>(parent) == nullptr &&
        dynamic_cast<libvint::CScrollLayout*>(parent) == nullptr)
      continue;
    if (OverlapArea(ink, WindowRect(mapping, *parent)) < Area(ink)) return true;
  }
  return false;
}

double CLayoutCheck::GlyphPx(const SStageMapping& mapping, libvint::CTextField& field) {
  // The font's pixel size through the field's transform and the stage's viewport.
  const platform::gpu::SMatrix4 toStage = field.GetTransformationMatrix();
  const platform::gpu::SFloat4 top = MulColumn(toStage, {0.0f, 0.0f, 0.0f, 1.0f});
  const platform::gpu::SFloat4 bottom = MulColumn(toStage, {0.0f, 1.0f, 0.0f, 1.0f});
  const double unit = std::hypot(bottom.x - top.x, bottom.y - top.y) * mapping.scaleY;
  return field.GetFontSize() * unit;
}

void CLayoutCheck::CheckSize(const SStageMapping& mapping, libvint::CTextField& field, const std::string& path) {
  const double glyphPx = GlyphPx(mapping, field);
  const bool key = m_context.table && IsKeyTableText(path);
  const double minimumPx = key ? 14.0 : (m_context.tiled ? 10.0 : 12.0);
  if (glyphPx + 0.05 < minimumPx) Report(path, "text-size", Format("%.1f px < %.0f px", glyphPx, minimumPx));
}

bool CLayoutCheck::AwaitsLayout(libvint::CDisplayObject& object) {
  for (libvint::CDisplayObject* at = &object; at != nullptr; at = at->GetParent()) {
    if (at->IsLayoutRequested()) return true;
  }
  return false;
}

void CLayoutCheck::CheckClipping(const SStageMapping& mapping, libvint::CTextField& field, const std::string& path,
                                 const platform::SRect& ink) {
  if (field.IsTextNotFit() && !EndedByItsEllipsis(field)) {
    Report(path, "clipped", "the text does not fit its " + Describe(WindowRect(mapping, field)) + " box");
    return;
  }
  const platform::SRect box = WindowRect(mapping, field);
  // A glyph's side bearing may reach past the box (the hook of a "J"): drawn
  // all the same, as no clipping parent cuts it.
  const int32_t side = std::max(1, static_cast<int32_t>(std::lround(kSideBearingShare * GlyphPx(mapping, field))));
  if (ink.left < box.left - side || ink.right > box.right + side || ink.top < box.top - 1 ||
      ink.bottom > box.bottom + 1) {
    Report(path, "clipped", "ink " + Describe(ink) + " outside its box " + Describe(box));
    return;
  }
  // The window cuts what lies past its edges like any clipping parent.
  const platform::SRect window{0, 0, m_frame.width, m_frame.height};
  if (OverlapArea(ink, window) < Area(ink)) {
    Report(path, "clipped", "ink " + Describe(ink) + " cut by the window's edge " + Describe(window));
    return;
  }
  for (libvint::CDisplayObject* parent = field.GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (!parent->HasClipRect() && !parent->IsClipToOwnArea()) continue;
    const platform::SRect clip = WindowRect(mapping, *parent);
    if (OverlapArea(ink, clip) < Area(ink)) {
      Report(path, "clipped",
             "ink " + Describe(ink) + " cut by " + std::string(parent->GetName().c_str()) + " " + Describe(clip));
      return;
    }
  }
}

void CLayoutCheck::CheckCovering(const SStageMapping& mapping, libvint::CTextField& field, const std::string& path,
                                 const platform::SRect& ink) {
  // What its own later siblings draw, and those of each parent: a bar laid
  // over a page's lower rows hides them as much as a badge over a label.
  libvint::CDisplayObject* child = &field;
  for (libvint::CDisplayObject* parent = field.GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (ReportCovering(mapping, *parent, *child, path, ink)) return;
    child = parent;
  }
}

bool CLayoutCheck::ReportCovering(const SStageMapping& mapping, libvint::CDisplayObject& parent,
                                  libvint::CDisplayObject& child, const std::string& path, const platform::SRect& ink) {
  bool later = false;
  for (int32_t i = 0; i < parent.GetNumChildren(); ++i) {
    libvint::CDisplayObject* sibling = parent.GetChildObjectAt(i);
    if (sibling == &child) {
      later = true;
      continue;
    }
    if (!later || sibling == nullptr) continue;
    std::vector<libvint::CDisplayObject*> drawn;
    CollectDrawn(*sibling, 1.0f, drawn);
    for (libvint::CDisplayObject* piece : drawn) {
      const int64_t covered = OverlapArea(ink, ClippedRect(mapping, *piece, *sibling));
      if (covered < kCoveredShare * static_cast<double>(Area(ink))) continue;
      const std::string name =
          piece->GetName().empty() ? std::string(sibling->GetName().c_str()) : piece->GetName().c_str();
      Report(path, "covered", Format("%.0f%% of its ink under ", 100.0 * covered / Area(ink)) + name);
      return true;
    }
  }
  return false;
}

void CLayoutCheck::CheckContrast(libvint::CTextField&, const std::string& path,
                                 const std::vector<platform::SRect>& glyphs, const platform::SRect& ink) {
  const auto inFrame = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < m_frame.width && y < m_frame.height;
  };
  const auto pixel = [&](int32_t x, int32_t y) {
    return &m_frame.pixels[(static_cast<size_t>(y) * m_frame.width + x) * 4];
  };
  // The background: the ring of pixels just around the text, by its median luminance.
  std::vector<std::pair<double, const uint8_t*>> ring;
  constexpr int32_t kRing = 2;
  for (int32_t y = ink.top - kRing; y < ink.bottom + kRing; ++y) {
    for (int32_t x = ink.left - kRing; x < ink.right + kRing; ++x) {
      const bool inside = x >= ink.left && x < ink.right && y >= ink.top && y < ink.bottom;
      if (inside || !inFrame(x, y)) continue;
      ring.emplace_back(Luminance(pixel(x, y)), pixel(x, y));
    }
  }
  if (ring.empty()) return;
  std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const uint8_t* background = ring[ring.size() / 2].second;
  // The text: its glyphs' pixels furthest from the background, past the
  // anti-aliased edges (the 95th percentile of the distance).
  std::vector<std::pair<double, const uint8_t*>> inked;
  const double backgroundLuminance = Luminance(background);
  for (const platform::SRect& glyph : glyphs) {
    for (int32_t y = glyph.top; y < glyph.bottom; ++y) {
      for (int32_t x = glyph.left; x < glyph.right; ++x) {
        if (inFrame(x, y)) inked.emplace_back(std::abs(Luminance(pixel(x, y)) - backgroundLuminance), pixel(x, y));
      }
    }
  }
  if (inked.size() < 4) return;
  const size_t at = inked.size() * 95 / 100;
  std::nth_element(inked.begin(), inked.begin() + at, inked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const double ratio = ContrastRatio(inked[at].second, background);
  if (ratio < kMinimumContrast) Report(path, "contrast", Format("%.2f:1 < 4.5:1", ratio));
}

void CLayoutCheck::CheckCaption(const SStageMapping& mapping, libvint::CDisplayObject& object,
                                const std::string& path) {
  auto& button = static_cast<libvint::CButton&>(object);
  const std::shared_ptr<libvint::CTextField>& caption = button.GetTextPart();
  if (!caption || !caption->IsVisible() || Trimmed(Plain(caption->GetText().c_str())).empty()) return;
  // The label is the caption with the button's own texts (an amount under
  // "Call"): the block of them stands in the middle.
  platform::SRect label = TextBoundsInWindow(mapping, *caption);
  if (label.IsEmpty()) return;
  for (int32_t i = 1; i < button.GetNumChildren(); ++i) {
    auto* text = dynamic_cast<libvint::CTextField*>(button.GetChildObjectAt(i));
    if (text == nullptr || !text->IsVisible() || Trimmed(Plain(text->GetText().c_str())).empty()) continue;
    label = Union(label, TextBoundsInWindow(mapping, *text));
  }
  const platform::SRect box = WindowRect(mapping, button);
  const double dx = (label.left + label.right) / 2.0 - (box.left + box.right) / 2.0;
  const double dy = (label.top + label.bottom) / 2.0 - (box.top + box.bottom) / 2.0;
  if (std::abs(dx) > kCaptionTolerancePx || std::abs(dy) > kCaptionTolerancePx) {
    Report(path, "caption-centre", Format("caption %+.1f, %+.1f px off centre", dx, dy));
  }
}

void CLayoutCheck::CheckBlankButton(const SStageMapping& mapping, libvint::CDisplayObject& object,
                                    const std::string& path) {
  if (AwaitsLayout(object)) return;
  auto* root = dynamic_cast<libvint::CDisplayObject*>(&mapping.stage->GetStageObject());
  if (root == nullptr) return;
  const platform::SRect window{0, 0, m_frame.width, m_frame.height};
  const platform::SRect clipped = ClippedRect(mapping, object, *root);
  const platform::SRect stageArea = StageArea(mapping);
  const platform::SRect box{std::max(clipped.left, 0), std::max(clipped.top, 0), std::min(clipped.right, window.right),
                            std::min(clipped.bottom, window.bottom)};
  // A shade takes the clicks around a popup: it is no button.
  if (box.IsEmpty() || CoversWindow(box, stageArea)) return;
  for (const platform::SRect& above : *m_drawnAbove) {
    if (2 * OverlapArea(box, above) >= Area(box)) return;
  }
  // A list's row scrolled partly out and a page under a view shown over it
  // are not on screen as a player meets them, as for the texts.
  if (ScrolledPartlyOut(mapping, object, WindowRect(mapping, object)) || UnderAViewAbove(mapping, object, box)) return;
  if (auto* button = dynamic_cast<libvint::CButton*>(&object)) {
    std::vector<libvint::CDisplayObject*> drawn;
    CollectDrawn(*button, 1.0f, drawn);
    const bool showsSomething =
        std::any_of(drawn.begin(), drawn.end(), [&](libvint::CDisplayObject* piece) { return piece != button; });
    if (!showsSomething) {
      Report(path, "blank-button", "no caption and no icon in its " + Describe(box) + " box");
      return;
    }
  }
  if (FlatInFrame(box)) Report(path, "blank-button", "its " + Describe(box) + " box shows one flat colour");
}

bool CLayoutCheck::FlatInFrame(const platform::SRect& rect) const {
  // The box but its edge's pixels, which its placement's rounding shares
  // with what lies around it: a plate's rim, a checkbox's frame or a card's
  // title band shows as much as a caption does.
  const platform::SRect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  if (inner.Width() < 4 || inner.Height() < 4) return false;
  const auto pixel = [&](int32_t x, int32_t y) {
    return &m_frame.pixels[(static_cast<size_t>(y) * m_frame.width + x) * 4];
  };
  uint8_t plate[3];
  for (int32_t channel = 0; channel < 3; ++channel) {
    std::vector<uint8_t> values;
    for (int32_t y = inner.top; y < inner.bottom; ++y) {
      for (int32_t x = inner.left; x < inner.right; ++x) values.push_back(pixel(x, y)[channel]);
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    plate[channel] = values[values.size() / 2];
  }
  int32_t stray = 0;
  for (int32_t y = inner.top; y < inner.bottom; ++y) {
    for (int32_t x = inner.left; x < inner.right; ++x) {
      const uint8_t* at = pixel(x, y);
      for (int32_t channel = 0; channel < 3; ++channel) {
        if (std::abs(at[channel] - plate[channel]) <= kFlatTolerance) continue;
        if (++stray >= kShownPixels) return false;
        break;
      }
    }
  }
  return true;
}

void CLayoutCheck::CheckVeils(const std::vector<SStageMapping>& mappings) {
  // The veil up, and what its popup and the popups stacked on it draw: a
  // later layer that draws over none of it is the screen's beneath.
  std::string veil;
  std::vector<platform::SRect> popup;
  // The popups' stages, after the screen's own first one.
  for (size_t i = 1; i < mappings.size(); ++i) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&mappings[i].stage->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    const std::string stagePath = "s" + std::to_string(i);
    const platform::SRect area = StageArea(mappings[i]);
    for (int32_t at = 0; Shown(*root) && at < root->GetNumChildren(); ++at) {
      libvint::CDisplayObject* layer = root->GetChildObjectAt(at);
      if (layer == nullptr) continue;
      const std::string path = PathOf(stagePath, *layer, at);
      const auto place = [&](libvint::CDisplayObject& piece) { return ClippedRect(mappings[i], piece, *layer); };
      std::vector<platform::SRect> pieces;
      std::vector<libvint::CDisplayObject*> drawn;
      CollectDrawn(*layer, root->GetAlpha(), drawn);
      for (libvint::CDisplayObject* piece : drawn) {
        // A text by its lines: a question's wide box reaches over the strip
        // its words leave free.
        auto* text = dynamic_cast<libvint::CTextField*>(piece);
        const platform::SRect rect = text != nullptr ? TextBoundsInWindow(mappings[i], *text) : place(*piece);
        if (!rect.IsEmpty() && !CoversWindow(rect, area)) pieces.push_back(rect);
      }
      if (libvint::CDisplayObject* shade = FindVeil(*layer, root->GetAlpha(), place, area)) {
        const std::string name = shade->GetName().c_str();
        veil = path + (shade == layer || name.empty() ? "" : " (" + name + ")");
        popup = pieces;
        continue;
      }
      if (veil.empty() || pieces.empty()) continue;
      const bool stacked = std::any_of(pieces.begin(), pieces.end(), [&](const platform::SRect& piece) {
        return std::any_of(popup.begin(), popup.end(),
                           [&](const platform::SRect& under) { return OverlapArea(piece, under) > 0; });
      });
      if (stacked) {
        popup.insert(popup.end(), pieces.begin(), pieces.end());
        continue;
      }
      ReportAboveVeil(mappings[i], *layer, path, veil);
    }
    root->Unlock();
  }
}

void CLayoutCheck::ReportAboveVeil(const SStageMapping& mapping, libvint::CDisplayObject& layer,
                                   const std::string& path, const std::string& veil) {
  // Each of its controls, or the layer where it holds none.
  bool reported = false;
  std::function<void(libvint::CDisplayObject&, const std::string&)> walk = [&](libvint::CDisplayObject& object,
                                                                               const std::string& at) {
    if (!Shown(object)) return;
    if (IsButton(object)) {
      Report(at, "above-veil", "drawn undimmed over the veil " + veil + " at " + Describe(WindowRect(mapping, object)));
      reported = true;
      return;
    }
    for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
      if (libvint::CDisplayObject* child = object.GetChildObjectAt(i)) walk(*child, PathOf(at, *child, i));
    }
  };
  walk(layer, path);
  if (!reported) {
    Report(path, "above-veil", "drawn undimmed over the veil " + veil + " at " + Describe(WindowRect(mapping, layer)));
  }
}

void CLayoutCheck::CheckTitle(const std::vector<SStageMapping>& mappings) {
  const std::string title = Trimmed(*m_context.title);
  if (title.empty()) {
    Report("window", "window-title", "the window's _NET_WM_NAME is empty");
    return;
  }
  if (!m_context.table) return;
  // A poker table's info line names its game.
  std::string game;
  for (const SStageMapping& mapping : mappings) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&mapping.stage->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    auto* field = dynamic_cast<libvint::CTextField*>(mapping.stage->FindObjectByName("textGameTypeInfo"));
    if (field != nullptr && game.empty()) game = Trimmed(Plain(field->GetText().c_str()));
    root->Unlock();
  }
  if (game.empty()) return;
  if (!ContainsIgnoringCase(title, game)) {
    Report("window", "window-title", "\"" + title + "\" does not name the table's game \"" + game + "\"");
  }
  if (!HasStakeFigure(title)) Report("window", "window-title", "\"" + title + "\" shows no stake");
}

void CLayoutCheck::CheckTableParts(const std::vector<SStageMapping>& mappings) {
  std::vector<STablePart> panels;
  std::vector<STablePart> infoLines;
  std::vector<STablePart> guarded;
  for (size_t i = 0; i < mappings.size(); ++i) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&mappings[i].stage->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    for (const STablePart& part : FindTableParts(*root)) {
      STablePart placed = part;
      placed.path = "s" + std::to_string(i) + part.path;
      // A part's place is what it draws: a card object has no size of its own.
      std::vector<libvint::CDisplayObject*> drawn;
      CollectDrawn(*part.object, 1.0f, drawn);
      for (libvint::CDisplayObject* piece : drawn) placed.rect = Union(placed.rect, WindowRect(mappings[i], *piece));
      if (part.projected) placed.rect = StageToWindow(mappings[i], part.stageRect);
      // A seat without a bet draws nothing where its bet would lie.
      if (placed.rect.IsEmpty() && part.kind != ETablePart::kBet) placed.rect = WindowRect(mappings[i], *part.object);
      if (part.kind == ETablePart::kSeatPlate) CheckSeatTexts(mappings[i], *part.object, placed.path);
      if (part.kind == ETablePart::kActionPanel) {
        panels.push_back(placed);
      } else if (part.kind == ETablePart::kInfoLine) {
        infoLines.push_back(placed);
      } else {
        guarded.push_back(placed);
      }
    }
    root->Unlock();
  }
  const auto reportOverlaps = [&](const std::vector<STablePart>& over, const char* rule, bool withBets) {
    for (const STablePart& top : over) {
      for (const STablePart& part : guarded) {
        if (part.rect.IsEmpty() || (part.kind == ETablePart::kBet && !withBets)) continue;
        const int64_t overlap = OverlapArea(top.rect, part.rect);
        if (overlap == 0) continue;
        Report(top.path, rule,
               "over " + part.path + " (" + std::to_string(overlap) + " px of " + Describe(part.rect) + ")");
      }
    }
  };
  reportOverlaps(panels, "panel-overlap", false);
  reportOverlaps(infoLines, "info-overlap", true);
}

void CLayoutCheck::CheckSeatTexts(const SStageMapping& mapping, libvint::CDisplayObject& seat,
                                  const std::string& path) {
  const platform::SRect box = WindowRect(mapping, seat);
  if (box.IsEmpty()) return;
  std::vector<std::pair<libvint::CTextField*, std::string>> fields;
  CollectSeatFields(seat, path, fields);
  for (const auto& [field, fieldPath] : fields) {
    // The texts laid on the plate: the badges that sit across its edge are not.
    const platform::SRect own = WindowRect(mapping, *field);
    if (own.left < box.left || own.top < box.top || own.right > box.right || own.bottom > box.bottom) continue;
    for (const platform::SRect& glyph : GlyphRects(mapping, *field)) {
      if (InPlateFace(box, glyph)) continue;
      Report(fieldPath, "seat-text-outside",
             "glyph " + Describe(glyph) + " past the face of the plate " + Describe(box));
      break;
    }
  }
}

void CLayoutCheck::Report(const std::string& path, const std::string& rule, const std::string& figure) {
  m_findings.push_back({m_context.screen, path, rule, figure});
}

platform::SRect CLayoutCheck::WindowRect(const SStageMapping& mapping, const libvint::CDisplayObject& object) {
  libvint::SRect bounds{};
  object.GetBounds(&mapping.stage->GetStageObject(), bounds);
  return StageToWindow(mapping, bounds);
}

platform::SRect CLayoutCheck::StageArea(const SStageMapping& mapping) const {
  const libvint::SSize size = mapping.stage->GetStageObjectSize();
  const platform::SRect area = StageToWindow(mapping, {0, 0, size.width, size.height});
  return {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, m_frame.width),
          std::min(area.bottom, m_frame.height)};
}

platform::SRect CLayoutCheck::StageToWindow(const SStageMapping& mapping, const libvint::SRect& bounds) {
  const auto x = [&](int32_t at) { return mapping.left + static_cast<int32_t>(std::lround(at * mapping.scaleX)); };
  const auto y = [&](int32_t at) { return mapping.top + static_cast<int32_t>(std::lround(at * mapping.scaleY)); };
  return {x(bounds.left), y(bounds.top), x(bounds.right), y(bounds.bottom)};
}

platform::SRect CLayoutCheck::ClippedRect(const SStageMapping& mapping, libvint::CDisplayObject& piece,
                                          libvint::CDisplayObject& top) {
  platform::SRect rect = WindowRect(mapping, piece);
  for (libvint::CDisplayObject* at = &piece; at != nullptr && !rect.IsEmpty(); at = at->GetParent()) {
    if (at->HasClipRect() || at->IsClipToOwnArea()) {
      const platform::SRect clip = WindowRect(mapping, *at);
      rect = {std::max(rect.left, clip.left), std::max(rect.top, clip.top), std::min(rect.right, clip.right),
              std::min(rect.bottom, clip.bottom)};
      if (rect.right <= rect.left || rect.bottom <= rect.top) return {};
    }
    if (at == &top) break;
  }
  return rect;
}

platform::SRect CLayoutCheck::TextBoundsInWindow(const SStageMapping& mapping, libvint::CTextField& field) {
  const libvint::SRect bounds = field.GetTextBounds();
  if (bounds.right <= bounds.left) return {};
  const platform::gpu::SMatrix4 toStage = field.GetTransformationMatrix();
  const platform::gpu::SFloat4 a =
      MulColumn(toStage, {static_cast<float>(bounds.left), static_cast<float>(bounds.top), 0.0f, 1.0f});
  const platform::gpu::SFloat4 b =
      MulColumn(toStage, {static_cast<float>(bounds.right), static_cast<float>(bounds.bottom), 0.0f, 1.0f});
  const auto x = [&](float at) { return mapping.left + static_cast<int32_t>(std::lround(at * mapping.scaleX)); };
  const auto y = [&](float at) { return mapping.top + static_cast<int32_t>(std::lround(at * mapping.scaleY)); };
  return {x(std::min(a.x, b.x)), y(std::min(a.y, b.y)), x(std::max(a.x, b.x)), y(std::max(a.y, b.y))};
}

std::vector<platform::SRect> CLayoutCheck::GlyphRects(const SStageMapping& mapping, libvint::CTextField& field) {
  const platform::gpu::SMatrix4 toStage = field.GetTransformationMatrix();
  std::vector<platform::SRect> rects;
  for (const libvint::SRect& glyph : field.GetGlyphRects()) {
    if (glyph.bottom <= glyph.top || glyph.right <= glyph.left) continue;
    const platform::gpu::SFloat4 a =
        MulColumn(toStage, {static_cast<float>(glyph.left), static_cast<float>(glyph.top), 0.0f, 1.0f});
    const platform::gpu::SFloat4 b =
        MulColumn(toStage, {static_cast<float>(glyph.right), static_cast<float>(glyph.bottom), 0.0f, 1.0f});
    const auto x = [&](float at) { return mapping.left + static_cast<int32_t>(std::lround(at * mapping.scaleX)); };
    const auto y = [&](float at) { return mapping.top + static_cast<int32_t>(std::lround(at * mapping.scaleY)); };
    rects.push_back({x(std::min(a.x, b.x)), y(std::min(a.y, b.y)), x(std::max(a.x, b.x)), y(std::max(a.y, b.y))});
  }
  return rects;
}
