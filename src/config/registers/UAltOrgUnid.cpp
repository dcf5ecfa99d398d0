/*
 * Register window for changes of an entity's budget organ and unit, over its own dataset on
 * ZOZAV_ALT_ORGAO. The public constructor makes the dataset and hands it to the private one. The
 * private one builds the base register on it, sets the query and the update table, and lays out
 * the entity, code, date and justification fields and the grid. abreTabela attaches the data
 * module's connection before the base opens the table. novoRegistro, validaRegistro and
 * DbEmpresaExit override the base's hooks for a new record, for validation and for leaving the
 * entity field.
 */
#include "config/registers/UAltOrgUnid.h"

#include "forms/DateEdit.h"
#include "forms/ListaEntidades.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"

#include <QLabel>
#include <QLineEdit>
#include <climits>

namespace karvo::config {

using dataset::DataSet;

TFrmAltOrgUnid::TFrmAltOrgUnid(shell::TDM& dm, QWidget* parent)
    : TFrmAltOrgUnid(dm, std::make_unique<DataSet>(), parent) {}

// The base is built on *tabela before m_altOrg takes ownership of it. The move only changes the
// owning pointer, so the object the base was given stays the same.
TFrmAltOrgUnid::TFrmAltOrgUnid(shell::TDM& dm, std::unique_ptr<DataSet> tabela, QWidget* parent)
    : forms::TFrmCadastroBase(dm, *tabela, QStringLiteral("Alteração de Orgão / Unidade Orçamentária"),
                              parent),
      m_altOrg(std::move(tabela)) {
    setObjectName(QStringLiteral("FrmAltOrgUnid"));
    // Every entity's rows are read, and writes go to ZOZAV_ALT_ORGAO with ID as the key field.
    m_altOrg->setCommandText(QStringLiteral("SELECT * FROM ZOZAV_ALT_ORGAO"));
    m_altOrg->setUpdateTable(
        {QStringLiteral("ZOZAV_ALT_ORGAO"), {QStringLiteral("ID")}, {}, QStringLiteral("ID")});

    // The entity is checked last, after the codes and dates.
    addEntityField(QStringLiteral("Entidade"), QStringLiteral("EMPRESA"), {});
    DbEmpresa->setObjectName(QStringLiteral("DBEdit2"));
    LbEmpresa->setObjectName(QStringLiteral("LABELEMPRESA"));
    // Helper for the four code fields: each is a text field with the given missing-value message,
    // its own object name and a tool tip.
    auto codigo = [this](const QString& label, const char* field, const QString& message, const char* name,
                         const QString& dica) {
        QLineEdit* e =
            addTextField(label, QString::fromLatin1(field), message, QString::fromLatin1(name), true);
        e->setToolTip(dica);
        return e;
    };
    DBEdit3 =
        codigo(QStringLiteral("Orgão Origem"), "ORGAO_ORI", QStringLiteral("Campo Orgão Origem Obrigatório!"),
               "DBEdit3", QStringLiteral("Código do órgão de origem"));
    DBEdit4 = codigo(QStringLiteral("Unidade Origem"), "UNID_ORI",
                     QStringLiteral("Campo Unidade Origem Obrigatório!"), "DBEdit4",
                     QStringLiteral("Código da unidade orçamentária de origem"));
    DBEdit6 = codigo(QStringLiteral("Orgão Destino"), "ORGAO_DEST",
                     QStringLiteral("Campo Orgão Destino Obrigatório!"), "DBEdit6",
                     QStringLiteral("Código do órgão de destino"));
    DBEdit14 = codigo(QStringLiteral("Unidade Destino"), "UNID_DEST",
                      QStringLiteral("Campo Unidade Destino Obrigatório!"), "DBEdit14",
                      QStringLiteral("Código da unidade orçamentária de destino"));
    EvDBDateEdit1 = addDateField(QStringLiteral("Data Inicio"), QStringLiteral("DATA_INICIO"),
                                 QStringLiteral("Data Inicio Obrigatório!"), QStringLiteral("EvDBDateEdit1"));
    EvDBDateEdit1->setToolTip(QStringLiteral("Data de início da existência do órgão/unidade na origem"));
    EvDBDateEdit2 = addDateField(QStringLiteral("Data Fim"), QStringLiteral("DATA_FIM"),
                                 QStringLiteral("Data Fim Obrigatório!"), QStringLiteral("EvDBDateEdit2"));
    EvDBDateEdit2->setToolTip(QStringLiteral("Data de final da existência do órgão/unidade na origem"));
    // Passed no message, unlike the code and date fields.
    DBEdit16 = addTextField(QStringLiteral("Justificativa"), QStringLiteral("JUSTIFICATIVA"), {},
                            QStringLiteral("DBEdit16"));
    DBEdit16->setToolTip(QStringLiteral("Justificativa da alteração."));
    DBEdit16->setMinimumWidth(420);

    setGridColumns({{QStringLiteral("ID"), QStringLiteral("Código")},
                    {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                    {QStringLiteral("ORGAO_ORI"), QStringLiteral("Orgão Origem")},
                    {QStringLiteral("UNID_ORI"), QStringLiteral("Unid. Origem")},
                    {QStringLiteral("ORGAO_DEST"), QStringLiteral("Orgão Destino")},
                    {QStringLiteral("UNID_DEST"), QStringLiteral("Unid. Destino")},
                    {QStringLiteral("DATA_INICIO"), QStringLiteral("Data Inicio")},
                    {QStringLiteral("DATA_FIM"), QStringLiteral("Data Fim")},
                    {QStringLiteral("JUSTIFICATIVA"), QStringLiteral("Justificativa")}});
}

TFrmAltOrgUnid::~TFrmAltOrgUnid() = default;

void TFrmAltOrgUnid::abreTabela() {
    m_altOrg->setConnection(&dm().Conexao());
    forms::TFrmCadastroBase::abreTabela();
}

void TFrmAltOrgUnid::novoRegistro() {
    // The database gives the real key.
    m_altOrg->setValue(QStringLiteral("ID"), 0);
}

bool TFrmAltOrgUnid::validaRegistro() {
    // Only the entity is checked here, and only for typed text, not for whether the code exists.
    if (funcoes::Empty(DbEmpresa->text())) {
        karvo::ui::MessageBox::warning(QStringLiteral("Atenção"),
                                       QStringLiteral("Campo Entidade Obrigatório!"), this);
        DbEmpresa->setFocus();
        return false;
    }
    return true;
}

void TFrmAltOrgUnid::DbEmpresaExit() {
    if (funcoes::Empty(DbEmpresa->text()))
        return;
    // The text is read as 64-bit and range-checked, so the cast to int for the query is exact.
    // "abc" or 3000000000 counts as not found, the same as a code with no TABEMPRESA row.
    bool ok = false;
    const qint64 codigo = DbEmpresa->text().trimmed().toLongLong(&ok);
    bool achou = false;
    QVariant orgao, unidade;
    if (ok && codigo >= INT_MIN && codigo <= INT_MAX) {
        db::Connection& c = dm().Conexao();
        // A read-only transaction, committed on both paths. The statement is closed inside it once
        // its row is read.
        db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
        db::Statement s(
            c, QStringLiteral("select empresa,nome, CodAudesp, COD_UNID from TABEMPRESA where empresa = ? "));
        s.execute(tx, {static_cast<int>(codigo)});
        if (s.next()) {
            achou = true;
            LbEmpresa->setText(s.value(1).toString());
            // CodAudesp and COD_UNID are kept as QVariants for the origin fields below.
            orgao = s.value(2);
            unidade = s.value(3);
            s.close();
        }
        tx.commit();
    }
    if (!achou) {
        // An unknown or unreadable code opens the entity lookup instead and leaves the origin
        // fields untouched.
        LocEmpresaClick();
        return;
    }
    // Only a new change takes the entity's organ and unit as its origin.
    if (m_altOrg->state() == DataSet::State::Insert) {
        // The typed entity is written to the record first, then the two origin codes. Only after
        // that are the controls refreshed to show them.
        binder().commitControl(DbEmpresa);
        m_altOrg->setValue(QStringLiteral("ORGAO_ORI"), orgao);
        m_altOrg->setValue(QStringLiteral("UNID_ORI"), unidade);
        binder().refresh();
    }
}

}  // namespace karvo::config
