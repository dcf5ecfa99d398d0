// The accounting database as the program uses it: every object the program names exists, the
// demo municipality loads, and the views and procedures behave as the program relies on.
#include "TestDatabase.h"
#include "platform/core/Decimal.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSet>
#include <QStringList>

using karvo::Decimal;
using namespace karvo::db;

namespace {

// Every table the program names in the accounting database.
const char* const kTables =
    // Installation and entities.
    "CADCLI VERSAO CONFIG_GALM LOGO TABEMPRESA TABEMPREL TABEMPGRUPO BANCOS "
    // Classification and name tables.
    "TABUNIDADE TABORGAO TABACAO TABCATEC TABPROGRAMA TABPROJATIV TABCATEGORIA TABGRUPO "
    "TABMODALIDADE TABELEMENTO TABFUNCAO TABSUBFUNCAO TABPODER TABCONTAS EVCODIGO FONINDUSO TIPEMP "
    "FONGRUPO FONCODIGO VINGRUPO VINCODIGO CADUNIMEDIDA CADFUNDO "
    // Budget, revenue and expense.
    "PARAMORC PPA_CADASTRO PPA_ACOES LDO_META LDO_METASBIM CADDECRETO RECTAB RECDIS RECORC RECEIT "
    "DESDIS DESORC DESALD RESERVA DESPES DESPESAD DESSUB NOTA DESCSUB ORDPAG SUBORD RATEIO_PAGAMENTO "
    "CHEQORD ORDCRE TABRESTOS TABAUTORIZADOR DESFOR DESFORCRC DESFOR_ATIV DESFOR_ATIVIDADES "
    "CADPENALIDADE TCMCE_DIARIA "
    // Treasury and journals.
    "EXTRA TRANSFENTIDADE DESCON DESCON_DETALHE ORDCAI TRANSFERENCIA CONDIA CONDIA_TCE CONPLA "
    "CONPLA_MES CONPLA_GALM CONPLA_TCE "
    // Contracts, agreements, works, procurement, assets.
    "CONTRATOS CONTRATOSADITAMENTO CADCONV CADCONVADITAMENTO CADOBRA CADFISCAL CADOBRAFISCAL CADLIC "
    "CADLICITACAO CADLIC_SESSAO CADPROLIC CADPRO_PROPOSTA CADPRO_FINAL CADEST CADPRO CADORC ICADORC "
    "ICADORC_FIC VCADORC COMISSAO LICITCOMISS MEMBROS PARECERLIC PROLIC PROLICS REGPRECODOC "
    "PARAMCOPRAS PT_CADPAT PT_CADPATD PT_CADPATS PT_CADPAT_EMPEN PT_CADBAI PT_MOVBEM "
    // The court module's own tables.
    "TIPO_EXTRA ZOZAV_TIPOEXTRA TCE_ENVIO TCE_CONTROLE LOG_PRESTACAO_CONTAS ZOZAV_ALT_ORGAO "
    "ZOZAV_LIQRESTOS KARVO_MS_EXTRA CADDECRETOPREGAO PUBLICLIC RESPONSAVEIS CADVINCULO_FR_BG_MS "
    "CADVINCULO_MS ZOZAV_DESCON_FR ZOZAV_RESUMO_CONTAFR TCEMT_CONSORCIO TCEMT_CONSMUNIC "
    "TCEMT_CONSMEMBRO RB_RELATORIOS "
    // Annex tables.
    "ZOZAV_ANX_XXXI TCEMT_ANX_VII TCEMT_ANX_VIII TCEMT_ANX_XXIV TCEMT_ANX_XXV TCEMT_ANX_XXIX "
    "TCEMT_ANX_XXX TCEMT_ANX_XXXII TCEMT_ANX_XXXIII TCEMT_ANX_XXXIV ";

// Its views.
const char* const kViews = "VIEWLIQ VIEWVAPAG ";

// Its selectable procedures (read as the source of a SELECT).
const char* const kProcedures =
    "RECEITA_NIVEL PEGA_NUMERO PPA_LISTA_ACOES CALCULA_APAGAR CALCULA_SITUACAO CONCILIA "
    "DESPESA_NIVEL ENSINO_MS FUNDEF_MS RAZAO_EXTRA SAUDE_MS ";

// The triggers that the configuration windows switch off and on.
const char* const kTriggers = "TU_DESALD_SALDOFICHA TB_RECEIT_BLOQUEIO_ENTIDADE TU_TRANSFENTIDADE ";

// A sample of the columns that the court files and the windows read or write, chiefly those of
// the accounting tables that only one file or window uses (a missing one is a structure error at
// run time).
const char* const kColumns =
    "TABEMPRESA.DATA_EXT TABEMPRESA.NOME_TESOU TABEMPRESA.CPF_TESOU TABEMPRESA.UF_CRC_CONT "
    "TABEMPRESA.CONTATO TABEMPRESA.INIMANDATO_GESTOR TABEMPRESA.CARGO_CONTADOR CADCLI.TRAVA "
    "DESPES.PKEMPR DESPES.ANO_RESTO DESPES.SUBDESDOBRO DESPES.FOLHA_CTRL_ID DESPES.BALCO_DEBITO "
    "DESPES.EVGRUPO DESPES.CONVENIO DESPES.RESERVA DESPES.NUMLICMOD DESPES.FRI LDO_META.ESP "
    "LDO_META.VCRRA LDO_METASBIM.ANO LDO_METASBIM.BIM01 LDO_METASBIM.BIM06 CONDIA_TCE.RECEIT "
    "CONDIA_TCE.DESALD CONDIA_TCE.PKEMP CONDIA_TCE.ORDPGSEQ CONDIA_TCE.BANCO CONDIA_TCE.EXTRA "
    "CONDIA_TCE.CONTA CONDIA_TCE.AUTOMA CONPLA_TCE.N5 CONPLA_TCE.GRUPO DESSUB.DOC DESSUB.NUMERODOC "
    "DESSUB.SERIEDOC DESSUB.PRODU VIEWLIQ.NUMSUBA VIEWLIQ.DTPAG VIEWVAPAG.NUMSUB VIEWVAPAG.VINCODIGO "
    "RECDIS.TIPO_TCE RECEIT.NLANC_ANULA RECEIT.CONVENIO DESDIS.CREDITO DESDIS.RPROC DESDIS.TIPOORC "
    "DESDIS.FUNDO DESDIS.BALCO_TCE DESCON.DVAGENCIA_XML DESCON.CONTAC DESCON.RECUR "
    "DESCON.SALDOINICIAL DESCON.DATA_ENCERRA RATEIO_PAGAMENTO.ITEM ORDPAG.ORDPGSEQ CHEQORD.CHEQORD "
    "ORDCRE.NOME ORDCAI.NOME CONTRATOS.TIPOCOOBRA CONTRATOS.NUMOBRA CONTRATOS.SALDOARRECADADOANT "
    "CONTRATOSADITAMENTO.TIPOHIST CONTRATOSADITAMENTO.VEICPUB CADOBRA.SITUACAO CADOBRA.NUMERO "
    "CADLIC.DTPUB CADLIC.PROCESSO DESFOR.AUDESP_NUMERO DESFOR.NOM_FANT DESFOR.OBSER "
    "PARAMORC.TAMORGAO PT_CADPATD.EMPRESA_DES RESPONSAVEIS.TIPO_RELAT RESPONSAVEIS.PROVIMENTO "
    "RESPONSAVEIS.CNPJ_EMPRESA_TERC LOGO.MOSTRA PUBLICLIC.CODPUBL TCMCE_DIARIA.NUMSUB ";

// The names of a table above.
QStringList namesOf(const char* table) {
    // Splits on spaces and drops empty pieces, so the trailing space of each list and the spaces
    // joining its adjacent literals give no empty names.
    return QString::fromLatin1(table).split(u' ', Qt::SkipEmptyParts);
}

// One database serves every test of this suite; it is created before the first test and deleted
// after the last.
class SchemaTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { db = new karvo::test::TestDatabase(); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    // The trimmed first column of every row of a statement.
    static QSet<QString> names(const QString& sql) {
        // Each call reads in its own read-only transaction, which ends when the function returns.
        Transaction tx(db->connection(), Transaction::Mode::ReadOnly);
        Statement s(db->connection(), sql);
        s.execute(tx);
        QSet<QString> out;
        while (s.next())
            out.insert(s.value(0).toString().trimmed());
        return out;
    }
    static karvo::test::TestDatabase* db;
};

karvo::test::TestDatabase* SchemaTest::db = nullptr;

TEST_F(SchemaTest, EveryNamedObjectExistsWithItsKind) {
    // User relations without view source are tables and those with it are views, so a view listed
    // among the tables fails even though the object exists.
    const QSet<QString> tables =
        names(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
                             "= 0 AND RDB$VIEW_BLR IS NULL"));
    const QSet<QString> views =
        names(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
                             "= 0 AND RDB$VIEW_BLR IS NOT NULL"));
    // Procedure type 1: selectable.
    const QSet<QString> procedures =
        names(QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_TYPE = 1"));
    const QSet<QString> triggers = names(
        QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    struct Kind {
        const char* names;
        const QSet<QString>& found;
        qsizetype count;
        const char* what;
    };
    // Each count must be raised with every name added to its list.
    const Kind kinds[] = {{kTables, tables, 137, "table"},
                          {kViews, views, 2, "view"},
                          {kProcedures, procedures, 11, "selectable procedure"},
                          {kTriggers, triggers, 3, "trigger"}};
    for (const Kind& k : kinds) {
        const QStringList list = namesOf(k.names);
        EXPECT_EQ(list.size(), k.count) << k.what;
        // A name listed twice makes the set smaller than the list, so this catches it even when
        // the count matches.
        EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), k.count) << k.what << " listed twice";
        for (const QString& name : list)
            EXPECT_TRUE(k.found.contains(name)) << k.what << " " << name.toStdString();
    }
}

