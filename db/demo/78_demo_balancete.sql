-- April 2014 budget revenue of the chamber (entity 2) outside category 1, for the monthly financial
-- balance ("ANEXO I - Balancete Financeiro" and "Financeiro", month 04): the auction of a vehicle
-- (capital, category 2), the employer's contribution from another entity of the municipality
-- (intra-budgetary current, 7) and the sale of furniture to another entity of the municipality, the
-- health fund (intra-budgetary capital, 8). The deposit, the transfer received, the extra-budget
-- payments and the cash and bank accounts with their opening balances come with 77_demo_anexos.sql
-- and 79_demo_anexo_iv.sql. New fichas of the chamber in April: the city hall's monthly run of March
-- reads none of them.
--
-- The fichas carry their court rubric, as the pre-generation check asks of every revenue ficha.
--
-- April, chamber (ANEXO I, "04 - ABRIL"; the intra-budgetary capital revenue with the capital):
--   2200.00.00.00 ALIENAÇÃO DE BENS                           3.800,00
--   7200.00.00.00 CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS           1.250,00
--   8200.00.00.00 ALIENAÇÃO DE BENS INTRA-ORÇAMENTÁRIA          600,00
--   unpaid commitments of the year (ficha 10): 21.250,00 committed - 8.550,00 paid = 12.700,00
--   deposits: 7701 TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS 30.000,00, 7761 CONSIGNAÇÕES - ISS RETIDO
--   450,00
--   balances of 1 January: caixa 100,00, movimento 7.000,00 (54321-0 and 77010-1), especial 500,00,
--   aplicações 10.000,00, vinculada 1.500,00 (19.100,00)
--   receipts 3.800,00 + 1.250,00 + 600,00 + 12.700,00 + 30.450,00 + 19.100,00 = 67.900,00
--   commitments of function 01: 21.250,00; extra-budget payments 7741 1.250,00 and 7762 300,00
--   balances on 30 April: caixa 100,00, movimento 31.750,00 (25.200,00 + 6.550,00), especial
--   500,00, aplicações 10.000,00, vinculada 2.750,00 (45.100,00)
--   expenses 21.250,00 + 1.550,00 + 45.100,00 = 67.900,00
-- The "Financeiro" window of April shows the same revenue by two-digit code: 22 under "RECEITAS DE
-- CAPITAL" 3.800,00; 72 1.250,00 and 82 600,00 under "RECEITAS INTRA-ORÇAMENTÁRIAS".
INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('2000.00.00.00', 'RECEITAS DE CAPITAL', 'S');
INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('2200.00.00.00', 'ALIENAÇÃO DE BENS', 'S');
INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('2210.00.00.00', 'ALIENAÇÃO DE BENS MÓVEIS', 'A');
INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('7000.00.00.00', 'RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS', 'S');
INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('7200.00.00.00', 'CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS', 'S');
INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('7210.29.00.00', 'CONTRIBUIÇÃO PATRONAL INTRA-ORÇAMENTÁRIA', 'A');
INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('8000.00.00.00', 'RECEITAS DE CAPITAL INTRA-ORÇAMENTÁRIAS', 'S');
INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('8200.00.00.00', 'ALIENAÇÃO DE BENS INTRA-ORÇAMENTÁRIA', 'S');
INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('8210.00.00.00', 'ALIENAÇÃO DE BENS MÓVEIS INTRA-ORÇAMENTÁRIA', 'A');

INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_MS)
VALUES (7771, 2, '2210.00.00.00', 'N', '1', '00', '000', '000', '22100000');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_MS)
VALUES (7772, 2, '7210.29.00.00', 'N', '1', '00', '000', '000', '72102900');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_MS)
VALUES (7773, 2, '8210.00.00.00', 'N', '1', '00', '000', '000', '82100000');

INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, HISTO)
VALUES (7771, 7771, '2014-04-11', '2014-04-11', 3800.00, '77010-1', 'LEILÃO DE VEÍCULO INSERVÍVEL');
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, HISTO)
VALUES (7772, 7772, '2014-04-30', '2014-04-30', 1250.00, '77030-3', 'CONTRIBUIÇÃO PATRONAL DE ABRIL');
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, HISTO)
VALUES (7773, 7773, '2014-04-16', '2014-04-16', 600.00, '77010-1', 'VENDA DE MOBILIÁRIO AO FUNDO DE SAÚDE');

INSERT INTO ORDCAI (DTLAN, CONTA, CREDI, DEBIT, NOME) VALUES ('2014-04-11', '77010-1', 3800.00, 0, 'LEILÃO DE VEÍCULO INSERVÍVEL');
INSERT INTO ORDCAI (DTLAN, CONTA, CREDI, DEBIT, NOME) VALUES ('2014-04-30', '77030-3', 1250.00, 0, 'CONTRIBUIÇÃO PATRONAL DE ABRIL');
INSERT INTO ORDCAI (DTLAN, CONTA, CREDI, DEBIT, NOME) VALUES ('2014-04-16', '77010-1', 600.00, 0, 'VENDA DE MOBILIÁRIO AO FUNDO DE SAÚDE');

COMMIT;
