// EMP: the commitments of the month, each with its source of funds and, for works, its works.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/engine/GenerationRun.h"
#include "generator/registries/ChaveLnc.h"
#include "generator/validators/Validadores.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// The key of a commitment that its three records repeat: classification and commitment number.
const Campos kChave{
    bloco(empenhos::classificacao()),
    campo(QStringLiteral("Número do Empenho"), N, 6),
};

// Record 10: the commitment, its bidding, dates, value, creditor, description and authoriser.
const RecordLayout kReg10{"10",
                          {
                              bloco(kChave),
                              campo(QStringLiteral("Modalidade da Licitação"), N, 2),
                              campo(QStringLiteral("Fundamentação Legal"), N, 2),
                              campo(QStringLiteral("Justificativa da Dispensa"), S, 250),
                              campo(QStringLiteral("Razão da Escolha"), S, 245),
                              campo(QStringLiteral("Número do Processo Licitatório"), N, 8),
                              campo(QStringLiteral("Ano do Processo Licitatório"), N, 4),
                              campo(QStringLiteral("Processo Administrativo"), N, 20),
                              ultimosDigitos(QStringLiteral("Instrumento do Contrato"), 3),
                              campo(QStringLiteral("Assunto"), N, 2),
                              fixo(QStringLiteral("Campo Fixo"), QStringLiteral("01")),
                              campo(QStringLiteral("Data do Empenho"), DSBarra, 8),
                              campo(QStringLiteral("Valor Bruto"), V, 13),
                              campo(QStringLiteral("Nome do Credor"), S, 50),
                              campo(QStringLiteral("Tipo do Credor"), N, 1),
                              campo(QStringLiteral("CPF/CNPJ do Credor"), CPFSemPontos, 14),
                              campo(QStringLiteral("Especificação do Empenho"), S, 255),
                              campo(QStringLiteral("CPF do Responsável"), CPFSemPontos, 11),
                              campo(QStringLiteral("Nome do Responsável"), S, 50),
                          }};
// Record 11: the commitment's source of funds.
const RecordLayout kReg11{"11",
                          {
                              bloco(kChave),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor Bruto"), V, 13),
                              emBranco(921),
                          }};
// Record 12: the works of the commitment.
const RecordLayout kReg12{"12",
                          {
                              bloco(kChave),
                              campo(QStringLiteral("Unidade da Obra"), N, 2),
                              campo(QStringLiteral("Código da Obra"), N, 4),
                              campo(QStringLiteral("Ano da Obra"), N, 4),
                              campo(QStringLiteral("Valor Bruto"), V, 13),
                              emBranco(917),
                          }};
const FileLayout kEmp{"EMP", {&kReg10, &kReg11, &kReg12}};

const QString kRegistro10 = QStringLiteral("10 - Detalhamento dos Empenhos do Mês");
const QString kRegistro11 = QStringLiteral("11 - Detalhamento dos Empenhos do mês por Fonte de Recurso");
const QString kRegistro12 = QStringLiteral("12 - Detalhamento das Obras relacionados aos Empenhos do mês");
const QString kContratos = QStringLiteral("VORNIS > Cadastros Auxiliares > Contratos > ");
const QString kCadastroObras = QStringLiteral("VORNIS > Cadastros Auxiliares > 15 - Cadastro de Obras");

