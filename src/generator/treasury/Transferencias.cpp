/*
 * Reads the month's transfers and stages them for the transfer writers. le runs one query into
 * CdsAux: transfers of the entity between the run's dates, each side joined through its detail row
 * to its account, and filtered by a condition the writer supplies. contaDaLinha and verifica turn
 * one side of a row into a court identity. Agrupamento collects records 10 and 11 under string
 * keys, numbering both kinds from one counter. tabelaTrabalho, acrescenta and salvaArquivoTrabalho
 * build and save the working tables.
 */
#include "generator/treasury/Transferencias.h"

#include "generator/engine/GenerationRun.h"
#include "generator/validators/ContaCorrente.h"

#include <QDir>

namespace karvo::generator::transferencias {

QString condicaoContasDiferentes() {
    // Compared null-safely: a transfer between accounts without a check digit is still read.
    const auto identidade = [](const char* lado) {
        // One side's identity is its account, check digit and class concatenated, with a missing
        // digit or class read as empty. Example: account 123, digit 4 and no class give 1234.
        return QStringLiteral("(%1.CONTA_XML||COALESCE(%1.DV_CONTA_XML, '')||COALESCE(%1.CLASSPI, ''))")
            .arg(QString::fromLatin1(lado));
    };
    // A null CONTA_XML makes that side's concatenation null and the <> unknown, so the IS NULL
    // tests come first to keep such rows.
    return QStringLiteral("( O.CONTA_XML IS NULL OR D.CONTA_XML IS NULL OR ") + identidade("O") +
           QStringLiteral(" <> ") + identidade("D") + QStringLiteral(" )");
}

QString condicaoFontesDiferentes() {
    // A source is its group, code and VINGRUPO concatenated on each side.
    return QStringLiteral(
        "( OL.FONGRUPO||OL.FONCODIGO||OL.VINGRUPO <> DL.FONGRUPO||DL.FONCODIGO||DL.VINGRUPO )");
}

void le(GenerationRun& run, const QString& condicao) {
    const RunContext& ctx = run.ctx();
    // WHERE O.EMPRESA = ? keeps only rows whose origin reached an account, despite the LEFT JOINs.
    // The ORDER BY fixes the staging order, and with it the order in which records are first
    // inserted and written.
    const QString sql =
        QStringLiteral("SELECT O.EMPRESA, ") +
        PreparaSQL_ContaCorrente(run, QStringLiteral("O"), QStringLiteral("ORIGEM")) +
        QStringLiteral(
            " OL.FONGRUPO||OL.FONCODIGO||OL.VINGRUPO AS CODFONTERECURSOORIGEM, O.CONTA AS CONTA1, "
            "D.CONTA AS CONTA2, ") +
        PreparaSQL_ContaCorrente(run, QStringLiteral("D"), QStringLiteral("DESTINO")) +
        QStringLiteral(
            " DL.FONGRUPO||DL.FONCODIGO||DL.VINGRUPO AS CODFONTERECURSODESTINO, "
            "COALESCE(T.VALOR, 0) AS VLTRANSFERENCIA "
            "FROM TRANSFERENCIA T "
            "LEFT JOIN DESCON_DETALHE OL ON OL.CONTAD = T.CONTADORIGEM "
            "LEFT JOIN DESCON O ON O.CONTA = OL.CONTA "
            "LEFT JOIN DESCON_DETALHE DL ON DL.CONTAD = T.CONTADDESTINO "
            "LEFT JOIN DESCON D ON D.CONTA = DL.CONTA "
            "WHERE O.EMPRESA = ? AND T.DTLAN BETWEEN ? AND ? AND ") +
        condicao + QStringLiteral(" ORDER BY T.DTLAN, O.CONTA, OL.CONTAD, D.CONTA, DL.CONTAD");
    // The three placeholders take, in order, the entity, the start date and the end date.
    run.ExecutaSQL(sql, {ctx.entidade(), ctx.dataIni, ctx.dataFim});
}

Conta contaDaLinha(const dataset::DataSet& q, const QString& lado) {
    // Column names are the prefix plus the side, as BANCO with ORIGEM giving BANCOORIGEM.
    return {q.asString(QStringLiteral("BANCO") + lado), q.asString(QStringLiteral("AGENCIA") + lado),
            q.asString(QStringLiteral("CONTACORRENTE") + lado),
            q.asString(QStringLiteral("TIPOCONTA") + lado)};
}

IdentidadeConta verifica(GenerationRun& run, const Conta& conta, const QString& empresa) {
    return VerificaTipoContaCorrente(run, conta.tipoConta, empresa, conta.banco, conta.agencia,
                                     conta.contaCorrente);
}

// The key parts are bank, agency, account, check digit and type, in that order.
QStringList chave(const IdentidadeConta& c) {
    return {c.banco, c.agencia, c.contaCor, c.digVerif, c.tipoConta};
}

Campos orgaoUnidade() {
    using enum RetKind;
    return {campo(QStringLiteral("Código do Órgão"), N, 2), campo(QStringLiteral("Código da Unidade"), N, 2)};
}

Campos conta(const QString& lado) {
    using enum RetKind;
    return {
        campo(QStringLiteral("Banco ") + lado, N, 3),
        campo(QStringLiteral("Agência ") + lado, N, 4),
        campo(QStringLiteral("Conta Corrente ") + lado, N, 12),
        campo(QStringLiteral("Dígito Verificador ") + lado, S, 1),
        campo(QStringLiteral("Tipo da Conta ") + lado, N, 2),
    };
}

namespace {
QString juntaChave(const QStringList& chave) {
    // The 0x1f separator keeps ["1","23"] and ["12","3"] apart as keys.
    return chave.join(QChar(0x1f));
}
}  // namespace

// A key already staged returns its position and leaves its account and source unchanged. A new key
// takes the next number, a zero total, and an empty list of children at the same position in
// m_filhos.
int Agrupamento::origem(const QStringList& chave, const IdentidadeConta& conta, const QString& fonte) {
    const QString k = juntaChave(chave);
    if (const auto it = m_indice10.constFind(k); it != m_indice10.constEnd())
        return *it;
    // The counter is shared with destino, so numbers follow creation order across both kinds.
    // Example: a first transfer makes record 10 #1 and record 11 #2, a new destination under it
    // #3, and a new origin #4.
    m_linhas10.push_back({++m_sequencia, conta, fonte, Decimal()});
    m_filhos.emplace_back();
    m_indice10.insert(k, int(m_linhas10.size()) - 1);
    return int(m_linhas10.size()) - 1;
}

Linha11& Agrupamento::destino(int origem, const QStringList& chave) {
    // The record 10 position in front scopes the key to that record 10, as 0, separator, identity.
    const QString k = QString::number(origem) + QChar(0x1f) + juntaChave(chave);
    if (const auto it = m_indice11.constFind(k); it != m_indice11.constEnd())
        return m_linhas11[*it];
    Linha11 linha;
    linha.sequencia = ++m_sequencia;
    linha.origem = origem;
    m_linhas11.push_back(linha);
    m_filhos[origem].push_back(int(m_linhas11.size()) - 1);
    m_indice11.insert(k, int(m_linhas11.size()) - 1);
    return m_linhas11.back();
}

dataset::DataSet tabelaTrabalho(const QList<QPair<QString, int>>& campos) {
    QList<dataset::FieldDef> defs;
    // The sign of the width picks the field kind. Example: VALORTRANSFORIGEM with -1 becomes
    // currency, and SEQUENCIA with 0 an integer.
    for (const auto& [nome, largura] : campos)
        defs << (largura > 0    ? dataset::FieldDef::string(nome, largura)
                 : largura == 0 ? dataset::FieldDef::integer(nome)
                                : dataset::FieldDef::currency(nome));
    dataset::DataSet tabela;
    tabela.createDataSet(defs);
    return tabela;
}

void acrescenta(dataset::DataSet& tabela, const QVariantList& valores) {
    tabela.append();
    // Values are set by position, so the list must follow the table's field order.
    for (int i = 0; i < valores.size(); ++i)
        tabela.setValue(i, valores[i]);
    tabela.post();
}

void salvaArquivoTrabalho(GenerationRun& run, const QString& nome, const dataset::DataSet& tabela) {
    try {
        // The file is placed in programFolder. Only a DataSetError becomes a warning; any other
        // exception leaves this function.
        tabela.saveToFile(QDir(run.env().programFolder).filePath(nome));
    } catch (const dataset::DataSetError& error) {
        run.advertencia(
            QStringLiteral("Arquivo de trabalho"),
            QStringLiteral("Não foi possível gravar o arquivo de trabalho %1 na pasta do programa: %2")
                .arg(nome, error.text()),
            QStringLiteral("O arquivo é apenas de conferência; a geração continua. Para gravá-lo, "
                           "peça permissão de escrita na pasta do programa (\"%1\").")
                .arg(QDir::toNativeSeparators(run.env().programFolder)));
    }
}

}  // namespace karvo::generator::transferencias
