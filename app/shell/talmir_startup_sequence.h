#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {
class CTndHttpListener2;
}

// What the start-up sequence asks of the module that runs it (and of the
// tests that drive it without one).
struct STalmirStartupHost {
  // Runs the step later on the module's thread; every step of the sequence
  // runs there, HTTP replies included.
  std::function<void(std::function<void()> step)> runOnModuleThread;
  std::function<std::shared_ptr<tndpokerlib::CTndHttpListener2>()> httpClient;
  // The text of a start-up text id (the id itself when missing).
  std::function<TTndString<char>(const TTndString<char>& id)> text;
  // Shows a message with one button per text; `result` gets the index pressed.
  std::function<void(const TTndString<char>& message, const std::vector<TTndString<char>>& buttons,
                     std::function<void(int32_t button)> result)>
      showMessage;
  // Loads a language file (a path) or text (a buffer) into the default localizer.
  std::function<bool(const TTndString<char>& path, const TTndString<char>& language, bool force)> loadLanguageFile;
  std::function<bool(const TTndString<char>& buffer, const TTndString<char>& language, bool force)> loadLanguageBuffer;
  // Builds the service container over the configuration, hands the text to
  // the configuration table (which posts 208194) and stores the supported
  // languages; false when the container could not start.
  std::function<bool(const CTndVariant& configuration, const TTndString<char>& text,
                     const std::vector<TTndString<char>>& languages)>
      initializeContainer;
  // The content-validation table's Initialize and Validate(""); false on either.
  std::function<bool(const TTndString<char>& manifest)> validateContent;
  // Posts 208200 with the module as sender.
  std::function<void()> postLanguageFilesMessage;
  // Creates and loads "talmirLobby"; false when it could not.
  std::function<bool()> createLobby;
  // Opens an address in the system browser (http and https only).
  std::function<bool(const TTndString<char>& url)> openUrl;
  // Ends the client.
  std::function<void()> quit;
  // Called as each state begins (for the log, the benchmark and tests).
  std::function<void(const char* state)> onState;
};

// What the start-up definition and the application give the sequence.
struct STalmirStartupSettings {
  // The client configuration's address (the definition's, or the
  // environment's override).
  TTndString<char> configUrl;
  // The languages the asset set has texts for, in order of preference.
  std::vector<TTndString<char>> languages;
  TTndString<char> systemLanguage;
  TTndString<char> version;
  // The configuration request's query.
  TTndString<char> appPartner;
  TTndString<char> partnerId;
  TTndString<char> channel;
  TTndString<char> clientId;
  int32_t experimental = 0;
};

// The client's start-up in its fixed order: the start-up language, the
// client configuration, the service container, the emergency notice, the
// version check, the geo check, the remote assets, the content validation,
// the language file (and 208200), then the lobby. A state that fails shows
// its message: configuration, geo and download failures offer a retry of
// that state; a blocking notice offers a retry of the configuration; a
// mandatory update opens the download page and ends the client; refused geo
// access and failed content validation end it. Owned by the start-up module,
// which calls every operation on its own thread.
//   CTalmirStartupSequence sequence(host, settings);
//   sequence.Start();
class CTalmirStartupSequence {
 public:
  enum class EState {
    Idle,
    Language,
    Configuration,
    Container,
    Notice,
    Version,
    Geo,
    RemoteAssets,
    ContentValidation,
    LanguageFile,
    Lobby,
    WaitingForLobby,
    Stopped,
  };

  // The start-up text ids.
  static constexpr const char* kTextConfigurationFailed = "startup.message.configurationFailed";
  static constexpr const char* kTextStartupFailed = "startup.message.startupFailed";
  static constexpr const char* kTextMandatoryUpdate = "startup.message.mandatoryUpdate";
  static constexpr const char* kTextOptionalUpdate = "startup.message.optionalUpdate";
  static constexpr const char* kTextGeoRefused = "startup.message.geoRefused";
  static constexpr const char* kTextGeoFailed = "startup.message.geoCheckFailed";
  static constexpr const char* kTextRemoteAssetsFailed = "startup.message.remoteAssetsFailed";
  static constexpr const char* kTextContentValidationFailed = "startup.message.contentValidationFailed";
  static constexpr const char* kTextButtonRetry = "startup.button.retry";
  static constexpr const char* kTextButtonOk = "startup.button.ok";
  static constexpr const char* kTextButtonQuit = "startup.button.quit";
  static constexpr const char* kTextButtonUpdate = "startup.button.update";
  static constexpr const char* kTextButtonLater = "startup.button.later";

