#pragma once
// The test executable's own global operator new: it counts the blocks alive and
// can be told to fail one allocation to come.

namespace ltc::test {

// Makes the |n|-th allocation from now (1 = the next) throw std::bad_alloc, or
// return null for the nothrow forms; 0 disarms.
void FailAllocation(long n);
// True when the armed failure has happened since FailAllocation.
bool AllocationFailed();
// Blocks allocated through operator new and not yet deleted.
long LiveAllocations();

}  // namespace ltc::test
