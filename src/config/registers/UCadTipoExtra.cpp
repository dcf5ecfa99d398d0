/*
 * Maintains TIPO_EXTRA, the table of type, subtype and breakdown codes for extra-budgetary fichas,
 * and can also link one of these codes to a ficha. A single dataset, m_sub, feeds the grid, the
 * binder and the register cycle, and saves go to TIPO_EXTRA keyed on CODIGO. While a record is
 * edited, leaving a field proposes the next free subtype or breakdown from MAX queries. Confirmar
 * checks the rules from RegrasTipoExtra before the cycle writes the row. In link mode the editing
 * parts are hidden, and a double click writes the chosen CODIGO into the extra table for Ficha and
 * Empresa, then accepts the dialog.
 */
#include "config/registers/UCadTipoExtra.h"

#include "config/lookups/ULocSubTipo.h"
#include "config/registers/RegrasTipoExtra.h"
#include "forms/Botoes.h"
#include "forms/FormKeys.h"
#include "forms/GradeCorrelacao.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// The close button's caption follows the cycle's state: Fechar in list state, Cancelar while
// editing.
const QString kFechar = QStringLiteral("Fecha&r");
const QString kCancelar = QStringLiteral("Cancela&r");

// The one value of a query on the table (values bound), or null.
QVariant valor(shell::TDM& dm, const QString& sql, const QVariantList& params) {
    // A read-only transaction, committed straight after the read, so each proposal sees the table
    // as it is now.
    db::Transaction tx(dm.Conexao(), db::Transaction::Mode::ReadOnly);
    const QVariant v = tx.scalar(sql, params);
    tx.commit();
    return v;
}

QString texto(const QVariant& v) {
    // Null or invalid becomes empty text, so a MAX(...)+1 over no matching rows leaves the field
    // blank.
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

}  // namespace

