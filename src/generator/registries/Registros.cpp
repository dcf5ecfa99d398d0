/*
 * Implements the program's Registries by forwarding each hook to one of three members, ChaveLnc,
 * ComparativoFR or AmpDsp, passing the run on wherever the member takes it. The driver calls
 * startGeneration first, then loadJournal and closeJournal around the monthly writers, and
 * hasBalanceDivergences at the summary. This order matters for the comparison, because the last
 * writer's amounts are saved only by closeJournal.
 */
#include "generator/registries/Registros.h"

#include "generator/engine/GenerationRun.h"
#include "generator/validators/TabelasTce.h"

#include <QDir>

namespace karvo::generator {

void Registros::startGeneration(GenerationRun& run) {
    m_comparativo.iniciarExecucao();
    // Calling iniciar and then fecharDiario leaves the link table empty, with no journal held from
    // an earlier run.
    m_chaveLnc.iniciar();
    m_chaveLnc.fecharDiario();
    m_ampDsp.iniciarExecucao();
    tabelasTce(run);
}

void Registros::loadJournal(GenerationRun& run) {
    // The journal is loaded first. A null reader from leitorDoLnc is skipped, and LNC then has no
    // rows joined to the month's read.
    m_chaveLnc.carregarDiario(run);
    // LNC's rows come in the same read of the month as the links'.
    if (std::unique_ptr<LeitorDoDiario> leitor = leitorDoLnc(run))
        m_chaveLnc.juntaLeitor(std::move(leitor));
}

void Registros::CriarARQ_FR_Comparativo(GenerationRun& run) {
    m_comparativo.CriarARQ_FR_Comparativo(run);
}

void Registros::closeJournal(GenerationRun& /*run*/) {
    m_chaveLnc.fecharDiario();
    // The comparison saves amounts only when the next writer starts adding, so the last monthly
    // writer's amounts reach the file only here.
    m_comparativo.gravarPendente();
}

bool Registros::hasBalanceDivergences(GenerationRun& run) {
    return m_comparativo.carregarDivergencias(run);
}

void Registros::GravaLNC(GenerationRun& run, const CriterioLnc& criterio, const QString& arquivo,
                         int tamanho) {
    m_chaveLnc.GravaLNC(run, criterio, arquivo, tamanho);
}

QString Registros::Obter_Chave_Arquivo(const QVariant& sequencia) {
    return m_chaveLnc.Obter_Chave_Arquivo(sequencia);
}

bool Registros::SalvarChaveLnc(GenerationRun& run) {
    // A DataSetError from salvar becomes a warning and a false result, and the run is not stopped
    // here; any other exception passes through.
    try {
        m_chaveLnc.salvar(run.env().programFolder);
        return true;
    } catch (const dataset::DataSetError& error) {
        run.observer().message(
            {QStringLiteral("Atenção"),
             QStringLiteral(
                 "Não foi possível gravar o arquivo %1 na pasta do programa: %2\n\nA geração continua; "
                 "os vínculos dos lançamentos contábeis estão no arquivo LNC gerado. Peça ao "
                 "responsável pela instalação permissão de escrita na pasta do programa (\"%3\").")
                 .arg(ChaveLnc::fileName(), error.text(), QDir::toNativeSeparators(run.env().programFolder)),
             MessageIcon::Warning});
        return false;
    }
}

void Registros::GravarARQ_FR_Comparativo(GenerationRun& run, const QString& orgao, const QString& unidade,
                                         const QString& banco, const QString& agencia, const QString& conta,
                                         const QString& dv, const QString& tc, const QString& fr,
                                         const QString& tipo, const QString& registro, const Decimal& valor) {
    m_comparativo.GravarARQ_FR_Comparativo(run, orgao, unidade, banco, agencia, conta, dv, tc, fr, tipo,
                                           registro, valor);
}

void Registros::IniciarAMP_DSP(GenerationRun& run) {
    m_ampDsp.IniciarAMP_DSP(run);
}

void Registros::GravarAMP_DSP(GenerationRun& /*run*/, const AcaoAmp& acao) {
    m_ampDsp.GravarAMP_DSP(acao);
}

void Registros::SalvarAMP_DSP(GenerationRun& run) {
    m_ampDsp.SalvarAMP_DSP(run);
}

bool Registros::AMP_VERIFICA_CHAVES(GenerationRun& /*run*/, const ChaveAcao& chave) {
    return m_ampDsp.AMP_VERIFICA_CHAVES(chave);
}

bool Registros::AMP_VERIFICA_VALOR_RECURSO(GenerationRun& run, const ChaveAcao& chave,
                                           const QString& empresa) {
    return m_ampDsp.AMP_VERIFICA_VALOR_RECURSO(run, chave, empresa);
}

}  // namespace karvo::generator
