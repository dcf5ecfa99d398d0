/*
 * Register window for the publications of a bidding, on a PUBLICLIC dataset it owns, ordered and
 * keyed by bidding number and publication code. Bidding and supplier each get an edit with a
 * lookup button. Leaving or picking a bidding on a new record numbers it with the next CODPUBL of
 * that bidding. Leaving or picking a supplier shows its name from DESFOR. novoRegistro fills
 * defaults, and validaRegistro checks the required fields in order and numbers a new record that
 * still has no code.
 */
#include "config/registers/UCadPublicLic.h"

#include "config/lookups/ULocCadLic.h"
#include "forms/DateEdit.h"
#include "forms/FormKeys.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <climits>
#include <optional>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// Like a typed code, but also range-checked to int: "7" gives 7, while "3000000000" or "x" gives
// nothing, so the query parameters always fit.
std::optional<int> numero(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok || n < INT_MIN || n > INT_MAX)
        return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

TFrmCadPublicLic::TFrmCadPublicLic(shell::TDM& dm, QWidget* parent)
    : TFrmCadPublicLic(dm, std::make_unique<DataSet>(), parent) {}

// The base is built on *tabela before m_publicLic takes the pointer, and the object itself doesn't
// move.
TFrmCadPublicLic::TFrmCadPublicLic(shell::TDM& dm, std::unique_ptr<DataSet> tabela, QWidget* parent)
    : forms::TFrmCadastroBase(dm, *tabela, QStringLiteral("Publicações da Licitação"), parent),
      m_publicLic(std::move(tabela)) {
    setObjectName(QStringLiteral("FrmCadPublicLic"));
    m_publicLic->setCommandText(QStringLiteral("SELECT * FROM PublicLic\nORDER BY NUMLIC,CODPUBL"));
    m_publicLic->setUpdateTable(
        {QStringLiteral("PUBLICLIC"), {QStringLiteral("NUMLIC"), QStringLiteral("CODPUBL")}, {}, {}});

    // These two edits come from campoComBotao, so they are bound to NUMLIC and CODIF here
    // explicitly.
    addControl(QStringLiteral("Licitação"), campoComBotao(DbNumLic, LocCadLic, "DbNumLic", "LocCadLic",
                                                          QStringLiteral("Pesquisar Licitações")));
    forms::acceptDigitsOnly(DbNumLic);
    binder().bind(DbNumLic, QStringLiteral("NUMLIC"));

    QWidget* fornecedor =
        campoComBotao(DbCodif, LocCodif, "DbCodif", "LocCodif", QStringLiteral("Pesquisar Fornecedores"));
    forms::acceptDigitsOnly(DbCodif);
    LbCodif = new QLabel(QStringLiteral("???"), fornecedor);
    LbCodif->setObjectName(QStringLiteral("LbCodif"));
    // The cast holds because campoComBotao always gives the row a QHBoxLayout. Stretch 1 lets the
    // supplier name take the spare width.
    static_cast<QHBoxLayout*>(fornecedor->layout())->addWidget(LbCodif, 1);
    fornecedor->setMinimumWidth(420);
    addControl(QStringLiteral("Fornecedor da Publicação"), fornecedor);
    binder().bind(DbCodif, QStringLiteral("CODIF"));

    DbNumero = addTextField(QStringLiteral("Número da Publicação"), QStringLiteral("NROPUBL"), {},
                            QStringLiteral("DbNumero"));
    QList<QPair<QString, QString>> tipos;
    // Each type's stored value is its own text, so TIPOPUBL holds the full name.
    for (const char* t :
         {"Diário Oficial da União", "Diário Oficial do Estado", "Diário Oficial do Município",
          "Jornal de Grande Circulação", "Jornal Regional", "Quadro de Aviso", "Outros"})
        tipos.append({QString::fromUtf8(t), QString::fromUtf8(t)});
    DbTipoPubl = addListField(QStringLiteral("Tipo da Publicação"), QStringLiteral("TIPOPUBL"), tipos, {},
                              QStringLiteral("DbTipoPubl"));
    DbEdital =
        addListField(QStringLiteral("Edital"), QStringLiteral("EDITAL"),
                     {{QStringLiteral("S"), QStringLiteral("S")}, {QStringLiteral("N"), QStringLiteral("N")}},
                     {}, QStringLiteral("DbEdital"));
    DbDataEmissao = addDateField(QStringLiteral("Data da Publicação"), QStringLiteral("DTPUB"), {},
                                 QStringLiteral("DbDataEmissao"));
    DbHora = new QLineEdit;
    DbHora->setObjectName(QStringLiteral("DbHora"));
    // Qt mask: the first hour digit is optional, the second hour digit and both minute digits are
    // required, and blanks show as '_', e.g. "14:05".
    DbHora->setInputMask(QStringLiteral("90:00;_"));
    DbHora->setMaximumWidth(70);
    forms::moveFocusWithKeys(DbHora);
    addControl(QStringLiteral("Hora da Publicação"), DbHora);
    binder().bind(DbHora, QStringLiteral("HORPUB"));
    DbNomPubl = addTextField(QStringLiteral("Detalhamento da Publicação"), QStringLiteral("NOMPUBL"), {},
                             QStringLiteral("DbNomPubl"));
    DbNomPubl->setMinimumWidth(420);

    // Each exit runs its handler only while the field is enabled, and through guarded.
    forms::onExit(DbNumLic, [this] {
        if (DbNumLic->isEnabled())
            guarded([this] { DbNumLicExit(); }, this);
    });
    forms::onExit(DbCodif, [this] {
        if (DbCodif->isEnabled())
            guarded([this] { DbCodifExit(); }, this);
    });
    connect(LocCadLic, &QToolButton::clicked, this, [this] { guarded([this] { LocCadLicClick(); }, this); });
    connect(LocCodif, &QToolButton::clicked, this, [this] { guarded([this] { LocCodifClick(); }, this); });
}

