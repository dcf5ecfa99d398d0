-- Indexes for the date ranges the court files and the procedures read a period by, and for the
-- one reference column looked up per commitment. Kept few: every index slows the accounting
-- module's inserts. Deliberately absent: DESPES.FICHA and RECEIT.FICHA (the writers join them to
-- the small DESDIS/RECDIS by its primary key, and with such an index the optimizer walks the
-- month's annulments ficha by ficha, several times slower); DESSUB.PKEMP, which leads DESSUB's
-- primary key.

-- Cash and bank movements and transfers of a period (CTB, the reconciliation).
CREATE INDEX IDX_ORDCAI_DTLAN ON ORDCAI (DTLAN);
CREATE INDEX IDX_TRANSFERENCIA_DTLAN ON TRANSFERENCIA (DTLAN);

-- Revenue collected in a period; the receipt an annulment refers to (AEX, per annulment).
CREATE INDEX IDX_RECEIT_DTLAN ON RECEIT (DTLAN);
CREATE INDEX IDX_RECEIT_NLANC_ANULA ON RECEIT (NLANC_ANULA);
-- Receipts by the date they were collected (REC's journal links, EXT, AEX).
CREATE INDEX IDX_RECEIT_DTREC ON RECEIT (DTREC);

-- Commitments made and paid in a period (the annulled commitments' descriptions, the expense
-- procedures); the commitment an annulment, reinforcement or return refers to.
CREATE INDEX IDX_DESPES_DATAE ON DESPES (DATAE);
CREATE INDEX IDX_DESPES_DTPAG ON DESPES (DTPAG);
CREATE INDEX IDX_DESPES_PKEMPA ON DESPES (PKEMPA);
-- The commitments of a contract, by date (CON: the works and value addenda of the month's
-- contracts; the contract screens list a contract's commitments by date). By contract alone, each
-- contract's lookup read its commitments of the whole year to date.
CREATE INDEX IDX_DESPES_CONTRATO_DATAE ON DESPES (CONTRATO, DATAE);

-- Liquidations and their payments in a period.
CREATE INDEX IDX_DESSUB_DATAE ON DESSUB (DATAE);
CREATE INDEX IDX_DESSUB_DTPAG ON DESSUB (DTPAG);

-- The court-layout journal of a period.
CREATE INDEX IDX_CONDIA_TCE_DATAE ON CONDIA_TCE (DATAE);

-- A payment order's splits, instalments and retentions, looked up per annulled order (AOP), and
-- the month's splits (OPS): without them each annulment scanned the year's payments.
CREATE INDEX IDX_RATEIO_PAGAMENTO_ORDPG ON RATEIO_PAGAMENTO (ORDPG);
CREATE INDEX IDX_RATEIO_PAGAMENTO_DTLAN ON RATEIO_PAGAMENTO (DTLAN);
-- A commitment's payments, looked up per extra-budgetary payment (EXT).
CREATE INDEX IDX_RATEIO_PAGAMENTO_PKEMP ON RATEIO_PAGAMENTO (PKEMP);
CREATE INDEX IDX_SUBORD_ORDPG ON SUBORD (ORDPG);
-- Payment orders paid in a period (AOP's annulling orders, OPS's retentions).
CREATE INDEX IDX_ORDPAG_DTPAG ON ORDPAG (DTPAG);
CREATE INDEX IDX_SUBORD_PKEMP ON SUBORD (PKEMP, NUMSUB);
CREATE INDEX IDX_DESCSUB_PKEMP ON DESCSUB (PKEMP, NUMSUB);

-- A liquidation's invoices, looked up per liquidation (LQD, ALQ, the document adjustments):
-- without it each liquidation scanned every invoice of the database.
CREATE INDEX IDX_NOTA_PKEMP ON NOTA (PKEMP, NUMSUB);

-- A contract's addenda, and the addenda of a period (CON).
CREATE INDEX IDX_CONTRATOSADIT_CONTRATO ON CONTRATOSADITAMENTO (CONTRATO);
CREATE INDEX IDX_CONTRATOSADIT_DTLAN ON CONTRATOSADITAMENTO (DTLAN);

-- A commitment by its number (the expense screens look it up so; OPS checks the budget line of
-- each carried-over commitment paid): without it each check walked every commitment.
CREATE INDEX IDX_DESPES_NEMPG ON DESPES (NEMPG);

-- A ficha's budget amendments (AOC: the balances before and after each amendment of the month; the
-- budget screens list a ficha's amendments).
CREATE INDEX IDX_DESALD_FICHA ON DESALD (FICHA);
