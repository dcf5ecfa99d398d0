/*
 * Builds and reads the two-level tree of codes: each group becomes a root, and each row becomes a
 * child under it. parDoNo reads a child's group and code back from the fixed positions of the
 * texts that montaArvoreVinculos writes. The two text formats must therefore change together.
 */
#include "forms/ArvoreVinculo.h"

#include "platform/dataset/DataSet.h"

#include <QTreeWidget>

namespace karvo::forms {

namespace {
const QString kBranco3 = QStringLiteral("   ");
}  // namespace

void estiloArvoreVinculos(QTreeWidget* arvore) {
    arvore->setHeaderHidden(true);
    arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arvore->setSelectionBehavior(QAbstractItemView::SelectRows);
    arvore->setStyleSheet(
        QStringLiteral("QTreeView::item:selected { color: black; background: rgb(247, 222, 156); }"));
}

void montaArvoreVinculos(QTreeWidget* arvore, dataset::DataSet& codigos) {
    arvore->clear();
    QFont negrito = arvore->font();
    negrito.setFamily(QStringLiteral("Tahoma"));
    negrito.setBold(true);
    QTreeWidgetItem* raiz = nullptr;
    QString grupoAnterior;
    for (codigos.first(); !codigos.eof(); codigos.next()) {
        const QString grupo = codigos.asString(QStringLiteral("VINGRUPO"));
        const QString textoGrupo = grupo + kBranco3 + codigos.asString(QStringLiteral("VINGRUPONOME"));
        // A new root starts only when the group text differs from the previous row's, so rows must
        // come sorted by group; a group that comes back after another one gets a second root.
        if (!raiz || textoGrupo != grupoAnterior) {
            raiz = new QTreeWidgetItem(arvore, {textoGrupo});
            raiz->setFont(0, negrito);
            raiz->setForeground(0, Qt::white);
            raiz->setBackground(0, QColor(0x33, 0x62, 0x73));
            grupoAnterior = textoGrupo;
        }
        new QTreeWidgetItem(raiz, {grupo + u' ' + codigos.asString(QStringLiteral("VINCODIGO")) + kBranco3 +
                                   codigos.asString(QStringLiteral("VINCODIGONOME"))});
    }
    if (!codigos.isEmpty())
        codigos.last();
    arvore->expandAll();
}

std::optional<ParVinculo> parDoNo(const QTreeWidgetItem* item) {
    if (!item || !item->parent())
        return std::nullopt;
    // The group is the root text's first three characters. The code is the three characters after
    // the group and its space: "001 002   NAME" gives "001" and "002". This holds only while both
    // are three characters wide.
    return ParVinculo{item->parent()->text(0).left(3), item->text(0).mid(4, 3)};
}

}  // namespace karvo::forms
