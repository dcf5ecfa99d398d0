// The widths of the "Log de Erros" grid: in the window of a 1366x768 screen the error's text and its
// remedy of usual findings show whole (wrapped in two lines), a long field name takes no more than
// its share, and every title is whole in bold (as the title of the chosen cell's column is drawn).
#include "generator/ui/ColunasLog.h"
#include "generator/ui/LogModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

using namespace karvo::generator;

namespace {

struct Achado {
    const char* arquivo;
    const char* campo;
    const char* descricao;
    const char* resolver;
};

// A log grid as the generation window has it, `largura` pixels wide, over these findings.
class Grade {
  public:
    Grade(const QList<Achado>& achados, int largura) : modelo(&log) {
        const QDateTime quando(QDate(2014, 3, 31), QTime(9, 5, 7));
        int linha = 1;
        for (const Achado& a : achados)
            log.add(GenerationLog::kErro, QString::fromUtf8(a.arquivo), QString::fromUtf8(a.campo),
                    QString::fromUtf8(a.descricao), QString::fromUtf8(a.resolver), linha++, quando);
        grid.setModel(&modelo);
        grid.horizontalHeader()->setSortIndicatorShown(true);
        grid.setSortingEnabled(true);
        new ColunasLog(&grid);
        grid.resize(largura, 400);
        grid.show();
        modelo.refresh();
        QApplication::processEvents();
    }
    int largura(int coluna) const { return grid.horizontalHeader()->sectionSize(coluna); }
    // The widest text of a column, as the grid draws it.
    int texto(int coluna) const {
        int w = 0;
        for (int r = 0; r < modelo.rowCount(); ++r)
            w = qMax(w, grid.fontMetrics().horizontalAdvance(modelo.index(r, coluna).data().toString()));
        return w;
    }
    // Whether every value of a column shows whole in its cell: on one line, or wrapped in the
    // row's height.
    bool inteiros(int coluna) const {
        // As the cell draws its text: a margin each side, and the grid's line.
        const int margem =
            2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 1;
        const int largura = this->largura(coluna) - margem;
        for (int r = 0; r < modelo.rowCount(); ++r) {
            const QString t = modelo.index(r, coluna).data().toString();
            const QRect caixa =
                grid.fontMetrics().boundingRect(QRect(0, 0, largura, 10000), Qt::TextWordWrap, t);
            if (caixa.width() > largura || caixa.height() > grid.rowHeight(r))
                return false;
        }
        return true;
    }
    int tituloNegrito(int coluna) const {
        QFont negrito = grid.horizontalHeader()->font();
        negrito.setBold(true);
        return QFontMetrics(negrito).horizontalAdvance(modelo.headerData(coluna, Qt::Horizontal).toString());
    }

