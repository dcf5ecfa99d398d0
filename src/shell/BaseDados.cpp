/*
 * Holds the program's single connection object, which Open creates once and afterwards only
 * reattaches, so references handed out stay valid. Shared datasets get only their SQL at
 * construction and are bound to that connection when first handed out through sql(). CADCLI and
 * TABEMPRESA rows are read into records through rowValues, keyed by upper-case alias. Transaction
 * slots wrap explicit transactions on a checked-live connection. Error lookups use separate
 * short-lived attachments, so they never touch the main one.
 */
#include "shell/BaseDados.h"

#include "platform/db/Statement.h"
#include "shell/ConnectionSettings.h"
#include "shell/GalmIni.h"
#include "shell/ProgramFolder.h"
#include "shell/ShellErrors.h"

namespace karvo::shell {

namespace {

// Set by each constructor; a destructor clears it only when it still points to that instance.
TDM* g_instance = nullptr;

// An absent column yields an empty string, because a missing map entry converts to empty text;
// names must be in capitals as rowValues stores them.
QString text(const QVariantMap& row, const char* column) {
    return row.value(QString::fromLatin1(column)).toString();
}

// An absent EMPRESA reads as 0; the whole row stays in values for columns without a typed field.
EntityRecord entityFrom(const QVariantMap& row) {
    EntityRecord e;
    e.values = row;
    e.EMPRESA = row.value(QStringLiteral("EMPRESA")).toInt();
    e.NOME = text(row, "NOME");
    e.CGC = text(row, "CGC");
    e.ENDERECO = text(row, "ENDERECO");
    e.MNOME = text(row, "MNOME");
    e.COD_TCE = text(row, "COD_TCE");
    e.CODAUDESP = row.value(QStringLiteral("CODAUDESP"));
    e.TIPO_TCE = row.value(QStringLiteral("TIPO_TCE"));
    e.COD_UNID = row.value(QStringLiteral("COD_UNID"));
    return e;
}

// Every row is collected before the read-only transaction commits.
QList<EntityRecord> readEntities(db::Connection& connection, const QString& sql) {
    db::Transaction tr(connection, db::Transaction::Mode::ReadOnly);
    db::Statement s(connection, sql);
    s.execute(tr);
    QList<EntityRecord> out;
    while (s.next())
        out.append(entityFrom(rowValues(s)));
    tr.commit();
    return out;
}

}  // namespace

// Two columns with the same alias, whatever their case, share one key, and the later column's
// value replaces the earlier one.
QVariantMap rowValues(const db::Statement& statement) {
    QVariantMap row;
    for (int i = 0; i < statement.columnCount(); ++i)
        row.insert(statement.column(i).alias.toUpper(), statement.value(i));
    return row;
}

// Only SQL texts and write keys are set here; no connection exists yet, and each dataset is bound
// when first requested.
TDM::TDM() : m_sets(std::make_unique<Datasets>()) {
    g_instance = this;
    Datasets& d = *m_sets;
    d.cliente.setCommandText(QStringLiteral("SELECT * FROM CADCLI"));
    d.logo.setCommandText(QStringLiteral("SELECT * FROM LOGO"));
    d.entidade.setCommandText(QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"));
    d.entidade.setUpdateTable({QStringLiteral("TABEMPRESA"), {QStringLiteral("EMPRESA")}, {}, {}});
    d.empresa.setCommandText(QStringLiteral("select * from tabempresa order by nome ascending"));
    d.cliConfMunic.setCommandText(QStringLiteral("select Cod_Munic,ContaTce from cadcli"));
    d.cadDecretoPregao.setCommandText(QStringLiteral("SELECT * FROM CadDecretoPregao"));
    d.cadDecretoPregao.setUpdateTable(
        {QStringLiteral("CADDECRETOPREGAO"),
         {QStringLiteral("EMPRESA"), QStringLiteral("TIPO"), QStringLiteral("NUMERO")},
         {},
         {}});
    // The four named parameters are set by the caller before opening, one sending per set of
    // values.
    d.tceEnvio.setCommandText(QStringLiteral(
        "SELECT * FROM TCE_ENVIO\nWHERE \nUF = :UF\nAND EMPRESA =:EMPRESA\nAND ANO =:ANO\nAND MES = :MES"));
    d.tceEnvio.setUpdateTable(
        {QStringLiteral("TCE_ENVIO"),
         {QStringLiteral("UF"), QStringLiteral("EMPRESA"), QStringLiteral("ANO"), QStringLiteral("MES")},
         {},
         {}});
    d.logKarvo.setCommandText(QStringLiteral("select a.* from log_prestacao_contas a where a.id = -1"));
    d.logKarvo.setUpdateTable(
        {QStringLiteral("LOG_PRESTACAO_CONTAS"), {QStringLiteral("ID")}, {}, QStringLiteral("ID")});
    // The sign is flipped on the summed payments of the rows selected by this filter.
    d.devolvido.setCommandText(
        QStringLiteral("select dtpag, sum(vapag)*(-1) as vapag from despes where subem=0 and vadem<0 and "
                       "tpem='DA' group by dtpag"));
    d.receit.setCommandText(QStringLiteral("select dtlan, sum(varec) as varec from receit group by dtlan"));
    d.sub.setCommandText(
        QStringLiteral("select dtpag, sum(vapag) as vapag, sum(desco) as desco from dessub where "
                       "vadem<>0 and vapag<>0 group by dtpag"));
    d.emp.setCommandText(
        QStringLiteral("select dtpag, sum(vapag) as vapag, sum(desco) as desco from despes where "
                       "subem=0 and vadem<>0 and vapag<>0 group by dtpag"));
    d.debCred.setCommandText(
        QStringLiteral("select dtlan, sum(credi) as credi, sum(debit) as debit from ordcai where "
                       "ntransf is null group by dtlan"));
    d.transf.setCommandText(
        QStringLiteral("select dtlan, sum(credi) as credi, sum(debit) as debit from ordcai where "
                       "not ntransf is null group by dtlan"));
    d.nomesArquivos.addField(dataset::FieldDef::string(QStringLiteral("Endereco"), 100));
}

// Conexao() may connect first, so any dataset accessor can throw as Open does. Since the
// connection object never changes once made, each dataset is rebound once.
dataset::DataSet& TDM::sql(dataset::DataSet& set) {
    db::Connection& c = Conexao();
    if (set.connection() != &c)
        set.setConnection(&c);
    return set;
}

// Close rolls back both slots while the attachment still exists.
TDM::~TDM() {
    Close();
    if (g_instance == this)
        g_instance = nullptr;
}

TDM* TDM::instance() {
    return g_instance;
}

bool TDM::Connected() const {
    return m_connection && m_connection->isOpen();
}

// The INI is read again at every connect. When the client library is missing it throws before
// ExercicioAtual changes, so the previous year stays.
db::ConnectParams TDM::ConexaoBeforeConnect() {
    const GalmIni ini = GalmIni::load();
    db::ConnectParams params = connectParamsFrom(ini, programFolder());
    QString reason;
    if (!db::Connection::clientLibraryAvailable(params.clientLibrary, &reason))
        throw ClientLibraryMissing(clientLibraryDisplayName(params.clientLibrary), reason);
    ExercicioAtual = ini.Ano;
    return params;
}

// Three cases: already connected, nothing to do; object kept, reattach it; no object, build it
// from freshly read settings.
void TDM::Open() {
    if (Connected())
        return;
    if (m_connection) {
        // The one connection object of the program: the windows that keep it go on through it.
        m_connection->reattach();
        return;
    }
    db::ConnectParams params = ConexaoBeforeConnect();
    m_params = params;
    auto connection = db::Connection::attach(params);
    prepareConnection(*connection);
    // A read or a save that starts on an attachment that went away attaches anew, as a connect does.
    connection->setNewAttachmentParams([this] {
        m_params = ConexaoBeforeConnect();
        return m_params;
    });
    m_connection = std::move(connection);
}

db::Connection& TDM::Conexao() {
    if (!Connected())
        Open();
    return *m_connection;
}

// Costs a server round trip on every call when connected.
db::Connection& TDM::ConexaoViva() {
    if (Connected() && m_connection->isAlive())
        return *m_connection;
    Reconnect();
    return *m_connection;
}

// Rollback comes before detach, while the transactions still have an attachment to undo on.
void TDM::Close() {
    Rollback(TD);
    Rollback(TD2);
    TD.m_transaction.reset();
    TD2.m_transaction.reset();
    if (m_connection)
        m_connection->detach();
}

// Without an object, reconnecting is a first Open; otherwise both slots are undone before the same
// object reattaches.
void TDM::Reconnect() {
    if (!m_connection) {
        Open();
        return;
    }
    Rollback(TD);
    Rollback(TD2);
    m_connection->reattach();
}

// Only the first row is read. An empty table returns found false with every field at its default.
ClientRecord TDM::Cliente() {
    db::Connection& c = Conexao();
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, QStringLiteral("SELECT * FROM CADCLI"));
    s.execute(tr);
    ClientRecord r;
    if (s.next()) {
        r.found = true;
        r.values = rowValues(s);
        r.CLNT1 = text(r.values, "CLNT1");
        r.ENDERE = text(r.values, "ENDERE");
        r.CGC = text(r.values, "CGC");
        r.MEXER = text(r.values, "MEXER");
        r.EMPRESA = r.values.value(QStringLiteral("EMPRESA")).toInt();
        r.COD_MUNIC = r.values.value(QStringLiteral("COD_MUNIC"));
        r.CONTATCE = text(r.values, "CONTATCE");
        r.DATAHORAREL = text(r.values, "DATAHORAREL");
        s.close();
    }
    tr.commit();
    return r;
}

QList<EntityRecord> TDM::Entidades() {
    return readEntities(Conexao(), QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"));
}

QList<EntityRecord> TDM::EmpresasPorNome() {
    return readEntities(Conexao(), QStringLiteral("select * from tabempresa order by nome ascending"));
}

// Taking ConexaoViva means an attachment that dropped while idle is replaced before the
// transaction starts.
void TDM::StartTransaction(TransactionSlot& slot) {
    if (slot.InTransaction())
        throw ShellError(QStringLiteral("Já existe uma transação ativa."));
    slot.m_transaction = std::make_unique<db::Transaction>(ConexaoViva());
}

// Transaction(slot) throws on an inactive slot before reset, so a failed commit leaves the slot
// holding its transaction.
void TDM::Commit(TransactionSlot& slot) {
    Transaction(slot).commit();
    slot.m_transaction.reset();
}

void TDM::Rollback(TransactionSlot& slot) {
    if (slot.m_transaction) {
        try {
            slot.m_transaction->rollback();
        } catch (const db::Error&) {
            // The attachment is gone: the server has undone the work already.
        }
    }
    slot.m_transaction.reset();
}

db::Transaction& TDM::Transaction(TransactionSlot& slot) {
    if (!slot.InTransaction())
        throw ShellError(QStringLiteral("Nenhuma transação ativa."));
    return *slot.m_transaction;
}

// Independent of the main connection and of m_params; the caller owns it, and it closes when
// released.
std::unique_ptr<db::Connection> TDM::AttachSecond() const {
    auto connection = db::Connection::attach(connectParamsFrom(GalmIni::load(), programFolder()));
    prepareConnection(*connection);
    return connection;
}

// Each lambda attaches anew on every call and converts any std::exception into nullopt ("not
// answered").
DatabaseLookups TDM::ErrorLookups() const {
    DatabaseLookups l;
    l.settings = [this]() -> std::optional<DatabaseLookups::Settings> {
        try {
            auto c = AttachSecond();
            db::Transaction tr(*c, db::Transaction::Mode::ReadOnly);
            // A missing parameter row gives a null value, read as an empty string.
            auto read = [&](const char* parametro) {
                // Fixed texts of the program, as the family's module writes them.
                const QVariant v = tr.scalar(
                    QStringLiteral(
                        "SELECT A.VALOR FROM CONFIG_GALM A WHERE A.modulo = 'VORNIS' AND A.parametro = ?"),
                    {QString::fromLatin1(parametro)});
                return v.toString().trimmed();
            };
            DatabaseLookups::Settings s{read("RECEITA_DETALHE"), read("CTA_PAG_DESCO")};
            tr.commit();
            return s;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    l.lock = [this]() -> std::optional<DatabaseLookups::Lock> {
        try {
            auto c = AttachSecond();
            db::Transaction tr(*c, db::Transaction::Mode::ReadOnly);
            db::Statement s(*c, QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
            s.execute(tr);
            DatabaseLookups::Lock lock;
            // An empty CADCLI gives a default Lock, not nullopt; nullopt is kept for failures.
            if (s.next()) {
                lock = {s.value(0).toString(), s.value(1).toString(), s.value(2).toString()};
                s.close();
            }
            tr.commit();
            return lock;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    return l;
}

}  // namespace karvo::shell
