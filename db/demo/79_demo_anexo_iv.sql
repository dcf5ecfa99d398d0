-- SUBANEXO IV for April 2014: on 30/04 the chamber (entity 2) gives back to the city hall what is
-- left of April's transfer, through an extra-budgetary line on the 3237 ledger (print the report
-- for "04 - ABRIL"). Chamber's own ficha, paid in April: the city hall's monthly run of March reads
-- none of it.
--   30/04/2014 PREFEITURA MUNICIPAL DE VALE DO SOL 1.250,00 TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS /
--   DEVOLUÇÃO DO SALDO DO DUODÉCIMO DE ABRIL; total 1.250,00.
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, EXTRA, BALCO, FONGRUPO, FONCODIGO,
                    FONINDUSO, VINGRUPO, VINCODIGO)
VALUES (7741, 2, '01', '01', '01', '010101', 'S', '323710000', '1', '00', 0, '000', '000');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, DTPAG, VADEM, VAPAG, SUBEM, TPEM, PRODU)
VALUES (7741, 40, 7741, 7701, '2014-04-30', '2014-04-30', 1250.00, 1250.00, 0, 'OR',
        'DEVOLUÇÃO DO SALDO DO DUODÉCIMO DE ABRIL');
INSERT INTO ORDCAI (DTLAN, CONTA, CREDI, DEBIT, NOME)
VALUES ('2014-04-30', '54321-0', 0, 1250.00, 'DEVOLUÇÃO DO SALDO DO DUODÉCIMO DE ABRIL');

COMMIT;
