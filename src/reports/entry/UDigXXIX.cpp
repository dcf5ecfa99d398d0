/*
 * Builds the entry windows of annexes XXIX and XXX on top of TFrmDigAnexo. Each constructor adds
 * its edits, binds each one to a table field and picks the grid columns. XXIX passes a
 * required-field message to the add helpers for each of its fields. XXX adds its fields without
 * messages and checks them itself in validaCampos, where the CPF is also checked for validity; the
 * same check runs when the user leaves the CPF edit.
 */
#include "reports/entry/UDigXXIX.h"

#include "forms/DateEdit.h"
#include "forms/FormKeys.h"
#include "shell/AnaliseCnpjCpf.h"
#include "shell/Funcoes.h"

#include <QLineEdit>

namespace karvo::reports {

TFrmDigXXIX::TFrmDigXXIX(DadosAnexos& dados, QWidget* parent)
    : TFrmDigAnexo(dados, AnexoDigitado::XXIX, QStringLiteral("Digitação do Anexo XXIX"), parent) {
    addEntidade(false);
    // The message comes before the object name for addDateField, but after it for addTexto, so the
    // argument order differs between the two helpers.
    DbData = addDateField(QStringLiteral("Data Proc."), QStringLiteral("DATA"),
                          QStringLiteral("Campo Data Obrigatório!"), QStringLiteral("DbData"));
    DbProcesso = addTexto(QStringLiteral("Processo"), QStringLiteral("PROCESSO"),
                          QStringLiteral("DbProcesso"), QStringLiteral("Campo Processo Obrigatório!"));
    DbResponsavel =
        addTexto(QStringLiteral("Responsável"), QStringLiteral("RESPONSAVEL"),
                 QStringLiteral("DbResponsavel"), QStringLiteral("Campo Responsável Obrigatório!"));
    DbMotivo = addTexto(QStringLiteral("Motivo"), QStringLiteral("MOTIVO"), QStringLiteral("DbMotivo"),
                        QStringLiteral("Campo Motivo Obrigatório!"));
    // The responsible person under "Responsável" (not the reason).
    setGridColumns({{QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                    {QStringLiteral("DATA"), QStringLiteral("Data")},
                    {QStringLiteral("PROCESSO"), QStringLiteral("Processo")},
                    {QStringLiteral("RESPONSAVEL"), QStringLiteral("Responsável")}});
}

TFrmDigXXX::TFrmDigXXX(DadosAnexos& dados, QWidget* parent)
    : TFrmDigAnexo(dados, AnexoDigitado::XXX, QStringLiteral("Digitação do Anexo XXX"), parent) {
    addMes();
    addEntidade(false);
    DbPeriodo = addTexto(QStringLiteral("Período das Contas"), QStringLiteral("PERIODO"),
                         QStringLiteral("DbPeriodo"));
    DbProcesso =
        addTexto(QStringLiteral("Processo"), QStringLiteral("PROCESSO"), QStringLiteral("DbProcesso"));
    DbMotivo = addTexto(QStringLiteral("Motivo"), QStringLiteral("MOTIVO"), QStringLiteral("DbMotivo"));
    DbResponsavel = addTexto(QStringLiteral("Responsável"), QStringLiteral("RESPONSAVEL"),
                             QStringLiteral("DbResponsavel"));
    // DBEdit7 holds the responsible person's CPF; its width is capped at 160 pixels.
    DBEdit7 = addTexto(QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("DBEdit7"));
    DBEdit7->setMaximumWidth(160);
    DbEndResp = addTexto(QStringLiteral("Endereço Responsável"), QStringLiteral("ENDRESP"),
                         QStringLiteral("DbEndResp"));
    DbValor = addValor(QStringLiteral("Valor "), QStringLiteral("VALOR"), QStringLiteral("DbValor"));
    DbProcessoTce = addTexto(QStringLiteral("Processo TCE"), QStringLiteral("PROCESSO_TCE"),
                             QStringLiteral("DbProcessoTce"));
    DbConclusao =
        addTexto(QStringLiteral("Conclusão"), QStringLiteral("CONCLUSAO"), QStringLiteral("DbConclusao"));
    // The check runs only while the edit is enabled, so leaving a disabled CPF edit never refuses
    // it, whatever it holds.
    forms::onExit(DBEdit7, [this] {
        if (DBEdit7->isEnabled())
            DBEdit7Exit();
    });
    // The grid shows both process numbers but not the responsible person, the CPF or the amount.
    setGridColumns({{QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                    {QStringLiteral("MES"), QStringLiteral("Mês")},
                    {QStringLiteral("ANO"), QStringLiteral("Ano")},
                    {QStringLiteral("PROCESSO"), QStringLiteral("Processo")},
                    {QStringLiteral("PROCESSO_TCE"), QStringLiteral("Processo TCE/MT")}});
}

// An empty CPF passes here because validaCampos refuses an empty CPF on its own. The validity test
// runs on the trimmed text. The refusal result from recusa is returned so that validaCampos can
// pass it straight on.
bool TFrmDigXXX::DBEdit7Exit() {
    const QString cpf = DBEdit7->text();
    if (funcoes::Empty(cpf) || funcoes::CPF(cpf.trimmed()))
        return true;
    return recusa(DBEdit7, QStringLiteral("CPF do responsável Inválido!"));
}

// The checks run in a fixed order: process, period, responsible, CPF present, CPF valid. The first
// failure returns at once, so the user sees one message at a time. The reason, the address, the
// amount, the TCE process and the conclusion are never required.
bool TFrmDigXXX::validaCampos() {
    if (funcoes::Empty(DbProcesso->text()))
        return recusa(DbProcesso, QStringLiteral("Campo Processo Obrigatório!"));
    if (funcoes::Empty(DbPeriodo->text()))
        return recusa(DbPeriodo, QStringLiteral("Campo Período das Contas Obrigatório!"));
    if (funcoes::Empty(DbResponsavel->text()))
        return recusa(DbResponsavel, QStringLiteral("Campo Responsável Obrigatório!"));
    if (funcoes::Empty(DBEdit7->text()))
        return recusa(DBEdit7, QStringLiteral("Campo CPF do Responsável Obrigatório!"));
    // Also when "Confirmar" is reached without leaving the CPF edit.
    return DBEdit7Exit();
}

}  // namespace karvo::reports
