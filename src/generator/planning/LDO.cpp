// The budget guidelines file LDO: each guidelines law with its publication, the fiscal targets and
// the bimonthly revenue targets; and the check that the texts of the three laws (LDO, LOA, PPA)
// lie in the run's folder, for the archive to take them along.
#include "generator/engine/Driver.h"
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificacaoComum.h"
#include "generator/planning/PlanningWriters.h"
#include "platform/core/SaveFile.h"
#include "platform/dataset/FileNames.h"
#include "shell/Funcoes.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace karvo::generator {

using enum RetKind;
using identificacao::vazio;

namespace {

// Record 10: number and date of the guidelines law.
const RecordLayout kReg10{
    "10", {campo("Número da Lei da LDO", N, 6), dataOuZeros("Data da Lei da LDO"), emBranco(296)}};
// Record 11: how and when the guidelines law was published.
const RecordLayout kReg11{"11",
                          {fixo("Código do Meio de Publicação", "04"), campo("Meio de Publicação", S, 300),
                           dataOuZeros("Data de Publicação")}};
// Record 20: the fiscal targets.
const RecordLayout kReg20{
    "20",
    {campo("Meta da Receita Total", V, 14), campo("Meta da Despesa Total", V, 14),
     campo("Meta do Resultado Primário", V, 14), campo("Meta do Resultado Nominal", V, 14),
     campo("Meta da Dívida Consolidada Líquida", V, 14), emBranco(240)}};
// Record 21: the revenue targets of the six bimesters.
const Campos kBimestres{campo("Meta do 1º Bimestre", V, 14), campo("Meta do 2º Bimestre", V, 14),
                        campo("Meta do 3º Bimestre", V, 14), campo("Meta do 4º Bimestre", V, 14),
                        campo("Meta do 5º Bimestre", V, 14), campo("Meta do 6º Bimestre", V, 14)};
const RecordLayout kReg21{"21", {bloco(kBimestres), emBranco(226)}};
const FileLayout kLdo{"LDO", {&kReg10, &kReg11, &kReg20, &kReg21}};

// The law document of a kind: kind + municipality (3 digits) + year (2 digits) + ".doc".
QString nomeDocumento(const RunContext& ctx, const QString& tipo) {
    return tipo + funcoes::StrZero(ctx.codMunic, 3) + ctx.exerc.right(2) + QStringLiteral(".doc");
}

// Developer mode: the missing documents are made up as placeholders holding "Teste".
void criaDocumentosDeTeste(GenerationRun& run, const QStringList& tipos) {
    const QString pasta = run.ctx().pathTXT;
    for (const QString& tipo : tipos) {
        const QString nome = nomeDocumento(run.ctx(), tipo);
        if (!dataset::findFileNoCase(pasta, nome).isEmpty())
            continue;
        const QString path = QDir(pasta).filePath(nome);
        QString motivo;
        if (!gravaArquivo(path, "Teste", &motivo))
            throw RunError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2").arg(path, motivo));
    }
}

// A warning per law document missing from the run's folder (any letter case will do).
void verificaDocumentos(GenerationRun& run, const QStringList& tipos) {
    for (const QString& tipo : tipos) {
        const QString nome = nomeDocumento(run.ctx(), tipo);
        if (!dataset::findFileNoCase(run.ctx().pathTXT, nome).isEmpty())
            continue;
        const QString maiusculo = nome.left(nome.size() - 4) + QStringLiteral(".DOC");
        run.advertencia(
            QStringLiteral("Arquivo \"") + maiusculo + QStringLiteral("\" da ") + tipo,
            QStringLiteral("Deve-se apresentar juntamente com estes arquivos os textos das leis que traduzam "
                           "a Lei do ") +
                tipo + u'.',
            QStringLiteral("O Vinculo deste arquivo deve ser feito manualmente pelo usuário."));
    }
}

// The five fiscal targets of record 20, to the cent as the record writes them; a target without
// its row stays empty (written as zero).
struct MetasFiscais {
    std::optional<Decimal> receita, despesa, resultadoPrimario, resultadoNominal, dividaConsolidada;

    void take(const QString& esp, const Decimal& valor) {
        if (esp == u"Receita Total")
            receita = valor;
        else if (esp == u"Despesa Total")
            despesa = valor;
        else if (esp == u"Resultado Primário ( I - II )")
            resultadoPrimario = valor;
        else if (esp == u"Resultado Nominal")
            resultadoNominal = valor;
        else if (esp == u"Dívida Consolidada Líquida")
            dividaConsolidada = valor;
    }
};

Valor meta(const std::optional<Decimal>& v) {
    return v ? Valor(*v) : Valor();
}

}  // namespace

