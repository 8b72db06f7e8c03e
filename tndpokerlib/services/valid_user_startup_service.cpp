#include "tndpokerlib/services/valid_user_startup_service.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::Member;

bool IsGroupEntry(const CTndVariant& entry) { return IsArray(Element(entry, 0)); }

bool IsNull(const CTndVariant& filter) { return filter.GetType() == CTndVariant::TYPE_EMPTY; }

// A message id of the configuration: any number, a truth value or a decimal
// text; false for 0, negatives and what does not fit 32 bits.
bool ReadMessageId(const CTndVariant& value, uint32_t& id) {
  if (!TndRecord::IsConvertible(value)) return false;
  const int64_t number = value.ToInt64();
  if (number <= 0 || number > UINT32_MAX) return false;
  id = static_cast<uint32_t>(number);
  return true;
}

}  // namespace

CTndPokerValidUserStartupService::CTndPokerValidUserStartupService(const STndTableServicesContext& context)
    : m_context(context) {}

CTndPokerValidUserStartupService::~CTndPokerValidUserStartupService() {
  Stop();
  m_timeout.Stop();
}

bool CTndPokerValidUserStartupService::Init(const CTndVariant& configuration) {
  const CTndVariant& entries = Member(Member(configuration, kSectionKey), "waitMessages");
  std::lock_guard<std::mutex> lock(m_mutex);
  m_entries = IsArray(entries) ? entries : CTndVariant();
  return true;
}

void CTndPokerValidUserStartupService::Shutdown() { Stop(); }

bool CTndPokerValidUserStartupService::Start() {
  int64_t delayMs = 0;
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_waiting) return false;
    int32_t group = 0;
    for (const TndVariantPtr& entry : Elements(m_entries)) {
      if (!entry || !IsArray(*entry) || entry->Count() == 0) continue;
      if (!IsGroupEntry(*entry)) {
        uint32_t id = 0;
        // Entries shorter than [id, filter, time-out] mean nothing.
        if (entry->Count() < 3 || !ReadMessageId(Element(*entry, 0), id)) continue;
        m_pending.emplace(id, SWait{Element(*entry, 2).ToInt64(), Element(*entry, 1), 0});
        continue;
      }
      ++group;
      for (const TndVariantPtr& member : Elements(*entry)) {
        uint32_t id = 0;
        if (!member || member->Count() < 3 || !ReadMessageId(Element(*member, 0), id)) continue;
        m_pending.emplace(id, SWait{Element(*member, 2).ToInt64(), Element(*member, 1), group});
      }
    }
    m_startTime = TndGetServerTime();
    delayMs = NextTimeoutMsLocked();
    m_waiting = delayMs > 0;
    if (!m_waiting) ClearLocked();
    generation = ++m_generation;
  }
  Post({{delayMs > 0 ? VRM_TNDPOKERLIB_VALID_USER_STARTUP_MESSAGE : VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE, {}}});
  ApplyTimeout(delayMs, generation);
  return true;
}

bool CTndPokerValidUserStartupService::Stop() {
  std::vector<SPost> posts;
  bool stopped = false;
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    stopped = StopLocked(posts);
    generation = ++m_generation;
  }
  ApplyTimeout(0, generation);
  Post(posts);
  return stopped;
}

bool CTndPokerValidUserStartupService::IsWaitingForStartupMessages() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_waiting;
}

