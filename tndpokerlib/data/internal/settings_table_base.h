#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"

namespace libvint {
class IAnimateable;
}

namespace tndpokerlib {

// What the two settings tables share: one values object under a recursive
// mutex, the merge rules, the settings file (written atomically), the change
// message and a save debounced on the main window's juggler. Destruction
// cancels the pending save and writes the file, so no change is lost at exit.
class CTndSettingsTableBase : public ITndCommonDBUserSettingsTable {
 public:
  static constexpr int64_t kSaveDelayMs = 5000;

  struct SOptions {
    const char* guid;
    // Containers are stored and announced even when equal to the stored value.
    bool storeEqualContainers;
    // Changes are also raised as the settings-updated event.
    bool raiseEvent;
  };

  CTndSettingsTableBase(const STndDataStoreContext& context, const SOptions& options);
  ~CTndSettingsTableBase() override;
  CTndSettingsTableBase(const CTndSettingsTableBase&) = delete;
  CTndSettingsTableBase& operator=(const CTndSettingsTableBase&) = delete;

  bool QueryInterface(const char* interfaceId, void** out) override;
  bool GetValue(const char* key, CTndVariant& out) override;
  bool GetValuePtr(const char* key, CTndVariant** out) override;
  void SetValue(const char* key, const CTndVariant& value) override;
  bool RemoveValue(const char* key) override;
  bool SetValues(const CTndVariant& object, bool saveNow) override;

  void AddEventListener(const std::shared_ptr<libvint::CEventListener>& listener) override;
  void RemoveEventListener(const std::shared_ptr<libvint::CEventListener>& listener) override;
  void RemoveEventListeners(const TTndString<char>& type) override;
  void DispatchEvent(libvint::IEvent* event) override;
  void DispatchEventWith(const TTndString<char>& type, bool bubbles, void* data) override;
  bool HasEventListener(const TTndString<char>& type) override;
  bool IsDisplayObject() const override { return false; }

  // Values := a copy of the defaults (an empty object when they are none),
  // with the file's object merged over them. No message, no save. A file
  // that cannot be read whole is kept aside as "<name>.bad" and logged.
  bool Initialize(const CTndVariant& defaults, const TTndString<char>& path);
  void SetChangeMessageId(int32_t id) { m_changeMessageId = id; }
  // Writes the file now; the user table also sends the values to the server.
  virtual void Save(const CTndVariant& argument);

  // Merges `source` into `target` (both maps): keys of four characters or
  // fewer are skipped, objects merge recursively, other values replace.
  // True when the target changed.
  static bool MergeObject(const TndVariantMap& source, TndVariantMap& target);

 protected:
  static constexpr const char* kUpdatedEvent = "event_dbtable_usersettings_updated";

  void Announce(const CTndVariant& change);
  void ScheduleSave();
  void CancelSave();
  // False, logged, when the file is not written.
  bool WriteFile();

  std::recursive_mutex m_mutex;
  CTndVariant m_values;
  TTndString<char> m_path;

 private:
  // The file's object; false when there is none or it cannot be read whole.
  bool ReadFile(CTndVariant& out);
  void KeepAside(const std::string& realPath);

  // Lets a fired save find the table only while it lives.
  struct SSaveGuard {
    std::mutex mutex;
    CTndSettingsTableBase* table;
  };

  STndDataStoreContext m_context;
  SOptions m_options;
  libvint::CEventDispatcher m_events;
  std::atomic<int32_t> m_changeMessageId{0};
  std::shared_ptr<SSaveGuard> m_saveGuard;
  std::mutex m_delayedSaveMutex;
  std::shared_ptr<libvint::IAnimateable> m_delayedSave;
};

}  // namespace tndpokerlib
