#include "foundation/defparser/definition_parser2.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <tuple>

#include "foundation/defparser/def_numbers.h"
#include "foundation/defparser/internal/def_helpers.h"

namespace tnddefparser {

namespace {

CTndDefinitionParser2::TNameList SplitList(const TTndString<char>& text) {
  CTndDefinitionParser2::TNameList names;
  text.Split(names, ";");
  return names;
}

using TMember = std::pair<TTndString<char>, TndVariantPtr>;

// Objects of up to this many members are ordered on the stack.
constexpr size_t kStackOrderMembers = 64;

// The positions of `count` members in key order, equal keys in the order they
// came; only the positions move.
void OrderByKey(const TMember* members, uint32_t* order, size_t count) {
  const STndKeyLess less;
  for (size_t i = 0; i < count; ++i) {
    order[i] = static_cast<uint32_t>(i);
  }
  if (count > kStackOrderMembers) {
    std::sort(order, order + count, [members, &less](uint32_t a, uint32_t b) {
      if (less(members[a].first, members[b].first)) return true;
      return !less(members[b].first, members[a].first) && a < b;
    });
    return;
  }
  // Most objects are short: a stable insertion sort, which moves nothing
  // when the members came in order.
  for (size_t i = 1; i < count; ++i) {
    const uint32_t moving = order[i];
    const TTndString<char>& key = members[moving].first;
    size_t j = i;
    for (; j > 0 && less(key, members[order[j - 1]].first); --j) {
      order[j] = order[j - 1];
    }
    order[j] = moving;
  }
}

// Moves the members into an empty map in one array of its final size, each
// once; of equal keys the last one's value stays, as storing them one by one
// with replacement would leave it.
void AdoptMembers(TMember* members, size_t count, TndVariantMap& map) {
  uint32_t stackOrder[kStackOrderMembers];
  std::vector<uint32_t> heapOrder;
  uint32_t* order = stackOrder;
  if (count > kStackOrderMembers) {
    heapOrder.resize(count);
    order = heapOrder.data();
  }
  OrderByKey(members, order, count);
  // Equal keys are neighbours in the order, the last one read last; a key
  // not below its follower equals it.
  const STndKeyLess less;
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i + 1 < count && !less(members[order[i]].first, members[order[i + 1]].first)) {
      continue;
    }
    order[kept++] = order[i];
  }
  map.AdoptOrdered(members, order, kept);
}

bool IsBodyEnd(const SDefToken& token) {
  return token.kind == EDefTokenType::End || TndDefIsSymbol(token, ']') || TndDefIsSymbol(token, '}');
}

}  // namespace

CTndDefinitionParser2::CTndDefinitionParser2(const TTndString<char>& path, const TTndString<char>& defines,
                                             const TTndString<char>& includeDirectories)
    : CTndDefinitionParser2(path, SplitList(defines), SplitList(includeDirectories)) {}

CTndDefinitionParser2::CTndDefinitionParser2(const TTndString<char>& path, const TNameList& defines,
                                             const TNameList& includeDirectories)
    : m_rootFileName(path), m_defines(defines.begin(), defines.end()), m_includeDirectories(includeDirectories) {
  m_pendingMembers.reserve(kInlineMembers);
}

CTndDefinitionParser2::CTndDefinitionParser2(const char* text, int length, const TNameSet& defines,
                                             const TNameList& includeDirectories)
    : m_defines(defines), m_includeDirectories(includeDirectories), m_isMemoryText(true) {
  m_pendingMembers.reserve(kInlineMembers);
  SDefSource source;
  source.data = text != nullptr ? text : "";
  const size_t size = length > 0 ? static_cast<size_t>(length) : std::strlen(source.data);
  source.length =
      static_cast<int32_t>(std::min<size_t>(size, static_cast<size_t>(std::numeric_limits<int32_t>::max())));
  PushSource(std::move(source), TTndString<char>());
}

