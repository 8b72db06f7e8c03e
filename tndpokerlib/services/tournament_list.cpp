#include "tndpokerlib/services/tournament_list.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"

namespace tndpokerlib {

namespace {

double ReadUpdateTime(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    try {
      return std::stod(value.GetStringRef());
    } catch (const std::exception&) {
      return 0;
    }
  }
  return TndRecord::IsConvertible(value) ? value.ToDouble() : 0;
}

// Finds the elements of the "updates" array in a body of plain JSON (no
// comments, bare words, templates or other forms of definition text, no
// escapes in the top level's keys, each update an object): the definition
// parser reads each of them alone as it reads them in the body. Any other
// text is refused, and then read whole.
class CPlainListScanner {
 public:
  using TSpan = std::pair<size_t, size_t>;

  explicit CPlainListScanner(std::string_view text) : m_text(text) {}

  // The updates' spans, and where the array's contents lie (to leave out of
  // the rest of the body).
  bool Scan(std::vector<TSpan>& updates, TSpan& contents) {
    bool found = false;
    Space();
    if (!Take('{')) return false;
    Space();
    if (!Take('}')) {
      for (;;) {
        const size_t keyStart = m_at;
        if (!String()) return false;
        const std::string_view key = m_text.substr(keyStart, m_at - keyStart);
        if (key.find('\\') != std::string_view::npos) return false;
        Space();
        if (!Take(':')) return false;
        Space();
        if (key == "\"updates\"") {
          if (found || !Updates(updates, contents)) return false;
          found = true;
        } else if (!Value(1)) {
          return false;
        }
        Space();
        if (Take('}')) break;
        if (!Take(',')) return false;
        Space();
      }
    }
    Space();
    return found && m_at == m_text.size();
  }

 private:
  // Well below the parser's own cap, which counts the two levels above an update.
  static constexpr int kMaxDepth = 400;

  bool Updates(std::vector<TSpan>& updates, TSpan& contents) {
    if (!Take('[')) return false;
    contents.first = m_at;
    Space();
    if (Peek() == ']') {
      contents.second = m_at;
      ++m_at;
      return true;
    }
    for (;;) {
      const size_t start = m_at;
      if (Peek() != '{' || !Value(2)) return false;
      updates.emplace_back(start, m_at - start);
      Space();
      if (Peek() == ']') {
        contents.second = m_at;
        ++m_at;
        return true;
      }
      if (!Take(',')) return false;
      Space();
    }
  }

  bool Value(int depth) {
    if (depth > kMaxDepth) return false;
    switch (Peek()) {
      case '{':
        return Container('}', depth, true);
      case '[':
        return Container(']', depth, false);
      case '"':
        return String();
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }

  bool Container(char close, int depth, bool members) {
    ++m_at;
    Space();
    if (Take(close)) return true;
    for (;;) {
      if (members) {
        if (!String()) return false;
        Space();
        if (!Take(':')) return false;
        Space();
      }
      if (!Value(depth + 1)) return false;
      Space();
      if (Take(close)) return true;
      if (!Take(',')) return false;
      Space();
    }
  }

  bool String() {
    if (!Take('"')) return false;
    while (m_at < m_text.size()) {
      const unsigned char c = static_cast<unsigned char>(m_text[m_at++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (m_at >= m_text.size()) return false;
      const char escape = m_text[m_at++];
      if (escape == 'u') {
        for (int i = 0; i < 4; ++i)
          if (!IsHex(Peek()) || m_at++ >= m_text.size()) return false;
        continue;
      }
      if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) return false;
    }
    return false;
  }

  bool Number() {
    Take('-');
    if (Take('0')) {
      // No digit may follow a leading zero.
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return true;
  }

  bool Digits() {
    const size_t start = m_at;
    while (Peek() >= '0' && Peek() <= '9') ++m_at;
    return m_at > start;
  }

  bool Word(std::string_view word) {
    if (m_text.substr(m_at, word.size()) != word) return false;
    m_at += word.size();
    return true;
  }

  static bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
  char Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
  bool Take(char c) {
    if (Peek() != c || m_at >= m_text.size()) return false;
    ++m_at;
    return true;
  }
  void Space() {
    while (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r') ++m_at;
  }

  std::string_view m_text;
  size_t m_at = 0;
};

// The plain body read an update at a time; false when the scanner refuses it
// or a part fails to parse (then the body is read whole).
bool ParseInParts(const TTndString<char>& body, STndPackedTournamentList& list) {
  std::vector<CPlainListScanner::TSpan> spans;
  CPlainListScanner::TSpan contents;
  if (!CPlainListScanner(body).Scan(spans, contents)) return false;
  // The rest of the body, its "updates" an empty array, gives every other member.
  STndTournamentList head;
  if (!TndParseTournamentList(body.substr(0, contents.first) + body.substr(contents.second), head) ||
      !head.hasUpdates || !head.updates.empty())
    return false;
  std::vector<CTndPackedVariant> updates;
  updates.reserve(spans.size());
  try {
    for (const auto& [start, length] : spans) {
      CTndVariant update;
      tnddefparser::CTndDefinitionParser2 parser(body.data() + start, static_cast<int>(length));
      parser.ParseVariant(update);
      updates.emplace_back(update);
    }
  } catch (const std::exception&) {
    return false;
  }
  list.hasUpdateTime = head.hasUpdateTime;
  list.updateTime = head.updateTime;
  list.hasUpdates = true;
  list.updates = std::move(updates);
  return true;
}

}  // namespace

bool TndParseTournamentList(const TTndString<char>& body, STndTournamentList& list) {
  list = STndTournamentList();
  CTndObject parsed;
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    parser.Parse(parsed);
  } catch (const std::exception&) {
    // An unreadable list counts as empty.
  }
  if (parsed.GetEntries().empty()) return false;
  CTndVariant value;
  if (parsed.Get("updatetime", value)) {
    list.hasUpdateTime = true;
    list.updateTime = ReadUpdateTime(value);
  }
  CTndVariant updates;
  if (parsed.Get("updates", updates) && TndRecord::IsArray(updates)) {
    list.hasUpdates = true;
    list.updates = updates.GetVector();
  }
  return true;
}

bool TndParsePackedTournamentList(const TTndString<char>& body, STndPackedTournamentList& list) {
  list = STndPackedTournamentList();
  if (ParseInParts(body, list)) return true;
  STndTournamentList whole;
  const bool read = TndParseTournamentList(body, whole);
  list.hasUpdateTime = whole.hasUpdateTime;
  list.updateTime = whole.updateTime;
  list.hasUpdates = whole.hasUpdates;
  list.updates.reserve(whole.updates.size());
  for (const TndVariantPtr& update : whole.updates) list.updates.emplace_back(update ? *update : CTndVariant());
  return read;
}

bool TndApplyTournamentListUpdate(ITndPokerDBTournamentsDataTable& table, const CTndVariant& update,
                                  double updateTime) {
  const CTndVariant& tags = TndRecord::Member(update, "tags");
  if (!TndRecord::IsArray(tags)) return false;
  CTndVariant time;
  time.SetDouble(updateTime);
  table.ApplyTournamentsUpdate(TndRecord::Member(update, "payLoad"), TndRecord::Text(TndRecord::Element(tags, 1)),
                               &time);
  return true;
}

}  // namespace tndpokerlib