TEST_F(SchemaTest, SwitchedTriggersBelongToTheirTablesAndStartActive) {
    struct Case {
        const char* trigger;
        const char* table;
    };
    const Case cases[] = {{"TU_DESALD_SALDOFICHA", "DESALD"},
                          {"TB_RECEIT_BLOQUEIO_ENTIDADE", "RECEIT"},
                          {"TU_TRANSFENTIDADE", "TRANSFENTIDADE"}};
    Transaction tx(db->connection(), Transaction::Mode::ReadOnly);
    // One prepared statement serves the three cases; a null inactive flag counts as active.
    Statement s(
        db->connection(),
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), COALESCE(RDB$TRIGGER_INACTIVE, 0) FROM RDB$TRIGGERS "
                       "WHERE RDB$TRIGGER_NAME = ?"));
    for (const Case& c : cases) {
        s.execute(tx, {QString::fromLatin1(c.trigger)});
        ASSERT_TRUE(s.next()) << c.trigger;
        EXPECT_EQ(s.value(0).toString(), QString::fromLatin1(c.table)) << c.trigger;
        EXPECT_EQ(s.value(1).toInt(), 0) << c.trigger;
        // Closed after each case, before the statement is executed again with the next name.
        s.close();
    }
}

TEST_F(SchemaTest, ColumnsReadByFilesAndWindowsExist) {
    // Every column of every relation, views included, written as TABLE.FIELD to match the list.
    const QSet<QString> columns = names(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"));
    for (const QString& c : namesOf(kColumns))
        EXPECT_TRUE(columns.contains(c)) << c.toStdString();
}

TEST_F(SchemaTest, AmountsAreExactNumbers) {
    // Only the layout store's day counts are floating point; every amount is NUMERIC.
    const QSet<QString> floating = names(QStringLiteral(
        "SELECT TRIM(R.RDB$RELATION_NAME) || '.' || TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R "
        "INNER JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_TYPE IN (10, 27)"));
    EXPECT_EQ(floating, (QSet<QString>{QStringLiteral("RB_RELATORIOS.MODIFICADO"),
                                       QStringLiteral("RB_RELATORIOS.EXCLUIDO")}));
    Transaction tx(db->connection(), Transaction::Mode::ReadOnly);
    Statement s(db->connection(), QStringLiteral("SELECT VADEM, VAPAG, DESCO FROM DESPES"));
    // The three amount columns of DESPES must read as decimals with two places, so sums of amounts
    // stay exact.
    for (int i = 0; i < s.columnCount(); ++i) {
        EXPECT_EQ(s.column(i).type, FieldType::Decimal) << i;
        EXPECT_EQ(s.column(i).scale, 2) << i;
    }
}

TEST_F(SchemaTest, KeysAssignedByTheDatabaseReplaceZeroAndNull) {
    Connection& c = db->connection();
    // A writable transaction, since the inserts need one.
    Transaction tx(c);
    // Inserting 0, NULL or no key at all gives the next number each time: 1, 2 and 3 in the log.
    // The lower-case table name reaches the same table, as unquoted names are not case-sensitive.
    tx.execute(QStringLiteral("INSERT INTO log_prestacao_contas (ID, MODULO) VALUES (0, 'KARVO')"));
    tx.execute(QStringLiteral("INSERT INTO log_prestacao_contas (ID, MODULO) VALUES (NULL, 'KARVO')"));
    tx.execute(QStringLiteral("INSERT INTO log_prestacao_contas (MODULO) VALUES ('KARVO')"));
    tx.execute(QStringLiteral("INSERT INTO TCEMT_ANX_XXIV (CODIGO, ENTIDADE) VALUES (0, 1)"));
    tx.execute(QStringLiteral("INSERT INTO ZOZAV_ALT_ORGAO (ID, EMPRESA) VALUES (0, 1)"));
    tx.execute(QStringLiteral(
        "INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO) VALUES (0, 0, 'A', 1, 1)"));
    tx.execute(QStringLiteral(
        "INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO) VALUES (0, 0, 'B', 1, 1)"));
    Statement ids(c, QStringLiteral("SELECT ID FROM log_prestacao_contas ORDER BY ID"));
    ids.execute(tx);
    QList<int> got;
    while (ids.next())
        got << ids.value(0).toInt();
    EXPECT_EQ(got, (QList<int>{1, 2, 3}));
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT CODIGO FROM TCEMT_ANX_XXIV")).toInt(), 1);
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT ID FROM ZOZAV_ALT_ORGAO")).toInt(), 1);
    // Both layout rows were sent with code 0 and were given 1 and 2.
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT MAX(CODIGO) FROM RB_RELATORIOS")).toInt(), 2);
    // A key the window numbers itself is kept.
    tx.execute(QStringLiteral("INSERT INTO ZOZAV_ANX_XXXI (CODIGO, ENTIDADE) VALUES (7, 1)"));
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT CODIGO FROM ZOZAV_ANX_XXXI")).toInt(), 7);
}

TEST_F(SchemaTest, PegaNumeroReturnsTheDigitsOfAText) {
    struct Case {
        QVariant text;
        QString digits;
    };
    // Only digits are kept, in their order and with leading zeros; text without digits, an empty
    // string and a null all give an empty result, and the half sign is not taken as a digit.
    const Case cases[] = {
        {QStringLiteral("AB-12.3x4"), QStringLiteral("1234")},
        {QStringLiteral("000123"), QStringLiteral("000123")},
        {QStringLiteral("CHEQUE"), QString()},
        {QStringLiteral("Nº 9 ½"), QStringLiteral("9")},
        {QString(), QString()},
        {QVariant(), QString()},
    };
    Transaction tx(db->connection(), Transaction::Mode::ReadOnly);
    // The parameter is cast so the procedure receives a typed VARCHAR.
    Statement s(db->connection(), QStringLiteral("SELECT NUMERO FROM PEGA_NUMERO(CAST(? AS VARCHAR(255)))"));
    for (const Case& c : cases) {
        s.execute(tx, {c.text});
        ASSERT_TRUE(s.next()) << c.text.toString().toStdString();
        EXPECT_EQ(s.value(0).toString(), c.digits) << c.text.toString().toStdString();
        // Exactly one row comes back per call.
        EXPECT_FALSE(s.next());
    }
    // As the payment-order file uses it: a cheque number without digits.
    EXPECT_EQ(
        tx.scalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE (SELECT * FROM PEGA_NUMERO('ABC')) = ''"))
            .toInt(),
        1);
}

// A fresh demo database per test: the tests below change data and triggers.
class DemoTest : public ::testing::Test {
  protected:
    // Each test builds its own database from the demo folder, so what one test changes never
    // reaches another.
    DemoTest() : db({QStringLiteral("db/demo")}) {}
    explicit DemoTest(const QStringList& folders) : db(folders) {}
    // Each call opens its own read-only transaction and reads a single value.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        Transaction tx(db.connection(), Transaction::Mode::ReadOnly);
        return tx.scalar(sql, params);
    }
    // Amounts are compared as text with two decimals, so 250.5 reads "250.50".
    static QString money(const QVariant& v) { return v.value<Decimal>().toString(2); }
    karvo::test::TestDatabase db;
};

