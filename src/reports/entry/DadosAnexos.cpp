/*
 * Ties each AnexoDigitado to its table and sort order by position in kDefinicoes, so the enum's
 * order and the array's must agree. The constructor prepares one dataset per table that selects
 * all rows, with CODIGO as the update key. tabela() attaches a dataset to the data module's
 * connection whenever it holds a different one.
 */
#include "reports/entry/DadosAnexos.h"

#include "shell/BaseDados.h"

namespace karvo::reports {

namespace {

struct Definicao {
    const char* tabela;
    const char* ordem;
};

// The rows in the order each window lists them.
constexpr Definicao kDefinicoes[] = {
    {"TCEMT_ANX_VII", "entidade, ano, mes ASC"},
    {"TCEMT_ANX_VIII", "entidade, ano, mes ASC"},
    {"TCEMT_ANX_XXIV", "CODIGO ASC"},
    {"TCEMT_ANX_XXV", "CODIGO ASC"},
    {"TCEMT_ANX_XXIX", "CODIGO ASCENDING"},
    {"TCEMT_ANX_XXX", "CODIGO ASCENDING"},
    {"ZOZAV_ANX_XXXI", "CODIGO ASCENDING"},
    {"TCEMT_ANX_XXXII", "CODIGO ASCENDING"},
    {"TCEMT_ANX_XXXIII", "CODIGO ASCENDING"},
    {"TCEMT_ANX_XXXIV", "CODIGO ASCENDING"},
};

}  // namespace

QString tabelaAnexo(AnexoDigitado anexo) {
    return QString::fromLatin1(kDefinicoes[static_cast<int>(anexo)].tabela);
}

DadosAnexos::DadosAnexos(shell::TDM& dm) : m_dm(dm) {
    // Runs over all ten datasets, indexing kDefinicoes by the same position.
    for (size_t i = 0; i < m_tabelas.size(); ++i) {
        const QString tabela = QString::fromLatin1(kDefinicoes[i].tabela);
        m_tabelas[i].setCommandText(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" ORDER BY ") +
                                    QString::fromLatin1(kDefinicoes[i].ordem));
        m_tabelas[i].setUpdateTable({tabela, {QStringLiteral("CODIGO")}, {}, QStringLiteral("CODIGO")});
    }
}

dataset::DataSet& DadosAnexos::tabela(AnexoDigitado anexo) {
    dataset::DataSet& t = m_tabelas[static_cast<size_t>(anexo)];
    db::Connection& c = m_dm.Conexao();
    // Datasets already on the current connection are returned as they are, open or closed.
    if (t.connection() != &c) {
        // First use: the table reads through the program's one connection, which attaches anew in
        // place after a drop.
        t.close();
        t.setConnection(&c);
    }
    return t;
}

}  // namespace karvo::reports
