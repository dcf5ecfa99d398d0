// The annex chooser's events: tabs, rows, entity kind, the entity, group and vínculo edits and the
// pick lists behind them.
#include "platform/ui/MessageBox.h"
#include "reports/chooser/UAnexos.h"
#include "reports/chooser/UDefineAssina.h"
#include "reports/common/SaidaCodigo.h"
#include "reports/entry/JanelasDigitacao.h"
#include "reports/lookups/LocalizaVinculo.h"
#include "reports/lookups/UPesquisar.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"
#include "shell/SqlFilters.h"
#include "shell/ui/uAppException.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace karvo::reports {

using ui::MessageBox;

namespace {

// A plain OK box titled "Atenção", with no icon.
void aviso(const QString& texto, QWidget* parent) {
    MessageBox::show(
        {QMessageBox::NoIcon, QStringLiteral("Atenção"), texto, QMessageBox::Ok, QMessageBox::Ok, {}},
        parent);
}

}  // namespace

// Runs on first display. Setting the index to the tab that is already current emits no
// currentChanged, so CheckAnexosClick is called directly to set the panels for the Anexos list.
void TFrmAnexos::FormShow() {
    PageGeral->setCurrentIndex(kAbaAnexos);
    CheckAnexosClick(CheckAnexosINS);
}

void TFrmAnexos::PageGeralTabClick() {
    GroupMES->show();
    RgEntidadeBox->show();
    btnDigita->hide();
    // The vínculo group only applies to the Balancetes tab. The selection and ticks of each list
    // are kept across tab changes.
    GrupoVinculo->setVisible(PageGeral->currentIndex() == kAbaBalancetes);
    LabMensagem->clear();
    preencheMeses(PageGeral->currentIndex() == kAbaLrf);
}

void TFrmAnexos::CheckAnexosClick(QListWidget* lista) {
    GroupMES->show();
    RgEntidadeBox->show();
    btnDigita->hide();
    GrupoVinculo->setVisible(lista == CheckAnexosBAL);
    LabMensagem->clear();

    // The tick follows the selection: one chosen row per list.
    m_sincronizando = true;
    const int atual = lista->currentRow();
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* item = lista->item(i);
        // Only the current row is ticked, and only while it is selected. Example: current row 3
        // after a deselect leaves every row unticked.
        item->setCheckState(i == atual && item->isSelected() ? Qt::Checked : Qt::Unchecked);
    }
    m_sincronizando = false;
    // With no chosen row, the message stays empty and Digitação stays hidden.
    if (atual < 0 || !lista->item(atual)->isSelected())
        return;

    if (lista == CheckAnexosINS) {
        // These indices are positions in linhasAnexos: rows 10 to 13 and 32 to 37 get the QUBREN
        // hint, and row 38 gets the TORVEL hint. Reordering the catalog means updating these
        // numbers.
        if ((atual >= 10 && atual <= 13) || (atual >= 32 && atual <= 37))
            LabMensagem->setText(QStringLiteral("Este Relatório esta disponivel Somente no Sistema QUBREN!"));
        else if (atual == 38)
            LabMensagem->setText(QStringLiteral(
                "Este Relatório esta disponivel no Módulo TORVEL. Acesse modulo TORVEL > S.T.N. >> "
                "RREO 407 >>> Anexo I"));
        // Digitação is shown only for rows that name a data-entry window.
        btnDigita->setVisible(!linhasAnexos().at(atual).digitacao.isEmpty());
    } else if (lista == CheckAnexosBAL && atual == 1) {
        // Row 1 of the Balancetes list gets the VORNIS hint.
        LabMensagem->setText(
            QStringLiteral("Para imprimir a Conciliação Bancária acesse o módulo VORNIS >> Conta Corrente >> "
                           "Conciliação Bancária"));
    }
}

// Switching the kind clears the codes and names of the panel being hidden, so a stale entity or
// group never stays behind a hidden panel.
void TFrmAnexos::RgEntidadeClick() {
    switch (RgEntidadeItemIndex()) {
        case kConsolidado:
            PAINELEMPRESA->hide();
            PAINELGRUPO->hide();
            EdtEmpresa->clear();
            NomeEmpresa->clear();
            EdtGrupo->clear();
            NomeGrupo->clear();
            break;
        case kEntidade:
            PAINELEMPRESA->show();
            PAINELGRUPO->hide();
            EdtGrupo->clear();
            NomeGrupo->clear();
            break;
        default:
            PAINELEMPRESA->hide();
            EdtEmpresa->clear();
            NomeEmpresa->clear();
            PAINELGRUPO->show();
            break;
    }
}

