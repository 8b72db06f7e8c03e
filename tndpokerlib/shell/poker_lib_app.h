#pragma once

#include <cstdint>
#include <mutex>

#include "foundation/external_log.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/application.h"

namespace tndpokerlib {

// The poker library's application object: what the library's views, tables
// and services read of the running client (launch parameters, brand,
// partner, language, client id, mode, definition defines). The client's own
// application class derives from it; the program makes the one object on the
// main thread. The getters may be called from any thread once the main loop
// runs; the setters belong to start-up on the main thread.
//   auto* app = CTndPokerLibApp::GetPokerLibApp();
//   if (app != nullptr && app->GetAppMode() == 1) HideClock();
class CTndPokerLibApp : public libvint::CApp {
 public:
  static constexpr const char* kDefaultLanguage = "fr_FR";
  static constexpr const char* kDefaultClientIdPrefix = "zuzoredeve";
  // The device class and operating system part of the client id, which
  // servers key on: the desktop class ("desktop", which the services'
  // switches look for) and the family name of the system it runs on.
  static constexpr const char* kClientIdDevice = "desktop-linux";
  static constexpr const char* kTicketParameter = "ticket";
  static constexpr const char* kBrandParameter = "brand";

  CTndPokerLibApp();
  ~CTndPokerLibApp() override;

  // The current application object when it is a poker-library one, else null.
  static CTndPokerLibApp* GetPokerLibApp();

  // The map of the command line's name=value pairs: tokens split at blanks,
  // then at "&", each pair at its first "="; tokens without "=" (the
  // program's path) are skipped, a later pair of a name wins. A "brand"
  // value becomes the brand code.
  void SetLaunchParameters(const TTndString<char>& commandLine);
  CTndVariant GetLaunchParameters() const;
  CTndVariant GetStartParameters() const { return GetLaunchParameters(); }
  // The value of one parameter; empty when absent.
  TTndString<char> GetLaunchParameter(const char* name) const;
  // The command line as it may be logged: the value of every credential
  // ("ticket", "tgt", any token, password or secret) replaced, in launch
  // parameters, links and percent-encoded links alike.
  static TTndString<char> MaskCommandLine(const TTndString<char>& commandLine);

  // 1: the reduced lobby and tables (no clock, balance or jurisdiction bar);
  // 0 when built.
  int32_t GetAppMode() const;
  int32_t GetLaunchMode() const { return GetAppMode(); }
  void SetAppMode(int32_t mode);

  TTndString<char> GetBrandCode() const;
  void SetBrandCode(const TTndString<char>& brand);
  TTndString<char> GetPartner() const;
  void SetPartner(const TTndString<char>& partner);
  // The language chosen at start-up; kDefaultLanguage until then.
  TTndString<char> GetLanguage() const;
  TTndString<char> GetLanguageCode() const { return GetLanguage(); }
  void SetLanguage(const TTndString<char>& language);
  // prefix ("zuzoredeve" when empty) + "_" + kClientIdDevice + "_" + version;
  // computed by the first call and kept.
  TTndString<char> GetClientId(const TTndString<char>& prefix);
  // The defines definition files are preprocessed with: a map of names.
  CTndVariant GetDefines() const;
  void AddDefine(const TTndString<char>& name);
  int32_t GetUIViewType() const { return 0; }

  // The engine's external log sink of the client; null in the library's own
  // application object.
  virtual libvint::ILibVintaroExternalLog* GetLogSink() { return nullptr; }

 private:
  mutable std::mutex m_mutex;
  CTndVariant m_launchParameters;
  int32_t m_appMode = 0;
  TTndString<char> m_brandCode;
  TTndString<char> m_partner;
  TTndString<char> m_language = kDefaultLanguage;
  TTndString<char> m_clientId;
  CTndVariant m_defines;
};

}  // namespace tndpokerlib
