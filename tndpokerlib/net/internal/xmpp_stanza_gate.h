#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tndpokerlib {

// Sits between the received stream and gloox's parser: passes the stream's
// own tags and every stanza up to the limit on whole, and drops a larger
// stanza as it arrives, so that no more than the limit of one stanza is ever
// held before parsing. Owned by the session's client; runs on the thread
// that polls the connection.
class CXmppStanzaGate {
 public:
  // Told the size of each dropped stanza and its "from" attribute (empty
  // when it had none).
  using TRefused = std::function<void(size_t bytes, const std::string& from)>;

  CXmppStanzaGate(size_t maxStanzaBytes, TRefused onRefused);

  // The next bytes of the stream; returns the bytes the parser may have.
  std::string Feed(const std::string& data);

 private:
  enum class EState { Text, TagOpen, Tag, Quoted, Special };

  void Take(char c, std::string& out);
  void TakeInTag(char c);
  void TakeSpecial(char c);
  void EndTag(std::string& out);
  void EndMarkup(std::string& out);
  void Keep(char c);
  void FinishStanza(std::string& out);

  size_t m_maxStanzaBytes;
  TRefused m_onRefused;
  EState m_state = EState::Text;
  // 0 before the stream's header, 1 between stanzas.
  size_t m_depth = 0;
  // The markup or stanza that began at depth 1 or less and is not over yet.
  bool m_pending = false;
  bool m_inStanza = false;
  std::string m_held;
  size_t m_heldBytes = 0;
  bool m_dropping = false;
  std::string m_from;
  // The tag being read.
  std::string m_name;
  bool m_nameDone = false;
  bool m_closing = false;
  bool m_selfClosing = false;
  char m_quote = 0;
  std::string m_tagText;
  // Comments, CDATA sections and processing instructions end with it.
  std::string m_specialEnd;
  std::string m_specialSeen;
};

}  // namespace tndpokerlib
