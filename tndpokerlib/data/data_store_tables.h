#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/data/data_store_routes.h"

namespace tndpokerlib {

class ITndPokerAppDB;

// The tables of one data store: owns them, answers them by GUID, clears them
// at disconnection and keeps the routes they declared. Adding a table is one
// call, which also takes the table's `Clear` and `DeclareRoutes` when it has
// them:
//   tables.Add<ITndPokerDBBalanceTable>(kBalanceTableGuid,
//                                       std::make_unique<CTndPokerDBBalanceTable>(poster));
// A table may look up the tables added before it, from its constructor on;
// the tables go in the reverse order of their adding, so each outlives the
// tables that point into it. Tables are added on the store's constructing
// thread before its worker starts; afterwards everything here is only read,
// from any thread, until DestroyAll.
class CTndDataStoreTables {
 public:
  explicit CTndDataStoreTables(ITndPokerAppDB& store) : m_store(store) {}
  ~CTndDataStoreTables() { DestroyAll(); }
  CTndDataStoreTables(const CTndDataStoreTables&) = delete;
  CTndDataStoreTables& operator=(const CTndDataStoreTables&) = delete;

  // Takes the table and answers `guid` with its `TInterface` part; returns the table.
  template <class TInterface, class TTable>
  TTable& Add(const char* guid, std::unique_ptr<TTable> table) {
    TTable& added = *table;
    m_byGuid[guid] = static_cast<TInterface*>(&added);
    if constexpr (requires { added.Clear(); }) m_clears.push_back([&added] { added.Clear(); });
    if constexpr (requires { added.DeclareRoutes(m_routes, m_store); }) added.DeclareRoutes(m_routes, m_store);
    m_owned.emplace_back(std::move(table));
    return added;
  }

  // The interface pointer of `guid`, or null.
  void* Find(const char* guid) const;
  // Clears every table that has a `Clear`, in the order of their adding.
  void ClearAll();
  // Forgets the routes and the GUIDs, then deletes the tables, the last added first.
  void DestroyAll();

  CTndDataStoreRoutes& Routes() { return m_routes; }
  const CTndDataStoreRoutes& Routes() const { return m_routes; }

 private:
  ITndPokerAppDB& m_store;
  CTndDataStoreRoutes m_routes;
  std::map<TTndString<char>, void*> m_byGuid;
  std::vector<std::function<void()>> m_clears;
  std::vector<std::shared_ptr<void>> m_owned;
};

}  // namespace tndpokerlib
