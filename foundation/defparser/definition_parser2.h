#pragma once

#include <cstdint>
#include <cstddef>
#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/defparser/def_parser_exception.h"
#include "foundation/defparser/def_source.h"
#include "foundation/defparser/def_token.h"
#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace tnddefparser {

// The parser of definition text: JSON with looser rules (bare words, optional
// separators in objects, comments), preprocessor directives, templates,
// repetition, keys patterns and the "." and "+" operators. One parser serves
// one parse on one thread; every failure is thrown as CTndDefParserException.
// Hostile text is refused cleanly: nesting, includes, repetition and the number
// of elements a parse may create are capped.
//   CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
//   CTndObject record;
//   try { parser.Parse(record); } catch (const CTndDefParserException& e) {
//     log(e.GetFullMessage(parser.GetFileNames()));
//   }
class CTndDefinitionParser2 {
 public:
  using TNameSet = std::set<TTndString<char>>;
  using TNameList = std::vector<TTndString<char>>;

  // Caps against hostile text. Brackets nest at most kMaxNesting deep, and no
  // value built (templates and keys patterns included) is higher than that.
  static constexpr int32_t kMaxNesting = 512;
  // Sources open at once beyond the root one.
  static constexpr int32_t kMaxIncludeDepth = 32;
  static constexpr int32_t kMaxRepetition = 1000000;
  // Elements a parse may create by repetition, template copies and the
  // operators: a floor plus so many per byte of text read.
  static constexpr uint64_t kMinElementBudget = 65536;
  static constexpr uint64_t kElementBudgetPerByte = 16;

  // A parser of the file at `path` (virtual prefixes allowed), opened when the
  // parse starts. `defines` and `includeDirectories` are ";"-separated lists;
  // each include directory ends with a separator.
  explicit CTndDefinitionParser2(const TTndString<char>& path, const TTndString<char>& defines = "",
                                 const TTndString<char>& includeDirectories = "");
  CTndDefinitionParser2(const TTndString<char>& path, const TNameList& defines, const TNameList& includeDirectories);
  // A parser of `text`, read in place: it must stay valid and unchanged until
  // the parse ends. A `length` of 0 or less means up to the terminating zero.
  // Memory texts come from servers and downloads, so they refuse #include.
  CTndDefinitionParser2(const char* text, int length, const TNameSet& defines = {},
                        const TNameList& includeDirectories = {});
  virtual ~CTndDefinitionParser2() = default;
  CTndDefinitionParser2(const CTndDefinitionParser2&) = delete;
  CTndDefinitionParser2& operator=(const CTndDefinitionParser2&) = delete;

  // Parses one expression into `target`; the text after it is never read.
  // A file parser opens its file first. True, or throws.
  bool ParseVariant(CTndVariant& target);
  // Parses a root object and makes `record` hold exactly its members. On
  // error `record` is untouched; a root that is no object is an error.
  bool Parse(CTndObject& record);
  bool LoadBinary(CTndObject& record);
  // Parses members into `target` up to the end of the input or a closing
  // bracket. Mode 0 is root content, where templates may be defined; mode 1
  // an object's body; mode 2 a vector template's additional data, ended by ">".
  void ParseContent(CTndVariant& target, int mode);

  // The name of every source opened, in opening order (an empty name for a
  // memory text); readable after a failure, for GetFullMessage.
  const TNameList& GetFileNames() const;

  // True when no source is open or the innermost one is read to its end.
  virtual bool IsEndOfInput() const;

 protected:
  // Finds, opens and reads the file `fileName` for the root or an #include:
  // the base directory is tried first, then the include directories, then the
  // name as it stands. A UTF-8 byte-order mark is dropped.
  virtual SDefSource OpenSource(const TTndString<char>& fileName);
  // Throws CTndDefParserException with `message` at the innermost source's
  // line and file index. The parse stops even if an override returns.
  virtual void ThrowError(const TTndString<char>& message);

 private:
  // What the parse knows of a value it built: its nesting height (0 for a
  // scalar) and an upper bound of its elements counted through every share, so
  // that caps hold for the trees that callers will later walk.
  struct SShape {
    int32_t height = 0;
    uint64_t nodes = 1;
  };

