/*
 * Keeps a tag number, a data-aware flag and a mode role on any widget as Qt dynamic properties
 * under prefixed names, so no widget class needs a field of its own. Each getter reads the
 * property back and gives a fixed value when it was never set.
 */
#include "platform/ui/WidgetTags.h"

#include <QVariant>
#include <QWidget>

namespace karvo::ui {

namespace {
constexpr const char* kTag = "karvoTag";
constexpr const char* kDataAware = "karvoDataAware";
constexpr const char* kModeRole = "karvoModeRole";
}  // namespace

void setTag(QWidget* widget, int value) {
    widget->setProperty(kTag, value);
}

int tag(const QWidget* widget) {
    // An unset property is an invalid QVariant, which toInt turns into 0.
    return widget->property(kTag).toInt();
}

void setDataAware(QWidget* widget, bool bound) {
    widget->setProperty(kDataAware, bound);
}

bool isDataAware(const QWidget* widget) {
    // Unset reads as false.
    return widget->property(kDataAware).toBool();
}

void setModeRole(QWidget* widget, ModeRole role) {
    // Stored as int, so the QVariant needs no registered enum type.
    widget->setProperty(kModeRole, static_cast<int>(role));
}

ModeRole modeRole(const QWidget* widget) {
    const QVariant v = widget->property(kModeRole);
    // Unset gives Default; otherwise the stored int is cast back to the enum.
    return v.isValid() ? static_cast<ModeRole>(v.toInt()) : ModeRole::Default;
}

}  // namespace karvo::ui
