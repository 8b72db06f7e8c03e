#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// The operator test double of tools/operatord with its own prosody, started
// for as long as the object lives (it also ends when the test program dies).
// Its control endpoints set what it serves and report what it received;
// every report is the double's JSON text, waited for on the double's side so
// that tests never sleep.
//   COperatorDouble double_;
//   ASSERT_TRUE(double_.IsRunning());
//   setenv("TND_CLIENT_CONFIG_URL", double_.ConfigUrl().c_str(), 1);
//   std::string requests = double_.Received("kind=http&path=/poker/gettoken",
//   1);
class COperatorDouble {
 public:
  // `arguments` are passed to the double (--config FILE, --script FILE ...).
  explicit COperatorDouble(const std::vector<std::string>& arguments = {});
  ~COperatorDouble();
  COperatorDouble(const COperatorDouble&) = delete;
  COperatorDouble& operator=(const COperatorDouble&) = delete;

  // False when the double could not start (the reason is on stderr).
  bool IsRunning() const { return m_httpPort != 0; }
  uint16_t HttpPort() const { return m_httpPort; }
  uint16_t XmppPort() const { return m_xmppPort; }
  // The configuration address to hand the client.
  std::string ConfigUrl() const { return Url("/config"); }
  std::string Url(const std::string& path) const;
  // The component domain that owns every component, table and hand address.
  static constexpr const char* kComponentDomain = "poker.localhost";

  // Replaces keys of the served configuration (a JSON object; null removes a
  // key).
  bool SetConfiguration(const std::string& changesJson);
  // The next `count` requests to the path answer `status` with `body`; status
  // 0 closes the connection without an answer.
  bool FailNext(const std::string& path, int status, int count = 1, const std::string& body = "");
  // Serves `bytes` at the path from now on.
  bool PutFile(const std::string& path, const std::string& bytes, const std::string& contentType);
  // The payLoad of the "ok" reply to a command.
  bool SetReplyPayload(const std::string& action, const std::string& payloadJson);
  // Sends a message body (JSON) to the client from an address of the double.
  bool SendToClient(const std::string& fromJid, const std::string& bodyJson);
  // Starts replaying a JSON-lines script; ScriptStatus waits up to the time
  // for its end and answers {"state": "done"|"failed"|"running", "error"}.
  bool PlayScript(const std::string& file);
  std::string ScriptStatus(int timeoutMs);

  // The records received so far that match `filter` (a query such as
  // "kind=xmpp&action=getplayerprofile"; keys kind, path, to, action), once
  // at least `count` of them arrived or the time ran out: a JSON array of
  // {"kind": "http", "method", "path", "query", "contentType", "body"} and
  // {"kind": "xmpp", "from", "to", "body", "action", "params"}.
  std::string Received(const std::string& filter, int count = 0, int timeoutMs = 10000) const;
  // The session tokens it handed out, as {"u1": token, ...}: tests prove no
  // log holds them.
  std::string Tokens() const;

  // One control request; the reply body, empty on a transport failure.
  std::string Control(const std::string& method, const std::string& pathAndQuery, const std::string& body) const;

 private:
  void Start(const std::vector<std::string>& arguments);
  void Stop();

  pid_t m_pid = -1;
  int m_stdinFd = -1;
  int m_stdoutFd = -1;
  uint16_t m_httpPort = 0;
  uint16_t m_xmppPort = 0;
};
