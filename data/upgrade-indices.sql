-- Upgrades a database made before the reference structure carried the indexes that the settlement
-- search and the connections monitor read through (without them they read whole tables). Run once:
--   mariadb -h HOST -u USER -p DATABASE < data/upgrade-indices.sql
--   mysql -h HOST -u USER -p DATABASE < data/upgrade-indices.sql      (MySQL 8)
-- Each index is created only where its table has none that starts with the same columns (whatever
-- its name); safe to run again. Creating an index on a large table takes a while and, on old
-- servers, blocks writes to it meanwhile: run it outside working hours.
-- Plain statements only (MySQL 8 has no CREATE INDEX IF NOT EXISTS): for each index, @falta says
-- whether it is missing and the prepared statement creates it or does nothing.

-- the sale cards of a route
SET @falta = (SELECT COUNT(*) = 0 FROM (
  SELECT GROUP_CONCAT(LOWER(COLUMN_NAME) ORDER BY SEQ_IN_INDEX) AS colunas FROM information_schema.STATISTICS
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'pedidocliente' GROUP BY INDEX_NAME) i
WHERE CONCAT(i.colunas, ',') LIKE 'rota,%');
SET @comando = IF(@falta, 'CREATE INDEX ix_pedido_rota ON pedidocliente (rota, idRef)', 'DO 0');
PREPARE comando FROM @comando;
EXECUTE comando;
DEALLOCATE PREPARE comando;

-- the lines of a card
SET @falta = (SELECT COUNT(*) = 0 FROM (
  SELECT GROUP_CONCAT(LOWER(COLUMN_NAME) ORDER BY SEQ_IN_INDEX) AS colunas FROM information_schema.STATISTICS
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'estoqueficha' GROUP BY INDEX_NAME) i
WHERE CONCAT(i.colunas, ',') LIKE 'idpedido,%');
SET @comando = IF(@falta, 'CREATE INDEX ix_estoqueficha_pedido ON estoqueficha (idPedido, idProduto)', 'DO 0');
PREPARE comando FROM @comando;
EXECUTE comando;
DEALLOCATE PREPARE comando;

-- the payments collected on a route
SET @falta = (SELECT COUNT(*) = 0 FROM (
  SELECT GROUP_CONCAT(LOWER(COLUMN_NAME) ORDER BY SEQ_IN_INDEX) AS colunas FROM information_schema.STATISTICS
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'prestacaoconta' GROUP BY INDEX_NAME) i
WHERE CONCAT(i.colunas, ',') LIKE 'idrotacobranca,%');
SET @comando = IF(@falta, 'CREATE INDEX ix_prestacao_rota ON prestacaoconta (idRotaCobranca, repasse)', 'DO 0');
PREPARE comando FROM @comando;
EXECUTE comando;
DEALLOCATE PREPARE comando;

-- the returns collected on a route
SET @falta = (SELECT COUNT(*) = 0 FROM (
  SELECT GROUP_CONCAT(LOWER(COLUMN_NAME) ORDER BY SEQ_IN_INDEX) AS colunas FROM information_schema.STATISTICS
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'recolhimentomercadoria' GROUP BY INDEX_NAME) i
WHERE CONCAT(i.colunas, ',') LIKE 'idrotacobranca,%');
SET @comando = IF(@falta, 'CREATE INDEX ix_recolhimento_rota ON recolhimentomercadoria (idRotaCobranca)', 'DO 0');
PREPARE comando FROM @comando;
EXECUTE comando;
DEALLOCATE PREPARE comando;

-- a seller's last connection
SET @falta = (SELECT COUNT(*) = 0 FROM (
  SELECT GROUP_CONCAT(LOWER(COLUMN_NAME) ORDER BY SEQ_IN_INDEX) AS colunas FROM information_schema.STATISTICS
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'logconexao' GROUP BY INDEX_NAME) i
WHERE CONCAT(i.colunas, ',') LIKE 'idref,%');
SET @comando = IF(@falta, 'CREATE INDEX ix_logconexao_vendedor ON logconexao (idRef, id)', 'DO 0');
PREPARE comando FROM @comando;
EXECUTE comando;
DEALLOCATE PREPARE comando;

-- a route's stock
SET @falta = (SELECT COUNT(*) = 0 FROM (
  SELECT GROUP_CONCAT(LOWER(COLUMN_NAME) ORDER BY SEQ_IN_INDEX) AS colunas FROM information_schema.STATISTICS
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'estoquerota' GROUP BY INDEX_NAME) i
WHERE CONCAT(i.colunas, ',') LIKE 'idrota,%');
SET @comando = IF(@falta, 'CREATE INDEX ix_estoquerota_rota ON estoquerota (idRota, idproduto)', 'DO 0');
PREPARE comando FROM @comando;
EXECUTE comando;
DEALLOCATE PREPARE comando;

-- a route's expenses
SET @falta = (SELECT COUNT(*) = 0 FROM (
  SELECT GROUP_CONCAT(LOWER(COLUMN_NAME) ORDER BY SEQ_IN_INDEX) AS colunas FROM information_schema.STATISTICS
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'despesas' GROUP BY INDEX_NAME) i
WHERE CONCAT(i.colunas, ',') LIKE 'idrota,%');
SET @comando = IF(@falta, 'CREATE INDEX ix_despesas_rota ON despesas (idRota)', 'DO 0');
PREPARE comando FROM @comando;
EXECUTE comando;
DEALLOCATE PREPARE comando;

-- a seller's routes
SET @falta = (SELECT COUNT(*) = 0 FROM (
  SELECT GROUP_CONCAT(LOWER(COLUMN_NAME) ORDER BY SEQ_IN_INDEX) AS colunas FROM information_schema.STATISTICS
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'rotas' GROUP BY INDEX_NAME) i
WHERE CONCAT(i.colunas, ',') LIKE 'idref,%');
SET @comando = IF(@falta, 'CREATE INDEX ix_rotas_idref ON rotas (idRef)', 'DO 0');
PREPARE comando FROM @comando;
EXECUTE comando;
DEALLOCATE PREPARE comando;
