// The annex chooser's window: controls and layout. Events in UAnexosEventos.cpp, the print in
// UAnexosImprimir.cpp.
#include "reports/chooser/UAnexos.h"

#include "reports/chooser/CatalogoAnexos.h"
#include "reports/entry/DadosAnexos.h"
#include "shell/ServicosRelatorio.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace karvo::reports {

namespace {

// A function-local static, so every call shares one pointer; QPointer becomes null by itself when
// the widget is deleted (the chooser deletes itself on close), so FrmAnexos never hands out a
// dangling pointer.
QPointer<TFrmAnexos>& instancia() {
    static QPointer<TFrmAnexos> frm;
    return frm;
}

QLabel* rotulo(const QString& texto, QWidget* parent) {
    return new QLabel(texto, parent);
}

}  // namespace

// Returns the most recently constructed chooser that is still alive, or null when none is.
TFrmAnexos* FrmAnexos() {
    return instancia().data();
}

// The report services are built over the same TDM and owned by the chooser. The window registers
// itself as the open chooser only after montaTela has created every control.
TFrmAnexos::TFrmAnexos(shell::TDM& dm, QWidget* parent)
    : Janela(parent), m_dm(dm), m_servicos(std::make_unique<shell::ServicosRelatorio>(dm)) {
    setObjectName(QStringLiteral("FrmAnexos"));
    setWindowTitle(QStringLiteral("Anexos"));
    setAttribute(Qt::WA_DeleteOnClose);
    montaTela();
    instancia() = this;
}

// Clears the registration only when it still points here, so destroying an older chooser does not
// unregister a newer one.
TFrmAnexos::~TFrmAnexos() {
    if (instancia() == this)
        instancia() = nullptr;
}

// Without a runner, the dialog runs its own event loop. The returned code (for example
// QDialog::Accepted) is what the pick-list handlers test.
int TFrmAnexos::executaModal(QDialog& dialog) {
    return m_modal ? m_modal(dialog) : dialog.exec();
}

