// The files the court asks for but the system reports no data in: each holds only its closing
// record, so that the monthly set is complete. BLC, vetoed by the court, is never written.
#include "generator/engine/GenerationRun.h"
#include "generator/ledger/LedgerWriters.h"

namespace karvo::generator {

namespace {

// A file without detail records: its layout (code and line width) and the title of its record 10.
struct ArquivoSemDetalhe {
    FileLayout layout;
    QString titulo;
};

const ArquivoSemDetalhe kCvc{
    {"CVC", 262}, QStringLiteral("10 – Cadastro de Veículos em Situação de Consumo / Combustível")};
const ArquivoSemDetalhe kEcl{
    {"ECL", 76}, QStringLiteral("10 – Detalhamento da Movimentação de Combustível/Lubrificante em Estoque")};
const ArquivoSemDetalhe kDfr{{"DFR", 213}, QStringLiteral("10 – Detalhamento da Fonte de Recurso")};
const ArquivoSemDetalhe kDic{{"DIC", 216}, QStringLiteral("10 – Detalhamento da Dívida Consolidada")};
const ArquivoSemDetalhe kDcl{{"DCL", 90}, QStringLiteral("10 – Detalhamento dos Dados Complementares à LRF")};
const ArquivoSemDetalhe kPar{{"PAR", 53}, QStringLiteral("10 – Detalhamento da Projeção Atuarial do RPPS")};

void gravaSoEncerramento(GenerationRun& run, const ArquivoSemDetalhe& arquivo) {
    if (!run.Criar_Arquivo(arquivo.layout))
        return;
    run.setDescrREG(arquivo.titulo);
    run.Fechar_Arquivo();
}

}  // namespace

void ANEXO_II_CVC(GenerationRun& run) {
    gravaSoEncerramento(run, kCvc);
}

void ANEXO_II_ECL(GenerationRun& run) {
    gravaSoEncerramento(run, kEcl);
}

void ANEXO_II_DFR(GenerationRun& run) {
    gravaSoEncerramento(run, kDfr);
}

void ANEXO_II_DIC(GenerationRun& run) {
    gravaSoEncerramento(run, kDic);
}

void ANEXO_II_DCL(GenerationRun& run) {
    gravaSoEncerramento(run, kDcl);
}

void ANEXO_II_PAR(GenerationRun& run) {
    gravaSoEncerramento(run, kPar);
}

// The court vetoed the trial-balance file: its item in the file list can never be ticked, and no
// BLC file is ever created.
void ANEXO_II_BLC(GenerationRun& /*run*/) {}

}  // namespace karvo::generator
