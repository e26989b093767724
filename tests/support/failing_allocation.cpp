// Replaces the array forms of operator new and delete for the whole test
// binary; the single-object forms stay the library's.
#include "tests/support/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

int g_left = -1;  // allocations that still succeed; -1 = no limit

void* allocate(std::size_t n) {
  if (g_left == 0) return nullptr;
  if (g_left > 0) --g_left;
  return std::malloc(n ? n : 1);
}

}  // namespace

namespace test {

void fail_allocations_after(int succeed) { g_left = succeed; }
void allow_allocations() { g_left = -1; }

}  // namespace test

void* operator new[](std::size_t n) {
  void* p = allocate(n);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
