-- What the court's correlation windows complete beyond the accounting data, for the city hall
-- (entity 1) and the chamber (entity 2). None of it is reported by the monthly files of March 2014:
-- the carried-over commitments date from earlier exercises, the budget changes fall in January and
-- February, and the court chart, the balance links, the extra-budgetary fichas and the refused
-- numbers are read by no file written yet.
--
-- Carried-over commitments of the city hall on ficha 90 (ledger account 3211...): commitment 7 of
-- 2013 and commitment 3 of 2012, with their old economic category and no current one yet. The
-- previous exercise's database (db/demo/2013) holds both with their issued values.
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA,
                    PROJATIV, ACAO, CFPRO, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,
                    DOTAC, EXTRA, BALCO, FONGRUPO, FONCODIGO, FONINDUSO, VINGRUPO, VINCODIGO)
VALUES (90, 1, '02', '02', '01', '020201', '04', '122', '0002', '2002', '0001',
        '04.122.0002.2002.0001', '3.3.90.39.00', '3', '3', '90', '39', '00',
        0, 'S', '321110000', '1', '00', 0, '000', '000');

INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, REFORCO, PRODU, CATEC_ANT, CFPRO_ANT,
                    CODLO_ANT, TPEM_RESTO, ANO_RESTO)
VALUES (9001, 7, 90, 2, '2013-11-12', 1200.00, 'OR', 'N', 'RESTOS A PAGAR - MANUTENÇÃO DE VEÍCULOS',
        '3.3.90.39.19', '04.122.0002.2002.0001', '020201', 'OR', '2013');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, REFORCO, PRODU, CATEC_ANT, CFPRO_ANT,
                    CODLO_ANT, TPEM_RESTO, ANO_RESTO)
VALUES (9002, 3, 90, 3, '2012-06-05', 450.00, 'OR', 'N', 'RESTOS A PAGAR - SERVIÇOS DE LIMPEZA',
        '3.3.90.39.78', '04.122.0002.2002.0001', '020201', 'OR', '2012');

-- Budget changes of January and February, for the court's type of change.
INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR, DECRETO, IE, TIPO_MS) VALUES (901, 1, '2014-01-15', 10000.00, 15, 1, NULL);
INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR, DECRETO, IE, TIPO_MS) VALUES (902, 2, '2014-01-15', -10000.00, 15, 2, NULL);
INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR, DECRETO, IE, TIPO_MS) VALUES (903, 3, '2014-02-10', 2500.00, 22, 1, '01');
INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR, DECRETO, IE, TIPO_MS) VALUES (904, 10, '2014-01-20', 5000.00, 3, 1, NULL);

-- The court chart of accounts (CONPLA_TCE), under the prefixes of the court's table
-- PLANO_CONTAS_MS.XML, without the court's codes yet.
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ENVIADO_TCE) VALUES ('311110000', 'CAIXA E EQUIVALENTES DE CAIXA', 'S', 'D', '01');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ENVIADO_TCE) VALUES ('311110100', 'CAIXA', 'A', 'D', '01');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ENVIADO_TCE) VALUES ('311120100', 'BANCOS CONTA MOVIMENTO', 'A', 'D', '01');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('311120101', 'BANCO DO BRASIL - CONTA 12345-6', 'A', 'D');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('331901100', 'VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL', 'A', 'D');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('333903000', 'MATERIAL DE CONSUMO', 'A', 'D');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('333903900', 'OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA', 'A', 'D');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('411120200', 'IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA', 'A', 'C');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('417210102', 'COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS', 'A', 'C');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES ('521110000', 'PREVISÃO INICIAL DA RECEITA', 'S', 'D');

-- One source already linked to a line of the general balance's annex 13.
INSERT INTO CADVINCULO_FR_BG_MS (BALANCO, FONGRUPO, FONCODIGO, VINCULO) VALUES ('ANEXO 13', '1', '00', 'ORDINÁRIA');

-- Extra-budgetary fichas. The chamber's withholdings still carry the old court type, which the
-- one-time migration turns into codes; its bail ficha has none. Number 901 is held by both
-- entities: the city hall's is a ficha of carried-over commitments, which the ficha list leaves out
-- (its visible fichas would need their court code before the city hall's monthly run).
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, VINGRUPO, VINCODIGO, TIPO_TCE, SUBTIPO_TCE)
VALUES (901, 2, '211101', 'INSS RETIDO DOS SERVIDORES DA CÂMARA', '000', '000', 1, 1);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, VINGRUPO, VINCODIGO, TIPO_TCE, SUBTIPO_TCE)
VALUES (902, 2, '211103', 'IRRF RETIDO DOS SERVIDORES DA CÂMARA', '000', '000', 1, 3);
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, VINGRUPO, VINCODIGO)
VALUES (903, 2, '218910', 'CAUÇÕES EM DINHEIRO', '000', '000');
INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, VINGRUPO, VINCODIGO)
VALUES (901, 1, '321110', 'RESTOS A PAGAR PROCESSADOS', '000', '000');

-- An extra-budgetary number the court refused for the city hall, reported as commitment 1013.
INSERT INTO KARVO_MS_EXTRA (EMPRESA, CATEGORIA, NUMERODE, NUMEROPARA) VALUES (1, 1, 1099, 1013);

COMMIT;