bool CTndDefinitionParser2::ParseVariant(CTndVariant& target) {
  if (!m_isMemoryText) {
    PushSource(OpenSource(m_rootFileName), m_rootFileName);
  }
  ParseExpression(target);
  return true;
}

bool CTndDefinitionParser2::Parse(CTndObject& record) {
  CTndVariant root;
  ParseVariant(root);
  if (root.GetType() != CTndVariant::TYPE_MAP) {
    Raise("Expecting object at root");
  }
  TndVariantMap& entries = record.GetEntries();
  entries.clear();
  entries.swap(*root.GetMapPtr());
  return true;
}

void CTndDefinitionParser2::ParseContent(CTndVariant& target, int mode) {
  if (m_source == nullptr) {
    Raise("No text to parse");
  }
  ParseMembers(target, mode);
}

const CTndDefinitionParser2::TNameList& CTndDefinitionParser2::GetFileNames() const {
  if (m_isMemoryText && m_fileNames.empty()) {
    m_fileNames.emplace_back();
  }
  return m_fileNames;
}

bool CTndDefinitionParser2::IsEndOfInput() const {
  return m_source == nullptr || m_source->position >= m_source->length;
}

void CTndDefinitionParser2::ThrowError(const TTndString<char>& message) {
  const auto [line, fileIndex] = GetCurrentPosition();
  throw CTndDefParserException(message, line, fileIndex);
}

void CTndDefinitionParser2::Raise(const TTndString<char>& message) {
  ThrowError(message);
  // Reached only when an override of ThrowError returns: the parse stops anyway.
  const auto [line, fileIndex] = GetCurrentPosition();
  throw CTndDefParserException(message, line, fileIndex);
}

std::pair<int32_t, int32_t> CTndDefinitionParser2::GetCurrentPosition() const {
  if (m_source == nullptr) {
    return {-1, -1};
  }
  return {m_source->line, m_source->fileIndex};
}

void CTndDefinitionParser2::Fail(const char* format, ...) {
  TTndString<char> message;
  va_list args;
  va_start(args, format);
  message.FormatV(format, args);
  va_end(args);
  Raise(message);
}

void CTndDefinitionParser2::Charge(uint64_t elements) {
  if (elements > m_elementsLeft) {
    Raise("Too many elements");
  }
  m_elementsLeft -= elements;
}

void CTndDefinitionParser2::CheckHeight(int32_t height) {
  if (height > kMaxNesting) {
    Raise("Nesting is too deep");
  }
}

void CTndDefinitionParser2::AddChild(SShape& container, const SShape& child) {
  container.height = std::max(container.height, child.height + 1);
  container.nodes = TndDefSaturatingAdd(container.nodes, child.nodes);
  CheckHeight(container.height);
}

CTndDefinitionParser2::SShape CTndDefinitionParser2::ParseExpression(CTndVariant& target) {
  return ParseOperators(target, ParseValue(target));
}

TndVariantPtr CTndDefinitionParser2::ParseElement(SShape& shape) {
  const SDefToken& token = PeekToken();
  if (token.kind != EDefTokenType::String && token.kind != EDefTokenType::Identifier) {
    TndVariantPtr element = TndMakeVariant();
    shape = ParseExpression(*element);
    return element;
  }
  // Most elements are texts: their string object shares the element's block.
  NextToken(true);
  TndVariantPtr element = TndMakeTextVariant(token.text.data(), token.text.size());
  shape = ParseOperators(*element, {});
  return element;
}

CTndDefinitionParser2::SShape CTndDefinitionParser2::ParseOperators(CTndVariant& target, SShape shape) {
  for (;;) {
    const SDefToken& token = PeekToken();
    const bool concat = TndDefIsSymbol(token, '.');
    if (!concat && !TndDefIsSymbol(token, '+')) {
      return shape;
    }
    NextToken(true);
    CTndVariant right;
    const SShape rightShape = ParseValue(right);
    if (concat) {
      shape = ConcatObjects(target, shape, right, rightShape);
      continue;
    }
    AddObjects(target, right);
    shape = {std::max(shape.height, rightShape.height), TndDefSaturatingAdd(shape.nodes, rightShape.nodes)};
  }
}

