/*
 * Shared SQL fragments and lookups for the procurement files, kept as function-local statics that
 * are built once on first call and returned by reference. cadeia() supplies the FROM chain,
 * vencedora() and filtroHomologadas() supply WHERE conditions, and every fragment that can be
 * followed by more SQL ends in a space so it can be concatenated directly. filtroHomologadas()
 * holds two placeholders that homologadas() fills, month first and entity second. The per-row
 * lookups each run on their own auxiliary dataset: certidoes uses 3, primeiraPublicacao uses 4,
 * and FazAgrupamentoItens and enderecoEntidade use 6. The generators above also use dataset 2 for
 * their own queries.
 */
#include "generator/procurement/Licitacoes.h"

#include "generator/engine/GenerationRun.h"
#include "platform/dataset/DataSet.h"
#include "shell/Funcoes.h"

namespace karvo::generator::licitacoes {

// Pairs each final row with its supplier's proposal from the last session (Ult_Sessao, same CodIf
// and ItEmp). It then reaches the procurement's item rows through the proposal's Item, which is
// where a final row can fan out.
const QString& cadeia() {
    static const QString sql = QStringLiteral(
        "FROM CadPro_Final "
        "INNER JOIN CadPro_Proposta ON CadPro_Proposta.NumLic = CadPro_Final.NumLic "
        "AND CadPro_Proposta.Sessao = CadPro_Final.Ult_Sessao "
        "AND CadPro_Proposta.CodIf = CadPro_Final.CodIf AND CadPro_Proposta.ItEmp = CadPro_Final.ItEmp "
        "INNER JOIN CadProLic ON CadProLic.NumLic = CadPro_Final.NumLic "
        "AND CadProLic.Item = CadPro_Proposta.Item "
        "INNER JOIN CadLicitacao ON CadLicitacao.NumLic = CadPro_Final.NumLic "
        "INNER JOIN CadLic ON CadLic.NumLic = CadPro_Final.NumLic ");
    return sql;
}

// Keeps procurements with Comp '3' homologated in the month bound first, in the year read from
// CADCLI.MEXER, for the entity bound second. The year subquery needs CADCLI to return a single
// row.
const QString& filtroHomologadas() {
    static const QString sql = QStringLiteral(
        "CadLic.Comp = '3' AND CadLic.DtHom IS NOT NULL AND EXTRACT(MONTH FROM CadLic.DtHom) = ? "
        "AND EXTRACT(YEAR FROM CadLic.DtHom) = (SELECT CADCLI.MEXER FROM CADCLI) AND CadLic.Empresa = ? ");
    return sql;
}

// The order must match the placeholders of filtroHomologadas: month, then entity.
QVariantList homologadas(const GenerationRun& run) {
    return {run.ctx().mesNum(), run.ctx().entidade()};
}

const QString& vencedora() {
    static const QString sql = QStringLiteral("CadPro_Final.Subem = '1' ");
    return sql;
}

// Embeds filtroHomologadas, so any query using it still needs the two values from homologadas().
const QString& numLicHomologadas() {
    static const QString sql = QStringLiteral("CadLic.NumLic IN (SELECT CadPro_Final.NumLic ") + cadeia() +
                               QStringLiteral("WHERE ") + vencedora() + QStringLiteral("AND ") +
                               filtroHomologadas() + QStringLiteral(") ");
    return sql;
}

// Characters 8 and 9 of ProcLic are cast to an integer and added to 2000; for example, "24" gives
// 2024. A non-numeric pair makes the cast fail in the database.
const QString& exercicioLicitacao() {
    static const QString sql =
        QStringLiteral("CAST(SUBSTRING(CadLicitacao.ProcLic FROM 8 FOR 2) AS INTEGER) + 2000");
    return sql;
}

const QString& nroProcessoLicitatorio() {
    static const QString sql = QStringLiteral("SUBSTRING(CadLicitacao.ProcLic FROM 1 FOR 6)");
    return sql;
}

// Takes characters 5 to 8 of LoteLic, and uses '1' when LoteLic is null.
const QString& nroLote() {
    static const QString sql =
        QStringLiteral("COALESCE(SUBSTRING(CadPro_Proposta.LoteLic FROM 5 FOR 4), '1')");
    return sql;
}

// A caller must pass the same flag to every query whose item numbers are compared with one
// another.
QString nroItem(bool agrupamento) {
    return agrupamento ? QStringLiteral("CadProLic.Item_AG") : QStringLiteral("CadPro_Final.ItemP");
}

// A missing PARAMCOPRAS row gives false, and a null AGRUPACAO is read as '1', which gives true.
// Dataset 6 is closed before returning.
bool FazAgrupamentoItens(GenerationRun& run) {
    dataset::DataSet& q = run.CdsAux(6);
    run.ExecutaSQL(
        QStringLiteral("SELECT COALESCE(AGRUPACAO, '1') AS AGRUPACAO FROM PARAMCOPRAS WHERE ID = 1"), {}, q);
    const bool agrupa = !q.isEmpty() && q.asString(QStringLiteral("AGRUPACAO")).trimmed() == u"1";
    q.close();
    return agrupa;
}

// CODTIP "02" maps to type "1" and "01" maps to type "2", both using the INSMF digits. Any other
// value, including null or blank, maps to type "3" using the CodiF digits. For example, CODTIP "
// 01 " with INSMF "12.345" gives {"2", "12345"}.
Documento documento(const QVariant& codTip, const QVariant& insmf, const QVariant& codif) {
    const QString tipo = codTip.toString().trimmed();
    if (tipo == u"02")
        return {QStringLiteral("1"), funcoes::OnlyDigit(insmf.toString())};
    if (tipo == u"01")
        return {QStringLiteral("2"), funcoes::OnlyDigit(insmf.toString())};
    return {QStringLiteral("3"), funcoes::OnlyDigit(codif.toString())};
}

// With no TabEmpresa row for the entity, every field stays default-constructed.
Endereco enderecoEntidade(GenerationRun& run) {
    dataset::DataSet& q = run.CdsAux(6);
    run.ExecutaSQL(QStringLiteral("SELECT Endereco, Bairro, Nome, uf_crc_cont, cep, fone, contato "
                                  "FROM TabEmpresa WHERE Empresa = ?"),
                   {run.ctx().entidade()}, q);
    Endereco e;
    if (!q.isEmpty()) {
        e.logradouro = texto(q, "ENDERECO");
        e.bairro = texto(q, "BAIRRO");
        e.cidade = texto(q, "NOME");
        e.uf = texto(q, "UF_CRC_CONT");
        e.cep = texto(q, "CEP");
        e.fone = texto(q, "FONE");
        e.email = texto(q, "CONTATO");
    }
    q.close();
    return e;
}

// This is a correlated subquery on CadLic.NumLic, so it only works inside a query that has CadLic
// in its FROM clause. It yields the earliest dated publication, with ties broken by CodPubl, and
// null when there is none.
const QString& dataPrimeiraPublicacao() {
    static const QString sql = QStringLiteral(
        "(SELECT FIRST 1 PublicLic.DtPub FROM PublicLic WHERE PublicLic.NumLic = CadLic.NumLic "
        "ORDER BY PublicLic.DtPub NULLS LAST, PublicLic.CodPubl)");
    return sql;
}

// Uses the same ordering as dataPrimeiraPublicacao, so both agree on which publication comes
// first.
Publicacao primeiraPublicacao(GenerationRun& run, const QVariant& numLic) {
    dataset::DataSet& q = run.CdsAux(4);
    run.ExecutaSQL(QStringLiteral("SELECT FIRST 1 PublicLic.DtPub AS dtPublicacao, PublicLic.TipoPubl AS "
                                  "veiculoPublicacao FROM PublicLic WHERE PublicLic.NumLic = ? "
                                  "ORDER BY PublicLic.DtPub NULLS LAST, PublicLic.CodPubl"),
                   {numLic}, q);
    Publicacao p;
    if (!q.isEmpty()) {
        p.data = q.value(QStringLiteral("DTPUBLICACAO"));
        p.veiculo = texto(q, "VEICULOPUBLICACAO");
    }
    return p;
}

// Rows arrive sorted by kind, then by number with nulls last, and only the first row of each kind
// is kept. For example, rows (01, "100"), (01, "200") and (02, null) give an INSS number of "100"
// and an empty FGTS number. Kinds other than 01 to 05 are ignored.
Certidoes certidoes(GenerationRun& run, const QVariant& codif) {
    dataset::DataSet& q = run.CdsAux(3);
    run.ExecutaSQL(QStringLiteral("SELECT TipoCert_tce, DocNumCrc, DataEmiCrc, DataFim FROM DesForCrc "
                                  "WHERE CodiF = ? ORDER BY TipoCert_tce, DocNumCrc NULLS LAST"),
                   {codif}, q);
    Certidoes c;
    // This starts empty, so a row whose kind trims to empty is skipped as if it repeated a
    // previous kind.
    QString anterior;
    for (q.first(); !q.eof(); q.next()) {
        const QString tipo = texto(q, "TIPOCERT_TCE");
        if (tipo == anterior)
            continue;  // the lowest number of the kind came first
        anterior = tipo;
        Certidao* alvo = tipo == u"01"   ? &c.inss
                         : tipo == u"02" ? &c.fgts
                         : tipo == u"03" ? &c.cndt
                         : tipo == u"04" ? &c.cvm
                         : tipo == u"05" ? &c.registro
                                         : nullptr;
        if (alvo)
            *alvo = {texto(q, "DOCNUMCRC"), q.value(QStringLiteral("DATAEMICRC")),
                     q.value(QStringLiteral("DATAFIM"))};
    }
    return c;
}

// A null value yields an empty string, because of QVariant::toString, and surrounding spaces are
// removed.
QString texto(const dataset::DataSet& q, const char* name) {
    return q.value(QString::fromLatin1(name)).toString().trimmed();
}

// These are the four leading key fields that HML and JGL place at the start of their records
// through bloco(chave()).
const Campos& chave() {
    using enum RetKind;
    static const Campos fields{
        campo(QStringLiteral("Código do Órgão"), N, 2),
        campo(QStringLiteral("Código da Unidade"), N, 2),
        campo(QStringLiteral("Exercício da Licitação"), N, 4),
        campo(QStringLiteral("Número do Processo Licitatório"), N, 12),
    };
    return fields;
}

// The values follow chave()'s field order. The dataset must carry the EXERCICIOLICITACAO and
// NROPROCESSOLICITATORIO columns, as the procurement queries alias them.
BlocoFormatado formataChave(GenerationRun& run, const dataset::DataSet& q) {
    const RunContext& ctx = run.ctx();
    return run.formata(chave(), {ctx.orgao, ctx.unidade, q.value(QStringLiteral("EXERCICIOLICITACAO")),
                                 texto(q, "NROPROCESSOLICITATORIO")});
}

}  // namespace karvo::generator::licitacoes
