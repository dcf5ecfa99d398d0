// The budget guidelines file LDO: each guidelines law with its publication, the fiscal targets and
// the bimonthly revenue targets; and the check that the texts of the three laws (LDO, LOA, PPA)
// lie in the run's folder, for the archive to take them along.
#include "generator/engine/Driver.h"
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificacaoComum.h"
#include "generator/planning/PlanningWriters.h"
#include "platform/dataset/FileNames.h"
#include "shell/Funcoes.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <optional>

namespace karvo::generator {

using enum RetKind;
using identificacao::vazio;

namespace {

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
        QSaveFile f(QDir(pasta).filePath(nome));
        if (!f.open(QIODevice::WriteOnly) || f.write("Teste") != 5 || !f.commit())
            throw RunError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(f.fileName()));
    }
}

// A warning per law document missing from the run's folder (any letter case will do).
void verificaDocumentos(GenerationRun& run, const QStringList& tipos) {
    for (const QString& tipo : tipos) {
        const QString nome = nomeDocumento(run.ctx(), tipo);
        if (!dataset::findFileNoCase(run.ctx().pathTXT, nome).isEmpty())
            continue;
        const QString maiusculo = nome.left(nome.size() - 4) + QStringLiteral(".DOC");
        run.LogAdvertencia(
            run.Arq(), QStringLiteral("Arquivo \"") + maiusculo + QStringLiteral("\" da ") + tipo,
            QStringLiteral("Deve-se apresentar juntamente com estes arquivos os textos das leis que traduzam "
                           "a Lei do ") +
                tipo + u'.',
            QStringLiteral("O Vinculo deste arquivo deve ser feito manualmente pelo usuário."), run.Seq());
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

QString valor(GenerationRun& run, const std::optional<Decimal>& v, const QString& campo) {
    return v ? run.Ret(V, *v, 14, campo) : run.Ret(V, QString(), 14, campo);
}

}  // namespace

// Records 10 and 11 per law, one 20, one 21 per row of bimonthly targets (318 characters).
void ANEXO_I_LDO(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("LDO")), 318))
        return;
    run.Incrementa();
    run.setDescrREG(QStringLiteral("10 – Identificação do Arquivo da Lei de Diretrizes Orçamentárias - LDO"));
    dataset::DataSet& q = run.ExecutaSQL(QStringLiteral(
        "SELECT   CAST(SUBSTRING(A.LEI FROM 1 FOR 6) AS VARCHAR(6)) as nroLDO,   A.DTLEI AS dataLDO,   "
        "A.VEICPUBL AS descMeioLDO,   A.DTPUBL AS dataPubLeiLDO FROM   ppa_cadastro A WHERE   "
        "A.modulo = 'LDO'   AND  TIPO_LANC = 'NV' "));
    run.setTotalRegistros(q.recordCount());
    if (q.eof()) {
        run.Fechar_Arquivo(310);
        return;
    }

    const QStringList tipos{QStringLiteral("LDO"), QStringLiteral("LOA"), QStringLiteral("PPA")};
    if (QFile::exists(QDir(run.env().programFolder).filePath(Driver::developerMarker())))
        criaDocumentosDeTeste(run, tipos);
    verificaDocumentos(run, tipos);

    while (!q.eof()) {
        if (vazio(q.value(QStringLiteral("NROLDO"))))
            run.Log(run.Arq(), QStringLiteral("Número Lei LDO"),
                    QStringLiteral("O número da Lei da LDO não pode ser vazio"),
                    QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Lei"), run.Seq());
        if (vazio(q.value(QStringLiteral("DATALDO"))))
            run.Log(run.Arq(), QStringLiteral("Data Lei LDO"),
                    QStringLiteral("A data da Lei do LDO não pode ser vazio"),
                    QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Data da Lei"), run.Seq());
        run.GravaRegistro(
            QStringLiteral("10") +
            run.Ret(N, q.value(QStringLiteral("NROLDO")), 6, QStringLiteral("Número da Lei da LDO")) +
            identificacao::dataOuZeros(q.value(QStringLiteral("DATALDO"))) + QString(296, u' '));
        const QVariant publicacao = q.value(QStringLiteral("DATAPUBLEILDO"));
        if (identificacao::publicacaoInvalida(run, publicacao))
            run.Log(run.Arq(), QStringLiteral("Data Lei Publicação LDO"),
                    QStringLiteral(
                        "A data de publicação da Lei do LDO não pode ser maior que a data atual ou vazia"),
                    QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Data de Publicação"), run.Seq());
        run.GravaRegistro(
            QStringLiteral("1104") +
            run.Ret(S, q.value(QStringLiteral("DESCMEIOLDO")), 300, QStringLiteral("Meio de Publicação")) +
            identificacao::dataPublicacao(run, publicacao));
        run.Incrementa();
    }

    // Fiscal targets: every row of ldo_meta, a later row of the same kind replacing an earlier one.
    dataset::DataSet& metas = run.CdsAux(2);
    run.ExecutaSQL(QStringLiteral("SELECT   ESP,   COALESCE(VCRRA,0) AS VCRRA FROM   ldo_meta "), {}, metas);
    MetasFiscais m;
    if (!metas.eof()) {
        for (; !metas.eof(); metas.next())
            m.take(metas.asString(QStringLiteral("ESP")),
                   funcoes::VarToDecimal(metas.value(QStringLiteral("VCRRA"))).rounded(2));
        run.GravaRegistro(
            QStringLiteral("20") + valor(run, m.receita, QStringLiteral("Meta da Receita Total")) +
            valor(run, m.despesa, QStringLiteral("Meta da Despesa Total")) +
            valor(run, m.resultadoPrimario, QStringLiteral("Meta do Resultado Primário")) +
            valor(run, m.resultadoNominal, QStringLiteral("Meta do Resultado Nominal")) +
            valor(run, m.dividaConsolidada, QStringLiteral("Meta da Dívida Consolidada Líquida")) +
            QString(240, u' '));
    }

    // Bimonthly targets, whose sum must be the revenue target to the cent.
    run.setDescrREG(QStringLiteral("21 – Meta Bimestral de Arrecadação da Receita (LRF, art 13)"));
    dataset::DataSet& bim = run.CdsAux(3);
    run.ExecutaSQL(
        QStringLiteral("SELECT    BIM01,   BIM02,   BIM03,   BIM04,   BIM05,   BIM06  FROM   ldo_metasbim "
                       "WHERE   Ano = ?"),
        {run.ctx().exercNum()}, bim);
    if (bim.eof())
        run.Log(run.Arq(), QStringLiteral("Metas Bimestrais da LDO"),
                QStringLiteral("As Metas Bimestrais não foram digitadas na LDO"),
                QStringLiteral("Módulo PPA/LDO > Lei da LDO > Aba Metas Bimestrais"), run.Seq());
    for (; !bim.eof(); bim.next()) {
        Decimal soma;
        QString linha = QStringLiteral("21");
        for (int b = 1; b <= 6; ++b) {
            const QString coluna = QStringLiteral("BIM0%1").arg(b);
            const Decimal v = funcoes::VarToDecimal(bim.value(coluna)).rounded(2);
            soma += v;
            linha += run.Ret(V, v, 14, QStringLiteral("Meta do %1º Bimestre").arg(b));
        }
        if (soma != m.receita.value_or(Decimal()))
            run.Log(
                run.Arq(), QStringLiteral("Soma das Metas Bimestrais da LDO"),
                QStringLiteral("A Soma das Metas Bimestrais estão diferentes do Resultado da Receita que foi "
                               "digitada na LDO Metas"),
                QStringLiteral("Módulo PPA/LDO > Lei da LDO > Aba Metas Fiscais e Bimestrais"), run.Seq());
        run.GravaRegistro(linha + QString(226, u' '));
    }
    bim.close();
    metas.close();
    run.Fechar_Arquivo(310);
}

}  // namespace karvo::generator