TFrmCadTipoExtra::TFrmCadTipoExtra(shell::TDM& dm, QWidget* parent)
    : Janela(parent), m_dm(dm), m_binder(&m_sub), m_ciclo(dm, m_sub) {
    setObjectName(QStringLiteral("FrmCadTipoExtra"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    // Writes go to TIPO_EXTRA and identify the row by CODIGO alone.
    m_sub.setUpdateTable({QStringLiteral("TIPO_EXTRA"), {QStringLiteral("CODIGO")}, {}, {}});

    auto* titulo = forms::faixaTitulo(
        QStringLiteral("Cadastro de Tipo, Sub Tipo e Desdobramento de Ficha Extra-Orçamentária"), this);
    LabFicha = new QLabel(this);
    LabFicha->setObjectName(QStringLiteral("LabFicha"));
    LabFicha->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));

    BtnIncluir =
        forms::botaoBarra(this, QStringLiteral("Incluir"), QStringLiteral("BtnIncluir"), QStyle::SP_FileIcon);
    BtnAlterar = forms::botaoBarra(this, QStringLiteral("Alterar"), QStringLiteral("BtnAlterar"),
                                   QStyle::SP_FileDialogDetailedView);
    BtnExcluir = forms::botaoBarra(this, QStringLiteral("Excluir"), QStringLiteral("BtnExcluir"),
                                   QStyle::SP_TrashIcon);
    BtnLocalizar = forms::botaoBarra(this, QStringLiteral("Localizar"), QStringLiteral("BtnLocalizar"),
                                     QStyle::SP_FileDialogContentsView);
    BtnAdicionar = forms::botaoBarra(this, QStringLiteral("Adicionar/Alterar"),
                                     QStringLiteral("BtnAdicionar"), QStyle::SP_FileDialogNewFolder);
    BtnConfirma = forms::botaoBarra(this, QStringLiteral("Confirmar"), QStringLiteral("BtnConfirma"),
                                    QStyle::SP_DialogApplyButton);
    BtnFechar = forms::botaoBarra(this, kFechar, QStringLiteral("BtnFechar"), QStyle::SP_DialogCloseButton);

    PanelCadastro = new QWidget(this);
    PanelCadastro->setObjectName(QStringLiteral("PanelCadastro"));
    CbTipo = new QComboBox(PanelCadastro);
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    // tipoEscolhido reads the type from the first two characters of the chosen item. PreencheCombo
    // maps CODTIPO 1..5 to the indices 0..4.
    CbTipo->addItems(tiposExtra());
    CbTipo->setCurrentIndex(-1);
    SubTipo = new QLineEdit(PanelCadastro);
    SubTipo->setObjectName(QStringLiteral("SubTipo"));
    SubTipo->setMaxLength(3);
    SubTipo->setMaximumWidth(60);
    SubTipo->setToolTip(textoRegraSubTipo());
    forms::acceptDigitsOnly(SubTipo);
    Descr_subTipo = new QLineEdit(PanelCadastro);
    Descr_subTipo->setObjectName(QStringLiteral("Descr_subTipo"));
    // Typed in capitals (the fixed descriptions the window writes keep theirs). Before the binding,
    // so the row gets the capitals.
    connect(Descr_subTipo, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Text already in capitals is left alone. Otherwise the cursor position is restored after
        // setText, which would move it to the end.
        if (texto == texto.toUpper())
            return;
        const int cursor = Descr_subTipo->cursorPosition();
        Descr_subTipo->setText(texto.toUpper());
        Descr_subTipo->setCursorPosition(cursor);
    });
    Desdobra = new QLineEdit(PanelCadastro);
    Desdobra->setObjectName(QStringLiteral("Desdobra"));
    Desdobra->setMaxLength(3);
    Desdobra->setMaximumWidth(60);
    forms::acceptDigitsOnly(Desdobra);
    Descr_desdobra = new QLineEdit(PanelCadastro);
    Descr_desdobra->setObjectName(QStringLiteral("Descr_desdobra"));
    // The type combo has no binding: CODTIPO is written by hand at Confirmar, and PreencheCombo
    // reads it back.
    m_binder.bind(SubTipo, QStringLiteral("CODSUBTIPO"));
    m_binder.bind(Descr_subTipo, QStringLiteral("DESCR_SUBTIPO"));
    m_binder.bind(Desdobra, QStringLiteral("CODDESDSUBTIPO"));
    m_binder.bind(Descr_desdobra, QStringLiteral("DESCR_DESDOBRA"));
    for (QWidget* w :
         {static_cast<QWidget*>(CbTipo), static_cast<QWidget*>(SubTipo), static_cast<QWidget*>(Descr_subTipo),
          static_cast<QWidget*>(Desdobra), static_cast<QWidget*>(Descr_desdobra)})
        forms::moveFocusWithKeys(w);
    auto* campos = new QGridLayout(PanelCadastro);
    campos->addWidget(new QLabel(QStringLiteral("Tipo"), PanelCadastro), 0, 0);
    campos->addWidget(CbTipo, 0, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Sub Tipo"), PanelCadastro), 1, 0);
    campos->addWidget(SubTipo, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Descrição do SubTipo"), PanelCadastro), 1, 2);
    campos->addWidget(Descr_subTipo, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Desdobram."), PanelCadastro), 2, 0);
    campos->addWidget(Desdobra, 2, 1);
    campos->addWidget(new QLabel(QStringLiteral("Descrição do Desdobramento"), PanelCadastro), 2, 2);
    campos->addWidget(Descr_desdobra, 2, 3);
    campos->setColumnStretch(3, 1);

    DBGrid = new forms::TDataGrid(&m_sub, this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setColumns(
        {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
         {QStringLiteral("CODTIPO"), QStringLiteral("Tipo")},
         {QStringLiteral("CODSUBTIPO"), QStringLiteral("SubTipo")},
         {QStringLiteral("CODDESDSUBTIPO"), QStringLiteral("Desdobram.")},
         {QStringLiteral("DESCR_SUBTIPO"), QStringLiteral("Descrição do SubTipo")},
         {QStringLiteral("DESCR_DESDOBRA"), QStringLiteral("Descrição do Desdobramento do SubTipo")}});
    MemoRegras = new QPlainTextEdit(textoRegras(), this);
    MemoRegras->setObjectName(QStringLiteral("MemoRegras"));
    MemoRegras->setReadOnly(true);
    MemoRegras->setMaximumWidth(330);
    LabDica = new QLabel(this);
    LabDica->setObjectName(QStringLiteral("LabDica"));

    auto* topo = new QHBoxLayout;
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnLocalizar})
        topo->addWidget(b);
    topo->addStretch(1);
    topo->addWidget(LabFicha);
    auto* meio = new QHBoxLayout;
    meio->addWidget(DBGrid, 1);
    meio->addWidget(MemoRegras);
    auto* base = new QHBoxLayout;
    base->addWidget(LabDica, 1);
    base->addWidget(BtnAdicionar);
    base->addWidget(BtnConfirma);
    base->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(topo);
    layout->addWidget(PanelCadastro);
    layout->addLayout(meio, 1);
    layout->addLayout(base);
    resize(1000, 600);

    // Each button runs its handler inside guarded.
    const auto liga = [this](QPushButton* b, void (TFrmCadTipoExtra::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }, this); });
    };
    liga(BtnIncluir, &TFrmCadTipoExtra::BtnIncluirClick);
    liga(BtnAlterar, &TFrmCadTipoExtra::BtnAlterarClick);
    liga(BtnExcluir, &TFrmCadTipoExtra::BtnExcluirClick);
    liga(BtnLocalizar, &TFrmCadTipoExtra::BtnLocalizarClick);
    liga(BtnAdicionar, &TFrmCadTipoExtra::BtnAdicionarClick);
    liga(BtnConfirma, &TFrmCadTipoExtra::BtnConfirmaClick);
    liga(BtnFechar, &TFrmCadTipoExtra::BtnFecharClick);
    // Choosing a type runs the same subtype proposal as leaving the combo.
    connect(CbTipo, &QComboBox::activated, this, [this] { guarded([this] { CbTipoExit(); }, this); });
    const auto aoSair = [this](QWidget* campo, void (TFrmCadTipoExtra::*handler)()) {
        // Runs only when the field is enabled and an edit is in progress, so leaving a field in
        // list state proposes nothing.
        forms::onExit(campo, [this, campo, handler] {
            if (campo->isEnabled() && m_ciclo.emEdicao())
                guarded([this, handler] { (this->*handler)(); }, this);
        });
    };
    aoSair(CbTipo, &TFrmCadTipoExtra::CbTipoExit);
    aoSair(SubTipo, &TFrmCadTipoExtra::SubTipoExit);
    aoSair(Descr_subTipo, &TFrmCadTipoExtra::Descr_subTipoExit);
    aoSair(Desdobra, &TFrmCadTipoExtra::DesdobraExit);
    // Each row change refreshes the fields and the type combo from the new current row.
    connect(DBGrid, &forms::TDataGrid::rowChanged, this, [this] {
        m_binder.refresh();
        PreencheCombo();
    });
    connect(DBGrid, &forms::TDataGrid::rowDoubleClicked, this,
            [this] { guarded([this] { DBGridDblClick(); }, this); });
    connect(&m_ciclo, &forms::CicloCadastro::estadoMudou, this,
            [this](forms::CicloCadastro::Estado estado) { mostraEstado(estado); });
}

