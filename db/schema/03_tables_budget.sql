-- Budget laws and plan, revenue and expense budget records (fichas) and their movements.
-- A source of funds is FONGRUPO (group), FONCODIGO (especificação), VINGRUPO (detail) and
-- VINCODIGO (code of application within the detail).

CREATE TABLE PARAMORC (
  LEI               VARCHAR(20),
  DTLEI             DATE,
  DTPUBLICACAO      DATE,
  LOCAL_PUBLICACAO  VARCHAR(300),
  PERCE             NUMERIC(9,2),
  TAMORGAO          INTEGER
);

-- MODULO 'PPA', 'LDO' or 'ALT'; TIPO_LANC 'NV' (new), 'AL' (amendment), 'IN' (inclusion).
CREATE TABLE PPA_CADASTRO (
  CODLEI       INTEGER NOT NULL,
  MODULO       VARCHAR(3),
  LEI          VARCHAR(20),
  DTLEI        DATE,
  DTPUBL       DATE,
  VEICPUBL     VARCHAR(300),
  ANOINI       INTEGER,
  ANOFIM       INTEGER,
  VIGINI       DATE,
  DTINIALT     DATE,
  TIPO_LANC    VARCHAR(2),
  CONSTRAINT PK_PPA_CADASTRO PRIMARY KEY (CODLEI)
);

-- The plan's actions per law and entity: physical targets (METAn) and resources (ANOn) for the
-- plan's four years.
CREATE TABLE PPA_ACOES (
  CODLEI       INTEGER NOT NULL,
  EMPRESA      INTEGER NOT NULL,
  TIPO_LANC    VARCHAR(2),
  PROGRAMA     VARCHAR(4),
  FUNCAO       VARCHAR(2),
  SUBFUNCAO    VARCHAR(3),
  PROJATIV     VARCHAR(4),
  META1        NUMERIC(18,4),
  META2        NUMERIC(18,4),
  META3        NUMERIC(18,4),
  META4        NUMERIC(18,4),
  ANO1         NUMERIC(18,2),
  ANO2         NUMERIC(18,2),
  ANO3         NUMERIC(18,2),
  ANO4         NUMERIC(18,2)
);

-- Fiscal targets of the budget-guidelines law, one row per target (ESP names it).
CREATE TABLE LDO_META (
  ANO          INTEGER,
  ESP          VARCHAR(100),
  VCRRA        NUMERIC(18,2)
);

CREATE TABLE LDO_METASBIM (
  ANO          INTEGER NOT NULL,
  BIM01        NUMERIC(18,2),
  BIM02        NUMERIC(18,2),
  BIM03        NUMERIC(18,2),
  BIM04        NUMERIC(18,2),
  BIM05        NUMERIC(18,2),
  BIM06        NUMERIC(18,2),
  CONSTRAINT PK_LDO_METASBIM PRIMARY KEY (ANO)
);

