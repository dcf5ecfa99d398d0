/*
 * Sorts element types into text and non-text: Label, Field, Expression, Calc and System print
 * text, and the other types do not.
 */
#include "platform/report/Element.h"

namespace karvo::report {

bool Element::isText() const {
    switch (type()) {
        case ElementType::Label:
        case ElementType::Field:
        case ElementType::Expression:
        case ElementType::Calc:
        case ElementType::System:
            return true;
        default:
            return false;
    }
}

}  // namespace karvo::report