void TFrmAnexos::EdtEmpresaExit() {
    // m_saindo blocks re-entry: the pick list opened below takes focus, and that can emit
    // editingFinished again on an edit. Empty text leaves the shown name as it is.
    if (m_saindo || EdtEmpresa->text().isEmpty())
        return;
    m_saindo = true;
    shell::ui::guarded(
        [this] {
            // The same normalised code the print uses, so the name shown is the entity printed.
            const QVariantMap row =
                primeiraLinha(m_dm, QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA WHERE EMPRESA = ?"),
                              {shell::codigoEntidade(EdtEmpresa->text()).toInt()});
            if (!row.isEmpty()) {
                NomeEmpresa->setText(row.value(QStringLiteral("NOME")).toString());
            } else {
                NomeEmpresa->clear();
                // Unknown code: the name is cleared and the entity pick list opens.
                spEntidadeClick();
            }
        },
        this);
    m_saindo = false;
}

void TFrmAnexos::EdtGrupoExit() {
    if (m_saindo || EdtGrupo->text().isEmpty())
        return;
    m_saindo = true;
    shell::ui::guarded(
        [this] {
            // The group edit has no validator, so its text may not be a number. inteiro then gives
            // no value, the row stays empty and the pick list opens (for example for "ab").
            const std::optional<int> grupo = inteiro(EdtGrupo->text());
            const QVariantMap row =
                grupo ? primeiraLinha(
                            m_dm, QStringLiteral("SELECT GRUPO,DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = ?"),
                            {*grupo})
                      : QVariantMap();
            if (!row.isEmpty()) {
                NomeGrupo->setText(row.value(QStringLiteral("DESCRICAO")).toString());
            } else {
                NomeGrupo->clear();
                spGrupoClick();
            }
        },
        this);
    m_saindo = false;
}

void TFrmAnexos::spEntidadeClick() {
    TFrmPesquisar pesquisa(m_dm, this);
    pesquisa.LabTitulo->setText(QStringLiteral("Pesquisar Entidade"));
    pesquisa.VarPesqSQL = QStringLiteral("SELECT   EMPRESA,   NOME FROM   TABEMPRESA ORDER BY EMPRESA ");
    // The edit and name change only on acceptance with a valid EMPRESA value; a cancel leaves them
    // untouched. Focus then returns to the edit either way.
    if (executaModal(pesquisa) == QDialog::Accepted && pesquisa.valor(QStringLiteral("EMPRESA")).isValid()) {
        EdtEmpresa->setText(pesquisa.valor(QStringLiteral("EMPRESA")).toString());
        NomeEmpresa->setText(pesquisa.valor(QStringLiteral("NOME")).toString());
    }
    if (EdtEmpresa->isEnabled())
        EdtEmpresa->setFocus();
}

void TFrmAnexos::spGrupoClick() {
    TFrmPesquisar pesquisa(m_dm, this);
    pesquisa.LabTitulo->setText(QStringLiteral("Pesquisar Grupo de Entidade"));
    pesquisa.VarPesqSQL = QStringLiteral("SELECT   GRUPO,   DESCRICAO FROM   TABEMPGRUPO ORDER BY GRUPO ");
    if (executaModal(pesquisa) == QDialog::Accepted && pesquisa.valor(QStringLiteral("GRUPO")).isValid()) {
        EdtGrupo->setText(pesquisa.valor(QStringLiteral("GRUPO")).toString());
        NomeGrupo->setText(pesquisa.valor(QStringLiteral("DESCRICAO")).toString());
    }
    if (EdtGrupo->isEnabled())
        EdtGrupo->setFocus();
}

