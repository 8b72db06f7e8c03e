#include "libvint/display/text_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/frame_layout.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_layout.h"
#include "tests/libvint/display/text_field_fixture.h"

namespace libvint {
namespace {

int32_t Spec(int32_t size, int32_t mode) { return MeasureSpec::MakeMeasureSpec(size, mode); }

CTndVariant Colors(std::initializer_list<uint64_t> values) {
  CTndVariant colors;
  for (const uint64_t value : values) colors.PushBack(value);
  return colors;
}

TEST_F(CTextFieldTest, TheTextCreatorReadsTheFieldsKeys) {
  CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  CTndVariant record;
  record.SetKey("type", "text");
  record.SetKey("name", "title");
  record.SetKey("text", "{c2}Hi{d} there");
  record.SetKey("font", "mono");
  record.SetKey("font_size", 20);
  record.SetKey("align", "hcenter|vcenter");
  record.SetKey("color", uint32_t{0xFF102030});
  record.SetKey("text_colors_data", Colors({0xFFFF0000, 0xFF00FF00}));

  const std::shared_ptr<CDisplayObject> object = creator.CreateObject(record);
  auto* const field = dynamic_cast<CTextField*>(object.get());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(object->QueryKind(kQueryKindTextField), static_cast<ITextField*>(field));
  EXPECT_EQ(object->GetName(), "title");
  EXPECT_EQ(field->GetText(), "{c2}Hi{d} there");
  EXPECT_EQ(field->GetFont(), "mono");
  EXPECT_EQ(field->GetFontSize(), 20);
  EXPECT_EQ(field->GetAlign(), kTextAlignHCenter | kTextAlignVCenter);
  EXPECT_EQ(field->GetTextColor(), 0xFF102030u);
  EXPECT_EQ(field->GetColor(), 0xFF102030u) << "the text colour is the object's colour";
  EXPECT_EQ(field->GetTextColors(), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00}));
  EXPECT_NE(field->GetFontFace(), nullptr) << "the font comes from the assets manager";

  field->SetTextColor(0xFF0000FF);
  EXPECT_EQ(field->GetColor(), 0xFF0000FFu);
}

// Only the definitions language's own key turns wrapping on; a field without
// a width of its own keeps one line.
TEST_F(CTextFieldTest, TheDefinitionsWordwrapKeyWrapsTheTextAtTheFieldsWidth) {
  CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  const int32_t fiveChars = static_cast<int32_t>(std::ceil(5 * Advance()));
  struct SCase {
    const char* key;
    bool value;
    int32_t width;
    bool wraps;
    int32_t lines;
  };
  const SCase cases[] = {
      {"wordwrap", true, fiveChars, true, 3}, {"wordwrap", false, fiveChars, false, 1},
      {nullptr, false, fiveChars, false, 1},  {"word_wrap", true, fiveChars, false, 1},
      {"wordwrap", true, 0, true, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "no key");
    CTndVariant record;
    record.SetKey("type", "text");
    record.SetKey("text", "aaaa bbbb cccc");
    record.SetKey("font", "mono");
    record.SetKey("font_size", static_cast<int32_t>(kSize));
    if (c.key) record.SetKey(c.key, c.value);
    const std::shared_ptr<CDisplayObject> object = creator.CreateObject(record);
    auto* const field = dynamic_cast<CTextField*>(object.get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->IsWordWrap(), c.wraps);
    field->SetSize(c.width, 5 * LineHeight());
    EXPECT_EQ(field->GetLineCount(), c.lines);
  }
}

TEST_F(CTextFieldTest, FontSizesWithAUnitFollowTheViewportOrTheParent) {
  auto parent = std::make_shared<CDisplayObject>();
  parent->SetSize(40, 80);
  m_stage->SetSize(300, 200);
  m_stage->AddChild(parent);
  auto field = Field("x");
  parent->AddChild(field);
  struct SCase {
    const char* text;
    bool accepted;
    uint16_t pixels;
  };
  const SCase cases[] = {
      {"18", true, 18},    {" 12.6 ", true, 13}, {"10vw", true, 30},  {"10VH", true, 20},
      {"50pw", true, 20},  {"25 ph", true, 20},  {"7.5vw", true, 23}, {"abc", false, 23},
      {"12em", false, 23}, {"", false, 23},      {"-5", true, 0},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(field->SetFontSizeText(c.text), c.accepted) << c.text;
    EXPECT_EQ(field->GetFontSize(), c.pixels) << c.text;
  }
  field->SetFontSizeText("10vw");
  m_stage->SetSize(500, 200);
  EXPECT_EQ(field->GetFontSize(), 50) << "resolved against the viewport as it is now";
  field->SetFontSize(9);
  EXPECT_EQ(field->GetFontSize(), 9);
}