TFrmCadTipoExtra::~TFrmCadTipoExtra() = default;

bool TFrmCadTipoExtra::modoCadastro() const {
    // The edit panel's visibility is what tells cadastro mode from link mode; modoVinculo and
    // BtnAdicionarClick switch it.
    return !PanelCadastro->isHidden();
}

void TFrmCadTipoExtra::modoVinculo() {
    // Link mode hides the editing buttons and the panel; BtnAdicionar can show them again.
    for (QWidget* w : {static_cast<QWidget*>(BtnIncluir), static_cast<QWidget*>(BtnAlterar),
                       static_cast<QWidget*>(BtnExcluir), static_cast<QWidget*>(BtnConfirma),
                       static_cast<QWidget*>(PanelCadastro)})
        w->setVisible(false);
}

// ---------------------------------------------------------------- modes

void TFrmCadTipoExtra::mostraEstado(forms::CicloCadastro::Estado estado) {
    // Any state other than Consulta counts as editing. The fields then get the normal input
    // background, the list buttons and the grid are locked, and the close button reads Cancelar.
    const bool edicao = estado != forms::CicloCadastro::Estado::Consulta;
    for (QWidget* campo :
         {static_cast<QWidget*>(CbTipo), static_cast<QWidget*>(SubTipo), static_cast<QWidget*>(Descr_subTipo),
          static_cast<QWidget*>(Desdobra), static_cast<QWidget*>(Descr_desdobra)}) {
        campo->setEnabled(edicao);
        QPalette p = campo->palette();
        p.setColor(QPalette::Base,
                   edicao ? palette().color(QPalette::Base) : shell::ui::disabledInputColor());
        campo->setPalette(p);
    }
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnLocalizar})
        b->setEnabled(!edicao);
    DBGrid->setEnabled(!edicao);
    BtnConfirma->setEnabled(edicao);
    BtnFechar->setEnabled(true);
    BtnFechar->setText(edicao ? kCancelar : kFechar);
    m_binder.setAutoEdit(edicao);
    // Back in list state, the combo is cleared with its signals blocked, so no proposal runs.
    if (!edicao) {
        const QSignalBlocker bloqueio(CbTipo);
        CbTipo->setCurrentIndex(-1);
    }
}

