-- The plan and the budget of the planning files PRO, AMP, REC and DSP. The base script gives each
-- entity's programmes, one plan action per budget line and the planned revenue (IPTU and FPM,
-- whose total is the guidelines law's revenue target); this adds to the education programme the
-- school transport activity, planned for the four years and budgeted on two sources of funds
-- (education and ordinary resources), so that its budget line has two source records and the
-- budget of every action still equals the plan's first year.

UPDATE OR INSERT INTO TABPROJATIV (PROJATIV, NOME, UNIDADE, INDICADOR)
VALUES ('2005', 'MANUTENÇÃO DO TRANSPORTE ESCOLAR', 'UN', 'ALUNOS TRANSPORTADOS')
MATCHING (PROJATIV);
UPDATE OR INSERT INTO TABACAO (PROJATIV, ACAO, NOME)
VALUES ('2005', '0001', 'MANUTENÇÃO DO TRANSPORTE ESCOLAR')
MATCHING (PROJATIV, ACAO);

INSERT INTO PPA_ACOES (CODLEI, EMPRESA, TIPO_LANC, PROGRAMA, FUNCAO, SUBFUNCAO, PROJATIV,
                       META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4)
VALUES (1, 1, 'NV', '0004', '12', '361', '2005', 800, 820, 840, 860, 150000.00, 157500.00, 165375.00, 173643.75);

-- Fichas 35 and 36: the same budget line (0004 / 2005, 3.3.90.39) on two sources of funds.
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA,
                    PROJATIV, ACAO, CFPRO, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,
                    DOTAC, EXTRA, BALCO, FONGRUPO, FONCODIGO, FONINDUSO, VINGRUPO, VINCODIGO, TIPO)
VALUES (35, 1, '02', '04', '01', '020401', '12', '361', '0004', '2005', '0001',
        '12.361.0004.2005.0001', '3.3.90.39.00', '3', '3', '90', '39', '00',
        120000.00, 'N', '333903900', '1', '01', 0, '000', '000', 'EF');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA,
                    PROJATIV, ACAO, CFPRO, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,
                    DOTAC, EXTRA, BALCO, FONGRUPO, FONCODIGO, FONINDUSO, VINGRUPO, VINCODIGO, TIPO)
VALUES (36, 1, '02', '04', '01', '020401', '12', '361', '0004', '2005', '0001',
        '12.361.0004.2005.0001', '3.3.90.39.00', '3', '3', '90', '39', '00',
        30000.00, 'N', '333903900', '1', '00', 0, '000', '000', NULL);

INSERT INTO DESORC (FICHA, EMPRESA, DOTAC, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO,
                    MODALIDADE, ELEMENTO, FONGRUPO, FONCODIGO, FONINDUSO, VINGRUPO, VINCODIGO)
VALUES (35, 1, 120000.00, '12', '361', '0004', '2005', '3', '3', '90', '39', '1', '01', 0, '000', '000');
INSERT INTO DESORC (FICHA, EMPRESA, DOTAC, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO,
                    MODALIDADE, ELEMENTO, FONGRUPO, FONCODIGO, FONINDUSO, VINGRUPO, VINCODIGO)
VALUES (36, 1, 30000.00, '12', '361', '0004', '2005', '3', '3', '90', '39', '1', '00', 0, '000', '000');

COMMIT;
