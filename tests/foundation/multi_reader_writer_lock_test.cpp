#include "foundation/multi_reader_writer_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <memory>
#include <semaphore>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// True when the kernel reports the thread as sleeping, which for these tests
// means it waits inside the lock.
bool IsSleeping(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  const std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t nameEnd = content.rfind(')');
  return nameEnd != std::string::npos && nameEnd + 2 < content.size() && content[nameEnd + 2] == 'S';
}

// Runs `prologue`, then `body`, on a thread of its own. The test waits until the
// thread blocks inside `body` (or finishes) and then asks whether `body` has
// returned, so "still waiting" is checked without sleeping for a guessed time.
class CProbe {
 public:
  explicit CProbe(std::function<void()> body) : CProbe([] {}, std::move(body)) {}
  CProbe(std::function<void()> prologue, std::function<void()> body)
      : m_thread([this, prologue = std::move(prologue), body = std::move(body)] {
          prologue();
          m_tid.store(gettid());
          body();
          m_done.store(true);
        }) {}
  ~CProbe() { Join(); }

  void WaitUntilBlocked() const {
    while (!Done()) {
      const pid_t tid = m_tid.load();
      if (tid != 0 && IsSleeping(tid)) {
        return;
      }
      std::this_thread::yield();
    }
  }
  bool Done() const { return m_done.load(); }
  void Join() {
    if (m_thread.joinable()) {
      m_thread.join();
    }
  }

 private:
  std::atomic<pid_t> m_tid{0};
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

// A thread that takes a lock, holds it until Release(), then gives it back.
class CHolder {
 public:
  CHolder(std::function<void()> take, std::function<void()> give)
      : m_thread([this, take = std::move(take), give = std::move(give)] {
          take();
          m_held.count_down();
          m_release.acquire();
          give();
        }) {
    m_held.wait();
  }
  ~CHolder() { Release(); }

  void Release() {
    if (m_thread.joinable()) {
      m_release.release();
      m_thread.join();
    }
  }

 private:
  std::latch m_held{1};
  std::binary_semaphore m_release{0};
  std::thread m_thread;
};

std::unique_ptr<CHolder> HoldRead(CTndMultiReaderWriterLock& lock) {
  return std::make_unique<CHolder>([&] { lock.ReadLock(); }, [&] { lock.ReadUnlock(); });
}

}  // namespace

TEST(MultiReaderWriterLock, ReadersHoldTheLockTogether) {
  CTndMultiReaderWriterLock lock;
  std::barrier bothInside(2);
  auto reader = [&] {
    lock.ReadLock();
    bothInside.arrive_and_wait();
    lock.ReadUnlock();
  };
  std::thread first(reader);
  std::thread second(reader);
  first.join();
  second.join();
}

TEST(MultiReaderWriterLock, WriterWaitsUntilEveryReaderHasLeft) {
  CTndMultiReaderWriterLock lock;
  auto first = HoldRead(lock);
  auto second = HoldRead(lock);
  CProbe writer([&] {
    lock.WriteLock();
    lock.WriteUnlock();
  });

  writer.WaitUntilBlocked();
  EXPECT_FALSE(writer.Done());
  first->Release();
  writer.WaitUntilBlocked();
  EXPECT_FALSE(writer.Done());
  second->Release();
  writer.Join();
  EXPECT_TRUE(writer.Done());
}

TEST(MultiReaderWriterLock, ReaderArrivingBehindAWaitingWriterQueuesUntilItHasWritten) {
  CTndMultiReaderWriterLock lock;
  auto reader = HoldRead(lock);
  std::binary_semaphore finishWriting(0);
  std::atomic<bool> writing{false};
  CProbe writer([&] {
    lock.WriteLock();
    writing = true;
    finishWriting.acquire();
    writing = false;
    lock.WriteUnlock();
  });
  writer.WaitUntilBlocked();
  CProbe lateReader([&] {
    lock.ReadLock();
    EXPECT_FALSE(writing.load());
    lock.ReadUnlock();
  });

  lateReader.WaitUntilBlocked();
  EXPECT_FALSE(lateReader.Done());
  reader->Release();
  while (!writing) {
    std::this_thread::yield();
  }
  lateReader.WaitUntilBlocked();
  EXPECT_FALSE(lateReader.Done());
  finishWriting.release();
  lateReader.Join();
  writer.Join();
  EXPECT_TRUE(lateReader.Done());
}

TEST(MultiReaderWriterLock, NestedReadDoesNotQueueBehindAWriterWaitingForIt) {
  CTndMultiReaderWriterLock lock;
  std::binary_semaphore readAgain(0);
  CHolder reader([&] { lock.ReadLock(); },
                 [&] {
                   readAgain.acquire();
                   lock.ReadLock();
                   lock.ReadUnlock();
                   lock.ReadUnlock();
                 });
  CProbe writer([&] {
    lock.WriteLock();
    lock.WriteUnlock();
  });
  writer.WaitUntilBlocked();

  readAgain.release();
  reader.Release();
  writer.Join();
  EXPECT_TRUE(writer.Done());
}

TEST(MultiReaderWriterLock, SoleReaderUpgradesAtOnceAndKeepsItsReadLocks) {
  CTndMultiReaderWriterLock lock;
  lock.ReadLock();
  lock.ReadLock();
  lock.WriteLock();

  CProbe reader([&] {
    lock.ReadLock();
    lock.ReadUnlock();
  });
  reader.WaitUntilBlocked();
  EXPECT_FALSE(reader.Done());
  lock.WriteUnlock();
  reader.Join();

  CProbe writer([&] {
    lock.WriteLock();
    lock.WriteUnlock();
  });
  writer.WaitUntilBlocked();
  EXPECT_FALSE(writer.Done());
  lock.ReadUnlock();
  writer.WaitUntilBlocked();
  EXPECT_FALSE(writer.Done());
  lock.ReadUnlock();
  writer.Join();
  EXPECT_TRUE(writer.Done());
}

