// LQD: the liquidations of the month, of the exercise's commitments and of carried-over ones, each
// with its source of funds and its fiscal documents.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/budget/Liquidacoes.h"
#include "generator/budget/LiquidacoesDoMes.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/TextSpool.h"
#include "generator/engine/TextoDaBase.h"
#include "generator/engine/ValorGuardado.h"
#include "generator/registries/ChaveLnc.h"
#include "platform/core/Cp1252.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace karvo::generator {

using enum RetKind;

namespace {

// The head of a liquidation that its three records repeat.
const Campos kCabeca{
    bloco(liquidacoes::cabecaDespesa()),
    campo(QStringLiteral("Data do Empenho"), DSBarra, 8),
    campo(QStringLiteral("Número da Liquidação"), N, 6),
    campo(QStringLiteral("Data da Liquidação"), DSBarra, 8),
};

// Record 10: the liquidation, its kind, value, the person responsible and what it pays for.
const RecordLayout kReg10{"10",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Tipo da Liquidação"), N, 1),
                              campo(QStringLiteral("Valor Liquidado"), V, 13),
                              campo(QStringLiteral("Nome do Responsável pela Liquidação"), S, 50),
                              campo(QStringLiteral("CPF do Responsável pela Liquidação"), CPFSemPontos, 11),
                              campo(QStringLiteral("Especificação da Liquidação"), S, 200),
                          }};
// Record 11: the liquidation by source of funds.
const RecordLayout kReg11{"11",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor Liquidado da Fonte"), V, 13),
                              emBranco(256),
                          }};
// Record 12: a fiscal document of the liquidation and its creditor.
const RecordLayout kReg12{"12",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Tipo do Documento Fiscal"), N, 2),
                              campo(QStringLiteral("Número do Documento Fiscal"), N, 10),
                              campo(QStringLiteral("Série do Documento Fiscal"), S, 8),
                              campo(QStringLiteral("Data do Documento Fiscal"), DSBarra, 8),
                              inicio(QStringLiteral("Chave de Acesso da NF-e"), N, 44),
                              campo(QStringLiteral("Valor Total do Documento Fiscal"), V, 13),
                              campo(QStringLiteral("Valor Associado à Liquidação"), V, 13),
                              campo(QStringLiteral("CPF/CNPJ do Credor"), CPFSemPontos, 14),
                              campo(QStringLiteral("Tipo do Credor"), N, 1),
                              campo(QStringLiteral("Inscrição Estadual"), CPFSemPontos, 15),
                              campo(QStringLiteral("Inscrição Municipal"), CPFSemPontos, 15),
                              inicio(QStringLiteral("CEP"), N, 8),
                              campo(QStringLiteral("UF"), S, 2),
                              campo(QStringLiteral("Nome do Credor"), S, 50),
                              emBranco(72),
                          }};
const FileLayout kLqd{"LQD", {&kReg10, &kReg11, &kReg12}};

const QString kRegistro10 = QStringLiteral("10 - Detalhamento da Liquidação da Despesa");
const QString kRegistro11 = QStringLiteral("11 - Detalhamento da Liquidação da Despesa por Fonte de Recurso");
const QString kRegistro12 = QStringLiteral("Registro 12 - Detalhamento dos Documentos Fiscais");
const QString kLiquidacao = QStringLiteral("VORNIS > Despesa > Liquidação");

