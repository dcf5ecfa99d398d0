-- The top-level title of the revenue deductions (the FUNDEB deduction of ficha 21 is coded
-- 9517.21.01.02): without it the monthly financial balance warns that a revenue title is missing.
INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES ('9500.00.00.00', 'DEDUÇÕES DA RECEITA', 'S');