TEST_F(CTextFieldTest, ALanguageIdShowsTheLocalizersTextAndFollowsItsChanges) {
  CLangLocalizer localizer;
  ASSERT_TRUE(localizer.LoadBuffer("{ lobby: { title: \"Lobby\" } }", "en_US", false));
  TndSetLocalizerOverride(&localizer);
  auto field = Field("");
  m_stage->AddChild(field);

  field->SetLangIdText("lobby.title");
  EXPECT_EQ(field->GetText(), "Lobby");
  EXPECT_EQ(field->GetLangIdText(), "lobby.title");
  ASSERT_TRUE(localizer.LoadBuffer("{ lobby: { title: \"Salle\" } }", "fr_FR", false));
  EXPECT_EQ(field->GetText(), "Salle") << "the new language's text";

  // A load on another thread reaches the field under the tree's lock.
  std::thread loader([&] { localizer.LoadBuffer("{ lobby: { title: \"Sala\" } }", "es_ES", false); });
  loader.join();
  m_stage->Lock();
  EXPECT_EQ(field->GetText(), "Sala");
  m_stage->Unlock();

  field->SetText("Fixed");
  ASSERT_TRUE(localizer.LoadBuffer("{ lobby: { title: \"Lobby\" } }", "en_US", false));
  EXPECT_EQ(field->GetText(), "Fixed") << "a plain text stops following the id";
  EXPECT_TRUE(field->GetLangIdText().empty());

  field->SetLangIdText("lobby.missing");
  EXPECT_EQ(field->GetText(), "lobby.missing") << "a missing id shows itself";
  field->SetLangIdText("");
  EXPECT_TRUE(field->GetText().empty());
  TndSetLocalizerOverride(nullptr);
}

// A field that goes takes its language listener off the localizer, so that
// pages built again and again do not pile up listeners there until the next
// language load.
TEST_F(CTextFieldTest, AFieldFollowingALanguageIdLeavesTheLocalizersListenersWhenItGoes) {
  CLangLocalizer localizer;
  ASSERT_TRUE(localizer.LoadBuffer("{ lobby: { title: \"Lobby\" } }", "en_US", false));
  TndSetLocalizerOverride(&localizer);
  {
    auto field = Field("");
    field->SetLangIdText("lobby.title");
    ASSERT_EQ(field->GetText(), "Lobby");
    EXPECT_TRUE(localizer.HasEventListener(CLangLocalizer::kEventLanguageLoaded));
  }
  EXPECT_FALSE(localizer.HasEventListener(CLangLocalizer::kEventLanguageLoaded));
  TndSetLocalizerOverride(nullptr);
}

// "[name]:id" is a text of the localizer registered under name, as a
// promotion game's info bar names its own texts; an unknown name or id falls
// back to the default localizer, and a missing text shows the whole id.
TEST_F(CTextFieldTest, ALanguageIdNamingALocalizerShowsThatLocalizersText) {
  CLangLocalizer* game = CBoss::GetInstance()->GetOrCreateLocalizer("fieldTestGameTexts");
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->LoadBuffer("{ penalty: { kick: \"Pick a zone\" } }", "en_US", false));
  CLangLocalizer fallback;
  ASSERT_TRUE(fallback.LoadBuffer("{ penalty: { kick: \"Default kick\" } }", "en_US", false));
  TndSetLocalizerOverride(&fallback);
  auto field = Field("");
  m_stage->AddChild(field);
  const struct {
    const char* langId;
    const char* shown;
  } cases[] = {
      {"[fieldTestGameTexts]:penalty.kick", "Pick a zone"},
      {"penalty.kick", "Default kick"},
      {"[noSuchLocalizer]:penalty.kick", "[noSuchLocalizer]:penalty.kick"},
      {"[fieldTestGameTexts]:penalty.missing", "[fieldTestGameTexts]:penalty.missing"},
      {"[]:penalty.kick", "[]:penalty.kick"},
      {"[fieldTestGameTexts]", "[fieldTestGameTexts]"},
  };
  for (const auto& c : cases) {
    field->SetLangIdText(c.langId);
    EXPECT_EQ(field->GetText(), c.shown) << c.langId;
  }
  TndSetLocalizerOverride(nullptr);
}

