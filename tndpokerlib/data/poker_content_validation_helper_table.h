#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_content_validation_helper_table.h"

namespace libvint {
class ILibVintaroExternalLog;
}

namespace tndpokerlib {

// The content-validation manifest applied to this device: every package entry
// whose "deviceType" and "os" filters name the device adds its files (below
// "src", "folder" or "app:/assets/"); validation hashes each listed file and
// reports the first failure to the log sink.
// Loaded and validated on the caller's thread; takes no server messages.
class CTndPokerContentValidationHelperTable : public ITndPokerContentValidationHelperTable {
 public:
  // Form factor: 1 desktop, 2 phone, 3 tablet. Platform: 0 Windows, 1 Linux,
  // 2 macOS, 3 Android, 4 iOS, 7 Windows Phone.
  CTndPokerContentValidationHelperTable(int32_t formFactor, int32_t platform);

  bool Initialize(const TTndString<char>& manifest) override;
  bool Validate(const TTndString<char>& path, bool requireListed) override;

  void SetLogSink(libvint::ILibVintaroExternalLog* sink) { m_logSink = sink; }
  virtual bool AddManifestEntry(const CTndVariant& entry, const TTndString<char>& basePath);
  virtual void ReportError(const TTndString<char>& text);

  struct SFile {
    TTndString<char> checksum;
    bool mandatory = true;
  };
  std::map<TTndString<char>, SFile> GetFiles();

 private:
  bool AppliesToDevice(const CTndVariant& entry);
  bool NamesFormFactor(const TTndString<char>& name) const;
  bool NamesPlatform(const TTndString<char>& name) const;

  std::recursive_mutex m_mutex;
  std::map<TTndString<char>, SFile> m_files;
  int32_t m_formFactor;
  int32_t m_platform;
  libvint::ILibVintaroExternalLog* m_logSink = nullptr;
};

}  // namespace tndpokerlib
