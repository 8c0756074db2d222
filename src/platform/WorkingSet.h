#pragma once

// Gives memory the program no longer uses back to the system.
void TrimWorkingSet();

// Buffers of a megabyte and more (a huge clipboard text on its way, a
// journal record, a list file's bytes) get memory of their own that goes
// back to the system when they are freed. Otherwise a buffer freed on a
// worker thread leaves its memory in that thread's heap, and the program
// stays bigger by the size of the largest text it ever handled.
void ReturnLargeBuffersWhenFreed();
