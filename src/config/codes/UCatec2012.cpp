/*
 * Lists the commitments carried over into the exercise for the chosen entity, lets the user fix
 * their current economic category and issued value in a grid, and writes the changed columns back
 * to DESPES only on "Gravar". The combo's change reopens the dataset through AbreTabela. "Zerar
 * Sub Elementos" and "Valor Original" walk every loaded row and post their edits only into the
 * dataset. "Valor Original" reads from a second connection to the previous exercise's database,
 * which conectaExercicioAnterior opens on first use and keeps in m_anterior. After a successful
 * save the table is reopened so the grid shows what the database now holds.
 */
#include "config/codes/UCatec2012.h"

#include "forms/Botoes.h"
#include "forms/GradeCorrelacao.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// Shown after each bulk process, because both leave their changes only in the dataset until
// "Gravar".
const QString kProcessoEfetuado =
    QStringLiteral("Processo Efetuado ! Indique Gravar para confirmar alterações!");

// The issued value of a commitment made in the previous exercise, and the issued value kept there
// for one carried over from an older exercise. The entity is recognised by its code and the first
// thirty characters of its name.
const QString kValorDoAno = QStringLiteral(
    "SELECT VADEM AS VALOR_EMPENHO   FROM DESPES A INNER JOIN DESDIS B ON B.FICHA=A.FICHA INNER JOIN "
    "TABEMPRESA C ON C.EMPRESA=B.EMPRESA WHERE (C.EMPRESA    = ? )  AND (SUBSTRING(C.NOME FROM 1 FOR 30) = "
    "? )  AND (A.NEMPG      = ? )  AND (A.TPEM       = ? )");
// Same parameters as kValorDoAno, but the type is matched against TPEM_RESTO, and a fifth
// parameter gives ANO_RESTO. COALESCE turns a missing original value into 0.
const QString kValorDosRestos = QStringLiteral(
    "SELECT COALESCE(VAORIGINAL,0) AS VALOR_EMPENHO   FROM DESPES A INNER JOIN DESDIS B ON B.FICHA=A.FICHA "
    "INNER JOIN TABEMPRESA C ON C.EMPRESA=B.EMPRESA WHERE (C.EMPRESA    = ? )  AND (SUBSTRING(C.NOME FROM 1 "
    "FOR 30) = ? )  AND (A.NEMPG      = ? )  AND (A.TPEM_RESTO = ? )  AND (A.ANO_RESTO  = ? )");

// The years before the exercise: the commitments carried over into it. %1: the entity condition.
const QString kCompromissos = QStringLiteral(
    "SELECT   dp.nempg,   dp.pkemp,   dp.Ficha,   dp.datae,   dp.catec_ant,   dp.catec_ant2,   "
    "dp.coduni_ms,    dp.frg,    dp.frc,    dp.fonro,   dp.VaOriginal,   dp.tpem_resto,   dp.ano_resto,   "
    "d.empresa,   d.nome FROM   DESPES DP   INNER JOIN DESDIS C ON C.FICHA = DP.FICHA   INNER JOIN "
    "TABEMPRESA D ON D.EMPRESA = C.EMPRESA WHERE   EXTRACT(YEAR FROM DP.DATAE) <= (SELECT "
    "CAST(CADCLI.MEXER AS INTEGER) - 1 FROM CADCLI) %1  AND C.BALCO LIKE '3211%'   AND CAST(DP.VADEM AS "
    "NUMERIC(14,2)) > 0 order by   1, 2, 3");

// The default button is No, so pressing Enter declines the process; only an explicit Yes returns
// true.
bool pergunta(const QString& texto, QWidget* janela) {
    return MessageBox::show({QMessageBox::Question,
                             QString(),
                             texto,
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No,
                             {}},
                            janela) == QMessageBox::Yes;
}

}  // namespace

