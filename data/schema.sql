-- Reference structure of the shared database. The program never creates or alters tables; our
-- scripts load this file for the tests and for the local database. Text compares without regard
-- to case (utf8mb4_general_ci); "required" columns are NOT NULL, every other column takes NULL.

SET NAMES utf8mb4;

CREATE TABLE usuarios (
  id INT NOT NULL AUTO_INCREMENT,
  nome VARCHAR(250) NULL,
  login VARCHAR(100) NULL,
  senha VARCHAR(100) NULL,
  nivel VARCHAR(2) NULL,
  ativo INT NULL,
  loja VARCHAR(100) NULL,
  PRIMARY KEY (id),
  KEY ix_usuarios_login (login),
  KEY ix_usuarios_nome (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE clientes (
  id INT NOT NULL AUTO_INCREMENT,
  nome VARCHAR(100) NOT NULL,
  cpf VARCHAR(30) NULL,
  rua VARCHAR(100) NOT NULL,
  numero VARCHAR(10) NOT NULL,
  bairro VARCHAR(100) NOT NULL,
  cidade VARCHAR(100) NOT NULL,
  estado VARCHAR(100) NOT NULL,
  complemento VARCHAR(100) NOT NULL,
  contato1 VARCHAR(25) NOT NULL,
  contato2 VARCHAR(25) NOT NULL,
  obs VARCHAR(251) NOT NULL,
  idRef INT NOT NULL,
  dataCadastro DATETIME NOT NULL,
  ativo INT NOT NULL,
  apelido VARCHAR(150) NULL,
  mae VARCHAR(80) NULL,
  dtnascimento DATE NULL,
  email VARCHAR(80) NULL,
  PRIMARY KEY (id),
  KEY ix_clientes_idref (idRef),
  KEY ix_clientes_cpf (cpf),
  KEY ix_clientes_nome (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE municipios (
  id INT NOT NULL AUTO_INCREMENT,
  iduf INT NOT NULL,
  nome VARCHAR(55) NULL,
  uf VARCHAR(30) NULL,
  codpais INT NULL,
  pais VARCHAR(20) NULL,
  CEPMU VARCHAR(12) NULL,
  pktemp VARCHAR(50) NULL,
  CodRota INT NULL,
  PRIMARY KEY (id),
  KEY ix_municipios_uf (uf, nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE fornecedores (
  id INT NOT NULL AUTO_INCREMENT,
  nome VARCHAR(150) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE produtos (
  id INT NOT NULL AUTO_INCREMENT,
  nome VARCHAR(150) NULL,
  preco DOUBLE NULL,
  precoCusto DOUBLE NULL,
  idFornecedor INT NULL,
  ativo INT NULL,
  dataCadastro VARCHAR(20) NULL,   -- written as the day in the user's short date format
  codigo VARCHAR(50) NULL,
  descricao VARCHAR(150) NULL,
  rota INT NULL,
  PRIMARY KEY (id),
  KEY ix_produtos_nome (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE cadKits (
  id INT NOT NULL AUTO_INCREMENT,
  descricao VARCHAR(100) NULL,
  dtCadastro DATE NULL,
  hrCadastro TIME NULL,
  usuario VARCHAR(250) NULL,
  ativo CHAR(1) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE cadKitsItens (
  id INT NOT NULL AUTO_INCREMENT,
  idKits INT NULL,
  codprod INT NULL,
  descricao VARCHAR(150) NULL,
  qt DOUBLE NULL,
  preco DOUBLE NULL,
  precocusto DOUBLE NULL,
  PRIMARY KEY (id),
  KEY ix_kititens_kit (idKits, codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE lojas (
  id INT NOT NULL AUTO_INCREMENT,
  nome VARCHAR(100) NULL,
  endereco VARCHAR(100) NULL,
  tipo VARCHAR(50) NULL,
  modelo VARCHAR(20) NOT NULL,
  ano VARCHAR(20) NULL,
  dtemplacamento DATETIME NULL,
  dttrocaoleo DATETIME NULL,
  oleolocal VARCHAR(45) NULL,
  descricao VARCHAR(100) NULL,
  dataCadastro VARCHAR(20) NULL,   -- written as the day in the user's short date format
  ativo INT NULL,
  PRIMARY KEY (id),
  KEY ix_lojas_placa (endereco)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE rotas (
  id INT NOT NULL AUTO_INCREMENT,
  rota VARCHAR(100) NULL,
  mes VARCHAR(100) NULL,
  idRef INT NOT NULL,
  ativo INT NOT NULL,
  inicio DATETIME NULL,
  fim DATETIME NULL,
  veiculo INT NOT NULL,
  kminicial DOUBLE NOT NULL,
  kmfinal DOUBLE NOT NULL,
  DtSaida DATE NULL,
  PRIMARY KEY (id),
  KEY ix_rotas_idref (idRef)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE cadKitsRota (
  id INT NOT NULL AUTO_INCREMENT,
  idRota INT NULL,
  idKit INT NULL,
  qt DOUBLE NULL,
  PRIMARY KEY (id),
  KEY ix_kitsrota_rota (idRota, idKit)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE cadKitsRotaItens (
  id INT NOT NULL AUTO_INCREMENT,
  idKitRota INT NULL,
  idRota INT NULL,
  codprod INT NULL,
  descricao VARCHAR(80) NULL,
  qt DOUBLE NULL,
  preco DOUBLE NULL,
  precocusto DOUBLE NULL,
  qtKitsRota DOUBLE NULL,
  PRIMARY KEY (id),
  KEY ix_kitsrotaitens_loading (idKitRota),
  KEY ix_kitsrotaitens_rota (idRota, codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE estoquerota (
  id INT NOT NULL AUTO_INCREMENT,
  idRota INT NULL,
  idproduto INT NULL,
  idloja INT NULL,
  preco DOUBLE NULL,
  qnt DOUBLE NULL,
  brindes INT NULL,
  idVendedor INT NULL,
  datacadastro DATETIME NULL,
  ativo INT NULL,
  PRIMARY KEY (id),
  KEY ix_estoquerota_rota (idRota, idproduto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE pedidocliente (
  id INT NOT NULL AUTO_INCREMENT,
  idCliente INT NOT NULL,
  ficha VARCHAR(100) NOT NULL,
  vencimento DATE NOT NULL,
  emissao DATE NOT NULL,
  situacao INT NOT NULL,
  prestouConta DOUBLE NOT NULL,
  resta DOUBLE NOT NULL,
  idRef INT NOT NULL,
  rota INT NOT NULL,
  dataCadastro DATETIME NOT NULL,
  ativo INT NOT NULL,
  PRIMARY KEY (id),
  KEY ix_pedido_rota (rota, idRef),
  KEY ix_pedido_vendedor (idRef),
  KEY ix_pedido_cliente (idCliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE estoqueficha (
  id INT NOT NULL AUTO_INCREMENT,
  idPedido INT NULL,
  idProduto INT NULL,
  preco DOUBLE NULL,
  qnt DOUBLE NULL,
  brindes INT NULL,
  dataCadastro DATETIME NULL,
  ativo INT NULL,
  PRIMARY KEY (id),
  KEY ix_estoqueficha_pedido (idPedido, idProduto),
  KEY ix_estoqueficha_produto (idProduto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE recolhimentomercadoria (
  id INT NOT NULL AUTO_INCREMENT,
  idPedido INT NULL,
  idProduto INT NULL,
  vendeu DOUBLE NULL,
  devolveu DOUBLE NULL,
  data DATE NULL,
  idRotaCobranca INT NULL,
  PRIMARY KEY (id),
  KEY ix_recolhimento_rota (idRotaCobranca),
  KEY ix_recolhimento_pedido (idPedido, idProduto),
  KEY ix_recolhimento_linha (idProduto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE prestacaoconta (
  id INT NOT NULL AUTO_INCREMENT,
  idPedido INT NOT NULL,
  codForma INT NULL,
  prestouconta DOUBLE NOT NULL,
  repasse CHAR(1) NULL,
  idRotaCobranca INT NULL,
  data DATE NULL,
  dataCadastro DATETIME NULL,
  resta DOUBLE NULL,
  valorTotal DOUBLE NULL,
  comissao DOUBLE NULL,
  PRIMARY KEY (id),
  KEY ix_prestacao_rota (idRotaCobranca, repasse),
  KEY ix_prestacao_pedido (idPedido)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE despesas (
  id INT NOT NULL AUTO_INCREMENT,
  idRota INT NULL,
  dtPagamento DATE NULL,
  valor DOUBLE NULL,
  Detalhes VARCHAR(250) NULL,
  tipoLanc INT NULL,
  idRef INT NULL,
  PRIMARY KEY (id),
  KEY ix_despesas_rota (idRota)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE logconexao (
  id INT NOT NULL AUTO_INCREMENT,
  idRef INT NULL,
  dtConexao DATE NULL,
  hrConexao TIME NULL,
  versao VARCHAR(30) NULL,
  PRIMARY KEY (id),
  KEY ix_logconexao_vendedor (idRef, id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Written by this program only (the sellers' app never reads them): who changed what at the office.
CREATE TABLE auditoria (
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
  Token CHAR(32) NULL,   -- each row's own mark: finds the change again when its commit went unanswered
  PRIMARY KEY (id),
  KEY ix_auditoria_data (DataHora),
  KEY ix_auditoria_rota (idRota, DataHora),
  KEY ix_auditoria_usuario (idUsuario, DataHora),
  UNIQUE KEY ux_auditoria_token (Token)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A route's closing: the money counted at the office against what the settlement expected, per
-- payment form (amounts exact to 1/10000). `Atual` is 1 on the route's current closing and NULL
-- once it was reopened; the unique key lets a route have one current closing only, and every
-- earlier one stays as history.
CREATE TABLE fechamentos (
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

-- One row per check of the office that two workstations must not make at once (a route's closing
-- and corrections, a CPF, a login): the check's transaction writes the row, so on a cluster of
-- servers, whose nodes do not share the server's named locks, two such transactions at once on
-- two nodes conflict at commit and one of them runs again. The sellers' app never reads it.
CREATE TABLE travas (
  nome VARCHAR(100) NOT NULL,
  vez BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per write the user started (a Salvar, an Inserir, an Excluir, a correction, a closing, a
-- reopening), keyed by the operation's key: a random 128-bit value the program makes when the action
-- starts and writes in the same transaction as the change. The same action sent again (after an
-- answer that never came) carries the same key, so at most one of the two commits, on one server
-- and on every node of a cluster. What the key finds tells whether a write whose answer was lost
-- was made; registro is the row a register's save stored. Rows older than 30 days are pruned by
-- retaguarda-admin atualizar. The sellers' app never reads it.
CREATE TABLE operacoes (
  chave CHAR(32) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  usuario VARCHAR(250) NULL,
  feitaEm DATETIME NOT NULL,
  acao VARCHAR(250) NULL,
  registro BIGINT NULL,
  PRIMARY KEY (chave),
  KEY ix_operacoes_feitaEm (feitaEm)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
