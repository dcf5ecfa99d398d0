-- Liquidations with their fiscal documents. A view over one table, so that updates of the dates
-- and document numbers (pre-generation adjustments, document register, date repair) reach DESSUB.
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, NUMLIQ, DATAE, DTPAG, VADEM, VAPAG, DESCO, EXTRA,
                     PRODU, DOC, NUMERODOC, SERIEDOC) AS
SELECT PKEMP, NUMSUB, NUMSUBA, NUMLIQ, DATAE, DTPAG, VADEM, VAPAG, DESCO, EXTRA,
       PRODU, DOC, NUMERODOC, SERIEDOC
  FROM DESSUB;

-- One row per payment of a commitment (a cancelled payment is negative): the payments of its
-- liquidations, and the payment of a commitment paid without liquidations (SUBEM 0, NUMSUB 0).
-- The vínculo columns are those of the commitment's budget line.
CREATE VIEW VIEWVAPAG (PKEMP, NUMSUB, NEMPG, FICHA, CODIF, DTPAG, VAPAG, TPEM, VINGRUPO,
                       VINCODIGO) AS
SELECT S.PKEMP, S.NUMSUB, E.NEMPG, E.FICHA, E.CODIF, S.DTPAG, S.VAPAG, E.TPEM, D.VINGRUPO,
       D.VINCODIGO
  FROM DESSUB S
 INNER JOIN DESPES E ON E.PKEMP = S.PKEMP
  LEFT JOIN DESDIS D ON D.FICHA = E.FICHA
 WHERE S.VAPAG <> 0
UNION ALL
SELECT E.PKEMP, 0, E.NEMPG, E.FICHA, E.CODIF, E.DTPAG, E.VAPAG, E.TPEM, D.VINGRUPO,
       D.VINCODIGO
  FROM DESPES E
  LEFT JOIN DESDIS D ON D.FICHA = E.FICHA
 WHERE COALESCE(E.SUBEM, 0) = 0
   AND E.VAPAG <> 0;
