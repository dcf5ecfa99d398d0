-- Titles of the accounting plan (CONPLA) for the financial balance: the cash and bank classes,
-- under which the "Financeiro" window prints one line per class with its opening balances, and
-- the classes of deposits and of other obligations that name the extra-budget lines. No court
-- file reads this table.
INSERT INTO CONPLA (BALCO, TITCO, D_C, TIPO) VALUES ('311100', 'CAIXA E EQUIVALENTES DE CAIXA', 'D', 'S');
INSERT INTO CONPLA (BALCO, TITCO, D_C, TIPO) VALUES ('311200', 'BANCOS CONTA MOVIMENTO', 'D', 'S');
INSERT INTO CONPLA (BALCO, TITCO, D_C, TIPO) VALUES ('311300', 'BANCOS CONTA ESPECIAL', 'D', 'S');
INSERT INTO CONPLA (BALCO, TITCO, D_C, TIPO) VALUES ('311400', 'APLICAÇÕES FINANCEIRAS', 'D', 'S');
INSERT INTO CONPLA (BALCO, TITCO, D_C, TIPO) VALUES ('311500', 'OUTRAS DISPONIBILIDADES', 'D', 'S');
INSERT INTO CONPLA (BALCO, TITCO, D_C, TIPO) VALUES ('312100', 'BANCOS CONTA VINCULADA', 'D', 'S');
INSERT INTO CONPLA (BALCO, TITCO, D_C, TIPO) VALUES ('211100', 'DEPÓSITOS E CONSIGNAÇÕES', 'C', 'S');
INSERT INTO CONPLA (BALCO, TITCO, D_C, TIPO) VALUES ('218800', 'OUTRAS OBRIGAÇÕES A CURTO PRAZO', 'C', 'S');

COMMIT;
