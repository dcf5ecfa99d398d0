/*
 * Shows, for the 2014 exercise only, this year's DESCON accounts with a nonzero opening balance
 * beside the previous exercise's DESCON accounts with a nonzero balance, and saves edits made to
 * CLASSPI in the first list. m_con reads and writes through the main connection. m_con2 reads
 * through m_conexao2, a connection of its own attached to the previous exercise's database
 * location. primeiraExibicao runs FormShow on first display and rejects the dialog if it returns
 * false. BtnGravarClick commits only m_con's pending changes.
 */
#include "config/accounts/UCompararContaBancaria.h"

#include "config/codes/UCatec2012.h"
#include "forms/GradeCorrelacao.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/DataEntryTransaction.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace karvo::config {

using karvo::ui::MessageBox;
using shell::ui::guarded;

TFrmCompararContaBancaria::TFrmCompararContaBancaria(shell::TDM& dm, QWidget* parent)
    : Janela(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmCompararContaBancaria"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    // Both queries sort by entity and then by balance, so within an entity a 2014 opening balance
    // and an equal 2013 final balance fall at comparable positions in the two grids.
    m_con.setCommandText(
        QStringLiteral("SELECT EMPRESA, CONTA, FONGRUPO, FONCODIGO, VINGRUPO, SALDOINICIAL, CLASSPI "
                       "FROM DESCON WHERE SALDOINICIAL <> 0 "
                       "ORDER BY EMPRESA, SALDOINICIAL, FONGRUPO, FONCODIGO, VINGRUPO"));
    // Changes are written back to DESCON with CONTA as the key, and CLASSPI is the writable
    // column.
    m_con.setUpdateTable(
        {QStringLiteral("DESCON"), {QStringLiteral("CONTA")}, {QStringLiteral("CLASSPI")}, {}});
    m_con2.setCommandText(
        QStringLiteral("SELECT EMPRESA, CONTA, FONINDUSO, FONGRUPO, FONCODIGO, SALDO, CLASSPI "
                       "FROM DESCON WHERE SALDO <> 0 "
                       "ORDER BY EMPRESA, SALDO, FONINDUSO, FONGRUPO, FONCODIGO"));

    auto* titulo =
        forms::faixaTitulo(QStringLiteral("COMPARAR TIPO DE CONTA BANCÁRIA ENTRE EXERCÍCIOS"), this);
    DBGrid2014 = new forms::TDataGrid(&m_con, this);
    DBGrid2014->setObjectName(QStringLiteral("DBGrid2014"));
    DBGrid2014->setColumns({{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                            {QStringLiteral("CONTA"), QStringLiteral("Conta")},
                            {QStringLiteral("FONGRUPO"), QStringLiteral("Grp.")},
                            {QStringLiteral("FONCODIGO"), QStringLiteral("Esp.")},
                            {QStringLiteral("VINGRUPO"), QStringLiteral("Det.")},
                            {QStringLiteral("SALDOINICIAL"), QStringLiteral("Saldo Inicial")},
                            {QStringLiteral("CLASSPI"), QStringLiteral("Tipo")}});
    // Every column except CLASSPI is named here, which leaves "Tipo" as the one the user edits.
    DBGrid2014->setEditable(
        true, {QStringLiteral("EMPRESA"), QStringLiteral("CONTA"), QStringLiteral("FONGRUPO"),
               QStringLiteral("FONCODIGO"), QStringLiteral("VINGRUPO"), QStringLiteral("SALDOINICIAL")});
    DBGrid2014->setSortOnTitleClick(true);
    DBGrid2013 = new forms::TDataGrid(&m_con2, this);
    DBGrid2013->setObjectName(QStringLiteral("DBGrid2013"));
    // The 2013 headings sit one field over from 2014's: FONINDUSO under "Grp.", FONGRUPO under
    // "Esp." and FONCODIGO under "Det.", so the headings line up across the two grids.
    DBGrid2013->setColumns({{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                            {QStringLiteral("CONTA"), QStringLiteral("Conta")},
                            {QStringLiteral("FONINDUSO"), QStringLiteral("Grp.")},
                            {QStringLiteral("FONGRUPO"), QStringLiteral("Esp.")},
                            {QStringLiteral("FONCODIGO"), QStringLiteral("Det.")},
                            {QStringLiteral("SALDO"), QStringLiteral("Saldo Final")},
                            {QStringLiteral("CLASSPI"), QStringLiteral("Tipo")}});
    DBGrid2013->setSortOnTitleClick(true);
    BtnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));

    auto* grades = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("2014"), this));
    esquerda->addWidget(DBGrid2014, 1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("2013"), this));
    direita->addWidget(DBGrid2013, 1);
    grades->addLayout(esquerda, 1);
    grades->addLayout(direita, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(grades, 1);
    layout->addLayout(botoes);
    resize(1000, 600);

    // guarded runs the handler and turns an escaping exception into a report on this window.
    connect(BtnGravar, &QPushButton::clicked, this, [this] { guarded([this] { BtnGravarClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// The grids are deleted here, while m_con and m_con2 still exist, so no grid refers to a destroyed
// dataset when the base class deletes its children. m_con2 is closed now because m_conexao2,
// declared last, is destroyed before it.
TFrmCompararContaBancaria::~TFrmCompararContaBancaria() {
    delete DBGrid2014;
    delete DBGrid2013;
    m_con2.close();
}

void TFrmCompararContaBancaria::primeiraExibicao() {
    // The reject is posted to the next event-loop turn, so the display in progress finishes before
    // the dialog closes.
    if (!FormShow())
        QTimer::singleShot(0, this, &QDialog::reject);
}

bool TFrmCompararContaBancaria::FormShow() {
    const QString exercicio = m_dm.Cliente().MEXER.trimmed();
    // The trimmed exercise must be exactly "2014".
    if (exercicio != QLatin1String("2014")) {
        MessageBox::showMessage(QStringLiteral("Configuração válida apenas no de Exercício 2014. "), this);
        return false;
    }
    // Closing first lets a second call reopen the dataset with the current connection.
    m_con.close();
    m_con.setConnection(&m_dm.Conexao());
    m_con.open();
    m_con.first();
    DBGrid2014->showCurrentRow();

    db::ConnectParams params = m_dm.DataBase();
    // Only the database location changes; the rest of the main connection's parameters are reused.
    params.database = TFrmCatec2012::localExercicioAnterior(params.database, exercicio);
    try {
        m_conexao2 = db::Connection::attach(params);
    } catch (const db::Error&) {
        // A failed attach is turned into an empty pointer, so it shares the message below with a
        // null result.
        m_conexao2.reset();
    }
    if (!m_conexao2) {
        // The location tried, never the login; grid "2013" stays empty.
        MessageBox::showMessage(QStringLiteral("Base de 2013 não encontrada. \rErro: ") + params.database,
                                this);
        // The window stays open with only grid "2014" filled.
        return true;
    }
    try {
        m_con2.setConnection(m_conexao2.get());
        m_con2.open();
        m_con2.first();
        DBGrid2013->showCurrentRow();
    } catch (const db::Error& e) {
        // A 2013 database without the columns read: grid "2013" stays empty.
        MessageBox::showMessage(QStringLiteral("Base de 2013 não encontrada. \rErro: ") + e.text(), this);
    }
    return true;
}

void TFrmCompararContaBancaria::BtnGravarClick() {
    const shell::ConfirmResult r = shell::ui::Confirmar(m_dm, shell::pendingChangesOf(m_con), this);
    // If the confirmation is declined or the commit fails, the buttons and the saved notice are
    // left untouched.
    if (!r.committed)
        return;
    BtnFechar->setEnabled(true);
    BtnFechar->setText(QStringLiteral("Fechar"));
    forms::avisaSalvo(this);
}

}  // namespace karvo::config
