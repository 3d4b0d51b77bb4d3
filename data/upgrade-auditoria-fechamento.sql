-- Upgrades a database made before the audit trail and route closings: run once, e.g.
--   mariadb -h HOST -u USER -p DATABASE < data/upgrade-auditoria-fechamento.sql
-- Only adds what is missing (tables, and the audit rows' Token column); the sellers' app never
-- reads them. Safe to run again.

SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS auditoria (
  id INT NOT NULL AUTO_INCREMENT,
  DataHora DATETIME NOT NULL,
  idUsuario INT NOT NULL,
  Usuario VARCHAR(250) NULL,
  Acao VARCHAR(60) NOT NULL,
  Tabela VARCHAR(60) NOT NULL,
  idRegistro INT NULL,
  idRota INT NULL,
  Anterior VARCHAR(1000) NULL,
  Novo VARCHAR(1000) NULL,
  Token CHAR(32) NULL,
  PRIMARY KEY (id),
  KEY ix_auditoria_data (DataHora),
  KEY ix_auditoria_rota (idRota, DataHora),
  KEY ix_auditoria_usuario (idUsuario, DataHora),
  UNIQUE KEY ux_auditoria_token (Token)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- An audit table made before each row carried its own mark: the column (empty on the old rows,
-- and on rows of writers that do not set it) and its unique key. Plain statements only (MySQL 8
-- has no ADD COLUMN IF NOT EXISTS): @falta says whether it is missing.
SET @falta = (SELECT COUNT(*) = 0 FROM information_schema.COLUMNS
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'auditoria' AND COLUMN_NAME = 'Token');
SET @comando = IF(@falta, 'ALTER TABLE auditoria ADD COLUMN Token CHAR(32) NULL, ADD UNIQUE KEY ux_auditoria_token (Token)', 'DO 0');
PREPARE comando FROM @comando;
EXECUTE comando;
DEALLOCATE PREPARE comando;

-- A route's closing: the money counted at the office against what the settlement expected, per
-- payment form (amounts exact to 1/10000). `Atual` is 1 on the route's current closing and NULL
-- once it was reopened; the unique key lets a route have one current closing only, and every
-- earlier one stays as history.
CREATE TABLE IF NOT EXISTS fechamentos (
  id INT NOT NULL AUTO_INCREMENT,
  idRota INT NOT NULL,
  DataHora DATETIME NOT NULL,
  idUsuario INT NOT NULL,
  Usuario VARCHAR(250) NULL,
  ComissaoRetida TINYINT NOT NULL,
  Comissao DECIMAL(18,4) NOT NULL,
  DespesasDinheiro DECIMAL(18,4) NOT NULL,
  Depositos DECIMAL(18,4) NOT NULL,
  EsperadoDinheiro DECIMAL(18,4) NOT NULL,
  ConferidoDinheiro DECIMAL(18,4) NOT NULL,
  DiferencaDinheiro DECIMAL(18,4) NOT NULL,
  EsperadoCartao DECIMAL(18,4) NOT NULL,
  ConferidoCartao DECIMAL(18,4) NOT NULL,
  DiferencaCartao DECIMAL(18,4) NOT NULL,
  EsperadoPix DECIMAL(18,4) NOT NULL,
  ConferidoPix DECIMAL(18,4) NOT NULL,
  DiferencaPix DECIMAL(18,4) NOT NULL,
  EsperadoTransferencia DECIMAL(18,4) NOT NULL,
  ConferidoTransferencia DECIMAL(18,4) NOT NULL,
  DiferencaTransferencia DECIMAL(18,4) NOT NULL,
  EsperadoDeposito DECIMAL(18,4) NOT NULL,
  ConferidoDeposito DECIMAL(18,4) NOT NULL,
  DiferencaDeposito DECIMAL(18,4) NOT NULL,
  Observacao VARCHAR(1000) NULL,
  Atual TINYINT NULL,
  ReabertoEm DATETIME NULL,
  idUsuarioReabriu INT NULL,
  UsuarioReabriu VARCHAR(250) NULL,
  PRIMARY KEY (id),
  UNIQUE KEY ux_fechamentos_atual (idRota, Atual),
  KEY ix_fechamentos_rota (idRota, DataHora)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
