-- Who reports and under which laws: the city hall's responsible persons (manager, accountant,
-- internal control, legal department), the amendment of the multi-year plan in force from 1 January
-- 2014, and the guidelines law's fiscal and bimonthly revenue targets (the six bimesters add up to
-- the revenue target). The law texts (LDO01214.doc, LOA01214.doc, PPA01214.doc) are files the user
-- puts in the run's folder, not rows.

INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, DATA_INICIO, DATA_FIM, CARGO, TIPO_RELAT,
                          ENDERECO, NUMERO, BAIRRO, CEP, MUNICIPIO, ESTADO, DDDFONE, FONE, EMAIL, ATIVO)
VALUES (1, 1, 'JOÃO DA SILVA', '111.444.777-35', '2013-01-01', '2016-12-31', 'PREFEITO MUNICIPAL', 'GESTOR',
        'RUA DAS PALMEIRAS', '250', 'CENTRO', '79000000', 'VALE DO SOL', 'MS', '67', '30001000',
        'prefeito@valedosol.ms.gov.br', 'S');
INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, DATA_INICIO, DATA_FIM, CARGO, TIPO_RELAT, CRC, UF_CRC,
                          PROVIMENTO, ENDERECO, NUMERO, BAIRRO, CEP, MUNICIPIO, ESTADO, DDDFONE, FONE, EMAIL,
                          ATIVO)
VALUES (1, 2, 'PEDRO ALVES', '555.666.777-20', '2013-01-01', '2016-12-31', 'CONTADOR', 'CONTADOR',
        'MS-012345', 'MS', 'CARGO EFETIVO', 'AVENIDA BRASIL', '1020', 'JARDIM AMÉRICA', '79000100',
        'VALE DO SOL', 'MS', '67', '30001010', 'contabilidade@valedosol.ms.gov.br', 'S');
INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, DATA_INICIO, DATA_FIM, CARGO, TIPO_RELAT, PROVIMENTO,
                          ENDERECO, NUMERO, BAIRRO, CEP, MUNICIPIO, ESTADO, DDDFONE, FONE, EMAIL, ATIVO)
VALUES (1, 3, 'LÚCIA FERREIRA', '333.222.111-69', '2013-02-01', '2016-12-31', 'CONTROLADORA INTERNA',
        'CONTROLE INTERNO', 'CARGO EFETIVO', 'RUA SETE DE SETEMBRO', '45', 'VILA NOVA', '79000200',
        'VALE DO SOL', 'MS', '67', '30001020', 'controle@valedosol.ms.gov.br', 'S');
INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, DATA_INICIO, DATA_FIM, CARGO, TIPO_RELAT, CRC, UF_CRC,
                          PROVIMENTO, ENDERECO, NUMERO, BAIRRO, CEP, MUNICIPIO, ESTADO, DDDFONE, FONE, EMAIL,
                          ATIVO)
VALUES (1, 4, 'RICARDO GOMES', '444.555.666-19', '2013-01-01', '2016-12-31', 'PROCURADOR JURÍDICO',
        'SETOR JURIDICO', '12345678', 'MS', 'CARGO COMISSÃO', 'RUA DOS IPÊS', '12', 'CENTRO', '79000000',
        'VALE DO SOL', 'MS', '67', '30001030', 'juridico@valedosol.ms.gov.br', 'S');

-- The plan's amendment law in force from the start of the exercise.
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, VEICPUBL, VIGINI, TIPO_LANC)
VALUES (31, 'ALT', '1300', '2013-12-20', '2013-12-23', 'DIÁRIO OFICIAL DO MUNICÍPIO', '2014-01-01', 'AL');

-- Fiscal targets of the guidelines law and the revenue expected per bimester of 2014.
INSERT INTO LDO_META (ANO, ESP, VCRRA) VALUES (2014, 'Receita Total', 3500000.00);
INSERT INTO LDO_META (ANO, ESP, VCRRA) VALUES (2014, 'Despesa Total', 3450000.00);
INSERT INTO LDO_META (ANO, ESP, VCRRA) VALUES (2014, 'Resultado Primário ( I - II )', 50000.00);
INSERT INTO LDO_META (ANO, ESP, VCRRA) VALUES (2014, 'Resultado Nominal', -20000.00);
INSERT INTO LDO_META (ANO, ESP, VCRRA) VALUES (2014, 'Dívida Consolidada Líquida', 120000.00);
INSERT INTO LDO_METASBIM (ANO, BIM01, BIM02, BIM03, BIM04, BIM05, BIM06)
VALUES (2014, 600000.00, 580000.00, 570000.00, 590000.00, 560000.00, 600000.00);

COMMIT;