int TFrmCadTipoExtra::tipoEscolhido() const {
    // Returns 0 when no item is chosen. An item starting with "03" gives 3.
    return CbTipo->currentIndex() < 0 ? 0 : CbTipo->currentText().left(2).toInt();
}

void TFrmCadTipoExtra::escreve(QLineEdit* campo, const QVariant& valor) {
    campo->setText(texto(valor));
    // The value is committed to the current row at once, so a proposal reaches the dataset even if
    // the user never touches the field.
    m_binder.commitControl(campo);
}

void TFrmCadTipoExtra::limpaCampos() {
    for (QLineEdit* campo : {SubTipo, Descr_subTipo, Desdobra, Descr_desdobra})
        campo->clear();
    // Signals are blocked so clearing the type doesn't run the subtype proposal.
    const QSignalBlocker bloqueio(CbTipo);
    CbTipo->setCurrentIndex(-1);
}

void TFrmCadTipoExtra::informa(const QString& texto, QWidget* foco) {
    // informa and avisa differ only in the kind of box; both return focus to the field at fault.
    MessageBox::show({QMessageBox::Information, QString(), texto, QMessageBox::Ok, QMessageBox::Ok, {}},
                     this);
    if (foco)
        foco->setFocus();
}

void TFrmCadTipoExtra::avisa(const QString& texto, QWidget* foco) {
    MessageBox::showMessage(texto, this);
    if (foco)
        foco->setFocus();
}

// ---------------------------------------------------------------- opening and the list

void TFrmCadTipoExtra::FormShow() {
    // Starts in list state. The labels depend on the mode the caller chose before showing the
    // window; link mode names the Ficha.
    m_ciclo.consulta();
    if (modoCadastro()) {
        LabDica->setText(QStringLiteral("Clique 2 vezes na grade acima para alterar o código escolhido."));
        LabFicha->clear();
    } else {
        LabDica->setText(QStringLiteral(
            "Clique 2 vezes na grade acima para vincular o código escolhido a ficha selecionada."));
        LabFicha->setText(QStringLiteral("Vinculando na FICHA: \"") + Ficha + u'"');
    }
    FazSQL();
}

void TFrmCadTipoExtra::FazSQL() {
    m_sub.close();
    m_sub.setConnection(&m_dm.Conexao());
    // Rereads the whole table, ordered by its 2nd to 5th columns, and stands on the first row.
    m_sub.setCommandText(QStringLiteral("select * from tipo_extra te order by 2,3,4,5 "));
    m_sub.open();
    m_sub.first();
    DBGrid->resizeColumnsToContents();
    DBGrid->showCurrentRow();
    m_binder.refresh();
}

