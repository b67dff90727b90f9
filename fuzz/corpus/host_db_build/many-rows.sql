CREATE TABLE HostCodes (nHostID, nBankID, lCommandID, strHostCode, strMiscCode, strMiscCode1,
  strMiscCode2, strTransferCode, strDescription, nAcctOrHold, bRemoved);
INSERT INTO HostCodes VALUES (0, 0, -1, '0001', '', '', '', '00', 'Sign-On', 0, 0);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO HostCodes SELECT 0, i % 3, i, printf('%04d', i), '', '', '', '00', 'Row ' || i, 0, i % 7 = 0 FROM n;
