#pragma once
// What the file system answers at the two places where tests put in answers of
// their own: a step of a folder commit, and the free space under a file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace ltc {

// Called before each step of a folder commit that names or renames a file,
// counted from 0 through the commit: 0 lets the step run, an errno value makes
// it fail as the system would. Empty: every step runs.
using CommitStepProbe = std::function<int(std::size_t step)>;
void SetCommitStepProbe(CommitStepProbe probe);
int ProbeCommitStep(std::size_t step);

// The bytes an unprivileged writer may still add to the file system of |fd|;
// nothing when the system does not say.
using FreeSpaceProbe = std::function<std::optional<std::uint64_t>(int fd)>;
void SetFreeSpaceProbe(FreeSpaceProbe probe);
std::optional<std::uint64_t> FreeBytes(int fd);

}  // namespace ltc
