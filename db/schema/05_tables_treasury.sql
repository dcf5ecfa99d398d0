-- Extra-budgetary fichas, transfers, bank and cash accounts, movements and the journals.

-- Extra-budgetary fichas. The number is unique per entity (fichas of two entities may share it).
-- TIPO_TCE and SUBTIPO_TCE are the old court type columns, cleared by the one-time migration.
CREATE TABLE EXTRA (
  EXTRA          INTEGER NOT NULL,
  EMPRESA        INTEGER NOT NULL,
  BALCO          VARCHAR(6),
  DESCRICAO      VARCHAR(80),
  CLASSPI        VARCHAR(2),
  VINGRUPO       VARCHAR(3),
  VINCODIGO      VARCHAR(3),
  COD_TIPOEXTRA  INTEGER,
  TIPO_TCE       INTEGER,
  SUBTIPO_TCE    INTEGER,
  CONSTRAINT PK_EXTRA PRIMARY KEY (EXTRA, EMPRESA)
);

-- Transfers between entities; a refund has a negative VALOR and links, for the court, to the
-- payment (IDEXTRAANULADO_MS, a RATEIO_PAGAMENTO.ID) and the receipt (IDEXTRAANULADO_MS2, a
-- RECEIT.NLANC) that it cancels.
CREATE TABLE TRANSFENTIDADE (
  TRANSFENTIDADE      INTEGER NOT NULL,
  DTLAN               DATE,
  VALOR               NUMERIC(18,2),
  ENTIDADEORIGEM      INTEGER,
  ENTIDADEDESTINO     INTEGER,
  CONTAORIGEM         VARCHAR(12),
  CONTADESTINO        VARCHAR(12),
  FICHADESPESA        INTEGER,
  IDEXTRAANULADO_MS   INTEGER,
  IDEXTRAANULADO_MS2  INTEGER,
  HISTO               VARCHAR(200),
  CONSTRAINT PK_TRANSFENTIDADE PRIMARY KEY (TRANSFENTIDADE)
);

