#include "platform/ui/WidgetTags.h"

#include <QVariant>
#include <QWidget>

namespace karvo::ui {

namespace {
constexpr const char* kTag = "karvoTag";
constexpr const char* kDataAware = "karvoDataAware";
}  // namespace

void setTag(QWidget* widget, int value) {
    widget->setProperty(kTag, value);
}

int tag(const QWidget* widget) {
    return widget->property(kTag).toInt();
}

void setDataAware(QWidget* widget, bool bound) {
    widget->setProperty(kDataAware, bound);
}

bool isDataAware(const QWidget* widget) {
    return widget->property(kDataAware).toBool();
}

}  // namespace karvo::ui