  // The applied and the pending remote-asset lists.
  static constexpr const char* kAppliedAssetsFile = "localas.dat";
  static constexpr const char* kPendingAssetsFile = "localas.dt2";

  CTalmirStartupSequence(STalmirStartupHost host, STalmirStartupSettings settings);
  ~CTalmirStartupSequence();
  CTalmirStartupSequence(const CTalmirStartupSequence&) = delete;
  CTalmirStartupSequence& operator=(const CTalmirStartupSequence&) = delete;

  void Start();
  EState GetState() const { return m_state; }
  static const char* StateName(EState state);
  // The language chosen in the first state.
  const TTndString<char>& GetLanguage() const { return m_language; }
  // The client configuration, once fetched.
  const CTndVariant& GetConfiguration() const { return m_configuration; }

  // The language of the first state: the system's when the asset set has
  // it, else the first listed ("en_US" without a list).
  static TTndString<char> ChooseLanguage(const std::vector<TTndString<char>>& languages,
                                         const TTndString<char>& systemLanguage);
  // The same, the player's stored choice first when it is a language code
  // the asset set lists.
  static TTndString<char> ChooseLanguage(const std::vector<TTndString<char>>& languages, const TTndString<char>& stored,
                                         const TTndString<char>& systemLanguage);
  // The "language" of the user settings kept in the cache at the last run;
  // empty when there is none.
  static TTndString<char> StoredLanguage();
  // Whether a remote asset's name may be written under "cache:app:/assets/":
  // relative, without "..", "." or empty parts, without "\" or ":".
  static bool IsSafeAssetName(const TTndString<char>& name);
  // Whether every entry of the remote-asset list has a safe name, a 32-digit
  // checksum and an allowed address; `refused` names the first that has not.
  static bool AreUsableAssets(const CTndVariant& assets, TTndString<char>& refused);

  enum class EGeoAnswer { Unreadable, Allowed, Refused };
  // The geo check's reply body: an object with "allowed"; a refusal's
  // "message" goes to `message` (empty when it has none).
  static EGeoAnswer ReadGeoReply(const TTndString<char>& body, TTndString<char>& message);

  enum class EUpdate { None, Optional, Mandatory };
  // What the configuration's "clientVersions" asks of `version`: an update
  // when it is below "minimum" (mandatory) or "latest" (optional); values
  // that are no version strings ask nothing.
  static EUpdate ReadClientVersions(const CTndVariant& versions, const TTndString<char>& version);

 private:
  using TReply = std::function<void(bool ok, int32_t httpStatus, const TTndString<char>& body)>;

  void Enter(EState state);
  void RunLanguage();
  void RunConfiguration();
  void OnConfiguration(bool ok, int32_t httpStatus, const TTndString<char>& body);
  void RunContainer();
  void RunNotice();
  void RunVersion();
  void RunGeo();
  void OnGeo(bool ok, int32_t httpStatus, const TTndString<char>& body);
  void RunRemoteAssets();
  void FetchNextAsset();
  void OnAsset(bool ok, int32_t httpStatus, const TTndString<char>& body);
  bool FinishRemoteAssets();
  void RunContentValidation();
  void OnManifest(bool ok, int32_t httpStatus, const TTndString<char>& body);
  void RunLanguageFile();
  void OnLanguageFile(bool ok, int32_t httpStatus, const TTndString<char>& body);
  void FinishLanguageFile();
  void RunLobby();

  // GETs the address on a fresh client; the reply comes back on the module's thread.
  bool Fetch(const TTndString<char>& url, const TReply& reply, bool withQuery = false);
  void Fail(const TTndString<char>& message, const std::vector<TTndString<char>>& buttons,
            std::function<void(int32_t button)> result);
  void FailWithRetry(const char* textId, EState retryState);
  void FailAndQuit(const TTndString<char>& message);
  void Stop();
  TTndString<char> Text(const char* id) const;

  STalmirStartupHost m_host;
  STalmirStartupSettings m_settings;
  EState m_state = EState::Idle;
  TTndString<char> m_language;
  TTndString<char> m_configurationText;
  CTndVariant m_configuration;
  bool m_containerReady = false;
  // The remote-asset list being applied and the next entry to fetch.
  CTndVariant m_assets;
  size_t m_nextAsset = 0;
  // Lives as long as the sequence; replies arriving later find it gone.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  std::shared_ptr<tndpokerlib::CTndHttpListener2> m_client;
};
