CREATE TABLE HostCodes (nHostID INTEGER, nBankID INTEGER, lCommandID INTEGER, strHostCode TEXT,
  strMiscCode TEXT, strMiscCode1 TEXT, strMiscCode2 TEXT, strTransferCode TEXT, strDescription TEXT,
  nAcctOrHold INTEGER, bRemoved BOOLEAN);
INSERT INTO HostCodes VALUES (0, 0, -1, '0001', '', '', '', '00', 'Sign-On', 0, 0);
INSERT INTO HostCodes VALUES (0, 0, 1, '1100', '01', '', '', '00', 'Deposit', 0, 0);