TEST_F(CTextFieldTest, MetricsAreTheLayoutsOffsetByThePadding) {
  auto field = Field("ab\ncd");
  field->SetPadding(3, 5, 0, 0);
  field->SetSize(200, 100);
  STextLayoutResult expected;
  ASSERT_TRUE(CTextLayout::Layout(*m_face, kSize, "ab\ncd", {197, 95, 0, false, false}, expected));

  EXPECT_EQ(field->GetLineCount(), 2);
  EXPECT_EQ(field->GetLineHeight(), LineHeight());
  const SRect bounds = field->GetTextBounds();
  EXPECT_EQ(bounds.left, 3);
  EXPECT_EQ(bounds.top, 5);
  EXPECT_EQ(bounds.bottom, 5 + 2 * LineHeight());
  EXPECT_EQ(bounds.right, 3 + static_cast<int32_t>(std::lround(2 * Advance())));
  const std::vector<SRect> rects = field->GetGlyphRects();
  ASSERT_EQ(rects.size(), 4u) << "no rectangle for the line feed";
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_EQ(rects[i].left, static_cast<int32_t>(std::lround(expected.glyphs[i].rect.left + 3)));
    EXPECT_EQ(rects[i].top, static_cast<int32_t>(std::lround(expected.glyphs[i].rect.top + 5)));
  }
  EXPECT_GE(rects[2].top, 5 + LineHeight()) << "the second line lies below the first";

  field->SetAlign(kTextAlignRight);
  EXPECT_EQ(field->GetTextBounds().right, 200) << "a setting lays the text out again";
  field->SetSize(100, 100);
  EXPECT_EQ(field->GetTextBounds().right, 100) << "so does a new size";
}

// The edit box indexes the rectangles by its wide text's units.
TEST_F(CTextFieldTest, GlyphRectsFollowTheWideTextsUnits) {
  const std::string text =
      "a\xF0\x9F\x98\x80"
      "b c";
  auto field = Field(text);
  field->SetWordWrap(true);
  field->SetSize(static_cast<int32_t>(std::ceil(3.5f * Advance())), 100);
  const std::vector<SRect> rects = field->GetGlyphRects();
  ASSERT_EQ(field->GetLineCount(), 2);
  ASSERT_EQ(rects.size(), TndUtf8ToWide(text.c_str()).size() - 1) << "all units but the wrap space";
  EXPECT_LT(rects[1].left, rects[1].right);
  EXPECT_EQ(rects[2], (SRect{rects[1].right, rects[1].top, rects[1].right, rects[1].bottom}))
      << "the pair's second unit has a zero-width rectangle at the glyph's right edge";
  EXPECT_GE(rects[3].left, rects[2].right) << "b follows the pair";
  EXPECT_GE(rects[4].top, LineHeight()) << "c starts the second line";
}

TEST_F(CTextFieldTest, WithoutTextOrFontThereAreNoMetrics) {
  auto empty = Field("");
  auto unknown = Field("abc");
  unknown->SetFont("nosuchfont");
  auto sizeless = Field("abc");
  sizeless->SetFontSize(0);
  for (CTextField* field : {empty.get(), unknown.get(), sizeless.get()}) {
    field->SetPadding(4, 6, 0, 0);
    EXPECT_EQ(field->GetLineCount(), 0);
    EXPECT_EQ(field->GetLineHeight(), 0);
    const SRect bounds = field->GetTextBounds();
    EXPECT_EQ(bounds, (SRect{4, 6, 4, 6})) << "all edges equal";
    EXPECT_TRUE(field->GetGlyphRects().empty());
    STextMeasureRequest request;
    EXPECT_FALSE(field->MeasureText(field == empty.get() ? "" : "abc", request));
  }
  STextMeasureRequest request;
  EXPECT_FALSE(Field("abc")->MeasureText("", request)) << "an empty text";
}

// A wrap_content field measured before its font loaded has no size; once
// the font is there the field asks for a layout, which sizes it around its
// text (else it stays an empty box and draws nothing).
TEST_F(CTextFieldTest, AFontThatLoadsLaterIsPickedUpAndSizesTheField) {
  auto frame = CFrameLayout::Create();
  auto field = Field("abc");
  field->SetFont("late");
  field->GetLayoutParams()->m_layoutWidth = kLayoutWrapContent;
  field->GetLayoutParams()->m_layoutHeight = kLayoutWrapContent;
  frame->AddChild(field);
  frame->Measure(Spec(300, MeasureSpec::EXACTLY), Spec(100, MeasureSpec::EXACTLY));
  frame->Layout(0, 0, 300, 100);
  EXPECT_EQ(field->GetWidth(), 0);
  EXPECT_EQ(field->GetLineCount(), 0);
  EXPECT_FALSE(frame->IsLayoutRequested());

  ASSERT_TRUE(LoadFont("late", "DejaVuSansMono.ttf"));
  EXPECT_EQ(field->GetLineCount(), 1);
  EXPECT_TRUE(frame->IsLayoutRequested()) << "the font's arrival asks for a layout";
  frame->Measure(Spec(300, MeasureSpec::EXACTLY), Spec(100, MeasureSpec::EXACTLY));
  frame->Layout(0, 0, 300, 100);
  EXPECT_EQ(field->GetWidth(), static_cast<int32_t>(std::ceil(3 * Advance())));
  EXPECT_EQ(field->GetHeight(), LineHeight());

  // A field whose font was there from the start asks for nothing more.
  auto other = Field("abc");
  frame->AddChild(other);
  frame->Measure(Spec(300, MeasureSpec::EXACTLY), Spec(100, MeasureSpec::EXACTLY));
  frame->Layout(0, 0, 300, 100);
  EXPECT_EQ(other->GetLineCount(), 1);
  EXPECT_FALSE(frame->IsLayoutRequested());
}

