/*
 * Checks the listing window's filter fields as the user leaves them, and runs its lookup dialogs.
 * An exit either looks the typed code up through existe and opens the matching lookup when it is
 * not found, or keeps a from/to pair ordered by copying the lower bound over a smaller upper one.
 * The m_saindo flag, set through QScopedValueRollback, keeps an exit from running again while its
 * own lookup or message box takes the focus. Every lookup dialog goes through executaModal, so a
 * runner given with setModalRunner answers it in place of exec().
 */
#include "reports/expenses/ListaEmpPorCod.h"

// The expense listing window's fields checked as the user leaves them, and their lookups.

#include "reports/expenses/ListaEmpPorCodComum.h"

#include "forms/DateEdit.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "reports/common/EscopoEntidade.h"
#include "reports/common/SaidaCodigo.h"
#include "reports/layouts/UdmRelatorios.h"
#include "reports/lookups/LocalizaEmpGrupo.h"
#include "reports/lookups/LocalizaEmpresa.h"
#include "reports/lookups/PesqFornec.h"
#include "reports/lookups/UPesqFundo.h"
#include "reports/lookups/UPesquisafon.h"
#include "shell/BaseDados.h"
#include "shell/FileVersion.h"
#include "shell/ServicosRelatorio.h"
#include "shell/SqlFilters.h"
#include "shell/ui/uAppException.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace karvo::reports {

using ui::MessageBox;
using namespace listaEmpPorCod;

// ---- exits

bool TFrmEmpPorCod::existe(const QString& sql, const QVariantList& params, QVariant* primeiro) {
    // Each call opens and commits its own read-only transaction. Only the first row is read, and
    // primeiro receives its first column when a row exists.
    db::Connection& c = m_servicos.dm().Conexao();
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, sql);
    s.execute(tr, params);
    const bool achou = s.next();
    if (achou) {
        if (primeiro)
            *primeiro = s.value(0);
        s.close();
    }
    tr.commit();
    return achou;
}

// The shared code-exit routine gets the window's m_saindo flag and the company lookup to open.
void TFrmEmpPorCod::editempresaExit() {
    saidaCodigo(m_servicos.dm(), CodigoDigitado::Empresa, *editempresa, *LABELEMPRESA, m_saindo,
                [this] { SpeedButton1Click(); });
}

void TFrmEmpPorCod::edgrupoExit() {
    saidaCodigo(m_servicos.dm(), CodigoDigitado::Grupo, *edgrupo, *LBLGRUPO, m_saindo,
                [this] { spGrupoClick(); });
}

// A non-numeric or unknown supplier code opens the supplier lookup and puts the focus back on
// Defor. Either way, the upper bound is then filled or raised. Worked example: De 120 and Até 80
// make Até 120.
void TFrmEmpPorCod::DeforExit() {
    if (m_saindo)
        return;
    const QScopedValueRollback guarda(m_saindo, true);
    const QString t = Defor->text().trimmed();
    if (!t.isEmpty()) {
        const auto codigo = numero(t);
        if (!codigo || !existe(QStringLiteral("SELECT CODIF FROM DESFOR A WHERE A.CODIF = ?"), {*codigo})) {
            btnconsforClick();
            Defor->setFocus();
        }
    }
    if (AteFor->text().trimmed().isEmpty())
        AteFor->setText(Defor->text());
    const auto de = numero(Defor->text());
    const auto ate = numero(AteFor->text());
    if (de && ate && *ate < *de)
        AteFor->setText(Defor->text());
}

// Unlike DeforExit, an empty upper bound is left empty here and nothing is adjusted.
void TFrmEmpPorCod::AteForExit() {
    if (m_saindo)
        return;
    const QScopedValueRollback guarda(m_saindo, true);
    const QString t = AteFor->text().trimmed();
    if (t.isEmpty())
        return;
    const auto codigo = numero(t);
    // An unknown or non-numeric upper code opens the lookup for AteFor, then the bounds are
    // reordered as in DeforExit.
    if (!codigo || !existe(QStringLiteral("SELECT CODIF FROM DESFOR A WHERE A.CODIF = ?"), {*codigo})) {
        SpeedButton5Click();
        AteFor->setFocus();
    }
    const auto de = numero(Defor->text());
    const auto ate = numero(AteFor->text());
    if (de && ate && *ate < *de)
        AteFor->setText(Defor->text());
}

