/*
 * Resets only the C library's LC_NUMERIC category to "C".
 */
#include "platform/core/CNumericLocale.h"

#include <clocale>

namespace karvo {

void useCNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace karvo