void TFrmCadTipoExtra::PreencheCombo() {
    const QSignalBlocker bloqueio(CbTipo);
    // A closed dataset or a null CODTIPO gives 0. Only 1..5 selects an item, so CODTIPO 3 selects
    // index 2 and anything else selects none.
    const int tipo = m_sub.isActive() && !m_sub.isNull(QStringLiteral("CODTIPO"))
                         ? m_sub.asInt(QStringLiteral("CODTIPO"))
                         : 0;
    CbTipo->setCurrentIndex(tipo >= 1 && tipo <= 5 ? tipo - 1 : -1);
}

void TFrmCadTipoExtra::PreencheDescricaoSubTipo() {
    // The subtype description is overwritten only when descricaoFixa returns a non-empty text;
    // otherwise the typed one stays.
    const QString fixa = descricaoFixa(tipoEscolhido(), SubTipo->text());
    if (!fixa.isEmpty())
        escreve(Descr_subTipo, fixa);
}

// ---------------------------------------------------------------- proposals while typing

void TFrmCadTipoExtra::CbTipoExit() {
    // A proposal is made on an insert, or on a change only when the subtype is empty. For example,
    // a type whose subtypes reach 4 is proposed 5. A type with no subtypes gets null, shown as
    // blank.
    const bool proposta =
        m_ciclo.estado() == forms::CicloCadastro::Estado::Inclusao ||
        (m_ciclo.estado() == forms::CicloCadastro::Estado::Alteracao && funcoes::Empty(SubTipo->text()));
    if (!proposta || tipoEscolhido() == 0)
        return;
    escreve(SubTipo,
            valor(m_dm,
                  QStringLiteral("Select Max(Coalesce(te.CodSubTipo,0))+1 as codigo from tipo_extra te "
                                 "where te.CodTipo = ?"),
                  {tipoEscolhido()}));
}

void TFrmCadTipoExtra::SubTipoExit() {
    // The same rule applies to the breakdown, and the fixed subtype description is applied first.
    const bool proposta =
        m_ciclo.estado() == forms::CicloCadastro::Estado::Inclusao ||
        (m_ciclo.estado() == forms::CicloCadastro::Estado::Alteracao && funcoes::Empty(Desdobra->text()));
    if (!proposta || tipoEscolhido() == 0 || funcoes::Empty(SubTipo->text()))
        return;
    PreencheDescricaoSubTipo();
    // Subtypes whose breakdowns are not numbered get 0. The others get the next free breakdown
    // within their type and subtype.
    if (!desdobramentoNumerado(tipoEscolhido(), SubTipo->text())) {
        escreve(Desdobra, 0);
        return;
    }
    escreve(Desdobra,
            valor(m_dm,
                  QStringLiteral("Select Max(Coalesce(te.CodDesdSubTipo,0))+1 as codigo from tipo_extra "
                                 "te where te.CodTipo = ? and te.CodSubTipo = ?"),
                  {tipoEscolhido(), SubTipo->text().toInt()}));
}

void TFrmCadTipoExtra::Descr_subTipoExit() {
    PreencheDescricaoSubTipo();
}

void TFrmCadTipoExtra::DesdobraExit() {
    // An empty breakdown description takes a copy of the subtype's description.
    if (funcoes::Empty(Descr_desdobra->text()) && !Descr_subTipo->text().isEmpty())
        escreve(Descr_desdobra, Descr_subTipo->text());
}

// ---------------------------------------------------------------- the cycle

void TFrmCadTipoExtra::BtnIncluirClick() {
    // Read again, on the row the user was on: "Cancelar" returns there.
    m_ciclo.rele([this] { FazSQL(); });
    m_ciclo.incluir();
    // CODIGO is the table's highest plus one. An empty table gives null, which is stored as 0.
    const QVariant codigo =
        valor(m_dm, QStringLiteral("Select Max(Coalesce(te.codigo,0))+1 as codigo from tipo_extra te "), {});
    m_sub.setValue(QStringLiteral("CODIGO"), codigo.isNull() ? QVariant(0) : codigo);
    m_binder.refresh();
    {
        const QSignalBlocker bloqueio(CbTipo);
        // The first type is preselected with signals blocked, so the subtype proposal waits until
        // the user chooses or leaves the combo.
        CbTipo->setCurrentIndex(0);
    }
    CbTipo->setFocus();
}

