-- The description of each product with its accents folded, which the description searches
-- compare with the typed text folded the same way: "CAFE" finds "CAFÉ", and "CAFÉ" finds
-- "CAFE". PRO_DESCRICAO_BUSCA holds the folded description only where folding changes it
-- (NULL otherwise, so plain descriptions cost no room); the searches compare
-- COALESCE(PRO_DESCRICAO_BUSCA, PRO_DESCRICAO), which the index below serves. The trigger
-- keeps it, whatever program writes the product; letter case is kept, as the searches keep
-- it. The fold's table is the two strings of the trigger: a letter of the first becomes the
-- letter at the same place in the second.

ALTER TABLE PRODUTO ADD PRO_DESCRICAO_BUSCA VARCHAR(80);
CREATE INDEX IX_PRODUTO_DESCRICAO_BUSCA ON PRODUTO COMPUTED BY (COALESCE(PRO_DESCRICAO_BUSCA, PRO_DESCRICAO));

SET TERM ^ ;

CREATE TRIGGER PRODUTO_DESCRICAO_BUSCA FOR PRODUTO ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
  DECLARE I INTEGER = 1;
  DECLARE C VARCHAR(1);
  DECLARE P INTEGER;
  DECLARE FOLDED VARCHAR(80) = '';
BEGIN
  NEW.PRO_DESCRICAO_BUSCA = NULL;
  -- A description of single-byte characters has no accented letter to fold.
  IF (NEW.PRO_DESCRICAO IS NULL OR OCTET_LENGTH(NEW.PRO_DESCRICAO) = CHAR_LENGTH(NEW.PRO_DESCRICAO)) THEN EXIT;
  WHILE (I <= CHAR_LENGTH(NEW.PRO_DESCRICAO)) DO
  BEGIN
    C = SUBSTRING(NEW.PRO_DESCRICAO FROM I FOR 1);
    P = POSITION(C IN 'ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäåçèéêëìíîïñòóôõöùúûüýÿ');
    IF (P > 0) THEN C = SUBSTRING('AAAAAACEEEEIIIINOOOOOUUUUYaaaaaaceeeeiiiinooooouuuuyy' FROM P FOR 1);
    FOLDED = FOLDED || C;
    I = I + 1;
  END
  IF (FOLDED <> NEW.PRO_DESCRICAO) THEN NEW.PRO_DESCRICAO_BUSCA = FOLDED;
END^

SET TERM ; ^
