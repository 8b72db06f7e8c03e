#include "libvint/widgets/edit_box_stub.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"

namespace libvint {

namespace {

// Whether the index lies between the two halves of a surrogate pair.
bool SplitsAPair(const TTndString<wchar_t>& text, int32_t index) {
  if (index <= 0 || static_cast<size_t>(index) >= text.size()) return false;
  const auto before = static_cast<uint32_t>(text[static_cast<size_t>(index) - 1]);
  const auto at = static_cast<uint32_t>(text[static_cast<size_t>(index)]);
  return (before & 0xFC00u) == 0xD800u && (at & 0xFC00u) == 0xDC00u;
}

constexpr uint32_t kDefaultAlign = 0x42;
constexpr int32_t kCursorIBeam = 4;
constexpr int32_t kInputFlagPassword = 1;

bool EqualsIgnoringCase(const TTndString<char>& text, const char* name) {
  size_t index = 0;
  for (; name[index] != '\0'; ++index) {
    if (index >= text.size()) return false;
    const auto a = static_cast<unsigned char>(text[index]);
    const auto b = static_cast<unsigned char>(name[index]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return index == text.size();
}

// The value of the first name that matches, else the fallback.
int32_t ParseName(const TTndString<char>& text, std::initializer_list<std::pair<const char*, int32_t>> names,
                  int32_t fallback) {
  for (const auto& [name, value] : names) {
    if (EqualsIgnoringCase(text, name)) return value;
  }
  return fallback;
}

// A definition number as a 32-bit integer: strings through their leading
// digits, floats truncated, booleans 0 or 1, anything else 0.
int32_t IntegerOf(const CTndVariant& value) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_EMPTY:
    case CTndVariant::TYPE_VECTOR:
    case CTndVariant::TYPE_MAP:
    case CTndVariant::TYPE_OPAQUE:
    case CTndVariant::TYPE_SHARED:
      return 0;
    default:
      return value.ToInt32();
  }
}

// A font size that is not a string: integers by their low 16 bits, floats
// truncated, booleans 0 or 1, other types 0.
uint16_t FontSizeOf(const CTndVariant& value) {
  if (!value.IsNumber() && value.GetType() != CTndVariant::TYPE_BOOL) return 0;
  return static_cast<uint16_t>(static_cast<uint64_t>(value.ToInt64()) & 0xFFFFu);
}

}  // namespace

CEditBoxStub::CEditBoxStub() {
  AdvanceEachFrame();
  SetCursor(kCursorIBeam);
  SetTouchable(true);
  SetFocusable(true);
  m_selectionHighlight = CQuad::Create();
  if (m_selectionHighlight) m_selectionHighlight->SetColor(m_selectionColor);
  m_caret = CQuad::Create();
  if (m_caret) {
    m_caret->SetAnchor(0.0f, 0.5f);
    m_caret->SetWidth(std::max(CDevice::GetInstance()->GetDpi(), 0) / 72);
    m_caret->SetColor(m_textColor);
  }
  m_textField = CTextField::Create();
  if (m_textField) {
    m_textFieldInterface = static_cast<ITextField*>(m_textField->QueryKind(kQueryKindTextField));
    m_textFieldInterface->SetAlign(kDefaultAlign);
    m_textField->SetColor(m_textColor);
  }
  m_promptField = CTextField::Create();
  if (m_promptField) {
    m_promptFieldInterface = static_cast<ITextField*>(m_promptField->QueryKind(kQueryKindTextField));
    m_promptFieldInterface->SetAlign(kDefaultAlign);
    AddChildSorted(m_promptField, m_promptField->GetZOrder());
  }
  RefreshText();
}

CEditBoxStub::~CEditBoxStub() = default;

void* CEditBoxStub::QueryKind(int32_t kind) {
  if (kind == kQueryKindEditBox) return static_cast<IEditBox*>(this);
  return CImage::QueryKind(kind);
}

void CEditBoxStub::LoadDefinition(const CTndVariant& record) {
  CImage::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  const auto has = [&record, &value](const char* key) { return record.TryGet(key, &value); };
  if (has("font")) SetFont(value->GetStringRef());
  if (has("font_size")) LoadFontSize(*value, false);
  if (has("text_color")) SetTextColor(TndParseColor(*value));
  if (has("align")) SetAlign(static_cast<uint32_t>(TndParseTextAlign(value->GetStringRef())));
  if (has("input_mask")) SetInputMask(value->GetStringRef());
  if (has("useInputMaskForEditOnly")) m_useInputMaskForEditOnly = value->ToBool();
  if (has("prompt_color")) SetPromptColor(TndParseColor(*value));
  if (has("prompt_font")) SetPromptFont(value->GetStringRef());
  if (has("prompt_font_size")) LoadFontSize(*value, true);
  if (has("max_chars")) SetMaxChars(IntegerOf(*value));
  if (has("selection_color")) SetSelectionColor(TndParseColor(*value));
  if (has("background_color")) SetBackgroundColor(TndParseColor(*value));
  if (has("input_mode")) SetInputMode(ParseInputMode(value->GetStringRef()));
  if (has("input_flag")) SetInputFlag(ParseInputFlag(value->GetStringRef()));
  if (has("keyboard_return")) SetKeyboardReturn(ParseKeyboardReturn(value->GetStringRef()));
  if (has("text")) SetText(value->GetStringRef());
  if (has("prompt_text")) SetPromptText(value->GetStringRef());
  if (has("langid_prompt")) SetLangIdPrompt(value->GetStringRef());
  if (has("select_all_on_focusing_click")) SetSelectAllOnFocusingClick(value->ToBool());
  if (has("showTextNotFitIndicator")) {
    m_showTextNotFitIndicator = value->ToBool();
    if (m_textFieldInterface) m_textFieldInterface->SetShowTextNotFitIndicator(m_showTextNotFitIndicator);
    if (m_promptFieldInterface) m_promptFieldInterface->SetShowTextNotFitIndicator(m_showTextNotFitIndicator);
  }
  if (has("editModeDynamicResize")) m_editModeDynamicResize = value->ToBool();
  if (has("cursorHeightRelative")) {
    const float relative = value->ToFloat();
    m_cursorHeightRelative = relative > 0.0f && relative <= 1.0f ? relative : 1.0f;
  }
  if (has("exitByEscKey")) m_exitByEscKey = value->ToBool();
  if (has("keysIgnoreHandling") && value->GetType() == CTndVariant::TYPE_VECTOR) {
    m_keysIgnoreHandling.clear();
    for (const TndVariantPtr& key : value->GetVector()) {
      m_keysIgnoreHandling.push_back(static_cast<uint8_t>(key ? IntegerOf(*key) & 0xFF : 0));
    }
  }
  if (has("multiline")) m_multiline = value->ToBool();
  if (has("wordwrap")) {
    m_wordWrap = value->ToBool();
    if (m_textFieldInterface) m_textFieldInterface->SetWordWrap(m_wordWrap);
  }
  if (has("autoScroll")) {
    m_autoScroll = value->ToBool();
    if (m_autoScroll) {
      m_editModeDynamicResize = false;
      SetClipToOwnArea(true);
      if (IsMultiLineBox() && has("scrollbarvert")) LoadScrollBar(*value);
    }
  }
}

void CEditBoxStub::LoadFontSize(const CTndVariant& value, bool prompt) {
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    prompt ? SetPromptFontSizeText(value.GetStringRef()) : SetFontSizeText(value.GetStringRef());
    return;
  }
  prompt ? SetPromptFontSize(FontSizeOf(value)) : SetFontSize(FontSizeOf(value));
}

