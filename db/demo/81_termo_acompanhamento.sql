-- Budget reserves of March 2014 for "Acompanhamento Orçamentário" (only that window reads RESERVA):
-- ficha 1 (administration) reserves 12.000,00 and ficha 2 (health) 4.500,00; on 31/03/2014 they
-- show in the RESERVA column of their units. The cash conference term prints the cash and bank
-- postings of March that 40_commitments.sql already holds.
INSERT INTO RESERVA (RESERVA, FICHA, DATA, VALOR) VALUES (8101, 1, '2014-03-03', 12000.00);
INSERT INTO RESERVA (RESERVA, FICHA, DATA, VALOR) VALUES (8102, 2, '2014-03-17', 4500.00);
