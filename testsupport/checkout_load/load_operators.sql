-- Two more operators who may ring up sales, so that four checkouts of the load test each
-- sell under an operator of their own (CAIXA1 and CAIXA2 come with the demo data).
INSERT INTO VENDEDOR (VEN_ID, COL_ID, VEN_LOGIN, VEN_SENHA, VEN_USUARIO, VEN_FUNCIONARIO, VEN_VENDEDOR_INTERNO) VALUES (5, 2, 'CAIXA3', '3333', 'T', 'T', 'F');
INSERT INTO VENDEDOR (VEN_ID, COL_ID, VEN_LOGIN, VEN_SENHA, VEN_USUARIO, VEN_FUNCIONARIO, VEN_VENDEDOR_INTERNO) VALUES (6, 3, 'CAIXA4', '4444', 'T', 'T', 'F');