TEST_F(DemoTest, DemoMunicipalityPassesTheStartUpGateAndThePreChecks) {
    // The client table must hold one row for 2014, with the court flag S, entity 1 and a
    // municipality.
    EXPECT_GE(scalar(QStringLiteral("SELECT NROSCRIPT FROM VERSAO")).toInt(), 7350);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CADCLI")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MEXER FROM CADCLI")).toString(), QStringLiteral("2014"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONTATCE FROM CADCLI")).toString(), QStringLiteral("S"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT EMPRESA FROM CADCLI")).toInt(), 1);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT COD_MUNIC FROM CADCLI")).isNull());
    // The planning set's entity and the journal closed through March.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Empresa FROM TABEMPRESA WHERE Tipo_Tce = '1'")).toInt(), 1);
    // The journal's lock date is the last day of March.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = 1")).toDate(),
              QDate(2014, 3, 31));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")).toInt(), 2);
    // Configuration checks that stop a run find nothing to refuse.
    EXPECT_TRUE(
        scalar(QStringLiteral("select a.codaudesp from TabEmpresa a where a.codaudesp is null")).isNull());
    EXPECT_TRUE(
        scalar(QStringLiteral("select A.ficha from recdis a where (A.cod_ms is null or A.COD_MS = '') "
                              "and a.extra = 'N'"))
            .isNull());
    // Groups of more than one entity per CODAUDESP are kept; with none there is no row, so the
    // scalar is null.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT COUNT(*), CODAUDESP FROM TABEMPRESA GROUP BY CODAUDESP "
                                      "HAVING COUNT(*) > 1"))
                    .isNull());
    // February's and March's runs find the previous month's sending.
    for (int month : {1, 2})
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from tce_envio where uf = (select est from cadcli) "
                                        "and ano = (select mexer from cadcli) and empresa = ? and mes = ?"),
                         {1, month})
                      .toInt(),
                  1)
            << month;
    // The PPA law covering 2014 to 2017 must be recorded once.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM PPA_CADASTRO WHERE MODULO = 'PPA' AND TIPO_LANC = 'NV' "
                              "AND ANOINI = 2014 AND ANOFIM = 2017"))
            .toInt(),
        1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG_GALM WHERE MODULO = 'VORNIS'")).toInt(), 2);
    // Budget lines and their expense records agree on the source of funds (pre-check 5e).
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DESORC O WHERE NOT EXISTS (SELECT 1 FROM DESDIS D "
                                    "WHERE D.FICHA = O.FICHA AND D.FONGRUPO = O.FONGRUPO "
                                    "AND D.FONCODIGO = O.FONCODIGO AND D.VINGRUPO = O.VINGRUPO)"))
                  .toInt(),
              0);
}

