#pragma once

#include <QObject>
#include <vector>

class QTableView;

namespace karvo::generator {

// The rows and columns of the log grid. A row has room for two lines, so that a long text wraps
// before it is cut. The columns are sized to what they hold: the status, the file, the line, the date
// and the time fit their titles and values (a file name is one word: it cannot wrap, so it shows
// whole or not at all); the field, the error's text and its remedy share the rest of the grid's
// width: first each gets what shows its values in two lines (a column that needs less than an equal
// share keeps its own width, the others share what it leaves), then what is left brings them towards
// one line, and the rest goes to the error's text and its remedy. A long field name no longer takes
// the width of the error's text. Every title stays whole, also in bold, as the title of the chosen
// cell's column is drawn.
//
// Sized again when the log is shown anew and when the grid changes width, until the user drags a
// column's edge (then the widths are left to the user until the next log).
class ColunasLog : public QObject {
  public:
    explicit ColunasLog(QTableView* grid);

    // Reads what each column needs and shares the grid's width.
    void ajusta();

    // What a column needs: its title, its widest value on one line and in two lines.
    struct Necessidade {
        int titulo = 0;
        int umaLinha = 0;
        int duasLinhas = 0;
    };
    // The widths the columns get in a grid of `largura` pixels. The columns not in `repartidas` get
    // their one line; those in `repartidas` share what is left as said above, and what is left over
    // once they all show one line goes to the columns in `folga`. The sum is `largura` whenever the
    // other columns and the titles fit in it.
    static std::vector<int> larguras(int largura, const std::vector<Necessidade>& necessidades,
                                     const std::vector<int>& repartidas, const std::vector<int>& folga);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int larguraTitulo(int column) const;
    void medeTitulos();
    void reparte();

    QTableView* m_grid;
    std::vector<Necessidade> m_necessidades;
    bool m_ajustando = false;
    bool m_doUsuario = false;
};

}  // namespace karvo::generator
