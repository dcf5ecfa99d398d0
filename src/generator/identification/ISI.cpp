// The software-supplier files ISI: who supplies the program that wrote the set, and its version.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificationWriters.h"
#include "shell/FileVersion.h"
#include "shell/FornecedorSistema.h"
#include "shell/Funcoes.h"

#include <QDir>

namespace karvo::generator {

using enum RetKind;

namespace {

// The supplier, its responsible person and the program's version: the record of the planning set,
// and the first fields of the monthly one.
const Campos kFornecedor{
    campo("CNPJ do Fornecedor", S, 14),
    fixo("Constante", "2"),
    campo("Razão Social do Fornecedor", S, 100),
    campo("Endereço do Fornecedor", S, 50),
    campo("Bairro do Fornecedor", S, 20),
    campo("Cidade do Fornecedor", S, 20),
    campo("UF do Fornecedor", S, 2),
    campo("CEP do Fornecedor", N, 8),
    campo("Telefone do Fornecedor", N, 10),
    campo("E-mail do Fornecedor", S, 80),
    campo("CPF do Responsável", N, 11),
    campo("Nome do Responsável", S, 50),
    campo("E-mail do Responsável", S, 100),
    campo("Nome do Sistema", S, 50),
    campo("Versão do Sistema", S, 10),
};

// Record 10 of the monthly set: the supplier followed by constants of the court.
const RecordLayout kMensal10{
    "10", kFornecedor + Campos{fixo("Constante", "0"), emBranco(100), fixo("Constante", "1"),
                               fixo("Constante", "1"), fixo("Constante", "1")}};
const FileLayout kIsiMensal{"ISI", {&kMensal10}};

// Record 10 of the planning set: the supplier alone.
const RecordLayout kPlanejamento10{"10", kFornecedor};
const FileLayout kIsiPlanejamento{"ISI", {&kPlanejamento10}};

// The values of kFornecedor: the installation's supplier and the digits of the program's version.
Valores fornecedor(const shell::FornecedorSistema& f) {
    return {f.cnpj,
            f.razaoSocial,
            f.endereco,
            f.bairro,
            f.cidade,
            f.uf,
            f.cep,
            f.fone,
            f.email,
            f.cpfResponsavel,
            f.nomeResponsavel,
            f.emailResponsavel,
            f.sistema,
            funcoes::OnlyDigit(shell::GetBuildInfo())};
}

// The one record of either file. A supplier with a value missing or out of its form writes no
// record (nothing is put in its place) and names, for each such value, the file, section and key.
void grava(GenerationRun& run, const FileLayout& arquivo, const RecordLayout& registro) {
    run.setDescrREG(QStringLiteral("10 – Arquivo das Informações do Sistema de Informática"));
    if (!run.Criar_Arquivo(arquivo))
        return;
    run.setTotalRegistros(1);
    const QString& pasta = run.env().dataFolder;
    const shell::FornecedorSistema f = shell::FornecedorSistema::load(pasta);
    const QList<shell::FalhaFornecedor> falhas = f.falhas();
    const QString ini = QDir::toNativeSeparators(QDir(pasta).filePath(shell::FornecedorSistema::fileName()));
    const QString secao = u'[' + shell::FornecedorSistema::section() + u']';
    for (const shell::FalhaFornecedor& falha : falhas)
        run.erro(QStringLiteral("Fornecedor do Sistema"),
                 QStringLiteral("A chave ") + falha.chave + QStringLiteral(" da seção ") + secao +
                     QStringLiteral(" do arquivo ") + ini + u' ' + falha.motivo + u'.',
                 QStringLiteral("Informe a chave ") + falha.chave + QStringLiteral(" na seção ") + secao +
                     QStringLiteral(" do arquivo ") + ini +
                     QStringLiteral(" com os dados da empresa fornecedora do sistema."));
    if (falhas.isEmpty())
        run.GravaRegistro(registro, fornecedor(f));
    run.avancaProgresso();
    run.Fechar_Arquivo();
}

}  // namespace

void ANEXO_II_ISI(GenerationRun& run) {
    grava(run, kIsiMensal, kMensal10);
}

void ANEXO_I_ISI(GenerationRun& run) {
    grava(run, kIsiPlanejamento, kPlanejamento10);
}

}  // namespace karvo::generator
