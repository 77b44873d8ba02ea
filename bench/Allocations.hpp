#pragma once

#include <cstdint>

// How many times the program has asked the heap for memory so far: every operator new of the
// benchmark program counts (its main replaces them), whoever calls it (SFML and the standard
// library included).
std::uint64_t heapAllocations();
