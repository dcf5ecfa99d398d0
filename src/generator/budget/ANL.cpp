// ANL: the commitment annulments of the month, each with its source of funds and its works.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/PacoteDeLinha.h"
#include "generator/engine/TextSpool.h"
#include "generator/engine/ValorGuardado.h"
#include "generator/registries/ChaveLnc.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <QSet>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace karvo::generator {

using enum RetKind;

namespace {

// The key of an annulment that its three records repeat: classification, commitment number, the
// annulment's date and its number of the day.
const Campos kChave{
    bloco(empenhos::classificacao()),
    campo(QStringLiteral("Número do Empenho"), N, 6),
    campo(QStringLiteral("Data da Anulação"), DSBarra, 8),
    campo(QStringLiteral("Número da Anulação"), N, 3),
};

// Record 10: the annulment, the commitment it annuls, the creditor and the description.
const RecordLayout kReg10{"10",
                          {
                              bloco(kChave),
                              campo(QStringLiteral("Data do Empenho"), DSBarra, 8),
                              campo(QStringLiteral("Valor Original"), V, 13),
                              campo(QStringLiteral("Valor da Anulação"), V, 13),
                              campo(QStringLiteral("Nome do Credor"), S, 50),
                              campo(QStringLiteral("Tipo do Credor"), N, 1),
                              campo(QStringLiteral("CPF/CNPJ do Credor"), CPFSemPontos, 14),
                              campo(QStringLiteral("Especificação do Empenho"), S, 200),
                          }};
// Record 11: the source of funds of the annulment.
const RecordLayout kReg11{"11",
                          {
                              bloco(kChave),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor do Empenho"), V, 13),
                              campo(QStringLiteral("Valor da Anulação"), V, 13),
                              emBranco(267),
                          }};
// Record 12: the works of the annulment.
const RecordLayout kReg12{"12",
                          {
                              bloco(kChave),
                              campo(QStringLiteral("Código da Unidade"), N, 2),
                              campo(QStringLiteral("Código da Obra"), N, 4),
                              campo(QStringLiteral("Ano da Obra"), N, 4),
                              campo(QStringLiteral("Valor da Anulação"), V, 13),
                              emBranco(276),
                          }};
const FileLayout kAnl{"ANL", {&kReg10, &kReg11, &kReg12}};

const QString kRegistro10 = QStringLiteral("10 - Detalhamento dos Empenhos Anulados no mês");
const QString kRegistro11 =
    QStringLiteral("11 - Detalhamento dos Empenhos Anulados no mês por Fonte de Recurso");
const QString kRegistro12 =
    QStringLiteral("12 - Detalhamento dos Empenhos Anulados no mês referentes às Obras");

// The month's annulments (A) of the entity, with the commitment each annuls (DES).
const QString kOrigemAnulacoes = QStringLiteral(
    "FROM DESPES A INNER JOIN DESPES DES ON DES.PKEMP = A.PKEMPA "
    "INNER JOIN desdis B ON B.ficha = A.ficha INNER JOIN tabempresa C ON C.empresa = B.empresa "
    "INNER JOIN desfor D ON D.codif = A.CODIF "
    "WHERE B.extra = 'N' AND CAST(coalesce(A.vadem,0) AS numeric(14,2)) < 0 AND C.EMPRESA = ? "
    "AND A.DATAE BETWEEN ? AND ? ");

// One row per annulment of the month. The source of funds and the amounts of records 11 and 12 are
// those of the row itself: narrowed to one annulment, the detail queries of those records give
// exactly these values. REFORCOS: the reinforcements of the exercise up to the reference month of
// the commitment annulled (with its own value, the committed value), found by the commitment's key;
// their date is only checked (R.DATAE + 0), or the engine would AND the key with every row of the
// year up to the month, for every annulment.
const QString kAnulacoes =
    QStringLiteral(
        "SELECT B.PROGRAMA AS CODPROGRAMA, B.FUNCAO AS CODFUNCAO, B.SUBFUNCAO AS CODSUBFUNCAO, "
        "CAST(SUBSTRING(B.projativ FROM 1 FOR 1) AS varchar(1)) AS NATUREZAACAO, "
        "CAST(SUBSTRING(B.projativ FROM 2 FOR 3) AS varchar(3)) AS NROPROJATIV, "
        "B.CATEGORIA||B.GRUPO||B.MODALIDADE||B.ELEMENTO AS ELEMENTODESPESA, B.DESDOBRO AS SUBELEMENTO, "
        "DES.nempg AS NROEMPENHO, A.PKEMP, A.DATAE AS DTANULACAO, DES.DATAE AS DTEMPENHO, A.PKEMPA, "
        "COALESCE(cast(DES.vadem as numeric(14,2)),0) AS VLEMPFONTE, "
        "COALESCE(cast(a.vadem as numeric(14,2)),0) * -1 AS VLANULACAO, "
        "D.nome AS NOMECREDOR, D.CODTIP, COALESCE(D.insmf, '0') AS CPFCNPJ, "
        "A.NEMPG AS NEMPGANULACAO, A.CODIF, A.FICHA, A.CODOBRA, "
        "b.fongrupo||b.foncodigo||b.vingrupo AS CODFONTRECURSOS, "
        "(SELECT SUM(COALESCE(R.VADEM, 0)) FROM DESPES R WHERE R.PKEMPA = A.PKEMPA AND R.REFORCO = 'S' "
        "AND R.DATAE + 0 BETWEEN ? AND ?) AS REFORCOS ") +
    kOrigemAnulacoes;

// The month's rows in the table's own order: the description of an annulment is that of the first
// row with its number, creditor, date and ficha. ANULACAO marks the rows that may be annulments (a
// negative value), whose keys are the ones looked up.
const QString kDescricoes = QStringLiteral(
    "SELECT z.NEMPG, z.CODIF, z.DATAE, z.FICHA, "
    "CASE WHEN CAST(COALESCE(z.VADEM, 0) AS NUMERIC(14,2)) < 0 THEN 1 ELSE 0 END AS ANULACAO, "
    "cast(substring(z.produ from 1 for 200) as varchar(200)) AS PRODU FROM despes z "
    "WHERE z.DATAE >= ? AND z.DATAE <= ?");

// The entity's budget fichas, as the annulments join them, each with its place in the file's order:
// the annulments are written by the ficha's classification (the first seven columns of
// kAnulacoes, fichas of equal classification sharing a place), then by the number of the
// commitment annulled and the annulment's key. The rank is the base's, so that texts compare as
// the base compares them.
const QString kFichasDaEntidade = QStringLiteral(
    "SELECT B.FICHA, DENSE_RANK() OVER (ORDER BY B.PROGRAMA, B.FUNCAO, B.SUBFUNCAO, "
    "CAST(SUBSTRING(B.projativ FROM 1 FOR 1) AS varchar(1)), "
    "CAST(SUBSTRING(B.projativ FROM 2 FOR 3) AS varchar(3)), "
    "B.CATEGORIA||B.GRUPO||B.MODALIDADE||B.ELEMENTO, B.DESDOBRO) AS LUGAR "
    "FROM desdis B INNER JOIN tabempresa C ON C.empresa = B.empresa "
    "WHERE B.extra = 'N' AND C.EMPRESA = ?");

// The commitment row a description is looked up by: number, creditor, date and ficha.
struct ChaveDescricao {
    qint64 nempg = 0, codif = 0, dia = 0, ficha = 0;
    bool valida = false;  // false when one of them is null
    friend bool operator==(const ChaveDescricao&, const ChaveDescricao&) = default;
};
size_t qHash(const ChaveDescricao& c, size_t seed = 0) {
    return qHashMulti(seed, c.nempg, c.codif, c.dia, c.ficha);
}

ChaveDescricao chaveDescricao(const QVariant& nempg, const QVariant& codif, const QVariant& datae,
                              const QVariant& ficha) {
    if (nempg.isNull() || codif.isNull() || datae.isNull() || ficha.isNull())
        return {};
    return {nempg.toLongLong(), codif.toLongLong(), datae.toDate().toJulianDay(), ficha.toLongLong(), true};
}

// Each of the entity's budget fichas with its place in the file's order (kFichasDaEntidade).
QHash<qint64, qint64> lugaresDasFichas(GenerationRun& run, db::Transaction& tx) {
    QHash<qint64, qint64> lugares;
    const QVariantList params{run.ctx().entidade()};
    run.EcoSQL(kFichasDaEntidade, params);
    db::Statement f(run.db(), kFichasDaEntidade);
    f.execute(tx, params);
    while (f.next())
        lugares.insert(f.value(0).toLongLong(), f.value(1).toLongLong());
    return lugares;
}

// The descriptions of the month's annulments by their keys, each where its text lies in `linhas`:
// one read of the month's rows. A row before an annulment may give its description, so each row's
// key and description are put aside on disk as they come, and looked through again once the
// annulments' keys are known. `fichas`: the entity's; `anulacoes`: how many rows may be
// annulments of the entity (on its fichas), for the progress; `haAnulacoes`: whether the month
// has a row that may be an annulment of any entity.
QHash<ChaveDescricao, TextSpool::Ref> descricoes(GenerationRun& run, db::Transaction& tx,
                                                 const QHash<qint64, qint64>& fichas, TextSpool& linhas,
                                                 int& anulacoes, bool& haAnulacoes) {
    anulacoes = 0;
    haAnulacoes = false;
    QSet<ChaveDescricao> wanted;
    RecordSpool<TextSpool::Ref> ordem;
    qsizetype lidas = 0;
    const QVariantList params{run.ctx().dataIni, run.ctx().dataFim};
    run.EcoSQL(kDescricoes, params);
    {
        db::Statement z(run.db(), kDescricoes);
        z.execute(tx, params);
        QByteArray linha;
        QStringEncoder utf8(QStringEncoder::Utf8);
        while (z.next()) {
            const bool anulacao = z.value(4).toInt() == 1;
            haAnulacoes = haAnulacoes || anulacao;
            // Only a row on one of the entity's fichas can give the description of its annulments.
            if (z.isNull(3) || !fichas.contains(z.value(3).toLongLong()))
                continue;
            if (anulacao)
                ++anulacoes;
            const ChaveDescricao chave = chaveDescricao(z.value(0), z.value(1), z.value(2), z.value(3));
            if (!chave.valida || wanted.contains(chave))
                continue;  // no key, or a row after the first of an annulment's key
            if (anulacao)
                wanted.insert(chave);
            linha.resize(0);
            Empacota p(linha);
            for (const qint64 v : {chave.nempg, chave.codif, chave.dia, chave.ficha})
                p.numero(v);
            p.textoAoFim(utf8, z.value(5).toString());
            ordem.append(linhas.append(linha));
            ++lidas;
        }
    }
    QHash<ChaveDescricao, TextSpool::Ref> textos;
    constexpr qsizetype kTamanhoChave = 4 * sizeof(qint64);
    for (qsizetype i = 0; i < lidas && textos.size() < wanted.size(); ++i) {
        const TextSpool::Ref ref = ordem.at(i, true);
        const QByteArray linha = linhas.bytes(ref);
        if (linha.size() < kTamanhoChave)
            continue;
        Desempacota d(linha);
        ChaveDescricao chave;
        chave.nempg = d.numero<qint64>();
        chave.codif = d.numero<qint64>();
        chave.dia = d.numero<qint64>();
        chave.ficha = d.numero<qint64>();
        chave.valida = true;
        if (wanted.contains(chave) && !textos.contains(chave))
            textos.insert(chave, TextSpool::Ref{ref.block, ref.offset + quint32(kTamanhoChave),
                                                ref.size - quint32(kTamanhoChave)});
    }
    return textos;
}

// An annulment's place in the file (its ficha's, the number of the commitment annulled, nulls
// first, and its key) and where its row lies on disk.
struct LugarDaAnulacao {
    qint64 ficha, nempg, pkemp;
    TextSpool::Ref onde;
    static constexpr qint64 kSemNumero = std::numeric_limits<qint64>::min();
    bool operator<(const LugarDaAnulacao& o) const {
        if (ficha != o.ficha)
            return ficha < o.ficha;
        return nempg != o.nempg ? nempg < o.nempg : pkemp < o.pkemp;
    }
};

// The columns of an annulment row the file reads (kAnulacoes), found once for the query.
struct Colunas {
    explicit Colunas(const db::Statement& q)
        : programa(q.columnIndex(u"CODPROGRAMA")),
          funcao(q.columnIndex(u"CODFUNCAO")),
          subFuncao(q.columnIndex(u"CODSUBFUNCAO")),
          natureza(q.columnIndex(u"NATUREZAACAO")),
          projAtiv(q.columnIndex(u"NROPROJATIV")),
          elemento(q.columnIndex(u"ELEMENTODESPESA")),
          subElemento(q.columnIndex(u"SUBELEMENTO")),
          nroEmpenho(q.columnIndex(u"NROEMPENHO")),
          pkemp(q.columnIndex(u"PKEMP")),
          dtAnulacao(q.columnIndex(u"DTANULACAO")),
          dtEmpenho(q.columnIndex(u"DTEMPENHO")),
          vlEmpFonte(q.columnIndex(u"VLEMPFONTE")),
          vlAnulacao(q.columnIndex(u"VLANULACAO")),
          nomeCredor(q.columnIndex(u"NOMECREDOR")),
          codTip(q.columnIndex(u"CODTIP")),
          cpfCnpj(q.columnIndex(u"CPFCNPJ")),
          nempgAnulacao(q.columnIndex(u"NEMPGANULACAO")),
          codif(q.columnIndex(u"CODIF")),
          ficha(q.columnIndex(u"FICHA")),
          codObra(q.columnIndex(u"CODOBRA")),
          fonte(q.columnIndex(u"CODFONTRECURSOS")),
          reforcos(q.columnIndex(u"REFORCOS")) {}
    int programa, funcao, subFuncao, natureza, projAtiv, elemento, subElemento, nroEmpenho, pkemp, dtAnulacao,
        dtEmpenho, vlEmpFonte, vlAnulacao, nomeCredor, codTip, cpfCnpj, nempgAnulacao, codif, ficha, codObra,
        fonte, reforcos;
};

QString textoAparado(const QVariant& v) {
    return v.toString().trimmed();
}

}  // namespace