QWidget* TFrmAnexos::montaTopo() {
    auto* topo = new QWidget(this);

    GroupMES = new QGroupBox(QStringLiteral("  Mês de Referência  "), topo);
    EdtMes = new QComboBox(GroupMES);
    EdtMes->setObjectName(QStringLiteral("EdtMes"));
    // Twelve visible items, so the full month list opens without a scroll bar.
    EdtMes->setMaxVisibleItems(12);
    CheckData = new QCheckBox(QStringLiteral("Exibir data de Impressão nos Relatórios "), GroupMES);
    CheckUltimaData =
        new QCheckBox(QStringLiteral("Exibir data de Assinatura do Mês de Referência"), GroupMES);
    // The signature date starts ticked and the print date unticked.
    CheckUltimaData->setChecked(true);
    auto* mes = new QVBoxLayout(GroupMES);
    mes->addWidget(EdtMes);
    mes->addWidget(CheckData);
    mes->addWidget(CheckUltimaData);

    RgEntidadeBox = new QGroupBox(QStringLiteral("  Entidade  "), topo);
    RgEntidade = new QButtonGroup(RgEntidadeBox);
    auto* opcoes = new QHBoxLayout;
    const QString itens[] = {QStringLiteral("Consolidado"), QStringLiteral("Entidade"),
                             QStringLiteral("Grupo")};
    // Button ids are the loop indices 0, 1, 2 in the order of the texts, so kConsolidado,
    // kEntidade and kGrupo must be these same indices for button(), checkedId() and
    // RgEntidadeClick to agree.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(itens[i], RgEntidadeBox);
        RgEntidade->addButton(b, i);
        opcoes->addWidget(b);
    }
    // Consolidado is the starting choice, which matches both code panels being hidden below.
    RgEntidade->button(kConsolidado)->setChecked(true);

    PAINELEMPRESA = new QWidget(RgEntidadeBox);
    PAINELEMPRESA->setObjectName(QStringLiteral("PAINELEMPRESA"));
    EdtEmpresa = new QLineEdit(PAINELEMPRESA);
    EdtEmpresa->setObjectName(QStringLiteral("EdtEmpresa"));
    // Digits only, of any length; empty text passes, and the exit handler then does nothing.
    EdtEmpresa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdtEmpresa));
    EdtEmpresa->setMaximumWidth(80);
    spEntidade = new QToolButton(PAINELEMPRESA);
    spEntidade->setText(QStringLiteral("..."));
    spEntidade->setToolTip(QStringLiteral("Consulta tabela de Entidades"));
    NomeEmpresa = new QLabel(PAINELEMPRESA);
    auto* pe = new QHBoxLayout(PAINELEMPRESA);
    pe->setContentsMargins(0, 0, 0, 0);
    pe->addWidget(rotulo(QStringLiteral("Entidade"), PAINELEMPRESA));
    pe->addWidget(EdtEmpresa);
    pe->addWidget(spEntidade);
    pe->addWidget(NomeEmpresa, 1);

    PAINELGRUPO = new QWidget(RgEntidadeBox);
    PAINELGRUPO->setObjectName(QStringLiteral("PAINELGRUPO"));
    EdtGrupo = new QLineEdit(PAINELGRUPO);
    EdtGrupo->setObjectName(QStringLiteral("EdtGrupo"));
    EdtGrupo->setMaximumWidth(80);
    spGrupo = new QToolButton(PAINELGRUPO);
    spGrupo->setText(QStringLiteral("..."));
    spGrupo->setToolTip(QStringLiteral("Consulta tabela de Grupo de Entidades"));
    NomeGrupo = new QLabel(PAINELGRUPO);
    auto* pg = new QHBoxLayout(PAINELGRUPO);
    pg->setContentsMargins(0, 0, 0, 0);
    pg->addWidget(rotulo(QStringLiteral("Grupo de Entidade"), PAINELGRUPO));
    pg->addWidget(EdtGrupo);
    pg->addWidget(spGrupo);
    pg->addWidget(NomeGrupo, 1);
    // Both panels start hidden; RgEntidadeClick shows the one that belongs to the chosen kind.
    PAINELEMPRESA->hide();
    PAINELGRUPO->hide();

    auto* ent = new QVBoxLayout(RgEntidadeBox);
    ent->addLayout(opcoes);
    ent->addWidget(PAINELEMPRESA);
    ent->addWidget(PAINELGRUPO);

    GrupoVinculo = new QGroupBox(QStringLiteral("  Vinculo Receita/Despesa  "), topo);
    QFont negrito = font();
    negrito.setBold(true);
    EdVingrupo = new QLineEdit(GrupoVinculo);
    EdVinCodigo = new QLineEdit(GrupoVinculo);
    EdVingrupo->setObjectName(QStringLiteral("EdVingrupo"));
    EdVinCodigo->setObjectName(QStringLiteral("EdVinCodigo"));
    for (QLineEdit* e : {EdVingrupo, EdVinCodigo}) {
        // At most three digits, and empty is accepted, which lets EdVingrupoExit reach its
        // clearing branch.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
        e->setMaxLength(3);
        e->setFont(negrito);
        e->setMaximumWidth(50);
    }
    LGRUPO = new QLabel(GrupoVinculo);
    LCODIGO = new QLabel(GrupoVinculo);
    btnConsultaPre = new QToolButton(GrupoVinculo);
    btnConsultaPre->setText(QStringLiteral("..."));
    auto* vin = new QGridLayout(GrupoVinculo);
    vin->addWidget(rotulo(QStringLiteral("Grupo"), GrupoVinculo), 0, 0);
    vin->addWidget(EdVingrupo, 0, 1);
    vin->addWidget(btnConsultaPre, 0, 2);
    vin->addWidget(LGRUPO, 0, 3);
    vin->addWidget(rotulo(QStringLiteral("Codigo"), GrupoVinculo), 1, 0);
    vin->addWidget(EdVinCodigo, 1, 1);
    vin->addWidget(LCODIGO, 1, 3);
    vin->setColumnStretch(3, 1);

    btnDigita = new QPushButton(QStringLiteral("Digitação"), topo);
    btnDigita->setObjectName(QStringLiteral("btnDigita"));
    // Hidden until CheckAnexosClick finds a row of the Anexos list with a data-entry window.
    btnDigita->hide();
    btnAssinaturas = new QPushButton(QStringLiteral("Assinaturas"), topo);
    btnAssinaturas->setObjectName(QStringLiteral("btnAssinaturas"));

    auto* linha = new QHBoxLayout(topo);
    linha->addWidget(GroupMES);
    linha->addWidget(RgEntidadeBox, 1);
    linha->addWidget(GrupoVinculo, 1);
    linha->addStretch(0);
    linha->addWidget(btnDigita, 0, Qt::AlignTop);
    linha->addWidget(btnAssinaturas, 0, Qt::AlignTop);
    return topo;
}