// The commitments of the month (reinforcements are never listed themselves). The free filter goes
// where %1 stands. The columns of the ficha (with its unit and authoriser) and of the creditor
// are not joined per row: they come from kFichas and kCredores, read once for the file.
const QString kColunas = QStringLiteral(
    "SELECT A.FICHA AS FICHA_EMPENHO, A.CODIF AS CODIF_EMPENHO, "
    "A.nempg AS NROEMPENHO, A.PKEMP, A.codobra AS CODOBRA, A.LICIT, "
    "E.MODALIDADE_LIC, "
    "Coalesce(Substring(a.proclic from 1 for 6), Substring(e.proclic from 1 for 6)) AS nroProcLicitacao, "
    "'20'||Coalesce(Right(a.proclic,2), Right(e.proclic,2)) AS anoProcLicitacao, "
    "Coalesce(e.NPROLI, a.PROC) AS nroProcAdmCorrespondente, "
    "Coalesce(e.fundamentacaoLegal, '01') AS fundamentacaoLegal, "
    "Coalesce(e.justificativa, 'NAO INFORMADO') AS JustificativaDispensa, "
    "Coalesce(e.razaoEscolha, 'NAO INFORMADO') AS razaoEscolha, "
    "Coalesce(e.NUM_INSTRCONTRATO, '001') AS nroInstrumentoContrato, Coalesce(E.tipoco, '99') AS Assunto, "
    "CAST(A.DATAE AS DATE) AS DTEMPENHO, A.VADEM, A.PKEMPA, A.REFORCO AS EMPENHO_REFORCO, "
    "Cast(SubString(A.PRODU from 1 for 200) as varchar(200)) AS ESPECIFICACAOEMPENHO, K.TOTALEMPENHOS ");
// The month's commitments in file order, after the month's reinforcements (REFORCO 'S', summed by
// the commitment they reinforce before the commitments are written): one read of the month. The
// keys are filtered and sorted alone, with the count of commitments for the progress, and each
// one's row is then fetched by its key in that order (sorting the wide rows themselves
// spilled them to disk). The commitments are those of the entity's fichas; the checks of a creditor
// and of the entity's own record are the lookups in kCredores and kFichas.
const QString kChaves = QStringLiteral(
    "FROM (SELECT A.PKEMP AS CHAVE, "
    "COUNT(CASE WHEN A.REFORCO = 'S' THEN NULL ELSE 1 END) OVER () AS TOTALEMPENHOS FROM DESPES A "
    "LEFT JOIN desdis B ON B.ficha = A.ficha ");
const QString kOrigem = QStringLiteral(
    " ORDER BY CASE WHEN A.REFORCO = 'S' THEN 0 ELSE 1 END, A.nempg, A.PKEMP) K "
    "LEFT JOIN DESPES A ON A.PKEMP = K.CHAVE "
    "LEFT JOIN Contratos E ON E.codigo = A.contrato");
const QString kFiltro = QStringLiteral(
    "WHERE A.DATAE BETWEEN ? AND ? AND ((A.REFORCO = 'S' AND A.PKEMPA IS NOT NULL) OR (B.extra = 'N'%1AND "
    "(A.reforco = 'N' or A.REFORCO IS NULL) AND CAST(coalesce(A.vadem,0) AS numeric(14,2)) > 0 "
    "AND b.EMPRESA = ? AND A.CODIF IS NOT NULL))");
// The entity's budget fichas with the columns a commitment takes from them: classification, source
// of funds, the unit's name and the authoriser. A ficha whose entity has no record lists nothing.
// The action's nature and number are taken with the built-in SUBSTRING, which gives what the
// database function substr gives for these positions, with the column's own width.
const QString kFichas = QStringLiteral(
    "SELECT B.FICHA AS FICHA_EMPENHO, B.PROGRAMA AS CODPROGRAMA, B.FUNCAO AS CODFUNCAO, "
    "B.SUBFUNCAO AS CODSUBFUNCAO, "
    "SUBSTRING(B.projativ FROM 1 FOR 1) AS NATUREZAACAO, SUBSTRING(B.projativ FROM 2 FOR 3) AS NROPROJATIV, "
    "B.CATEGORIA||B.GRUPO||B.MODALIDADE||B.ELEMENTO AS ELEMENTODESPESA, B.DESDOBRO AS SUBELEMENTO, "
    "C.NOME AS NOMEUnidade, B.fongrupo||B.foncodigo||B.vingrupo AS CODFONTRECURSOS, "
    "I.CPF AS cpfRespEmpenho, I.NOME AS nomeRespEmpenho "
    "FROM desdis B INNER JOIN tabempresa C ON C.empresa = B.empresa "
    "LEFT JOIN TABAUTORIZADOR I ON I.PODER = b.PODER AND I.ORGAO = b.ORGAO AND I.UNIDADE = b.UNIDADE "
    "WHERE B.extra = 'N' AND b.EMPRESA = ?");
