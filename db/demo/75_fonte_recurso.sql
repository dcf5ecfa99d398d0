-- A bank account closed in 2013 whose source of funds (1.99.999) the court does not accept: the
-- checks before a run skip closed accounts, so only the source-of-funds window lists it.
INSERT INTO DESCON (CONTA, CONTAC, EMPRESA, BANCO, AGENCIA, AGENCIA_XML, CONTA_XML, DV_CONTA_XML,
                    CLASSPI, BALCO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, RECUR, SALDOINICIAL,
                    DATA_ENCERRA)
VALUES ('9901', '9901', 1, '001', '1234', '1234', '9901', '0',
        '1', '311120100', '1', '99', '999', '001', 'CONV. ENCERRADO', 0.00, '2013-06-28');
COMMIT;
