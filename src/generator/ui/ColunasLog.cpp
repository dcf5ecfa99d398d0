#include "generator/ui/ColunasLog.h"

#include "generator/ui/LogModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <algorithm>

namespace karvo::generator {

namespace {

// The rows read to measure the values, as Qt's own fitting reads (a long log is not read whole).
constexpr int kLinhasMedidas = 1000;

const std::vector<int> kRepartidas{LogModel::Arquivo, LogModel::Descricao, LogModel::Resolver};

// The narrowest width that shows `texto` in two lines, as the grid wraps it.
int larguraEmDuasLinhas(const QFontMetrics& fm, const QString& texto) {
    const int umaLinha = fm.horizontalAdvance(texto);
    const auto cabe = [&](int w) {
        const QRect caixa = fm.boundingRect(QRect(0, 0, w, 1 << 20), Qt::TextWordWrap, texto);
        return caixa.width() <= w && caixa.height() <= 2 * fm.lineSpacing();
    };
    int menor = umaLinha / 2, maior = umaLinha;
    if (cabe(menor))
        return menor;
    while (maior - menor > 1) {
        const int meio = (menor + maior) / 2;
        (cabe(meio) ? maior : menor) = meio;
    }
    return maior;
}

// Water filling: each of `pedidos` (the amounts asked, in the order of `colunas`) gets what it asks
// when that is no more than an equal share of what is left; the others split the rest equally.
// Returns what each gets and leaves in `resto` what nobody took.
std::vector<int> reparteIgual(const std::vector<int>& pedidos, int& resto) {
    std::vector<size_t> ordem(pedidos.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = i;
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return pedidos[a] < pedidos[b]; });
    std::vector<int> dado(pedidos.size(), 0);
    size_t i = 0;
    for (; i < ordem.size(); ++i) {
        const int parte = resto / int(ordem.size() - i);
        if (pedidos[ordem[i]] > parte)
            break;
        dado[ordem[i]] = pedidos[ordem[i]];
        resto -= dado[ordem[i]];
    }
    std::sort(ordem.begin() + std::ptrdiff_t(i), ordem.end());
    for (size_t j = i; j < ordem.size(); ++j) {
        const int parte = resto / int(ordem.size() - j);
        dado[ordem[j]] = parte;
        resto -= parte;
    }
    return dado;
}

}  // namespace

ColunasLog::ColunasLog(QTableView* grid) : QObject(grid), m_grid(grid) {
    // Two lines to a row: a long text wraps to the second before it is cut.
    grid->setWordWrap(true);
    QHeaderView* linhas = grid->verticalHeader();
    linhas->setDefaultSectionSize(
        qMax(linhas->defaultSectionSize(), 2 * grid->fontMetrics().lineSpacing() + 2));
    QHeaderView* titulos = grid->horizontalHeader();
    titulos->setSectionResizeMode(QHeaderView::Interactive);
    titulos->setStretchLastSection(false);
    grid->viewport()->installEventFilter(this);
    connect(titulos, &QHeaderView::sectionResized, this, [this] {
        if (!m_ajustando)
            m_doUsuario = true;
    });
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] {
        m_doUsuario = false;
        ajusta();
    });
    connect(titulos, &QHeaderView::sortIndicatorChanged, this, [this] {
        if (m_doUsuario)
            return;
        medeTitulos();
        reparte();
    });
    ajusta();
}

bool ColunasLog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize && !m_doUsuario)
        reparte();
    return false;
}

int ColunasLog::larguraTitulo(int column) const {
    // As the header draws the title of the chosen cell's column: in bold; with room for the sort
    // mark only in the column the grid is sorted by (room kept in every column took the width of a
    // column of text).
    const QHeaderView* titulos = m_grid->horizontalHeader();
    QStyleOptionHeader opcao;
    opcao.initFrom(titulos);
    opcao.section = column;
    opcao.text = m_grid->model()->headerData(column, Qt::Horizontal).toString();
    QFont negrito = titulos->font();
    negrito.setBold(true);
    opcao.fontMetrics = QFontMetrics(negrito);
    opcao.sortIndicator = titulos->isSortIndicatorShown() && titulos->sortIndicatorSection() == column
                              ? QStyleOptionHeader::SortDown
                              : QStyleOptionHeader::None;
    return titulos->style()->sizeFromContents(QStyle::CT_HeaderSection, &opcao, QSize(), titulos).width();
}

