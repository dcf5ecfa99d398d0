/*
 * Builds and drives the expense listing dialog. The constructor lays out the controls, then fills
 * the stage-type and TPEM pick lists from the distinct values in DESPES. Each show sets the title
 * and the category input mask. In watched widgets, Return, Enter and Down move the focus forward
 * and Up moves it back. Six ComboAgrupa lists hold the grouping levels; each is refilled when
 * opened so that no caption is chosen twice, and later lists stay hidden until the one before has
 * a value. Print and layout both gather the choices through escolhas and hand them to the
 * ListagemDespesa member.
 */
#include "reports/expenses/ListaEmpPorCod.h"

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

// aoAbrir may be empty, in which case the list opens as it is. When set, it refills the items
// before the popup appears, so the popup reflects the other lists' current choices.
void ComboAgrupa::showPopup() {
    if (aoAbrir)
        aoAbrir();
    QComboBox::showPopup();
}

// montaTela must run before FormCreate, because FormCreate fills listaemp and TPEM, which
// montaTela creates.
TFrmEmpPorCod::TFrmEmpPorCod(shell::ServicosRelatorio& servicos, QWidget* owner)
    : QDialog(owner), m_servicos(servicos), m_listagem(servicos, QStringLiteral("FrmEmpPorCod")) {
    setObjectName(QStringLiteral("FrmEmpPorCod"));
    setWindowTitle(QStringLiteral("Lista de Despesa por Local/Func/Cat"));
    montaTela();
    FormCreate();
}

TFrmEmpPorCod::~TFrmEmpPorCod() = default;

// The context and month are not used. The window lives on the stack and is destroyed when abre
// returns. The runner is set before the window is shown, so the window's own lookups go through
// the same runner.
void TFrmEmpPorCod::abre(shell::ServicosRelatorio& servicos, const ContextoImpressao&, int, QWidget* owner,
                         const ExecutaModal& modal) {
    TFrmEmpPorCod janela(servicos, owner);
    janela.setModalRunner(modal);
    if (modal)
        modal(janela);
    else
        janela.exec();
}

// Both queries share one read-only transaction, committed after the two lists are filled.
void TFrmEmpPorCod::FormCreate() {
    db::Connection& c = m_servicos.dm().Conexao();
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    // Only TIPO values in this list are offered; other values in DESPES are left out. The kept
    // values follow the query's order, not this list's.
    const QStringList lc101{QStringLiteral("PE"), QStringLiteral("DJ"), QStringLiteral("CE"),
                            QStringLiteral("ID"), QStringLiteral("DV"), QStringLiteral("MO"),
                            QStringLiteral("AA"), QStringLiteral("IC"), QStringLiteral("IF"),
                            QStringLiteral("IN")};
    QStringList tipos;
    db::Statement s(c, QStringLiteral("SELECT DISTINCT TIPO FROM DESPES"));
    s.execute(tr);
    while (s.next()) {
        const QString t = s.value(0).toString();
        if (lc101.contains(t))
            tipos << t;
    }
    preencheMarcavel(listaemp, tipos);
    QStringList tpem;
    db::Statement s2(c, QStringLiteral("SELECT DISTINCT TPEM FROM DESPES"));
    s2.execute(tr);
    // Every distinct TPEM value is kept. A NULL becomes an empty string through
    // QVariant::toString.
    while (s2.next())
        tpem << s2.value(0).toString();
    preencheMarcavel(TPEM, tpem);
    tr.commit();
}

void TFrmEmpPorCod::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmEmpPorCod::FormShow() {
    // This replaces the title set in the constructor, on every show.
    setWindowTitle(QStringLiteral("VORNIS (") + shell::GetBuildInfo() + u')');
    // The mask is set only when there is none. Showing the window again, or pressing SpeedButton4,
    // therefore never resets the mask, because QLineEdit::setInputMask clears the typed text.
    if (editcategoria->inputMask().isEmpty())
        editcategoria->setInputMask(QStringLiteral("0.0.00.00.00.00;_"));
}