// The creditors with the columns a commitment takes from them.
const QString kCredores = QStringLiteral(
    "SELECT D.CODIF AS CODIF_EMPENHO, D.nome AS NOMECREDOR, D.CODTIP, coalesce(D.insmf, '0') AS CPFCNPJ "
    "FROM desfor D");

// A ficha's columns as a commitment writes them, each trimmed once for the file.
struct Ficha {
    QString programa, funcao, subFuncao, natureza, projAtiv, elemento, subElemento;
    QString nomeUnidade, fonte, cpfResp, nomeResp;
    // The court tables' answers for its codes, asked on the first commitment of the ficha.
    empenhos::FuncaoSubFuncaoConferidas conferidas;
    std::optional<bool> detalhamentoValido;
};
// A creditor's columns as a commitment writes them.
struct Credor {
    QString nome, tipo, cpfCnpj;
};

// The entity's fichas by number (kFichas, its columns in that order).
QHash<qint64, Ficha> fichasDaEntidade(GenerationRun& run, db::Transaction& tx) {
    QHash<qint64, Ficha> porChave;
    const QVariantList params{run.ctx().entidade()};
    run.EcoSQL(kFichas, params);
    db::Statement q(run.db(), kFichas);
    q.execute(tx, params);
    while (q.next())
        porChave.insert(q.value(0).toLongLong(), Ficha{empenhos::textoDaColuna(q, 1),
                                                       empenhos::textoDaColuna(q, 2),
                                                       empenhos::textoDaColuna(q, 3),
                                                       empenhos::textoDaColuna(q, 4),
                                                       empenhos::textoDaColuna(q, 5),
                                                       empenhos::textoDaColuna(q, 6),
                                                       empenhos::textoDaColuna(q, 7),
                                                       empenhos::textoDaColuna(q, 8),
                                                       empenhos::textoDaColuna(q, 9),
                                                       empenhos::textoDaColuna(q, 10),
                                                       empenhos::textoDaColuna(q, 11),
                                                       {},
                                                       {}});
    return porChave;
}

// Every creditor by code (kCredores, its columns in that order).
QHash<qint64, Credor> credores(GenerationRun& run, db::Transaction& tx) {
    QHash<qint64, Credor> porChave;
    run.EcoSQL(kCredores, {});
    db::Statement q(run.db(), kCredores);
    q.execute(tx, {});
    while (q.next())
        porChave.insert(q.value(0).toLongLong(),
                        Credor{empenhos::textoDaColuna(q, 1), empenhos::tipoCredor(q.value(2)),
                               empenhos::textoDaColuna(q, 3)});
    return porChave;
}

