/*
 * Keeps two replaceable probes that are asked before the real answer: without a step probe the
 * result is 0, without a space probe fstatvfs is called.
 */
#include "platform/file_system_probe.h"

#include <sys/statvfs.h>

#include <utility>

namespace ltc {
namespace {

CommitStepProbe& StepProbe() {
  static CommitStepProbe probe;
  return probe;
}

FreeSpaceProbe& SpaceProbe() {
  static FreeSpaceProbe probe;
  return probe;
}

}  // namespace

void SetCommitStepProbe(CommitStepProbe probe) { StepProbe() = std::move(probe); }

int ProbeCommitStep(std::size_t step, CommitCall call) { return StepProbe() ? StepProbe()(step, call) : 0; }

void SetFreeSpaceProbe(FreeSpaceProbe probe) { SpaceProbe() = std::move(probe); }

std::optional<std::uint64_t> FreeBytes(int fd) {
  if (SpaceProbe()) return SpaceProbe()(fd);
  struct statvfs fs {};
  if (fstatvfs(fd, &fs) != 0) return std::nullopt;
  // f_bavail counts units of f_frsize: 1000 units of 4096 bytes give 4096000.
  return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

}  // namespace ltc
