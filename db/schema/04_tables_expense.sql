-- Commitments, liquidations, payment orders and their splits, creditors.

-- Commitments. TPEM is the commitment kind ('DA' a returned payment; 'AD', 'RD' also tested);
-- PKEMPA names the commitment that an annulment, reinforcement or return refers to. The *_ANT
-- columns keep the classification of earlier exercises for carried-over commitments.
CREATE TABLE DESPES (
  PKEMP          INTEGER NOT NULL,
  NEMPG          INTEGER,
  FICHA          INTEGER,
  CODIF          INTEGER,
  DATAE          DATE,
  DTPAG          DATE,
  VADEM          NUMERIC(18,2),
  VAPAG          NUMERIC(18,2),
  DESCO          NUMERIC(18,2),
  VAORIGINAL     NUMERIC(18,2),
  TPEM           VARCHAR(2),
  SUBEM          SMALLINT,
  REFORCO        VARCHAR(1),
  TIPO           VARCHAR(2),
  CONTRATO       VARCHAR(20),
  CONVENIO       INTEGER,
  LICIT          VARCHAR(40),
  PROCLIC        VARCHAR(9),
  NUMLIC         INTEGER,
  NUMLICMOD      VARCHAR(7),
  FUNDLEGAL      VARCHAR(50),
  CODOBRA        VARCHAR(10),
  PROC           VARCHAR(12),
  PRODU          VARCHAR(2000),
  CATEC          VARCHAR(12),
  CATEGORIA      VARCHAR(1),
  GRUPO          VARCHAR(1),
  MODALIDADE     VARCHAR(2),
  ELEMENTO       VARCHAR(2),
  SUBDESDOBRO    VARCHAR(11),
  VINGRUPO       VARCHAR(3),
  VINCODIGO      VARCHAR(3),
  FRI            INTEGER,
  FRG            VARCHAR(3),
  FRC            VARCHAR(4),
  FONRO          INTEGER,
  TRANSFENTIDADE INTEGER,
  PKEMPA         INTEGER,
  PKEMPR         INTEGER,
  COD_MS         VARCHAR(20),
  CATEC_ANT      VARCHAR(12),
  CATEC_ANT2     VARCHAR(12),
  CFPRO_ANT      VARCHAR(21),
  CODLO_ANT      VARCHAR(7),
  CODUNI_MS      INTEGER,
  TPEM_RESTO     VARCHAR(2),
  ANO_RESTO      VARCHAR(4),
  INCORPA        VARCHAR(1),
  FOLHA_CTRL_ID  INTEGER,
  BALCO_DEBITO   VARCHAR(30),
  BALCO_CREDITO  VARCHAR(30),
  EVGRUPO        VARCHAR(3),
  EVCODIGO       VARCHAR(3),
  RESERVA        INTEGER,
  CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP)
);

-- Expense detail of a commitment (TIPO 'M' marks an advance).
CREATE TABLE DESPESAD (
  PKEMP        INTEGER NOT NULL,
  TIPO         VARCHAR(1)
);

-- Liquidations (sub-commitments) of a commitment. NUMSUBA names the liquidation that an
-- annulment row refers to; NUMLIQ the liquidation a payment row settles. DOC, NUMERODOC and
-- SERIEDOC are the fiscal document of the liquidation (view VIEWLIQ).
CREATE TABLE DESSUB (
  PKEMP        INTEGER NOT NULL,
  NUMSUB       INTEGER NOT NULL,
  NUMSUBA      INTEGER,
  NUMLIQ       INTEGER,
  DATAE        DATE,
  DTPAG        DATE,
  VADEM        NUMERIC(18,2),
  VAPAG        NUMERIC(18,2),
  DESCO        NUMERIC(18,2),
  EXTRA        VARCHAR(1),
  COD_MS       VARCHAR(20),
  PRODU        VARCHAR(2000),
  DOC          VARCHAR(16),
  NUMERODOC    BIGINT,
  SERIEDOC     VARCHAR(8),
  CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);

-- Invoices of liquidations.
CREATE TABLE NOTA (
  PKEMP            INTEGER NOT NULL,
  NUMSUB           INTEGER NOT NULL,
  NOTA             VARCHAR(12) NOT NULL,
  SERIE            VARCHAR(10),
  DTLAN            DATE,
  VALOR            NUMERIC(18,2),
  NFE_CHAVE_ACESSO VARCHAR(44),
  NUMERODOC_TCE    BIGINT,
  SERIEDOC_TCE     VARCHAR(8)
);

-- Discounts withheld on payments; FICHA is the revenue ficha that receives the discount.
CREATE TABLE DESCSUB (
  PKEMP        INTEGER NOT NULL,
  NUMSUB       INTEGER,
  FICHA        INTEGER,
  CONTA        VARCHAR(12),
  CONTAD       INTEGER,
  VALOR        NUMERIC(18,2),
  CHEQN        VARCHAR(20),
  TIPODOCFINAN VARCHAR(1),
  COMP         VARCHAR(1)
);

CREATE TABLE ORDPAG (
  ORDPG        INTEGER NOT NULL,
  ORDPGSEQ     INTEGER,
  EMPRESA      INTEGER,
  DATAE        DATE,
  DTPAG        DATE,
  VALOR        NUMERIC(18,2),
  DESCO        NUMERIC(18,2),
  PRODU        VARCHAR(2000),
  COMP         VARCHAR(1),
  CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);

