#pragma once

namespace karvo {

// Blocks of a megabyte or more go back to the system as soon as they are freed. Without this the
// allocator raises its threshold after the first large block freed, keeps the next ones in the
// heap, and the small allocations of the next court file break them up: the process then grows
// with the size of the month rather than with what one file holds at a time. Called once, first
// thing in main.
void devolveBlocosGrandesAoSistema();

}  // namespace karvo
