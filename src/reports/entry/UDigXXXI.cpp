/*
 * Builds the monthly annex windows XXXI to XXXIV from tables of fields and grid columns.
 * TFrmDigMensal turns each Campo into a text or amount edit and each Coluna into a grid column, so
 * the subclasses only supply those tables. XXXI also numbers its new rows, taking the next code
 * from both the stored table and the rows already in the open dataset. XXXII also calls
 * addPreenchimento.
 */
#include "reports/entry/UDigXXXI.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Database.h"
#include "shell/BaseDados.h"

#include <QLineEdit>

namespace karvo::reports {

TFrmDigMensal::TFrmDigMensal(DadosAnexos& dados, AnexoDigitado anexo, const QString& titulo,
                             const QList<Campo>& campos, const QList<Coluna>& grade, QWidget* parent)
    : TFrmDigAnexo(dados, anexo, titulo, parent) {
    addMes();
    addEntidade(false);
    // Each edit's object name is its table field name, and campo() relies on this to find it.
    // Labels are read as UTF-8 because they carry accents; field names are read as Latin-1.
    for (const Campo& c : campos) {
        const QString nome = QString::fromLatin1(c.campo);
        if (c.texto)
            addTexto(QString::fromUtf8(c.rotulo), nome, nome);
        else
            addValor(QString::fromUtf8(c.rotulo), nome, nome);
    }
    // Columns appear in the order given, independent of the edits. A field can have an edit
    // without a column, as XXXIV's legal-ground texts do.
    QList<dataset::DataSetModel::Column> colunas;
    for (const Coluna& c : grade)
        colunas.append({QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo)});
    setGridColumns(colunas);
}

// findChild searches all descendants by object name and returns the first match. It returns null
// when nothing carries that name.
QLineEdit* TFrmDigMensal::campo(const QString& nome) const {
    return findChild<QLineEdit*>(nome);
}

// Twelve amount fields. VALOR_TOTAL is typed like the others; nothing here sums the other eleven
// into it. The grid lists the same fields in a different order from the form.
TFrmDigXXXI::TFrmDigXXXI(DadosAnexos& dados, QWidget* parent)
    : TFrmDigMensal(dados, AnexoDigitado::XXXI, QStringLiteral("Digitação do Anexo XXXI"),
                    {{"Contrib. Servidores da Prefeitura", "VALOR_SERV_PRF"},
                     {"Contrib. Servidores da Câmara", "VALOR_SERV_CAM"},
                     {"Contrib. Serv. da Admin. Indireta", "VALOR_SERV_ADM"},
                     {"Contrib. Inativos e Pensionistas", "VALOR_INAT_PEN"},
                     {"Contrib. Patronal da Prefeitura", "VALOR_PATR_PRF"},
                     {"Contrib. Patronal da Câmara", "VALOR_PATR_CAM"},
                     {"Contrib. Patron. Admin. Indireta", "VALOR_PATR_ADM"},
                     {"Recebimento de Multas e Juros", "VALOR_MULT_JUR"},
                     {"Resultado de Aplic. Financeiras", "VALOR_APLC_FIN"},
                     {"Receb. Compensação Financeira", "VALOR_COMP_FIN"},
                     {"Outras Receitas", "VALOR_OUTR_REC"},
                     {"Valor Total", "VALOR_TOTAL"}},
                    {{"ENTIDADE", "Ent."},
                     {"MES", "Mês"},
                     {"ANO", "Ano"},
                     {"VALOR_SERV_PRF", "Contrib. Serv. Prefeitura"},
                     {"VALOR_SERV_CAM", "Contrib. Serv. Câmara"},
                     {"VALOR_SERV_ADM", "Contrib. Serv. Adm. Indireta"},
                     {"VALOR_PATR_PRF", "Contrib. Patronal da Prefeitura"},
                     {"VALOR_PATR_CAM", "Contrib. Patronal da Câmara"},
                     {"VALOR_PATR_ADM", "Contrib. Patron. Admin. Indireta"},
                     {"VALOR_INAT_PEN", "Contrib. Inativos e Pensionistas"},
                     {"VALOR_APLC_FIN", "Resultado de Aplic. Financeiras"},
                     {"VALOR_COMP_FIN", "Receb. Compensação Financeira"},
                     {"VALOR_MULT_JUR", "Recebimento de Multas e Juros"},
                     {"VALOR_OUTR_REC", "Outras Receitas"},
                     {"VALOR_TOTAL", "Valor Total"}},
                    parent) {}