TEST_F(DemoTest, MigrationStatementsRunAsTheProgramWritesThem) {
    // The fixture sets the data as it stood before the migration; the statements then run one
    // after another.
    db.runFixture(QStringLiteral("config/antes_da_migracao.sql"));
    Connection& c = db.connection();
    // Extra 500 carries the old pair of type 1 and subtype 3.
    c.execute(
        QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, TIPO_TCE, SUBTIPO_TCE) "
                       "VALUES (500, 1, '211101', 'INSS RETIDO', 1, 3)"));
    c.execute(
        QStringLiteral("INSERT INTO TIPO_EXTRA(CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) SELECT "
                       "TT.CODTIPO, TT.CODSUBTIPO, NULL, TT.DESCSUBTIPO FROM ZOZAV_TIPOEXTRA TT"));
    // The link to the new type table must be written before the old pair is cleared, since the
    // link is found through that pair; in the other order extra 500 would get no type.
    c.execute(QStringLiteral(
        "UPDATE EXTRA E SET E.COD_TIPOEXTRA = (SELECT TE.CODIGO FROM TIPO_EXTRA TE WHERE "
        "TE.CODTIPO = E.TIPO_TCE AND TE.CODSUBTIPO = E.SUBTIPO_TCE) WHERE E.TIPO_TCE IS NOT NULL"));
    c.execute(QStringLiteral("UPDATE EXTRA E SET E.TIPO_TCE = null, E.SUBTIPO_TCE = null"));
    // Entities still without a unit code take their CODAUDESP.
    c.execute(QStringLiteral("UPDATE TABEMPRESA T SET T.COD_UNID = T.CODAUDESP WHERE T.COD_UNID IS null"));
    // The four rows come from ZOZAV_TIPOEXTRA; extra 500's pair (1, 3) leads to the IRRF row, and
    // its old type is null afterwards.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TIPO_EXTRA")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TE.DESCR_SUBTIPO FROM EXTRA E INNER JOIN TIPO_EXTRA TE "
                                    "ON TE.CODIGO = E.COD_TIPOEXTRA WHERE E.EXTRA = 500"))
                  .toString(),
              QStringLiteral("IRRF"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT TIPO_TCE FROM EXTRA WHERE EXTRA = 500")).isNull());
}

TEST_F(DemoTest, ViewliqUpdatesReachTheLiquidation) {
    Connection& c = db.connection();
    c.execute(
        QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM) "
                       "VALUES (100, 1, 1, '2014-01-10', 1000, 'OR', 1)"));
    c.execute(
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM, DOC) "
                       "VALUES (100, 1, 1, '2014-01-15', 800, 'RECIBO')"));
    // The pre-generation adjustment, the document register and the date repair write through the view.
    EXPECT_EQ(c.execute(QStringLiteral("UPDATE VIEWLIQ SET NUMERODOC = ? WHERE PKEMP = ? AND NUMSUB = ?"),
                        {QStringLiteral("1400000001"), 100, 1}),
              1);
    // Dates written as dd.mm.yyyy text are accepted through the view.
    c.execute(
        QStringLiteral("UPDATE VIEWLIQ SET SERIEDOC = 'U', DATAE = '20.01.2014', DTPAG = '25.01.2014' "
                       "WHERE PkEmp = 100 and NumSub = 1"));
    Transaction tx(c, Transaction::Mode::ReadOnly);
    Statement s(c, QStringLiteral("SELECT NUMERODOC, SERIEDOC, DATAE, DTPAG FROM DESSUB WHERE PKEMP = 100"));
    s.execute(tx);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toLongLong(), Q_INT64_C(1400000001));
    EXPECT_EQ(s.value(1).toString(), QStringLiteral("U"));
    EXPECT_EQ(s.value(2).toDate(), QDate(2014, 1, 20));
    EXPECT_EQ(s.value(3).toDate(), QDate(2014, 1, 25));
    // The view still shows the DOC that no update touched.
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT DOC FROM VIEWLIQ WHERE PKEMP = 100")).toString(),
              QStringLiteral("RECIBO"));
}

// The demo's base only (installation, entities, classification, fichas and accounts), without the
// movements of the later demo scripts: the rows a test adds are then the only movements its
// procedures count, and their keys meet none of the demo's.
class DemoBaseTest : public DemoTest {
  protected:
    // The empty folder list builds the database without the demo scripts; only the base script is
    // run on it.
    DemoBaseTest() : DemoTest(QStringList()) {
        runScriptFile(db.connection(), karvo::test::sourcePath(QStringLiteral("db/demo/10_base.sql")));
    }
};