  struct STemplate {
    TndVariantPtr value;
    SShape shape;
  };

  // Tokenizer.
  // The byte at the innermost source's position; throws "Unexpected EOF" at
  // the end. Consuming moves on and counts a line feed.
  signed char ReadChar(bool consume);
  // The next token, kept until the next scan; with `consume` false it is only
  // peeked and the following call returns it again.
  const SDefToken& NextToken(bool consume) {
    if (!m_lookahead) {
      ScanToken();
    }
    m_lookahead = !consume;
    return m_token;
  }
  const SDefToken& PeekToken() { return NextToken(false); }
  void ScanToken();
  // The general case of ScanToken: sources ending, directives, inactive text
  // and comments before the token.
  void ScanTokenPastDirectives();
  void SkipWhitespace(SDefSource& source);
  void SkipInactiveText(SDefSource& source);
  // False when the "/" starts no comment (it then starts a word).
  bool SkipComment(SDefSource& source);
  void ScanOneToken(SDefSource& source);
  void ScanNumber(SDefSource& source);
  void ScanWord(SDefSource& source);
  void ScanString(SDefSource& source);
  // Moves past plain string bytes (counting line feeds) to the closing quote
  // or a backslash, whose position it returns; throws at the end of input.
  int32_t ScanStringRun(SDefSource& source);
  void ScanSymbol(SDefSource& source);
  // Decodes the escape at the source's position onto `text`.
  void ReadEscape(TTndString<char>& text);
  void ReadUnicodeEscape(TTndString<char>& text);
  unsigned long ReadHexDigits(int count);
  void SetToken(EDefTokenType kind, const char* text, size_t length);
  void ExpectSymbol(char symbol);
  // ExpectSymbol's common case, without the token machinery: nothing peeked,
  // no #if block open, and `symbol` (a one-byte symbol) the next byte after
  // white space. False when that does not hold; nothing is consumed then.
  bool TakePlainSymbol(char symbol);
  // Kept apart from ExpectSymbol, whose every call is on the hot path.
  [[noreturn]] __attribute__((noinline)) void FailExpectedSymbol(char symbol, const SDefToken& token);
  TTndString<char> ReadKey();
  // The key token's text, valid until the next token is read.
  std::string_view ReadKeyText();
  // The innermost source's (line, file index), or (-1, -1) without a source.
  std::pair<int32_t, int32_t> GetCurrentPosition() const;

  // Preprocessor.
  void ReadDirectiveLine(bool active);
  void RunDirective(std::string_view name, const TTndString<char>& argument, bool active);
  void RunConditionalEnd(std::string_view directive, const TTndString<char>& argument);
  void IncludeFile(const TTndString<char>& argument);
  TTndString<char> FindIncludeCandidate(const TTndString<char>& fileName) const;
  TTndString<char> DeriveBaseDirectory(const TTndString<char>& fullPath) const;
  // The first source pushed is the root one.
  void PushSource(SDefSource&& source, const TTndString<char>& fileName);
  void PopSource();
  TTndString<char> EvalDirectiveIdentifier(const TTndString<char>& argument);
  int EvalDirectiveExpression(const TTndString<char>& argument);
  int EvalOr();
  int EvalAnd();
  int EvalNot();
  int EvalPrimary();

  // Grammar.
  SShape ParseExpression(CTndVariant& target);
  // The "." and "+" operators after a value already read into `target`.
  SShape ParseOperators(CTndVariant& target, SShape shape);
  // A new container element holding the next expression.
  TndVariantPtr ParseElement(SShape& shape);
  SShape ParseValue(CTndVariant& target);
  SShape ParseSymbolValue(CTndVariant& target);
  SShape ParseTemplateValue(CTndVariant& target);
  SShape ParseMembers(CTndVariant& target, int mode);
  // `base` is where the members of `target` begin on the pending stack.
  void ParseMember(CTndVariant& target, int mode, SShape& shape, size_t base);
  void ParseTemplateMember(CTndVariant& target, int mode, SShape& shape, size_t base);
  void IncludeTemplate(CTndVariant& target, const TTndString<char>& name, SShape& shape);
  SShape ParseVectorContent(CTndVariant& target);
  void AddVectorTemplate(TndVariantVector& elements, SShape& shape);
  // Reads ": data >" or ">" after a vector template's name; false without data.
  bool ReadTemplateData(const TTndString<char>& name, CTndVariant& data, SShape& dataShape);
  // False for a count of 1, whose element is read as a plain one.
  bool AddRepetition(TndVariantVector& elements, SShape& shape);
  // Ends an object or vector body at End, "]" or "}": pops the matching
  // bracket, or throws for a wrong or unexpected one.
  void EndBody(const SDefToken& token);
  void OpenBracket(char closer);
  // Moves the pending members from `base` on into `target`, which becomes a
  // map when there are any; later duplicates of a key replace earlier values.
  void StoreMembers(CTndVariant& target, size_t base);
  const STemplate& FindTemplate(const char* format, const TTndString<char>& name);