// A filled current category wins. For "33903901", characters 6–7 are "01", so it becomes "339039"
// + "00" = "33903900"; "33903900" is returned unchanged. With only the old "3.3.90.39.01", the
// pieces "3", "3", "90" and "39" give "33903900".
QString zeraSubElemento(const QString& catecAnt, const QString& catecAnt2) {
    if (!funcoes::Empty(catecAnt2))
        return catecAnt2.mid(6, 2) == QLatin1String("00") ? catecAnt2
                                                          : catecAnt2.left(6) + QStringLiteral("00");
    if (funcoes::Empty(catecAnt))
        return {};
    return catecAnt.mid(0, 1) + catecAnt.mid(2, 1) + catecAnt.mid(4, 2) + catecAnt.mid(7, 2) +
           QStringLiteral("00");
}

// Every occurrence of the trimmed year in the location is replaced, so "dados2013.fdb" with
// exercise "2013" gives "dados2012.fdb". A year that also appears elsewhere in the path is
// replaced there too. A non-numeric exercise gives an empty location, which the caller reports
// instead of connecting.
QString TFrmCatec2012::localExercicioAnterior(const QString& database, const QString& exercicio) {
    bool ok = false;
    const int ano = exercicio.trimmed().toInt(&ok);
    if (!ok || exercicio.trimmed().isEmpty())
        return {};
    QString local = database;
    return local.replace(exercicio.trimmed(), QString::number(ano - 1));
}

TFrmCatec2012::TFrmCatec2012(shell::TDM& dm, QWidget* parent) : Janela(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmCatec2012"));
    setWindowTitle(QStringLiteral("TCE - MS"));

    // Rows are written to DESPES by PKEMP, and only the eight listed columns are written. The
    // identifying and joined columns shown in the grid are never sent back.
    m_des.setUpdateTable({QStringLiteral("DESPES"),
                          {QStringLiteral("PKEMP")},
                          {QStringLiteral("CATEC_ANT2"), QStringLiteral("CODUNI_MS"), QStringLiteral("FRG"),
                           QStringLiteral("FRC"), QStringLiteral("FONRO"), QStringLiteral("VAORIGINAL"),
                           QStringLiteral("TPEM_RESTO"), QStringLiteral("ANO_RESTO")},
                          {}});

    auto* titulo = forms::faixaTitulo(QStringLiteral("Correlação da Categoria Econômica dos Empenhos"), this);
    ComboTipoENT = new QComboBox(this);
    ComboTipoENT->setObjectName(QStringLiteral("ComboTipoENT"));
    ComboTipoENT->setMinimumWidth(380);
    ComboTipoENT->setEnabled(false);

    Dbxml = new forms::TDataGrid(&m_des, this);
    Dbxml->setObjectName(QStringLiteral("Dbxml"));
    QList<dataset::DataSetModel::Column> colunas;
    for (const char* campo : {"NEMPG", "DATAE", "PKEMP", "FICHA", "CATEC_ANT", "CATEC_ANT2", "CODUNI_MS",
                              "FRG", "FRC", "FONRO", "VAORIGINAL", "TPEM_RESTO", "ANO_RESTO"})
        colunas.append({QString::fromLatin1(campo), {}});
    Dbxml->setColumns(colunas);
    // The five columns passed here are the ones the update table does not write.
    Dbxml->setEditable(true, {QStringLiteral("NEMPG"), QStringLiteral("DATAE"), QStringLiteral("PKEMP"),
                              QStringLiteral("FICHA"), QStringLiteral("CATEC_ANT")});

    auto* rodape = new QLabel(
        QStringLiteral("Esta correlação tem como referencia o erro da validação do site \"Não foi encontrado "
                       "Empenho para a dotação do Resto a Pagar\" ou \"Resto a pagar não encontrado para a "
                       "dotação da OP\". Algumas das categorias econômicas utilizadas no Exercício anterior "
                       "foram substituidas por serem inválidas para o Plano Atual (PCASP). Portanto é "
                       "necessário fazer este relacionamento para validar com a dotação informada no "
                       "empenho daquele período."),
        this);
    rodape->setObjectName(QStringLiteral("LbRodape"));
    rodape->setWordWrap(true);
    Progresso = new QProgressBar(this);
    Progresso->setObjectName(QStringLiteral("Progresso"));
    Progresso->setValue(0);

    BtnZerar = forms::botaoBarra(this, QStringLiteral("Zerar Sub Elementos"), QStringLiteral("BtnZerar"),
                                 QStyle::SP_BrowserReload);
    BtnOriginal = forms::botaoBarra(this, QStringLiteral("Valor Original"), QStringLiteral("BtnOriginal"),
                                    QStyle::SP_ArrowDown);
    BtnConfirma = forms::botaoBarra(this, QStringLiteral("Gravar"), QStringLiteral("BtnConfirma"),
                                    QStyle::SP_DialogSaveButton);
    BtnFechar = forms::botaoBarra(this, QStringLiteral("Fechar"), QStringLiteral("BtnFechar"),
                                  QStyle::SP_DialogCloseButton);

    auto* entidade = new QHBoxLayout;
    entidade->addWidget(new QLabel(QStringLiteral("Tipo de Entidade"), this));
    entidade->addWidget(ComboTipoENT, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnZerar);
    botoes->addWidget(BtnOriginal);
    botoes->addWidget(Progresso, 1);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(entidade);
    layout->addWidget(Dbxml, 1);
    layout->addWidget(rodape);
    layout->addLayout(botoes);
    resize(980, 600);

    // preencheEntidades changes the index while the combo is disabled, so the guard keeps the
    // table from reloading once per added item. FormShow loads it once itself.
    connect(ComboTipoENT, &QComboBox::currentIndexChanged, this, [this] {
        if (ComboTipoENT->isEnabled())
            guarded([this] { ComboTipoENTChange(); }, this);
    });
    connect(BtnZerar, &QPushButton::clicked, this, [this] { guarded([this] { BtnZerarClick(); }, this); });
    connect(BtnOriginal, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnOriginalClick(); }, this); });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
}