// The columns of a commitment row the file reads, found once for the query.
struct Colunas {
    explicit Colunas(const db::Statement& q)
        : total(q.columnIndex(u"TOTALEMPENHOS")),
          ficha(q.columnIndex(u"FICHA_EMPENHO")),
          credor(q.columnIndex(u"CODIF_EMPENHO")),
          reforco(q.columnIndex(u"EMPENHO_REFORCO")),
          pkempa(q.columnIndex(u"PKEMPA")),
          pkemp(q.columnIndex(u"PKEMP")),
          vadem(q.columnIndex(u"VADEM")),
          nroEmpenho(q.columnIndex(u"NROEMPENHO")),
          codObra(q.columnIndex(u"CODOBRA")),
          modalidade(q.columnIndex(u"MODALIDADE_LIC")),
          licit(q.columnIndex(u"LICIT")),
          nroProcesso(q.columnIndex(u"NROPROCLICITACAO")),
          anoProcesso(q.columnIndex(u"ANOPROCLICITACAO")),
          fundamento(q.columnIndex(u"FUNDAMENTACAOLEGAL")),
          justificativa(q.columnIndex(u"JUSTIFICATIVADISPENSA")),
          razao(q.columnIndex(u"RAZAOESCOLHA")),
          procAdm(q.columnIndex(u"NROPROCADMCORRESPONDENTE")),
          instrumento(q.columnIndex(u"NROINSTRUMENTOCONTRATO")),
          assunto(q.columnIndex(u"ASSUNTO")),
          data(q.columnIndex(u"DTEMPENHO")),
          especificacao(q.columnIndex(u"ESPECIFICACAOEMPENHO")) {}
    int total, ficha, credor, reforco, pkempa, pkemp, vadem, nroEmpenho, codObra, modalidade, licit,
        nroProcesso, anoProcesso, fundamento, justificativa, razao, procAdm, instrumento, assunto, data,
        especificacao;
};

// The texts of a commitment that its findings and record 10 both read.
struct Empenho {
    QString nroEmpenho, fundamento, justificativa, razao;
};

// The findings of a record 10, in the order the file reports them.
void verificaEmpenho(GenerationRun& run, const Empenho& e, Ficha& f, const QString& modalidade,
                     bool temProcesso) {
    const auto log = [&](const char* campo, const QString& descricao, const QString& resolver) {
        run.erro(QString::fromUtf8(campo), descricao, resolver);
    };
    empenhos::verificaFuncaoSubFuncao(run, f.funcao, f.subFuncao, f.conferidas);
    const QString& nroEmpenho = e.nroEmpenho;
    const QString& fundamento = e.fundamento;
    if (modalidade.isEmpty())
        log("Modalidade da Licitação", QStringLiteral("A Modalidade da Licitação é Obrigatório"),
            kContratos + QStringLiteral("Campo Modalidade da Licitação "));
    if ((modalidade == u"10" || modalidade == u"11") && fundamento.isEmpty())
        log("Fundamento Legal", QStringLiteral("O Fundamento Legal é Obrigatório"),
            kContratos + QStringLiteral("Campo Fundam. Legal "));
    if (modalidade == u"11" && !temProcesso)
        log("Numero e Ano da Licitação",
            QStringLiteral("Número do Procedimento Licitatório do Empenho: \"") + nroEmpenho +
                QStringLiteral(
                    "\"  não foi informado para esta modalidade. (Modalidade: \"11 - Inexigibilidade "
                    "de Licitação\") "),
            kContratos + QStringLiteral("Campo Nº Proc. Licitatório "));
    const auto foraDosFundamentos = [&] {
        const QString fundamentoN = formatField(N, fundamento, 2).text;
        return fundamentoN != u"01" && fundamentoN != u"02";
    };
    const bool exigeJustificativa = modalidade == u"11" || (modalidade == u"10" && foraDosFundamentos());
    if (exigeJustificativa && e.justificativa.isEmpty())
        log("Justificativa para Contratação",
            QStringLiteral("A Justificativa para Contratação é Obrigatório"),
            kContratos + QStringLiteral("Campo Justificativa para Contratação "));
    if (exigeJustificativa && e.razao.isEmpty())
        log("Razão da Escolha do Fornecedor",
            QStringLiteral("A Razão da Escolha do Fornecedor é Obrigatório"),
            kContratos + QStringLiteral("Campo Razão da Escolha do Fornecedor "));
    // The messages below are built only when logged.
    const auto autorizador = [] {
        return QStringLiteral(
            "VORNIS > Cadastros Auxiliares > Autorizador de Despesa por Unidade Orçamentária ");
    };
    const auto unidade = [&] { return QStringLiteral(" é Obrigatório. Unidade: ") + f.nomeUnidade; };
    if (f.nomeResp.isEmpty())
        log("Nome do Responsável pelo Empenho",
            QStringLiteral("O Nome do Responsável pelo Empenho ") + nroEmpenho + unidade(), autorizador());
    if (f.cpfResp.isEmpty())
        log("CPF do Responsável pelo Empenho",
            QStringLiteral("O CPF do Responsável pelo Empenho ") + nroEmpenho + unidade(), autorizador());
    const QString& fonte = f.fonte;
    if (!f.detalhamentoValido)
        f.detalhamentoValido = ValidarDetalhamentoFR(fonte.mid(3, 3));
    if (!*f.detalhamentoValido) {
        const QString detalhamento = fonte.mid(3, 3);
        log("Código de Detalhamento das Fontes/Destinação de Recursos",
            QStringLiteral("O código de Detalhamento da Fonte de Recursos  \"") + fonte +
                QStringLiteral(" - (") + detalhamento +
                QStringLiteral(")\" não existe na tabela oficial do TCE"),
            QStringLiteral(
                "Analise as Despesas Orçamentárias e seus Cód. de Fontes de Recursos. Precisam ser "
                "válidos conforme \"SUBANEXO V - FONTES/DESTINAÇÃO DE RECURSOS\" do Layout."));
    }
}

