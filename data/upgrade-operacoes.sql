-- Upgrades a database made before every write the user starts carried an operation key: run once,
--   mariadb -h HOST -u USER -p DATABASE < data/upgrade-operacoes.sql
-- Only adds the table (the sellers' app never reads it). Safe to run again.

SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS operacoes (
  chave CHAR(32) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  usuario VARCHAR(250) NULL,
  feitaEm DATETIME NOT NULL,
  acao VARCHAR(250) NULL,
  registro BIGINT NULL,
  PRIMARY KEY (chave),
  KEY ix_operacoes_feitaEm (feitaEm)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
