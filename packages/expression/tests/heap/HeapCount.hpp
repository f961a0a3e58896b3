#pragma once
// Counts the bytes that the program's operator new hands out while counting is on, and their peak.
// Linking HeapCount.cpp replaces the global operator new and delete of the whole program, so it
// belongs in a program of its own.
#include <cstddef>

namespace heap_count {

// Starts counting from zero.
void start();
// Stops counting; answers the most bytes held at once since start().
std::size_t stop();

} // namespace heap_count
