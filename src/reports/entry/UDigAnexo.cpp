/*
 * Builds the shared parts of the annex data-entry windows on top of the register base: helpers
 * that add the month, entity, text and amount edits, the save check, and the automatic-filling
 * button. At each save, validaRegistro does several things in order. It writes the database's
 * exercise year into ANO, then runs the subclass's validaCampos. Next it warns about dates before
 * 1900 and negative amounts without stopping the save, and finally pads the month to two digits.
 * BtnPreencheAutoClick takes the typed month and entity, drops any row being typed, and runs
 * MontaDadosAnexos with a replacement question. It then reports the outcome and moves back to the
 * filled row by entity, month and year.
 */
#include "reports/entry/UDigAnexo.h"

#include "forms/DataGrid.h"
#include "forms/DateEdit.h"
#include "forms/FormKeys.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"
#include "reports/entry/PreencheAnexos.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ui/uAppException.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace karvo::reports {

using karvo::ui::MessageBox;

// Hands the annex's dataset, taken from DadosAnexos, to the register base, so the whole window
// reads and writes that annex's table.
TFrmDigAnexo::TFrmDigAnexo(DadosAnexos& dados, AnexoDigitado anexo, const QString& titulo, QWidget* parent)
    : forms::TFrmCadastroBase(dados.dm(), dados.tabela(anexo), titulo, parent),
      m_dados(dados),
      m_anexo(anexo) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    DBGrid1->setSortOnTitleClick(false);
    // After the register's own handlers: the first field of these windows is the month.
    connect(BtnIncluir, &QPushButton::clicked, this, [this] { focaPrimeiroCampo(); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { focaPrimeiroCampo(); });
}

// Keeps the edit in DBEdit1. validaRegistro, focaPrimeiroCampo and BtnPreencheAutoClick test it
// for null to tell windows with a month from windows without one. The maximum length keeps the
// month to two characters.
QLineEdit* TFrmDigAnexo::addMes() {
    DBEdit1 = addTextField(QStringLiteral("Mês"), QStringLiteral("MES"),
                           QStringLiteral("Campo Mês Obrigatório!"), QStringLiteral("DBEdit1"), true);
    DBEdit1->setMaxLength(2);
    DBEdit1->setMaximumWidth(40);
    return DBEdit1;
}

// Hiding LbEmpresa leaves only the code visible. BtnPreencheAutoClick reads the entity from
// DbEmpresa, not from the returned edit.
QLineEdit* TFrmDigAnexo::addEntidade(bool mostraNome) {
    QLineEdit* e = addEntityField(QStringLiteral("Entidade"), QStringLiteral("ENTIDADE"),
                                  QStringLiteral("Campo Entidade Obrigatório!"));
    if (!mostraNome)
        LbEmpresa->hide();
    return e;
}

QLineEdit* TFrmDigAnexo::addTexto(const QString& label, const QString& field, const QString& objectName,
                                  const QString& requiredMessage) {
    return addTextField(label, field, requiredMessage, objectName);
}

QLineEdit* TFrmDigAnexo::addValor(const QString& label, const QString& field, const QString& objectName,
                                  const QString& requiredMessage) {
    QLineEdit* e = addTextField(label, field, requiredMessage, objectName);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(160);
    e->setProperty("valorAnexo", true);  // a negative amount is pointed out when saved
    binder().setAmount(e);               // "11.800,00", as the grid shows it
    return e;
}

// The button starts disabled. Only the estadoMudou connection below enables it, so it stays off
// until the cycle reports its first state.
void TFrmDigAnexo::addPreenchimento(bool emEdicaoTambem) {
    m_preencheEmEdicao = emEdicaoTambem;
    btnPreencheAuto = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload),
                                      QStringLiteral("Preencher Valores Automaticamente"), this);
    btnPreencheAuto->setObjectName(QStringLiteral("btnPreencheAuto"));
    btnPreencheAuto->setAutoDefault(false);
    btnPreencheAuto->setEnabled(false);
    // Beside "Incluir", "Alterar" and "Excluir" on the top bar.
    auto* janela = qobject_cast<QBoxLayout*>(layout());
    // The window's second layout item is taken as the top bar, and index 3 places the button after
    // the three mode buttons. When the window layout is not a box layout or has only one item, the
    // button is added as an ordinary control instead.
    auto* barra =
        janela && janela->count() > 1 ? qobject_cast<QBoxLayout*>(janela->itemAt(1)->layout()) : nullptr;
    if (barra)
        barra->insertWidget(3, btnPreencheAuto);
    else
        addControl(QString(), btnPreencheAuto);
    connect(btnPreencheAuto, &QPushButton::clicked, this,
            [this] { shell::ui::guarded([this] { BtnPreencheAutoClick(); }, this); });
    // The mode switches give a top button to browse mode only; VII and VIII keep it in edit mode.
    connect(&ciclo(), &forms::CicloCadastro::estadoMudou, this, [this](forms::CicloCadastro::Estado e) {
        btnPreencheAuto->setEnabled(e == forms::CicloCadastro::Estado::Consulta || m_preencheEmEdicao);
    });
}

void TFrmDigAnexo::focaPrimeiroCampo() {
    if (DBEdit1 && DBEdit1->isEnabled())
        DBEdit1->setFocus();
}

