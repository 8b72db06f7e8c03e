#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/defparser/def_numbers.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/defparser/internal/def_helpers.h"
#include "foundation/file.h"
#include "foundation/path_resolver.h"

namespace tnddefparser {

namespace {

// A "#" inside a directive's argument starts a directive of the sub-parser
// that reads it; this bounds how deep that can go.
constexpr int32_t kMaxDirectiveDepth = 32;

enum class EDirective { Ifdef, Ifndef, If, Elif, Else, Endif, Include, Define, Undef, Error, Unknown };

// Matched by prefix, in this order, so "#ifdefX" is "#ifdef".
constexpr struct {
  std::string_view word;
  EDirective directive;
} kDirectives[] = {
    {"ifdef", EDirective::Ifdef},     {"ifndef", EDirective::Ifndef}, {"if", EDirective::If},
    {"elif", EDirective::Elif},       {"else", EDirective::Else},     {"endif", EDirective::Endif},
    {"include", EDirective::Include}, {"define", EDirective::Define}, {"undef", EDirective::Undef},
    {"error", EDirective::Error},
};

EDirective FindDirective(std::string_view name) {
  for (const auto& entry : kDirectives) {
    if (name.starts_with(entry.word)) {
      return entry.directive;
    }
  }
  return EDirective::Unknown;
}

// Inactive text only tracks the nesting of conditional blocks.
bool IsConditional(EDirective directive) { return directive <= EDirective::Endif; }

bool IsEnclosingRegionActive(const std::vector<int32_t>& states) {
  return states.empty() || std::all_of(states.begin(), states.end() - 1, [](int32_t state) { return state == 1; });
}

bool Contains(const TTndString<char>& text, const TTndString<char>& part) {
  return !part.empty() && text.find(part) != TTndString<char>::npos;
}

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

void CTndDefinitionParser2::ReadDirectiveLine(bool active) {
  SDefSource& source = *m_source;
  const char* data = source.data;
  const int32_t length = source.length;
  const int32_t nameStart = source.position + 1;
  int32_t nameEnd = -1;
  int32_t textEnd = -1;
  int32_t position = nameStart;
  while (position < length && data[position] != '\n') {
    if (data[position] == '/' && position + 1 < length && data[position + 1] == '/') {
      textEnd = position;
      while (position < length && data[position] != '\n') {
        ++position;
      }
      break;
    }
    if (nameEnd < 0 && TndDefIsSpace(data[position])) {
      nameEnd = position;
    }
    ++position;
  }
  textEnd = textEnd < 0 ? position : textEnd;
  nameEnd = nameEnd < 0 ? textEnd : nameEnd;
  // The line feed stays, so the directive's line is current while it runs.
  source.position = position;
  if (nameEnd == nameStart) {
    Raise("Directive not found after #");
  }
  const std::string_view name(data + nameStart, static_cast<size_t>(nameEnd - nameStart));
  const TTndString<char> argument(data + nameEnd, static_cast<size_t>(textEnd - nameEnd));
  RunDirective(name, argument, active);
}

void CTndDefinitionParser2::RunDirective(std::string_view name, const TTndString<char>& argument, bool active) {
  const EDirective directive = FindDirective(name);
  if (!active && !IsConditional(directive)) {
    return;
  }
  std::vector<int32_t>& states = m_source->conditionalStates;
  switch (directive) {
    case EDirective::Ifdef:
    case EDirective::Ifndef: {
      if (!active) {
        states.push_back(2);
        return;
      }
      const bool defined = m_defines.count(EvalDirectiveIdentifier(argument)) != 0;
      states.push_back(defined == (directive == EDirective::Ifdef) ? 1 : 0);
      return;
    }
    case EDirective::If:
      states.push_back(!active ? 2 : EvalDirectiveExpression(argument) != 0 ? 1 : 0);
      return;
    case EDirective::Elif:
      RunConditionalEnd("elif", argument);
      return;
    case EDirective::Else:
      RunConditionalEnd("else", argument);
      return;
    case EDirective::Endif:
      RunConditionalEnd("endif", argument);
      return;
    case EDirective::Include:
      IncludeFile(argument);
      return;
    case EDirective::Define:
      m_defines.insert(EvalDirectiveIdentifier(argument));
      return;
    case EDirective::Undef:
      m_defines.erase(EvalDirectiveIdentifier(argument));
      return;
    case EDirective::Error:
      Fail("User defined error: %s", TndDefStripQuotes(TndDefTrim(argument)).c_str());
    case EDirective::Unknown:
      break;
  }
  Fail("Unknown directive '#%s'", TTndString<char>(name).c_str());
}

// #elif, #else and #endif act on the innermost block of this source; #elif
// and #else only when the text around that block is read.
void CTndDefinitionParser2::RunConditionalEnd(std::string_view directive, const TTndString<char>& argument) {
  std::vector<int32_t>& states = m_source->conditionalStates;
  const bool isEndif = directive == "endif";
  if (!isEndif && !IsEnclosingRegionActive(states)) {
    return;
  }
  if (states.empty()) {
    Fail("#if/#ifdef not preceeding %s", TTndString<char>(directive).c_str());
  }
  if (directive == "elif") {
    if (states.back() != 0) {
      ++states.back();
    } else if (EvalDirectiveExpression(argument) != 0) {
      states.back() = 1;
    }
    return;
  }
  if (!TndDefTrim(argument).empty()) {
    Fail("%s should not include any parameters", isEndif ? "#endif" : "#else");
  }
  if (isEndif) {
    states.pop_back();
    return;
  }
  ++states.back();
}

void CTndDefinitionParser2::IncludeFile(const TTndString<char>& argument) {
  if (m_isMemoryText) {
    Raise("Includes are not allowed here");
  }
  const TTndString<char> trimmed = TndDefTrim(argument);
  if (trimmed.empty() || trimmed.front() != '"' || trimmed.back() != '"') {
    Fail("#include' : expected a filename, found 'identifier': %s", trimmed.c_str());
  }
  if (m_includedSources.size() + 1 > static_cast<size_t>(kMaxIncludeDepth)) {
    Raise("Includes are nested too deeply");
  }
  const TTndString<char> fileName = TndDefStripQuotes(trimmed);
  SDefSource source = OpenSource(fileName);
  const auto isSame = [&](const SDefSource& open) {
    return !source.fullPath.empty() && open.fullPath == source.fullPath;
  };
  const bool isOpen = isSame(m_rootSource) || std::any_of(m_includedSources.begin(), m_includedSources.end(),
                                                          [&](const auto& open) { return isSame(*open); });
  if (isOpen) {
    Fail("Recursive #include of '%s'", fileName.c_str());
  }
  PushSource(std::move(source), fileName);
}

void CTndDefinitionParser2::PushSource(SDefSource&& source, const TTndString<char>& fileName) {
  source.fileIndex = static_cast<int32_t>(m_fileNames.size());
  if (m_source == nullptr) {
    m_rootSource = std::move(source);
    m_source = &m_rootSource;
  } else {
    m_includedSources.push_back(std::make_unique<SDefSource>(std::move(source)));
    m_source = m_includedSources.back().get();
  }
  // A short text lives inside the string object, so point at it only now.
  if (!m_source->text.empty()) {
    m_source->data = m_source->text.data();
  }
  if (!m_isMemoryText) {
    m_fileNames.push_back(fileName);
  }
  m_elementsLeft = TndDefSaturatingAdd(
      m_elementsLeft, TndDefSaturatingMul(kElementBudgetPerByte, static_cast<uint64_t>(m_source->length)));
}

void CTndDefinitionParser2::PopSource() {
  m_includedSources.pop_back();
  m_source = m_includedSources.empty() ? &m_rootSource : m_includedSources.back().get();
}

SDefSource CTndDefinitionParser2::OpenSource(const TTndString<char>& fileName) {
  if (fileName.empty()) {
    Raise("Filename is empty");
  }
  const TTndString<char> candidate = FindIncludeCandidate(fileName);
  if (!TndFileExists(candidate)) {
    Fail("%s does not exist", candidate.c_str());
  }
  CTndFile file(candidate, kTndFileRead | kTndFileBinary);
  if (!file.IsOpen()) {
    Fail("failed to open file: %s", candidate.c_str());
  }
  uint64_t size = 0;
  if (!file.GetHandle().Size(size)) {
    Fail("failed to read file: %s", candidate.c_str());
  }
  if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    Fail("file is too large: %s", candidate.c_str());
  }
  SDefSource source;
  source.text.resize(static_cast<size_t>(size));
  if (file.Read(source.text.data(), static_cast<uint32_t>(size)) != size) {
    Fail("failed to read file: %s", candidate.c_str());
  }
  if (m_baseDirectory.empty()) {
    m_baseDirectory = DeriveBaseDirectory(file.GetFullPath());
  }
  if (source.text.compare(0, 3, kUtf8ByteOrderMark) == 0) {
    source.text.erase(0, 3);
  }
  source.data = source.text.data();
  source.length = static_cast<int32_t>(source.text.size());
  source.name = fileName;
  source.fullPath = file.GetFullPath();
  return source;
}

// Included names resolve against the base root, then each include directory
// alone and under the base; the name as written when none of them exists.
TTndString<char> CTndDefinitionParser2::FindIncludeCandidate(const TTndString<char>& fileName) const {
  if (m_baseDirectory.empty()) {
    return fileName;
  }
  TNameList candidates{m_baseDirectory + fileName};
  for (const TTndString<char>& directory : m_includeDirectories) {
    candidates.push_back(directory + fileName);
    candidates.push_back(m_baseDirectory + directory + fileName);
  }
  const auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [](const TTndString<char>& path) { return TndFileExists(path); });
  return found != candidates.end() ? *found : fileName;
}

