-- Special funds of the demo municipality (the expense listing's fund filter and pick list). The
-- monthly analyses of March 2014 (health, education, average, expense by element, availability)
-- print from the commitments, revenue and cash the earlier scripts hold.
INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO) VALUES ('1', 'FUNDO MUNICIPAL DE SAÚDE', 'FMS');
INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO)
  VALUES ('2', 'FUNDO DE MANUTENÇÃO E DESENVOLVIMENTO DA EDUCAÇÃO BÁSICA', 'FUNDEB');
INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO)
  VALUES ('3', 'FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL', 'FMAS');
