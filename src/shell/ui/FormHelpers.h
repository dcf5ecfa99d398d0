#pragma once

#include "shell/DataEntryTransaction.h"
#include "shell/SqlFilters.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <exception>

class QListWidget;
class QTableView;
class QWidget;

namespace karvo::shell {
class TDM;
}

namespace karvo::shell::ui {

// ---- browse and edit modes of data-entry windows
//
// The switches walk every control of the window (controls that are parts of another control, such
// as the line edit of a combo box or the editor of a grid, are skipped). The marks of
// karvo::ui::WidgetTags steer them: a data-aware input is bound to a dataset field (disabled, never
// cleared); the mode role (ModeRole) says which mode a grid or button belongs to, keeps a memo
// untouched or an OK/Cancel button enabled, or swaps a grid's two colours. Without a role, buttons
// named (in any letter case) "BtnOk", "BtnCancelar" or "BtnCancel" are the edit-mode buttons and
// the other buttons and the grids belong to browse mode.

// Browse mode (Desabilita): inputs disabled and grey, plain inputs emptied, browse buttons enabled.
void Desabilita(QWidget* window);
// Edit mode (Abilita): inputs enabled in the window colour, plain inputs emptied, edit buttons enabled.
void Abilita(QWidget* window);

// The colours of the switches.
QColor disabledInputColor();  // RGB(232, 232, 232)
QColor gridColor();           // RGB(239, 239, 230)

// ---- message box with Portuguese captions and custom button texts

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// ShowMessageEspecial: a modal box of the given kind and buttons; caption as given or, when empty,
// "Atenção", "Erro", "Informação", "Confirmação" or the application title (Custom); the buttons take
// buttonTexts in order (at most 20 characters each); defaultButton has the focus. Returns the button
// pressed.
QMessageBox::StandardButton ShowMessageEspecial(
    const QString& message, MsgDlgType kind, QMessageBox::StandardButtons buttons,
    const QString& caption = {}, const QStringList& buttonTexts = {},
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton, QWidget* parent = nullptr);

// ---- database helpers

// ExecSQL: runs one statement (values as bound parameters) in its own transaction. When it fails,
// shows "Erro no processo de gravação do registro.\rTente Novamente!" (caption "Atenção", error
// icon) and returns false, so the caller does not report success. A dropped connection goes to the
// application-wide handler (which reconnects).
[[nodiscard]] bool ExecSQL(TDM& dm, const QString& sql, const QVariantList& params = {},
                           QWidget* parent = nullptr);

// "Confirmar" of a data-entry window (see confirmChanges): saves in TD and, when rows were refused,
// rolls back and shows "Erro ao Gravar o Registro!" (caption "Erro"). Each refused row and a database
// error that stopped the save are explained first (Tratar_Erro: a lock conflict asks the user to try
// again); a dropped connection goes to the application-wide handler, which attaches anew and says it
// in the one box of "Erro ao Gravar o Registro!". The changes stay pending after a failure. For a
// dataset: Confirmar(dm, pendingChangesOf(ds), this).
ConfirmResult Confirmar(TDM& dm, const PendingChanges& changes, QWidget* parent = nullptr);
// The boxes of a "Confirmar" that did not commit: an error outside the database work (`outside`,
// such as a post the dataset refused) goes to the application-wide handler; otherwise each refused
// row and the error that stopped the save are explained, then "Erro ao Gravar o Registro!" (one box
// with the handler's when the connection dropped).
void AvisaFalhaAoGravar(const ConfirmResult& result, std::exception_ptr outside, QWidget* parent = nullptr);
// One box for a save or delete that did not commit: `falha` ("Erro ao Excluir o Registro!") alone, or,
// when the connection dropped (the stopping error or a refused row's), heading the handler's box after
// it attached anew. False when the database still cannot be reached (attaching anew failed too): the
// window then keeps the rows it shows instead of reading them again, which would only fail again.
bool AvisaFalha(const QString& falha, const ConfirmResult& result, QWidget* parent = nullptr);
// One box for a delete that did not commit, in a window that tells the database's reason (Tratar_Erro:
// a row that others depend on, another user holding it); a dropped connection as AvisaFalha does,
// under "Erro ao Excluir o Registro!". The answer is AvisaFalha's.
bool AvisaFalhaAoExcluir(const ConfirmResult& result, QWidget* parent = nullptr);

// ORDENA_GRID for a grid title click: the grid's DataSetModel column gives the field (see
// shell/GridSort.h). Does nothing when the grid does not show an open dataset. Connect it to
// grid->horizontalHeader()'s sectionClicked.
void ORDENA_GRID(QTableView* grid, int column);

// DEVOLVE_FILTRO_OU of a check-list: the checked items' texts, in list order.
SqlCondition DEVOLVE_FILTRO_OU(QListWidget* list, const QString& campo);

}  // namespace karvo::shell::ui
