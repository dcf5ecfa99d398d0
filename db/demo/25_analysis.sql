-- The city hall's journal in the court's layout has been closed at least once, so the month
-- analysis lets a demo monthly run go on. One opening row of the exercise (1 January, no amount):
-- it falls outside the demo month, March 2014, and moves no balance.
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, DEBIT, CREDI, DISCRI)
VALUES (1, 1, '2014-01-01', 'ABERTURA', 0, 0, 'ABERTURA DO EXERCÍCIO');

COMMIT;
