#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tndpokerlib/services/ipoker_table_hud_service.h"

namespace seatstest {

// The HUD service as the HUD views use it: statistics per (table, alias),
// notes and tags per alias, the mode and the subscribed tables, set by the
// test; the calls the views make are recorded (second-level requests, note
// and tag writes, mode changes). Any thread.
class CHUDServiceDouble : public tndpokerlib::ITndPokerTableHUDService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }

  int32_t GetHUDMode() override { return mode; }
  void SetHUDMode(int32_t value) override {
    const std::lock_guard lock(m_mutex);
    modeWrites.push_back(value);
  }
  bool IsHUDIconShownOnTable() override { return true; }
  bool IsTableSubscribed(uint64_t tableId) override {
    return tableId != 0 && (everyTable || subscribed.count(tableId) != 0);
  }
  bool SubscribeToTable(uint64_t, const std::vector<TTndString<char>>&, const TTndString<char>&) override {
    return false;
  }
  bool SetMttLobbySubscription(uint64_t, bool) override { return false; }
  bool RequestNotes(const std::vector<TTndString<char>>&) override { return false; }
  bool GetPlayerStats(uint64_t tableId, const TTndString<char>& alias, bool requestLevel2,
                      tndpokerlib::SHUDPlayerStats& out) override {
    const std::lock_guard lock(m_mutex);
    ++statsQueries;
    const auto found = stats.find({tableId, alias.c_str()});
    if (tableId == 0 || alias.empty() || found == stats.end()) return false;
    if (requestLevel2) level2Requests.push_back(alias.c_str());
    out = found->second;
    return true;
  }
  bool GetPlayerNote(const TTndString<char>& alias, bool, TTndString<char>& note, int32_t& tag) override {
    const std::lock_guard lock(m_mutex);
    const auto found = notes.find(alias.c_str());
    if (alias.empty() || found == notes.end()) return false;
    note = found->second.first.c_str();
    tag = found->second.second;
    return true;
  }
  bool SetPlayerTag(const TTndString<char>& alias, int32_t tag) override {
    const std::lock_guard lock(m_mutex);
    tagWrites.emplace_back(alias.c_str(), tag);
    return true;
  }
  bool SetPlayerNote(const TTndString<char>& alias, const TTndString<char>& note) override {
    const std::lock_guard lock(m_mutex);
    noteWrites.emplace_back(alias.c_str(), note.c_str());
    return true;
  }
  uint32_t GetProfileTagColor(int32_t tag) override {
    const auto found = tagColors.find(tag);
    return found == tagColors.end() ? 0 : found->second;
  }

  int32_t mode = 1;
  // Every table with an id counts as subscribed.
  bool everyTable = false;
  std::set<uint64_t> subscribed;
  std::map<std::pair<uint64_t, std::string>, tndpokerlib::SHUDPlayerStats> stats;
  std::map<std::string, std::pair<std::string, int32_t>> notes;
  std::map<int32_t, uint32_t> tagColors;
  int32_t statsQueries = 0;
  std::vector<std::string> level2Requests;
  std::vector<int32_t> modeWrites;
  std::vector<std::pair<std::string, int32_t>> tagWrites;
  std::vector<std::pair<std::string, std::string>> noteWrites;

 private:
  std::mutex m_mutex;
};

}  // namespace seatstest