void TFrmCadTipoExtra::BtnAlterarClick() {
    // A change needs a current row in m_sub.
    if (!m_ciclo.temRegistroAtual()) {
        MessageBox::information(QStringLiteral("Informação"),
                                QStringLiteral("Não existem registros para alterar!!!"), this);
        return;
    }
    m_ciclo.alterar();
    m_binder.refresh();
    PreencheCombo();
    CbTipo->setFocus();
}

void TFrmCadTipoExtra::BtnConfirmaClick() {
    if (!m_ciclo.emEdicao())
        return;
    // The checks run in field order and stop at the first failure, which puts focus on the field
    // at fault.
    const int tipo = tipoEscolhido();
    if (tipo == 0)
        return informa(QStringLiteral("Selecione o Tipo de Lançamento!!!"), CbTipo);
    if (funcoes::Empty(SubTipo->text()))
        return informa(QStringLiteral("Informe o Código do SubTipo!!!"), SubTipo);
    // The subtype is normalised by tresDigitos before the zero check and the duplicate query.
    const QString subtipo = tresDigitos(SubTipo->text());
    if (subtipo == QLatin1String("000"))
        return avisa(QStringLiteral("O Códido do SubTipo do Lançamento Extra não pode ser ZERO."), SubTipo);
    if (funcoes::Empty(Desdobra->text()))
        return informa(QStringLiteral("Informe o Código do Desdobramento do SubTipo!!!"), Desdobra);
    const QString recusa = recusaDesdobramento(tipo, subtipo, Desdobra->text());
    if (!recusa.isEmpty())
        return avisa(recusa, Desdobra);
    // Only an insert checks for a repeated type, subtype and breakdown. Both reads share one
    // read-only transaction, and the second finds the next free breakdown to suggest.
    if (m_ciclo.estado() == forms::CicloCadastro::Estado::Inclusao) {
        db::Transaction tx(m_dm.Conexao(), db::Transaction::Mode::ReadOnly);
        const QVariantList par{tipo, subtipo.toInt()};
        const qint64 existe =
            tx.scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM TIPO_EXTRA TE WHERE TE.CODTIPO = ? AND TE.CODSUBTIPO = ? "
                          "AND TE.CODDESDSUBTIPO = ?"),
                      {tipo, subtipo.toInt(), tresDigitos(Desdobra->text()).toInt()})
                .toLongLong();
        const QVariant maximo =
            tx.scalar(QStringLiteral("SELECT MAX(COALESCE(TE.CODDESDSUBTIPO, 0)) + 1 FROM "
                                     "TIPO_EXTRA TE WHERE TE.CODTIPO = ? AND TE.CODSUBTIPO = ?"),
                      par);
        tx.commit();
        if (existe != 0)
            return informa(
                QStringLiteral("Este código de Desdobramento já foi utilizado!\rCódigo indicado para "
                               "utilização: \"") +
                    texto(maximo) + u'"',
                Desdobra);
    }
    // The fields are flushed into the row first; then CODTIPO, which has no bound field, is
    // written before the cycle saves.
    m_binder.flush();
    m_sub.setValue(QStringLiteral("CODTIPO"), tipo);
    if (!m_ciclo.confirmar(this)) {
        // Reported; the typed values stay for another attempt.
        m_binder.refresh();
        return;
    }
    forms::avisaSalvo(this);
    // After the save the table is reread, and the cycle puts the cursor back on the saved row.
    FazSQL();
    m_ciclo.voltaAoRegistro();
    DBGrid->showCurrentRow();
    m_binder.refresh();
    PreencheCombo();
}

