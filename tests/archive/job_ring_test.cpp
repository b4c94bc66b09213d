// The ordered job ring under the parallel engines: jobs finished out of order are
// passed on in order, a failed job or a refused pass stops the ring, Stop leaves
// no worker on a job, and rings share one pool; the per-block cipher transforms
// give the bytes of the whole-stream cipher.
#include "archive/job_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "archive/block_cipher.h"
#include "archive/deflate_padding.h"
#include "archive/thread_start.h"
#include "archive/worker_pool.h"

namespace ltc {
namespace {

struct Numbered {
  int number = 0;
  int pauseMicroseconds = 0;
};

template <class Work>
void WithinAMinute(Work work) {
  std::future<void> done = std::async(std::launch::async, std::move(work));
  if (done.wait_for(std::chrono::minutes(1)) == std::future_status::timeout) {
    std::fprintf(stderr, "the job ring hung\n");
    std::abort();
  }
  done.get();
}

// Hands |count| numbered jobs to |ring| in turn, each with a random pause; false
// when the ring refused one.
bool HandIn(JobRing<Numbered>& ring, int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  for (int i = 0; i < count; ++i) {
    Numbered* job = ring.Next();
    if (!job) return false;
    job->number = i;
    job->pauseMicroseconds = static_cast<int>(random() % 300);
    if (!ring.Submit()) return false;
  }
  return ring.Drain();
}

bool Pause(const Numbered& job) {
  std::this_thread::sleep_for(std::chrono::microseconds(job.pauseMicroseconds));
  return true;
}

TEST(JobRing, PassesJobsInTheOrderTheyWereHandedIn) {
  WithinAMinute([] {
    for (const unsigned threads : {1u, 3u, 8u}) {
      for (const std::size_t slots : {std::size_t{1}, std::size_t{2}, std::size_t{16}}) {
        SCOPED_TRACE(testing::Message() << threads << " workers, " << slots << " jobs in the ring");
        WorkerPool pool(threads);
        std::vector<int> passed;
        JobRing<Numbered> ring(pool, slots, Pause, [&](Numbered& job) {
          passed.push_back(job.number);
          return true;
        });
        ASSERT_TRUE(HandIn(ring, 200, threads));
        ASSERT_EQ(passed.size(), 200u);
        for (int i = 0; i < 200; ++i) ASSERT_EQ(passed[static_cast<std::size_t>(i)], i);
      }
    }
  });
}

// A job that fails or throws, and a pass that is refused: nothing after it is
// passed on, and the ring answers no from then on.
TEST(JobRing, AFailedJobOrARefusedPassStopsThePassing) {
  WithinAMinute([] {
    enum class Fault { kWorkFails, kWorkThrows, kPassRefused };
    for (const Fault fault : {Fault::kWorkFails, Fault::kWorkThrows, Fault::kPassRefused}) {
      SCOPED_TRACE(static_cast<int>(fault));
      constexpr int kBad = 37;
      WorkerPool pool(4);
      std::vector<int> passed;
      JobRing<Numbered> ring(
          pool, 8,
          [&](Numbered& job) {
            Pause(job);
            if (job.number == kBad && fault == Fault::kWorkThrows) throw std::bad_alloc();
            return job.number != kBad || fault != Fault::kWorkFails;
          },
          [&](Numbered& job) {
            if (job.number == kBad && fault == Fault::kPassRefused) return false;
            passed.push_back(job.number);
            return true;
          });
      EXPECT_FALSE(HandIn(ring, 100, 3));
      EXPECT_FALSE(ring.ok());
      EXPECT_EQ(ring.Next(), nullptr);
      EXPECT_FALSE(ring.Submit());
      EXPECT_FALSE(ring.Drain());
      ASSERT_EQ(passed.size(), static_cast<std::size_t>(kBad));
      for (int i = 0; i < kBad; ++i) EXPECT_EQ(passed[static_cast<std::size_t>(i)], i);
    }
  });
}

// Stop with jobs running and queued: it returns once none is running, the queued
// ones are skipped, and a second Stop (the destructor's) returns at once.
TEST(JobRing, StopLeavesNoWorkerOnAJob) {
  WithinAMinute([] {
    WorkerPool pool(2);
    std::atomic<int> started{0}, running{0};
    std::atomic<bool> release{false};
    JobRing<Numbered> ring(
        pool, 8,
        [&](Numbered&) {
          ++started;
          ++running;
          while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          --running;
          return true;
        },
        [](Numbered&) { return true; });
    for (int i = 0; i < 8; ++i) {
      ASSERT_NE(ring.Next(), nullptr);
      ASSERT_TRUE(ring.Submit());
    }
    while (started < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread releaser([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      release = true;
    });
    ring.Stop();
    EXPECT_EQ(running, 0);
    EXPECT_EQ(started, 2) << "jobs not started before Stop are skipped";
    releaser.join();
    ring.Stop();
  });
}

// Two rings on one pool, filled from two threads at once, each in its own order;
// and a pool whose threads the system refused runs the jobs on the caller.
TEST(JobRing, RingsShareAPoolAndWorkWithoutThreads) {
  WithinAMinute([] {
    for (const int starts : {-1, 0}) {
      SCOPED_TRACE(testing::Message() << starts << " thread starts");
      LimitThreadStarts(starts);
      WorkerPool pool(4);
      std::vector<int> first, second;
      JobRing<Numbered> a(pool, 6, Pause, [&](Numbered& job) {
        first.push_back(job.number);
        return true;
      });
      JobRing<Numbered> b(pool, 3, Pause, [&](Numbered& job) {
        second.push_back(job.number);
        return true;
      });
      std::thread other([&] { EXPECT_TRUE(HandIn(b, 150, 2)); });
      EXPECT_TRUE(HandIn(a, 150, 1));
      other.join();
      LimitThreadStarts(-1);
      ASSERT_EQ(first.size(), 150u);
      ASSERT_EQ(second.size(), 150u);
      for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(first[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(second[static_cast<std::size_t>(i)], i);
      }
    }
  });
}

// A stream sealed block by block, each block on its own as a worker seals it,
// is the whole stream (the blocks with their padding) enciphered at once; and
// deciphering it job by job gives what deciphering it whole gives.
TEST(JobRing, BlockCipherTransformsGiveTheWholeStreamsBytes) {
  CBlowfish cipher;
  cipher.SetKey("transform", 9);
  std::mt19937 random(5);
  const BlockEncipherer seal(cipher, DeflatePadding, kLongestDeflatePadding);
  for (const std::size_t blockBytes : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{13}, std::size_t{4099}}) {
    SCOPED_TRACE(blockBytes);
    std::string plain, sealed;
    for (int b = 0; b < 5; ++b) {
      const bool last = b == 4;
      std::vector<std::uint8_t> block(blockBytes + seal.room() + 2 * kBlowfishBlockBytes);
      for (std::size_t i = 0; i < blockBytes; ++i) block[i] = static_cast<std::uint8_t>(random());
      plain.append(reinterpret_cast<const char*>(block.data()), blockBytes);
      if (!last) {
        const std::span<const std::uint8_t> pad = DeflatePadding(kBlowfishBlockBytes - blockBytes % kBlowfishBlockBytes);
        plain.append(reinterpret_cast<const char*>(pad.data()), pad.size());
      }
      std::size_t size = blockBytes;
      const std::size_t ready = seal.Seal(block.data(), size, last);
      ASSERT_EQ(ready % kBlowfishBlockBytes, 0u);
      ASSERT_TRUE(last ? size - ready < kBlowfishBlockBytes : size == ready) << "only the last block keeps bytes";
      sealed.append(reinterpret_cast<const char*>(block.data()), ready);
      if (last) {
        const std::size_t end = seal.End(block.data() + ready, size - ready);
        EXPECT_EQ(end, WholeBlowfishBlocks(size - ready));
        sealed.append(reinterpret_cast<const char*>(block.data() + ready), end);
      }
    }
    std::string whole = plain;
    whole.resize(WholeBlowfishBlocks(plain.size()) + kBlowfishBlockBytes);
    whole.resize(cipher.EncryptBuffer(whole.data(), whole.data(), static_cast<std::uint32_t>(plain.size())));
    EXPECT_EQ(sealed, whole);

    std::string opened = sealed, byJobs = sealed;
    cipher.DecryptBuffer(opened.data(), opened.data(), static_cast<std::uint32_t>(opened.size()));
    for (std::size_t at = 0; at < byJobs.size(); at += 16)
      DecipherBlock(cipher, reinterpret_cast<std::uint8_t*>(byJobs.data() + at), std::min<std::size_t>(16, byJobs.size() - at));
    EXPECT_EQ(byJobs, opened);
    EXPECT_EQ(opened.substr(0, plain.size()), plain);
  }
}

}  // namespace
}  // namespace ltc