// Commitment 100 (ficha 1): 1000 committed on 10 January, 100 annulled on 25 January, 800
// liquidated on 15 January and 600 of it paid on 20 January. Commitment 102 (ficha 2): 500 paid
// without liquidations on 5 February; 103 gives back 50 of it on 10 February.
class MovementTest : public DemoBaseTest {
  protected:
    // Commitment 101 annuls 100 and 103 gives back part of 102, each pointing at its commitment
    // through PKEMPA; ficha 1 collects in January, February and March, ficha 2 in February.
    MovementTest() {
        db.run(QStringLiteral(
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, DTPAG, VADEM, VAPAG, TPEM, SUBEM, PKEMPA)"
            " VALUES (100, 1, 1, 7, '2014-01-10', NULL, 1000, 600, 'OR', 1, NULL);"
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, DTPAG, VADEM, VAPAG)"
            " VALUES (100, 1, 1, '2014-01-15', '2014-01-20', 800, 600);"
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, TPEM, SUBEM, PKEMPA)"
            " VALUES (101, 1, 1, 7, '2014-01-25', -100, 0, 'OR', 0, 100);"
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, DTPAG, VADEM, VAPAG, TPEM, SUBEM)"
            " VALUES (102, 2, 2, 8, '2014-02-01', '2014-02-05', 500, 500, 'OR', 0);"
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, DTPAG, VADEM, VAPAG, TPEM, SUBEM, PKEMPA)"
            " VALUES (103, 2, 2, 8, '2014-02-10', '2014-02-10', -50, -50, 'DA', 0, 102);"
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (1, 1, '2014-01-20', "
            "'2014-01-20', 100);"
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (2, 1, '2014-02-10', "
            "'2014-02-10', 250.50);"
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (3, 1, '2014-03-01', "
            "'2014-03-01', 1000);"
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (4, 2, '2014-02-20', "
            "'2014-02-20', 2000);"));
    }
};

TEST_F(MovementTest, ViewvapagHasOnePaymentPerRowWithCancellationsNegative) {
    Transaction tx(db.connection(), Transaction::Mode::ReadOnly);
    // Commitment 100 is paid through its liquidation, so its row carries the liquidation's number
    // 1 and date. 102 and 103 are paid directly with NUMSUB 0, 103 negative. Annulment 101 has no
    // payment date and no row.
    Statement s(db.connection(),
                QStringLiteral("SELECT PKEMP, NUMSUB, NEMPG, FICHA, CODIF, DTPAG, VAPAG, TPEM, "
                               "VINGRUPO, VINCODIGO FROM VIEWVAPAG ORDER BY PKEMP"));
    s.execute(tx);
    struct Row {
        int pkemp, numsub, nempg, ficha, codif;
        QDate dtpag;
        const char* vapag;
        const char* tpem;
    };
    const Row expected[] = {{100, 1, 1, 1, 7, QDate(2014, 1, 20), "600.00", "OR"},
                            {102, 0, 2, 2, 8, QDate(2014, 2, 5), "500.00", "OR"},
                            {103, 0, 2, 2, 8, QDate(2014, 2, 10), "-50.00", "DA"}};
    for (const Row& r : expected) {
        ASSERT_TRUE(s.next()) << r.pkemp;
        EXPECT_EQ(s.value(0).toInt(), r.pkemp);
        EXPECT_EQ(s.value(1).toInt(), r.numsub) << r.pkemp;
        EXPECT_EQ(s.value(2).toInt(), r.nempg) << r.pkemp;
        EXPECT_EQ(s.value(3).toInt(), r.ficha) << r.pkemp;
        EXPECT_EQ(s.value(4).toInt(), r.codif) << r.pkemp;
        EXPECT_EQ(s.value(5).toDate(), r.dtpag) << r.pkemp;
        EXPECT_EQ(money(s.value(6)), QString::fromLatin1(r.vapag)) << r.pkemp;
        EXPECT_EQ(s.value(7).toString(), QString::fromLatin1(r.tpem)) << r.pkemp;
        EXPECT_EQ(s.value(8).toString(), QStringLiteral("000")) << r.pkemp;  // the budget line's vínculo
        EXPECT_EQ(s.value(9).toString(), QStringLiteral("000")) << r.pkemp;
    }
    // No row beyond the three payments.
    EXPECT_FALSE(s.next());
}