void CEditBoxStub::LoadScrollBar(const CTndVariant& record) {
  if (record.GetType() != CTndVariant::TYPE_MAP || record.Count() == 0) return;
  CBoss* boss = CBoss::FindInstance();
  CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
  std::shared_ptr<CDisplayObject> bar = creator ? creator->CreateFromDefinition(record) : nullptr;
  if (!bar) return;
  bar->SetVisible(false);
  CLayoutParams& params = *bar->GetLayoutParams();
  params.m_gravity = (params.m_gravity & ~2) | 1 | 4;
  m_scrollBarListener =
      CEventListener::Create("scrollbar.pos_changed", [this](IEvent* event) { OnScrollBarPosChanged(event); });
  bar->AddEventListener(m_scrollBarListener);
  bar->SetParent(this);
  if (auto* stage = dynamic_cast<CStage*>(GetStage())) bar->SetStage(stage);
  m_scrollBar = std::move(bar);
}

int32_t CEditBoxStub::ParseInputMode(const TTndString<char>& text) {
  return ParseName(text, {{"any", 0}, {"email", 1}, {"numeric", 2}, {"phone", 3}, {"url", 4}, {"decimal", 5}}, 6);
}

int32_t CEditBoxStub::ParseInputFlag(const TTndString<char>& text) {
  return ParseName(text, {{"password", 1}, {"sensitive", 2}, {"caps_word", 3}, {"caps_sentence", 4}, {"caps_all", 5}},
                   0);
}

