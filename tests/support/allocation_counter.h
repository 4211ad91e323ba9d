// SPDX-License-Identifier: GPL-3.0-or-later
// Counts the heap allocations a piece of code makes: allocation_counter.cpp, linked into the
// test program, replaces the program's global allocation functions. They live in a source
// file of their own, so that no caller sees them inlined.
#pragma once

#include <cstdlib>
#include <new>

namespace support {

extern bool CountingAllocations;
extern long Allocations;

// The allocations made while `run` runs `times` times.
template <class TRun> long AllocationsOf(TRun run, int times = 1) {
    Allocations = 0;
    CountingAllocations = true;
    for (int i = 0; i < times; ++i) {
        run();
    }
    CountingAllocations = false;
    return Allocations;
}

// Whether the counter sees an allocation at all, so that a count of zero means something.
// The allocation function is called directly: unlike a new-expression, such a call may not
// be left out by the compiler.
inline bool CounterCounts() {
    static void* volatile kept = nullptr;
    const long seen = AllocationsOf(
        [] {
            kept = ::operator new(16);
            ::operator delete(kept);
        },
        3);
    return seen == 3;
}

} // namespace support