TEST_F(MovementTest, CalculaSituacaoAndCalculaApagarFoldAnnulmentsIntoTheirCommitment) {
    struct Case {
        QDate date;
        int pkemp;
        const char* vadem;
        const char* valiq;
        const char* vapag;
        const char* processado;
        const char* nprocessado;
        const char* apagar;
    };
    // Processed is liquidated less paid, unprocessed is committed less liquidated, and their sum
    // is left to pay. On 20 January: 800 − 600 = 200 and 1000 − 800 = 200, 400 in all. On 31
    // January the annulment brings the commitment to 900, unprocessed to 100 and the total to 300.
    const Case cases[] = {
        // Before the annulment: 1000 committed, 800 liquidated, 600 paid.
        {QDate(2014, 1, 20), 100, "1000.00", "800.00", "600.00", "200.00", "200.00", "400.00"},
        {QDate(2014, 1, 31), 100, "900.00", "800.00", "600.00", "200.00", "100.00", "300.00"},
        // Paid without liquidations, then partly given back: nothing left to pay.
        {QDate(2014, 2, 28), 102, "450.00", "450.00", "450.00", "0.00", "0.00", "0.00"},
    };
    Transaction tx(db.connection(), Transaction::Mode::ReadOnly);
    Statement situacao(db.connection(),
                       QStringLiteral("SELECT FICHA, CATEC, CATEGORIA, ELEMENTO, VADEM, VALIQ, VAPAG "
                                      "FROM CALCULA_SITUACAO(?) WHERE PKEMP = ?"));
    Statement apagar(
        db.connection(),
        QStringLiteral("SELECT PROCESSADO, NPROCESSADO, APAGAR, FICHA, NEMPG, CATEC FROM CALCULA_APAGAR(?) "
                       "WHERE PKEMP = ?"));
    for (const Case& c : cases) {
        const std::string at = c.date.toString(Qt::ISODate).toStdString();
        situacao.execute(tx, {c.date, c.pkemp});
        ASSERT_TRUE(situacao.next()) << at;
        EXPECT_EQ(money(situacao.value(4)), QString::fromLatin1(c.vadem)) << at;
        EXPECT_EQ(money(situacao.value(5)), QString::fromLatin1(c.valiq)) << at;
        EXPECT_EQ(money(situacao.value(6)), QString::fromLatin1(c.vapag)) << at;
        EXPECT_FALSE(situacao.next()) << at;  // the annulment is no commitment of its own

        apagar.execute(tx, {c.date, c.pkemp});
        // CALCULA_APAGAR returns no row for a commitment with nothing to pay, so the zero case
        // only checks that no row comes.
        if (QString::fromLatin1(c.apagar) == QStringLiteral("0.00")) {
            EXPECT_FALSE(apagar.next()) << at;  // nothing to pay: no row
            continue;
        }
        ASSERT_TRUE(apagar.next()) << at;
        EXPECT_EQ(money(apagar.value(0)), QString::fromLatin1(c.processado)) << at;
        EXPECT_EQ(money(apagar.value(1)), QString::fromLatin1(c.nprocessado)) << at;
        EXPECT_EQ(money(apagar.value(2)), QString::fromLatin1(c.apagar)) << at;
        // The row names ficha 1, commitment number 1 and the full classification.
        EXPECT_EQ(apagar.value(3).toInt(), 1) << at;
        EXPECT_EQ(apagar.value(4).toInt(), 1) << at;
        EXPECT_EQ(apagar.value(5).toString(), QStringLiteral("3.3.90.39.00")) << at;
        // Closed before the next case executes the statement again.
        apagar.close();
    }
    // The classification the expense-by-element report joins on.
    situacao.execute(tx, {QDate(2014, 1, 31), 100});
    ASSERT_TRUE(situacao.next());
    EXPECT_EQ(situacao.value(0).toInt(), 1);
    EXPECT_EQ(situacao.value(2).toString(), QStringLiteral("3"));
    EXPECT_EQ(situacao.value(3).toString(), QStringLiteral("39"));
}

TEST_F(MovementTest, DespesaNivelGivesEachFichasLiquidatedAndPaidAmountsOfThePeriod) {
    Transaction tx(db.connection(), Transaction::Mode::ReadOnly);
    Statement s(db.connection(),
                QStringLiteral("SELECT LIQMES, PAGOMES FROM DESPESA_NIVEL(?, ?) WHERE FICHA = ?"));
    struct Case {
        QDate from, to;
        int ficha;
        const char* liq;
        const char* pago;
    };
    // In January ficha 1 shows the 800 liquidated and 600 paid; the annulment of 25 January
    // reduces neither. In February ficha 2's 500 paid less the 50 given back counts as 450 both
    // liquidated and paid. Ficha 10 has no movement and still returns a row of zeros.
    const Case cases[] = {{QDate(2014, 1, 1), QDate(2014, 1, 31), 1, "800.00", "600.00"},
                          {QDate(2014, 2, 1), QDate(2014, 2, 28), 1, "0.00", "0.00"},
                          {QDate(2014, 2, 1), QDate(2014, 2, 28), 2, "450.00", "450.00"},
                          {QDate(2014, 1, 1), QDate(2014, 1, 31), 10, "0.00", "0.00"}};
    for (const Case& c : cases) {
        s.execute(tx, {c.from, c.to, c.ficha});
        ASSERT_TRUE(s.next()) << c.ficha;
        EXPECT_EQ(money(s.value(0)), QString::fromLatin1(c.liq)) << c.ficha;
        EXPECT_EQ(money(s.value(1)), QString::fromLatin1(c.pago)) << c.ficha;
        // Closed before the next period is executed.
        s.close();
    }
}

TEST_F(MovementTest, ReceitaNivelGivesLevelsForecastAndCollectionsBeforeInAndUpToThePeriod) {
    Transaction tx(db.connection(), Transaction::Mode::ReadOnly);
    // The period as the data module's statement writes it (month/day/year text).
    Statement s(
        db.connection(),
        QStringLiteral("SELECT N1, NOME1, N2, N4, N5, N6, N7, NOME7, ORCADA_ATUAL, ANTERIOR, MES, ATUAL, "
                       "DIF_MENOS FROM RECEITA_NIVEL('02/01/2014','02/28/2014') WHERE FICHA = 1"));
    // Ficha 1 collected 100 before February, 250.50 in February and 1000 in March. ATUAL sums up
    // to the period's end, 350.50, leaving March out, and DIF_MENOS is the forecast less that:
    // 500000 − 350.50 = 499649.50.
    s.execute(tx);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toString(), QStringLiteral("1000.00.00.00"));
    EXPECT_EQ(s.value(1).toString(), QStringLiteral("RECEITAS CORRENTES"));
    EXPECT_EQ(s.value(2).toString(), QStringLiteral("1100.00.00.00"));
    EXPECT_EQ(s.value(3).toString(), QStringLiteral("1112.00.00.00"));
    EXPECT_EQ(s.value(4).toString(), QStringLiteral("1112.02.00.00"));
    EXPECT_EQ(s.value(5).toString(), QStringLiteral("1112.02.00.00"));
    EXPECT_EQ(s.value(6).toString(), QStringLiteral("1112.02.00.00"));
    EXPECT_EQ(s.value(7).toString(),
              QStringLiteral("IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"));
    EXPECT_EQ(money(s.value(8)), QStringLiteral("500000.00"));
    EXPECT_EQ(money(s.value(9)), QStringLiteral("100.00"));
    EXPECT_EQ(money(s.value(10)), QStringLiteral("250.50"));
    EXPECT_EQ(money(s.value(11)), QStringLiteral("350.50"));
    EXPECT_EQ(money(s.value(12)), QStringLiteral("499649.50"));
    EXPECT_FALSE(s.next());
    // One row per revenue ficha, as the revenue file's forecast pass groups them.
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT COUNT(*) FROM RECEITA_NIVEL('01.02.2014', '28.02.2014') A "
                                       "LEFT JOIN RECDIS B ON B.FICHA = A.FICHA WHERE B.EXTRA = 'N'"))
                  .toInt(),
              2);
    // February collections on revenue codes starting with 1: 250.50 on ficha 1 and 2000 on ficha
    // 2.
    EXPECT_EQ(
        money(tx.scalar(QStringLiteral("SELECT SUM(A.MES) FROM RECEITA_NIVEL('01.02.2014', '28.02.2014') A "
                                       "WHERE A.N2 LIKE '1%'"))),
        QStringLiteral("2250.50"));
}