// Returning true stops the key from reaching the watched widget. The arrow keys therefore move
// between fields instead of acting inside that widget. Other keys and event types go to the base
// filter.
bool TFrmEmpPorCod::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
            static_cast<QWidget*>(watched)->clearFocus();
            focusNextChild();
            return true;
        }
        if (k == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TFrmEmpPorCod::REntidadeItemIndex() const {
    return m_escopo->itemIndex();
}

void TFrmEmpPorCod::setREntidadeItemIndex(int item) {
    m_escopo->setItemIndex(item);
}

// ---- grouping levels

void TFrmEmpPorCod::CarregaComboBox(int n) {
    // n counts from 1 while CboAgrupa counts from 0. Worked example: list 1 holds "A" and list 3
    // holds "B"; refilling list 2 gives an empty item plus every caption except A and B. If the
    // list's current text is no longer offered, findText gives -1, and qMax selects the empty
    // item. Signals are blocked so that the refill does not fire CboAgrupaChange.
    ComboAgrupa* cbo = CboAgrupa[n - 1];
    const QString atual = cbo->currentText();
    QStringList usados;
    for (int k = 0; k < 6; ++k) {
        if (k != n - 1 && !CboAgrupa[k]->currentText().isEmpty())
            usados << CboAgrupa[k]->currentText();
    }
    const QSignalBlocker bloqueio(cbo);
    cbo->clear();
    cbo->addItem(QString());
    for (const NivelAgrupamento& nivel : niveisAgrupamento()) {
        if (!usados.contains(nivel.caption))
            cbo->addItem(nivel.caption);
    }
    cbo->setCurrentIndex(qMax(0, cbo->findText(atual)));
}

// Clearing list n resets lists n to 6 and hides lists n+1 to 6, since index k = n is list n+1.
// Choosing a value shows only the next list. For n = 6 there is no next list.
void TFrmEmpPorCod::CboAgrupaChange(int n) {
    if (CboAgrupa[n - 1]->currentText().isEmpty()) {
        LimpaCombo(n);
        for (int k = n; k < 6; ++k)
            CboAgrupa[k]->hide();
    } else if (n < 6) {
        CboAgrupa[n]->show();
    }
}

// Each list from n to 6 is left with only the empty item. Signals are blocked so these resets do
// not cascade through CboAgrupaChange.
void TFrmEmpPorCod::LimpaCombo(int n) {
    for (int k = n - 1; k < 6; ++k) {
        const QSignalBlocker bloqueio(CboAgrupa[k]);
        CboAgrupa[k]->clear();
        CboAgrupa[k]->addItem(QString());
    }
}

// Resets all six levels and leaves only the first list visible.
void TFrmEmpPorCod::btngrupoClick() {
    LimpaCombo(1);
    for (int k = 1; k < 6; ++k)
        CboAgrupa[k]->hide();
}

// ---- print and layout

void TFrmEmpPorCod::BtnImprimirClick() {
    // Nothing is printed when escolhas refuses a date; the window stays open with its choices.
    EscolhasListagem e;
    OpcoesListagem o;
    if (escolhas(e, o))
        m_listagem.imprime(e, o, this, this);
}

// The last checked stage wins. If none is checked, e.tipo keeps its default. Button index 0, 1 or
// 2 is cast straight to EstagioDespesa.
bool TFrmEmpPorCod::escolhas(EscolhasListagem& e, OpcoesListagem& o) {
    for (int i = 0; i < 3; ++i) {
        if (Tipo[i]->isChecked())
            e.tipo = static_cast<EstagioDespesa>(i);
    }
    e.ens = marcados(ENS);
    e.listaemp = marcados(listaemp);
    e.tpem = marcados(TPEM);
    const struct {
        forms::TDateEdit* edit;
        QDate* data;
        const char* nome;
    } datas[] = {{DATAINICIAL, &e.dataInicial, "De:"}, {DATAFINAL, &e.dataFinal, "Até:"}};
    // A blank date is skipped and keeps its default value. Dates are checked "De:" first, so only
    // the first unreadable one is reported.
    for (const auto& d : datas) {
        if (d.edit->isBlank())
            continue;
        const auto valor = d.edit->date();
        if (!valor) {
            atencao(QStringLiteral("Informe uma data válida em \"%1\" (foi digitado \"%2\").")
                        .arg(QString::fromUtf8(d.nome), d.edit->text()),
                    this);
            return false;
        }
        *d.data = *valor;
    }
    e.local = Editlocal->text();
    // displayText keeps the input mask's separators and blank characters, which text() would drop.
    // The masked codes therefore reach the listing at their fixed positions.
    e.funcional = editfuncional->displayText();
    e.categoria = editcategoria->displayText();
    e.fonInduso = Edit1->text();
    e.fonGrupo = Edit2->text();
    e.fonCodigo = Edit3->text();
    e.vinGrupo = edVingrupo->text();
    e.vinCodigo = edVinCodigo->text();
    e.fundo = editfundo->text();
    e.fornecedorDe = Defor->text();
    e.fornecedorAte = AteFor->text();
    e.idFolhaDe = edIDFolhaDe->text();
    e.idFolhaAte = edIDFolhaAte->text();
    e.contaDebito = edContaDebito->text();
    e.contaCredito = edContaCredito->text();
    e.orc = ORC->isChecked();
    e.extra = EXTRA->isChecked();
    e.restos = RESTOS->isChecked();
    e.incorpa = CkIncorpa->isChecked();
    // The entity choice's index is cast straight to EscopoListagem, so the two orders must match.
    e.escopo = static_cast<EscopoListagem>(REntidadeItemIndex());
    e.empresa = editempresa->text();

    // All six lists are read, hidden and empty ones included, so o.niveis always holds six
    // entries.
    for (ComboAgrupa* c : CboAgrupa)
        o.niveis << c->currentText();
    o.discriminacao = ckProdu->isChecked();
    o.mostrarEmpenhos = checkempenhos->isChecked();
    o.grupoDescricao = LBLGRUPO->text();
    o.grupoCodigo = edgrupo->text();
    // The date texts are passed as typed, alongside the parsed dates above.
    o.dataInicialTexto = DATAINICIAL->text();
    o.dataFinalTexto = DATAFINAL->text();
    o.titulo = EDTIT->text();
    o.cpf = edCpf->text();
    return true;
}

// Without a report store, nothing happens.
void TFrmEmpPorCod::BtnLayoutClick() {
    TdmRelatorios* store = dmRelatorios();
    if (!store)
        return;
    // The manager and the designer preview the layouts on the rows the window's choices give.
    EscolhasListagem e;
    OpcoesListagem o;
    // If escolhas refuses a date, the manager still opens, but without prepared rows. The rows are
    // released once the manager returns.
    if (escolhas(e, o))
        m_listagem.preparaLinhas(e, o, this);
    store->AbrirGerenciadorLayout(objectName(), QString(), m_listagem.RELATORIO(), m_listagem.RELATORIO(),
                                  this);
    m_listagem.fechaLinhas();
}

}  // namespace karvo::reports