CTndDefinitionParser2::SShape CTndDefinitionParser2::ParseValue(CTndVariant& target) {
  const SDefToken& token = NextToken(true);
  // Tested by how often each kind comes, strings and containers first: a
  // switch's jump is mispredicted as the kinds alternate.
  const EDefTokenType kind = token.kind;
  if (kind == EDefTokenType::String || kind == EDefTokenType::Identifier) {
    target.SetString(token.text.data(), token.text.size());
    return {};
  }
  if (kind == EDefTokenType::Symbol) {
    return ParseSymbolValue(target);
  }
  if (kind == EDefTokenType::Integer) {
    int64_t value = 0;
    if (!TndDefReadInteger(token.text, value)) {
      Fail("Illegal integer '%s'", TndDefText(token.text).c_str());
    }
    target.SetInt64(value);
    return {};
  }
  if (kind == EDefTokenType::Real) {
    double value = 0.0;
    if (!TndDefReadReal(token.text, value)) {
      Fail("Illegal real '%s'", TndDefText(token.text).c_str());
    }
    target.SetDouble(value);
    return {};
  }
  if (kind == EDefTokenType::Bool) {
    target.SetBool(token.text == "true");
    return {};
  }
  if (kind == EDefTokenType::Null) {
    target.Clear();
    return {};
  }
  Fail("Illegal object value '%s'", TndDefText(token.text).c_str());
}

CTndDefinitionParser2::SShape CTndDefinitionParser2::ParseSymbolValue(CTndVariant& target) {
  if (TndDefIsSymbol(m_token, '?')) {
    target.Clear();
    return {};
  }
  if (TndDefIsSymbol(m_token, '<')) {
    return ParseTemplateValue(target);
  }
  if (TndDefIsSymbol(m_token, '[')) {
    OpenBracket(']');
    target.SetType(CTndVariant::TYPE_VECTOR, true);
    const SShape shape = ParseVectorContent(target);
    ExpectSymbol(']');
    return shape;
  }
  if (TndDefIsSymbol(m_token, '{')) {
    OpenBracket('}');
    target.SetType(CTndVariant::TYPE_MAP, true);
    const SShape shape = ParseMembers(target, 1);
    ExpectSymbol('}');
    return shape;
  }
  Fail("Illegal object value '%s'", TndDefText(m_token.text).c_str());
}

CTndDefinitionParser2::SShape CTndDefinitionParser2::ParseTemplateValue(CTndVariant& target) {
  const TTndString<char> name = ReadKey();
  ExpectSymbol('>');
  const STemplate& found = FindTemplate("Template '<%s>' does not exist", name);
  Charge(found.shape.nodes);
  target.DeepCopyFrom(*found.value);
  return found.shape;
}

const CTndDefinitionParser2::STemplate& CTndDefinitionParser2::FindTemplate(const char* format,
                                                                            const TTndString<char>& name) {
  const auto found = m_templates.find(name);
  if (found == m_templates.end()) {
    Fail(format, name.c_str());
  }
  return found->second;
}

void CTndDefinitionParser2::OpenBracket(char closer) {
  if (m_openBrackets.size() >= static_cast<size_t>(kMaxNesting)) {
    Raise("Nesting is too deep");
  }
  m_openBrackets.push_back(closer);
}

void CTndDefinitionParser2::EndBody(const SDefToken& token) {
  if (token.kind == EDefTokenType::End) {
    if (!m_openBrackets.empty()) {
      Fail("Unexpected EOF. Expected closing parenthes '%c'", m_openBrackets.back());
    }
    return;
  }
  const char closer = token.text[0];
  if (m_openBrackets.empty()) {
    Fail("Unexpected closing parenthes '%c'", closer);
  }
  if (m_openBrackets.back() == closer) {
    m_openBrackets.pop_back();
    return;
  }
  if (m_openBrackets.back() == ']') {
    Raise("Wrong closing parentheses used in vector - expecting `]', but got `}'");
  }
  Raise("Wrong closing parenthess used in dictionary - expecting `}', but got `]'");
}

