#pragma once
// Handing freed memory back to the system. The C library keeps what a process frees for its next
// allocations; after a scene change that is the whole old scene's art, which the next scene's may
// not fit into, so the process would stay as big as both scenes together.
namespace eng {

// Returns the free pages of the heap to the system where the C library can (glibc); a no-op
// elsewhere.
void ReturnFreedMemory();

// For a long-running game: blocks of 256 KB and more (textures, their copies) come from the system
// and go back to it when freed. glibc otherwise raises that limit each time such a block is freed,
// after which the next scene's art fills the heap beside the last one's holes.
void KeepLargeBlocksReturnable();

}  // namespace eng
