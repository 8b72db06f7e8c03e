#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/external_log.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_message_classifier.h"
#include "tests/tndpokerlib/parse_json.h"

namespace tndpokerlib::testing {

inline constexpr const char* kTableJid = "table-4711@tables.test";
inline constexpr const char* kHandJid = "hand-4711@tables.test";

// Turns message bodies into the records a table receives, through the real
// classifier of the server connection (which adds "fromjid" and "hjid").
class CTableMessageSource {
 public:
  CTableMessageSource() {
    CTndVariant reply(TndVariantMap{});
    reply.SetKey("cgctrljid", "cgctrl@tables.test");
    m_session.Parse(reply);
    m_context.session = &m_session;
    m_context.poster = &m_poster;
  }

  // The classified record; empty when the classifier dropped the body.
  CTndObject Classify(const std::string& body, const std::string& from = kHandJid) {
    m_poster.Clear();
    if (!TndClassifyXmppMessage(body, from, m_context)) return CTndObject();
    const std::vector<::tndpokerlib::CRecordingPoster::SPost> posts = m_poster.Posts();
    if (posts.size() != 1 || !posts[0].data.GetShared()) return CTndObject();
    CTndVariant* data = nullptr;
    if (!posts[0].data.GetShared()->TryGet("data", &data) || data->GetType() != CTndVariant::TYPE_MAP) {
      return CTndObject();
    }
    return CTndObject(&data->GetMap());
  }

 private:
  CTndPokerTokenData m_session;
  ::tndpokerlib::CRecordingPoster m_poster;
  STndXmppClassifierContext m_context;
};

inline TTndString<char> FirstTag(const CTndObject& message) {
  CTndVariant* tags = nullptr;
  if (!message.GetPtr("tags", &tags) || tags->Count() == 0 || !tags->GetVector()[0]) return {};
  return tags->GetVector()[0]->GetStringRef();
}

// One line of a table script: a body the server sends ("from" is "table" or
// "hand"), or a command the client must send ("expect").
struct STableScriptLine {
  std::string from;
  std::string body;
  CTndVariant expect;
};

inline std::vector<STableScriptLine> ReadTableScript(const std::string& name) {
  std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/table/" + name);
  std::vector<STableScriptLine> lines;
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty()) continue;
    const CTndVariant line = ParseJson(text);
    CTndVariant* member = nullptr;
    STableScriptLine parsed;
    if (line.TryGet("expect", &member)) {
      parsed.expect = *member;
    } else if (line.TryGet("body", &member) && member->GetType() == CTndVariant::TYPE_MAP) {
      CTndVariant* from = nullptr;
      if (line.TryGet("from", &from)) parsed.from = from->GetStringRef();
      parsed.body = TndObjectToJson(CTndObject(&member->GetMap()));
    }
    lines.push_back(std::move(parsed));
  }
  return lines;
}

// Counts the raisings of events on a dispatcher.
class CEventCounter {
 public:
  void Listen(libvint::IEventDispatcher& dispatcher, const char* type) {
    auto listener = libvint::CEventListener::Create(type, [this, type](libvint::IEvent*) { ++m_counts[type]; });
    dispatcher.AddEventListener(listener);
    m_listeners.push_back(listener);
  }
  int Count(const std::string& type) const {
    const auto found = m_counts.find(type);
    return found != m_counts.end() ? found->second : 0;
  }

 private:
  std::map<std::string, int> m_counts;
  std::vector<std::shared_ptr<libvint::CEventListener>> m_listeners;
};

// Keeps the engine's log lines for the test's lifetime.
class CLogCapture : public libvint::ILibVintaroExternalLog {
 public:
  CLogCapture() { libvint::CBoss::GetInstance()->SetExternalLog(this); }
  ~CLogCapture() override { libvint::CBoss::GetInstance()->SetExternalLog(nullptr); }
  void Log(const char* line) override { m_lines.emplace_back(line != nullptr ? line : ""); }
  int CountContaining(const std::string& text) const {
    int count = 0;
    for (const std::string& line : m_lines) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  std::vector<std::string> m_lines;
};

}  // namespace tndpokerlib::testing