TFrmCatec2012::~TFrmCatec2012() = default;

void TFrmCatec2012::FormShow() {
    ComboTipoENT->setEnabled(false);
    forms::preencheEntidades(ComboTipoENT, m_dm);
    ComboTipoENTChange();
    ComboTipoENT->setEnabled(true);
}

void TFrmCatec2012::ComboTipoENTChange() {
    AbreTabela();
}

void TFrmCatec2012::AbreTabela() {
    const std::optional<int> entidade = forms::entidadeEscolhida(ComboTipoENT);
    m_des.close();
    m_des.setConnection(&m_dm.Conexao());
    // Without a chosen entity, the clause and its parameter are both left out, and every entity's
    // commitments are listed.
    m_des.setCommandText(kCompromissos.arg(entidade ? QStringLiteral(" and d.empresa = ? ") : QString()));
    m_des.clearParams();
    if (entidade)
        m_des.setParams({*entidade});
    m_des.open();
    m_des.first();
    Dbxml->showCurrentRow();
}

void TFrmCatec2012::BtnZerarClick() {
    if (!pergunta(
            QStringLiteral("Zerar Subelementos da Categoria da Despesa !\rConfirma início do processo ?"),
            this))
        return;
    // A range of at least 1 keeps an empty result from turning the bar into a busy indicator.
    Progresso->setRange(0, qMax(1, m_des.recordCount()));
    Progresso->setValue(0);
    int feitos = 0;
    for (m_des.first(); !m_des.eof(); m_des.next()) {
        const QString atual = m_des.asString(QStringLiteral("CATEC_ANT2"));
        const QString nova = zeraSubElemento(m_des.asString(QStringLiteral("CATEC_ANT")), atual);
        // Rows whose category is already correct are not put into edit, so they carry no pending
        // change to "Gravar".
        if (nova != atual) {
            m_des.edit();
            m_des.setValue(QStringLiteral("CATEC_ANT2"), nova);
            m_des.post();
        }
        Progresso->setValue(++feitos);
        // Lets the window repaint and the bar advance during a long walk over the rows.
        QCoreApplication::processEvents();
    }
    m_des.first();
    Dbxml->showCurrentRow();
    MessageBox::showMessage(kProcessoEfetuado, this);
}