// The liquidations of the month, read once through the date index with nothing joined; their
// commitments and invoices are read after by ranges of the commitment key (empenhosSql, kNotas), each
// range once: joined by key to every liquidation, they took eight times the page reads of the month.
// The ficha is not joined either: the entity's fichas are read once (kFichas) and give each
// liquidation its kinds and, for the exercise's, its classification: of the exercise's commitments
// (kind 1, classified by the ficha) and of carried-over commitments (kind 2, classified as in their
// exercise by the commitment's own columns, in their own court unit, with the authoriser of that
// unit); a ficha of both kinds has its liquidations written under each. A liquidation has one
// source of funds (carried-over fichas take the commitment's own): record 11 carries the row's own
// value. The unit's name, the authoriser (by the key in AUTPODER, AUTORGAO, AUTUNIDADE) and the
// creditor (by CODIF) come from tables read once for the file too.
const QString kLiquidacoes = QStringLiteral(
    "SELECT A.PKEMP, A.NUMSUB, A.DATAE AS DTLIQUIDACAO, "
    "CAST(SUBSTRING(A.PRODU FROM 1 FOR 200) AS VARCHAR(200)) AS ESPECIFICACAOLIQUIDACAO, "
    "CAST(A.VADEM AS NUMERIC(14,2)) AS VLLIQUIDADO, A.DOC, A.NUMERODOC FROM VIEWLIQ A "
    "WHERE CAST(A.VADEM AS NUMERIC(14,2)) > 0 AND A.DATAE BETWEEN ? AND ?");
// The commitments of a range of keys that liquidations are written under; the commitment filter
// goes where %1 stands.
QString empenhosSql(const QString& filtro) {
    return QStringLiteral(
               "SELECT B.PKEMP, B.FICHA, B.NEMPG AS NROEMPENHO, B.DATAE AS DTEMPENHO, B.CODIF, B.CFPRO_ANT, "
               "B.CATEC_ANT, B.CODLO_ANT, B.CODUNI_MS, B.FRG||B.FRC||B.VINGRUPO AS FONTEANTERIOR "
               "FROM DESPES B WHERE B.PKEMP BETWEEN ? AND ? AND B.FICHA IS NOT NULL %1 "
               "AND CAST(B.VADEM AS NUMERIC(14,2)) <> 0")
        .arg(filtro);
}
// The invoices of the commitments of a range of keys; those of one number, series and access key
// make one fiscal document.
const QString kNotas = QStringLiteral(
    "SELECT N.PKEMP, N.NUMSUB, COALESCE(N.NOTA, '0') AS NOTA, COALESCE(N.SERIE, 'U') AS SERIE, "
    "N.NFE_CHAVE_ACESSO, N.SERIE AS SERIENOTA, N.VALOR AS VALORNOTA FROM NOTA N "
    "WHERE N.PKEMP BETWEEN ? AND ?");

// The entity's fichas that liquidations are written under: of the exercise (EXTRA 'N', kind 1)
// and of the carried-over ledger (kind 2), with the classification of kind 1 and the source of
// funds of the exercise's fichas.
const QString kFichas = QStringLiteral(
    "SELECT C.FICHA, CASE WHEN C.EXTRA = 'N' THEN 1 ELSE 0 END AS EXERCICIO, "
    "CASE WHEN C.BALCO LIKE '3211%' THEN 1 ELSE 0 END AS ANTERIOR, C.PROGRAMA AS CODPROGRAMA, "
    "C.FUNCAO AS CODFUNCAO, C.SUBFUNCAO AS CODSUBFUNCAO, SUBSTRING(C.PROJATIV FROM 1 FOR 1) AS "
    "NATUREZAACAO, SUBSTRING(C.PROJATIV FROM 2 FOR 3) AS NROPROJATIV, "
    "REPLACE(C.CATEGORIA||C.GRUPO||C.MODALIDADE||C.ELEMENTO, '.', '') AS ELEMENTODESPESA, "
    "C.DESDOBRO AS SUBELEMENTO, C.PODER AS AUTPODER, C.ORGAO AS AUTORGAO, C.UNIDADE AS AUTUNIDADE, "
    "C.FONGRUPO||C.FONCODIGO||C.VINGRUPO AS CODFONTRECURSOS FROM DESDIS C "
    "WHERE C.EMPRESA = ? AND (C.EXTRA = 'N' OR C.BALCO LIKE '3211%')");

