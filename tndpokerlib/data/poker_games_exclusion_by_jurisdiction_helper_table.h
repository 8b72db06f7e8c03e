#pragma once

#include <memory>
#include <mutex>

#include "tndpokerlib/data/ipoker_games_exclusion_by_jurisdiction_helper_table.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndPokerAppDB;

// The games exclusion rules of the configuration's
// "gamesExclusionByJurisdiction": per jurisdiction (and "ALL"), per table
// type, "all", "ids" and "filters". It keeps its own copy of the section, so
// a reload of the configuration never leaves it reading freed data, and a
// small lock, since the store sets it on one thread while others test.
// Set on the store's message thread (108701, 208194); tested from any thread.
class CTndPokerGamesExclusionByJurisdictionHelperTable : public ITndPokerGamesExclusionByJurisdictionHelperTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  bool IsTableTypeAllowed(int32_t tableType) override;
  bool IsGameAllowed(const CTndVariant& game) override;
  bool IsGameIdAllowed(int32_t tableType, int32_t gameId) override;
  bool IsTableTypeAllowedIn(const TTndString<char>& jurisdiction, int32_t tableType) override;
  bool IsGameAllowedIn(const TTndString<char>& jurisdiction, const CTndVariant& game) override;
  bool IsGameIdAllowedIn(const TTndString<char>& jurisdiction, int32_t tableType, int32_t gameId) override;

  // Nothing for an empty name, before a configuration, or the same name.
  void SetJurisdiction(const TTndString<char>& jurisdiction);
  // A copy of the section; a value that is not an object changes nothing.
  void SetConfiguration(const CTndVariant& section);
  // Forgets the jurisdiction; the configuration stays.
  void Clear();

 private:
  // One consistent view of the rules for the length of one test.
  struct SRules {
    std::shared_ptr<const CTndVariant> configuration;
    const CTndVariant* jurisdiction = nullptr;
    const CTndVariant* all = nullptr;
  };

  SRules CurrentRules();
  SRules RulesIn(const TTndString<char>& jurisdiction);
  static bool IsTableTypeAllowed(const SRules& rules, int32_t tableType);
  static bool IsGameIdAllowed(const SRules& current, const CTndVariant* jurisdiction, int32_t tableType,
                              int32_t gameId);
  static bool IsGameAllowed(const SRules& current, const CTndVariant* jurisdiction, const CTndVariant& game);
  static bool FilterMatches(const CTndVariant& filter, const CTndVariant& game);

  std::mutex m_mutex;
  TTndString<char> m_jurisdiction;
  std::shared_ptr<const CTndVariant> m_configuration;
};

}  // namespace tndpokerlib
