#include "platform/WorkingSet.h"

#include <malloc.h>

void TrimWorkingSet()
{
    malloc_trim(0);
}

void ReturnLargeBuffersWhenFreed()
{
    // A fixed bound also keeps the allocator from raising it after the
    // first large buffer is freed, which is what keeps later ones in a heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}