    GenerationLog log;
    LogModel modelo;
    QTableView grid;
};

const QList<Achado> kUsuais{
    {"IDE.TXT", "Código do Municipio", "O código do municipio não pode ser vazio",
     "KARVO > Configurações > Municipio > Campo Municipio"},
    {"EXT0314.TXT", "Desdobramento do Subtipo do Lançamento",
     "O Código do TIPO do Lançamento Extra é inválido.", "VORNIS > Cadastros > Extra Orçamentária > Subtipo"},
    {"FonteDeRecurso", " Fonte de Recurso: 1.00.000", "Entidade/Ficha - Ficha: 1/120",
     "VORNIS > Cadastros > Fichas > Fonte de Recurso"},
};

// The grid of the generation window in the main window of a 1366x768 screen is about 970 pixels wide.
TEST(ColunasLog, UsualFindingsShowWholeOnA1366Screen) {
    Grade g(kUsuais, 990);
    // The columns fill the grid, none cut.
    EXPECT_EQ(g.grid.horizontalHeader()->length(), g.grid.viewport()->width());
    for (int c = 0; c < g.modelo.columnCount(); ++c) {
        SCOPED_TRACE(g.modelo.headerData(c, Qt::Horizontal).toString().toStdString());
        EXPECT_GT(g.largura(c), g.tituloNegrito(c));
        if (c != LogModel::Status) {  // an icon
            EXPECT_TRUE(g.inteiros(c));
        }
    }
    // Sorted by a column, its title keeps room for the sort mark.
    g.grid.sortByColumn(LogModel::Data, Qt::AscendingOrder);
    QApplication::processEvents();
    EXPECT_GE(g.largura(LogModel::Data), g.grid.horizontalHeader()->sectionSizeHint(LogModel::Data));
    EXPECT_EQ(g.grid.horizontalHeader()->length(), g.grid.viewport()->width());
}

TEST(ColunasLog, ALongFieldNameTakesNoMoreThanItsShare) {
    QList<Achado> achados = kUsuais;
    achados.append({"AOC0314.TXT", "Numero da Lei da Realocação de Recursos do Decreto",
                    "O Numero da Lei da Realocação de Recursos (Lei: 123/2014) não foi informado no decreto "
                    "de alteração orçamentária do mês, que o tribunal exige em todo registro 93.",
                    "VORNIS > Orçamento > Alterações Orçamentárias > Decretos > Campo Lei da Realocação de "
                    "Recursos, em cada decreto do mês"});
    Grade g(achados, 990);
    EXPECT_EQ(g.grid.horizontalHeader()->length(), g.grid.viewport()->width());
    // The field shares the width equally with the error's text and the remedy, no more.
    EXPECT_LT(g.largura(LogModel::Arquivo), g.texto(LogModel::Arquivo));
    EXPECT_LE(std::abs(g.largura(LogModel::Arquivo) - g.largura(LogModel::Descricao)), 1);
    EXPECT_LE(std::abs(g.largura(LogModel::Descricao) - g.largura(LogModel::Resolver)), 1);
    // The short columns keep their values whole.
    for (int c : {LogModel::TipoArquivo, LogModel::Registro, LogModel::Data, LogModel::Hora})
        EXPECT_TRUE(g.inteiros(c)) << c;

    // A wider grid gives the room to the long texts; a column dragged by hand stays as the user left it.
    g.grid.resize(1600, 400);
    QApplication::processEvents();
    EXPECT_GT(g.largura(LogModel::Descricao), g.largura(LogModel::Arquivo));
    EXPECT_EQ(g.grid.horizontalHeader()->length(), g.grid.viewport()->width());
    g.grid.horizontalHeader()->resizeSection(LogModel::Arquivo, 90);
    g.grid.resize(1500, 400);
    QApplication::processEvents();
    EXPECT_EQ(g.largura(LogModel::Arquivo), 90);
}

// A file name is one word: it cannot wrap, so however long the other texts and however narrow the
// grid (at 700 pixels and less the titles alone do not fit), it shows whole ("LDO2014.TXT", not
// "LDO2014.T…"); the field, the error and the remedy share what is left.
TEST(ColunasLog, AFileNameShowsWholeAtAnyWidth) {
    const QList<Achado> achados{
        {"LDO2014.TXT", "Metas Fiscais Anuais do Exercício",
         "O valor da Meta Fiscal do Resultado Primário do exercício não foi informado na Lei de Diretrizes "
         "Orçamentárias.",
         "VORNIS > Planejamento > LDO > Metas Fiscais > Campo Resultado Primário, no exercício da lei"},
        {"PPA2014.TXT", "Programa", "O programa 0001 não tem ação.", "VORNIS > Planejamento > PPA"},
    };
    for (const int largura : {990, 700, 560}) {
        SCOPED_TRACE(largura);
        Grade g(achados, largura);
        EXPECT_GE(g.largura(LogModel::TipoArquivo), g.texto(LogModel::TipoArquivo));
        EXPECT_TRUE(g.inteiros(LogModel::TipoArquivo));
        if (largura == 990) {
            EXPECT_EQ(g.grid.horizontalHeader()->length(), g.grid.viewport()->width());
        }
    }
}

TEST(ColunasLog, TheWidthIsSharedByNeed) {
    // Columns 0 and 1 on one line; 2 to 4 share the rest: first two lines each, then towards one
    // line, then the rest to 3 and 4. {title, one line, two lines}.
    using N = ColunasLog::Necessidade;
    const std::vector<N> base{{40, 100, 100}, {40, 100, 100}, {60, 100, 60}, {60, 900, 460}, {60, 700, 360}};
    const struct {
        int largura;
        std::vector<N> necessidades;
        std::vector<int> esperado;
    } casos[] = {
        // Not room for two lines: 2 gets its two lines, 3 and 4 split the rest.
        {800, base, {100, 100, 60, 270, 270}},
        // Two lines for all, and 120 more in equal shares towards one line: 2 takes its 40.
        {1200, base, {100, 100, 100, 500, 400}},
        // One line for all, the rest to 3 and 4.
        {2000, base, {100, 100, 100, 950, 750}},
        // No room beyond the titles: the titles.
        {300, base, {100, 100, 60, 60, 60}},
        // A title wider than the share keeps its width; the others split the rest.
        {540,
         {{40, 100, 100}, {40, 100, 100}, {200, 250, 250}, {60, 900, 460}, {60, 700, 360}},
         {100, 100, 200, 70, 70}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.largura);
        EXPECT_EQ(ColunasLog::larguras(c.largura, c.necessidades, {2, 3, 4}, {3, 4}), c.esperado);
    }
}

}  // namespace