CTndDefinitionParser2::SShape CTndDefinitionParser2::ParseMembers(CTndVariant& target, int mode) {
  // The members gather on a stack that nested objects share, so that each map
  // is allocated once, at its final size.
  const size_t base = m_pendingMembers.size();
  SShape shape{1, 1};
  for (;;) {
    const SDefToken& token = PeekToken();
    if (IsBodyEnd(token)) {
      EndBody(token);
      StoreMembers(target, base);
      return shape;
    }
    if (TndDefIsSymbol(token, ',') || TndDefIsSymbol(token, ';')) {
      NextToken(true);
      continue;
    }
    if (TndDefIsSymbol(token, '<')) {
      NextToken(true);
      ParseTemplateMember(target, mode, shape, base);
      continue;
    }
    if (mode == 2 && TndDefIsSymbol(token, '>')) {
      NextToken(true);
      StoreMembers(target, base);
      return shape;
    }
    ParseMember(target, mode, shape, base);
  }
}

void CTndDefinitionParser2::ParseMember(CTndVariant& target, int mode, SShape& shape, size_t base) {
  const bool mayBePattern = mode != 2 && PeekToken().escaped;
  // The key waits on the pending stack, made there once, while its value is
  // read: the members of nested objects go above it and are gone by the end.
  const std::string_view keyText = ReadKeyText();
  const size_t slot = m_pendingMembers.size();
  m_pendingMembers.emplace_back(std::piecewise_construct, std::forward_as_tuple(keyText.data(), keyText.size()),
                                std::forward_as_tuple());
  ExpectSymbol(':');
  SShape valueShape;
  TndVariantPtr element = ParseElement(valueShape);
  if (!mayBePattern || m_pendingMembers[slot].first.find('\\') == TTndString<char>::npos) {
    m_pendingMembers[slot].second = std::move(element);
    AddChild(shape, valueShape);
    return;
  }
  // A pattern reaches into the members read so far.
  TTndString<char> key = std::move(m_pendingMembers[slot].first);
  m_pendingMembers.pop_back();
  StoreMembers(target, base);
  int32_t depth = 0;
  if (ApplyKeyPattern(key, target, *element, depth)) {
    shape.height = std::max(shape.height, depth + valueShape.height);
    shape.nodes = TndDefSaturatingAdd(shape.nodes, valueShape.nodes);
    CheckHeight(shape.height);
    return;
  }
  m_pendingMembers.emplace_back(std::move(key), std::move(element));
  AddChild(shape, valueShape);
}

void CTndDefinitionParser2::StoreMembers(CTndVariant& target, size_t base) {
  if (m_pendingMembers.size() == base) {
    return;
  }
  if (target.GetType() != CTndVariant::TYPE_MAP) {
    target.SetType(CTndVariant::TYPE_MAP);
  }
  TndVariantMap& members = *target.GetMapPtr();
  const auto first = m_pendingMembers.begin() + static_cast<std::ptrdiff_t>(base);
  const auto last = m_pendingMembers.end();
  if (!members.empty()) {
    for (auto member = first; member != last; ++member) {
      members.insert_or_assign(std::move(member->first), std::move(member->second));
    }
  } else {
    AdoptMembers(&*first, static_cast<size_t>(last - first), members);
  }
  m_pendingMembers.erase(first, last);
}

