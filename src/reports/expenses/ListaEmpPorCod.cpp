#include "reports/expenses/ListaEmpPorCod.h"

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

namespace {

void atencao(const QString& texto, QWidget* parent) {
    MessageBox::show(
        {QMessageBox::NoIcon, QStringLiteral("Atenção"), texto, QMessageBox::Ok, QMessageBox::Ok, {}},
        parent);
}

std::optional<qint64> numero(const QString& t) {
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QToolButton* botaoPesquisa(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    return b;
}

QStringList marcados(const QListWidget* lista) {
    QStringList out;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->checkState() == Qt::Checked)
            out << lista->item(i)->text();
    }
    return out;
}

void preencheMarcavel(QListWidget* lista, const QStringList& itens) {
    lista->clear();
    for (const QString& t : itens) {
        auto* item = new QListWidgetItem(t, lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

}  // namespace

void ComboAgrupa::showPopup() {
    if (aoAbrir)
        aoAbrir();
    QComboBox::showPopup();
}

TFrmEmpPorCod::TFrmEmpPorCod(shell::ServicosRelatorio& servicos, QWidget* owner)
    : QDialog(owner), m_servicos(servicos), m_listagem(servicos, QStringLiteral("FrmEmpPorCod")) {
    setObjectName(QStringLiteral("FrmEmpPorCod"));
    setWindowTitle(QStringLiteral("Lista de Despesa por Local/Func/Cat"));
    montaTela();
    FormCreate();
}

TFrmEmpPorCod::~TFrmEmpPorCod() = default;

void TFrmEmpPorCod::abre(shell::ServicosRelatorio& servicos, const ContextoImpressao&, int, QWidget* owner,
                         const ExecutaModal& modal) {
    TFrmEmpPorCod janela(servicos, owner);
    janela.setModalRunner(modal);
    if (modal)
        modal(janela);
    else
        janela.exec();
}

void TFrmEmpPorCod::montaTela() {
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("   LISTAGEM POR LOCAL/FUNC./CAT."), this));
    auto* colunas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);
    raiz->addLayout(colunas);
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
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
    const char* const tipos[] = {"Empenhado", "Liquidado", "Pago"};
    for (int i = 0; i < 3; ++i) {
        Tipo[i] = new QRadioButton(QString::fromLatin1(tipos[i]), tipo);
        lt->addWidget(Tipo[i]);
    }
    Tipo[0]->setChecked(true);
    linha1->addWidget(tipo);
    auto lista = [this, linha1](const QString& titulo) {
        auto* g = new QGroupBox(titulo, this);
        auto* l = new QVBoxLayout(g);
        auto* w = new QListWidget(g);
        l->addWidget(w);
        linha1->addWidget(g);
        return w;
    };
    ENS = lista(QStringLiteral("Tipo Ficha"));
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
    for (int i = 0; i < 3; ++i) {
        lc->addWidget(new QLabel(QString::fromLatin1(linhasClassif[i].rotulo), classif), i, 0);
        lc->addWidget(linhasClassif[i].e, i, 1);
        lc->addWidget(linhasClassif[i].b, i, 2);
    }
    esquerda->addWidget(classif);

    auto* fontes = new QGroupBox(QStringLiteral("Fontes de Recurso"), this);
    auto* lf = new QHBoxLayout(fontes);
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
    checkempenhos->setChecked(true);
    opcoes->addWidget(ckProdu);
    opcoes->addWidget(checkempenhos);
    direita->addLayout(opcoes);

    m_escopo = new EscopoEntidade(
        QString(),
        {QStringLiteral("Consolidado"), QStringLiteral("Entidade   "), QStringLiteral("Grupo      ")}, this);
    m_escopo->expoe(REntidade, PAINELEMPRESA, editempresa, SpeedButton1, LABELEMPRESA, PAINELGRUPO, edgrupo,
                    spGrupo, LBLGRUPO);
    for (QLineEdit* e : {editempresa, edgrupo}) {
        e->setMaxLength(9);
        e->setValidator(digitos);
    }
    direita->addWidget(m_escopo);

    auto* agrupar = new QGroupBox(QStringLiteral("Agrupar por"), this);
    auto* lag = new QGridLayout(agrupar);
    for (int n = 0; n < 6; ++n) {
        lag->addWidget(new QLabel(QStringLiteral("%1- ").arg(n + 1), agrupar), n, 0);
        CboAgrupa[n] = new ComboAgrupa(agrupar);
        CboAgrupa[n]->addItem(QString());
        CboAgrupa[n]->aoAbrir = [this, n] { CarregaComboBox(n + 1); };
        CboAgrupa[n]->setVisible(n == 0);
        lag->addWidget(CboAgrupa[n], n, 1);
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
    connect(btngrupo, &QPushButton::clicked, this, [this] { btngrupoClick(); });
    connect(BtnImprimir, &QPushButton::clicked, this, guarda(&TFrmEmpPorCod::BtnImprimirClick));
    connect(BtnLayout, &QPushButton::clicked, this, guarda(&TFrmEmpPorCod::BtnLayoutClick));
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmEmpPorCod::FormCreate() {
    db::Connection& c = m_servicos.dm().Conexao();
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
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
    setWindowTitle(QStringLiteral("VORNIS (") + shell::GetBuildInfo() + u')');
    if (editcategoria->inputMask().isEmpty())
        editcategoria->setInputMask(QStringLiteral("0.0.00.00.00.00;_"));
}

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

void TFrmEmpPorCod::CboAgrupaChange(int n) {
    if (CboAgrupa[n - 1]->currentText().isEmpty()) {
        LimpaCombo(n);
        for (int k = n; k < 6; ++k)
            CboAgrupa[k]->hide();
    } else if (n < 6) {
        CboAgrupa[n]->show();
    }
}

void TFrmEmpPorCod::LimpaCombo(int n) {
    for (int k = n - 1; k < 6; ++k) {
        const QSignalBlocker bloqueio(CboAgrupa[k]);
        CboAgrupa[k]->clear();
        CboAgrupa[k]->addItem(QString());
    }
}

void TFrmEmpPorCod::btngrupoClick() {
    LimpaCombo(1);
    for (int k = 1; k < 6; ++k)
        CboAgrupa[k]->hide();
}

// ---- exits

bool TFrmEmpPorCod::existe(const QString& sql, const QVariantList& params, QVariant* primeiro) {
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

void TFrmEmpPorCod::editempresaExit() {
    saidaCodigo(m_servicos.dm(), CodigoDigitado::Empresa, *editempresa, *LABELEMPRESA, m_saindo,
                [this] { SpeedButton1Click(); });
}

void TFrmEmpPorCod::edgrupoExit() {
    saidaCodigo(m_servicos.dm(), CodigoDigitado::Grupo, *edgrupo, *LBLGRUPO, m_saindo,
                [this] { spGrupoClick(); });
}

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

void TFrmEmpPorCod::AteForExit() {
    if (m_saindo)
        return;
    const QScopedValueRollback guarda(m_saindo, true);
    const QString t = AteFor->text().trimmed();
    if (t.isEmpty())
        return;
    const auto codigo = numero(t);
    if (!codigo || !existe(QStringLiteral("SELECT CODIF FROM DESFOR A WHERE A.CODIF = ?"), {*codigo})) {
        SpeedButton5Click();
        AteFor->setFocus();
    }
    const auto de = numero(Defor->text());
    const auto ate = numero(AteFor->text());
    if (de && ate && *ate < *de)
        AteFor->setText(Defor->text());
}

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
    if (!t.isEmpty() &&
        !existe(QStringLiteral("select nomeAbreviado from cadfundo where fundo = cast(? as varchar(%1))")
                    .arg(t.size()),
                {t}))
        btnpesquisafundoClick();
}

// ---- lookups

void TFrmEmpPorCod::SpeedButton1Click() {
    TFrmPesquisaEmpresa pesquisa(m_servicos.dm(), this);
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
    if (executaModal(pesquisa) == QDialog::Accepted && !pesquisa.valor(QStringLiteral("CODLO")).isNull())
        Editlocal->setText(pesquisa.valor(QStringLiteral("CODLO")).toString());
}

void TFrmEmpPorCod::pesquisaClassificacao(QLineEdit* edit, const QStringList& itens,
                                          const QList<QPair<int, int>>& posicoes) {
    TRzID escolha(QStringLiteral("Definição da Pesquisa"),
                  QStringLiteral("Escolha o campo para pesquisa e clique \"OK\""), itens, this);
    if (executaModal(escolha) != QDialog::Accepted)
        return;
    const int i = escolha.escolha();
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
    if (executaModal(pesquisa) != QDialog::Accepted || pesquisa.valor(coluna).isNull())
        return false;
    destino->setText(pesquisa.valor(coluna).toString());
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
    pesquisa.setModalRunner(m_modal);
    if (executaModal(pesquisa) == QDialog::Accepted && !pesquisa.fundo().isNull()) {
        editfundo->setText(pesquisa.fundo().toString());
        if (editfundo->isEnabled())
            editfundo->setFocus();
    }
}

// ---- print and layout

void TFrmEmpPorCod::BtnImprimirClick() {
    EscolhasListagem e;
    OpcoesListagem o;
    if (escolhas(e, o))
        m_listagem.imprime(e, o, this, this);
}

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
    e.escopo = static_cast<EscopoListagem>(REntidadeItemIndex());
    e.empresa = editempresa->text();

    for (ComboAgrupa* c : CboAgrupa)
        o.niveis << c->currentText();
    o.discriminacao = ckProdu->isChecked();
    o.mostrarEmpenhos = checkempenhos->isChecked();
    o.grupoDescricao = LBLGRUPO->text();
    o.grupoCodigo = edgrupo->text();
    o.dataInicialTexto = DATAINICIAL->text();
    o.dataFinalTexto = DATAFINAL->text();
    o.titulo = EDTIT->text();
    o.cpf = edCpf->text();
    return true;
}

void TFrmEmpPorCod::BtnLayoutClick() {
    TdmRelatorios* store = dmRelatorios();
    if (!store)
        return;
    // The manager and the designer preview the layouts on the rows the window's choices give.
    EscolhasListagem e;
    OpcoesListagem o;
    if (escolhas(e, o))
        m_listagem.preparaLinhas(e, o, this);
    store->AbrirGerenciadorLayout(objectName(), QString(), m_listagem.RELATORIO(), m_listagem.RELATORIO(),
                                  this);
    m_listagem.fechaLinhas();
}

}  // namespace karvo::reports
