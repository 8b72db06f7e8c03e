#include "tndpokerlib/table/seats/seat_child_factories.h"

#include <mutex>

namespace tndpokerlib {

namespace {

std::mutex g_factoriesMutex;

STndSeatChildFactories& Factories() {
  static STndSeatChildFactories factories;
  return factories;
}

}  // namespace

STndSeatChildFactories TndGetSeatChildFactories() {
  const std::lock_guard lock(g_factoriesMutex);
  return Factories();
}

void TndSetSeatChildFactories(const STndSeatChildFactories& factories) {
  const std::lock_guard lock(g_factoriesMutex);
  Factories() = factories;
}

}  // namespace tndpokerlib
