#pragma once
// What the file system answers at the two places where tests put in answers of
// their own: a step of a folder commit, and the free space under a file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace ltc {

// The system calls of a folder commit that name or rename a file.
enum class CommitCall { kLink, kRenameNoReplace, kRenameExchange, kRename };

// Called before each such call of a folder commit, counted from 0 through the
// commit: 0 lets the call run, an errno value is the call's failure instead
// (the call is not made). Empty: every call runs.
using CommitStepProbe = std::function<int(std::size_t step, CommitCall call)>;
void SetCommitStepProbe(CommitStepProbe probe);
int ProbeCommitStep(std::size_t step, CommitCall call);

// The bytes an unprivileged writer may still add to the file system of |fd|;
// nothing when the system does not say.
using FreeSpaceProbe = std::function<std::optional<std::uint64_t>(int fd)>;
void SetFreeSpaceProbe(FreeSpaceProbe probe);
std::optional<std::uint64_t> FreeBytes(int fd);

}  // namespace ltc