int32_t CTndPokerValidUserStartupService::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                    const CTndVariant& data) {
  if (sender != nullptr) return -1;
  std::vector<SPost> posts;
  int64_t delayMs = 0;
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_waiting || m_pending.find(id) == m_pending.end()) return -1;
    std::vector<int32_t> satisfiedGroups;
    for (auto [wait, end] = m_pending.equal_range(id); wait != end;) {
      if (!IsNull(wait->second.filter) && !data.Equals(wait->second.filter)) {
        ++wait;
        continue;
      }
      m_received.insert(m_received.begin(), SReceived{id, wait->second.filter});
      if (wait->second.group > 0) satisfiedGroups.push_back(wait->second.group);
      wait = m_pending.erase(wait);
    }
    // The first member of a group to arrive satisfies the whole group.
    std::erase_if(m_pending, [&](const auto& pending) {
      return std::find(satisfiedGroups.begin(), satisfiedGroups.end(), pending.second.group) != satisfiedGroups.end();
    });
    delayMs = NextTimeoutMsLocked();
    if (delayMs == 0 && StopLocked(posts)) posts.push_back({VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE, {}});
    generation = ++m_generation;
  }
  ApplyTimeout(delayMs, generation);
  Post(posts);
  return -1;
}

int64_t CTndPokerValidUserStartupService::NextTimeoutMsLocked() const {
  int64_t longest = 0;
  for (const auto& pending : m_pending) longest = std::max(longest, pending.second.timeoutSeconds);
  if (longest <= 0) return 0;
  const int64_t remaining = longest - (TndGetServerTime() - m_startTime);
  return remaining > 0 ? CTndGuardedDelayedCall::ClampDelayMs(remaining * 1000) : 0;
}

void CTndPokerValidUserStartupService::ApplyTimeout(int64_t delayMs, uint64_t generation) {
  libvint::IJuggler* juggler = delayMs > 0 && m_context.juggler ? m_context.juggler() : nullptr;
  if (juggler == nullptr) {
    m_timeout.Stop();
    return;
  }
  m_timeout.Arm(juggler, delayMs, [this, generation] { OnTimeout(generation); });
}

void CTndPokerValidUserStartupService::OnTimeout(uint64_t generation) {
  std::vector<SPost> posts;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A message or Stop since the arming has taken over.
    if (generation != m_generation || !StopLocked(posts)) return;
    ++m_generation;
  }
  posts.push_back({VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE, {}});
  Post(posts);
}

bool CTndPokerValidUserStartupService::StopLocked(std::vector<SPost>& posts) {
  if (!m_waiting) return false;
  for (const SReceived& received : m_received)
    if (const CTndVariant* entry = FindEntry(received)) CollectFollowUps(*entry, posts);
  ClearLocked();
  m_waiting = false;
  return true;
}

const CTndVariant* CTndPokerValidUserStartupService::FindEntry(const SReceived& received) const {
  auto matches = [&](const CTndVariant& entry) {
    uint32_t id = 0;
    if (entry.Count() < 3 || !ReadMessageId(Element(entry, 0), id) || id != received.id) return false;
    return IsNull(received.filter) || Element(entry, 1).Equals(received.filter);
  };
  for (const TndVariantPtr& entry : Elements(m_entries)) {
    if (!entry || !IsArray(*entry) || entry->Count() == 0) continue;
    if (!IsGroupEntry(*entry)) {
      if (matches(*entry)) return entry.get();
      continue;
    }
    for (const TndVariantPtr& member : Elements(*entry))
      if (member && IsArray(*member) && matches(*member)) return member.get();
  }
  return nullptr;
}

void CTndPokerValidUserStartupService::CollectFollowUps(const CTndVariant& entry, std::vector<SPost>& posts) const {
  for (const TndVariantPtr& followUp : Elements(Element(entry, 3))) {
    uint32_t id = 0;
    if (!followUp || !IsArray(*followUp) || !ReadMessageId(Element(*followUp, 0), id)) continue;
    const CTndVariant& data = Element(*followUp, 1);
    posts.push_back({id, TndRecord::IsMap(data) ? data : CTndVariant()});
  }
}

void CTndPokerValidUserStartupService::ClearLocked() {
  m_startTime = 0;
  m_pending.clear();
  m_received.clear();
}

void CTndPokerValidUserStartupService::Post(const std::vector<SPost>& posts) {
  if (m_context.poster == nullptr) return;
  for (const SPost& post : posts) m_context.poster->PostToAllWindows(post.id, post.data);
}

}  // namespace tndpokerlib