TFrmCadPublicLic::~TFrmCadPublicLic() = default;

// Builds a row of a short edit and a lookup button that takes no focus, so Tab skips the button.
// The row passes focus to the edit, and both widgets are returned through the reference
// parameters.
QWidget* TFrmCadPublicLic::campoComBotao(QLineEdit*& edit, QToolButton*& botao, const char* nomeEdit,
                                         const char* nomeBotao, const QString& dica) {
    auto* linha = new QWidget;
    edit = new QLineEdit(linha);
    edit->setObjectName(QString::fromLatin1(nomeEdit));
    edit->setMaximumWidth(90);
    forms::moveFocusWithKeys(edit);
    botao = new QToolButton(linha);
    botao->setObjectName(QString::fromLatin1(nomeBotao));
    botao->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    botao->setToolTip(dica);
    botao->setFocusPolicy(Qt::NoFocus);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edit);
    h->addWidget(botao);
    linha->setFocusProxy(edit);
    return linha;
}

void TFrmCadPublicLic::abreTabela() {
    m_publicLic->setConnection(&dm().Conexao());
    forms::TFrmCadastroBase::abreTabela();
}

// Defaults for a new publication: no edital, today's date and the current time as HH:mm, e.g.
// "09:30".
void TFrmCadPublicLic::novoRegistro() {
    const QDateTime agora = QDateTime::currentDateTime();
    m_publicLic->setValue(QStringLiteral("EDITAL"), QStringLiteral("N"));
    m_publicLic->setValue(QStringLiteral("DTPUB"), agora.date());
    m_publicLic->setValue(QStringLiteral("HORPUB"), agora.toString(QStringLiteral("HH:mm")));
}

// Gives the next code within one bidding: codes 1, 2 and 5 give 6, and a bidding with no
// publication gives 0 + 1 = 1. It uses its own read-only transaction.
int TFrmCadPublicLic::proximaPublicacao(shell::TDM& dm, int numlic) {
    db::Connection& c = dm.Conexao();
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    const QVariant maior = tx.scalar(
        QStringLiteral("select COALESCE(MAX(CODPUBL),0) AS CodPubl from PUBLICLIC where numlic = ?"),
        {numlic});
    tx.commit();
    return maior.toInt() + 1;
}