// The root (app, then cache, then an include directory) under which the first
// file lies, else the file's own folder; it ends with a separator.
TTndString<char> CTndDefinitionParser2::DeriveBaseDirectory(const TTndString<char>& fullPath) const {
  const TTndString<char> directory = TndGetPathDirectory(fullPath);
  if (directory.empty()) {
    return directory;
  }
  const CTndPathResolver* resolver = CTndPathResolver::GetInstance();
  TTndString<char> base = directory;
  if (Contains(directory, resolver->GetAppRoot())) {
    base = resolver->GetAppRoot();
  } else if (Contains(directory, resolver->GetCacheRoot())) {
    base = resolver->GetCacheRoot();
  } else {
    const auto found = std::find_if(m_includeDirectories.begin(), m_includeDirectories.end(),
                                    [&](const TTndString<char>& include) { return Contains(directory, include); });
    base = found != m_includeDirectories.end() ? *found : directory;
  }
  if (base.back() != '/') {
    base += '/';
  }
  return base;
}

TTndString<char> CTndDefinitionParser2::EvalDirectiveIdentifier(const TTndString<char>& argument) {
  if (m_directiveDepth >= kMaxDirectiveDepth) {
    Raise("Directives are nested too deeply");
  }
  CTndDefinitionParser2 sub(argument.c_str(), static_cast<int>(argument.size()), m_defines);
  sub.m_directiveDepth = m_directiveDepth + 1;
  try {
    const SDefToken& token = sub.NextToken(true);
    if (token.kind != EDefTokenType::Identifier) {
      sub.Raise("Expecting preprocessor identificator");
    }
    const TTndString<char> name(token.text);
    if (sub.NextToken(true).kind != EDefTokenType::End) {
      sub.Raise("Illegal preprocessor expression");
    }
    return name;
  } catch (const std::runtime_error& error) {
    Raise(error.what());
  }
}