// The entity's name (its unit's, in the messages).
const QString kEntidade =
    QStringLiteral("SELECT D.NOME AS NOMEUNIDADE FROM TABEMPRESA D WHERE D.EMPRESA = ?");
// The authorisers of expense by unit, and the creditors.
const QString kAutorizadores =
    QStringLiteral("SELECT I.PODER, I.ORGAO, I.UNIDADE, I.NOME, I.CPF FROM TABAUTORIZADOR I");
const QString kCredores =
    QStringLiteral("SELECT E.CODIF, E.INSMF, E.CODTIP, E.INEST, E.NIM, E.CEP, E.UF, E.NOME FROM DESFOR E");

// The authoriser of a unit, by its key as the database compares it: trailing blanks do not count.
using textoDaBase::semBrancosAoFim;
QString chaveAutorizador(const QVariant& poder, const QVariant& orgao, const QVariant& unidade) {
    return semBrancosAoFim(poder.toString()) + u'\x1f' + semBrancosAoFim(orgao.toString()) + u'\x1f' +
           semBrancosAoFim(unidade.toString());
}
struct Autorizador {
    QVariant nome, cpf;
};
// A creditor's columns as its documents write them (tax id and kind as stored, the others trimmed),
// one after the other in one text: a large body's creditors are thousands.
class Credor {
  public:
    enum Campo { Insmf, Codtip, Inest, Nim, Cep, Uf, Nome, Campos };
    Credor() = default;
    explicit Credor(const db::Statement& e) {
        for (int i = 0; i < Campos; ++i) {
            const QString valor = e.value(i + 1).toString();
            m_dados += i <= Codtip ? valor : valor.trimmed();
            m_fim[i] = quint16(m_dados.size());
        }
        m_dados.squeeze();
    }
    QString operator[](Campo campo) const {
        const qsizetype inicio = campo == 0 ? 0 : m_fim[campo - 1];
        return m_dados.mid(inicio, m_fim[campo] - inicio);
    }
    // What is wrong with the tax id, checked on the creditor's first document.
    liquidacoes::FalhaCredor falha() const {
        if (!m_falha)
            m_falha = liquidacoes::falhaCredor((*this)[Insmf]);
        return *m_falha;
    }

  private:
    QString m_dados;
    std::array<quint16, Campos> m_fim{};
    mutable std::optional<liquidacoes::FalhaCredor> m_falha;
};

using lqd::Liquidacao;