TEST_F(CTextFieldTest, MeasureTextLaysOutWithTheFieldsSettingsWithoutChangingIt) {
  auto field = Field("one");
  field->SetWordWrap(true);
  field->SetSize(300, 100);
  const int32_t fourChars = static_cast<int32_t>(std::ceil(4 * Advance()));
  STextMeasureRequest request;
  request.width = fourChars;
  ASSERT_TRUE(field->MeasureText("aaa bbb ccc", request));
  EXPECT_EQ(request.lineCount, 3) << "wrapped within the request's width";
  EXPECT_EQ(request.lineHeight, LineHeight());
  EXPECT_EQ(request.bounds.bottom - request.bounds.top, 3 * LineHeight());
  EXPECT_EQ(field->GetText(), "one");
  EXPECT_EQ(field->GetLineCount(), 1);

  field->SetWordWrap(false);
  ASSERT_TRUE(field->MeasureText("aaa bbb ccc", request));
  EXPECT_EQ(request.lineCount, 1) << "the field's own wrap setting applies";
}

TEST_F(CTextFieldTest, TheMeasurePassSizesTheFieldAroundItsText) {
  const int32_t line = LineHeight();
  const auto width = [&](int32_t chars) {
    return static_cast<int32_t>(std::ceil(static_cast<float>(chars) * Advance()));
  };
  struct SCase {
    const char* text;
    bool wrap;
    int32_t widthSpec;
    int32_t expectedWidth;
    int32_t expectedHeight;
  };
  const SCase cases[] = {
      {"abcd", false, Spec(0, MeasureSpec::UNSPECIFIED), width(4) + 6, line + 2},
      {"abcd\nab", false, Spec(500, MeasureSpec::AT_MOST), width(4) + 6, 2 * line + 2},
      {"abcd", false, Spec(20, MeasureSpec::AT_MOST), 20, line + 2},
      {"aaa bbb", true, Spec(width(4) + 6, MeasureSpec::AT_MOST), width(3) + 6, 2 * line + 2},
      {"aaa bbb", true, Spec(90, MeasureSpec::EXACTLY), 90, line + 2},
      {"", false, Spec(0, MeasureSpec::UNSPECIFIED), 6, 2},
  };
  for (const SCase& c : cases) {
    auto field = Field(c.text);
    field->SetPadding(2, 1, 4, 1);
    field->SetWordWrap(c.wrap);
    field->Measure(c.widthSpec, Spec(0, MeasureSpec::UNSPECIFIED));
    EXPECT_EQ(field->GetMeasuredWidth(), c.expectedWidth) << c.text;
    EXPECT_EQ(field->GetMeasuredHeight(), c.expectedHeight) << c.text;
  }

  // In a layout, a wrap_content field takes its text's size.
  auto frame = CFrameLayout::Create();
  auto field = Field("abc");
  field->GetLayoutParams()->m_layoutWidth = kLayoutWrapContent;
  field->GetLayoutParams()->m_layoutHeight = kLayoutWrapContent;
  frame->AddChild(field);
  frame->Measure(Spec(300, MeasureSpec::EXACTLY), Spec(100, MeasureSpec::EXACTLY));
  frame->Layout(0, 0, 300, 100);
  EXPECT_EQ(field->GetWidth(), width(3));
  EXPECT_EQ(field->GetHeight(), line);
  field->SetText("abcdef");
  EXPECT_TRUE(field->IsLayoutRequested()) << "a new text asks for a layout";
}

TEST_F(CTextFieldTest, TheNotFitIndicatorCutsTheTextToTheFieldsBox) {
  auto field = Field("aaaa bbbb cccc");
  field->SetWordWrap(true);
  field->SetSize(static_cast<int32_t>(std::ceil(5 * Advance())), LineHeight());
  EXPECT_TRUE(field->IsTextNotFit());
  EXPECT_EQ(field->GetLineCount(), 3) << "all lines without the indicator";
  field->SetShowTextNotFitIndicator(true);
  EXPECT_TRUE(field->IsShowTextNotFitIndicator());
  EXPECT_EQ(field->GetLineCount(), 1);
  EXPECT_TRUE(field->IsTextNotFit());
}

}  // namespace
}  // namespace libvint