  // Value operators.
  // "." : map with map (members through ApplyKeyPattern first) or vector with
  // vector; the right operand's elements are shared, not copied.
  SShape ConcatObjects(CTndVariant& left, const SShape& leftShape, const CTndVariant& right, const SShape& rightShape);
  // "+" : numbers by the left operand's kind, strings joined, containers
  // element by element. Shared elements of `left` are copied before they change.
  void AddObjects(CTndVariant& left, const CTndVariant& right);
  void AddElements(TndVariantVector& elements, const TndVariantVector& added);
  void AddMembers(TndVariantMap& members, const TndVariantMap& added);
  // Stores `value` (taken over) at the place a key holding backslashes names
  // inside `target`, `depth` levels down. False when the key is no pattern.
  bool ApplyKeyPattern(const TTndString<char>& key, CTndVariant& target, CTndVariant& value, int32_t& depth);
  // The element `part` of a pattern names in `node`; throws when it has none.
  TndVariantPtr& FindPatternSlot(CTndVariant& node, const TTndString<char>& part, const TTndString<char>& key);
  // Replaces a shared element by a shallow copy of its own before it changes.
  void MakeUnique(TndVariantPtr& element);

  // Caps.
  void Charge(uint64_t elements);
  void CheckHeight(int32_t height);
  void AddChild(SShape& container, const SShape& child);
  // Every error goes through ThrowError; these never return, whatever an
  // override does.
  [[noreturn]] void Raise(const TTndString<char>& message);
  [[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

  TTndString<char> m_rootFileName;
  TTndString<char> m_baseDirectory;
  TNameSet m_defines;
  TNameList m_includeDirectories;
  std::map<TTndString<char>, STemplate> m_templates;
  // The current token; its text is also the token buffer, reserved once.
  SDefToken m_token;
  bool m_lookahead = false;
  // A memory text's only name (the empty one) is added when first asked for:
  // a parse of a short message then allocates nothing for it.
  mutable TNameList m_fileNames;
  // The root source, and the included ones open inside it, innermost last.
  SDefSource m_rootSource;
  std::vector<std::unique_ptr<SDefSource>> m_includedSources;
  // The elements of the vectors being read, innermost last.
  TndVariantVector m_pendingElements;
  // The members of the objects being read, innermost last. The first ones
  // wait in the parser itself, so that a short message takes no heap for them.
  static constexpr size_t kInlineMembers = 64;
  using TMember = std::pair<TTndString<char>, TndVariantPtr>;
  alignas(TMember) std::byte m_inlineMembers[kInlineMembers * sizeof(TMember)];
  std::pmr::monotonic_buffer_resource m_membersResource{m_inlineMembers, sizeof m_inlineMembers};
  std::pmr::vector<TMember> m_pendingMembers{&m_membersResource};
  // The closer each open "[" or "{" expects, innermost last.
  std::string m_openBrackets;
  // The innermost open source, or null before the first is pushed.
  SDefSource* m_source = nullptr;
  bool m_isMemoryText = false;
  // Elements the parse may still create by copying and sharing.
  uint64_t m_elementsLeft = kMinElementBudget;
  // How many directive arguments enclose this parser, and how deep the
  // parentheses of its #if expression are.
  int32_t m_directiveDepth = 0;
  int32_t m_expressionDepth = 0;
};

}  // namespace tnddefparser