// Only a record being inserted is numbered, and only when the bidding text parses as an int.
// NUMLIC is written to the record first, then CODPUBL. Calling it again after the bidding changes
// renumbers the new record.
void TFrmCadPublicLic::numeraPublicacao() {
    if (m_publicLic->state() != DataSet::State::Insert)
        return;
    const auto numlic = numero(DbNumLic->text());
    if (!numlic)
        return;
    binder().commitControl(DbNumLic);
    m_publicLic->setValue(QStringLiteral("CODPUBL"), proximaPublicacao(dm(), *numlic));
}

void TFrmCadPublicLic::DbNumLicExit() {
    if (funcoes::Empty(DbNumLic->text()))
        return;
    // Editing an existing publication never renumbers it.
    numeraPublicacao();
}

// Gives nothing both for a code that isn't an int and for one with no DESFOR row. The read-only
// transaction is committed either way.
std::optional<QString> TFrmCadPublicLic::nomeFornecedor(const QString& codigo) {
    const auto codif = numero(codigo);
    if (!codif)
        return std::nullopt;
    std::optional<QString> nome;
    db::Connection& c = dm().Conexao();
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, QStringLiteral("select nome from DESFOR where codif = ? "));
    s.execute(tx, {*codif});
    if (s.next()) {
        nome = s.value(0).toString();
        s.close();
    }
    tx.commit();
    return nome;
}

void TFrmCadPublicLic::mostraNomes() {
    const auto nome = funcoes::Empty(DbCodif->text()) ? std::nullopt : nomeFornecedor(DbCodif->text());
    LbCodif->setText(nome.value_or(QStringLiteral("???")));
}

void TFrmCadPublicLic::DbCodifExit() {
    if (funcoes::Empty(DbCodif->text()))
        return;
    // A code with no supplier opens the supplier lookup.
    if (const auto nome = nomeFornecedor(DbCodif->text()))
        LbCodif->setText(*nome);
    else
        LocCodifClick();
}

void TFrmCadPublicLic::LocCadLicClick() {
    TFrmLocCadLic pick(dm(), this);
    // Only an accepted pick with a current row fills the bidding. Either way, focus then moves on
    // to the supplier field if it is enabled.
    if (pick.exec() == QDialog::Accepted && pick.Cds().recNo() >= 0) {
        DbNumLic->setText(pick.Cds().asString(QStringLiteral("NUMLIC")));
        binder().commitControl(DbNumLic);
        // A bidding chosen for a new publication numbers it within that bidding.
        numeraPublicacao();
    }
    if (DbCodif->isEnabled())
        DbCodif->setFocus();
}

void TFrmCadPublicLic::LocCodifClick() {
    TFrmLocCodif pick(dm(), this);
    if (pick.exec() == QDialog::Accepted && pick.Cds().recNo() >= 0) {
        DbCodif->setText(pick.Cds().asString(QStringLiteral("CODIF")));
        // The name is taken from the lookup's row, so no DESFOR query is needed.
        LbCodif->setText(pick.Cds().asString(QStringLiteral("NOME")));
        binder().commitControl(DbCodif);
    }
    if (DbCodif->isEnabled())
        DbCodif->setFocus();
}

bool TFrmCadPublicLic::validaRegistro() {
    struct Teste {
        bool vazio;
        QWidget* controle;
        QString mensagem;
    };
    // The checks run in this order and stop at the first empty one, which gets the warning and the
    // focus.
    for (const Teste& t :
         {Teste{funcoes::Empty(DbNumLic->text()), DbNumLic,
                QStringLiteral("Número da Licitação Obrigatório!")},
          Teste{funcoes::Empty(DbNumero->text()), DbNumero,
                QStringLiteral("Número da Publicação Obrigatório!")},
          Teste{funcoes::Empty(DbTipoPubl->currentText()), DbTipoPubl, QStringLiteral("Tipo Obrigatório!")},
          Teste{DbDataEmissao->isBlank(), DbDataEmissao,
                QStringLiteral("Data de Publicação Obrigatório!")}}) {
        if (t.vazio) {
            MessageBox::warning(kAtencao, t.mensagem, this);
            t.controle->setFocus();
            return false;
        }
    }
    // A new publication whose bidding was never left still gets its number.
    if (m_publicLic->state() == DataSet::State::Insert && m_publicLic->isNull(QStringLiteral("CODPUBL")))
        numeraPublicacao();
    return true;
}

}  // namespace karvo::config