// Whether the upgrading reader came first or second, it gets the write lock once
// the other reader leaves, and never waits for its own read lock.
TEST(MultiReaderWriterLock, ReaderUpgradesOnceTheOtherReadersLeave) {
  for (bool upgraderReadsFirst : {true, false}) {
    SCOPED_TRACE(upgraderReadsFirst ? "upgrader read first" : "upgrader read second");
    CTndMultiReaderWriterLock lock;
    std::unique_ptr<CHolder> other;
    if (!upgraderReadsFirst) {
      other = HoldRead(lock);
    }
    std::latch upgraderReads(1);
    std::binary_semaphore upgrade(0);
    std::atomic<bool> otherLeft{false};
    CProbe upgrader(
        [&] {
          lock.ReadLock();
          upgraderReads.count_down();
          upgrade.acquire();
        },
        [&] {
          lock.WriteLock();
          EXPECT_TRUE(otherLeft.load());
          lock.WriteUnlock();
          lock.ReadUnlock();
        });
    upgraderReads.wait();
    if (upgraderReadsFirst) {
      other = HoldRead(lock);
    }

    upgrade.release();
    upgrader.WaitUntilBlocked();
    EXPECT_FALSE(upgrader.Done());
    otherLeft = true;
    other->Release();
    upgrader.Join();
    EXPECT_TRUE(upgrader.Done());
  }
}

TEST(MultiReaderWriterLock, SecondUpgraderIsRefusedInsteadOfDeadlocking) {
  CTndMultiReaderWriterLock lock;
  std::latch bothRead(2);
  std::binary_semaphore firstUpgrade(0);
  CProbe first(
      [&] {
        lock.ReadLock();
        bothRead.count_down();
        firstUpgrade.acquire();
      },
      [&] {
        lock.WriteLock();
        lock.WriteUnlock();
        lock.ReadUnlock();
      });
  lock.ReadLock();
  bothRead.count_down();
  bothRead.wait();
  firstUpgrade.release();
  first.WaitUntilBlocked();

  try {
    lock.WriteLock();
    ADD_FAILURE() << "the second upgrade was granted";
    lock.WriteUnlock();
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::resource_deadlock_would_occur);
  }
  EXPECT_FALSE(first.Done());
  lock.ReadUnlock();
  first.Join();
  EXPECT_TRUE(first.Done());
}

TEST(MultiReaderWriterLock, WriterReadsAndWritesAgainWithoutWaiting) {
  CTndMultiReaderWriterLock lock;
  lock.WriteLock();
  lock.ReadLock();
  lock.WriteLock();
  lock.ReadLock();
  lock.ReadUnlock();
  lock.WriteUnlock();
  lock.ReadUnlock();

  CProbe reader([&] {
    lock.ReadLock();
    lock.ReadUnlock();
  });
  reader.WaitUntilBlocked();
  EXPECT_FALSE(reader.Done()) << "the outer write lock was given up by the inner unlock";
  lock.WriteUnlock();
  reader.Join();

  CProbe writer([&] {
    lock.WriteLock();
    lock.WriteUnlock();
  });
  writer.Join();
  EXPECT_TRUE(writer.Done());
}

TEST(MultiReaderWriterLock, UnlocksOfAThreadHoldingNothingLeaveOthersLocksHeld) {
  CTndMultiReaderWriterLock lock;
  auto reader = HoldRead(lock);
  lock.ReadUnlock();
  lock.WriteUnlock();

  CProbe writer([&] {
    lock.WriteLock();
    lock.WriteUnlock();
  });
  writer.WaitUntilBlocked();
  EXPECT_FALSE(writer.Done());
  reader->Release();
  writer.Join();
}

TEST(MultiReaderWriterLock, DestructorWaitsForTheLastReader) {
  auto lock = std::make_unique<CTndMultiReaderWriterLock>();
  CTndMultiReaderWriterLock& shared = *lock;
  CHolder reader(
      [&] {
        shared.ReadLock();
        shared.ReadLock();
      },
      [&] {
        shared.ReadUnlock();
        shared.ReadUnlock();
      });
  CProbe destroyer([&] { lock.reset(); });

  destroyer.WaitUntilBlocked();
  EXPECT_FALSE(destroyer.Done());
  reader.Release();
  destroyer.Join();
  EXPECT_TRUE(destroyer.Done());
}

TEST(MultiReaderWriterLock, WritersExcludeReadersAndEachOtherUnderContention) {
  CTndMultiReaderWriterLock lock;
  std::atomic<int> readersInside{0};
  std::atomic<int> writersInside{0};
  std::atomic<int> violations{0};
  auto read = [&] {
    lock.ReadLock();
    readersInside++;
    violations += writersInside.load() != 0;
    lock.ReadLock();
    lock.ReadUnlock();
    readersInside--;
    lock.ReadUnlock();
  };
  auto write = [&] {
    lock.WriteLock();
    violations += writersInside++ != 0;
    violations += readersInside.load() != 0;
    lock.ReadLock();
    lock.WriteLock();
    lock.WriteUnlock();
    lock.ReadUnlock();
    writersInside--;
    lock.WriteUnlock();
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        (i + t) % 5 == 0 ? write() : read();
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(violations.load(), 0);
}
