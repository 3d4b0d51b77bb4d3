-- Upgrades a database made before the audit trail and route closings: run once, e.g.
--   mariadb -h HOST -u USER -p DATABASE < data/upgrade-auditoria-fechamento.sql
-- Only adds tables; the sellers' app never reads them. Safe to run again.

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
  PRIMARY KEY (id),
  KEY ix_auditoria_data (DataHora),
  KEY ix_auditoria_rota (idRota, DataHora),
  KEY ix_auditoria_usuario (idUsuario, DataHora)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
