/*
 * Helpers shared by the expense listing window's sources. They show an "Atenção" warning box with
 * only an OK button, turn trimmed text into an optional whole number, create a "..." search
 * button, and read or fill a list whose items carry check boxes.
 */
#pragma once

// Small pieces the sources of the expense listing window share.

#include "platform/ui/MessageBox.h"

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <optional>

namespace karvo::reports::listaEmpPorCod {

inline void atencao(const QString& texto, QWidget* parent) {
    ui::MessageBox::show(
        {QMessageBox::NoIcon, QStringLiteral("Atenção"), texto, QMessageBox::Ok, QMessageBox::Ok, {}},
        parent);
}

// A blank or non-numeric text gives nullopt here instead of raising an error.
inline std::optional<qint64> numero(const QString& t) {
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

inline QToolButton* botaoPesquisa(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    return b;
}

inline QStringList marcados(const QListWidget* lista) {
    QStringList out;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->checkState() == Qt::Checked)
            out << lista->item(i)->text();
    }
    return out;
}

inline void preencheMarcavel(QListWidget* lista, const QStringList& itens) {
    // Clearing first means that a second call replaces the items and drops every earlier tick.
    lista->clear();
    for (const QString& t : itens) {
        auto* item = new QListWidgetItem(t, lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

}  // namespace karvo::reports::listaEmpPorCod
