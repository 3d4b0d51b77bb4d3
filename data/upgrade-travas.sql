-- Upgrades a database made before the office's checks shared a row across several servers: run once,
--   mariadb -h HOST -u USER -p DATABASE < data/upgrade-travas.sql
-- Only adds the table (the sellers' app never reads it). Safe to run again.

SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS travas (
  nome VARCHAR(100) NOT NULL,
  vez BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