bool TFrmCatec2012::conectaExercicioAnterior() {
    // An already open connection is reused, so the previous exercise is attached at most once per
    // window while it stays open.
    if (m_anterior && m_anterior->isOpen())
        return true;
    db::ConnectParams params = m_dm.DataBase();
    params.database = localExercicioAnterior(params.database, m_dm.Cliente().MEXER);
    if (!params.database.isEmpty()) {
        try {
            m_anterior = db::Connection::attach(params);
            return true;
        } catch (const db::Error&) {
            m_anterior.reset();
        }
    }
    // The location tried, never the login.
    MessageBox::show({QMessageBox::Warning,
                      QStringLiteral("Atenção"),
                      QStringLiteral("Não foi possível conectar à base de dados do exercício anterior:\r") +
                          (params.database.isEmpty() ? QStringLiteral("(o exercício da base não é um ano)")
                                                     : params.database) +
                          QStringLiteral("\r\rO Valor Original não foi processado."),
                      QMessageBox::Ok,
                      QMessageBox::Ok,
                      {}},
                     this);
    return false;
}

void TFrmCatec2012::BtnOriginalClick() {
    if (!pergunta(
            QStringLiteral("Processar Valor Original do Empenho conforme Exercício Anterior !\rConfirma "
                           "início do processo ?"),
            this))
        return;
    if (!conectaExercicioAnterior())
        return;
    // Assumes MEXER is numeric; conectaExercicioAnterior has already failed when it is not.
    const QString anoAnterior = QString::number(m_dm.Cliente().MEXER.trimmed().toInt() - 1);

    db::Connection& anterior = *m_anterior;
    // Both statements run inside one read-only transaction on the previous exercise's connection.
    // It is committed after the loop.
    db::Transaction tx(anterior, db::Transaction::Mode::ReadOnly);
    db::Statement doAno(anterior, kValorDoAno);
    db::Statement dosRestos(anterior, kValorDosRestos);
    Progresso->setRange(0, qMax(1, m_des.recordCount()));
    Progresso->setValue(0);
    int feitos = 0;
    for (m_des.first(); !m_des.eof(); m_des.next()) {
        const QVariant empresa = m_des.value(QStringLiteral("EMPRESA"));
        const QString nome = m_des.asString(QStringLiteral("NOME")).left(30);
        const QVariant empenho = m_des.value(QStringLiteral("NEMPG"));
        const QString tipo = m_des.asString(QStringLiteral("TPEM_RESTO"));
        const QString ano = m_des.asString(QStringLiteral("ANO_RESTO")).trimmed();
        // A commitment whose ANO_RESTO is the previous year was issued there, so it is found by
        // its own type. Older ones were already carried over there and are found by TPEM_RESTO and
        // ANO_RESTO.
        db::Statement& consulta = ano == anoAnterior ? doAno : dosRestos;
        if (ano == anoAnterior)
            doAno.execute(tx, {empresa, nome, empenho, tipo});
        else
            dosRestos.execute(tx, {empresa, nome, empenho, tipo, ano});
        // When no row matches, VAORIGINAL is left as loaded. Only a found value is posted to the
        // dataset.
        if (consulta.next()) {
            const QVariant valor = consulta.value(0);
            consulta.close();
            m_des.edit();
            m_des.setValue(QStringLiteral("VAORIGINAL"), valor);
            m_des.post();
        }
        Progresso->setValue(++feitos);
        QCoreApplication::processEvents();
    }
    tx.commit();
    m_des.first();
    Dbxml->showCurrentRow();
    MessageBox::showMessage(kProcessoEfetuado, this);
}

void TFrmCatec2012::BtnConfirmaClick() {
    // gravaCorrelacao decides whether the save succeeded; on failure the edited rows stay in the
    // grid for another attempt.
    if (!forms::gravaCorrelacao(m_dm, m_des, this))
        return;
    BtnFechar->setEnabled(true);
    // Reopening rereads the rows from the database after the save.
    AbreTabela();
}

void TFrmCatec2012::BtnFecharClick() {
    close();
}

}  // namespace karvo::config
