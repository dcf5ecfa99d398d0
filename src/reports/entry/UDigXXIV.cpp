/*
 * Builds the windows for annexes XXIV and XXV. Both are plain register forms with an entity (code
 * only, its name hidden) and law fields. Neither adds a month, so DBEdit1 stays null: ANO is not
 * written at save, no month is padded, and there is no automatic filling. XXIV adds segment, an
 * amount, benefit type and purpose. XXV adds the registered company, which is checked in
 * validaCampos after the panel's own required fields.
 */
#include "reports/entry/UDigXXIV.h"

#include "forms/DateEdit.h"
#include "shell/Funcoes.h"

#include <QLineEdit>

namespace karvo::reports {

TFrmDigXXIV::TFrmDigXXIV(DadosAnexos& dados, QWidget* parent)
    : TFrmDigAnexo(dados, AnexoDigitado::XXIV, QStringLiteral("Digitação do Anexo XXIV"), parent) {
    addEntidade(false);
    DbLei = addTexto(QStringLiteral("Lei"), QStringLiteral("LEI"), QStringLiteral("DbLei"),
                     QStringLiteral("Campo Item Obrigatório!"));
    DbData = addDateField(QStringLiteral("Data Lei"), QStringLiteral("DATA"),
                          QStringLiteral("Campo Data da Lei Obrigatório!"), QStringLiteral("DbData"), false);
    DbVigencia =
        addDateField(QStringLiteral("Vigência"), QStringLiteral("VIGENCIA"),
                     QStringLiteral("Campo Vigência Obrigatório!"), QStringLiteral("DbVigencia"), false);
    DbSegmento = addTexto(QStringLiteral("Segmento"), QStringLiteral("SEGMENTO"),
                          QStringLiteral("DbSegmento"), QStringLiteral("Campo Segmento Obrigatório!"));
    // Added through addValor, so the amount is shown like the grid shows it, and a negative value
    // draws a warning at save without being refused.
    DbValor = addValor(QStringLiteral("Valor"), QStringLiteral("VALOR"), QStringLiteral("DbValor"),
                       QStringLiteral("Campo Valor Obrigatório!"));
    DbTipoBeneficio =
        addTexto(QStringLiteral("Tipo Benefício"), QStringLiteral("TIPOBENEFICIO"),
                 QStringLiteral("DbTipoBeneficio"), QStringLiteral("Campo Tipo Benefício Obrigatório!"));
    DbFinalidade = addTexto(QStringLiteral("Finalidade"), QStringLiteral("FINALIDADE"),
                            QStringLiteral("DbFinalidade"), QStringLiteral("Campo Finalidade Obrigatório!"));
    // The grid uses the raw field names as column titles and shows only five of the fields.
    setGridColumns({{QStringLiteral("ENTIDADE"), QStringLiteral("ENTIDADE")},
                    {QStringLiteral("LEI"), QStringLiteral("LEI")},
                    {QStringLiteral("DATA"), QStringLiteral("DATA")},
                    {QStringLiteral("VIGENCIA"), QStringLiteral("VIGENCIA")},
                    {QStringLiteral("VALOR"), QStringLiteral("VALOR")}});
}

TFrmDigXXV::TFrmDigXXV(DadosAnexos& dados, QWidget* parent)
    : TFrmDigAnexo(dados, AnexoDigitado::XXV, QStringLiteral("Digitação do Anexo XXV"), parent) {
    addEntidade(false);
    // Added without a required message. Its emptiness is checked in validaCampos instead, after
    // Lei and the two dates.
    DbEmpresaCadastrada = addTexto(QStringLiteral("Empresa Cadastrada"), QStringLiteral("EMPRESA"),
                                   QStringLiteral("DbEmpresaCadastrada"));
    DbLei = addTexto(QStringLiteral("Lei"), QStringLiteral("LEI"), QStringLiteral("DbLei"),
                     QStringLiteral("Campo Lei Obrigatório!"));
    DbData = addDateField(QStringLiteral("Data Lei"), QStringLiteral("DATA"),
                          QStringLiteral("Campo Data da Lei Obrigatório!"), QStringLiteral("DbData"), false);
    DbVigencia =
        addDateField(QStringLiteral("Vigência"), QStringLiteral("VIGENCIA"),
                     QStringLiteral("Campo Vigência Obrigatório!"), QStringLiteral("DbVigencia"), false);
    setGridColumns({{QStringLiteral("ENTIDADE"), QStringLiteral("ENTIDADE")},
                    {QStringLiteral("LEI"), QStringLiteral("LEI")},
                    {QStringLiteral("DATA"), QStringLiteral("DATA")}});
}

// Runs only after the panel's required fields pass, so an empty Lei or date is reported first.
// Blank text, as funcoes::Empty judges it, refuses the save and puts the focus on this edit.
bool TFrmDigXXV::validaCampos() {
    if (funcoes::Empty(DbEmpresaCadastrada->text()))
        return recusa(DbEmpresaCadastrada, QStringLiteral("Campo Entidade Obrigatório!"));
    return true;
}

}  // namespace karvo::reports