TEST_F(MovementTest, SaudeEnsinoFundebReportThePercentageApplied) {
    // Health spends on ficha 2 (function 10): 450 liquidated by its payments, against 2350.50 of
    // taxes and transfers collected since January (IPTU 350.50, FPM 2000); 15% of it is 352.58.
    Transaction tx(db.connection(), Transaction::Mode::ReadOnly);
    Statement s(db.connection(),
                QStringLiteral("SELECT GRUPO, CODIGO, ATUAL, OBATUAL, PERCE FROM SAUDE_MS(?, ?) "
                               "ORDER BY GRUPO, CODIGO"));
    // Group 5 holds the result: its ATUAL is the percentage itself, 450 / 2350.50 × 100 = 19.14,
    // and every row repeats it in PERCE; OBATUAL is the 15% minimum, 352.58.
    s.execute(tx, {QDate(2014, 2, 1), QDate(2014, 2, 28)});
    QStringList rows;
    while (s.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(s.value(0).toInt())
                    .arg(s.value(1).toString(), money(s.value(2)), money(s.value(3)), money(s.value(4)));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|1112.02.00.00|350.50|352.58|19.14"),
                                 QStringLiteral("1|1721.01.02.00|2000.00|352.58|19.14"),
                                 QStringLiteral("2|10.301.0003.2003.0001|450.00|352.58|19.14"),
                                 QStringLiteral("5|   5|19.14|352.58|19.14")}));
    // Education has nothing liquidated: only the revenue base and a zero percentage.
    EXPECT_EQ(money(tx.scalar(QStringLiteral("SELECT ATUAL FROM ENSINO_MS(?, ?) WHERE GRUPO = 5"),
                              {QDate(2014, 2, 1), QDate(2014, 2, 28)})),
              QStringLiteral("0.00"));
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT COUNT(*) FROM FUNDEF_MS(?, ?) WHERE GRUPO = 5"),
                        {QDate(2014, 2, 1), QDate(2014, 2, 28)})
                  .toInt(),
              1);
}

TEST_F(DemoTest, PpaListaAcoesListsTheActionsOfTheLawsInForceAtTheDate) {
    Connection& c = db.connection();
    // An inclusion law from July adds an action that is not yet in force on 1 January.
    c.execute(
        QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, VIGINI, TIPO_LANC) "
                       "VALUES (3, 'PPA', '1300', '2014-07-01', '2014-07-01', 'IN')"));
    // Action 1001 belongs to law 3, in force from 1 July.
    c.execute(QStringLiteral(
        "INSERT INTO PPA_ACOES (CODLEI, EMPRESA, TIPO_LANC, PROGRAMA, FUNCAO, SUBFUNCAO, PROJATIV, "
        "META1, ANO1) VALUES (3, 1, 'IN', '0002', '04', '122', '1001', 1, 999)"));
    Transaction tx(c, Transaction::Mode::ReadOnly);
    // META1_FINAL is printed as a whole number and the two amounts with two decimals.
    Statement s(c,
                QStringLiteral("SELECT EMPRESA, PROGRAMA, NOMEPROGRAMA, PROJATIV, NOMEPROJATIV, META1_FINAL, "
                               "ANO1_FINAL, ANO4_FINAL FROM ppa_lista_acoes('A','01.01.2014') A "
                               "ORDER BY EMPRESA, PROGRAMA, PROJATIV"));
    s.execute(tx);
    QStringList rows;
    while (s.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(s.value(0).toInt())
                    .arg(s.value(1).toString(), s.value(2).toString(), s.value(3).toString(),
                         s.value(5).value<Decimal>().toString(0), money(s.value(6)), money(s.value(7)));
    // Five actions of two entities are in force on 1 January; action 1001 is not among them.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|0002|GESTÃO ADMINISTRATIVA|2002|1|150000.00|180000.00"),
                                 QStringLiteral("1|0003|SAÚDE PARA TODOS|2003|5|300000.00|360000.00"),
                                 QStringLiteral("1|0004|EDUCAÇÃO DE QUALIDADE|2004|10|500000.00|590000.00"),
                                 QStringLiteral("1|0004|EDUCAÇÃO DE QUALIDADE|2005|800|150000.00|173643.75"),
                                 QStringLiteral("2|0001|PROCESSO LEGISLATIVO|2001|1|400000.00|460000.00")}));
    // By 31 December the July law is in force too, so its action makes six.
    EXPECT_EQ(tx.scalar(QStringLiteral("SELECT COUNT(*) FROM ppa_lista_acoes('A','31.12.2014')")).toInt(), 6);
}