void ColunasLog::ajusta() {
    // The values are measured once per log: a resize only shares the width anew. The texts by the
    // widest of each column (its two lines measured once), read row by row (the log reads a row whole).
    const QAbstractItemModel* modelo = m_grid->model();
    const int colunas = modelo->columnCount();
    m_necessidades.assign(size_t(colunas), {});
    const QFontMetrics fm = m_grid->fontMetrics();
    // As the cell draws its text: a margin each side, and the grid's line.
    const int margem = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1) +
                       (m_grid->showGrid() ? 1 : 0);
    std::vector<QString> maisLargo(static_cast<size_t>(colunas));
    std::vector<int> larguraTexto(static_cast<size_t>(colunas), 0);
    const int linhas = qMin(modelo->rowCount(), kLinhasMedidas);
    for (int r = 0; r < linhas; ++r) {
        for (int c = 0; c < colunas; ++c) {
            if (c == LogModel::Status)
                continue;
            const QString texto = modelo->index(r, c).data().toString();
            const int w = fm.horizontalAdvance(texto);
            if (w > larguraTexto[size_t(c)]) {
                larguraTexto[size_t(c)] = w;
                maisLargo[size_t(c)] = texto;
            }
        }
    }
    const QAbstractItemView* vista = m_grid;  // QTableView keeps its override protected
    for (int c = 0; c < colunas; ++c) {
        Necessidade& n = m_necessidades[size_t(c)];
        if (c == LogModel::Status) {
            n.umaLinha = n.duasLinhas = vista->sizeHintForColumn(c);  // an icon
            continue;
        }
        n.umaLinha = qMax(larguraTexto[size_t(c)] + margem, vista->sizeHintForColumn(c));
        const bool reparte = std::find(kRepartidas.begin(), kRepartidas.end(), c) != kRepartidas.end();
        n.duasLinhas = reparte ? larguraEmDuasLinhas(fm, maisLargo[size_t(c)]) + margem : n.umaLinha;
    }
    medeTitulos();
    reparte();
}

void ColunasLog::medeTitulos() {
    for (size_t c = 0; c < m_necessidades.size(); ++c)
        m_necessidades[c].titulo = larguraTitulo(int(c));
}

void ColunasLog::reparte() {
    if (m_necessidades.size() != size_t(m_grid->model()->columnCount()))
        return;
    const std::vector<int> w = larguras(m_grid->viewport()->width(), m_necessidades, kRepartidas,
                                        {LogModel::Descricao, LogModel::Resolver});
    m_ajustando = true;
    for (size_t c = 0; c < w.size(); ++c)
        m_grid->horizontalHeader()->resizeSection(int(c), w[c]);
    m_ajustando = false;
}

std::vector<int> ColunasLog::larguras(int largura, const std::vector<Necessidade>& necessidades,
                                      const std::vector<int>& repartidas, const std::vector<int>& folga) {
    std::vector<int> w(necessidades.size());
    int resto = largura;
    for (size_t c = 0; c < w.size(); ++c) {
        if (std::find(repartidas.begin(), repartidas.end(), int(c)) == repartidas.end()) {
            w[c] = qMax(necessidades[c].titulo, necessidades[c].umaLinha);
            resto -= w[c];
        }
    }
    const auto de = [&](int c) -> const Necessidade& { return necessidades[size_t(c)]; };

    // 1. Two lines each, the title whole.
    std::vector<int> duas;
    int somaDuas = 0;
    for (int c : repartidas) {
        duas.push_back(qMax(de(c).titulo, de(c).duasLinhas));
        somaDuas += duas.back();
    }
    if (somaDuas > resto) {
        // Not room for that: equal shares, but no title cut (a title wider than the share keeps its
        // width and the others split what it leaves).
        std::vector<int> pendentes = repartidas;
        for (bool mudou = true; mudou;) {
            mudou = false;
            int parte = resto;
            std::vector<int> pedidos;
            for (int c : pendentes)
                pedidos.push_back(qMax(de(c).titulo, de(c).duasLinhas));
            const std::vector<int> dado = reparteIgual(pedidos, parte);
            for (size_t i = 0; i < pendentes.size(); ++i) {
                if (dado[i] < de(pendentes[i]).titulo) {
                    w[size_t(pendentes[i])] = de(pendentes[i]).titulo;
                    resto -= de(pendentes[i]).titulo;
                    pendentes.erase(pendentes.begin() + std::ptrdiff_t(i));
                    mudou = true;
                    break;
                }
            }
            if (!mudou)
                for (size_t i = 0; i < pendentes.size(); ++i)
                    w[size_t(pendentes[i])] = dado[i];
        }
        return w;
    }
    // 2. What is left brings them towards one line, in equal shares.
    resto -= somaDuas;
    std::vector<int> acrescimos;
    for (size_t i = 0; i < repartidas.size(); ++i)
        acrescimos.push_back(qMax(duas[i], de(repartidas[i]).umaLinha) - duas[i]);
    const std::vector<int> dado = reparteIgual(acrescimos, resto);
    for (size_t i = 0; i < repartidas.size(); ++i)
        w[size_t(repartidas[i])] = duas[i] + dado[i];
    // 3. The rest to the long texts.
    for (size_t i = 0; i < folga.size() && resto > 0; ++i) {
        const int parte = resto / int(folga.size() - i);
        w[size_t(folga[i])] += parte;
        resto -= parte;
    }
    return w;
}

}  // namespace karvo::generator