// No m_saindo guard is needed because neither step opens a dialog. An empty upper ID takes the
// lower one, and the ordering check is reused.
void TFrmEmpPorCod::edIDFolhaDeExit() {
    if (edIDFolhaAte->text().trimmed().isEmpty())
        edIDFolhaAte->setText(edIDFolhaDe->text());
    edIDFolhaAteExit();
}

void TFrmEmpPorCod::edIDFolhaAteExit() {
    const auto de = numero(edIDFolhaDe->text());
    const auto ate = numero(edIDFolhaAte->text());
    if (de && ate && *ate < *de)
        edIDFolhaAte->setText(edIDFolhaDe->text());
}

// A blank final date takes the initial date's raw text, even if that text is not a readable date.
// Otherwise a later initial date silently raises the final one. Worked example: initial 10 March
// and final 1 March make the final 10 March.
void TFrmEmpPorCod::DATAINICIALExit() {
    if (DATAFINAL->isBlank()) {
        DATAFINAL->edit()->setText(DATAINICIAL->edit()->text());
        return;
    }
    const auto ini = DATAINICIAL->date();
    const auto fim = DATAFINAL->date();
    if (ini && fim && *ini > *fim)
        DATAFINAL->setDate(*ini);
}

// Unlike DATAINICIALExit, this warns before correcting. The guard stops the exit from running
// again while the box is shown and the focus is moved back.
void TFrmEmpPorCod::DATAFINALExit() {
    if (m_saindo)
        return;
    const QScopedValueRollback guarda(m_saindo, true);
    const auto ini = DATAINICIAL->date();
    const auto fim = DATAFINAL->date();
    if (ini && fim && *ini > *fim) {
        atencao(QStringLiteral("Data Final deverá ser maior ou igual a Data Inicial! Verifique!"), this);
        DATAFINAL->setDate(*ini);
        DATAFINAL->edit()->setFocus();
    }
}

void TFrmEmpPorCod::Edit1Exit() {
    if (m_saindo)
        return;
    const QScopedValueRollback guarda(m_saindo, true);
    // numero is called before the empty test, but the empty test returns first, so an empty field
    // opens no lookup.
    const auto codigo = numero(Edit1->text());
    if (Edit1->text().trimmed().isEmpty())
        return;
    if (!codigo || !existe(QStringLiteral("select * from foninduso where foninduso = ?"), {*codigo}))
        btnIndusoClick();
}

void TFrmEmpPorCod::Edit2Exit() {
    if (m_saindo)
        return;
    const QScopedValueRollback guarda(m_saindo, true);
    const QString t = Edit2->text().trimmed();
    // The source group is compared as text, cast to the typed length. Worked example: "12" gives
    // varchar(2).
    if (!t.isEmpty() &&
        !existe(
            QStringLiteral("select * from fongrupo where fongrupo = cast(? as varchar(%1))").arg(t.size()),
            {t}))
        btnfongrupoClick();
}

void TFrmEmpPorCod::Edit3Exit() {
    if (m_saindo)
        return;
    const QScopedValueRollback guarda(m_saindo, true);
    const QString t = Edit3->text().trimmed();
    if (t.isEmpty())
        return;
    QVariant descricao;
    // When the code is found, its description goes straight into la3. Otherwise the lookup opens,
    // and pesquisaFonte fills la3 when a row is chosen.
    if (existe(QStringLiteral("select foncodigodesc from foncodigo where foncodigo = cast(? as varchar(%1))")
                   .arg(t.size()),
               {t}, &descricao))
        la3->setText(descricao.toString());
    else
        btnfoncodigoClick();
}

void TFrmEmpPorCod::edVingrupoExit() {
    const QString t = edVingrupo->text();
    if (t.trimmed().isEmpty())
        return;
    // The untrimmed text goes through escapeLike, with backslash declared as the LIKE escape, and
    // a trailing % makes it a prefix match. The cast length counts every character of the pattern.
    // Worked example: "AB" gives "AB%" and varchar(3). A miss only warns; the field keeps its text
    // and its focus is not moved.
    const QString padrao = shell::escapeLike(t) + u'%';
    if (!existe(
            QStringLiteral("select * FROM VINGRUPO WHERE VINGRUPO LIKE cast(? as varchar(%1)) ESCAPE '\\'")
                .arg(padrao.size()),
            {padrao}))
        atencao(QStringLiteral("Não existem vinculos iniciando com ") + t, this);
}