TEST_F(DemoBaseTest, RazaoExtraAndConciliaGiveBalancesOfThePeriod) {
    // Extra 50 is reached through revenue and expense fichas 50, and its account 323101 matches
    // '323%'. Bank 12345-6 has 700 in January, 250 in February and 999 in March.
    db.run(QStringLiteral(
        "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO) VALUES (50, 1, '323101', 'INSS RETIDO');"
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FICHA_EXTRA) VALUES (50, 1, NULL, 'S', 50);"
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA) VALUES (50, 1, 'S', 50);"
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (10, 50, '2014-01-10', 300);"
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (11, 50, '2014-02-10', 120);"
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, DTPAG, VADEM, VAPAG, TPEM, SUBEM)"
        " VALUES (200, 9, 50, '2014-02-15', '2014-02-15', 200, 200, 'EX', 0);"
        "INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, DEBIT, CREDI) VALUES ('2014-01-05', '12345-6', 1, 0, 700);"
        "INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, DEBIT, CREDI) VALUES ('2014-02-05', '12345-6', 1, 250, 0);"
        "INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, DEBIT, CREDI) VALUES ('2014-03-05', '12345-6', 1, 0, 999);"
        "INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, DEBIT, CREDI) VALUES ('2014-01-05', 'CAIXA', 2, 0, 50);"));
    Transaction tx(db.connection(), Transaction::Mode::ReadOnly);
    Statement razao(
        db.connection(),
        QStringLiteral("SELECT EXTRA, EMPRESA, SALDO_INICIAL, DEBIT, CREDI FROM RAZAO_EXTRA(null, '323%', "
                       "'01.02.2014', '28.02.2014')"));
    razao.execute(tx);
    ASSERT_TRUE(razao.next());
    EXPECT_EQ(razao.value(0).toInt(), 50);
    EXPECT_EQ(razao.value(1).toInt(), 1);
    // The January receipt of 300 is the opening balance; February's payment of 200 is the debit
    // and its receipt of 120 the credit.
    EXPECT_EQ(money(razao.value(2)), QStringLiteral("300.00"));
    EXPECT_EQ(money(razao.value(3)), QStringLiteral("200.00"));
    EXPECT_EQ(money(razao.value(4)), QStringLiteral("120.00"));
    EXPECT_FALSE(razao.next());
    // Another entity's pattern gives nothing.
    EXPECT_EQ(
        tx.scalar(QStringLiteral("SELECT COUNT(*) FROM RAZAO_EXTRA(2, '323%', '01.02.2014', '28.02.2014')"))
            .toInt(),
        0);
    // Reconciled balance of the bank accounts (group 5) at the month's last day; cash is left out.
    Statement concilia(db.connection(),
                       QStringLiteral("SELECT CONTA, SUM(SALDOBANCO) FROM CONCILIA('28.02.2014') "
                                      "WHERE GRUPO = 5 GROUP BY 1 ORDER BY 1"));
    // Bank 12345-6 at 28 February: 700 less 250 is 450, with March's 999 left out; 54321-0 has no
    // movement here and shows 0.00.
    concilia.execute(tx);
    QStringList rows;
    while (concilia.next())
        rows << concilia.value(0).toString() + QLatin1Char('|') + money(concilia.value(1));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("12345-6|450.00"), QStringLiteral("54321-0|0.00")}));
}

TEST_F(DemoBaseTest, SwitchedTriggersGoOffAndOnAsTheConfigurationWindowsDo) {
    Connection& c = db.connection();
    // An entry made before the lock, so the refund save has a row to change.
    c.execute(
        QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2014-01-05', 10)"));
    c.execute(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S'"));
    // A database locked for maintenance refuses revenue entries with the message the error
    // handler recognises.
    try {
        c.execute(QStringLiteral(
            "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (2, 1, '2014-01-05', 10)"));
        ADD_FAILURE() << "the lock did not refuse the entry";
    } catch (const Error& e) {
        // Only a to z are upper-cased, so accented letters stay small, which is why the expected
        // text keeps ç and ã lower case while the rest of the message may be written in either
        // case.
        QString upper = e.text();
        for (QChar& ch : upper)
            if (ch >= u'a' && ch <= u'z')
                ch = ch.toUpper();
        EXPECT_TRUE(upper.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")))
            << e.text().toStdString();
    }
    // The refund save: triggers off, save, triggers on (statements as the program issues them).
    c.execute(QStringLiteral("ALTER TRIGGER TB_RECEIT_BLOQUEIO_ENTIDADE INACTIVE"));
    c.execute(QStringLiteral("ALTER TRIGGER TU_TRANSFENTIDADE INACTIVE"));
    // This update runs while both triggers are off, with the database still locked.
    c.execute(QStringLiteral("UPDATE RECEIT SET TRANSFENTIDADE = 5 WHERE NLANC = 1"));
    c.execute(QStringLiteral("ALTER TRIGGER TB_RECEIT_BLOQUEIO_ENTIDADE ACTIVE"));
    c.execute(QStringLiteral("ALTER TRIGGER TU_TRANSFENTIDADE ACTIVE"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TRANSFENTIDADE FROM RECEIT WHERE NLANC = 1")).toInt(), 5);
    // With the triggers back on, the lock refuses changes again.
    EXPECT_THROW(c.execute(QStringLiteral("UPDATE RECEIT SET VAREC = 11 WHERE NLANC = 1")), Error);
    // The statements end in a semicolon and a space, as issued, and are accepted that way.
    c.execute(QStringLiteral("ALTER TRIGGER TU_DESALD_SALDOFICHA INACTIVE; "));
    c.execute(QStringLiteral("ALTER TRIGGER TU_DESALD_SALDOFICHA ACTIVE; "));
    // All three triggers end active, as they started.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN "
                              "('TU_DESALD_SALDOFICHA', 'TB_RECEIT_BLOQUEIO_ENTIDADE', 'TU_TRANSFENTIDADE') "
                              "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"))
            .toInt(),
        3);
}

TEST_F(DemoTest, DuplicateAccountDetailReportsItsConstraintName) {
    // The error explanations look for this name in the message.
    try {
        // An identical detail already exists in the demo data, so this insert breaks the unique
        // constraint.
        db.connection().execute(
            QStringLiteral("INSERT INTO DESCON_DETALHE (CONTAD, CONTA, FONGRUPO, FONCODIGO, "
                           "VINGRUPO, VINCODIGO) VALUES (99, '12345-6', '1', '00', '000', '000')"));
        ADD_FAILURE() << "duplicate detail accepted";
    } catch (const Error& e) {
        // The error must be classed as a unique violation as well as carry the constraint's name.
        EXPECT_TRUE(e.isUniqueViolation());
        EXPECT_TRUE(e.text().contains(QStringLiteral("UNQ1_DESCON_DETALHE"))) << e.text().toStdString();
    }
}

}  // namespace