void CTndDefinitionParser2::ParseTemplateMember(CTndVariant& target, int mode, SShape& shape, size_t base) {
  const TTndString<char> name = ReadKey();
  ExpectSymbol('>');
  if (!TndDefIsSymbol(PeekToken(), ':')) {
    // The template's members come after those read so far.
    StoreMembers(target, base);
    IncludeTemplate(target, name, shape);
    return;
  }
  if (mode != 0) {
    Raise("Template definitions allowed in the Root content only.");
  }
  NextToken(true);
  TndVariantPtr value = TndMakeVariant();
  const SShape valueShape = ParseExpression(*value);
  if (value->GetType() == CTndVariant::TYPE_EMPTY) {
    Fail("Incorrect object definition at template '%s'", name.c_str());
  }
  m_templates.insert_or_assign(name, STemplate{std::move(value), valueShape});
}

void CTndDefinitionParser2::IncludeTemplate(CTndVariant& target, const TTndString<char>& name, SShape& shape) {
  const STemplate& found = FindTemplate("Template '<%s>' does not exist", name);
  const int32_t type = found.value->GetType();
  if (type == CTndVariant::TYPE_EMPTY) {
    Fail("Template '<%s>' does not have valid type", name.c_str());
  }
  if (type != CTndVariant::TYPE_MAP) {
    Raise("NOT IMPLEMENTED! TBD");
  }
  Charge(found.shape.nodes);
  CTndVariant copy;
  copy.DeepCopyFrom(*found.value);
  if (target.GetType() != CTndVariant::TYPE_MAP) {
    target.SetType(CTndVariant::TYPE_MAP);
  }
  TndVariantMap& members = *target.GetMapPtr();
  for (const auto& [key, element] : copy.GetMap()) {
    members.insert_or_assign(key, element);
  }
  shape.height = std::max(shape.height, found.shape.height);
  shape.nodes = TndDefSaturatingAdd(shape.nodes, found.shape.nodes);
  CheckHeight(shape.height);
}

CTndDefinitionParser2::SShape CTndDefinitionParser2::ParseVectorContent(CTndVariant& target) {
  // The elements gather on a stack that nested vectors share, so that each
  // vector is allocated once, at its final size.
  const size_t base = m_pendingElements.size();
  SShape shape{1, 1};
  bool afterElement = false;
  for (;;) {
    const SDefToken& token = PeekToken();
    if (IsBodyEnd(token)) {
      EndBody(token);
      const auto first = m_pendingElements.begin() + static_cast<std::ptrdiff_t>(base);
      target.GetVectorPtr()->assign(std::make_move_iterator(first), std::make_move_iterator(m_pendingElements.end()));
      m_pendingElements.resize(base);
      return shape;
    }
    if (afterElement) {
      if (TndDefIsSymbol(token, ';')) {
        Raise("Expecting `,' in vector, but got `;'");
      }
      ExpectSymbol(',');
      afterElement = false;
      continue;
    }
    afterElement = true;
    if (TndDefIsSymbol(token, '<')) {
      NextToken(true);
      AddVectorTemplate(m_pendingElements, shape);
      continue;
    }
    if (TndDefIsSymbol(token, '*')) {
      NextToken(true);
      if (AddRepetition(m_pendingElements, shape)) {
        continue;
      }
    }
    TndVariantPtr element = TndMakeVariant();
    AddChild(shape, ParseExpression(*element));
    m_pendingElements.push_back(std::move(element));
  }
}

bool CTndDefinitionParser2::ReadTemplateData(const TTndString<char>& name, CTndVariant& data, SShape& dataShape) {
  if (!TndDefIsSymbol(PeekToken(), ':')) {
    ExpectSymbol('>');
    return false;
  }
  NextToken(true);
  dataShape = ParseMembers(data, 2);
  if (data.GetType() == CTndVariant::TYPE_EMPTY) {
    Fail("Incorrect additional data definition at template '%s'", name.c_str());
  }
  return true;
}

