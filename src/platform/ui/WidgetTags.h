#pragma once

class QWidget;

namespace karvo::ui {

// Marks that steer shared behaviour of a window's controls. All are dynamic properties, so any
// widget can carry them.

// The window's integer Tag: a number the caller gives a window (the month of a monthly report
// window, say) and the modal backdrop hands back. The mode switches do not read it.
void setTag(QWidget* widget, int tag);
int tag(const QWidget* widget);  // 0 when none was set

// An input bound to a dataset field: the mode switches disable it but never clear it.
void setDataAware(QWidget* widget, bool bound = true);
bool isDataAware(const QWidget* widget);

// The part a control plays in the browse and edit mode switches (shell/ui/FormHelpers.h,
// Desabilita and Abilita). Without a role a control follows the rule of its kind: grids and buttons
// belong to browse mode, except the buttons named "BtnOk", "BtnCancelar" or "BtnCancel", which
// belong to edit mode.
enum class ModeRole {
    Default,
    // A grid or a button of edit mode ("Confirmar", the close button that reads "Cancelar").
    EditMode,
    // A button named as an OK or Cancel button that belongs to browse mode.
    BrowseMode,
    // A grid of browse mode painted in the colours the other grids have in the other mode.
    SwappedColours,
    // A memo that the switches neither clear nor disable; a button named as an OK or Cancel button
    // that stays enabled in both modes.
    Untouched,
};
void setModeRole(QWidget* widget, ModeRole role);
ModeRole modeRole(const QWidget* widget);  // Default when none was set

}  // namespace karvo::ui
