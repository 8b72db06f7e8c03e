#include "tndpokerlib/shell/poker_lib_app.h"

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

TTndString<char> CTndPokerLibApp::MaskCommandLine(const TTndString<char>& commandLine) {
  // A ticket logs a player in: its value never reaches the log. Every
  // "ticket=" that starts a pair (after a blank or "&") loses its value up
  // to the next blank or "&".
  TTndString<char> masked;
  const std::string key = std::string(kTicketParameter) + "=";
  size_t position = 0;
  while (position < commandLine.size()) {
    const bool startsPair =
        position == 0 || std::string(" \t\r\n&").find(commandLine[position - 1]) != std::string::npos;
    if (startsPair && commandLine.compare(position, key.size(), key) == 0) {
      masked += key + "***";
      position += key.size();
      while (position < commandLine.size() &&
             std::string(" \t\r\n&").find(commandLine[position]) == std::string::npos) {
        ++position;
      }
      continue;
    }
    masked += commandLine[position++];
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