CREATE TABLE CADDECRETO (
  DECRETO      INTEGER NOT NULL,
  LEI          VARCHAR(20),
  DTLEI        DATE,
  DTLAN        DATE,
  TIPO_LANC    VARCHAR(2),
  MODULO       VARCHAR(3),
  CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

-- Revenue classification "dddd.dd.dd.dd"; TIPO 'A' analytic, 'S' synthetic.
CREATE TABLE RECTAB (
  CODRE        VARCHAR(13) NOT NULL,
  NOMRE        VARCHAR(100),
  TIPO         VARCHAR(1),
  CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

-- Revenue fichas. COD_MS is the court's revenue rubric, written by the rubric configuration.
CREATE TABLE RECDIS (
  FICHA        INTEGER NOT NULL,
  EMPRESA      INTEGER,
  CODRE        VARCHAR(13),
  BALCO        VARCHAR(21),
  EXTRA        VARCHAR(1),
  FONGRUPO     VARCHAR(3),
  FONCODIGO    VARCHAR(4),
  VINGRUPO     VARCHAR(3),
  VINCODIGO    VARCHAR(3),
  COD_MS       VARCHAR(20),
  COD_TCE      VARCHAR(18),
  BALCO_TCE    VARCHAR(18),
  TIPO_TCE     INTEGER,
  FICHA_EXTRA  INTEGER,
  ORCADA_ATUAL NUMERIC(18,2),
  CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA)
);

CREATE TABLE RECORC (
  FICHA        INTEGER NOT NULL,
  EMPRESA      INTEGER,
  CODRE        VARCHAR(13),
  TOTOR        NUMERIC(18,2),
  FONGRUPO     VARCHAR(3),
  FONCODIGO    VARCHAR(4),
  VINGRUPO     VARCHAR(3),
  VINCODIGO    VARCHAR(3)
);

-- Revenue collections. HISTO beginning "Receita Desc." marks a discount withheld on a payment.
CREATE TABLE RECEIT (
  NLANC          INTEGER NOT NULL,
  FICHA          INTEGER,
  DTLAN          DATE,
  DTREC          DATE,
  VAREC          NUMERIC(18,2),
  CONTA          VARCHAR(12),
  CONTAD         INTEGER,
  NLANC_ANULA    INTEGER,
  FICHADEDUZ     INTEGER,
  HISTO          VARCHAR(200),
  TRANSFENTIDADE INTEGER,
  CONVENIO       INTEGER,
  CONSTRAINT PK_RECEIT PRIMARY KEY (NLANC)
);

-- Expense fichas. EXTRA 'S' marks extra-budgetary records; BALCO beginning "3211" marks the
-- fichas of carried-over commitments. CREDITO is the kind of credit ('RE', 'ES', 'DEC').
CREATE TABLE DESDIS (
  FICHA        INTEGER NOT NULL,
  EMPRESA      INTEGER,
  PODER        VARCHAR(2),
  ORGAO        VARCHAR(3),
  UNIDADE      VARCHAR(3),
  CODLO        VARCHAR(7),
  FUNCAO       VARCHAR(2),
  SUBFUNCAO    VARCHAR(3),
  PROGRAMA     VARCHAR(4),
  PROJATIV     VARCHAR(4),
  ACAO         VARCHAR(4),
  CFPRO        VARCHAR(21),
  CATEC        VARCHAR(12),
  CATEGORIA    VARCHAR(1),
  GRUPO        VARCHAR(1),
  MODALIDADE   VARCHAR(2),
  ELEMENTO     VARCHAR(2),
  DESDOBRO     VARCHAR(2),
  DOTAC        NUMERIC(18,2),
  EXTRA        VARCHAR(1),
  BALCO        VARCHAR(21),
  BALCO_TCE    VARCHAR(18),
  FICHA_EXTRA  INTEGER,
  FONGRUPO     VARCHAR(3),
  FONCODIGO    VARCHAR(4),
  FONINDUSO    INTEGER,
  VINGRUPO     VARCHAR(3),
  VINCODIGO    VARCHAR(3),
  TIPO         VARCHAR(2),
  TIPOORC      VARCHAR(2),
  CREDITO      VARCHAR(3),
  RPROC        VARCHAR(1),
  FUNDO        INTEGER,
  CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA)
);

CREATE TABLE DESORC (
  FICHA        INTEGER NOT NULL,
  EMPRESA      INTEGER,
  DOTAC        NUMERIC(18,2),
  FUNCAO       VARCHAR(2),
  SUBFUNCAO    VARCHAR(3),
  PROGRAMA     VARCHAR(4),
  PROJATIV     VARCHAR(4),
  CATEGORIA    VARCHAR(1),
  GRUPO        VARCHAR(1),
  MODALIDADE   VARCHAR(2),
  ELEMENTO     VARCHAR(2),
  FONGRUPO     VARCHAR(3),
  FONCODIGO    VARCHAR(4),
  FONINDUSO    INTEGER,
  FONRO        INTEGER,
  VINGRUPO     VARCHAR(3),
  VINCODIGO    VARCHAR(3)
);

-- Appropriation changes. TIPO_MS: the court's kind of change in its first two characters,
-- written by the configuration window.
CREATE TABLE DESALD (
  NLANC        INTEGER NOT NULL,
  FICHA        INTEGER,
  DTLAN        DATE,
  VALOR        NUMERIC(18,2),
  DECRETO      INTEGER,
  IE           SMALLINT,
  TIPO_MS      VARCHAR(60),
  CONSTRAINT PK_DESALD PRIMARY KEY (NLANC)
);

CREATE TABLE RESERVA (
  RESERVA      INTEGER,
  FICHA        INTEGER,
  DATA         DATE,
  VALOR        NUMERIC(18,2)
);
