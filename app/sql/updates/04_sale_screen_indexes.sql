-- Indexes of the sale screen's lookups beyond the product codes and description:
-- the promotional prices of a product and the default client's name.

CREATE INDEX IX_TABELA_PROMOCAO_PRO ON TABELA_PROMOCAO (PRO_ID);
CREATE INDEX IX_COLABORADOR_NOME ON COLABORADOR (COL_NOME);