void TFrmEmpPorCod::edVinCodigoExit() {
    const QString grupo = edVingrupo->text();
    const QString codigo = edVinCodigo->text();
    if (codigo.trimmed().isEmpty())
        return;
    // The group and the code are matched by prefix, each with its own cast length. Only the code
    // being empty skips the check.
    const QString pg = shell::escapeLike(grupo) + u'%';
    const QString pc = shell::escapeLike(codigo) + u'%';
    if (!existe(QStringLiteral(
                    "select * FROM VINCODIGO WHERE VINGRUPO LIKE cast(? as varchar(%1)) ESCAPE '\\' and "
                    "VINCODIGO like cast(? as varchar(%2)) ESCAPE '\\'")
                    .arg(pg.size())
                    .arg(pc.size()),
                {pg, pc}))
        atencao(QStringLiteral("Não existem vinculos iniciando com grupo \"") + grupo +
                    QStringLiteral("\" and subgrupo iniciando com \"") + codigo + u'"',
                this);
}

void TFrmEmpPorCod::editfundoExit() {
    if (m_saindo)
        return;
    const QScopedValueRollback guarda(m_saindo, true);
    const QString t = editfundo->text().trimmed();
    // An unknown fund opens the fund lookup; the text is compared cast to its own length.
    if (!t.isEmpty() &&
        !existe(QStringLiteral("select nomeAbreviado from cadfundo where fundo = cast(? as varchar(%1))")
                    .arg(t.size()),
                {t}))
        btnpesquisafundoClick();
}

// ---- lookups

void TFrmEmpPorCod::SpeedButton1Click() {
    TFrmPesquisaEmpresa pesquisa(m_servicos.dm(), this);
    // The code and name are filled only when the lookup is accepted with a non-null company. The
    // focus goes back only if the edit is enabled.
    if (executaModal(pesquisa) == QDialog::Accepted && !pesquisa.empresa().isNull()) {
        editempresa->setText(pesquisa.empresa().toString());
        LABELEMPRESA->setText(pesquisa.nome());
        if (editempresa->isEnabled())
            editempresa->setFocus();
    }
}

void TFrmEmpPorCod::spGrupoClick() {
    TFLocalizaEmpGrupo pesquisa(m_servicos.dm(), this);
    if (executaModal(pesquisa) == QDialog::Accepted && !pesquisa.grupo().isNull()) {
        edgrupo->setText(pesquisa.grupo().toString());
        LBLGRUPO->setText(pesquisa.descricao());
        if (edgrupo->isEnabled())
            edgrupo->setFocus();
    }
}

// Returns true only when a supplier code was picked and written into destino, which then takes the
// focus.
bool TFrmEmpPorCod::pesquisaFornecedor(QLineEdit* destino) {
    TFrmpesqFor pesquisa(m_servicos.dm(), this);
    if (executaModal(pesquisa) == QDialog::Accepted && !pesquisa.codif().isNull()) {
        destino->setText(pesquisa.codif().toString());
        destino->setFocus();
        return true;
    }
    return false;
}

void TFrmEmpPorCod::btnconsforClick() {
    pesquisaFornecedor(Defor);
}

void TFrmEmpPorCod::SpeedButton5Click() {
    pesquisaFornecedor(AteFor);
}

void TFrmEmpPorCod::SpeedButton2Click() {
    Tfrmpesquisa pesquisa(m_servicos.dm(), this);
    pesquisa.TABELA = QStringLiteral("TABUNIDADE");
    pesquisa.CAMPO = QStringLiteral("NOME");
    pesquisa.Tag = 8;
    // Searches TABUNIDADE by NOME and copies the chosen row's CODLO into Editlocal.
    if (executaModal(pesquisa) == QDialog::Accepted && !pesquisa.valor(QStringLiteral("CODLO")).isNull())
        Editlocal->setText(pesquisa.valor(QStringLiteral("CODLO")).toString());
}

