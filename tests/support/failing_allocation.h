// Array allocations of the test binary go through malloc, and can be made to
// fail, so that the out-of-memory paths of the code under test run.
#pragma once

namespace test {

// The next `succeed` array allocations work, every one after them fails,
// until allow_allocations().
void fail_allocations_after(int succeed);
void allow_allocations();

}  // namespace test
