#pragma once

#include "forms/DataGrid.h"

#include <QColor>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace karvo::forms {

// The read-only grid of the search windows: rows painted alternately by record number, the current
// row and the focused cell on colours of their own, a title click sorting the table with an arrow in
// the sorted title, and an optional mark column (an "S"/"N" text field) drawn and toggled as a check
// box or a radio button. The marks live as pending changes of the table: the window reads them and
// never saves them.
//
// A title click sorts ascending by that column, a further click on the same column flips the
// order; the current row stays current. Columns the window computes itself (setCamposCalculados)
// and memo or blob fields do not sort. The sorted title is drawn black on money green with the
// arrow after a left-aligned caption or before a right-aligned one; a centred title has none.
class TGALMDBGridConsulta : public TDataGrid {
    Q_OBJECT
  public:
    explicit TGALMDBGridConsulta(dataset::DataSet* table, QWidget* parent = nullptr);

    // The mark column's field; empty: no mark column.
    void setCampoCK(const QString& field);
    const QString& CampoCK() const { return m_campoCK; }
    // Check boxes or radio buttons (one marked row); setting one sets the other to its negation.
    void setCheckBox(bool on);
    void setRadioButton(bool on);
    bool CheckBox() const { return m_checkBox; }
    bool RadioButton() const { return !m_checkBox; }
    // A click (or a moving key) on any column marks the row, not only on the mark column.
    void setAutoCheck(bool on) { m_autoCheck = on; }
    bool AutoCheck() const { return m_autoCheck; }
    // The user may change the marks.
    void setCampoCKEditar(bool on) { m_editar = on; }
    bool CampoCKEditar() const { return m_editar; }

    QColor CorImpar = QColor(0xF7, 0xF7, 0xEF);  // rows with an odd record number
    QColor CorPar = QColor(0xEF, 0xEF, 0xE6);    // rows with an even record number
    QColor CorFoco = QColor(0xF7, 0xDE, 0x9C);   // the selected or focused cell
    QColor CorLinha = QColor(0xF7, 0xDE, 0x9C);  // the current row

    // The text colour of a row (black by default): the window's own drawing of its rows.
    using CorDoTexto = std::function<QColor(const dataset::DataSet& table, int row)>;
    void setCorDoTexto(CorDoTexto cor);

    // Fields whose values the window computes: their titles do not sort.
    void setCamposCalculados(const QStringList& fields) { m_calculados = fields; }
    // The alignment of a column's title (left by default).
    void setAlinhamentoTitulo(int column, Qt::Alignment alignment);
    Qt::Alignment alinhamentoTitulo(int column) const;

    // What a click on a title does: the sort of the table (when the column can be sorted).
    void TitleClick(int column);
    // Whether the last click was on a title (a double click that follows it opens nothing).
    bool CliqueNoTitulo() const { return m_cliqueNoTitulo; }
    // Where the sorted title's arrow is drawn, in header coordinates (empty: no arrow).
    QRect retanguloSeta(int column) const;

    // What a click on a cell does to the marks (also called by the moving keys).
    void CellClick(int column);
    // The sorted column and its direction, as the title shows them (-1 when the table is unsorted
    // by a shown column).
    int colunaOrdenada() const;
    bool ordemDecrescente() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool colunaDaMarca(int column) const;
    bool ordenavel(int column) const;

    QString m_campoCK;
    bool m_checkBox = false;
    bool m_autoCheck = false;
    bool m_editar = false;
    CorDoTexto m_corTexto;
    QStringList m_calculados;
    QHash<int, Qt::Alignment> m_alinhamentos;
    bool m_cliqueNoTitulo = false;
};

}  // namespace karvo::forms