// Adds one item per catalog row, in catalog order, so a list row index is also the index into the
// catalog list; CheckAnexosClick and btnDigitaClick rely on this when they call at(row).
QListWidget* TFrmAnexos::montaLista(const QList<LinhaAnexo>& linhas, const QString& nome) {
    auto* lista = new QListWidget(this);
    lista->setObjectName(nome);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const LinhaAnexo& l : linhas) {
        auto* item = new QListWidgetItem(l.caption, lista);
        // Every row starts unticked, and setting a check state is what makes the tick box appear.
        item->setCheckState(Qt::Unchecked);
        if (l.desabilitada) {
            // Grey and its tick fixed, but it can still be selected (and then refused).
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setForeground(Qt::gray);
        } else {
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        }
    }
    // The click is connected as well as the row change, because clicking the row that is already
    // current does not change currentRow but must still redo the ticks and messages.
    connect(lista, &QListWidget::itemClicked, this, [this, lista] { CheckAnexosClick(lista); });
    connect(lista, &QListWidget::currentRowChanged, this, [this, lista] { CheckAnexosClick(lista); });
    // A click on the tick box toggles the tick without moving the selection: the row whose box was
    // clicked becomes the chosen one (the tick then follows it).
    connect(lista, &QListWidget::itemChanged, this, [this, lista](QListWidgetItem* item) {
        if (m_sincronizando)
            return;
        if (lista->currentItem() != item || !item->isSelected())
            lista->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        CheckAnexosClick(lista);
    });
    return lista;
}

