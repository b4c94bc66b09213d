// The tee between two parses of one input: the second reader gets the first
// one's bytes in order, however both cut them, learns how the input ended, and
// neither waits for the other once there is nothing to wait for.
#include "xml/input_tee.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace ltc::test {
namespace {

// A hang fails the test instead of stalling the run.
constexpr auto kDeadline = std::chrono::seconds(30);

// What Take gives, |room| bytes at a time, until the end: the bytes and the last result.
std::pair<std::string, long> TakeAll(InputTee& tee, std::size_t room) {
  std::string taken;
  std::vector<char> buffer(room);
  for (;;) {
    const long n = tee.Take(buffer.data(), room);
    if (n <= 0) return {taken, n};
    taken.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

TEST(InputTee, TheBytesArriveInOrderAndTheEndAsTheFirstReaderMetIt) {
  const struct {
    const char* label;
    std::vector<std::string> pieces;
    std::size_t room;
    bool complete;
    long end;
  } cases[] = {
      {"small reads across pieces", {"abc", "", "defgh", "i"}, 2, true, 0},
      {"one read takes several pieces", {"abc", "defgh", "i"}, 100, true, 0},
      {"a byte at a time", {"xy", "z"}, 1, true, 0},
      {"stopped before the end", {"abc", "de"}, 4, false, -1},
      {"nothing, then the end", {}, 8, true, 0},
      {"nothing, stopped", {}, 8, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    InputTee tee;
    std::string whole;
    for (const std::string& piece : c.pieces) {
      tee.Put(piece.data(), piece.size());
      whole += piece;
    }
    tee.Close(c.complete);
    tee.Close(!c.complete);  // only the first close counts
    EXPECT_TRUE(tee.closed());
    const auto [taken, end] = TakeAll(tee, c.room);
    EXPECT_EQ(taken, whole);
    EXPECT_EQ(end, c.end);
  }
}

// The first reader waits while the second is the bound behind, and goes on as
// the second takes; the second gets everything.
TEST(InputTee, APutterAheadByTheBoundGoesOnAsTheTakerTakes) {
  InputTee tee(8);
  std::string put;
  for (int i = 0; i < 50; ++i) put += "piece" + std::to_string(i) + ";";
  auto putter = std::async(std::launch::async, [&] {
    for (std::size_t at = 0; at < put.size(); at += 5) {
      const std::string piece = put.substr(at, 5);
      tee.Put(piece.data(), piece.size());
    }
    tee.Close(true);
  });
  auto taker = std::async(std::launch::async, [&] { return TakeAll(tee, 3); });
  ASSERT_EQ(taker.wait_for(kDeadline), std::future_status::ready);
  ASSERT_EQ(putter.wait_for(kDeadline), std::future_status::ready);
  const auto [taken, end] = taker.get();
  EXPECT_EQ(taken, put);
  EXPECT_EQ(end, 0);
}

// A second reader that stops taking (its parse ended) no longer holds up the
// first, which drops what it puts from then on.
TEST(InputTee, ATakerThatStopsReleasesThePutter) {
  InputTee tee(4);
  tee.Put("full", 4);  // the bound: the next put waits
  auto putter = std::async(std::launch::async, [&] {
    tee.Put("more", 4);
    tee.Put("still more", 10);
  });
  tee.StopTaking();
  ASSERT_EQ(putter.wait_for(kDeadline), std::future_status::ready);
  tee.Close(true);
  char buffer[16];
  EXPECT_EQ(tee.Take(buffer, sizeof buffer), 0);
}

}  // namespace
}  // namespace ltc::test
