#pragma once

namespace ekyc {

// Hands the pages of memory freed so far back to the system, where the C library keeps them for later
// allocations otherwise. For the moments a large part of what the module held has just gone.
void returnFreedMemory();

} // namespace ekyc
