#include "tndpokerlib/net/internal/xmpp_stanza_gate.h"

#include <utility>

namespace tndpokerlib {

namespace {

// Enough of a stanza's first tag to find its sender in.
constexpr size_t kMaxTagTextBytes = 2048;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsStreamTag(const std::string& name) {
  const size_t colon = name.find(':');
  return (colon == std::string::npos ? name : name.substr(colon + 1)) == "stream";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string FromAttribute(const std::string& tag) {
  for (size_t at = tag.find("from="); at != std::string::npos; at = tag.find("from=", at + 1)) {
    if (at == 0 || !IsSpace(tag[at - 1]) || at + 5 >= tag.size()) continue;
    const char quote = tag[at + 5];
    if (quote != '"' && quote != '\'') continue;
    const size_t end = tag.find(quote, at + 6);
    if (end != std::string::npos) return tag.substr(at + 6, end - at - 6);
  }
  return std::string();
}

}  // namespace

CXmppStanzaGate::CXmppStanzaGate(size_t maxStanzaBytes, TRefused onRefused)
    : m_maxStanzaBytes(maxStanzaBytes), m_onRefused(std::move(onRefused)) {}

std::string CXmppStanzaGate::Feed(const std::string& data) {
  std::string out;
  for (const char c : data) Take(c, out);
  return out;
}

void CXmppStanzaGate::Take(char c, std::string& out) {
  switch (m_state) {
    case EState::Text:
      if (c != '<') {
        // Only blanks belong between stanzas: other text is held, and
        // bounded, as a stanza is.
        if (!m_pending && m_depth >= 1 && !IsSpace(c)) {
          m_pending = true;
          m_tagText.clear();
        }
        if (m_pending) {
          Keep(c);
        } else {
          out += c;
        }
        return;
      }
      // Text held between stanzas ends where the next tag begins.
      if (m_pending && !m_inStanza && m_depth <= 1) FinishStanza(out);
      if (!m_pending) {
        m_pending = true;
        m_tagText.clear();
      }
      Keep(c);
      m_name.clear();
      m_nameDone = false;
      m_closing = false;
      m_selfClosing = false;
      m_state = EState::TagOpen;
      return;
    case EState::TagOpen:
      Keep(c);
      if (c == '/') {
        m_closing = true;
        m_state = EState::Tag;
      } else if (c == '?') {
        m_specialEnd = "?>";
        m_specialSeen.clear();
        m_state = EState::Special;
      } else if (c == '!') {
        m_specialEnd.clear();
        m_specialSeen = "!";
        m_state = EState::Special;
      } else {
        m_state = EState::Tag;
        TakeInTag(c);
      }
      return;
    case EState::Tag:
      Keep(c);
      if (c == '>') {
        EndTag(out);
        return;
      }
      TakeInTag(c);
      return;
    case EState::Quoted:
      Keep(c);
      if (c == m_quote) m_state = EState::Tag;
      return;
    case EState::Special:
      Keep(c);
      TakeSpecial(c);
      if (!m_specialEnd.empty() && EndsWith(m_specialSeen, m_specialEnd)) {
        m_state = EState::Text;
        EndMarkup(out);
      }
      return;
  }
}

void CXmppStanzaGate::TakeInTag(char c) {
  if (c == '"' || c == '\'') {
    m_quote = c;
    m_nameDone = true;
    m_selfClosing = false;
    m_state = EState::Quoted;
    return;
  }
  if (c == '/') {
    m_nameDone = true;
    m_selfClosing = !m_closing;
    return;
  }
  if (IsSpace(c)) {
    m_nameDone = true;
    return;
  }
  m_selfClosing = false;
  if (!m_nameDone) m_name += c;
}

void CXmppStanzaGate::TakeSpecial(char c) {
  // Only the tail is needed to find the end.
  if (!m_specialEnd.empty()) {
    m_specialSeen += c;
    if (m_specialSeen.size() > 8) m_specialSeen.erase(0, m_specialSeen.size() - 8);
    return;
  }
  m_specialSeen += c;
  static const std::string kComment = "!--";
  static const std::string kCData = "![CDATA[";
  if (m_specialSeen == kComment) {
    m_specialEnd = "-->";
  } else if (m_specialSeen == kCData) {
    m_specialEnd = "]]>";
  } else if (kComment.compare(0, m_specialSeen.size(), m_specialSeen) != 0 &&
             kCData.compare(0, m_specialSeen.size(), m_specialSeen) != 0) {
    // A declaration: it ends at the first '>', which may be this one.
    m_specialEnd = ">";
    m_specialSeen = std::string(1, c);
    return;
  } else {
    return;
  }
  m_specialSeen.clear();
}

void CXmppStanzaGate::EndTag(std::string& out) {
  m_state = EState::Text;
  const bool stream = IsStreamTag(m_name);
  if (m_closing) {
    if (stream) {
      m_depth = 0;
    } else if (m_depth > 0) {
      --m_depth;
    }
    EndMarkup(out);
    return;
  }
  if (stream && m_depth <= 1) {
    // A stream's header, or its restart after TLS or compression.
    m_depth = 1;
    m_inStanza = false;
    EndMarkup(out);
    return;
  }
  if (m_depth <= 1 && !m_inStanza) {
    m_inStanza = true;
    m_from = FromAttribute(m_tagText);
  }
  if (!m_selfClosing) ++m_depth;
  EndMarkup(out);
}

void CXmppStanzaGate::EndMarkup(std::string& out) {
  // Inside a stanza, markup ends with the stanza only.
  if (!m_pending || m_depth > 1) return;
  FinishStanza(out);
}

void CXmppStanzaGate::Keep(char c) {
  if (!m_inStanza && m_tagText.size() < kMaxTagTextBytes) m_tagText += c;
  ++m_heldBytes;
  if (m_dropping) return;
  if (m_heldBytes > m_maxStanzaBytes) {
    m_dropping = true;
    std::string().swap(m_held);
    return;
  }
  m_held += c;
}

void CXmppStanzaGate::FinishStanza(std::string& out) {
  if (m_dropping) {
    if (m_onRefused) m_onRefused(m_heldBytes, m_from);
  } else {
    out += m_held;
  }
  m_held.clear();
  m_heldBytes = 0;
  m_dropping = false;
  m_pending = false;
  m_inStanza = false;
  m_from.clear();
  m_tagText.clear();
}

}  // namespace tndpokerlib