// The findings of a record 10, in the order the file reports them; the liquidation number as the
// file writes it.
QString verificaLiquidacao(GenerationRun& run, const lqd::Liquidacao& l, const QString& ref,
                           const QString& numero, const QString& nomeUnidade, const QString& responsavel,
                           const QString& cpfResponsavel,
                           QHash<QString, empenhos::FuncaoSubFuncaoConferidas>& conferidas) {
    if (run.ctx().orgao.trimmed().isEmpty())
        run.erro(QStringLiteral("Código do Órgão"), QStringLiteral("O código do órgão não pode ser vazio"),
                 QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "));
    // A ficha's codes recur liquidation after liquidation: the court's tables are asked once a pair.
    const QString funcao = l.texto(lqd::Funcao), subFuncao = l.texto(lqd::SubFuncao);
    empenhos::verificaFuncaoSubFuncao(run, funcao, subFuncao, conferidas[funcao + u'\x1f' + subFuncao]);
    if (responsavel.isEmpty() || cpfResponsavel.isEmpty()) {
        const QString autorizador = QStringLiteral(
            "VORNIS > Cadastros Auxiliares > Autorizador de Despesa por Unidade Orçamentária ");
        const QString unidade = QStringLiteral(" é Obrigatório. Unidade: ") + nomeUnidade;
        if (responsavel.isEmpty())
            run.erro(QStringLiteral("Nome do Responsável pela Liquidação"),
                     QStringLiteral("O Nome do Responsável pela Liquidação") + unidade, autorizador);
        if (cpfResponsavel.isEmpty())
            run.erro(QStringLiteral("CPF do Responsável pela Liquidação"),
                     QStringLiteral("O CPF do Responsável pela Liquidação") + unidade, autorizador);
    }
    if (l.texto(lqd::Especificacao).isEmpty())
        run.erro(
            QStringLiteral("Especificação da Liquidação"),
            QStringLiteral("A Especificação do Empenho: ") + ref + QStringLiteral(" é Obrigatorio informar."),
            kLiquidacao);
    if (numero.size() <= 6)
        return numero;
    return liquidacoes::seisDigitos(run, numero, QStringLiteral("Numero da Liquidação"),
                                    QStringLiteral("O Numero da Liquidação do Empenho: ") + ref +
                                        QStringLiteral(" Excedeu o limite de 6 digitos."));
}

// The invoice columns a document is grouped by; the database compares texts without trailing
// blanks, and a null apart from any text.
struct GrupoNota {
    QString nota, serie, chave;
    bool serieNula = false, chaveNula = false;
    bool operator==(const GrupoNota&) const = default;
};
GrupoNota notaDe(const std::array<QVariant, lqd::ColunasNota>& n) {
    return {semBrancosAoFim(n[lqd::Nota].toString()), semBrancosAoFim(n[lqd::SerieNota].toString()),
            semBrancosAoFim(n[lqd::Chave].toString()), n[lqd::SerieNota].isNull(), n[lqd::Chave].isNull()};
}

// Records 12: the fiscal documents of a liquidation, each after its checks. A liquidation without
// commitment number has none written (its documents are found by it).
void gravaDocumentos(GenerationRun& run, const Liquidacao& l, const Credor& credor,
                     const BlocoFormatado& cabeca, const QString& ref) {
    if (l.valor(lqd::NroEmpenho).isNull())
        return;
    const QVariant& dataLiquidacao = l.valor(lqd::DtLiquidacao);
    const QString numeroLiquidacao = QString::number(l.valor(lqd::Pkemp).toLongLong()) +
                                     QString::number(l.valor(lqd::Numsub).toLongLong());
    const Decimal valorLiquidado = empenhos::decimalDe(l.valor(lqd::Valor));
    const QString cpfCnpj = credor[Credor::Insmf];
    const QString codtip = credor[Credor::Codtip];
    const QString inest = credor[Credor::Inest], nim = credor[Credor::Nim], cep = credor[Credor::Cep],
                  uf = credor[Credor::Uf], nome = credor[Credor::Nome];
    const QString tipo = liquidacoes::tipoDocumentoFiscal(l.texto(lqd::Doc));
    // An invoice is written by its own number, and the liquidation key stands as its series.
    const bool notaFiscal = tipo == u"1";
    for (size_t i = 0; i < l.notas.size();) {
        const auto& primeira = l.notas[i];
        const QString numero = notaFiscal ? funcoes::StrZero(primeira[lqd::Nota].toString().trimmed(), 10)
                                          : l.texto(lqd::NumeroDoc);
        const QString serie = notaFiscal ? numeroLiquidacao : primeira[lqd::Serie].toString().trimmed();
        const QString chave = primeira[lqd::Chave].toString().trimmed();
        // The document's value: its invoices' values, or the liquidation's once per invoice row.
        const GrupoNota grupo = notaDe(primeira);
        Decimal notas;
        bool comValor = false;
        qint64 linhas = 0;
        do {
            ++linhas;
            if (!l.notas[i][lqd::ValorNota].isNull()) {
                notas += empenhos::decimalDe(l.notas[i][lqd::ValorNota]);
                comValor = true;
            }
            ++i;
        } while (i < l.notas.size() && notaDe(l.notas[i]) == grupo);
        const Decimal valor = comValor ? notas : valorLiquidado * Decimal::fromInt(linhas);

        if (numero.isEmpty())
            run.erro(QStringLiteral("Numero do Documento Fiscal"),
                     QStringLiteral("O Numero do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (serie.isEmpty())
            run.erro(QStringLiteral("Série do Documento Fiscal"),
                     QStringLiteral("A Série do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (tipo.isEmpty())
            run.erro(QStringLiteral("Tipo do Documento Fiscal"),
                     QStringLiteral("O Tipo do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (valor.isZero())
            run.erro(QStringLiteral("Valor do Documento Fiscal"),
                     QStringLiteral("O Valor do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (const auto falha = credor.falha(); falha != liquidacoes::FalhaCredor::Nenhuma)
            liquidacoes::reportaCredor(run, falha, QStringLiteral("Empenho: ") + ref, kLiquidacao);

        run.GravaRegistro(
            kReg12, {cabeca, tipo, numero, serie, dataLiquidacao, chave, valor, valor, cpfCnpj.trimmed(),
                     empenhos::tipoCredor(codtip), inest, nim, funcoes::OnlyDigit(cep), uf, nome});
    }
}

}  // namespace

void ANEXO_II_LQD(GenerationRun& run) {
    if (!run.Criar_Arquivo(kLqd))
        return;
    const RunContext& ctx = run.ctx();

    run.setDescrREG(kRegistro10);
    QString filtro = QStringLiteral(" ");
    QVariantList filtroParams;
    if (!ctx.options.filtroEmpenhos.isEmpty()) {
        filtro = QStringLiteral(" AND B.NEMPG IN (%1) ")
                     .arg(GenerationRun::inMarkers(ctx.options.filtroEmpenhos.size()));
        for (const qint64 numero : ctx.options.filtroEmpenhos)
            filtroParams << numero;
    }
    run.CdsAux().close();
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    const auto consulta = [&run, &tx](db::Statement& q, const QString& sql, const QVariantList& valores) {
        run.EcoSQL(sql, valores);
        q.execute(tx, valores);
    };
    // The entity, the authorisers and the creditors, read once; without the entity's record the
    // month lists nothing.
    db::Statement entidade(run.db(), kEntidade);
    consulta(entidade, kEntidade, {ctx.entidade()});
    if (!entidade.next()) {
        tx.commit();
        run.Fechar_Arquivo();
        return;
    }
    const QString nomeUnidade = entidade.value(0).toString().trimmed();
    entidade.close();
    QHash<qint64, lqd::Ficha> fichas;
    {
        db::Statement f(run.db(), kFichas);
        consulta(f, kFichas, {ctx.entidade()});
        fichas = lqd::leFichas(f);
    }
    QHash<QString, Autorizador> autorizadores;
    {
        db::Statement a(run.db(), kAutorizadores);
        consulta(a, kAutorizadores, {});
        while (a.next())
            autorizadores.insert(chaveAutorizador(a.value(0), a.value(1), a.value(2)),
                                 {a.value(3), a.value(4)});
    }
    QHash<qint64, Credor> credores;
    {
        db::Statement e(run.db(), kCredores);
        consulta(e, kCredores, {});
        while (e.next())
            credores.insert(e.value(0).toLongLong(), Credor(e));
    }
    const Autorizador semAutorizador;
    const Credor semCredor;

    // The month read once in the order of the date index, each liquidation put aside; its
    // commitments and their invoices by ranges of keys; then written in the order of the file.
    lqd::Mes mes(fichas);
    {
        db::Statement q(run.db(), kLiquidacoes);
        consulta(q, kLiquidacoes, {ctx.dataIni, ctx.dataFim});
        mes.leLiquidacoes(q);
    }
    {
        const std::vector<std::pair<qint32, qint32>> faixas = mes.faixas();
        const QString sqlEmpenhos = empenhosSql(filtro);
        db::Statement empenhos(run.db(), sqlEmpenhos);
        bool ecoada = false;
        for (const auto& [primeira, ultima] : faixas) {
            const QVariantList valores = QVariantList{primeira, ultima} + filtroParams;
            if (!std::exchange(ecoada, true))
                run.EcoSQL(sqlEmpenhos, valores);
            empenhos.execute(tx, valores);
            mes.leEmpenhos(empenhos);
        }
        db::Statement notas(run.db(), kNotas);
        ecoada = false;
        for (const auto& [primeira, ultima] : faixas) {
            const QVariantList valores{primeira, ultima};
            if (!std::exchange(ecoada, true))
                run.EcoSQL(kNotas, valores);
            notas.execute(tx, valores);
            mes.leNotas(notas);
        }
    }
    mes.ordena();

    Liquidacao l;
    QHash<QString, empenhos::FuncaoSubFuncaoConferidas> conferidas;
    while (mes.proxima(l)) {
        run.setDescrREG(kRegistro10);
        const QString nroEmpenho = l.texto(lqd::NroEmpenho);
        const QString ref = liquidacoes::referencia(nroEmpenho, l.valor(lqd::DtLiquidacao));
        const auto autorizador =
            l.valor(lqd::AutPoder).isNull() || l.valor(lqd::AutOrgao).isNull() ||
                    l.valor(lqd::AutUnidade).isNull()
                ? autorizadores.cend()
                : autorizadores.constFind(chaveAutorizador(l.valor(lqd::AutPoder), l.valor(lqd::AutOrgao),
                                                           l.valor(lqd::AutUnidade)));
        const Autorizador& responsavel = autorizador == autorizadores.cend() ? semAutorizador : *autorizador;
        const QString nomeResponsavel = responsavel.nome.toString().trimmed();
        const QString cpfResponsavel = responsavel.cpf.toString().trimmed();
        const QString numero = verificaLiquidacao(run, l, ref, l.texto(lqd::Pkemp) + l.texto(lqd::Numsub),
                                                  nomeUnidade, nomeResponsavel, cpfResponsavel, conferidas);
        // A carried-over commitment keeps its own court unit.
        const QString unidade =
            l.valor(lqd::CodUni).isNull() ? funcoes::StrZero(ctx.unidade, 2) : l.texto(lqd::CodUni);
        const bool anterior = l.texto(lqd::Tipo) == u"2";

        const BlocoFormatado classificacao =
            run.formata(empenhos::classificacao(),
                        empenhos::valoresClassificacao(l, ctx, anterior ? unidade : ctx.unidade));
        const BlocoFormatado empenho = run.formata(liquidacoes::cabecaDespesa(), {classificacao, nroEmpenho});
        const BlocoFormatado cabeca =
            run.formata(kCabeca, {empenho, l.valor(lqd::DtEmpenho), numero, l.valor(lqd::DtLiquidacao)});
        const Decimal valor = empenhos::decimalDe(l.valor(lqd::Valor));
        run.GravaRegistro(kReg10, {cabeca, l.texto(lqd::Tipo), valor, nomeResponsavel, cpfResponsavel,
                                   funcoes::TiraEnter(l.valor(lqd::Especificacao).toString())});
        if (ctx.options.gerarPlanoConta)
            run.registries().GravaLNC(run, CriterioLnc::liquidacao(l.valor(lqd::Pkemp), l.valor(lqd::Numsub)),
                                      QStringLiteral("06"), 76);
        run.clearVsLinha();

        run.setDescrREG(kRegistro11);
        run.GravaRegistro(kReg11, {cabeca, l.texto(lqd::Fonte), valor});

        run.setDescrREG(kRegistro12);
        const auto credor = l.valor(lqd::Codif).isNull()
                                ? credores.cend()
                                : credores.constFind(l.valor(lqd::Codif).toLongLong());
        gravaDocumentos(run, l, credor == credores.cend() ? semCredor : *credor, cabeca, ref);
        run.avancaProgresso();
    }
    tx.commit();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