int CTndDefinitionParser2::EvalDirectiveExpression(const TTndString<char>& argument) {
  if (m_directiveDepth >= kMaxDirectiveDepth) {
    Raise("Directives are nested too deeply");
  }
  CTndDefinitionParser2 sub(argument.c_str(), static_cast<int>(argument.size()), m_defines);
  sub.m_directiveDepth = m_directiveDepth + 1;
  try {
    const int value = sub.EvalOr();
    if (sub.NextToken(true).kind != EDefTokenType::End) {
      sub.Raise("Illegal preprocessor expression");
    }
    return value;
  } catch (const std::runtime_error& error) {
    Raise(error.what());
  }
}

// Every operand of "||" and "&&" is evaluated; nothing short-circuits.
int CTndDefinitionParser2::EvalOr() {
  int value = EvalAnd();
  while (TndDefIsSymbol(PeekToken(), "||")) {
    NextToken(true);
    const int right = EvalAnd();
    value = value != 0 || right != 0 ? 1 : 0;
  }
  return value;
}

int CTndDefinitionParser2::EvalAnd() {
  int value = EvalNot();
  while (TndDefIsSymbol(PeekToken(), "&&")) {
    NextToken(true);
    const int right = EvalNot();
    value = value != 0 && right != 0 ? 1 : 0;
  }
  return value;
}

// A run of "!" is folded into one negation flag, so no run can exhaust the stack.
int CTndDefinitionParser2::EvalNot() {
  bool negate = false;
  bool negated = false;
  while (TndDefIsSymbol(PeekToken(), '!')) {
    NextToken(true);
    negate = !negate;
    negated = true;
  }
  const int value = EvalPrimary();
  if (!negated) {
    return value;
  }
  return (value != 0) != negate ? 1 : 0;
}

int CTndDefinitionParser2::EvalPrimary() {
  const SDefToken& token = NextToken(true);
  if (TndDefIsSymbol(token, '(')) {
    if (++m_expressionDepth > kMaxNesting) {
      Raise("Nesting is too deep");
    }
    const int value = EvalOr();
    ExpectSymbol(')');
    --m_expressionDepth;
    return value;
  }
  if (token.kind == EDefTokenType::Identifier && token.text == "defined") {
    ExpectSymbol('(');
    const SDefToken& name = NextToken(true);
    if (name.kind != EDefTokenType::Identifier) {
      Raise("Expecting preprocessor variable name");
    }
    const int value = m_defines.count(TndDefText(name.text)) != 0 ? 1 : 0;
    ExpectSymbol(')');
    return value;
  }
  if (token.kind == EDefTokenType::Integer) {
    return TndDefLeadingInt32(token.text);
  }
  Raise("Illegal preprocessor expression");
}

}  // namespace tnddefparser
