#include "foundation/freed_memory.h"

#include <cstdlib> // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ekyc {

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // glibc gives back only the free space at the top of each arena by itself, and every thread that
    // allocated has an arena of its own: what the checks' workers and the models freed stays resident.
    malloc_trim(0);
#endif
    // Android's and Apple's C libraries have no such call: their allocators purge freed pages by their own rules.
}

} // namespace ekyc