void TFrmAnexos::montaTela() {
    // Tabs are added in the order of AbaAnexos, so listaAtiva can map the current index to its
    // list.
    PageGeral = new QTabWidget(this);
    PageGeral->setObjectName(QStringLiteral("PageGeral"));
    CheckAnexosINS = montaLista(linhasAnexos(), QStringLiteral("CheckAnexosINS"));
    CheckAnexosBAL = montaLista(linhasBalancetes(), QStringLiteral("CheckAnexosBAL"));
    CheckAnexosLRF = montaLista(linhasLrf(), QStringLiteral("CheckAnexosLRF"));
    const QString abas[] = {QStringLiteral("Anexos (I.N. 35/2011)"), QStringLiteral("Balancetes Mensais"),
                            QStringLiteral("LRF - Simples")};
    const QString cabecalhos[] = {QStringLiteral("Prestação de Contas Mensal - Instrução Normativa 035/2011"),
                                  QStringLiteral("Balancetes Mensais"), QStringLiteral("LRF - Simples")};
    QListWidget* listas[] = {CheckAnexosINS, CheckAnexosBAL, CheckAnexosLRF};
    // The three arrays share an index: tab i shows header i above list i.
    for (int i = 0; i < 3; ++i) {
        auto* pagina = new QWidget(PageGeral);
        auto* cab = new QLabel(cabecalhos[i], pagina);
        QFont f = cab->font();
        f.setBold(true);
        cab->setFont(f);
        auto* l = new QVBoxLayout(pagina);
        l->addWidget(cab);
        l->addWidget(listas[i], 1);
        PageGeral->addTab(pagina, abas[i]);
    }

    LabMensagem = new QLabel(this);
    LabMensagem->setObjectName(QStringLiteral("LabMensagem"));
    LabMensagem->setWordWrap(true);
    // Red bold text, used for the hints about reports served elsewhere.
    LabMensagem->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(LabMensagem, 1);
    rodape->addWidget(btnImprimir);
    rodape->addWidget(btnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(montaTopo());
    layout->addWidget(PageGeral, 1);
    layout->addLayout(rodape);

    // Months, because the first tab is Anexos; PageGeralTabClick swaps in bimesters on the LRF
    // tab.
    preencheMeses(false);

    // Only these four edits get the Enter and arrow navigation of eventFilter.
    for (QLineEdit* e : {EdtEmpresa, EdtGrupo, EdVingrupo, EdVinCodigo})
        e->installEventFilter(this);
    // The signals are connected only after every control exists; the lambdas drop the signal
    // arguments.
    connect(PageGeral, &QTabWidget::currentChanged, this, [this] { PageGeralTabClick(); });
    connect(RgEntidade, &QButtonGroup::idClicked, this, [this] { RgEntidadeClick(); });
    connect(EdtEmpresa, &QLineEdit::editingFinished, this, [this] { EdtEmpresaExit(); });
    connect(EdtGrupo, &QLineEdit::editingFinished, this, [this] { EdtGrupoExit(); });
    connect(EdVingrupo, &QLineEdit::editingFinished, this, [this] { EdVingrupoExit(); });
    connect(EdVinCodigo, &QLineEdit::editingFinished, this, [this] { EdVinCodigoExit(); });
    connect(spEntidade, &QToolButton::clicked, this, [this] { spEntidadeClick(); });
    connect(spGrupo, &QToolButton::clicked, this, [this] { spGrupoClick(); });
    connect(btnConsultaPre, &QToolButton::clicked, this, [this] { btnConsultaPreClick(); });
    connect(btnAssinaturas, &QPushButton::clicked, this, [this] { btnAssinaturasClick(); });
    connect(btnDigita, &QPushButton::clicked, this, [this] { btnDigitaClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
}

// Refills the combo and selects its first entry each time. Example: with "05 - MAIO" chosen,
// moving to LRF shows "1º Bimestre", and moving back shows "01 - JANEIRO".
void TFrmAnexos::preencheMeses(bool bimestres) {
    static const QStringList meses{
        QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
        QStringLiteral("04 - ABRIL"),   QStringLiteral("05 - MAIO"),      QStringLiteral("06 - JUNHO"),
        QStringLiteral("07 - JULHO"),   QStringLiteral("08 - AGOSTO"),    QStringLiteral("09 - SETEMBRO"),
        QStringLiteral("10 - OUTUBRO"), QStringLiteral("11 - NOVEMBRO"),  QStringLiteral("12 - DEZEMBRO")};
    static const QStringList bimestresLrf{QStringLiteral("1º Bimestre"), QStringLiteral("2º Bimestre"),
                                          QStringLiteral("3º Bimestre"), QStringLiteral("4º Bimestre"),
                                          QStringLiteral("5º Bimestre"), QStringLiteral("6º Bimestre")};
    EdtMes->clear();
    EdtMes->addItems(bimestres ? bimestresLrf : meses);
    EdtMes->setCurrentIndex(0);
}

int TFrmAnexos::RgEntidadeItemIndex() const {
    const int id = RgEntidade->checkedId();
    // checkedId is -1 when no button is checked, and that case reads as Consolidado.
    return id < 0 ? kConsolidado : id;
}

QListWidget* TFrmAnexos::listaAtiva() const {
    switch (PageGeral->currentIndex()) {
        case kAbaBalancetes:
            return CheckAnexosBAL;
        case kAbaLrf:
            return CheckAnexosLRF;
        // Any other index, including -1 when there is no tab, falls back to the Anexos list.
        default:
            return CheckAnexosINS;
    }
}

// Returning true consumes the key, so the edit never sees Return. Its editingFinished then comes
// from losing focus when focusNextChild moves on.
bool TFrmAnexos::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Down move to the next control, Up to the previous one.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace karvo::reports