// Worked example: stored MAX(CODIGO) is 7, so proximo starts at 8. If the dataset also holds
// unsaved rows coded 8 and 9, the loop raises proximo to 10. An empty table returns NULL, so the
// result is 1 unless the dataset holds rows.
int TFrmDigXXXI::AchaProxRegistro() {
    // The highest code, not the last row read: rows come back in no fixed order.
    db::Transaction tx(dm().Conexao(), db::Transaction::Mode::ReadOnly);
    // The read-only transaction is committed right after the single query, before the dataset is
    // scanned.
    const QVariant maior = tx.scalar(QStringLiteral("SELECT MAX(CODIGO) FROM ZOZAV_ANX_XXXI"));
    tx.commit();
    int proximo = maior.isNull() ? 1 : maior.toInt() + 1;
    // Rows of this opening not saved yet count too.
    const dataset::DataSet& t = table();
    // Every row of the open dataset is scanned, including rows already stored, so the result is
    // never lower than any code the window holds.
    for (int i = 0; i < t.recordCount(); ++i)
        proximo = qMax(proximo, t.valueAt(i, t.fieldIndex(QStringLiteral("CODIGO"))).toInt() + 1);
    return proximo;
}

// Writes the new code through table().setValue as the row is created, so CODIGO is never typed by
// the user.
void TFrmDigXXXI::novoRegistro() {
    table().setValue(QStringLiteral("CODIGO"), AchaProxRegistro());
}

// Four amount fields. Unlike the other monthly windows, this grid puts the month before the
// entity.
TFrmDigXXXII::TFrmDigXXXII(DadosAnexos& dados, QWidget* parent)
    : TFrmDigMensal(dados, AnexoDigitado::XXXII, QStringLiteral("Digitação do Anexo XXXII"),
                    {{"Prov./Pensões", "VL_PROV"},
                     {"Outros Ben.Prev.", "VL_OUTR"},
                     {"Despesa Admin.", "VL_DADM"},
                     {"Desp.Aplic.Finan.", "VL_DAPL"}},
                    {{"MES", "Mês"},
                     {"ENTIDADE", "Ent."},
                     {"ANO", "Ano"},
                     {"VL_PROV", "Proventos e Pensões"},
                     {"VL_OUTR", "Outros Ben.Previdenciários"},
                     {"VL_DADM", "Despesas Admin."},
                     {"VL_DAPL", "Desp.com Aplic. Financeira"}},
                    parent) {
    // Only in browse mode, on the typed entity and month.
    addPreenchimento(false);
}

// Four amount fields, one per body, each with its own grid column.
TFrmDigXXXIII::TFrmDigXXXIII(DadosAnexos& dados, QWidget* parent)
    : TFrmDigMensal(dados, AnexoDigitado::XXXIII, QStringLiteral("Digitação do Anexo XXXIII"),
                    {{"Vlr. Prefeitura", "VL_PREF"},
                     {"Vlr. Câmara", "VL_CAMA"},
                     {"Vlr. Admin. Ind.", "VL_ADMI"},
                     {"Vlr. Inativos", "VL_INAT"}},
                    {{"ENTIDADE", "Ent."},
                     {"MES", "Mês"},
                     {"ANO", "Ano"},
                     {"VL_PREF", "Vlr. Prefeitura"},
                     {"VL_CAMA", "Vlr. Câmara"},
                     {"VL_ADMI", "Vlr. Admin. Indireta"},
                     {"VL_INAT", "Vlr. Inativos e Pensionistas"}},
                    parent) {}

// The four rates are amount fields. The four legal grounds are text fields, marked by the third
// member set to true. Only the rates get grid columns.
TFrmDigXXXIV::TFrmDigXXXIV(DadosAnexos& dados, QWidget* parent)
    : TFrmDigMensal(dados, AnexoDigitado::XXXIV, QStringLiteral("Digitação do Anexo XXXIV"),
                    {{"Alíq. Patronal", "AL_PATRONAL"},
                     {"Alíq. Servidor", "AL_SERVIDOR"},
                     {"Alíq. Inativos", "AL_INATIVOS"},
                     {"Alíq. Pensionista", "AL_PENSIONI"},
                     {"Fundamento Legal Patrontal", "FU_PATRONAL", true},
                     {"Fundamento Legal Servidores", "FU_SERVIDOR", true},
                     {"Fundamento Legal Inativos", "FU_INATIVOS", true},
                     {"Fundamento Legal Pensionistas", "FU_PENSIONI", true}},
                    {{"ENTIDADE", "Ent."},
                     {"MES", "Mês"},
                     {"ANO", "Ano"},
                     {"AL_PATRONAL", "Alíq.Patronal"},
                     {"AL_SERVIDOR", "Alíq.Servidor"},
                     {"AL_INATIVOS", "Alíq.Inativo"},
                     {"AL_PENSIONI", "Alíq.Pensionista"}},
                    parent) {}

}  // namespace karvo::reports