void ANEXO_II_ANL(GenerationRun& run) {
    if (!run.Criar_Arquivo(kAnl))
        return;
    const RunContext& ctx = run.ctx();

    run.setDescrREG(kRegistro10);
    // The month is read once for the annulments' descriptions, then the annulments themselves are
    // read unsorted and put aside on disk, only their places in the file sorted in memory.
    run.CdsAux().close();
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    int total = 0;
    bool haAnulacoes = false;
    const QHash<qint64, qint64> fichas = lugaresDasFichas(run, tx);
    TextSpool linhas;
    const QHash<ChaveDescricao, TextSpool::Ref> textos =
        descricoes(run, tx, fichas, linhas, total, haAnulacoes);
    empenhos::CadastroObras obras;
    if (haAnulacoes) {
        run.setDescrREG(kRegistro12);
        obras.carregar(run, run.CdsAux(3));
    }

    run.setTotalRegistros(total);
    run.setDescrREG(kRegistro10);
    const QVariantList params{ctx.inicioExercicio(), ctx.dataFim, ctx.entidade(), ctx.dataIni, ctx.dataFim};
    run.EcoSQL(kAnulacoes, params);
    TextSpool estagio;
    std::vector<LugarDaAnulacao> lugares;
    std::optional<Colunas> colunas;
    {
        db::Statement q(run.db(), kAnulacoes);
        q.execute(tx, params);
        colunas.emplace(q);
        const Colunas& c = *colunas;
        const int n = q.columnCount();
        QByteArray linha;
        while (q.next()) {
            linha.resize(0);
            for (int i = 0; i < n; ++i)
                valorGuardado::grava(linha, q.value(i));
            // The description goes last, looked up now: the month's rows were read in this order.
            QString especificacao;
            if (const auto it = textos.constFind(chaveDescricao(q.value(c.nempgAnulacao), q.value(c.codif),
                                                                q.value(c.dtAnulacao), q.value(c.ficha)));
                it != textos.cend())
                especificacao = QString::fromUtf8(linhas.bytes(it.value()));
            valorGuardado::grava(linha, especificacao);
            const QVariant& nempg = q.value(c.nroEmpenho);
            lugares.push_back({fichas.value(q.value(c.ficha).toLongLong()),
                               nempg.isNull() ? LugarDaAnulacao::kSemNumero : nempg.toLongLong(),
                               q.value(c.pkemp).toLongLong(), estagio.append(linha)});
        }
    }
    linhas.clear();
    std::sort(lugares.begin(), lugares.end());

    QVariant dataAnterior;
    int numeroAnulacao = 0;
    for (const LugarDaAnulacao& lugar : lugares) {
        const Colunas& c = *colunas;
        const QVariantList v = valorGuardado::todos(estagio.bytes(lugar.onde));
        if (v.size() <= c.reforcos)  // never a file short of an annulment
            throw RunError(
                QStringLiteral("Não foi possível ler de volta as anulações guardadas no arquivo "
                               "temporário da geração."));
        run.setDescrREG(kRegistro10);
        const QVariant& dtAnulacao = v[c.dtAnulacao];
        numeroAnulacao = dtAnulacao == dataAnterior ? numeroAnulacao + 1 : 1;
        dataAnterior = dtAnulacao;
        const Decimal vlAnulacao = empenhos::decimalDe(v[c.vlAnulacao]);
        const Decimal vlEmpFonte = empenhos::decimalDe(v[c.vlEmpFonte]);
        const Decimal vlOriginal = vlEmpFonte + empenhos::decimalDe(v[c.reforcos]);
        const QString especificacao = v.back().toString();

        const QString funcao = textoAparado(v[c.funcao]);
        const QString subFuncao = textoAparado(v[c.subFuncao]);
        empenhos::verificaFuncaoSubFuncao(run, funcao, subFuncao);
        const BlocoFormatado classificacao = run.formata(
            empenhos::classificacao(), {textoAparado(v[c.programa]), ctx.orgao, ctx.unidade, funcao,
                                        subFuncao, textoAparado(v[c.natureza]), textoAparado(v[c.projAtiv]),
                                        textoAparado(v[c.elemento]), textoAparado(v[c.subElemento])});
        const BlocoFormatado chave =
            run.formata(kChave, {classificacao, v[c.nroEmpenho], dtAnulacao, qint64(numeroAnulacao)});
        run.GravaRegistro(kReg10, {chave, v[c.dtEmpenho], vlOriginal, vlAnulacao, v[c.nomeCredor].toString(),
                                   empenhos::tipoCredor(v[c.codTip]), textoAparado(v[c.cpfCnpj]),
                                   funcoes::TiraEnter(especificacao)});
        if (ctx.options.gerarPlanoConta)
            run.registries().GravaLNC(run, CriterioLnc::empenho(v[c.pkemp]), QStringLiteral("05"), 33);

        run.setDescrREG(kRegistro11);
        run.GravaRegistro(kReg11, {chave, textoAparado(v[c.fonte]), vlEmpFonte, vlAnulacao});

        const QString codObra = textoAparado(v[c.codObra]);
        if (!codObra.isEmpty() && obras.existe(codObra)) {
            run.setDescrREG(kRegistro12);
            run.GravaRegistro(kReg12, {chave, ctx.unidade, codObra, obras.ano(codObra), vlAnulacao});
        }
        run.avancaProgresso();
    }
    tx.commit();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
