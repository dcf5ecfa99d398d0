-- Refund links, carried-over liquidations, bank balances by source and a liquidation date to repair.
-- Everything here falls outside March 2014 (the month the court-file demo is generated for) or in
-- tables the monthly files do not read. The carried-over commitment's ficha has no ledger account and
-- the commitment no creditor, so the lists of carried-over commitments (their court file, "Categ.
-- Econ de Restos a Pagar") keep the lines they show without it.

-- The duodécimo of May: the city hall pays 2.000,00 to the chamber from its expense ficha 7600, the
-- chamber receives it on its extra-budgetary ficha 903, and in June 500,00 of it comes back (not yet
-- linked: F4 of "Devolução Duod./Transf." offers receipt 7601). The city hall's side has no
-- extra-budgetary ficha of its own here: a new one would need its court type, which the demo's
-- monthly run checks. The chamber's ficha has no revenue code (ANEXO III of May prints no nameless
-- line for it) and neither side posts to a cash account, so the financial balances leave the
-- transfer out on both sides.
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO)
VALUES (7600, 1, 'S', '218910000', '1', '00', '000', '000');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO, FICHA_EXTRA) VALUES (7600, 2, 'S', '218910000', 903);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, PRODU)
VALUES (7601, 7600, 7600, '2014-05-05', 2000.00, 'EX', 'DUODÉCIMO DE MAIO DA CÂMARA MUNICIPAL');
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, EMPRESA, CONTA, DTLAN, VALOR)
VALUES (7601, 7601, 7601, 1, '12345-6', '2014-05-05', 2000.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CONTA, HISTO)
VALUES (7601, 7600, '2014-05-05', 2000.00, '54321-0', 'DUODÉCIMO DE MAIO');
INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, DTLAN, VALOR, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM,
                            CONTADESTINO, FICHADESPESA, HISTO)
VALUES (7601, '2014-05-05', 2000.00, 1, 2, '12345-6', '54321-0', 7600, 'DUODÉCIMO DE MAIO');
INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, DTLAN, VALOR, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM,
                            CONTADESTINO, FICHADESPESA, HISTO)
VALUES (7602, '2014-06-16', -500.00, 1, 2, '12345-6', '54321-0', 7600, 'DEVOLUÇÃO DE SOBRA DO DUODÉCIMO DE MAIO');

-- A processed carried-over commitment of 2013 (ficha 8500) paid by order 7602 in May; its liquidation
-- is in the register, and LQD1213.TXT of the data folder holds it with another of the same commitment.
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, RPROC, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO)
VALUES (8500, 1, 'N', 'S', '1', '00', '000', '000');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, PRODU)
VALUES (7602, 12, 8500, '2013-10-01', 900.00, 'OR', 'RESTOS A PAGAR - MATERIAL DE EXPEDIENTE');
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, EMPRESA, CONTA, DTLAN, VALOR)
VALUES (7602, 7602, 7602, 1, '12345-6', '2014-05-12', 900.00);
INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ, DATALIQ, VALORLIQ, DOTACAO_ORIGINAL, VALOR_ORIGINAL,
                             VALOR_BAIXA)
VALUES (1, 12, 7602, 76021, '2013-12-10', 600.00, '04.122.0002.2002', 900.00, 0.00);

-- The opening balance of the savings account 23456-7 kept on source 100000 last year, moved to its
-- own source 102000.
INSERT INTO ZOZAV_DESCON_FR (CONTA, FONTEREC, CODORGAO, CODUNID, SALDOINICIAL, FRTRANSF1, ORGTRANSF1, UNITRANSF1,
                             SALDOTRANSF1)
VALUES ('23456-7', '100000', '01', '01', 800.00, '102000', '01', '01', 800.00);

-- A commitment of June liquidated on 20/06/2014 whose first liquidation row says 18/06/2014 and was
-- paid on 25/06/2014: "Verificar Liquidações" moves both dates of the liquidation.
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, PRODU)
VALUES (7603, 7603, 1, '2014-06-10', 300.00, 'OR', 'SERVIÇOS DE CHAVEIRO');
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, DTPAG, VADEM, VAPAG)
VALUES (7603, 1, NULL, '2014-06-20', NULL, 300.00, 0);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, DTPAG, VADEM, VAPAG)
VALUES (7603, 2, 1, '2014-06-18', '2014-06-25', 0, 0);

COMMIT;
