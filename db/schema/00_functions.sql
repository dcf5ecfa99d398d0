-- substr(text, first, last): the part of text from position first to position last, counted
-- from 1. The accounting database has it as an external function; here it is a stored function
-- with the same result, because external function libraries are not loaded.
SET TERM ^ ;
CREATE FUNCTION SUBSTR (S VARCHAR(32765), M SMALLINT, N SMALLINT)
RETURNS VARCHAR(32765)
AS
BEGIN
  IF (S IS NULL OR M IS NULL OR N IS NULL) THEN
    RETURN NULL;
  IF (M < 1) THEN
    M = 1;
  IF (N < M) THEN
    RETURN '';
  RETURN SUBSTRING(S FROM M FOR N - M + 1);
END^
SET TERM ; ^