// Two dialogs run in turn. The first picks which level to search. The second searches the table
// named "TAB" plus that level and takes the column of the same name. posicoes holds a 1-based
// start and a length for each item in itens.
void TFrmEmpPorCod::pesquisaClassificacao(QLineEdit* edit, const QStringList& itens,
                                          const QList<QPair<int, int>>& posicoes) {
    TRzID escolha(QStringLiteral("Definição da Pesquisa"),
                  QStringLiteral("Escolha o campo para pesquisa e clique \"OK\""), itens, this);
    if (executaModal(escolha) != QDialog::Accepted)
        return;
    const int i = escolha.escolha();
    // A choice outside the list, such as -1, warns and stops before any search.
    if (i < 0 || i >= itens.size()) {
        MessageBox::warning(QStringLiteral("Atenção"),
                            QStringLiteral("CAMPO PARA PESQUISA NÃO FOI DEFINIDO CORRETAMENTE!"), this);
        return;
    }
    Tfrmpesquisa pesquisa(m_servicos.dm(), this);
    pesquisa.TABELA = QStringLiteral("TAB") + itens.at(i);
    pesquisa.CAMPO = QStringLiteral("NOME");
    pesquisa.Tag = 8;
    if (executaModal(pesquisa) != QDialog::Accepted)
        return;
    const QString valor = pesquisa.valor(itens.at(i)).toString();
    if (valor.isEmpty())
        return;
    // The chosen code replaces its positions; the other positions stay as they are.
    QString texto = edit->displayText().replace(u'_', u' ');
    const auto [inicio, tamanho] = posicoes.at(i);
    // Worked example: categoria shows "3.3.__.__.__.__" and MODALIDADE (5, 2) is chosen with value
    // "90". The underscores become spaces, then the two characters from index 4 are replaced,
    // giving "3.3.90.  .  .  ". A longer value is cut to the length, and a shorter one is padded
    // with spaces.
    texto.replace(inicio - 1, tamanho, valor.left(tamanho).leftJustified(tamanho, u' '));
    edit->setText(texto);
}

void TFrmEmpPorCod::SpeedButton3Click() {
    pesquisaClassificacao(editfuncional,
                          {QStringLiteral("FUNCAO"), QStringLiteral("SUBFUNCAO"), QStringLiteral("PROGRAMA"),
                           QStringLiteral("PROJATIV")},
                          {{1, 2}, {4, 3}, {8, 4}, {13, 4}});
}

void TFrmEmpPorCod::SpeedButton4Click() {
    // The mask is set here too, so the positions below hold even when the window has not been
    // shown yet.
    if (editcategoria->inputMask().isEmpty())
        editcategoria->setInputMask(QStringLiteral("0.0.00.00.00.00;_"));
    pesquisaClassificacao(editcategoria,
                          {QStringLiteral("CATEGORIA"), QStringLiteral("GRUPO"), QStringLiteral("MODALIDADE"),
                           QStringLiteral("ELEMENTO")},
                          {{1, 1}, {3, 1}, {5, 2}, {8, 2}});
}

bool TFrmEmpPorCod::pesquisaFonte(const QString& tabela, const QString& campo, QLineEdit* destino,
                                  const QString& coluna) {
    // The list searches the description of the source.
    Tfrmpesquisa pesquisa(m_servicos.dm(), this);
    pesquisa.TABELA = tabela;
    pesquisa.CAMPO = campo;
    pesquisa.Tag = 8;
    // Returns false on cancel or when no code was chosen, leaving destino unchanged.
    if (executaModal(pesquisa) != QDialog::Accepted || pesquisa.valor(coluna).isNull())
        return false;
    destino->setText(pesquisa.valor(coluna).toString());
    // Only the source-code edit has a description label, so only that case also fills la3.
    if (destino == Edit3)
        la3->setText(pesquisa.valor(QStringLiteral("FONCODIGODESC")).toString());
    return true;
}

void TFrmEmpPorCod::btnIndusoClick() {
    pesquisaFonte(QStringLiteral("foninduso"), QStringLiteral("FONINDUSODESC"), Edit1,
                  QStringLiteral("FONINDUSO"));
}

void TFrmEmpPorCod::btnfongrupoClick() {
    pesquisaFonte(QStringLiteral("fongrupo"), QStringLiteral("FONGRUPODESC"), Edit2,
                  QStringLiteral("FONGRUPO"));
}

void TFrmEmpPorCod::btnfoncodigoClick() {
    pesquisaFonte(QStringLiteral("foncodigo"), QStringLiteral("FONCODIGODESC"), Edit3,
                  QStringLiteral("FONCODIGO"));
}

void TFrmEmpPorCod::btnpesquisafundoClick() {
    TFrmPesquisaFundo pesquisa(m_servicos.dm(), this);
    // The fund lookup gets the same runner, so any dialog it opens itself is answered the same
    // way.
    pesquisa.setModalRunner(m_modal);
    if (executaModal(pesquisa) == QDialog::Accepted && !pesquisa.fundo().isNull()) {
        editfundo->setText(pesquisa.fundo().toString());
        if (editfundo->isEnabled())
            editfundo->setFocus();
    }
}

}  // namespace karvo::reports
