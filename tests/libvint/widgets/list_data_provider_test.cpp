#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/widgets/idata_observer.h"
#include "tests/libvint/widgets/list_test_support.h"

namespace {

using listtest::CRowsProvider;

class CRecordingObserver : public libvint::IDataObserver {
 public:
  CRecordingObserver(std::vector<std::string>& journal, std::string name, CRowsProvider* provider = nullptr)
      : m_journal(journal), m_name(std::move(name)), m_provider(provider) {}
  void OnChanged() override {
    m_journal.push_back(m_name + " changed" +
                        (m_provider ? " " + std::to_string(m_provider->GetCount()) : std::string()));
  }
  void OnInvalidated() override { m_journal.push_back(m_name + " invalidated"); }

 private:
  std::vector<std::string>& m_journal;
  std::string m_name;
  CRowsProvider* m_provider;
};

class CListDataProviderTest : public enginetest::CEngineTest {
 protected:
  void SetUp() override {
    CEngineTest::SetUp();
    StartEngine(0);
  }
  std::vector<std::string> m_journal;
};

TEST_F(CListDataProviderTest, NotifiesLiveObserversOnceInRegistrationOrder) {
  CRowsProvider provider(3, 10);
  auto first = std::make_shared<CRecordingObserver>(m_journal, "first");
  auto dying = std::make_shared<CRecordingObserver>(m_journal, "dying");
  auto last = std::make_shared<CRecordingObserver>(m_journal, "last", &provider);
  provider.RegisterDataObserver(first);
  provider.RegisterDataObserver(first);
  provider.RegisterDataObserver(dying);
  provider.RegisterDataObserver(last);
  provider.RegisterDataObserver(nullptr);
  dying.reset();

  provider.NotifyDataSetChanged();
  provider.NotifyDataSetInvalidated();

  EXPECT_EQ(m_journal,
            (std::vector<std::string>{"first changed", "last changed 3", "first invalidated", "last invalidated"}));
}

TEST_F(CListDataProviderTest, UnregisteringStopsOnlyThatObserver) {
  CRowsProvider provider(1, 10);
  auto kept = std::make_shared<CRecordingObserver>(m_journal, "kept");
  auto gone = std::make_shared<CRecordingObserver>(m_journal, "gone");
  auto stranger = std::make_shared<CRecordingObserver>(m_journal, "stranger");
  provider.NotifyDataSetChanged();
  provider.RegisterDataObserver(gone);
  provider.RegisterDataObserver(kept);
  provider.UnregisterDataObserver(stranger);
  provider.UnregisterDataObserver(nullptr);
  provider.UnregisterDataObserver(gone);

  provider.NotifyDataSetChanged();

  EXPECT_EQ(m_journal, (std::vector<std::string>{"kept changed"}));
}

TEST_F(CListDataProviderTest, BaseAnswersTheCommonDefaults) {
  CRowsProvider rows(5, 10);
  libvint::CTndListDataProviderBase& base = rows;
  EXPECT_EQ(base.GetItem(2).GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(base.GetItem(-7).GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(base.libvint::CTndListDataProviderBase::GetItemId(4), 4);
  EXPECT_TRUE(base.HasStableIds());
  EXPECT_EQ(base.libvint::CTndListDataProviderBase::GetViewTypeCount(), 1);
  EXPECT_EQ(base.libvint::CTndListDataProviderBase::GetItemViewType(3), 0);
  EXPECT_TRUE(base.libvint::CTndListDataProviderBase::AreAllItemsEnabled());
  EXPECT_TRUE(base.libvint::CTndListDataProviderBase::IsEnabled(3));
}

}  // namespace