int32_t CEditBoxStub::ParseKeyboardReturn(const TTndString<char>& text) {
  return ParseName(text, {{"done", 1}, {"send", 2}, {"search", 3}, {"go", 4}}, 0);
}

void CEditBoxStub::SetText(const TTndString<char>& text) {
  if (text == m_textUtf8) return;
  SetSelection(0, 0, false);
  if (!m_useInputMaskForEditOnly && !m_inputMask.Matches(text)) return;
  TTndString<wchar_t> wide = StripLineBreaks(TndUtf8ToWide(text));
  if (m_maxChars > 0 && wide.size() > static_cast<size_t>(m_maxChars)) {
    wide.resize(static_cast<size_t>(m_maxChars));
  }
  ReplaceText(wide);
  RefreshText();
  SetCaret(TextLength());
}

void CEditBoxStub::SetFont(const TTndString<char>& fontName) {
  if (fontName == m_fontName) return;
  m_fontName = fontName;
  m_lineHeight = 0;
  if (m_textFieldInterface) m_textFieldInterface->SetFont(fontName);
}

void CEditBoxStub::SetFontSizeText(const TTndString<char>& text) {
  m_lineHeight = 0;
  if (m_textFieldInterface) m_textFieldInterface->SetFontSizeText(text);
}

void CEditBoxStub::SetFontSize(uint16_t size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  m_lineHeight = 0;
  if (m_textFieldInterface) m_textFieldInterface->SetFontSize(size);
}

void CEditBoxStub::SetTextColor(uint32_t argb) {
  if (argb == m_textColor) return;
  m_textColor = argb;
  if (m_textField) m_textField->SetColor(argb);
  if (m_caret) m_caret->SetColor(argb);
  Invalidate(true);
}

void CEditBoxStub::SetAlign(uint32_t align) {
  if (align == m_align) return;
  m_align = align;
  if (m_promptFieldInterface) m_promptFieldInterface->SetAlign(static_cast<int32_t>(align));
  Invalidate(true);
}

bool CEditBoxStub::SetInputMask(const TTndString<char>& mask) { return m_inputMask.Set(mask); }

void CEditBoxStub::SetPromptText(const TTndString<char>& text) {
  if (text == m_promptText) return;
  m_promptText = text;
  if (m_promptFieldInterface) m_promptFieldInterface->SetText(text);
  RefreshText();
}

void CEditBoxStub::SetPromptFont(const TTndString<char>& fontName) {
  if (fontName == m_promptFontName) return;
  m_promptFontName = fontName;
  if (m_promptFieldInterface) m_promptFieldInterface->SetFont(fontName);
}

void CEditBoxStub::SetPromptFontSizeText(const TTndString<char>& text) {
  if (m_promptFieldInterface) m_promptFieldInterface->SetFontSizeText(text);
}

void CEditBoxStub::SetPromptFontSize(uint16_t size) {
  if (size == m_promptFontSize) return;
  m_promptFontSize = size;
  if (m_promptFieldInterface) m_promptFieldInterface->SetFontSize(size);
}

void CEditBoxStub::SetPromptColor(uint32_t argb) {
  if (argb == m_promptColor) return;
  m_promptColor = argb;
  if (m_promptField) m_promptField->SetColor(argb);
}

void CEditBoxStub::SetBackgroundTextureByName(const TTndString<char>& name) { SetTextureByName(name); }

void CEditBoxStub::SetBackgroundTexture(const std::shared_ptr<ITexture>& texture) { SetTexture(texture); }

void CEditBoxStub::SetLangIdPrompt(const TTndString<char>& langId) {
  if (langId == m_langIdPrompt) return;
  m_langIdPrompt = langId;
  if (m_promptFieldInterface) m_promptFieldInterface->SetLangIdText(langId);
  RefreshText();
}

