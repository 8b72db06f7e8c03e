#include "tndpokerlib/data/internal/settings_table_base.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/file.h"
#include "foundation/memory_stream.h"

#include "libvint/core/engine_log.h"
#include "libvint/core/ijuggler.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

namespace {

const char* KeyOf(const char* key) { return key == nullptr ? "" : key; }

bool IsContainer(const CTndVariant& value) {
  return value.GetType() == CTndVariant::TYPE_VECTOR || value.GetType() == CTndVariant::TYPE_MAP;
}

}  // namespace

CTndSettingsTableBase::CTndSettingsTableBase(const STndDataStoreContext& context, const SOptions& options)
    : m_values(TndVariantMap()), m_context(context), m_options(options), m_saveGuard(std::make_shared<SSaveGuard>()) {
  m_saveGuard->table = this;
}

CTndSettingsTableBase::~CTndSettingsTableBase() {
  {
    std::lock_guard<std::mutex> guard(m_saveGuard->mutex);
    m_saveGuard->table = nullptr;
  }
  CancelSave();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  WriteFile();
}

bool CTndSettingsTableBase::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId == nullptr || out == nullptr) return false;
  if (std::strcmp(interfaceId, m_options.guid) != 0 && std::strcmp(interfaceId, kSettingsTableInterfaceId) != 0)
    return false;
  *out = static_cast<ITndCommonDBUserSettingsTable*>(this);
  return true;
}

bool CTndSettingsTableBase::GetValue(const char* key, CTndVariant& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  CTndVariant* stored = nullptr;
  if (!m_values.TryGet(KeyOf(key), &stored) || stored == nullptr) return false;
  out.CopyFrom(*stored);
  return true;
}

bool CTndSettingsTableBase::GetValuePtr(const char* key, CTndVariant** out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  CTndVariant* stored = nullptr;
  if (!m_values.TryGet(KeyOf(key), &stored) || stored == nullptr) return false;
  *out = stored;
  return true;
}

void CTndSettingsTableBase::SetValue(const char* key, const CTndVariant& value) {
  CTndVariant change(TndVariantMap{});
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CTndVariant* stored = nullptr;
    const bool mayBeEqual = !(m_options.storeEqualContainers && IsContainer(value));
    if (m_values.TryGet(KeyOf(key), &stored) && stored != nullptr && mayBeEqual && stored->Equals(value)) return;
    m_values.SetKey(KeyOf(key), value);
    change.SetKey(KeyOf(key), value);
  }
  Announce(change);
  ScheduleSave();
}

bool CTndSettingsTableBase::RemoveValue(const char* key) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  TndVariantMap* entries = m_values.GetMapPtr();
  if (entries == nullptr || entries->erase(KeyOf(key)) == 0) return false;
  ScheduleSave();
  return true;
}

bool CTndSettingsTableBase::SetValues(const CTndVariant& object, bool saveNow) {
  if (object.GetType() != CTndVariant::TYPE_MAP) return false;
  bool changed = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    changed = MergeObject(object.GetMap(), *m_values.GetMapPtr());
  }
  if (!changed) return false;
  CancelSave();
  Announce(object);
  if (saveNow) {
    Save(CTndVariant());
  } else {
    ScheduleSave();
  }
  return true;
}

void CTndSettingsTableBase::AddEventListener(const std::shared_ptr<libvint::CEventListener>& listener) {
  m_events.AddEventListener(listener);
}

void CTndSettingsTableBase::RemoveEventListener(const std::shared_ptr<libvint::CEventListener>& listener) {
  m_events.RemoveEventListener(listener);
}

void CTndSettingsTableBase::RemoveEventListeners(const TTndString<char>& type) { m_events.RemoveEventListeners(type); }

void CTndSettingsTableBase::DispatchEvent(libvint::IEvent* event) { m_events.DispatchEvent(event); }

void CTndSettingsTableBase::DispatchEventWith(const TTndString<char>& type, bool bubbles, void* data) {
  m_events.DispatchEventWith(type, bubbles, data);
}

bool CTndSettingsTableBase::HasEventListener(const TTndString<char>& type) { return m_events.HasEventListener(type); }

bool CTndSettingsTableBase::Initialize(const CTndVariant& defaults, const TTndString<char>& path) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_path = path;
  m_values.CopyFrom(defaults);
  if (m_values.GetType() != CTndVariant::TYPE_MAP) m_values.SetMap(TndVariantMap());
  if (m_path.empty()) return true;
  CTndVariant file;
  if (ReadFile(file)) MergeObject(file.GetMap(), *m_values.GetMapPtr());
  return true;
}