-- Liquidations paid by a payment order.
CREATE TABLE SUBORD (
  ORDPG        INTEGER NOT NULL,
  PKEMP        INTEGER NOT NULL,
  NUMSUB       INTEGER,
  EXTRA        VARCHAR(1),
  BALCO        VARCHAR(21)
);

-- Split of a payment over bank accounts. TIPODOCFINAN '1' to '6'; CHEQN 'DESCONTO' marks a
-- discount row.
CREATE TABLE RATEIO_PAGAMENTO (
  ID           INTEGER NOT NULL,
  ORDPG        INTEGER,
  ORDPGSEQ     INTEGER,
  PKEMP        INTEGER,
  NUMSUB       INTEGER,
  NEMPG        INTEGER,
  EMPRESA      INTEGER,
  CONTA        VARCHAR(12),
  CONTAD       INTEGER,
  DTLAN        DATE,
  VALOR        NUMERIC(18,2),
  DESCO        NUMERIC(18,2),
  CHEQN        VARCHAR(20),
  TIPODOCFINAN VARCHAR(1),
  TPEM         VARCHAR(2),
  EXTRA        VARCHAR(1),
  BALCO        VARCHAR(21),
  COMP         VARCHAR(1),
  ITEM         VARCHAR(10),
  CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (ID)
);

-- Cheque rows of payment orders ('DESCON' in CHEQN marks a discount row).
CREATE TABLE CHEQORD (
  ORDPG        INTEGER NOT NULL,
  CHEQORD      INTEGER,
  CONTA        VARCHAR(12),
  CONTAD       INTEGER,
  CHEQN        VARCHAR(20)
);

-- Credit orders (discount revenue rows have NOME beginning "Receita Desc.").
CREATE TABLE ORDCRE (
  ORDPG        INTEGER NOT NULL,
  CONTA        VARCHAR(12),
  CONTAD       INTEGER,
  NOME         VARCHAR(80)
);

CREATE TABLE TABRESTOS (
  PKEMP        INTEGER,
  NUMLIQ       VARCHAR(20),
  TIPO         VARCHAR(2),
  DATALIQUIDA  DATE,
  VLLIQUIDACAO NUMERIC(18,2)
);

-- Expense authorisers per budget unit.
CREATE TABLE TABAUTORIZADOR (
  PODER        VARCHAR(2) NOT NULL,
  ORGAO        VARCHAR(3) NOT NULL,
  UNIDADE      VARCHAR(3) NOT NULL,
  NOME         VARCHAR(60),
  CPF          VARCHAR(14),
  CONSTRAINT PK_TABAUTORIZADOR PRIMARY KEY (PODER, ORGAO, UNIDADE)
);

-- Suppliers and creditors. CODTIP '01' company, '02' person; BLOQ_OPCAO 'B' blocked.
CREATE TABLE DESFOR (
  CODIF          INTEGER NOT NULL,
  NOME           VARCHAR(50),
  NOM_FANT       VARCHAR(60),
  INSMF          VARCHAR(18),
  AUDESP_NUMERO  VARCHAR(20),
  INEST          VARCHAR(20),
  NIM            VARCHAR(20),
  ENDER          VARCHAR(60),
  COMPL          VARCHAR(40),
  CEP            VARCHAR(9),
  CEPCI          VARCHAR(40),
  UF             VARCHAR(2),
  EMAIL          VARCHAR(60),
  TELEF          VARCHAR(20),
  CONTATO        VARCHAR(60),
  SITE           VARCHAR(60),
  CODTIP         VARCHAR(2),
  CODATIV        INTEGER,
  CODPENALIDADE  INTEGER,
  TIPO_EMPRESA   VARCHAR(10),
  BLOQ_OPCAO     VARCHAR(1),
  BALCO          VARCHAR(21),
  OBSER          BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);

-- Registration certificates: TIPOCERT_TCE '01' INSS, '02' FGTS, '03' CNDT, '04' CVM, '05' trade.
CREATE TABLE DESFORCRC (
  CODIF        INTEGER NOT NULL,
  DOCNUMCRC    VARCHAR(30),
  DATAEMICRC   DATE,
  DATAFIM      DATE,
  TIPOCERT_TCE VARCHAR(2)
);

CREATE TABLE DESFOR_ATIV (
  CODATIV      INTEGER NOT NULL,
  DESCRICAO    VARCHAR(200),
  CONSTRAINT PK_DESFOR_ATIV PRIMARY KEY (CODATIV)
);

CREATE TABLE DESFOR_ATIVIDADES (
  CODIF        INTEGER NOT NULL,
  CODATIV      INTEGER NOT NULL,
  CONSTRAINT PK_DESFOR_ATIVIDADES PRIMARY KEY (CODIF, CODATIV)
);

CREATE TABLE CADPENALIDADE (
  CODPENALIDADE INTEGER NOT NULL,
  DESCRICAO     VARCHAR(100),
  CONSTRAINT PK_CADPENALIDADE PRIMARY KEY (CODPENALIDADE)
);

-- Travel allowances per commitment and liquidation.
CREATE TABLE TCMCE_DIARIA (
  PKEMP        INTEGER NOT NULL,
  NUMSUB       INTEGER,
  NOME         VARCHAR(60),
  CPF          VARCHAR(14),
  VLR_TOTAL    NUMERIC(18,2),
  CIDADE       VARCHAR(60),
  UF           VARCHAR(2),
  MOTIVO       VARCHAR(255),
  QTD          NUMERIC(18,4),
  DT_SAIDA     DATE,
  DT_CHEGADA   DATE
);
