/*
 * Keeps the actions the planning file AMP wrote in a dataset saved as AMP_DSP.XML, so that the
 * planning expense file DSP can check its actions against them. A run starts with iniciarExecucao.
 * AMP then calls IniciarAMP_DSP, then GravarAMP_DSP once per action, then SalvarAMP_DSP. DSP's two
 * checks answer true while m_fezAmp is false, which lasts until GravarAMP_DSP runs. The value
 * check first moves the dataset's current row to the action and then reads the plan year's
 * resource from that row.
 */
#include "generator/registries/AmpDsp.h"

#include "generator/engine/GenerationRun.h"
#include "platform/dataset/FileNames.h"
#include "platform/db/Database.h"
#include "shell/Funcoes.h"

#include <QFile>

namespace karvo::generator {
namespace {

using dataset::FieldDef;

// The key's field names, in the same order as the `given` lists in chaveDe and GravarAMP_DSP.
// locate and contains pair names with values by position, so all three must change together.
const QString kChave =
    QStringLiteral("CODPROGRAMA;CODORGAO;CODUNIDADE;CODFUNCAO;CODSUBFUNCAO;NATUREZAACAO;NROPROJATIV");

QString recurso(int year) {
    return QStringLiteral("RECURSO") + QString::number(year);
}

QString valorTexto(const Decimal& value) {
    return funcoes::Formatar(QStringLiteral("###.###.###.###.##0,00"), value).trimmed();
}

}  // namespace

// The seven key fields are strings as wide as ChaveAcao's comments give, and chaveDe rejects any
// value wider than its field. The four resources follow as currency fields.
QList<FieldDef> AmpDsp::fields() {
    QList<FieldDef> f{FieldDef::string(QStringLiteral("CODPROGRAMA"), 4),
                      FieldDef::string(QStringLiteral("CODORGAO"), 2),
                      FieldDef::string(QStringLiteral("CODUNIDADE"), 2),
                      FieldDef::string(QStringLiteral("CODFUNCAO"), 2),
                      FieldDef::string(QStringLiteral("CODSUBFUNCAO"), 3),
                      FieldDef::string(QStringLiteral("NATUREZAACAO"), 1),
                      FieldDef::string(QStringLiteral("NROPROJATIV"), 3)};
    for (int year = 1; year <= 4; ++year)
        f << FieldDef::currency(recurso(year));
    return f;
}

AmpDsp::AmpDsp() {
    m_cds.createDataSet(fields());
    m_cds.setLogChanges(false);
}

// Rows of an earlier run stay in the dataset, but both checks ignore them until AMP writes again.
// The plan's first year is cleared so that it is read again in this run.
void AmpDsp::iniciarExecucao() {
    m_fezAmp = false;
    m_anoIni.reset();
}

void AmpDsp::IniciarAMP_DSP(GenerationRun& run) {
    const QString path = dataset::findFileNoCase(run.env().dataFolder, fileName());
    // An old file that cannot be deleted throws before the rows are touched. Closing and
    // recreating the dataset then drops any rows of an earlier AMP.
    if (!path.isEmpty() && !QFile::remove(path))
        throw RunError(QStringLiteral("Não foi possível apagar o arquivo \"%1\".").arg(path));
    m_cds.close();
    m_cds.createDataSet(fields());
    m_cds.setLogChanges(false);
}

// The seven values trimmed; empty when one is longer than its field (no action has it).
QVariantList AmpDsp::chaveDe(const ChaveAcao& chave) const {
    const QStringList given{chave.programa,  chave.orgao,    chave.unidade, chave.funcao,
                            chave.subfuncao, chave.natureza, chave.projAtiv};
    const QStringList names = dataset::splitFieldList(kChave);
    QVariantList values;
    for (int i = 0; i < names.size(); ++i) {
        const QString value = given[i].trimmed();
        // A value wider than its field cannot be in the registry. For example, a programme of five
        // characters against the four of CODPROGRAMA returns the empty list, which both checks
        // treat as not found.
        if (value.size() > m_cds.field(names[i]).size)
            return {};
        values << value;
    }
    return values;
}

void AmpDsp::GravarAMP_DSP(const AcaoAmp& acao) {
    const QStringList given{acao.chave.programa,  acao.chave.orgao,    acao.chave.unidade, acao.chave.funcao,
                            acao.chave.subfuncao, acao.chave.natureza, acao.chave.projAtiv};
    const QStringList names = dataset::splitFieldList(kChave);
    m_cds.append();
    for (int i = 0; i < names.size(); ++i)
        m_cds.setValue(names[i], given[i].trimmed());
    for (int year = 1; year <= 4; ++year)
        m_cds.setValue(recurso(year), QVariant::fromValue(acao.recursos[static_cast<size_t>(year - 1)]));
    m_cds.post();
    m_fezAmp = true;
}

void AmpDsp::SalvarAMP_DSP(GenerationRun& run) {
    m_cds.saveToFile(dataset::filePathNoCase(run.env().dataFolder, fileName()));
}

bool AmpDsp::localizar(const ChaveAcao& chave) {
    const QVariantList key = chaveDe(chave);
    // Unlike contains, locate moves the current row to the action, and the value check then reads
    // the resource from that row.
    return m_cds.isActive() && !key.isEmpty() && m_cds.locate(kChave, key);
}

bool AmpDsp::AMP_VERIFICA_CHAVES(const ChaveAcao& chave) const {
    if (!m_fezAmp)
        return true;
    const QVariantList key = chaveDe(chave);
    return m_cds.isActive() && !key.isEmpty() && m_cds.contains(kChave, key);
}

bool AmpDsp::AMP_VERIFICA_VALOR_RECURSO(GenerationRun& run, const ChaveAcao& chave, const QString& empresa) {
    if (!m_fezAmp)
        return true;
    if (!localizar(chave))
        return false;

    // The budget of the action in every unit of the organ (the unit takes no part in it).
    bool orgaoNumero = false;
    // The organ is bound as a number and matched with CODAUDESP, so '02' becomes 2. Text that is
    // not a number is bound as null, which the equality never matches.
    const int orgao = chave.orgao.trimmed().toInt(&orgaoNumero);
    dataset::DataSet& q = run.CdsAux(5);
    // PROJATIV's first character is compared with the nature of the action and the next characters
    // with the project number. For example, '2001' matches nature '2' and number '001'.
    run.ExecutaSQL(
        QStringLiteral("SELECT   SUM(A.DOTAC) AS RECURSO FROM   DESORC A   INNER JOIN TABEMPRESA B ON "
                       "B.empresa = A.EMPRESA WHERE   A.PROGRAMA = ?   AND B.CODAUDESP = ?   AND "
                       "A.FUNCAO = ?   AND A.SUBFUNCAO = ?   AND CAST(SUBSTRING(A.PROJATIV FROM 1 FOR "
                       "1) AS VARCHAR(1)) = ?   AND CAST(SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS "
                       "VARCHAR(3)) = ? "),
        {chave.programa, orgaoNumero ? QVariant(orgao) : QVariant(), chave.funcao, chave.subfuncao,
         chave.natureza, chave.projAtiv},
        q);
    const Decimal totalDsp = q.asDecimal(QStringLiteral("RECURSO"));
    q.close();

    // The plan's first year does not change within a run: read once, not per budget line.
    if (!m_anoIni) {
        db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
        // The value is kept even when null, so the base is not asked again within the run.
        m_anoIni =
            tx.scalar(QStringLiteral("select first 1 a.AnoIni from Ppa_Cadastro a where a.modulo = 'PPA'"));
        tx.commit();
    }
    const QVariant& anoIni = *m_anoIni;
    // This is the exercise's year within the plan: with AnoIni A and exercise A + 2, ano is 3 and
    // RECURSO3 is compared. A null AnoIni or a year outside 1..4 leaves valorAmp
    // default-constructed, and the message reports the year as 0.
    int ano = run.ctx().exercNum() - anoIni.toInt() + 1;
    Decimal valorAmp;
    if (!anoIni.isNull() && ano >= 1 && ano <= 4)
        valorAmp = m_cds.asDecimal(recurso(ano));
    else
        ano = 0;

    // The two amounts must be exactly equal; any difference is logged against the open file and
    // answered false.
    if (valorAmp == totalDsp)
        return true;
    run.erro(QStringLiteral("Integridade entre os arquivos AMP e DSP"),
             QStringLiteral("O somatório dos Recursos do DSP é diferente dos Recursos do ") +
                 QString::number(ano) + QStringLiteral("º ano no AMP. ") + QStringLiteral("ENT: ") + empresa +
                 QStringLiteral(", PROGR: ") + chave.programa + QStringLiteral(", ORG/UNID: ") + chave.orgao +
                 QStringLiteral(", FUNÇÃO: ") + chave.funcao + QStringLiteral(", SUBFUNÇÃO: ") +
                 chave.subfuncao + QStringLiteral(", NAT.AÇÃO: ") + chave.natureza +
                 QStringLiteral(", PROJ.ATIV: ") + chave.projAtiv + QStringLiteral(". Valor AMP: ") +
                 valorTexto(valorAmp) + QStringLiteral(" - Valor DSP: ") + valorTexto(totalDsp),
             QStringLiteral("Efetuar conferência no sistema entre Orçamento e PPA."));
    return false;
}

}  // namespace karvo::generator
