-- The city hall's extra-budgetary ficha 930 (the INSS withheld from suppliers and paid over by
-- order 9105, annulled by order 9106) as the staff keep it: the expense ficha points at its extra
-- ficha, which carries the court's type 01 (deposits), subtype 001 (INSS), breakdown 001. Without
-- that link the extra payment and its annulment reach neither EXT nor AEX, while CTB counts their
-- cash movements, and the month would end with the cash account out of balance. Code 9301 keeps
-- clear of the register's own numbering.
INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA)
VALUES (9301, 1, 1, 1, 'INSS', 'INSS RETIDO DE FORNECEDORES');

INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA)
VALUES (930, 1, '218810', 'INSS RETIDO DE FORNECEDORES', '000', '000', 9301);
UPDATE DESDIS SET FICHA_EXTRA = 930 WHERE FICHA = 930;

COMMIT;