// Record 12: the works of the commitment, owned by the run's entity.
void gravaRegistro12(GenerationRun& run, const BlocoFormatado& chave, const QString& nroEmpenho,
                     const QString& codObra, const empenhos::CadastroObras& obras, const Decimal& vlBruto) {
    QString unidadeObra, codigoObra;
    const QString ondeObra =
        QStringLiteral("Empenho: \"") + nroEmpenho + QStringLiteral("\" - Obra: ") + codObra;
    if (codObra.size() <= 4) {
        if (const empenhos::CadastroObras::Obra* obra = obras.daEntidade(codObra)) {
            unidadeObra = obra->codUnidade.toString().trimmed();
            codigoObra = funcoes::Right(obra->codigo.trimmed(), 4);
        } else {
            run.erro(QStringLiteral("Código da Obra"),
                     QStringLiteral("O Código da Obra não existe no Cadastro de Obras. ") + ondeObra,
                     kCadastroObras);
        }
    } else {
        run.erro(QStringLiteral("Código da Obra"),
                 QStringLiteral("O Código da Obra não pode conter mais que 4 Digitos. ") + ondeObra,
                 kCadastroObras);
    }
    run.GravaRegistro(kReg12, {chave, unidadeObra, codigoObra, obras.ano(codObra), vlBruto});
}

}  // namespace