bool CTndSettingsTableBase::ReadFile(CTndVariant& out) {
  CTndFile file(m_path, kTndFileRead | kTndFileBinary | kTndFileRegularOnly);
  if (!file.IsOpen()) {
    // A FIFO or device in the file's place is left as it is; the first save replaces it.
    if (TndFileExists(m_path)) {
      libvint::TndEngineLog(TTndString<char>::Format(
          "[CTndSettingsTableBase::Initialize] %s is not a regular file; the defaults start", m_path.c_str()));
    }
    return false;
  }
  // Settings are a few kilobytes: a file far larger is damaged, and is not
  // read whole to find that out.
  constexpr uint64_t kMaxSettingsFileBytes = 16 * 1024 * 1024;
  const uint64_t size = file.GetSize64();
  std::vector<uint8_t> bytes(size <= kMaxSettingsFileBytes ? size : 0);
  const bool readWhole =
      size <= kMaxSettingsFileBytes && file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
  const std::string realPath = file.GetFullPath();
  file.Close();
  if (readWhole && !bytes.empty()) {
    TndMemoryBuffer::TndIMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    out.ReadBinary(in);
    if (!in.fail() && in.Unread().empty() && out.GetType() == CTndVariant::TYPE_MAP) return true;
  }
  out.Clear();
  KeepAside(realPath);
  return false;
}

// A damaged file is not overwritten by the defaults: it is moved aside, one
// copy replacing the last, for support to look at.
void CTndSettingsTableBase::KeepAside(const std::string& realPath) {
  const std::string aside = realPath + ".bad";
  std::error_code error;
  std::filesystem::rename(realPath, aside, error);
  if (error) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTndSettingsTableBase::Initialize] %s cannot be read whole and cannot be kept aside (%s); "
        "the defaults start",
        realPath.c_str(), error.message().c_str()));
    return;
  }
  libvint::TndEngineLog(TTndString<char>::Format(
      "[CTndSettingsTableBase::Initialize] %s cannot be read whole; kept as %s, the defaults start", realPath.c_str(),
      aside.c_str()));
}

void CTndSettingsTableBase::Save(const CTndVariant&) {
  CancelSave();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  WriteFile();
}

bool CTndSettingsTableBase::MergeObject(const TndVariantMap& source, TndVariantMap& target) {
  bool changed = false;
  for (const auto& [key, value] : source) {
    if (key.size() <= 4 || value == nullptr) continue;
    auto found = target.find(key);
    if (found == target.end() || found->second == nullptr) {
      target[key] = value;
      changed = true;
    } else if (value->GetType() == CTndVariant::TYPE_MAP && found->second->GetType() == CTndVariant::TYPE_MAP) {
      // A fresh copy, so that a reader holding the old nested map never sees it change.
      auto merged = TndMakeVariant(*found->second);
      if (MergeObject(value->GetMap(), *merged->GetMapPtr())) {
        found->second = merged;
        changed = true;
      }
    } else if (!found->second->Equals(*value)) {
      found->second = value;
      changed = true;
    }
  }
  return changed;
}

void CTndSettingsTableBase::Announce(const CTndVariant& change) {
  const int32_t id = m_changeMessageId;
  if (id > 0 && m_context.poster != nullptr) m_context.poster->PostToAllWindows(static_cast<uint32_t>(id), change);
  if (m_options.raiseEvent) m_events.DispatchEventWith(kUpdatedEvent, false, const_cast<CTndVariant*>(&change));
}

void CTndSettingsTableBase::ScheduleSave() {
  libvint::IJuggler* juggler = m_context.mainJuggler ? m_context.mainJuggler() : nullptr;
  if (juggler == nullptr) return;
  std::weak_ptr<SSaveGuard> weakGuard = m_saveGuard;
  auto save = juggler->DelayCall(
      [weakGuard](const CTndVariant& argument) {
        std::shared_ptr<SSaveGuard> guard = weakGuard.lock();
        if (guard == nullptr) return;
        std::lock_guard<std::mutex> lock(guard->mutex);
        if (guard->table != nullptr) guard->table->Save(argument);
      },
      kSaveDelayMs, CTndVariant());
  std::shared_ptr<libvint::IAnimateable> previous;
  std::lock_guard<std::mutex> lock(m_delayedSaveMutex);
  previous.swap(m_delayedSave);
  m_delayedSave = std::move(save);
}

void CTndSettingsTableBase::CancelSave() {
  std::shared_ptr<libvint::IAnimateable> pending;
  std::lock_guard<std::mutex> lock(m_delayedSaveMutex);
  pending.swap(m_delayedSave);
}

// A failed save is only logged: the next change schedules the next attempt.
bool CTndSettingsTableBase::WriteFile() {
  if (m_path.empty()) return false;
  errno = 0;
  if (m_values.Serialize(m_path)) return true;
  const int error = errno;
  libvint::TndEngineLog(TTndString<char>::Format("[CTndSettingsTableBase::Save] %s not saved: %s", m_path.c_str(),
                                                 error != 0 ? std::strerror(error) : "the values cannot be written"));
  return false;
}

}  // namespace tndpokerlib