void CTndDefinitionParser2::AddVectorTemplate(TndVariantVector& elements, SShape& shape) {
  const TTndString<char> name = ReadKey();
  CTndVariant data;
  SShape dataShape;
  const bool hasData = ReadTemplateData(name, data, dataShape);
  const STemplate& found = FindTemplate("Vector template '<%s>' does not exist", name);
  const CTndVariant& source = *found.value;
  if (source.GetType() == CTndVariant::TYPE_EMPTY) {
    Fail("Template '<%s>' does not have valid type", name.c_str());
  }
  const bool spread = source.GetType() == CTndVariant::TYPE_VECTOR;
  const TndVariantVector single{found.value};
  const TndVariantVector& items = spread ? source.GetVector() : single;
  const bool joinData = hasData && (spread || source.GetType() == CTndVariant::TYPE_MAP);
  // Elements of a spread vector are one level below the template's root.
  const SShape itemShape{spread ? found.shape.height - 1 : found.shape.height, found.shape.nodes};
  Charge(found.shape.nodes);
  if (joinData) {
    Charge(TndDefSaturatingMul(dataShape.nodes, items.size()));
  }
  for (const TndVariantPtr& item : items) {
    TndVariantPtr copy = TndMakeVariant();
    copy->DeepCopyFrom(*item);
    const SShape joined = joinData ? ConcatObjects(*copy, itemShape, data, dataShape) : itemShape;
    shape.height = std::max(shape.height, joined.height + 1);
    CheckHeight(shape.height);
    elements.push_back(std::move(copy));
  }
  const uint64_t dataNodes = joinData ? TndDefSaturatingMul(dataShape.nodes, items.size()) : 0;
  shape.nodes = TndDefSaturatingAdd(shape.nodes, TndDefSaturatingAdd(found.shape.nodes, dataNodes));
}

bool CTndDefinitionParser2::AddRepetition(TndVariantVector& elements, SShape& shape) {
  const SDefToken& token = NextToken(true);
  if (token.kind != EDefTokenType::Integer) {
    Raise("Repetition number is not integer");
  }
  const int32_t count = TndDefLeadingInt32(token.text);
  if (count < 0) {
    Raise("Repetition number can not be negative");
  }
  ExpectSymbol('*');
  if (count == 1) {
    return false;
  }
  if (count > kMaxRepetition) {
    Raise("Repetition number is too large");
  }
  CTndVariant value;
  const SShape valueShape = ParseExpression(value);
  const uint64_t copiesNodes = TndDefSaturatingMul(valueShape.nodes, static_cast<uint64_t>(count));
  Charge(copiesNodes);
  if (count == 0) {
    return true;
  }
  elements.reserve(elements.size() + static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    elements.push_back(TndMakeVariant(value));
  }
  AddChild(shape, {valueShape.height, copiesNodes});
  return true;
}

void CTndDefinitionParser2::ExpectSymbol(char symbol) {
  if (TakePlainSymbol(symbol)) {
    return;
  }
  const SDefToken& token = NextToken(true);
  if (!TndDefIsSymbol(token, symbol)) {
    FailExpectedSymbol(symbol, token);
  }
}

void CTndDefinitionParser2::FailExpectedSymbol(char symbol, const SDefToken& token) {
  if (token.kind == EDefTokenType::End) {
    Fail("Expecting '%c' symbol, but got %s", symbol, "EOF");
  }
  const TTndString<char> quoted = "'" + TndDefText(token.text) + "'";
  Fail("Expecting '%c' symbol, but got %s", symbol, quoted.c_str());
}

TTndString<char> CTndDefinitionParser2::ReadKey() { return TTndString<char>(ReadKeyText()); }

std::string_view CTndDefinitionParser2::ReadKeyText() {
  const SDefToken& token = NextToken(true);
  if (token.kind != EDefTokenType::Identifier && token.kind != EDefTokenType::String &&
      token.kind != EDefTokenType::Integer) {
    Fail("Expecting object key (string), but got '%s'", TndDefText(token.text).c_str());
  }
  return token.text;
}

}  // namespace tnddefparser