void ANEXO_II_EMP(GenerationRun& run) {
    if (!run.Criar_Arquivo(kEmp))
        return;
    const RunContext& ctx = run.ctx();

    run.setDescrREG(kRegistro12);
    empenhos::CadastroObras obras;
    obras.carregar(run, run.CdsAux(3));

    run.setDescrREG(kRegistro10);
    QVariantList params{ctx.dataIni, ctx.dataFim};
    QString filtro = QStringLiteral(" ");
    if (!ctx.options.filtroEmpenhos.isEmpty()) {
        filtro = QStringLiteral(" AND A.nempg IN (%1) ")
                     .arg(GenerationRun::inMarkers(ctx.options.filtroEmpenhos.size()));
        for (const qint64 numero : ctx.options.filtroEmpenhos)
            params << numero;
    }
    params << ctx.entidade();
    // Read row by row through a cursor, in commitment order: a month of a large municipality is
    // never held in memory.
    const QString sql = kColunas + kChaves + kFiltro.arg(filtro) + kOrigem;
    run.CdsAux().close();
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    QHash<qint64, Ficha> fichas = fichasDaEntidade(run, tx);
    const QHash<qint64, Credor> credoresPorCodigo = credores(run, tx);
    run.EcoSQL(sql, params);
    db::Statement q(run.db(), sql);
    q.execute(tx, params);
    const Colunas c(q);
    QHash<qint64, Decimal> reforcos;
    bool primeira = true;

    while (q.next()) {
        if (primeira) {
            run.setTotalRegistros(q.value(c.total).toInt());
            primeira = false;
        }
        if (q.value(c.reforco).toString() == u"S") {
            reforcos[q.value(c.pkempa).toLongLong()] += empenhos::decimalDe(q.value(c.vadem));
            continue;
        }
        const auto fichaIt = fichas.find(q.value(c.ficha).toLongLong());
        const auto credorIt = credoresPorCodigo.constFind(q.value(c.credor).toLongLong());
        if (fichaIt == fichas.end() || credorIt == credoresPorCodigo.cend())
            continue;  // no creditor, or the entity has no record: never listed
        Ficha& f = fichaIt.value();
        const Credor& credor = credorIt.value();
        run.setDescrREG(kRegistro10);
        const Empenho e{empenhos::textoDaColuna(q, c.nroEmpenho), empenhos::textoDaColuna(q, c.fundamento),
                        empenhos::textoDaColuna(q, c.justificativa), empenhos::textoDaColuna(q, c.razao)};
        const QString codObra = empenhos::textoDaColuna(q, c.codObra);
        const bool temObra = !codObra.isEmpty();
        const QString modalidade = empenhos::modalidadeLicitacao(
            q.value(c.modalidade), empenhos::textoDaColuna(q, c.licit), temObra);
        const QVariant processo = q.value(c.nroProcesso);
        const QString nroProcessoTexto = processo.toString().trimmed();
        const bool temProcesso = !processo.isNull() && !nroProcessoTexto.isEmpty();
        verificaEmpenho(run, e, f, modalidade, temProcesso);

        const bool dispensa = modalidade == u"10" || modalidade == u"11";
        const QString fundamento = dispensa ? e.fundamento : QString();
        const QString justificativa = dispensa ? e.justificativa : QString();
        const QString razao = dispensa ? e.razao : QString();
        const QString nroProcesso = temProcesso ? nroProcessoTexto : QString();
        const QString anoProcesso = temProcesso ? empenhos::textoDaColuna(q, c.anoProcesso) : QString();
        const QVariant pkemp = q.value(c.pkemp);
        Decimal vlBruto = empenhos::decimalDe(q.value(c.vadem)) + reforcos.value(pkemp.toLongLong());
        if (vlBruto.isNegative())
            vlBruto = -vlBruto;

        const BlocoFormatado classificacao =
            run.formata(empenhos::classificacao(), {f.programa, ctx.orgao, ctx.unidade, f.funcao, f.subFuncao,
                                                    f.natureza, f.projAtiv, f.elemento, f.subElemento});
        const BlocoFormatado chave = run.formata(kChave, {classificacao, e.nroEmpenho});
        run.GravaRegistro(
            kReg10,
            {chave, modalidade, fundamento, justificativa, razao, nroProcesso, anoProcesso,
             empenhos::textoDaColuna(q, c.procAdm), empenhos::textoDaColuna(q, c.instrumento),
             empenhos::textoDaColuna(q, c.assunto), q.value(c.data), vlBruto, credor.nome, credor.tipo,
             credor.cpfCnpj, funcoes::TiraEnter(q.value(c.especificacao).toString()), f.cpfResp, f.nomeResp});
        if (ctx.options.gerarPlanoConta)
            run.registries().GravaLNC(run, CriterioLnc::empenho(pkemp), QStringLiteral("04"), 33);

        run.setDescrREG(kRegistro11);
        run.GravaRegistro(kReg11, {chave, f.fonte, vlBruto});

        if (temObra) {
            run.setDescrREG(kRegistro12);
            gravaRegistro12(run, chave, e.nroEmpenho, codObra, obras, vlBruto);
        }
        run.avancaProgresso();
    }
    if (primeira)
        run.setTotalRegistros(0);
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
