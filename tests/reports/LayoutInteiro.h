#pragma once

// Checks over a laid-out document that every text prints whole and legible: no line wider than its
// box, no line lost below it, no two texts of a page printing over each other, none set smaller than
// the legible size.

#include "platform/report/Document.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace karvo::reports::test {

// What the painter shows of a text: its lines where the alignment puts them, inside the box's clip.
inline QRectF tintaDoTexto(const report::PageItem& item) {
    double largura = 0.0;
    for (const report::TextLine& l : item.lines)
        largura = std::max(largura, l.widthMm);
    if (largura <= 0.0)
        return {};
    const QRectF dentro =
        item.rect.adjusted(item.paddingMm, item.paddingMm, -item.paddingMm, -item.paddingMm);
    double x = dentro.left();
    if (item.hAlign == report::HAlign::Right)
        x = dentro.right() - largura;
    else if (item.hAlign == report::HAlign::Center)
        x = dentro.center().x() - largura / 2;
    const double altura = item.lineHeightMm * static_cast<double>(item.lines.size());
    double y = dentro.top();
    if (dentro.height() > altura) {
        if (item.vAlign == report::VAlign::Middle)
            y += (dentro.height() - altura) / 2;
        else if (item.vAlign == report::VAlign::Bottom)
            y += dentro.height() - altura;
    }
    // The painter's clip, with its own allowance.
    return QRectF(x, y, largura, altura).intersected(item.rect.adjusted(-0.2, -0.2, 0.2, 0.2));
}

inline QString semBrancos(QString s) {
    s.remove(u' ');
    s.remove(u'\n');
    s.remove(u'\r');
    s.remove(u'\t');
    return s;
}

// Every fault found, one line each ("page N, element: what"); empty when the document prints whole.
inline QStringList textosNaoInteiros(const report::Document& doc) {
    constexpr double kFolga = 0.05;  // mm: rounding of the measures
    // The part of a line's height below the glyphs: a box this much shorter than its lines still
    // shows them whole.
    constexpr double kEntrelinha = 0.2;
    QStringList falhas;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QVector<report::PageItem>& itens = doc.pages[p].items;
        const QString pagina = QStringLiteral("página %1, ").arg(p + 1);
        QVector<int> textos;
        for (int i = 0; i < itens.size(); ++i) {
            const report::PageItem& item = itens[i];
            if (item.kind != report::ItemKind::Text || item.lines.isEmpty())
                continue;
            textos << i;
            const QString nome = pagina + item.bandName + u'/' + item.elementName + QStringLiteral(": ");
            const double largura = item.rect.width() - 2 * item.paddingMm;
            for (const report::TextLine& l : item.lines) {
                if (l.widthMm > largura + kFolga)
                    falhas << nome + QStringLiteral("\"%1\" precisa de %2 mm, cabem %3 mm")
                                         .arg(l.text)
                                         .arg(l.widthMm, 0, 'f', 1)
                                         .arg(largura, 0, 'f', 1);
            }
            QString impresso;
            for (const report::TextLine& l : item.lines)
                impresso += l.text;
            if (semBrancos(impresso) != semBrancos(item.text))
                falhas << nome +
                              QStringLiteral("\"%1\" perde linhas: imprime \"%2\"").arg(item.text, impresso);
            const double altura = item.rect.height() - 2 * item.paddingMm;
            const double precisa = item.lineHeightMm * static_cast<double>(item.lines.size());
            if (!semBrancos(impresso).isEmpty() && precisa > altura + kEntrelinha + item.lineHeightMm * 0.25)
                falhas << nome + QStringLiteral("\"%1\" precisa de %2 mm de altura, cabem %3 mm")
                                     .arg(impresso)
                                     .arg(precisa, 0, 'f', 1)
                                     .arg(altura, 0, 'f', 1);
        }
        for (int a = 0; a < textos.size(); ++a) {
            const report::PageItem& ia = itens[textos[a]];
            const QRectF ta = tintaDoTexto(ia);
            if (ta.isEmpty())
                continue;
            for (int b = a + 1; b < textos.size(); ++b) {
                const report::PageItem& ib = itens[textos[b]];
                const QRectF comum = ta.intersected(tintaDoTexto(ib));
                if (comum.width() > 0.3 && comum.height() > 0.3)
                    falhas << pagina + QStringLiteral("%1/%2 \"%3\" e %4/%5 \"%6\" se sobrepõem")
                                           .arg(ia.bandName, ia.elementName, ia.text, ib.bandName,
                                                ib.elementName, ib.text);
            }
        }
    }
    return falhas;
}

// Every text printed smaller than the legible size, one line each ("page N, element: size").
inline QStringList textosIlegiveis(const report::Document& doc) {
    QStringList falhas;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const report::PageItem& item : doc.pages[p].items) {
            if (item.kind == report::ItemKind::Text && !semBrancos(item.text).isEmpty() &&
                item.font.pointSize < report::kLegiblePointSize - 0.01)
                falhas << QStringLiteral("página %1, %2/%3: \"%4\" em %5 pt")
                              .arg(p + 1)
                              .arg(item.bandName, item.elementName, item.text)
                              .arg(item.font.pointSize, 0, 'f', 1);
        }
    }
    return falhas;
}

}  // namespace karvo::reports::test
