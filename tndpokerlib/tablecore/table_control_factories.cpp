#include "tndpokerlib/tablecore/table_control_factories.h"

#include <mutex>

namespace tndpokerlib {

namespace {

std::mutex& FactoriesMutex() {
  static std::mutex mutex;
  return mutex;
}

STndTableControlFactories& Factories() {
  static STndTableControlFactories factories;
  return factories;
}

}  // namespace

STndTableControlFactories TndGetTableControlFactories() {
  const std::lock_guard lock(FactoriesMutex());
  return Factories();
}

void TndSetTableControlFactories(const STndTableControlFactories& factories) {
  const std::lock_guard lock(FactoriesMutex());
  Factories() = factories;
}

}  // namespace tndpokerlib