void CEditBoxStub::SetMaxChars(int32_t maxChars) {
  if (maxChars == m_maxChars) return;
  m_maxChars = maxChars;
  if (maxChars <= 0 || static_cast<size_t>(maxChars) >= m_text.size()) return;
  ReplaceText(m_text.substr(0, static_cast<size_t>(maxChars)));
  RefreshText();
}

void CEditBoxStub::SetSelectionColor(uint32_t argb) {
  if (argb == m_selectionColor) return;
  m_selectionColor = argb;
  if (m_selectionHighlight) {
    m_selectionHighlight->SetColor(argb);
    for (int32_t index = 0; index < m_selectionHighlight->GetNumChildren(); ++index) {
      m_selectionHighlight->GetChildObjectAt(index)->SetColor(argb);
    }
  }
  RefreshText();
}

void CEditBoxStub::SelectAll() { SetSelection(0, TextLength(), false); }

void CEditBoxStub::SetInputMode(int32_t mode) {
  if (mode == m_inputMode) return;
  m_inputMode = mode;
  RefreshText();
}

void CEditBoxStub::SetInputFlag(int32_t flag) {
  if (flag == m_inputFlag) return;
  m_inputFlag = flag;
  RefreshText();
}

void CEditBoxStub::SetCaretPosition(int32_t index) {
  int32_t caret = index < 0 || index > TextLength() ? TextLength() : index;
  // Between the halves of a surrogate pair the caret goes before the pair,
  // so that nothing typed there splits it.
  if (SplitsAPair(m_text, caret)) --caret;
  SetSelection(caret, caret, false);
  SetCaret(caret);
  if (m_editMode) {
    ScrollToCaret();
    UpdateCaret();
  }
  Invalidate(true);
}

void CEditBoxStub::SetBackgroundColor(uint32_t argb) {
  if (argb == m_backgroundColor) return;
  m_backgroundColor = argb;
  RefreshText();
}

void CEditBoxStub::RefreshText() {
  const bool empty = m_text.empty();
  if (m_textField) m_textField->SetVisible(!empty);
  if (m_textFieldInterface) m_textFieldInterface->SetText(ShownText());
  const IStage* stage = GetStage();
  if (stage && stage->IsLocked()) UpdateGeometryNow();
  if (m_selectionHighlight) m_selectionHighlight->SetVisible(!empty && HasSelection());
  if (m_promptField) m_promptField->SetVisible(empty);
  Invalidate(true);
}

void CEditBoxStub::UpdateGeometryNow() {
  if (m_wordWrap) MeasureSpaceWidth();
  RebuildCharBoxes();
  ScrollToCaret();
  if (m_caret) m_caret->SetHeight(CaretHeight());
  UpdateCaret();
  UpdateScrollBar();
}

void CEditBoxStub::NotifyTextChanged() {
  // A copy: a listener may change the text while the event is dispatched.
  const TTndString<char> text = m_textUtf8;
  DispatchEventWith("editbox.text_changed", false, const_cast<char*>(text.c_str()));
  CTndVariant payload;
  payload.SetKey("text", text);
  PostMessage(kMessageTextChanged, payload);
  Invalidate(true);
}

TTndString<wchar_t> CEditBoxStub::StripLineBreaks(const TTndString<wchar_t>& text) const {
  TTndString<wchar_t> kept;
  kept.reserve(text.size());
  for (const wchar_t unit : text) {
    if (unit == L'\r' || (unit == L'\n' && !m_multiline)) continue;
    kept.push_back(unit);
  }
  return kept;
}

void CEditBoxStub::ReplaceText(const TTndString<wchar_t>& text) {
  m_text = text;
  m_textUtf8 = TndWideToUtf8(m_text);
}

TTndString<char> CEditBoxStub::ShownText() const {
  if (m_inputFlag != kInputFlagPassword) return m_textUtf8;
  return TTndString<char>(m_text.size(), '*');
}

bool CEditBoxStub::Fits(const TTndString<wchar_t>& candidate) {
  if (m_autoScroll || m_editModeDynamicResize || !m_textFieldInterface) return true;
  STextMeasureRequest request;
  request.width = GetWidth();
  request.height = GetHeight();
  if (!m_textFieldInterface->MeasureText(TndWideToUtf8(candidate), request)) return true;
  const int32_t width = request.bounds.right - request.bounds.left;
  const int32_t height = request.bounds.bottom - request.bounds.top;
  return width <= GetWidth() && height <= GetHeight();
}

}  // namespace libvint
