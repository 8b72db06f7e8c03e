#include "tndpokerlib/shell/poker_lib_app.h"

#include <cctype>
#include <string>
#include <vector>

namespace tndpokerlib {

namespace {

constexpr const char* kBlanks = " \t\r\n";

}  // namespace

CTndPokerLibApp::CTndPokerLibApp() {
  m_launchParameters.SetType(CTndVariant::TYPE_MAP);
  m_defines.SetType(CTndVariant::TYPE_MAP);
}

CTndPokerLibApp::~CTndPokerLibApp() = default;

CTndPokerLibApp* CTndPokerLibApp::GetPokerLibApp() {
  return dynamic_cast<CTndPokerLibApp*>(libvint::CApp::GetCurrent());
}

void CTndPokerLibApp::SetLaunchParameters(const TTndString<char>& commandLine) {
  CTndVariant parameters;
  parameters.SetType(CTndVariant::TYPE_MAP);
  std::vector<TTndString<char>> tokens;
  commandLine.Split(tokens, kBlanks);
  for (const TTndString<char>& token : tokens) {
    std::vector<TTndString<char>> pairs;
    token.Split(pairs, "&");
    for (const TTndString<char>& pair : pairs) {
      const size_t equals = pair.find('=');
      if (equals == TTndString<char>::npos || equals == 0) continue;
      parameters.SetKey(pair.substr(0, equals).c_str(), TTndString<char>(pair.substr(equals + 1)));
    }
  }
  const std::lock_guard lock(m_mutex);
  m_launchParameters = parameters;
  CTndVariant* brand = nullptr;
  if (parameters.TryGet(kBrandParameter, &brand) && !brand->GetStringRef().empty()) {
    m_brandCode = brand->GetStringRef();
  }
}

CTndVariant CTndPokerLibApp::GetLaunchParameters() const {
  const std::lock_guard lock(m_mutex);
  CTndVariant copy;
  copy.DeepCopyFrom(m_launchParameters);
  return copy;
}

TTndString<char> CTndPokerLibApp::GetLaunchParameter(const char* name) const {
  const std::lock_guard lock(m_mutex);
  CTndVariant* value = nullptr;
  return m_launchParameters.TryGet(name, &value) ? value->ToString() : TTndString<char>();
}

namespace {

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// Keys whose value logs a player in or stands for them: the ticket, the
// granting ticket and any token, password or secret.
bool IsCredentialKey(std::string key) {
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (key == CTndPokerLibApp::kTicketParameter || key == "tgt") return true;
  for (const char* part : {"token", "password", "secret"})
    if (key.find(part) != std::string::npos) return true;
  return false;
}

// The length of the "=" at position: itself, or its percent-encoded form in
// a link given encoded; 0 when there is none.
size_t EqualsSignAt(const TTndString<char>& text, size_t position) {
  if (position < text.size() && text[position] == '=') return 1;
  if (position + 2 < text.size() && text[position] == '%' && text[position + 1] == '3' &&
      (text[position + 2] == 'D' || text[position + 2] == 'd'))
    return 3;
  return 0;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsPercentEscapeAt(const TTndString<char>& text, size_t position) {
  return position + 2 < text.size() && text[position] == '%' && IsHexDigit(text[position + 1]) &&
         IsHexDigit(text[position + 2]);
}

// Where a value ends: a blank, a pair or fragment separator, or an encoded
// "&" of an encoded link.
size_t ValueEnd(const TTndString<char>& text, size_t position) {
  while (position < text.size()) {
    if (std::string(" \t\r\n&#;\"'").find(text[position]) != std::string::npos) break;
    if (text.compare(position, 3, "%26") == 0) break;
    ++position;
  }
  return position;
}

}  // namespace

TTndString<char> CTndPokerLibApp::MaskCommandLine(const TTndString<char>& commandLine) {
  // A credential logs a player in: its value never reaches the log, wherever
  // its pair stands (a launch parameter, a link's query, an encoded link).
  TTndString<char> masked;
  size_t position = 0;
  bool keyMayStart = true;
  while (position < commandLine.size()) {
    // A percent escape separates like the character it stands for.
    if (IsPercentEscapeAt(commandLine, position)) {
      masked += commandLine.substr(position, 3);
      position += 3;
      keyMayStart = true;
      continue;
    }
    if (!IsKeyCharacter(commandLine[position]) || !keyMayStart) {
      keyMayStart = !IsKeyCharacter(commandLine[position]);
      masked += commandLine[position++];
      continue;
    }
    size_t keyEnd = position;
    while (keyEnd < commandLine.size() && IsKeyCharacter(commandLine[keyEnd])) ++keyEnd;
    const size_t equals = EqualsSignAt(commandLine, keyEnd);
    masked += commandLine.substr(position, keyEnd - position + equals);
    keyMayStart = equals != 0;
    if (equals == 0 || !IsCredentialKey(commandLine.substr(position, keyEnd - position))) {
      position = keyEnd + equals;
      continue;
    }
    masked += "***";
    position = ValueEnd(commandLine, keyEnd + equals);
  }
  return masked;
}

int32_t CTndPokerLibApp::GetAppMode() const {
  const std::lock_guard lock(m_mutex);
  return m_appMode;
}

void CTndPokerLibApp::SetAppMode(int32_t mode) {
  const std::lock_guard lock(m_mutex);
  m_appMode = mode;
}

TTndString<char> CTndPokerLibApp::GetBrandCode() const {
  const std::lock_guard lock(m_mutex);
  return m_brandCode;
}

void CTndPokerLibApp::SetBrandCode(const TTndString<char>& brand) {
  const std::lock_guard lock(m_mutex);
  m_brandCode = brand;
}

TTndString<char> CTndPokerLibApp::GetPartner() const {
  const std::lock_guard lock(m_mutex);
  return m_partner;
}

void CTndPokerLibApp::SetPartner(const TTndString<char>& partner) {
  const std::lock_guard lock(m_mutex);
  m_partner = partner;
}

TTndString<char> CTndPokerLibApp::GetLanguage() const {
  const std::lock_guard lock(m_mutex);
  return m_language;
}

void CTndPokerLibApp::SetLanguage(const TTndString<char>& language) {
  const std::lock_guard lock(m_mutex);
  m_language = language.empty() ? TTndString<char>(kDefaultLanguage) : language;
}

TTndString<char> CTndPokerLibApp::GetClientId(const TTndString<char>& prefix) {
  TTndString<char> version;
  GetVersion(version);
  const std::lock_guard lock(m_mutex);
  if (m_clientId.empty()) {
    m_clientId =
        (prefix.empty() ? TTndString<char>(kDefaultClientIdPrefix) : prefix) + "_" + kClientIdDevice + "_" + version;
  }
  return m_clientId;
}

CTndVariant CTndPokerLibApp::GetDefines() const {
  const std::lock_guard lock(m_mutex);
  CTndVariant copy;
  copy.DeepCopyFrom(m_defines);
  return copy;
}

void CTndPokerLibApp::AddDefine(const TTndString<char>& name) {
  if (name.empty()) return;
  const std::lock_guard lock(m_mutex);
  m_defines.SetKey(name.c_str(), true);
}

}  // namespace tndpokerlib