bool TFrmDigAnexo::recusa(QWidget* control, const QString& message) {
    MessageBox::warning(QStringLiteral("Atenção"), message, this);
    control->setFocus();
    return false;
}

void TFrmDigAnexo::novoRegistro() {
    table().setValue(QStringLiteral("CODIGO"), 0);
}

// ANO is written before validaCampos and the checks below, so even a refused save leaves the year
// in the row being edited.
bool TFrmDigAnexo::validaRegistro() {
    if (DBEdit1) {
        // The exercise year of the database, also over an older row's year.
        table().setValue(QStringLiteral("ANO"), dm().Cliente().MEXER);
    }
    if (!validaCampos())
        return false;
    // Findings, not stops: a date before 1900 (01/01/0001 among them) and a negative amount are saved
    // as typed, with a word to the user.
    auto rotulo = [this](QWidget* control) {
        for (const QLabel* l : findChildren<QLabel*>())
            if (l->buddy() == control)
                return l->text().trimmed();
        return control->objectName();
    };
    QStringList avisos;
    // A blank date gives no value and is not warned about. A date of 01/01/0001 has year 1 and is.
    for (forms::TDateEdit* d : findChildren<forms::TDateEdit*>()) {
        if (const std::optional<QDate> dia = d->date(); dia && dia->year() < 1900)
            avisos << QStringLiteral("A data \"%1\" (%2) é anterior a 1900.").arg(rotulo(d), d->text());
    }
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (!e->property("valorAnexo").toBool())
            continue;
        // Only edits marked by addValor are checked. Text that parseLenient cannot read gives no
        // warning, while "-5,00" does.
        if (const std::optional<Decimal> v = Decimal::parseLenient(e->text()); v && v->isNegative())
            avisos << QStringLiteral("O valor \"%1\" (%2) é negativo.").arg(rotulo(e), e->text().trimmed());
    }
    if (!avisos.isEmpty())
        MessageBox::warning(
            QStringLiteral("Atenção"),
            avisos.join(u'\r') + QStringLiteral("\r\rO registro será gravado como foi digitado; confira se "
                                                "está correto."),
            this);
    // The month is read with toInt, so "3" is stored as "03" and text that is not a number becomes
    // "00".
    if (DBEdit1) {
        // Two digits at least; no range: "13" and "00" are kept as typed.
        DBEdit1->setText(QStringLiteral("%1").arg(DBEdit1->text().toInt(), 2, 10, QLatin1Char('0')));
    }
    return true;
}

void TFrmDigAnexo::BtnPreencheAutoClick() {
    const QString mesDigitado = DBEdit1 ? DBEdit1->text() : QString();
    const QString entidade = DbEmpresa ? DbEmpresa->text().trimmed() : QString();
    // With either field missing, nothing is filled. The window switches to insert mode (when not
    // already editing) so the user can type them.
    if (funcoes::Empty(mesDigitado) || funcoes::Empty(entidade)) {
        MessageBox::showMessage(
            QStringLiteral("É Necessário informar Empresa e Periodo antes de Prosseguir!"), this);
        if (!emEdicao())
            BtnIncluirClick();
        focaPrimeiroCampo();
        return;
    }
    const QString mes = mesDigitado.left(2);
    // A row being typed is dropped: the filling writes the row of this entity and month itself.
    if (emEdicao())
        BtnFecharClick();

    // Typed values are replaced only when the user agrees.
    auto confirma = [this, &entidade, &mes](int linhas) {
        // No is the default button, so pressing Enter keeps the typed values and the run ends as
        // cancelled.
        return MessageBox::show({QMessageBox::Question,
                                 QStringLiteral("Atenção"),
                                 QStringLiteral("A Entidade/Periodo: %1/%2 já tem %3 linha(s) com valores "
                                                "digitados, que serão substituídos pelos valores calculados."
                                                "\r\rDeseja substituir os valores digitados?")
                                     .arg(entidade, mes)
                                     .arg(linhas),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No,
                                 {}},
                                this) == QMessageBox::Yes;
    };
    // The run writes through table(), the same dataset this window shows. The typed row was closed
    // first because the dataset must hold no pending change when the run starts.
    const ResultadoPreenchimento r = MontaDadosAnexos(dm(), table(), m_anexo, entidade, mes, confirma);
    // A cancellation is shown as information rather than an error, since nothing was written.
    if (r.sucesso || r.cancelado)
        MessageBox::showMessage(r.mensagem, this);
    else
        MessageBox::critical(QStringLiteral("Erro"), r.mensagem, this);

    // Read again, in browse mode, on the filled row.
    FormShow();
    // MES is stored padded, so a typed "3" is searched as "03". ENTIDADE is searched as a number
    // and ANO as the exercise year, the three keys the filling writes by.
    const QString mm = QStringLiteral("%1").arg(mes.toInt(), 2, 10, QLatin1Char('0'));
    // When no row matches, for example after a failed run that wrote nothing, the window stays
    // where FormShow left it.
    if (table().locate(QStringLiteral("ENTIDADE;MES;ANO"), {entidade.toInt(), mm, dm().Cliente().MEXER})) {
        binder().refresh();
        DBGrid1->showCurrentRow();
    }
}

}  // namespace karvo::reports
