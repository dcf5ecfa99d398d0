#include "platform/core/Memoria.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace karvo {

void devolveBlocosGrandesAoSistema() {
#if defined(__GLIBC__)
    // Fixed, it also keeps the trim threshold from rising: the top of the heap goes back as well.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

}  // namespace karvo
