-- March 2014 of the chamber (entity 2) for the monthly budget annexes and the budget follow-up: a
-- reserve of its personnel line (ficha 10) and the "RD" commitment that takes it, a commitment paid
-- in the month. The demo's court-file runs are the city hall's, which read none of these rows.
-- Budget changes and local revenue are the demo's own (the budget-change window lists every
-- change, so none is added here): decree 30 of 12/03 on fichas 1 and 2
-- (57_receitas_alteracoes.sql) and the city hall's IPTU (ficha 1, 3.500,00 collected and 200,00
-- refunded in March).
--
-- ANEXO IV, chamber, March, ficha 10: allocation 400.000,00 + 5.000,00 (January) = 405.000,00;
-- these commitments add 15.500,00 to the month.
-- ANEXO V: commitments 8001 (RD, 12.000,00) and 8002 (3.500,00). ANEXO VI: 3.500,00 paid 20/03.

INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, ENDER, UF)
VALUES (8001, 'COOPERATIVA DOS SERVIDORES DE VALE DO SOL', '45.678.912/0001-55', '01', 'RUA DA CÂMARA, 3', 'MS');

INSERT INTO RESERVA (RESERVA, FICHA, DATA, VALOR) VALUES (8001, 10, '2014-03-05', 12000.00);

INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, DTPAG, VADEM, VAPAG, SUBEM, TPEM, PROC, PRODU,
                    VINGRUPO, VINCODIGO, RESERVA)
VALUES (8001, 8001, 10, 8001, '2014-03-06', NULL, 12000.00, 0, 1, 'RD', '031/2014',
        'RESERVA DA FOLHA DE ABRIL DOS SERVIDORES DA CÂMARA', '000', '000', 8001);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, DTPAG, VADEM, VAPAG, SUBEM, TPEM, PROC, PRODU,
                    VINGRUPO, VINCODIGO)
VALUES (8002, 8002, 10, 8001, '2014-03-10', '2014-03-20', 3500.00, 3500.00, 0, 'OR', '032/2014',
        'GRATIFICAÇÃO DE MARÇO DOS SERVIDORES DA CÂMARA', '000', '000');