void TFrmAnexos::EdVingrupoExit() {
    if (m_saindo)
        return;
    // An empty group also clears the code and both names, since the code is only meaningful within
    // its group.
    if (EdVingrupo->text().isEmpty()) {
        EdVinCodigo->clear();
        LGRUPO->clear();
        LCODIGO->clear();
        return;
    }
    m_saindo = true;
    shell::ui::guarded(
        [this] {
            const QString grupo = EdVingrupo->text();
            // Prefix search: escapeLike neutralises wildcards in the typed text and '%' is
            // appended, so "12" searches "12%". The first matching row's name is shown.
            const QVariantMap row = primeiraLinha(
                m_dm,
                QStringLiteral(
                    "select * FROM VINGRUPO WHERE VINGRUPO LIKE cast(? as varchar(10)) ESCAPE '\\'"),
                {shell::escapeLike(grupo) + u'%'});
            if (!row.isEmpty()) {
                LGRUPO->setText(row.value(QStringLiteral("VINGRUPONOME")).toString());
            } else {
                aviso(QStringLiteral("Não existem vinculos iniciando com ") + grupo, this);
                btnConsultaPreClick();
            }
        },
        this);
    m_saindo = false;
}

void TFrmAnexos::EdVinCodigoExit() {
    if (m_saindo || EdVinCodigo->text().isEmpty())
        return;
    m_saindo = true;
    shell::ui::guarded(
        [this] {
            const QString grupo = EdVingrupo->text();
            const QString codigo = EdVinCodigo->text();
            // The code is also matched within the group prefix; with an empty group, the group
            // pattern is just "%" and matches any group.
            const QVariantMap row = primeiraLinha(
                m_dm,
                QStringLiteral(
                    "select * FROM VINCODIGO WHERE VINGRUPO LIKE cast(? as varchar(10)) ESCAPE '\\' "
                    "and VINCODIGO like cast(? as varchar(10)) ESCAPE '\\'"),
                {shell::escapeLike(grupo) + u'%', shell::escapeLike(codigo) + u'%'});
            if (!row.isEmpty()) {
                LCODIGO->setText(row.value(QStringLiteral("VINCODIGONOME")).toString());
            } else {
                aviso(QStringLiteral("Não existem vinculos iniciando com grupo \"") + grupo +
                          QStringLiteral("\" and subgrupo iniciando com \"") + codigo + u'"',
                      this);
                btnConsultaPreClick();
            }
        },
        this);
    m_saindo = false;
}

void TFrmAnexos::btnConsultaPreClick() {
    TFrmPesquisaVinculo pesquisa(m_dm, this);
    // On acceptance, all four vínculo fields come from the pick list together. Focus goes back to
    // the group edit either way.
    if (executaModal(pesquisa) == QDialog::Accepted) {
        EdVingrupo->setText(pesquisa.vingrupo());
        EdVinCodigo->setText(pesquisa.vincodigo());
        LGRUPO->setText(pesquisa.vinGRUPONOME());
        LCODIGO->setText(pesquisa.vinCODIGONOME());
    }
    EdVingrupo->setFocus();
}

void TFrmAnexos::btnAssinaturasClick() {
    TFDefineAssina assinaturas(*m_servicos, this);
    // The entity code goes as typed, and it is empty when Consolidado is chosen.
    assinaturas.VarCodEMP = EdtEmpresa->text();
    executaModal(assinaturas);
}

void TFrmAnexos::btnDigitaClick() {
    // Always reads the Anexos list, because only that list shows Digitação. A null window from
    // criaJanelaDigitacao opens nothing.
    const int linha = CheckAnexosINS->currentRow();
    if (linha < 0)
        return;
    std::unique_ptr<TFrmDigAnexo> janela =
        criaJanelaDigitacao(linhasAnexos().at(linha).digitacao, dadosAnexos(), this);
    if (janela)
        executaModal(*janela);
}

DadosAnexos& TFrmAnexos::dadosAnexos() {
    // Created on first use and kept until the chooser is destroyed, so every data-entry window
    // shares the same datasets.
    if (!m_dadosAnexos)
        m_dadosAnexos = std::make_unique<DadosAnexos>(m_dm);
    return *m_dadosAnexos;
}

void TFrmAnexos::btnFecharClick() {
    // Inside an MDI area, closing the frame closes the chooser with it; otherwise the widget
    // closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

shell::SqlCondition TFrmAnexos::RETORNA_FILTRO(const QString& alias) const {
    // Builds a throwaway context from the two vínculo edits only, so the condition follows the
    // edits as they are now rather than the last printed context.
    ContextoImpressao c;
    c.EdVingrupo = EdVingrupo->text();
    c.EdVinCodigo = EdVinCodigo->text();
    return c.RETORNA_FILTRO(alias);
}

}  // namespace karvo::reports