// Records 10 and 11 per law, one 20, one 21 per row of bimonthly targets.
void ANEXO_I_LDO(GenerationRun& run) {
    if (!run.Criar_Arquivo(kLdo))
        return;
    run.avancaProgresso();
    run.setDescrREG(QStringLiteral("10 – Identificação do Arquivo da Lei de Diretrizes Orçamentárias - LDO"));
    // The laws by number (then date and key), however the database stored them.
    dataset::DataSet& q = run.ExecutaSQL(QStringLiteral(
        "SELECT   CAST(SUBSTRING(A.LEI FROM 1 FOR 6) AS VARCHAR(6)) as nroLDO,   A.DTLEI AS dataLDO,   "
        "A.VEICPUBL AS descMeioLDO,   A.DTPUBL AS dataPubLeiLDO FROM   ppa_cadastro A WHERE   "
        "A.modulo = 'LDO'   AND  TIPO_LANC = 'NV' ORDER BY A.LEI, A.DTLEI, A.CODLEI"));
    run.setTotalRegistros(q.recordCount());
    if (q.eof()) {
        run.Fechar_Arquivo();
        return;
    }

    const QStringList tipos{QStringLiteral("LDO"), QStringLiteral("LOA"), QStringLiteral("PPA")};
    if (QFile::exists(QDir(run.env().programFolder).filePath(Driver::developerMarker())))
        criaDocumentosDeTeste(run, tipos);
    verificaDocumentos(run, tipos);

    for (q.first(); !q.eof(); q.next()) {
        if (vazio(q.value(QStringLiteral("NROLDO"))))
            run.erro(QStringLiteral("Número Lei LDO"),
                     QStringLiteral("O número da Lei da LDO não pode ser vazio"),
                     QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Lei"));
        if (vazio(q.value(QStringLiteral("DATALDO"))))
            run.erro(QStringLiteral("Data Lei LDO"),
                     QStringLiteral("A data da Lei do LDO não pode ser vazio"),
                     QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Data da Lei"));
        run.GravaRegistro(kReg10, {q.value(QStringLiteral("NROLDO")), q.value(QStringLiteral("DATALDO"))});
        // A publication that is missing or has not happened yet is written as no date.
        const QVariant publicacao = q.value(QStringLiteral("DATAPUBLEILDO"));
        const bool publicacaoInvalida = identificacao::publicacaoInvalida(run, publicacao);
        if (publicacaoInvalida)
            run.erro(QStringLiteral("Data Lei Publicação LDO"),
                     QStringLiteral(
                         "A data de publicação da Lei do LDO não pode ser maior que a data atual ou vazia"),
                     QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Data de Publicação"));
        run.GravaRegistro(kReg11, {q.value(QStringLiteral("DESCMEIOLDO")),
                                   publicacaoInvalida ? Valor() : Valor(publicacao)});
        run.avancaProgresso();
    }

    // Fiscal targets: every row of ldo_meta, a later row of the same kind replacing an earlier one. The
    // table has no key: its rows come by year, kind and amount, so that of two rows of one kind the
    // later year's wins, and within a year the higher amount, however the database stored them.
    dataset::DataSet& metas = run.CdsAux(2);
    run.ExecutaSQL(
        QStringLiteral("SELECT   ESP,   COALESCE(VCRRA,0) AS VCRRA FROM   ldo_meta ORDER BY ANO, ESP, VCRRA"),
        {}, metas);
    MetasFiscais m;
    if (!metas.eof()) {
        for (; !metas.eof(); metas.next())
            m.take(metas.asString(QStringLiteral("ESP")),
                   funcoes::VarToDecimal(metas.value(QStringLiteral("VCRRA"))).rounded(2));
        run.GravaRegistro(kReg20, {meta(m.receita), meta(m.despesa), meta(m.resultadoPrimario),
                                   meta(m.resultadoNominal), meta(m.dividaConsolidada)});
    }

    // Bimonthly targets, whose sum must be the revenue target to the cent (one row per year, its key).
    run.setDescrREG(QStringLiteral("21 – Meta Bimestral de Arrecadação da Receita (LRF, art 13)"));
    dataset::DataSet& bim = run.CdsAux(3);
    run.ExecutaSQL(
        QStringLiteral("SELECT    BIM01,   BIM02,   BIM03,   BIM04,   BIM05,   BIM06  FROM   ldo_metasbim "
                       "WHERE   Ano = ? ORDER BY ANO"),
        {run.ctx().exercNum()}, bim);
    if (bim.eof())
        run.erro(QStringLiteral("Metas Bimestrais da LDO"),
                 QStringLiteral("As Metas Bimestrais não foram digitadas na LDO"),
                 QStringLiteral("Módulo PPA/LDO > Lei da LDO > Aba Metas Bimestrais"));
    for (; !bim.eof(); bim.next()) {
        Decimal soma;
        Valores valores;
        for (int b = 1; b <= 6; ++b) {
            const Decimal v = funcoes::VarToDecimal(bim.value(QStringLiteral("BIM0%1").arg(b))).rounded(2);
            soma += v;
            valores << v;
        }
        // The amounts are formatted before the sum is checked, so that one too wide is reported first.
        const BlocoFormatado bimestres = run.formata(kBimestres, valores);
        if (soma != m.receita.value_or(Decimal()))
            run.erro(
                QStringLiteral("Soma das Metas Bimestrais da LDO"),
                QStringLiteral("A Soma das Metas Bimestrais estão diferentes do Resultado da Receita que foi "
                               "digitada na LDO Metas"),
                QStringLiteral("Módulo PPA/LDO > Lei da LDO > Aba Metas Fiscais e Bimestrais"));
        run.GravaRegistro(kReg21, {bimestres});
    }
    bim.close();
    metas.close();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