void TFrmCadTipoExtra::BtnExcluirClick() {
    if (!m_ciclo.temRegistroAtual()) {
        MessageBox::information(QStringLiteral("Informação"),
                                QStringLiteral("Não existem registros para excluir!!!"), this);
        return;
    }
    if (!forms::confirmaExclusao(this))
        return;
    // The fields and the grid follow whatever row the cycle leaves current, whether or not the
    // delete committed; a failure is reported with the cycle's result.
    const shell::ConfirmResult r = m_ciclo.excluir();
    m_binder.refresh();
    DBGrid->showCurrentRow();
    if (!r.committed) {
        shell::ui::AvisaFalha(QStringLiteral("Erro ao Excluir o Regitro!!!"), r, this);
        return;
    }
    MessageBox::information(QStringLiteral("Informação"), QStringLiteral("Registro Excluído com Sucesso!!!"),
                            this);
}

void TFrmCadTipoExtra::BtnFecharClick() {
    // On true, the grid scrolls to the current row and the edit fields and type combo are emptied.
    if (m_ciclo.cancelaOuFecha(this)) {
        // The list marks the row "Alterar" would change.
        DBGrid->showCurrentRow();
        limpaCampos();
    }
}

void TFrmCadTipoExtra::reject() {
    // Esc or the title bar: the cycle drops any edit in progress before the dialog closes.
    guarded([this] { m_ciclo.abandona(); }, this);
    QDialog::reject();
}

void TFrmCadTipoExtra::BtnAdicionarClick() {
    // Shows the editing parts when they are hidden and hides them when shown, so one button enters
    // and leaves cadastro mode.
    const bool mostra = BtnIncluir->isHidden();
    for (QWidget* w : {static_cast<QWidget*>(BtnIncluir), static_cast<QWidget*>(BtnAlterar),
                       static_cast<QWidget*>(BtnExcluir), static_cast<QWidget*>(PanelCadastro),
                       static_cast<QWidget*>(BtnConfirma)})
        w->setVisible(mostra);
}

void TFrmCadTipoExtra::BtnLocalizarClick() {
    TFrmLocSubTipo busca(m_dm, this);
    // The search returns a CODIGO, and the table row with that code becomes current. A cancelled
    // search, or one with no code, changes nothing.
    if (busca.exec() != QDialog::Accepted || !busca.codigo())
        return;
    m_sub.locate(QStringLiteral("CODIGO"), {*busca.codigo()});
    DBGrid->showCurrentRow();
    m_binder.refresh();
    PreencheCombo();
}

void TFrmCadTipoExtra::DBGridDblClick() {
    // In cadastro mode a double click starts a change, unless an edit is already in progress; in
    // link mode it links the row.
    if (modoCadastro()) {
        if (!m_ciclo.emEdicao())
            BtnAlterarClick();
        return;
    }
    vincula();
}

void TFrmCadTipoExtra::vincula() {
    // Linking needs a current row with a CODIGO, a non-blank Ficha and an Empresa.
    const bool temCodigo = m_sub.isActive() && m_sub.recNo() >= 0 && !m_sub.isNull(QStringLiteral("CODIGO"));
    if (!temCodigo || funcoes::Empty(Ficha) || !Empresa) {
        MessageBox::warning(
            QStringLiteral("Atenção"),
            QStringLiteral("É necessário escolher um código antes de gravar!\rProcesso Cancelado!"), this);
        return;
    }
    // The ficha number is unique only within its entity.
    if (!shell::ui::ExecSQL(m_dm,
                            QStringLiteral("Update extra e set e.cod_tipoExtra = ? where e.Extra = ? and "
                                           "e.Empresa = ?"),
                            {m_sub.value(QStringLiteral("CODIGO")), Ficha.trimmed().toInt(), *Empresa}, this))
        return;  // told; the window stays open for another choice
    // On success the user is told and the dialog is accepted, which ends link mode with the link
    // written.
    MessageBox::showMessage(
        QStringLiteral("Gravação na Ficha Extra \"") + Ficha + QStringLiteral("\" efetuada com Sucesso!"),
        this);
    accept();
}

}  // namespace karvo::config
