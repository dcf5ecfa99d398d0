/*
 * Builds the expense listing window in code as two columns over a row of buttons. The left column
 * holds the stage radio buttons, kind lists, period, classification edits, resource sources,
 * application code, fund, supplier range and optional title. The right column holds the payroll ID
 * range, CPF, PCASP accounts, ficha kinds, display options, entity scope and six grouping combos.
 * Each created widget is stored in a member that the rest of the window reads. Most edit and click
 * signals run their handler inside shell::ui::guarded. Key presses in the filter edits pass
 * through the window's own event filter.
 */
#include "reports/expenses/ListaEmpPorCod.h"

// How the expense listing window is laid out: its fields, lists, grouping levels and buttons.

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

void TFrmEmpPorCod::montaTela() {
    // Installs the root layout on the window; each widget is parented to this or to a group box,
    // so Qt owns it.
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("   LISTAGEM POR LOCAL/FUNC./CAT."), this));
    auto* colunas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);
    raiz->addLayout(colunas);
    // Shared by many edits; it accepts only digits, including the empty string.
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // A max of 0 keeps QLineEdit's default length; the validator is optional.
    auto edit = [this](QWidget* parent, int max = 0, QValidator* v = nullptr) {
        auto* e = new QLineEdit(parent);
        if (max > 0)
            e->setMaxLength(max);
        if (v)
            e->setValidator(v);
        return e;
    };

    // Stage, kinds of ficha and of commitment.
    auto* linha1 = new QHBoxLayout;
    auto* tipo = new QGroupBox(QStringLiteral("Tipo Despesa"), this);
    auto* lt = new QVBoxLayout(tipo);
    // Tipo[0..2] follow this order, and Empenhado starts checked.
    const char* const tipos[] = {"Empenhado", "Liquidado", "Pago"};
    for (int i = 0; i < 3; ++i) {
        Tipo[i] = new QRadioButton(QString::fromLatin1(tipos[i]), tipo);
        lt->addWidget(Tipo[i]);
    }
    Tipo[0]->setChecked(true);
    linha1->addWidget(tipo);
    // Each list goes in its own group box, added left to right to linha1.
    auto lista = [this, linha1](const QString& titulo) {
        auto* g = new QGroupBox(titulo, this);
        auto* l = new QVBoxLayout(g);
        auto* w = new QListWidget(g);
        l->addWidget(w);
        linha1->addWidget(g);
        return w;
    };
    ENS = lista(QStringLiteral("Tipo Ficha"));
    // Only ENS gets entries here, four checkable codes; TPEM and listaemp start empty.
    preencheMarcavel(
        ENS, {QStringLiteral("FM"), QStringLiteral("FO"), QStringLiteral("EI"), QStringLiteral("EF")});
    TPEM = lista(QStringLiteral("Tipo Emp."));
    listaemp = lista(QStringLiteral("Emp LC101"));
    esquerda->addLayout(linha1);

    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto* lp = new QHBoxLayout(periodo);
    lp->addWidget(new QLabel(QStringLiteral("De:"), periodo));
    DATAINICIAL = new forms::TDateEdit(periodo);
    lp->addWidget(DATAINICIAL);
    lp->addWidget(new QLabel(QStringLiteral("Até:"), periodo));
    DATAFINAL = new forms::TDateEdit(periodo);
    lp->addWidget(DATAFINAL);
    esquerda->addWidget(periodo);

    auto* classif = new QGroupBox(QStringLiteral("Local/Funcional/Categoria"), this);
    auto* lc = new QGridLayout(classif);
    Editlocal = edit(classif, 7, digitos);
    SpeedButton2 = botaoPesquisa(classif);
    editfuncional = edit(classif);
    // Digits in groups of 2, 3, 4, 4 and 4 separated by dots, with '_' shown for blanks.
    editfuncional->setInputMask(QStringLiteral("00.000.0000.0000.0000;_"));
    SpeedButton3 = botaoPesquisa(classif);
    editcategoria = edit(classif);
    SpeedButton4 = botaoPesquisa(classif);
    const struct {
        const char* rotulo;
        QLineEdit* e;
        QToolButton* b;
    } linhasClassif[] = {{"Local", Editlocal, SpeedButton2},
                         {"Funcional", editfuncional, SpeedButton3},
                         {"Categoria", editcategoria, SpeedButton4}};
    // One grid row per entry: label in column 0, edit in 1, search button in 2.
    for (int i = 0; i < 3; ++i) {
        lc->addWidget(new QLabel(QString::fromLatin1(linhasClassif[i].rotulo), classif), i, 0);
        lc->addWidget(linhasClassif[i].e, i, 1);
        lc->addWidget(linhasClassif[i].b, i, 2);
    }
    esquerda->addWidget(classif);

    auto* fontes = new QGroupBox(QStringLiteral("Fontes de Recurso"), this);
    auto* lf = new QHBoxLayout(fontes);
    // Source parts allow at most 1, 2 and 2 digits.
    Edit1 = edit(fontes, 1, digitos);
    Edit2 = edit(fontes, 2, digitos);
    Edit3 = edit(fontes, 2, digitos);
    btnInduso = botaoPesquisa(fontes);
    btnfongrupo = botaoPesquisa(fontes);
    btnfoncodigo = botaoPesquisa(fontes);
    const struct {
        const char* rotulo;
        QLineEdit* e;
        QToolButton* b;
    } linhasFonte[] = {
        {"Idu:", Edit1, btnInduso}, {"Gru:", Edit2, btnfongrupo}, {"Cód:", Edit3, btnfoncodigo}};
    for (const auto& f : linhasFonte) {
        lf->addWidget(new QLabel(QString::fromUtf8(f.rotulo), fontes));
        lf->addWidget(f.e);
        lf->addWidget(f.b);
    }
    la3 = new QLabel(fontes);
    // Stretch factor 1 lets la3 take the spare width of the row.
    lf->addWidget(la3, 1);
    esquerda->addWidget(fontes);

    auto* aplicacao = new QGroupBox(QStringLiteral("Código de Aplicação"), this);
    auto* la = new QHBoxLayout(aplicacao);
    edVingrupo = edit(aplicacao, 3, digitos);
    edVinCodigo = edit(aplicacao, 3, digitos);
    la->addWidget(new QLabel(QStringLiteral("Grupo"), aplicacao));
    la->addWidget(edVingrupo);
    la->addWidget(new QLabel(QStringLiteral("Código"), aplicacao));
    la->addWidget(edVinCodigo);
    la->addWidget(botaoPesquisa(aplicacao));  // btnconsultaPre: no action
    esquerda->addWidget(aplicacao);

    auto* linhaFundo = new QHBoxLayout;
    auto* fundo = new QGroupBox(QStringLiteral("Fundo"), this);
    auto* lfu = new QHBoxLayout(fundo);
    editfundo = edit(fundo, 2, digitos);
    btnpesquisafundo = botaoPesquisa(fundo);
    lfu->addWidget(editfundo);
    lfu->addWidget(btnpesquisafundo);
    linhaFundo->addWidget(fundo);
    auto* fornecedor = new QGroupBox(QStringLiteral("Fornecedor"), this);
    auto* lfo = new QHBoxLayout(fornecedor);
    // The supplier range allows up to 9 digits at each end.
    Defor = edit(fornecedor, 9, digitos);
    AteFor = edit(fornecedor, 9, digitos);
    btnconsfor = botaoPesquisa(fornecedor);
    SpeedButton5 = botaoPesquisa(fornecedor);
    lfo->addWidget(new QLabel(QStringLiteral("De:"), fornecedor));
    lfo->addWidget(Defor);
    lfo->addWidget(btnconsfor);
    lfo->addWidget(new QLabel(QStringLiteral("Até"), fornecedor));
    lfo->addWidget(AteFor);
    lfo->addWidget(SpeedButton5);
    linhaFundo->addWidget(fornecedor, 1);
    esquerda->addLayout(linhaFundo);

    auto* titulo = new QGroupBox(QStringLiteral("Título opcional para o Relatório"), this);
    auto* ltit = new QHBoxLayout(titulo);
    EDTIT = edit(titulo);
    ltit->addWidget(EDTIT);
    esquerda->addWidget(titulo);

    // Right column.
    auto* folha = new QGroupBox(QStringLiteral("N º do ID Folha"), this);
    auto* lfl = new QHBoxLayout(folha);
    edIDFolhaDe = edit(folha, 9, digitos);
    edIDFolhaAte = edit(folha, 9, digitos);
    lfl->addWidget(new QLabel(QStringLiteral("De:"), folha));
    lfl->addWidget(edIDFolhaDe);
    lfl->addWidget(new QLabel(QStringLiteral("Até:"), folha));
    lfl->addWidget(edIDFolhaAte);
    direita->addWidget(folha);
    auto* linhaCpf = new QHBoxLayout;
    linhaCpf->addWidget(new QLabel(QStringLiteral("CPF:"), this));
    // Fourteen characters with no validator, room for a punctuated CPF such as "000.000.000-00".
    edCpf = edit(this, 14);
    linhaCpf->addWidget(edCpf);
    direita->addLayout(linhaCpf);
    auto* contas = new QHBoxLayout;
    auto* debito = new QGroupBox(QStringLiteral("Conta Débito (PCASP)"), this);
    edContaDebito = edit(debito, 30);
    (new QHBoxLayout(debito))->addWidget(edContaDebito);
    auto* credito = new QGroupBox(QStringLiteral("Conta Crédito (PCASP)"), this);
    edContaCredito = edit(credito, 30);
    (new QHBoxLayout(credito))->addWidget(edContaCredito);
    contas->addWidget(debito);
    contas->addWidget(credito);
    direita->addLayout(contas);
    auto* tiposFicha = new QHBoxLayout;
    ORC = new QCheckBox(QStringLiteral("ORÇAMENTÁRIA"), this);
    // ORÇAMENTÁRIA starts checked; EXTRA and RESTOS start unchecked.
    ORC->setChecked(true);
    EXTRA = new QCheckBox(QStringLiteral("EXTRA ORÇAMENT."), this);
    RESTOS = new QCheckBox(QStringLiteral("RESTOS À PAGAR"), this);
    tiposFicha->addWidget(ORC);
    tiposFicha->addWidget(EXTRA);
    tiposFicha->addWidget(RESTOS);
    direita->addLayout(tiposFicha);
    auto* incorpa = new QHBoxLayout;
    CkIncorpa = new QCheckBox(QStringLiteral("Mostrar apenas os Incorporáveis"), this);
    incorpa->addWidget(CkIncorpa);
    incorpa->addWidget(new QLabel(QStringLiteral(" no Patrimônio"), this));
    incorpa->addStretch(1);
    direita->addLayout(incorpa);
    auto* opcoes = new QHBoxLayout;
    ckProdu = new QCheckBox(QStringLiteral("Exibir Discriminação"), this);
    checkempenhos = new QCheckBox(QStringLiteral("Mostrar Empenhos"), this);
    // Starts checked, like the default of mostrarEmpenhos in OpcoesListagem.
    checkempenhos->setChecked(true);
    opcoes->addWidget(ckProdu);
    opcoes->addWidget(checkempenhos);
    direita->addLayout(opcoes);

    m_escopo = new EscopoEntidade(
        QString(),
        {QStringLiteral("Consolidado"), QStringLiteral("Entidade   "), QStringLiteral("Grupo      ")}, this);
    // The members passed here are used right after this call, so expoe must fill them with the
    // scope's inner widgets.
    m_escopo->expoe(REntidade, PAINELEMPRESA, editempresa, SpeedButton1, LABELEMPRESA, PAINELGRUPO, edgrupo,
                    spGrupo, LBLGRUPO);
    // Company and group codes are limited to 9 digits.
    for (QLineEdit* e : {editempresa, edgrupo}) {
        e->setMaxLength(9);
        e->setValidator(digitos);
    }
    direita->addWidget(m_escopo);

    auto* agrupar = new QGroupBox(QStringLiteral("Agrupar por"), this);
    auto* lag = new QGridLayout(agrupar);
    // Each of the six combos starts with one empty item, and only the first is visible. Opening
    // combo n loads its items through CarregaComboBox(n + 1), with levels counted from 1.
    for (int n = 0; n < 6; ++n) {
        lag->addWidget(new QLabel(QStringLiteral("%1- ").arg(n + 1), agrupar), n, 0);
        CboAgrupa[n] = new ComboAgrupa(agrupar);
        CboAgrupa[n]->addItem(QString());
        CboAgrupa[n]->aoAbrir = [this, n] { CarregaComboBox(n + 1); };
        CboAgrupa[n]->setVisible(n == 0);
        lag->addWidget(CboAgrupa[n], n, 1);
        // Only levels 1 to 5 react to a choice, so picking in the sixth combo calls no
        // CboAgrupaChange.
        if (n < 5)
            connect(CboAgrupa[n], &QComboBox::activated, this, [this, n] { CboAgrupaChange(n + 1); });
    }
    btngrupo = new QPushButton(QStringLiteral("Limpar Agrupamento"), agrupar);
    lag->addWidget(btngrupo, 6, 1);
    direita->addWidget(agrupar);
    direita->addStretch(1);

    auto* botoes = new QHBoxLayout;
    BtnLayout = new QPushButton(QStringLiteral("&Layout "), this);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btncancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    // Escape triggers Cancel; the '&' in each caption sets its Alt mnemonic.
    btncancel->setShortcut(Qt::Key_Escape);
    botoes->addWidget(BtnLayout);
    botoes->addStretch(1);
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);
    raiz->addLayout(botoes);

    // Enter and the arrows move between the edits of the filters.
    for (QWidget* w :
         std::initializer_list<QWidget*>{DATAINICIAL->edit(), DATAFINAL->edit(), Editlocal, editfuncional,
                                         editcategoria, Defor, AteFor, edIDFolhaDe, edIDFolhaAte, edVingrupo,
                                         edVinCodigo, editempresa, edgrupo, editfundo, Edit1, Edit2, Edit3})
        w->installEventFilter(this);

    // Takes a member-function pointer and returns a slot that calls it inside shell::ui::guarded,
    // with this window passed to it.
    auto guarda = [this](auto f) {
        return [this, f] { shell::ui::guarded([this, f] { (this->*f)(); }, this); };
    };
    connect(editempresa, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::editempresaExit));
    connect(edgrupo, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::edgrupoExit));
    connect(Defor, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::DeforExit));
    connect(AteFor, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::AteForExit));
    connect(edIDFolhaDe, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::edIDFolhaDeExit));
    connect(edIDFolhaAte, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::edIDFolhaAteExit));
    connect(DATAINICIAL->edit(), &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::DATAINICIALExit));
    connect(DATAFINAL->edit(), &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::DATAFINALExit));
    connect(Edit1, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::Edit1Exit));
    connect(Edit2, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::Edit2Exit));
    connect(Edit3, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::Edit3Exit));
    connect(edVingrupo, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::edVingrupoExit));
    connect(edVinCodigo, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::edVinCodigoExit));
    connect(editfundo, &QLineEdit::editingFinished, this, guarda(&TFrmEmpPorCod::editfundoExit));
    connect(SpeedButton1, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::SpeedButton1Click));
    connect(spGrupo, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::spGrupoClick));
    connect(btnconsfor, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::btnconsforClick));
    connect(SpeedButton5, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::SpeedButton5Click));
    connect(SpeedButton2, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::SpeedButton4Click));
    connect(btnInduso, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::btnIndusoClick));
    connect(btnfongrupo, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::btnfongrupoClick));
    connect(btnfoncodigo, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::btnfoncodigoClick));
    connect(btnpesquisafundo, &QToolButton::clicked, this, guarda(&TFrmEmpPorCod::btnpesquisafundoClick));
    // This handler is connected directly, without guarded.
    connect(btngrupo, &QPushButton::clicked, this, [this] { btngrupoClick(); });
    connect(BtnImprimir, &QPushButton::clicked, this, guarda(&TFrmEmpPorCod::BtnImprimirClick));
    connect(BtnLayout, &QPushButton::clicked, this, guarda(&TFrmEmpPorCod::BtnLayoutClick));
    // Cancel closes the window through QDialog::reject.
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace karvo::reports
