#pragma once

#include <QString>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace karvo::dataset {
class DataSet;
}

namespace karvo::forms {

// The tree of the codes of application, drawn the same way by every window that shows it: one root
// per group ("001   NAME", white bold on #336273) with its codes under it ("001 002   NAME"), every
// node expanded, the selected node #F7DE9C with black text.

// Gives the tree the look of the code trees (call once).
void estiloArvoreVinculos(QTreeWidget* arvore);
// Rebuilds the tree from `codigos` (VINGRUPO, VINGRUPONOME, VINCODIGO, VINCODIGONOME), walked in
// its order; the table's current row is left on its last row.
void montaArvoreVinculos(QTreeWidget* arvore, dataset::DataSet& codigos);

// The group and code of a code node (nothing for a group node or no node).
struct ParVinculo {
    QString grupo;
    QString codigo;
};
std::optional<ParVinculo> parDoNo(const QTreeWidgetItem* item);

}  // namespace karvo::forms
