// SPDX-License-Identifier: GPL-3.0-or-later
// The program's global allocation functions, counting while asked to; the array forms and the
// sized forms of the library call these.
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace support {

bool CountingAllocations = false;
long Allocations = 0;

} // namespace support

void* operator new(std::size_t size) {
    if (support::CountingAllocations) {
        ++support::Allocations;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
