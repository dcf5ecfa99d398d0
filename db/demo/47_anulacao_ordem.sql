-- A payment annulled in March 2014, so that a monthly run of March writes a real payment-order
-- annulment file (AOP).
--
-- On 31/03 order 9106 annuls the whole of order 9105 (the INSS withheld in February, extra-budgetary
-- commitment 300, paid in cash on 28/03): the annulling row of commitment 300 reverses its payment
-- and its liquidation, and the 100,00 come back to the cash as a negative exit, so 31/03 still
-- balances for the month analysis (the exit of the day equals what was paid) and CTB counts them
-- among the cash's entries. An extra-budgetary order stays out of the bank-balance comparison, as
-- its payment does in OPS. Split key 92106 keeps clear of other scripts.

INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, NUMLIQ, DATAE, VADEM, DTPAG, VAPAG, DESCO, DOC, PRODU)
VALUES (92003, 2, 1, 1, '2014-03-31', -100.00, '2014-03-31', -100.00, 0, 'OUTROS',
        'ANULAÇÃO DO RECOLHIMENTO DO INSS DE FEVEREIRO');

INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DATAE, DTPAG, VALOR, DESCO, PRODU, COMP)
VALUES (9106, 9106, 1, '2014-03-31', '2014-03-31', -100.00, 0, 'ANULAÇÃO DA ORDEM 9105', 'S');
INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, PKEMP, NUMSUB, NEMPG, EMPRESA, CONTA, CONTAD, DTLAN, VALOR,
                              CHEQN, TIPODOCFINAN, ITEM)
VALUES (92106, 9106, 9106, 92003, 2, 300, 1, 'CAIXA', 2, '2014-03-31', -100.00, NULL, '1', '1');
INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (9106, 92003, 2);

-- The money back in the cash on the day of the annulment.
INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, CREDI, DEBIT, CHEQN, NOME)
VALUES ('2014-03-31', 'CAIXA', 2, 0, -100.00, NULL, 'ANULAÇÃO DA ORDEM 9105');

COMMIT;