-- Bank and cash accounts. CONTA is the account as registered (number and check digit),
-- CONTAC its own short code. CLASSPI: '1', '2' bank, '3' cash, '4', '5' linked accounts kept by
-- their ledger account BALCO_TCE. The *_XML columns are the account as the court knows it.
-- SALDO and FONINDUSO: the balance and the source-in-use code as an exercise closes with them
-- (read from the previous exercise's database).
CREATE TABLE DESCON (
  CONTA              VARCHAR(12) NOT NULL,
  CONTAC             VARCHAR(20),
  EMPRESA            INTEGER,
  BANCO              VARCHAR(3),
  AGENCIA            VARCHAR(10),
  AGENCIA_XML        VARCHAR(10),
  DVAGENCIA_XML      VARCHAR(2),
  CONTA_XML          VARCHAR(20),
  DV_CONTA_XML       VARCHAR(2),
  CLASSPI            VARCHAR(2),
  BALCO              VARCHAR(21),
  BALCO_TCE          VARCHAR(18),
  FONGRUPO           VARCHAR(3),
  FONCODIGO          VARCHAR(4),
  VINGRUPO           VARCHAR(3),
  VINCODIGO          VARCHAR(3),
  RECUR              VARCHAR(16),
  SALDOINICIAL       NUMERIC(18,2),
  DATA_ENCERRA       DATE,
  TRAVA_CONC_USUARIO DATE,
  SALDO              NUMERIC(18,2),
  FONINDUSO          VARCHAR(3),
  CONSTRAINT PK_DESCON PRIMARY KEY (CONTA)
);

-- An account split by source of funds; one detail per account and source.
CREATE TABLE DESCON_DETALHE (
  CONTAD       INTEGER NOT NULL,
  CONTA        VARCHAR(12) NOT NULL,
  FONGRUPO     VARCHAR(3),
  FONCODIGO    VARCHAR(4),
  VINGRUPO     VARCHAR(3),
  VINCODIGO    VARCHAR(3),
  CONSTRAINT PK_DESCON_DETALHE PRIMARY KEY (CONTAD),
  CONSTRAINT UNQ1_DESCON_DETALHE UNIQUE (CONTA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO)
);

-- Cash and bank movements. NTRANSF is set on the two rows of a transfer between accounts.
CREATE TABLE ORDCAI (
  DTLAN        DATE,
  CONTA        VARCHAR(12),
  CONTAD       INTEGER,
  DEBIT        NUMERIC(18,2),
  CREDI        NUMERIC(18,2),
  NTRANSF      INTEGER,
  CHEQN        VARCHAR(20),
  NOME         VARCHAR(80)
);

-- Transfers between bank accounts, by account-and-source details.
CREATE TABLE TRANSFERENCIA (
  CONTADORIGEM   INTEGER,
  CONTADDESTINO  INTEGER,
  DTLAN          DATE,
  VALOR          NUMERIC(18,2)
);

-- Journal postings in the family's own layout (HISTO is a history code, DISCRI the text).
CREATE TABLE CONDIA (
  SEQUENCIA    INTEGER,
  EMPRESA      INTEGER,
  DATAE        DATE,
  BALCO        VARCHAR(21),
  DEBIT        NUMERIC(18,2),
  CREDI        NUMERIC(18,2),
  IE           SMALLINT,
  HISTO        INTEGER,
  DISCRI       VARCHAR(2000),
  SEQ          INTEGER,
  TIPO         VARCHAR(2),
  VINGRUPO     VARCHAR(3),
  VINCODIGO    VARCHAR(3)
);

-- Journal in the court's event layout. UG is the entity; EVENTO and CHAVE the row's event and
-- key; RECEIT, DESALD, PKEMP, ORDPGSEQ, BANCO, EXTRA and CONTA the records that the court files
-- find the entry by.
CREATE TABLE CONDIA_TCE (
  SEQUENCIA    INTEGER,
  UG           INTEGER,
  DATAE        DATE,
  EVENTO       VARCHAR(20),
  CHAVE        VARCHAR(100),
  BALCO        VARCHAR(21),
  TITCO        VARCHAR(90),
  DEBIT        NUMERIC(18,2),
  CREDI        NUMERIC(18,2),
  SALDO        NUMERIC(18,2),
  IE           SMALLINT,
  HISTO        INTEGER,
  DISCRI       VARCHAR(2000),
  IMP          VARCHAR(1),
  SEQ          INTEGER,
  TIPO         VARCHAR(2),
  VINGRUPO     VARCHAR(3),
  VINCODIGO    VARCHAR(3),
  AUTOMA       VARCHAR(1),
  RECEIT       INTEGER,
  DESALD       INTEGER,
  PKEMP        INTEGER,
  ORDPGSEQ     INTEGER,
  BANCO        VARCHAR(12),
  EXTRA        INTEGER,
  CONTA        VARCHAR(12)
);

CREATE TABLE CONPLA (
  BALCO        VARCHAR(21) NOT NULL,
  TITCO        VARCHAR(90),
  D_C          VARCHAR(1),
  TIPO         VARCHAR(1),
  CONSTRAINT PK_CONPLA PRIMARY KEY (BALCO)
);

CREATE TABLE CONPLA_MES (
  BALCO        VARCHAR(21) NOT NULL,
  EMPRESA      INTEGER,
  MES          INTEGER,
  DEBIT        NUMERIC(18,2),
  CREDI        NUMERIC(18,2),
  SALDO        NUMERIC(18,2)
);

CREATE TABLE CONPLA_GALM (
  EMPRESA      INTEGER NOT NULL,
  BALCO        VARCHAR(21) NOT NULL,
  TITCO        VARCHAR(90),
  D_C          VARCHAR(1),
  CONSTRAINT PK_CONPLA_GALM PRIMARY KEY (EMPRESA, BALCO)
);

-- Chart correlated with the court's chart. N1 to N6: the account's ancestors by level (an
-- account equals its own level's code). TIPO 'A' analytic, 'S' synthetic; GRUPO 'O' budgetary
-- system; IDENTIFICADOR_SUP_FINAN 'F', 'P' or empty; ENVIADO_TCE the month of first sending.
CREATE TABLE CONPLA_TCE (
  BALCO                    VARCHAR(21) NOT NULL,
  TITCO                    VARCHAR(90),
  TIPO                     VARCHAR(1),
  D_C                      VARCHAR(1),
  GRUPO                    VARCHAR(1),
  CODIGO_TCE               VARCHAR(20),
  ENVIADO_TCE              VARCHAR(2),
  IDENTIFICADOR_SUP_FINAN  VARCHAR(1),
  N1                       VARCHAR(21),
  N2                       VARCHAR(21),
  N3                       VARCHAR(21),
  N4                       VARCHAR(21),
  N5                       VARCHAR(21),
  N6                       VARCHAR(21),
  CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);
