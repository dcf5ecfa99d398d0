// The software-supplier files ISI: who supplies the program that wrote the set, and its version.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/FornecedorSistema.h"
#include "generator/identification/IdentificationWriters.h"
#include "shell/FileVersion.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 10 up to position 528: the supplier, its responsible person and the program's version.
QString registroIsi(GenerationRun& run) {
    const FornecedorSistema f = FornecedorSistema::load(run.env().dataFolder);
    const QString versao = funcoes::OnlyDigit(shell::GetBuildInfo()).left(10);
    return QStringLiteral("10") + run.Ret(S, f.cnpj, 14, QStringLiteral("CNPJ do Fornecedor")) +
           QStringLiteral("2") +
           run.Ret(S, f.razaoSocial, 100, QStringLiteral("Razão Social do Fornecedor")) +
           run.Ret(S, f.endereco, 50, QStringLiteral("Endereço do Fornecedor")) +
           run.Ret(S, f.bairro, 20, QStringLiteral("Bairro do Fornecedor")) +
           run.Ret(S, f.cidade, 20, QStringLiteral("Cidade do Fornecedor")) +
           run.Ret(S, f.uf, 2, QStringLiteral("UF do Fornecedor")) +
           run.Ret(N, f.cep, 8, QStringLiteral("CEP do Fornecedor")) +
           run.Ret(N, f.fone, 10, QStringLiteral("Telefone do Fornecedor")) +
           run.Ret(S, f.email, 80, QStringLiteral("E-mail do Fornecedor")) +
           run.Ret(N, f.cpfResponsavel, 11, QStringLiteral("CPF do Responsável")) +
           run.Ret(S, f.nomeResponsavel, 50, QStringLiteral("Nome do Responsável")) +
           run.Ret(S, f.emailResponsavel, 100, QStringLiteral("E-mail do Responsável")) +
           run.Ret(S, f.sistema, 50, QStringLiteral("Nome do Sistema")) +
           run.Ret(S, versao, 10, QStringLiteral("Versão do Sistema"));
}

}  // namespace

// One record 10 of 638 characters.
void ANEXO_II_ISI(GenerationRun& run) {
    run.setDescrREG(QStringLiteral("10 – Arquivo das Informações do Sistema de Informática"));
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("ISI")), 638))
        return;
    run.setTotalRegistros(1);
    run.GravaRegistro(registroIsi(run) + QStringLiteral("0") + QString(100, u' ') + QStringLiteral("111"));
    run.Incrementa();
    run.Fechar_Arquivo(630);
}

// One record 10 of 534 characters: the monthly record without its last five fields.
void ANEXO_I_ISI(GenerationRun& run) {
    run.setDescrREG(QStringLiteral("10 – Arquivo das Informações do Sistema de Informática"));
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("ISI")), 534))
        return;
    run.setTotalRegistros(1);
    run.GravaRegistro(registroIsi(run));
    run.Incrementa();
    run.Fechar_Arquivo(526);
}

}  // namespace karvo::generator
