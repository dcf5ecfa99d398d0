#pragma once

class QWidget;

namespace karvo::ui {

// Marks that steer shared behaviour of a window's controls (the browse and edit mode switches):
// an integer tag, and whether an input is bound to a dataset field. Both are dynamic properties,
// so any widget can carry them.
void setTag(QWidget* widget, int tag);
int tag(const QWidget* widget);  // 0 when none was set

void setDataAware(QWidget* widget, bool bound = true);
bool isDataAware(const QWidget* widget);

}  // namespace karvo::ui
